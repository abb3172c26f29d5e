#pragma once

class OdDbObject;
class OdDwgObjectIn;
class OdDwgObjectOut;

// The raster image entities of a DWG file (IMAGE and WIPEOUT, which has the same fields): the
// record is described once, in OdDwgImageRecords.cpp, and read and written through that
// description.
namespace OdDwgImageRecords {
void readImage(OdDwgObjectIn& in, OdDbObject* object);
void writeImage(OdDwgObjectOut& out, const OdDbObject* object);
}
