#pragma once

#include <cstddef>

class OdDbDatabase;
struct OdStreamBytes;

// Reads a DWG file into an empty database: the file's container (the sections of R13 to 2000
// files; the paged and compressed sections of 2004 and later), the header variables, the class
// list, the object map, every object and the preview image (the database's thumbnail bitmap).
//
// Damage to the file structure (version, locators, maps, pages, header variables, classes, object
// map, and their check values and sentinels, unless the error correction of 2007 files repairs
// them) fails with OdError(eInvalidDrawing) naming the section and the byte offset. An object that
// cannot be decoded or whose check value fails is skipped with one line to the host's log
// (OdDbHostAppServices::warning of the database's services), as is each missing object a
// reference names; a read that left anything out ends with one line counting the skipped objects,
// the dropped references and the failed check values. Nothing is read outside [data, data + size).
// A version the reader does not read fails with OdError(eNotImplementedYet) naming it.
class OdDwgReader {
public:
    // The database should be loading (OdDbDatabase::readFile sets that around the reader).
    static void read(OdDbDatabase& database, const char* data, std::size_t size);
    // The same read of a file held whole in `file`, which it empties as soon as no part of the
    // read needs the file's bytes any more (after the objects are read, before they are linked),
    // where the sections the read goes on with lie in storage of their own; the bytes otherwise go
    // when the read ends.
    static void read(OdDbDatabase& database, OdStreamBytes& file);

    // Makes this reader the database's reader of DWG files, which OdDbDatabase::readFile and the
    // host services' readFile reach for every file that begins with "AC10". Done when the program
    // starts (and again at each kit start); calling it again does nothing more.
    static void install();
};
