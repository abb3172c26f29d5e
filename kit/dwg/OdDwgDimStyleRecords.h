#pragma once

class OdDbObject;
class OdDwgObjectIn;
class OdDwgObjectOut;

// The DIMSTYLE records of a DWG file: their fields are the rows of kOdDwgDimFields
// (OdDwgDimStyleFields.h), each named by its dimension variable; OdDwgDimStyleRecords.cpp reads and
// writes them through one description of how each kind of value is stored.
namespace OdDwgDimStyleRecords {
void readDimStyle(OdDwgObjectIn& in, OdDbObject* object);
void writeDimStyle(OdDwgObjectOut& out, const OdDbObject* object);
}
