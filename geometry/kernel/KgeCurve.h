#pragma once

#include "geometry/kernel/KgeObject.h"

// Handle base of the 2D curves.
class KgeCurve : public KgeObject {
public:
    // Hold no implementation: derived handles attach theirs.
    KgeCurve() = default;
    KgeCurve(const KgeCurve& other)
        : KgeObject(other)
    {
    }
    KgeCurve& operator=(const KgeCurve& other) = default;
};
