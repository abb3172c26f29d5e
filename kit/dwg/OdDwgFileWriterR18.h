#pragma once

#include "kit/dwg/OdDwgFileWriterR15.h"

#include <cstdint>
#include <vector>

class OdDwgWriteContext;

// The file of a version of 2004 and later other than 2007 (AC1018, AC1024, AC1027, AC1032), the
// mirror of OdDwgFileR18: the file header with its encrypted part, the sections by name (preview,
// header variables, auxiliary header, classes, object map, template, objects) cut into data pages
// of 0x7400 bytes, each compressed, with its page header encrypted by its place in the file and the
// check values of header and data; then the section map and the page map as compressed system
// pages.
std::vector<std::uint8_t> odDwgWriteFileR18(OdDwgWriteContext& ctx, const OdDwgWriteSections& sections);
