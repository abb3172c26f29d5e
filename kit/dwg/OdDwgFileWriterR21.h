#pragma once

#include "kit/dwg/OdDwgFileWriterR15.h"

#include <cstdint>
#include <vector>

class OdDwgWriteContext;

// The file of 2007 (AC1021), the mirror of OdDwgFileR21: the file header's fields in Reed-Solomon
// code words at 0x80; from 0x480 the pages of the sections (the sections of the files of 2004 and
// later), each in interleaved code words of 251 data bytes and 4 check bytes; then the section map
// and the page map as system pages (code words of 239 data bytes and 16 check bytes). Every page is
// compressed (a data page whose compression would not be smaller is stored as it is).
std::vector<std::uint8_t> odDwgWriteFileR21(OdDwgWriteContext& ctx, const OdDwgWriteSections& sections);
