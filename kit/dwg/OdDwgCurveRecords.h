#pragma once

class OdDbObject;
class OdDwgObjectIn;
class OdDwgObjectOut;

// The simple curves and planar entities of a DWG file (ARC, CIRCLE, LINE, POINT, 3DFACE, SOLID and
// TRACE, SHAPE, ELLIPSE, RAY and XLINE): each record's fields are described once, in
// OdDwgCurveRecords.cpp, and read and written through that description.
namespace OdDwgCurveRecords {
void readArc(OdDwgObjectIn& in, OdDbObject* object);
void writeArc(OdDwgObjectOut& out, const OdDbObject* object);
void readCircle(OdDwgObjectIn& in, OdDbObject* object);
void writeCircle(OdDwgObjectOut& out, const OdDbObject* object);
void readLine(OdDwgObjectIn& in, OdDbObject* object);
void writeLine(OdDwgObjectOut& out, const OdDbObject* object);
void readPoint(OdDwgObjectIn& in, OdDbObject* object);
void writePoint(OdDwgObjectOut& out, const OdDbObject* object);
void readFace(OdDwgObjectIn& in, OdDbObject* object);
void writeFace(OdDwgObjectOut& out, const OdDbObject* object);
// SOLID and TRACE.
void readQuad(OdDwgObjectIn& in, OdDbObject* object);
void writeQuad(OdDwgObjectOut& out, const OdDbObject* object);
void readShape(OdDwgObjectIn& in, OdDbObject* object);
void writeShape(OdDwgObjectOut& out, const OdDbObject* object);
void readEllipse(OdDwgObjectIn& in, OdDbObject* object);
void writeEllipse(OdDwgObjectOut& out, const OdDbObject* object);
// RAY and XLINE.
void readRay(OdDwgObjectIn& in, OdDbObject* object);
void writeRay(OdDwgObjectOut& out, const OdDbObject* object);
}
