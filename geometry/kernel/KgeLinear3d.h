#pragma once

#include "geometry/kernel/KgeCurve3d.h"
#include "geometry/kernel/KgePoint3d.h"

// Handle base of the straight 3D curves.
class KgeLinear3d : public KgeCurve3d {
public:
    // Hold no implementation: derived handles attach theirs.
    KgeLinear3d() = default;
    KgeLinear3d(const KgeLinear3d& other)
        : KgeCurve3d(other)
    {
    }

    KgePoint3d pointOnLine() const;
    // The unit direction.
    KgeVector3d direction() const;

    KgeLinear3d& operator=(const KgeLinear3d& other);
};
