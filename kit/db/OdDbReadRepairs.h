#pragma once

class OdDbDatabase;

// What a drawing file may leave inconsistent and the database mends once the whole file is read
// (OdDbDatabase::readFile calls it once the drawing is loaded), each mend with one line to the
// database's host services:
//   - a layout whose block record is missing (or is no block record) is linked with the paper
//     space block that names it as its layout, else with a new paper space block;
//   - an image definition that no dictionary owns (a writer that leaves out the image dictionary)
//     is entered in the image dictionary of the named-objects dictionary ("ACAD_IMAGE_DICT", made
//     when missing) under the name of its file, made unique;
//   - a dimension without any block gets one from the installed dimension block generator
//     (OdDbDimension::setBlockHook); without a generator it is logged, since it draws nothing.
void odDbRepairAfterRead(OdDbDatabase& db);
