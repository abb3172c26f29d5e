#pragma once

#include "geometry/kernel/Kge.h"
#include "geometry/kernel/KgeTol.h"

class KgeLine;
class KgeMatrix2d;
class KgeObject;
class KgePoint2d;
class KgeVector2d;

// Root of every 2D implementation object behind a KgeObject handle. All behaviour of a kernel
// entity lives in its implementation; the handle only forwards. Derived classes keep these virtual
// operations in this order and append their own after them.
class KgeObjectzx {
public:
    KgeObjectzx() = default;
    // There is nothing to copy at the root.
    KgeObjectzx(const KgeObjectzx&) { }
    KgeObjectzx& operator=(const KgeObjectzx&) { return *this; }
    virtual ~KgeObjectzx();

    // True for the class's own id and for every id up its chain (here only 0).
    virtual bool isKindOf(Kge::EntityId id) const;
    virtual Kge::EntityId type() const;
    // A new object of the same class owned by the caller; null at the root.
    virtual KgeObjectzx* copy() const;
    virtual bool isEqualTo(const KgeObjectzx& other, const KgeTol& tol) const;
    // Does nothing at the root. The four motions below build their matrix and call it, so a class
    // that overrides only transformBy moves in every way.
    virtual KgeObjectzx& transformBy(const KgeMatrix2d& m);
    virtual KgeObjectzx& translateBy(const KgeVector2d& v);
    virtual KgeObjectzx& rotateBy(double angle, const KgePoint2d& center);
    virtual KgeObjectzx& mirror(const KgeLine& line);
    virtual KgeObjectzx& scaleBy(double factor, const KgePoint2d& center);
    // owner is the handle that holds this object.
    virtual bool isOn(const KgeObject& owner, const KgePoint2d& point, const KgeTol& tol) const;

    // Objects of different types are never equal; equal types answer isEqualTo with KgeContext::gTol.
    bool operator==(const KgeObjectzx& other) const;
    bool operator!=(const KgeObjectzx& other) const { return !(*this == other); }
};
