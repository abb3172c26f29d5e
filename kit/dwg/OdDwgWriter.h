#pragma once

#include "kit/db/OdDbEnums.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/runtime/OdString.h"

class OdDbDatabase;
class OdDbObject;
class OdStreamBuf;

// Writes a database as a DWG file of version 2000 (AC1015), 2004 (AC1018), 2010 (AC1024), 2013
// (AC1027) or 2018 (AC1032): the file header with its section locators (2000) or its paged,
// compressed container (2004 and later), the header variables, the class list, every object with
// its references, the object map and the preview image when asked for and the database has one. Each object writes its
// fields in the version's order (the mirror of the reader's field readers); handles and header variables are written as
// the database holds them (no times are stamped).
//
// What the writer adds: BLOCK and ENDBLK records of block records that have none, SEQEND records of
// polylines and block references that have none, and the registered applications of the extended
// data layer transparencies, layer descriptions and TrueType text styles are kept in; these get
// fresh handles above the database's, and HANDSEED is above every handle written.
//
// What it leaves out: erased objects, entities no block lists, objects the version has no class
// for, and opaque records (and tables with opaque data) unless they were read from a DWG file of the
// version written; one line per class in the host's log (OdDbHostAppServices::warning of the
// database's services). References to objects left out are written as null handles.
//
// A version the writer does not write throws OdError(eNotImplementedYet) naming it; a value the
// format cannot hold throws OdError(eInvalidInput) naming the object's handle, before any byte
// reaches the stream; a stream that fails throws its OdError.
class OdDwgWriter {
public:
    static void write(OdDbDatabase& database, OdStreamBuf& stream, OdDb::DwgVersion version, bool saveThumbnailImage);

    // The record name (DXF name) of the class a file of the version writes the object as: "" when
    // the version cannot hold its class or data and write leaves it out (erased objects and what
    // they or left-out objects own are left out as well); "ACAD_PROXY_ENTITY" for an entity a proxy
    // stands in for.
    static OdString recordName(const OdDbObject* object, OdDb::DwgVersion version);
    // The proxy entity a file of the version holds in place of the object (an entity it cannot hold
    // as its own record); null for every other object.
    static OdDbProxyEntityPtr standIn(const OdDbObject* object, OdDb::DwgVersion version);

    // Makes this writer the database's writer of DWG files (OdDbDatabase::writeFile with save type
    // OdDb::kDwg). Done when the program starts and at each kit start; calling it again does
    // nothing more.
    static void install();
};
