#pragma once

class OdDbEntity;
class OdDxfFields;
class OdDxfReadContext;

// The class data of the curve-like entities: LINE, POINT, CIRCLE, ARC, ELLIPSE, SOLID, TRACE,
// 3DFACE, RAY, XLINE, LWPOLYLINE, POLYLINE and VERTEX, SPLINE, HELIX, MLINE and LEADER. Each reads
// the class data of a record into an entity of its class that is in the database; the plain groups
// of a class by its list of DXF groups (the class's dxfFields()).
struct OdDxfCurveFields {
    static void line(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
    static void point(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
    static void circle(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
    static void arc(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
    static void ellipse(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
    // SOLID and TRACE.
    static void quad(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
    static void face(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
    // RAY and XLINE.
    static void unboundedLine(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
    static void lwpolyline(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
    // POLYLINE of every kind (2D and 3D polylines, polygon and polyface meshes).
    static void polyline(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
    // VERTEX of every kind (and the face records of polyface meshes).
    static void vertex(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
    static void spline(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
    static void helix(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
    static void mline(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
    static void leader(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
};
