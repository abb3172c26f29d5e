#pragma once

#include "kit/dwg/OdDwgFileWriterR15.h"

#include <cstdint>
#include <vector>

class OdDwgWriteContext;

// A section of the files of 2004 and later: its name ("AcDb:Header") and its bytes.
struct OdDwgNamedSection {
    const char* name;
    std::vector<std::uint8_t> data;
};

// The sections of a file of 2004 and later in the order of their pages: the preview first (when
// there is one; its entries give file offsets, its data start at previewAt), then the header
// variables, auxiliary header, classes, object map, template and objects (after their marker; the
// object map gives offsets from the start of the section).
std::vector<OdDwgNamedSection> odDwgNamedSections(
    OdDwgWriteContext& ctx, const OdDwgWriteSections& sections, std::uint64_t previewAt);

// The file of a version of 2004 and later other than 2007 (AC1018, AC1024, AC1027, AC1032), the
// mirror of OdDwgFileR18: the file header with its encrypted part, the sections by name (preview,
// header variables, auxiliary header, classes, object map, template, objects) cut into data pages
// of 0x7400 bytes, each compressed, with its page header encrypted by its place in the file and the
// check values of header and data; then the section map and the page map as compressed system
// pages.
std::vector<std::uint8_t> odDwgWriteFileR18(OdDwgWriteContext& ctx, const OdDwgWriteSections& sections);
