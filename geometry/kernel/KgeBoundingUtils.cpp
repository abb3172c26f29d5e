#include "geometry/kernel/KgeBoundingUtils.h"

#include "geometry/kernel/KgeInterval.h"
#include "geometry/kernel/KgeMatrix3d.h"
#include "geometry/kernel/KgePoint2d.h"
#include "geometry/kernel/KgeUvBox.h"
#include "geometry/kernel/TbgeArray.h"

#include <algorithm>
#include <cmath>

namespace {

// Grows the extents by one point, taken in the frame's coordinates when a frame is given.
void addPoint(KgeExtents3d& e, const KgePoint3d& p, const KgeMatrix3d* frame)
{
    KgePoint3d q = p;
    if (frame) {
        const KgeVector3d d = p - frame->getCsOrigin();
        q.set(d.dotProduct(frame->getCsXAxis()), d.dotProduct(frame->getCsYAxis()), d.dotProduct(frame->getCsZAxis()));
    }
    e.minPoint.set(std::min(e.minPoint.x, q.x), std::min(e.minPoint.y, q.y), std::min(e.minPoint.z, q.z));
    e.maxPoint.set(std::max(e.maxPoint.x, q.x), std::max(e.maxPoint.y, q.y), std::max(e.maxPoint.z, q.z));
}

double dot(const KgeVector3d& v, const KgePoint3d& p)
{
    return v.x * p.x + v.y * p.y + v.z * p.z;
}

} // namespace

void KgeBoundingUtils::makeFinite(KgeInterval& interval, const KgeInterval& reference, double lower, double upper)
{
    if (!interval.isBoundedBelow())
        interval.setLower(reference.isBoundedBelow() ? reference.lowerBound() : lower);
    if (!interval.isBoundedAbove())
        interval.setUpper(reference.isBoundedAbove() ? reference.upperBound() : upper);
}

void KgeBoundingUtils::makeFinite(
    KgeUvBox& box, const KgeUvBox& reference, double uLower, double uUpper, double vLower, double vUpper)
{
    makeFinite(box.u, reference.u, uLower, uUpper);
    makeFinite(box.v, reference.v, vLower, vUpper);
}

KgeExtents3d KgeBoundingUtils::boundingBoxOfPoints(KgeArrayView<KgePoint3d> points, const KgeMatrix3d* frame)
{
    KgeExtents3d e;
    for (const KgePoint3d& p : points)
        addPoint(e, p, frame);
    return e;
}

KgeExtents3d KgeBoundingUtils::boundingBoxOfPoints(
    KgeArrayView<KgePoint3d> points, int first, int count, const KgeMatrix3d* frame)
{
    KgeExtents3d e;
    for (int i = 0; i < count; ++i)
        addPoint(e, points[uint32_t(first + i)], frame);
    return e;
}

KgeExtents3d KgeBoundingUtils::boundingBoxOfPoints(KgeMatrixView<KgePoint3d> points, int firstRow, int firstColumn,
    int rowCount, int columnCount, const KgeMatrix3d* frame)
{
    KgeExtents3d e;
    for (int r = firstRow; r < firstRow + rowCount; ++r)
        for (int c = firstColumn; c < firstColumn + columnCount; ++c)
            addPoint(e, points(r, c), frame);
    return e;
}

KgeExtents3d KgeBoundingUtils::boundingBoxOfPoints(const TbgeArray<KgePoint3d>& points, const KgeMatrix3d* frame)
{
    KgeExtents3d e;
    for (const KgePoint3d& p : points)
        addPoint(e, p, frame);
    return e;
}

KgeFanWei KgeBoundingUtils::getRangeAlong(KgeArrayView<KgePoint3d> points, const KgeVector3d& direction)
{
    KgeFanWei range { 1e100, -1e100 };
    for (const KgePoint3d& p : points) {
        const double t = dot(direction, p);
        range.lower = std::min(range.lower, t);
        range.upper = std::max(range.upper, t);
    }
    return range;
}

double KgeBoundingUtils::getMinAlong(KgeMatrixView<KgePoint3d> points, int firstRow, int firstColumn, int rowCount,
    int columnCount, const KgeVector3d& direction)
{
    double m = 1e100;
    for (int r = firstRow; r < firstRow + rowCount; ++r)
        for (int c = firstColumn; c < firstColumn + columnCount; ++c)
            m = std::min(m, dot(direction, points(r, c)));
    return m;
}

double KgeBoundingUtils::maxDistanceTo(KgeMatrixView<KgePoint3d> points, int firstRow, int firstColumn, int rowCount,
    int columnCount, const KgePoint3d& point)
{
    double m = 0.0;
    for (int r = firstRow; r < firstRow + rowCount; ++r)
        for (int c = firstColumn; c < firstColumn + columnCount; ++c)
            m = std::max(m, point.distanceTo(points(r, c)));
    return m;
}

bool KgeBoundingUtils::arePointSetsSeparable(
    KgeArrayView<KgePoint3d> a, KgeArrayView<KgePoint3d> b, KgeArrayView<KgeVector3d> directions, double tol)
{
    // Which side is b's is decided by the first point of each set, so both need one.
    if (a.isEmpty() || b.isEmpty())
        return false;
    for (const KgeVector3d& v : directions) {
        const double s = dot(v, b[0]) >= dot(v, a[0]) ? 1.0 : -1.0;
        double maxA = -HUGE_VAL;
        for (const KgePoint3d& p : a)
            maxA = std::max(maxA, s * dot(v, p));
        double minB = HUGE_VAL;
        for (const KgePoint3d& q : b)
            minB = std::min(minB, s * dot(v, q));
        if (minB - maxA > tol)
            return true;
    }
    return false;
}

double KgeBoundingUtils::distanceToInterval(const KgeFanWei& range, double x)
{
    return std::max({ 0.0, x - range.upper, range.lower - x });
}

double KgeBoundingUtils::distanceToUvBox(const KgeFanWei& u, const KgeFanWei& v, const KgePoint2d& p)
{
    const double du = std::max(std::max(p.x - u.upper, u.lower - p.x), 0.0);
    const double dv = std::max(std::max(p.y - v.upper, v.lower - p.y), 0.0);
    return std::sqrt(du * du + dv * dv);
}

double KgeBoundingUtils::distanceToUvBoxLinf(const KgeFanWei& u, const KgeFanWei& v, const KgePoint2d& p)
{
    const double du = std::max(p.x - u.upper, u.lower - p.x);
    const double dv = std::max(p.y - v.upper, v.lower - p.y);
    return std::max({ du, dv, 0.0 });
}

double KgeBoundingUtils::calcPolygonSignedArea(const KgeArrayView<KgePoint2d>& points, bool closedList)
{
    const uint32_t n = points.length();
    // An empty list has no closing term to add.
    if (n == 0)
        return 0.0;
    const auto cross = [](const KgePoint2d& a, const KgePoint2d& b) { return a.x * b.y - a.y * b.x; };
    double sum = 0.0;
    for (uint32_t i = 1; i < n; ++i)
        sum += cross(points[i - 1], points[i]);
    if (!closedList)
        sum += cross(points[n - 1], points[0]);
    return 0.5 * sum;
}
