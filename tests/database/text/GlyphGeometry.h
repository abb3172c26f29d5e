#pragma once

// Small geometry helpers of the glyph triangulation tests: polygons, glyph records and the triangles'
// areas and centroids.
#include "database/text/KvTtfInfo.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace GlyphGeometry {

using Polygon = std::vector<TbGePoint2d>;

// n points on a circle, counter-clockwise from angle 0 (clockwise when cw).
inline Polygon circle(double cx, double cy, double r, int n, bool cw = false)
{
    Polygon points;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * i / n * (cw ? -1.0 : 1.0);
        points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return points;
}

// The axis-aligned square, counter-clockwise from its minimum corner (clockwise when cw).
inline Polygon square(double x0, double y0, double size, bool cw = false)
{
    Polygon points { { x0, y0 }, { x0 + size, y0 }, { x0 + size, y0 + size }, { x0, y0 + size } };
    if (cw)
        return { points[0], points[3], points[2], points[1] };
    return points;
}

inline double signedArea(const Polygon& p)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const TbGePoint2d& q = p[(i + 1) % p.size()];
        sum += p[i].x * q.y - q.x * p[i].y;
    }
    return sum / 2.0;
}

// Appends a contour the way a glyph outline holds it: its points, then the first one again.
inline void addContour(KvTTF::KvTtfInfo& info, const Polygon& points, bool close = true)
{
    for (const TbGePoint2d& p : points)
        info.outline.points.append(TbGePoint3d(p.x, p.y, 0.0));
    if (close)
        info.outline.points.append(TbGePoint3d(points.front().x, points.front().y, 0.0));
    info.outline.counts.append(int(points.size()) + (close ? 1 : 0));
}

struct Triangle {
    TbGePoint3d a, b, c;
    double area() const { return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0; }
    TbGePoint2d centroid() const { return { (a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0 }; }
};

// The triangles of a face list (3 and three indexes each).
inline std::vector<Triangle> triangles(const std::vector<int>& faces, const TbGePoint3d* points)
{
    std::vector<Triangle> result;
    for (std::size_t i = 0; i + 3 < faces.size(); i += 4)
        result.push_back({ points[faces[i + 1]], points[faces[i + 2]], points[faces[i + 3]] });
    return result;
}

inline double areaSum(const std::vector<Triangle>& list)
{
    double sum = 0.0;
    for (const Triangle& t : list)
        sum += t.area();
    return sum;
}

// Strictly inside the polygon (crossing number; points on the boundary may go either way).
inline bool inside(const Polygon& polygon, const TbGePoint2d& p)
{
    bool in = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const TbGePoint2d& a = polygon[i];
        const TbGePoint2d& b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// Points of a polygon as 3D points with z 0.
inline std::vector<TbGePoint3d> points3d(const Polygon& polygon)
{
    std::vector<TbGePoint3d> result;
    for (const TbGePoint2d& p : polygon)
        result.emplace_back(p.x, p.y, 0.0);
    return result;
}

} // namespace GlyphGeometry
