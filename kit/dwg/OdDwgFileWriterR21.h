#pragma once

#include "kit/dwg/OdDwgFileWriterR18.h"

#include <cstdint>
#include <vector>

class OdDwgWriteContext;

// The file of 2007 (AC1021), the mirror of OdDwgFileR21: the file header's fields in Reed-Solomon
// code words at 0x80; from 0x480 the pages: the preview's (when there is one), the page map, the
// other sections' (the sections of the files of 2004 and later), the section map. A section's pages
// are compressed in interleaved code words of 251 data bytes and 4 check bytes, or, where
// compression would not make each smaller, stored as they are, like the preview and the
// application information (the places in the file the preview's entries give are right so); the
// maps are system pages
// (code words of 239 data bytes and 16 check bytes). Every page takes a whole number of 32 bytes.
// Other readers read a file only with its pages so laid out (not with the page map last, nor with
// pages of any size).
std::vector<std::uint8_t> odDwgWriteFileR21(OdDwgWriteContext& ctx, const OdDwgWriteSections& sections);

// The container of a 2007 file holding the sections in `list` (the preview first, when there is
// one), with the maintenance release and code page of its file header.
std::vector<std::uint8_t> odDwgWriteContainerR21(
    const std::vector<OdDwgNamedSection>& list, int maintenance, int codePage);

// The container of a 2007 file holding the sections in `list` (the preview first, when there is
// one), with the maintenance release and code page of its file header.
std::vector<std::uint8_t> odDwgWriteContainerR21(
    const std::vector<OdDwgNamedSection>& list, int maintenance, int codePage);
