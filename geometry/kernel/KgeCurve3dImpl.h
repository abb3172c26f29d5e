#pragma once

#include "geometry/kernel/KgeObject3dzx.h"
#include "geometry/kernel/KgePoint3d.h"

class KgeInterval;

// Implementation base of the 3D curves; adds no data.
class KgeCurve3dImpl : public KgeObject3dzx {
public:
    bool isKindOf(Kge::EntityId id) const override;
    Kge::EntityId type() const override;

    // Leaves the interval unchanged here.
    virtual void getInterval(KgeInterval& interval) const;
    // The point at param; the origin here.
    virtual KgePoint3d evalPoint(double param) const;
};
