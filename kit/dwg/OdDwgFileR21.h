#pragma once

#include "kit/dwg/OdDwgFile.h"

class OdDwgReadContext;

// The container of files of 2007 (AC1021): the file header protected by Reed-Solomon code words
// and compressed, the page map and the section map (system pages: compressed, repeated and
// Reed-Solomon coded), and the sections by name (UTF-16 names) assembled from their data pages
// (Reed-Solomon coded or stored as they are, compressed or not). Code words with damaged bytes are
// corrected (one log line per section); a word beyond correction makes the file header, a map or
// a page damaged (OdDwgStructureError). The sections the reader uses are kept in the file's
// storage, the others passed over.
class OdDwgFileR21 {
public:
    static void open(const std::uint8_t* data, std::size_t size, OdDwgFile& file, OdDwgReadContext& ctx);
};
