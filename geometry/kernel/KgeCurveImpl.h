#pragma once

#include "geometry/kernel/KgeObjectzx.h"
#include "geometry/kernel/KgePoint2d.h"

class KgeInterval;

// Implementation base of the 2D curves. Its defaults treat a curve without getInterval as having
// no parameter range and a curve without evaluation as lying at the origin.
class KgeCurveImpl : public KgeObjectzx {
public:
    bool isKindOf(Kge::EntityId id) const override;
    Kge::EntityId type() const override;

    // Leaves the interval unchanged here.
    virtual void getInterval(KgeInterval& interval) const;
    // The point at the lower (upper) bound of the interval when it is bounded there.
    virtual bool hasStartPoint(KgePoint2d& point) const;
    virtual bool hasEndPoint(KgePoint2d& point) const;
    // The point at param; the origin here.
    virtual KgePoint2d evalPoint(double param) const;
};
