#pragma once

#include "kit/db/OdDbEnums.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/runtime/OdSmartPtr.h"
#include "kit/runtime/OdString.h"

class OdDbDatabase;
class OdDbObject;
class OdResBuf;
class OdStreamBuf;

// Writes a database as an ASCII DXF file of version 2000 (AC1015), 2004 (AC1018), 2007 (AC1021),
// 2010 (AC1024), 2013 (AC1027) or 2018 (AC1032): the HEADER, CLASSES, TABLES, BLOCKS, ENTITIES
// and OBJECTS sections, and THUMBNAILIMAGE when asked for and the database has a preview. Each
// object writes its own groups (OdDbObject::dxfOutFields) through a filer of the version, which
// leaves out what the version cannot hold.
//
// What the writer adds: BLOCK and ENDBLK records of block records that have none, SEQEND records
// of polylines and block references that have none, and the registered applications of the
// extended data it writes for layer transparencies, layer descriptions and TrueType text styles;
// these get fresh handles above the database's, and $HANDSEED is above every handle written.
//
// What it leaves out: erased objects, entities without an owner, opaque records (and tables with
// opaque data) unless their groups came from a DXF file of the version written, classes the version
// does not know and that have no older form (a helix is written as a spline before 2007), and what
// such objects own. Each class left out gets one line in the host's log
// (OdDbHostAppServices::warning of the database's services). References to objects left out are
// written as null handles, and dictionary entries, group members and reactors naming them are
// dropped.
//
// A version the writer does not write throws OdError(eNotImplementedYet) naming it; a stream that
// fails throws its OdError. The header is written as the database holds it (no times are stamped).
class OdDxfWriter {
public:
    static void write(
        OdDbDatabase& database, OdStreamBuf& stream, OdDb::DwgVersion version, bool saveThumbnailImage, int precision);

    // The record name (DXF name) a file of the version gives the object: "" when the version cannot
    // hold its class or data and write leaves it out (erased objects and what they or left-out
    // objects own are left out as well); "ACAD_PROXY_ENTITY" for an entity a proxy stands in for.
    static OdString recordName(const OdDbObject* object, OdDb::DwgVersion version);
    // The proxy entity a file of the version holds in place of the object (an entity it cannot hold
    // as its own record); null for every other object.
    static OdDbProxyEntityPtr standIn(const OdDbObject* object, OdDb::DwgVersion version);

    // The extended data a file gives the object: its own, with the groups the drawing program keeps
    // some fields in made from those fields (a layer's transparency and description, a text
    // style's TrueType font).
    static OdSmartPtr<OdResBuf> fileXData(const OdDbObject* object);

    // Makes this writer the database's writer of DXF files (OdDbDatabase::writeFile with save type
    // OdDb::kDxf). Done when the program starts and at each kit start; calling it again does nothing
    // more.
    static void install();
};
