#pragma once

class OdDbObject;
class OdDwgObjectIn;
class OdDwgObjectOut;

// The VIEWPORT entity of a DWG file: its fields are described once, in OdDwgViewportRecords.cpp,
// and read and written through that description.
namespace OdDwgViewportRecords {
void readViewport(OdDwgObjectIn& in, OdDbObject* object);
void writeViewport(OdDwgObjectOut& out, const OdDbObject* object);
}
