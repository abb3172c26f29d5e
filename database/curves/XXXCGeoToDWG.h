#pragma once

#include "curvelib/Kv3D.h"

#include <vector>

class KvXlLj;
class TbDbHatch;
class TbGePoint2d;
class TbGePoint3d;
class TbGeVector2d;

// Writes closed paths of planar curves as hatch loops: a path of segments and circular arcs becomes a
// polyline loop (vertices with bulges), any other path an edge loop of lines, circular arcs,
// elliptical arcs and splines.
class XXXCGeoToDWG {
public:
    virtual ~XXXCGeoToDWG() = default;

    // The vertices and bulges of a polyline-like path, each vertex the start of an edge, appended to
    // the vectors; an open path ends with its end point (bulge 0). closed is the path's closed flag,
    // count the number of vertices, hasBulges 1 when some bulge exceeds 1e-11 in magnitude. 3100 for a
    // path that is not polyline-like, else the status of the last curve asked (the first failure ends
    // the walk).
    static long PolylineDataFromPath(
        KvXlLj* path, std::vector<Kv3D>& points, std::vector<double>& bulges, int& closed, int& hasBulges, int& count);
    // Appends the path to the hatch as one loop of the given type flags (a polyline loop also gets bit
    // 2). -1, the hatch unchanged, for a path holding a curve a loop cannot take (polyline, gap,
    // transformed, composite or reparametrised curves) or an ellipse without extent; the status of a
    // spline piece that cannot be cut out, or of the hatch when it refuses the loop.
    static long BhatchFromPath(KvXlLj* path, int loopFlags, TbDbHatch*& hatch);
};

// Whether every curve of the path is a segment, a bounded ray or line, or a circular arc (true for
// an empty path, false for none).
bool IsPathPolyline(KvXlLj* path);

// Copies of a curve-library point into the database's value types (the 2D forms take x and y).
void RptToSds(Kv3D& point, double* xyz);
void RptToSds(Kv3D& point, TbGePoint3d& out);
void RptToSds(Kv3D& point, TbGePoint2d& out);
void RptToSds(Kv3D& point, TbGeVector2d& out);
