#pragma once

#include "geometry/kernel/KgePointObject3dzx.h"

// A 3D entity that simply holds a point. It does not move: transformBy keeps the root behaviour.
class KgePosition3dImpl : public KgePointObject3dzx {
public:
    KgePosition3dImpl() = default;
    explicit KgePosition3dImpl(const KgePoint3d& point)
        : m_point(point)
    {
    }

    bool isKindOf(Kge::EntityId id) const override;
    Kge::EntityId type() const override;
    KgeObject3dzx* copy() const override;
    bool isEqualTo(const KgeObject3dzx& other, const KgeTol& tol) const override;
    KgePoint3d point3d() const override { return m_point; }

    virtual KgePosition3dImpl& set(const KgePoint3d& point);
    virtual KgePosition3dImpl& set(double x, double y, double z);

private:
    KgePoint3d m_point;
};
