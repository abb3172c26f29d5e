#pragma once

class OdDbObject;
class OdDbPolyline;
class OdDwgBitReader;
class OdDwgBitWriter;
class OdDwgObjectIn;
class OdDwgObjectOut;

// The polylines of a DWG file and their vertices (VERTEX_2D, VERTEX_3D, VERTEX_MESH, VERTEX_PFACE,
// VERTEX_PFACE_FACE, POLYLINE_2D, POLYLINE_3D, POLYLINE_PFACE, POLYLINE_MESH), the lightweight
// polyline and the multiline: each record's fields are described once, in OdDwgPolylineRecords.cpp,
// and read and written through that description.
namespace OdDwgPolylineRecords {
void readVertex2d(OdDwgObjectIn& in, OdDbObject* object);
void writeVertex2d(OdDwgObjectOut& out, const OdDbObject* object);
// VERTEX_3D, VERTEX_MESH and VERTEX_PFACE.
void readVertex3d(OdDwgObjectIn& in, OdDbObject* object);
void writeVertex3d(OdDwgObjectOut& out, const OdDbObject* object);
void readFaceRecord(OdDwgObjectIn& in, OdDbObject* object);
void writeFaceRecord(OdDwgObjectOut& out, const OdDbObject* object);
void readPolyline2d(OdDwgObjectIn& in, OdDbObject* object);
void writePolyline2d(OdDwgObjectOut& out, const OdDbObject* object);
void readPolyline3d(OdDwgObjectIn& in, OdDbObject* object);
void writePolyline3d(OdDwgObjectOut& out, const OdDbObject* object);
void readPolyFaceMesh(OdDwgObjectIn& in, OdDbObject* object);
void writePolyFaceMesh(OdDwgObjectOut& out, const OdDbObject* object);
void readPolygonMesh(OdDwgObjectIn& in, OdDbObject* object);
void writePolygonMesh(OdDwgObjectOut& out, const OdDbObject* object);
// LWPOLYLINE (and LWPOLYLINE_FIXED).
void readLwPolyline(OdDwgObjectIn& in, OdDbObject* object);
void writeLwPolyline(OdDwgObjectOut& out, const OdDbObject* object);
// The lightweight polyline's fields on a bare bit stream, as entities and proxy graphics store them
// alike (odDwgReadProxyLwPolyline reads those of proxy graphics).
void readLwPolylineFields(OdDwgBitReader& data, OdDbPolyline* polyline);
void writeLwPolylineFields(OdDwgBitWriter& data, const OdDbPolyline* polyline);
void readMline(OdDwgObjectIn& in, OdDbObject* object);
void writeMline(OdDwgObjectOut& out, const OdDbObject* object);
}
