#pragma once

#include "kit/ge/OdGe.h"

// Base of the kit's 2D geometry objects, which are handed around by pointer (hatch edges) and
// deleted through this class.
class OdGeEntity2d {
public:
    virtual ~OdGeEntity2d() = default;

    virtual OdGe::EntityId type() const = 0;
    // True for this object's own kind and for every base kind (kEntity2d, kCurve2d).
    virtual bool isKindOf(OdGe::EntityId id) const { return id == OdGe::kEntity2d || id == type(); }
    // A new object of the same kind and value; the caller owns it.
    virtual OdGeEntity2d* copy() const = 0;
};
