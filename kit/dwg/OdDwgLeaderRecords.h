#pragma once

class OdDbObject;
class OdDwgObjectIn;
class OdDwgObjectOut;

// The leader of a DWG file (LEADER): its fields are described once, in OdDwgLeaderRecords.cpp, and
// read and written through that description.
namespace OdDwgLeaderRecords {
void readLeader(OdDwgObjectIn& in, OdDbObject* object);
void writeLeader(OdDwgObjectOut& out, const OdDbObject* object);
}
