#pragma once

#include "geometry/kernel/KgeObject3d.h"

// Handle base of the 3D curves.
class KgeCurve3d : public KgeObject3d {
public:
    // Hold no implementation: derived handles attach theirs.
    KgeCurve3d() = default;
    KgeCurve3d(const KgeCurve3d& other)
        : KgeObject3d(other)
    {
    }
    KgeCurve3d& operator=(const KgeCurve3d& other) = default;
};
