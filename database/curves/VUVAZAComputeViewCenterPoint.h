#pragma once

#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector3d.h"

// The view centre of a viewport as a drawing stores it (a 2D point in the view's own coordinates,
// with the view direction, twist and target) turned into a point of the drawing's XY plane at the
// given elevation.
class VUVAZAComputeViewCenterPoint {
public:
    static TbGePoint2d Do(
        TbGePoint2d center, TbGeVector3d viewDirection, double twist, TbGePoint3d target, double elevation);
};

// An orthonormal frame from an origin and two directions: x and y normalised, z = x × y, y = z × x;
// the world frame when a direction or their cross product vanishes. Each output that is not null
// receives three values. 0.
int gr_getucs_2(double* originOut, double* xOut, double* yOut, double* zOut, TbGePoint3d origin,
    TbGeVector3d xDirection, TbGeVector3d yDirection);

// The point mirrored about the plane through base with the given normal, which is taken as it is
// (a unit vector is expected): result = point - 2 ((point - base) . normal) normal. 0; -1 when any
// pointer is null.
int cmd_mirrorpt(const double* base, const double* normal, const double* point, double* result);

namespace Kv {
TbGePoint2d VUVAZAComputeViewCenterPoint_Do(
    TbGePoint2d center, TbGeVector3d viewDirection, double twist, TbGePoint3d target, double elevation);
} // namespace Kv
