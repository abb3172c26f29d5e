#pragma once

#include "kit/db/OdDbEnums.h"

#include <string>

class OdDwgObjectOut;
struct OdDbOpaqueData;

// The model of a solid, region or body (type 38, 37, 39) as DWG files up to 2010 keep it in the
// entity's own data: a bit that says the model is empty, a bit, the modeler format version (1: SAT
// text), the SAT text in blocks of bytes each led by its size and ended by a size of 0, each
// character above the space c stored as 159 - c; then the wireframe the file may keep for drawing and
// a last bit.

// The SAT text of the entity's data as a DWG file of 2000 to 2010 gave it; false when the data holds
// none in that form (or does not read). The reader of OdDbModelerGeometry::setDwgSatReader.
bool odDwgReadSat(const OdDbOpaqueData& data, std::string& sat);

// Whether the writer writes the model of a solid, region or body as SAT text in files of the version:
// 2000 and 2004, whose form is the one read in drawings of those versions.
bool odDwgWritesSat(OdDb::DwgVersion version);

// The entity's own data for the SAT text: the model in one block, no wireframe.
void odDwgWriteSat(OdDwgObjectOut& out, const std::string& sat);
