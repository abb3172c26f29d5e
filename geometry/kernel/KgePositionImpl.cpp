#include "geometry/kernel/KgePositionImpl.h"

bool KgePositionImpl::isKindOf(Kge::EntityId id) const
{
    return id == Kge::kPosition || KgePointObjectzx::isKindOf(id);
}

Kge::EntityId KgePositionImpl::type() const
{
    return Kge::kPosition;
}

KgeObjectzx* KgePositionImpl::copy() const
{
    return new KgePositionImpl(*this);
}

bool KgePositionImpl::isEqualTo(const KgeObjectzx& other, const KgeTol& tol) const
{
    return other.type() == type() && m_point.isEqualTo(static_cast<const KgePositionImpl&>(other).m_point, tol);
}

KgePositionImpl& KgePositionImpl::set(const KgePoint2d& point)
{
    m_point = point;
    return *this;
}

KgePositionImpl& KgePositionImpl::set(double x, double y)
{
    return set(KgePoint2d(x, y));
}
