#include "geometry/kernel/KgePosition3dImpl.h"

bool KgePosition3dImpl::isKindOf(Kge::EntityId id) const
{
    return id == Kge::kPosition3d || KgePointObject3dzx::isKindOf(id);
}

Kge::EntityId KgePosition3dImpl::type() const
{
    return Kge::kPosition3d;
}

KgeObject3dzx* KgePosition3dImpl::copy() const
{
    return new KgePosition3dImpl(*this);
}

bool KgePosition3dImpl::isEqualTo(const KgeObject3dzx& other, const KgeTol& tol) const
{
    return other.type() == type() && m_point.isEqualTo(static_cast<const KgePosition3dImpl&>(other).m_point, tol);
}

KgePosition3dImpl& KgePosition3dImpl::set(const KgePoint3d& point)
{
    m_point = point;
    return *this;
}

KgePosition3dImpl& KgePosition3dImpl::set(double x, double y, double z)
{
    return set(KgePoint3d(x, y, z));
}
