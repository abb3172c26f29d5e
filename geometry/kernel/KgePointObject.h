#pragma once

#include "geometry/kernel/KgeObject.h"
#include "geometry/kernel/KgePoint2d.h"

// Handle base of the 2D point entities (positions and closest-point records).
class KgePointObject : public KgeObject {
public:
    // Hold no implementation: derived handles attach theirs.
    KgePointObject() = default;
    KgePointObject(const KgePointObject& other)
        : KgeObject(other)
    {
    }

    KgePoint2d point2d() const;
    operator KgePoint2d() const { return point2d(); }

    KgePointObject& operator=(const KgePointObject& other);
};
