#pragma once

#include "kit/dwg/OdDwgFileWriterR15.h"

#include <cstdint>
#include <utility>
#include <vector>

class OdDwgWriteContext;

// A section of the files of 2004 and later: its name ("AcDb:Header"), its bytes and whether its
// pages are compressed (the preview and the application information are stored as they are: the
// preview's entries give places in the file, which only bytes stored as they are have).
struct OdDwgNamedSection {
    const char* name;
    std::vector<std::uint8_t> data;
    bool compressed = true;
};

// The application information section: the program that wrote the file (version, comment and a
// product description), each item after 16 bytes of check data (zeros: not checked), as UTF-16
// text; other readers want all three items.
std::vector<std::uint8_t> odDwgWriteAppInfo();

// The sections of a file of 2004 and later in the order of their pages: the preview first (when
// there is one; its entries give file offsets, its data start at previewAt), then the application
// information, header variables, auxiliary header, classes, object map, template and objects
// (after their marker; the object map gives offsets from the start of the section).
std::vector<OdDwgNamedSection> odDwgNamedSections(
    OdDwgWriteContext& ctx, const OdDwgWriteSections& sections, std::uint64_t previewAt);

// The page map of a file of 2004 and later: each page (number, place in the file; one after the
// other, the last ending at `at`) with its size, then the page map itself, page `ownId` at `at`,
// compressed in a system page padded to the size it gives itself.
std::vector<std::uint8_t> odDwgWritePageMapR18(
    const std::vector<std::pair<std::int32_t, std::uint64_t>>& pages, std::int32_t ownId, std::uint64_t at);

// The file of a version of 2004 and later other than 2007 (AC1018, AC1024, AC1027, AC1032), the
// mirror of OdDwgFileR18: the file header with its encrypted part, the sections by name (preview,
// application information, header variables, auxiliary header, classes, object map, template,
// objects) cut into data pages of 0x7400 bytes, each compressed (a section stored as it is: one
// page of its size rounded up to 32 bytes), with its page header encrypted by its place in the
// file and the check values of header and data; then the section map and the page map as
// compressed system pages.
std::vector<std::uint8_t> odDwgWriteFileR18(OdDwgWriteContext& ctx, const OdDwgWriteSections& sections);
