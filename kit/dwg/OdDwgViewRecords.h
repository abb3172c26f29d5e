#pragma once

class OdDbObject;
class OdDwgObjectIn;
class OdDwgObjectOut;

// The VIEW and VPORT records of a DWG file, with the view settings and lighting they share: each
// record's fields are described once, in OdDwgViewRecords.cpp, and read and written through that
// description.
namespace OdDwgViewRecords {
void readView(OdDwgObjectIn& in, OdDbObject* object);
void writeView(OdDwgObjectOut& out, const OdDbObject* object);
void readViewport(OdDwgObjectIn& in, OdDbObject* object);
void writeViewport(OdDwgObjectOut& out, const OdDbObject* object);
}
