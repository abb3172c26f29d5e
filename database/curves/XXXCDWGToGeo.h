#pragma once

#include "database/core/TbDbObjectId.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <list>

struct Kv3D;
class KvXlLj;
class TbDbArc;
class TbDbCircle;
class TbDbEllipse;
class TbDbLine;
class TbDbPolyline;
class TbDbSpline;

// Turns drawing entities into paths of planar curves for the boundary search. Only x and y are taken
// (z becomes 0) and normals are not consulted, so arcs and ellipses run counter-clockwise from their
// start angle. Statuses: 0 success, -1 an entity that cannot take part, else the curve library's.
class XXXCDWGToGeo {
public:
    virtual ~XXXCDWGToGeo() = default;

    // Opens the entity for read and appends at most one path for it: lines, arcs, circles,
    // ellipses, splines and lightweight polylines of exactly those classes (derived classes answer
    // -1, as does anything that does not open or is no entity). The entity is closed again.
    virtual long ExtractEntity(TbDbObjectId id, std::list<KvXlLj*>& paths);

    // One entity kind each; path is the new path (null when none is made).
    long ExtractLine(TbDbLine* line, KvXlLj*& path);
    long ExtractCircle(TbDbCircle* circle, KvXlLj*& path);
    // -1 for an angle that is not finite or lies beyond the curve library's evaluation range.
    long ExtractArc(TbDbArc* arc, KvXlLj*& path);
    long ExtractEllipse(TbDbEllipse* ellipse, KvXlLj*& path);
    long ExtractSpline(TbDbSpline* spline, KvXlLj*& path);
    // 2100 with fewer than two vertices.
    long ExtractPolyline(TbDbPolyline* polyline, KvXlLj*& path);
    // Appends the curve of one polyline edge (nothing for points closer than 1e-6; a segment where the
    // bulge arc cannot be made); 0.
    long ExtractPolyEdge(Kv3D& from, double bulge, Kv3D& to, Kv3D* normal, KvXlLj*& path);

    // The points where the segment from start to end meets the circle (see VUVAZAHelp::IntersectWith).
    static bool IntersectWith(
        TbGePoint2d start, TbGePoint2d end, TbGePoint2d center, double radius, TbArray<TbGePoint3d>& points);
};

// The id's 64-bit value: how the boundary search tells which entity a curve came from.
long long ObjectId2Geo(TbDbObjectId id);
