#pragma once

#include "geometry/kernel/KgeCurve.h"
#include "geometry/kernel/KgePoint2d.h"

// Handle base of the straight 2D curves.
class KgeLinear : public KgeCurve {
public:
    // Hold no implementation: derived handles attach theirs.
    KgeLinear() = default;
    KgeLinear(const KgeLinear& other)
        : KgeCurve(other)
    {
    }

    bool intersectWith(const KgeLinear& other, KgePoint2d& point, const KgeTol& tol = KgeContext::gTol) const;
    KgePoint2d pointOnLine() const;
    // The unit direction.
    KgeVector2d direction() const;

    KgeLinear& operator=(const KgeLinear& other);
};
