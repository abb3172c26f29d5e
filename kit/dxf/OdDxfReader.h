#pragma once

#include <cstddef>

class OdDbDatabase;

// Reads a DXF file, ASCII or binary, of any version from release 12 (AC1009) to 2018 (AC1032)
// into an empty database: the HEADER, CLASSES, TABLES, BLOCKS, ENTITIES, OBJECTS and
// THUMBNAILIMAGE (the database's thumbnail bitmap) sections; ACDSDATA and sections it does not know
// are passed over.
//
// Texts of files before AC1021 are in the drawing's code page ($DWGCODEPAGE), later ones in UTF-8.
// References by handle resolve to the object the file gives that handle wherever it comes; a
// reference to a handle no object has becomes the null id with one line to the host's log
// (OdDbHostAppServices::warning of the database's services). Objects without handle (release 12)
// get fresh handles above every handle of the file.
//
// Flaws that leave the drawing's content unambiguous are read past with one log line each: data
// after the EOF record (ignored), data that ends without it, an ENDSEC or ENDTAB outside its section
// or table (ignored), a section, table or block whose end record is missing (it ends where the
// next one begins, or with the section or data), a group code the format does not define in an
// entity (the entity is read from the groups it knows), a handle two objects give (the later one
// gets a new handle).
//
// A malformed file (bad group code, missing value, data cut inside a group or line, a record
// outside any section) fails with OdError(eInvalidDrawing) whose text names the line (ASCII) or
// byte offset (binary); nothing is read outside [data, data + size).
class OdDxfReader {
public:
    // The database should be loading (OdDbDatabase::readFile sets that around the reader).
    static void read(OdDbDatabase& database, const char* data, std::size_t size);

    // Makes this reader the database's reader of DXF files, which OdDbDatabase::readFile and the
    // host services' readFile reach for every file that is not DWG. Done when the program starts
    // (and again at each kit start); calling it again does nothing more.
    static void install();
};
