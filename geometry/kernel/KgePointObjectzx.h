#pragma once

#include "geometry/kernel/KgeObjectzx.h"
#include "geometry/kernel/KgePoint2d.h"

// Implementation base of the 2D entities whose whole geometry is one point.
class KgePointObjectzx : public KgeObjectzx {
public:
    bool isKindOf(Kge::EntityId id) const override;
    Kge::EntityId type() const override;

    // (0, 0) here; derived classes answer their point.
    virtual KgePoint2d point2d() const;

    operator KgePoint2d() const { return point2d(); }
};
