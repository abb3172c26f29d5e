#pragma once

// Enumerations of the entity classes, with the values the drawing formats store.
namespace OdDb {

// Line spacing of multiline text and dimension text.
enum LineSpacingStyle { kAtLeast = 1, kExactly = 2 };

// Kinds of 2D polylines: straight or arc segments, curve fit, quadratic or cubic B-spline fit.
enum Poly2dType { k2dSimplePoly = 0, k2dFitCurvePoly = 1, k2dQuadSplinePoly = 2, k2dCubicSplinePoly = 3 };

// Kinds of 3D polylines.
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };

// Kinds of 3D polyline vertices: ordinary, spline frame control point, vertex made by spline fitting.
enum Vertex3dType { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };

// Surface fitting of polygon meshes (the smooth surface type of the drawing formats).
enum PolyMeshType {
    kSimpleMesh = 0,
    kQuadSurfaceMesh = 5,
    kCubicSurfaceMesh = 6,
    kBezierSurfaceMesh = 8,
};

} // namespace OdDb
