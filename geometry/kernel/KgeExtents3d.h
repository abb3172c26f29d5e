#pragma once

#include "geometry/kernel/KgePoint3d.h"

// Axis-aligned 3D extents: a minimum and a maximum point. A new object is empty: minimum 1e20 and
// maximum -1e20 in every coordinate.
struct KgeExtents3d {
    KgePoint3d minPoint { 1e20, 1e20, 1e20 };
    KgePoint3d maxPoint { -1e20, -1e20, -1e20 };

    bool isValidExtents() const
    {
        return minPoint.x <= maxPoint.x && minPoint.y <= maxPoint.y && minPoint.z <= maxPoint.z;
    }
};
