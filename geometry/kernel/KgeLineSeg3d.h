#pragma once

#include "geometry/kernel/KgeLinear3d.h"

// The bounded 3D segment.
class KgeLineSeg3d : public KgeLinear3d {
public:
    KgeLineSeg3d();
    KgeLineSeg3d(const KgeLineSeg3d& other);
    // From p1 (parameter 0) to p2 (parameter 1).
    KgeLineSeg3d(const KgePoint3d& p1, const KgePoint3d& p2);
    KgeLineSeg3d(const KgePoint3d& point, const KgeVector3d& direction);

    KgeLineSeg3d& set(const KgePoint3d& point, const KgeVector3d& direction);
    KgeLineSeg3d& set(const KgePoint3d& p1, const KgePoint3d& p2);

    KgeLineSeg3d& operator=(const KgeLineSeg3d& other);
};
