#pragma once

class OdDbObject;
class OdDwgObjectIn;
class OdDwgObjectOut;

// The extended record (XRECORD) of a DWG file: its fields are described once, in
// OdDwgXrecordRecords.cpp, and read and written through that description.
namespace OdDwgXrecordRecords {
void readXrecord(OdDwgObjectIn& in, OdDbObject* object);
void writeXrecord(OdDwgObjectOut& out, const OdDbObject* object);
}
