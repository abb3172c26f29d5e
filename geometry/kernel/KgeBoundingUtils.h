#pragma once

#include "geometry/kernel/KgeArrayView.h"
#include "geometry/kernel/KgeExtents3d.h"
#include "geometry/kernel/KgeFanWei.h"
#include "geometry/kernel/KgeMatrixView.h"

class KgeInterval;
class KgeMatrix3d;
class KgePoint2d;
struct KgeUvBox;
template <class T> class KgeMemoryAllocator;
template <class T, class A> class TbgeArray;

// Extents of point sets, closing of open intervals, distances to ranges and boxes, separation of
// point sets and signed polygon areas.
class KgeBoundingUtils {
public:
    // Each side of interval that is not bounded takes the reference's bound on that side when the
    // reference has one, else the given value.
    static void makeFinite(KgeInterval& interval, const KgeInterval& reference, double lower, double upper);
    static void makeFinite(
        KgeUvBox& box, const KgeUvBox& reference, double uLower, double uUpper, double vLower, double vUpper);

    // The extents of the points, in the coordinates of the frame when one is given: coordinate i is
    // (p - origin) . column i, which inverts a frame with orthonormal axes. No points give the empty box.
    static KgeExtents3d boundingBoxOfPoints(KgeArrayView<KgePoint3d> points, const KgeMatrix3d* frame = nullptr);
    // The count points from index first.
    static KgeExtents3d boundingBoxOfPoints(
        KgeArrayView<KgePoint3d> points, int first, int count, const KgeMatrix3d* frame = nullptr);
    // The block of rowCount x columnCount points from (firstRow, firstColumn).
    static KgeExtents3d boundingBoxOfPoints(KgeMatrixView<KgePoint3d> points, int firstRow, int firstColumn,
        int rowCount, int columnCount, const KgeMatrix3d* frame = nullptr);
    static KgeExtents3d boundingBoxOfPoints(
        const TbgeArray<KgePoint3d, KgeMemoryAllocator<KgePoint3d>>& points, const KgeMatrix3d* frame = nullptr);

    // The smallest and the largest direction . p; (1e100, -1e100) for no points.
    static KgeFanWei getRangeAlong(KgeArrayView<KgePoint3d> points, const KgeVector3d& direction);
    // The smallest direction . p over the block; 1e100 for an empty block.
    static double getMinAlong(KgeMatrixView<KgePoint3d> points, int firstRow, int firstColumn, int rowCount,
        int columnCount, const KgeVector3d& direction);
    // The largest distance from point to a point of the block; 0 for an empty block.
    static double maxDistanceTo(KgeMatrixView<KgePoint3d> points, int firstRow, int firstColumn, int rowCount,
        int columnCount, const KgePoint3d& point);

    // Whether one of the directions shows a gap wider than tol between the two sets. Sets without
    // points are never separable.
    static bool arePointSetsSeparable(
        KgeArrayView<KgePoint3d> a, KgeArrayView<KgePoint3d> b, KgeArrayView<KgeVector3d> directions, double tol);

    // max(0, x - upper, lower - x).
    static double distanceToInterval(const KgeFanWei& range, double x);
    // Euclidean distance from p to the box u x v (0 inside).
    static double distanceToUvBox(const KgeFanWei& u, const KgeFanWei& v, const KgePoint2d& p);
    // The largest of the two axis distances (0 inside).
    static double distanceToUvBoxLinf(const KgeFanWei& u, const KgeFanWei& v, const KgePoint2d& p);

    // Half the sum of p[i-1] x p[i], plus the closing term p[n-1] x p[0] unless the list is already
    // closed (its last point repeats the first). Counter-clockwise polygons are positive; fewer than
    // two points give 0.
    static double calcPolygonSignedArea(const KgeArrayView<KgePoint2d>& points, bool closedList);
};
