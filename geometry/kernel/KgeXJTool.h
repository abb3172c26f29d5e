#pragma once

#include "geometry/kernel/KgeTol.h"

class KgePoint3d;
class KgeVector3d;

// Closed-form intersections on bare points and vectors. No kernel entity is created or read.
class KgeXJTool {
public:
    // The line p + s d against the plane through q with normal n (neither is normalised).
    // A line parallel to the plane answers whether it lies in it (inPlane) and leaves point alone;
    // otherwise point is the crossing and the answer is true.
    static bool intersectLinePlane(const KgePoint3d& q, const KgeVector3d& n, const KgePoint3d& p, const KgeVector3d& d,
        bool& inPlane, KgePoint3d& point, const KgeTol& tol);
};
