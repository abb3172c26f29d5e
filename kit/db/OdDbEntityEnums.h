#pragma once

#include "kit/runtime/OdEnumRange.h"

// Enumerations of the entity classes, with the values the drawing formats store.
namespace OdDb {

// Line spacing of multiline text and dimension text.
enum LineSpacingStyle { kAtLeast = 1, kExactly = 2 };

// Kinds of 2D polylines: straight or arc segments, curve fit, quadratic or cubic B-spline fit.
enum Poly2dType { k2dSimplePoly = 0, k2dFitCurvePoly = 1, k2dQuadSplinePoly = 2, k2dCubicSplinePoly = 3 };

// Kinds of 3D polylines.
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };

// The kind of a 2D polyline from the polyline flags of the drawing formats (4 spline fit, 2 curve
// fit) and the curve type (5 quadratic, else cubic).
inline Poly2dType poly2dTypeOfFlags(long long flags, long long curveType)
{
    if ((flags & 4) != 0) {
        return curveType == 5 ? k2dQuadSplinePoly : k2dCubicSplinePoly;
    }
    if ((flags & 2) != 0) {
        return k2dFitCurvePoly;
    }
    return k2dSimplePoly;
}

// The polyline flags (2 curve fit, 4 spline fit) and the curve type (5 quadratic, 6 cubic, 0 for
// none) the drawing formats store for a kind of 2D polyline; the inverse of poly2dTypeOfFlags.
inline int poly2dFlagsOfType(Poly2dType type, int& curveType)
{
    switch (type) {
    case k2dFitCurvePoly:
        curveType = 0;
        return 2;
    case k2dQuadSplinePoly:
        curveType = 5;
        return 4;
    case k2dCubicSplinePoly:
        curveType = 6;
        return 4;
    default:
        curveType = 0;
        return 0;
    }
}

// Kinds of 3D polyline vertices: ordinary, spline frame control point, vertex made by spline fitting.
enum Vertex3dType { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };

// The kind of a 2D vertex from the vertex flags of the drawing formats (1 made by curve fitting,
// 8 made by spline fitting, 16 spline control point).
inline int vertex2dTypeOfFlags(long long flags)
{
    if ((flags & 1) != 0) {
        return 3; // k2dCurveFitVertex
    }
    if ((flags & 8) != 0) {
        return 2; // k2dSplineFitVertex
    }
    if ((flags & 16) != 0) {
        return 1; // k2dSplineCtlVertex
    }
    return 0; // k2dVertex
}

// The kind of a 3D vertex from the vertex flags of the drawing formats (16 control point, 8 made
// by spline fitting).
inline Vertex3dType vertex3dTypeOfFlags(long long flags)
{
    if ((flags & 16) != 0) {
        return k3dControlVertex;
    }
    if ((flags & 8) != 0) {
        return k3dFitVertex;
    }
    return k3dSimpleVertex;
}

// The vertex flags the drawing formats store for a kind of 2D vertex; the inverse of
// vertex2dTypeOfFlags.
inline int vertex2dFlagsOfType(int type)
{
    switch (type) {
    case 3:
        return 1;
    case 2:
        return 8;
    case 1:
        return 16;
    default:
        return 0;
    }
}

// The vertex flags the drawing formats store for a kind of 3D vertex; the inverse of
// vertex3dTypeOfFlags.
inline int vertex3dFlagsOfType(Vertex3dType type)
{
    return type == k3dControlVertex ? 16 : (type == k3dFitVertex ? 8 : 0);
}

// Surface fitting of polygon meshes (the smooth surface type of the drawing formats).
enum PolyMeshType {
    kSimpleMesh = 0,
    kQuadSurfaceMesh = 5,
    kCubicSurfaceMesh = 6,
    kBezierSurfaceMesh = 8,
};

} // namespace OdDb

KV_ENUM_RANGE(OdDb::LineSpacingStyle, OdDb::kAtLeast, OdDb::kExactly);
