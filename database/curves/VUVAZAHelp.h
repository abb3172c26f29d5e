#pragma once

#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"

class KvYtx;

// Small geometric helpers of the polyline and boundary code.
class VUVAZAHelp {
public:
    // The points where the segment from start to end meets the circle (in the XY plane), appended
    // after the caller's points with z = 0 in the order the curve library finds them; true when at
    // least one was appended.
    static bool IntersectWith(
        TbGePoint2d start, TbGePoint2d end, TbGePoint2d center, double radius, TbArray<TbGePoint3d>& points);

    // A new spline curve of the curve library from a spline's definition data (n control points): the
    // first n knots and the knot at index n, which closes the stored range (the vector continues
    // itself beyond it, so a clamped vector comes out exactly). Control points are kept multiplied by
    // their weights when there are weights. 2100 for a degree outside 1..9 or no more knots than
    // control points; otherwise a constructor's status. curve is null on failure.
    static long GetSplineFrom_sds(int degree, const TbArray<double>& knots, const TbArray<TbGePoint3d>& controlPoints,
        const TbArray<double>& weights, KvYtx*& curve);
};
