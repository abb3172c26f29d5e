#pragma once

#include "geometry/kernel/KgeObject3d.h"
#include "geometry/kernel/KgePoint3d.h"

// Handle base of the 3D point entities (positions and closest-point records).
class KgePointObject3d : public KgeObject3d {
public:
    // Hold no implementation: derived handles attach theirs.
    KgePointObject3d() = default;
    KgePointObject3d(const KgePointObject3d& other)
        : KgeObject3d(other)
    {
    }

    KgePoint3d point3d() const;
    operator KgePoint3d() const;

    KgePointObject3d& operator=(const KgePointObject3d& other);
};
