#pragma once

class OdDbObject;
class OdDwgObjectIn;
class OdDwgObjectOut;

// The raster image entities of a DWG file (IMAGE and WIPEOUT, which has the same fields) and the
// drawing's raster image settings (RASTERVARIABLES): each record is described once, in
// OdDwgImageRecords.cpp, and read and written through that description.
namespace OdDwgImageRecords {
void readImage(OdDwgObjectIn& in, OdDbObject* object);
void writeImage(OdDwgObjectOut& out, const OdDbObject* object);
void readRasterVariables(OdDwgObjectIn& in, OdDbObject* object);
void writeRasterVariables(OdDwgObjectOut& out, const OdDbObject* object);
}
