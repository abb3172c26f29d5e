#pragma once

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbProxyEntity.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dxftest {

// One value an object holds: text, a number, or a reference (by handle).
struct Fact {
    enum Kind { kText, kNumber, kRef };
    std::string key;
    Kind kind = kText;
    std::string text;
    double number = 0.0;
    std::uint64_t handle = 0;
};

// What an object holds, as far as the tests compare drawings: its data list (oddbEntGet with every
// application's extended data) and, for entities, their geometry and text.
struct ObjectDigest {
    std::uint64_t handle = 0;
    std::string className;
    std::vector<Fact> facts;
};

// Every object of the database in ascending handle order.
std::vector<ObjectDigest> digest(OdDbDatabase* db);

// Every object a DXF file of the version holds, in ascending handle order, as the objects give
// their data to a filer of that version (references to objects the version leaves out as null,
// dictionary entries, group members and reactors naming them dropped; the file's record names
// stand for the class names). Objects with a handle at or above skipFrom whose records the writer
// makes itself (BLOCK, ENDBLK, SEQEND, APPID) are not taken.
std::vector<ObjectDigest> digestFor(OdDbDatabase* db, OdDb::DwgVersion version, OdUInt64 skipFrom = ~OdUInt64(0));

// The same for a file of another format: recordName gives the record name a file of the version
// gives an object, "" for an object the file leaves out (OdDxfWriter::recordName for DXF); standIn
// the proxy the file holds in place of an entity it cannot hold (OdDxfWriter::standIn for DXF).
typedef OdString (*RecordNameOf)(const OdDbObject* object, OdDb::DwgVersion version);
typedef OdDbProxyEntityPtr (*StandInOf)(const OdDbObject* object, OdDb::DwgVersion version);
std::vector<ObjectDigest> digestFor(OdDbDatabase* db, OdDb::DwgVersion version, OdUInt64 skipFrom,
    RecordNameOf recordName, StandInOf standIn = nullptr);

// Compares two digests object by object (in handle order, so handles are matched one to one),
// numbers at the relative tolerance, references through that matching. A reference to a handle
// that names no object of the first digest (an extended-data handle, which files keep as a plain
// value, naming an object the version leaves out) must keep its value and name no object of the
// second either. Answers the first difference, or the empty text.
std::string compareDigests(const std::vector<ObjectDigest>& a, const std::vector<ObjectDigest>& b, double tolerance);

} // namespace dxftest
