#pragma once

#include "kit/dwg/OdDwgFile.h"

class OdDwgReadContext;

// Whether the size of a framed section is followed by a high word (files of 2018, and of 2010 and
// 2013 from their fourth maintenance release on).
bool odDwgSectionHasHighSize(OdDb::DwgVersion version, int maintenanceVersion);

// The data of a section framed by a start sentinel, its size and a check value (the header
// variables and the class list): checks the sentinel and the check value and answers the data. A
// sentinel or check value that does not match, or a size that leaves the section, throws
// OdDwgStructureError naming the section and its byte offset.
OdDwgSlice odDwgSectionData(
    const OdDwgSlice& section, const std::uint8_t (&sentinel)[16], const char* name, OdDwgReadContext& ctx);
