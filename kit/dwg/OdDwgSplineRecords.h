#pragma once

class OdDbObject;
class OdDwgObjectIn;
class OdDwgObjectOut;

// The free-form curves of a DWG file (SPLINE, and HELIX, which is a spline with its own data after
// the spline's): each record's fields are described once, in OdDwgSplineRecords.cpp, and read and
// written through that description.
namespace OdDwgSplineRecords {
void readSpline(OdDwgObjectIn& in, OdDbObject* object);
void writeSpline(OdDwgObjectOut& out, const OdDbObject* object);
void readHelix(OdDwgObjectIn& in, OdDbObject* object);
void writeHelix(OdDwgObjectOut& out, const OdDbObject* object);
}
