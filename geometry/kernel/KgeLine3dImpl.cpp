#include "geometry/kernel/KgeLine3dImpl.h"

#include "geometry/kernel/KgeInterval.h"

bool KgeLine3dImpl::isKindOf(Kge::EntityId id) const
{
    return id == Kge::kLine3d || KgeLinear3dImpl::isKindOf(id);
}

Kge::EntityId KgeLine3dImpl::type() const
{
    return Kge::kLine3d;
}

KgeObject3dzx* KgeLine3dImpl::copy() const
{
    return new KgeLine3dImpl(*this);
}

void KgeLine3dImpl::getInterval(KgeInterval& interval) const
{
    interval.set(0.0, 0.0);
    interval.set();
}

KgeLine3dImpl& KgeLine3dImpl::set(const KgePoint3d& point, const KgeVector3d& direction)
{
    m_point = point;
    m_direction = direction;
    return *this;
}

KgeLine3dImpl& KgeLine3dImpl::set(const KgePoint3d& p1, const KgePoint3d& p2)
{
    return set(p1, p2 - p1);
}
