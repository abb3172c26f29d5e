#pragma once

#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint3d.h"

namespace KvTTF {

// Closed contours as one point list: every point of every contour in order, and the point count of
// each contour.
class KvPolygon {
public:
    virtual ~KvPolygon() = default;

    TbArray<TbGePoint3d> points { 0, 8 };
    TbArray<int> counts { 0, 8 };
};

// Contours that keep their curves: for every second-order control point, the index of the point
// before it.
class KvPolyCurve : public KvPolygon {
public:
    TbArray<int> curveStarts { 0, 8 };
};

} // namespace KvTTF
