#pragma once

#include "geometry/kernel/KgeObject3dzx.h"
#include "geometry/kernel/KgePoint3d.h"

// Implementation base of the 3D entities whose whole geometry is one point.
class KgePointObject3dzx : public KgeObject3dzx {
public:
    bool isKindOf(Kge::EntityId id) const override;
    Kge::EntityId type() const override;

    // (0, 0, 0) here; derived classes answer their point.
    virtual KgePoint3d point3d() const;
    virtual operator KgePoint3d() const;
};
