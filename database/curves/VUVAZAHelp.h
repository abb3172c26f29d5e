#pragma once

#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"

// Small geometric helpers of the polyline and boundary code.
class VUVAZAHelp {
public:
    // The points where the segment from start to end meets the circle (in the XY plane), appended
    // after the caller's points with z = 0 in the order the curve library finds them; true when at
    // least one was appended.
    static bool IntersectWith(
        TbGePoint2d start, TbGePoint2d end, TbGePoint2d center, double radius, TbArray<TbGePoint3d>& points);
};

// The same intersection under the name the drawing-to-geometry code calls it by.
class XXXCDWGToGeo {
public:
    static bool IntersectWith(
        TbGePoint2d start, TbGePoint2d end, TbGePoint2d center, double radius, TbArray<TbGePoint3d>& points);
};
