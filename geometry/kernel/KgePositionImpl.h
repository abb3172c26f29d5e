#pragma once

#include "geometry/kernel/KgePointObjectzx.h"

// A 2D entity that simply holds a point. It does not move: transformBy keeps the root behaviour.
class KgePositionImpl : public KgePointObjectzx {
public:
    KgePositionImpl() = default;
    explicit KgePositionImpl(const KgePoint2d& point)
        : m_point(point)
    {
    }

    bool isKindOf(Kge::EntityId id) const override;
    Kge::EntityId type() const override;
    KgeObjectzx* copy() const override;
    bool isEqualTo(const KgeObjectzx& other, const KgeTol& tol) const override;
    KgePoint2d point2d() const override { return m_point; }

    virtual KgePositionImpl& set(const KgePoint2d& point);
    virtual KgePositionImpl& set(double x, double y);

private:
    KgePoint2d m_point;
};
