#pragma once

class OdDbObject;
class OdDwgObjectIn;
class OdDwgObjectOut;

// The dimensions of a DWG file (DIMENSION_ORDINATE, _LINEAR, _ALIGNED, _ANG_3PT, _ANG_2LN, _RADIUS,
// _DIAMETER, ARC_DIMENSION and LARGE_RADIAL_DIMENSION): the data every dimension shares and each
// kind's points are described once, in OdDwgDimensionRecords.cpp, and read and written through
// that description.
namespace OdDwgDimensionRecords {
void readOrdinate(OdDwgObjectIn& in, OdDbObject* object);
void writeOrdinate(OdDwgObjectOut& out, const OdDbObject* object);
void readLinear(OdDwgObjectIn& in, OdDbObject* object);
void writeLinear(OdDwgObjectOut& out, const OdDbObject* object);
void readAligned(OdDwgObjectIn& in, OdDbObject* object);
void writeAligned(OdDwgObjectOut& out, const OdDbObject* object);
void readAngular3Pt(OdDwgObjectIn& in, OdDbObject* object);
void writeAngular3Pt(OdDwgObjectOut& out, const OdDbObject* object);
void readAngular2Line(OdDwgObjectIn& in, OdDbObject* object);
void writeAngular2Line(OdDwgObjectOut& out, const OdDbObject* object);
void readRadial(OdDwgObjectIn& in, OdDbObject* object);
void writeRadial(OdDwgObjectOut& out, const OdDbObject* object);
void readDiametric(OdDwgObjectIn& in, OdDbObject* object);
void writeDiametric(OdDwgObjectOut& out, const OdDbObject* object);
void readArcDimension(OdDwgObjectIn& in, OdDbObject* object);
void writeArcDimension(OdDwgObjectOut& out, const OdDbObject* object);
void readLargeRadial(OdDwgObjectIn& in, OdDbObject* object);
void writeLargeRadial(OdDwgObjectOut& out, const OdDbObject* object);
}
