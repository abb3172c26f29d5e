/*
 * Keeps the parameters where one hatch line crosses the boundary and turns pairs of them into
 * segments. Set must come first, since crossings are measured from its projections. Intersect then
 * adds crossings in the order they come, and the list has to be sorted before Insert or
 * ClipAwayBlock searches it.
 */
#include "database/curves/CHpInstance.h"

#include "database/curves/CHpFillLineVector.h"

#include <cmath>

namespace {

// The offset of a boundary point from the line; exactly on it counts as below it.
double side(double projection, double line, double tolerance)
{
    // With a positive tolerance, a corner on the line gives one crossing where the boundary passes
    // through and none or two where it only touches, so a closed chain keeps an even count.
    const double d = projection - line;
    return d == 0.0 ? -tolerance : d;
}

} // namespace

void CHpInstance::Set(const TbGePoint2d& point, const TbGeVector2d& direction, const TbGeVector2d& normal)
{
    m_point = point;
    m_normalProjection = point.x * normal.x + point.y * normal.y;
    m_directionProjection = point.x * direction.x + point.y * direction.y;
}

bool CHpInstance::Insert(double t)
{
    if (count == 0)
        return Add(t) == 0;
    int index = -1;
    Search(t, 0.0, index);
    return KvSxXz::Insert(t, index + 1) == 0;
}

double CHpInstance::CrossingParameter(
    const TbGeVector2d& direction, const TbGePoint2d& p0, double d0, const TbGePoint2d& p1, double d1) const
{
    // The point (p0 |d1| + p1 |d0|) / (|d0| + |d1|), written as a step from p0 so that far-off
    // coordinates do not overflow.
    const double a = std::fabs(d0);
    // Offsets 1 and -3 give f = 0.25, a quarter of the way from p0. Two zero offsets would divide
    // 0 by 0.
    const double f = a / (a + std::fabs(d1));
    const double x = p0.x + (p1.x - p0.x) * f;
    const double y = p0.y + (p1.y - p0.y) * f;
    return x * direction.x + y * direction.y - m_directionProjection;
}

bool CHpInstance::Intersect(const TbGeVector2d& direction, const TbGePoint2d& p0, double h0, const TbGePoint2d& p1,
    double h1, double tolerance)
{
    const double d = side(h0, m_normalProjection, tolerance);
    const double e = side(h1, m_normalProjection, tolerance);
    if (d * e > 0.0)
        return true;
    return Add(CrossingParameter(direction, p0, d, p1, e)) == 0;
}

bool CHpInstance::AddSegment(const TbGeVector2d& direction, double from, double to)
{
    return m_sink->AddLineSeg(m_point + direction * from, m_point + direction * to);
}

long CHpInstance::ClipAwayBlock(
    const TbGeVector2d& direction, const TbGePoint2d* corners, const double* projections, double tolerance)
{
    if (count < 2)
        return 0;
    bool crossed = false;
    double g = 0.0;
    double h = 0.0;
    for (int i = 0; i < 4; ++i) {
        const double d = side(projections[i], m_normalProjection, tolerance);
        const double e = side(projections[i + 1], m_normalProjection, tolerance);
        if (!(d * e < 0.0))
            continue;
        const double t = CrossingParameter(direction, corners[i], d, corners[i + 1], e);
        g = crossed ? std::fmin(g, t) : t;
        h = crossed ? std::fmax(h, t) : t;
        crossed = true;
    }
    if (!crossed || !(h > g))
        return 0;
    // With parameters {0, 10}, a block over 3 to 5 finds w = a = 0, removes nothing and inserts
    // both ends: {0, 3, 5, 10}. A block over -2 to 4 finds w = -1 and a = 0, removes the 0 and
    // inserts only 4: {4, 10}.
    int w = -1;
    int a = -1;
    Search(g, 0.0, w);
    Search(h, 0.0, a);
    // Parameters in (g, h] go; g and h come in where they fall inside a drawn stretch.
    if (a > w)
        KvSxXz::Remove(w + 1, a - w);
    int at = w + 1;
    if (w % 2 == 0) {
        if (const long status = KvSxXz::Insert(g, at); status != 0)
            return status;
        ++at;
    }
    if (a % 2 == 0) {
        if (const long status = KvSxXz::Insert(h, at); status != 0)
            return status;
    }
    return 0;
}
