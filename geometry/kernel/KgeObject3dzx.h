#pragma once

#include "geometry/kernel/Kge.h"
#include "geometry/kernel/KgeTol.h"

class KgeMatrix3d;
class KgeObject3d;
class KgePlane;
class KgePoint3d;
class KgeVector3d;

// Root of every 3D implementation object behind a KgeObject3d handle; the 3D counterpart of
// KgeObjectzx, with the same virtual operations in the same order.
class KgeObject3dzx {
public:
    KgeObject3dzx() = default;
    KgeObject3dzx(const KgeObject3dzx&) { }
    KgeObject3dzx& operator=(const KgeObject3dzx&) { return *this; }
    virtual ~KgeObject3dzx();

    // True for the class's own id and for every id up its chain (here only 1).
    virtual bool isKindOf(Kge::EntityId id) const;
    virtual Kge::EntityId type() const;
    virtual KgeObject3dzx* copy() const;
    virtual bool isEqualTo(const KgeObject3dzx& other, const KgeTol& tol) const;
    virtual KgeObject3dzx& transformBy(const KgeMatrix3d& m);
    virtual KgeObject3dzx& translateBy(const KgeVector3d& v);
    virtual KgeObject3dzx& rotateBy(double angle, const KgeVector3d& axis, const KgePoint3d& center);
    virtual KgeObject3dzx& mirror(const KgePlane& plane);
    virtual KgeObject3dzx& scaleBy(double factor, const KgePoint3d& center);
    virtual bool isOn(const KgeObject3d& owner, const KgePoint3d& point, const KgeTol& tol) const;

    bool operator==(const KgeObject3dzx& other) const;
    bool operator!=(const KgeObject3dzx& other) const { return !(*this == other); }
};
