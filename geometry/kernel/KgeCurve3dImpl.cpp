#include "geometry/kernel/KgeCurve3dImpl.h"

bool KgeCurve3dImpl::isKindOf(Kge::EntityId id) const
{
    return id == Kge::kCurve3d || KgeObject3dzx::isKindOf(id);
}

Kge::EntityId KgeCurve3dImpl::type() const
{
    return Kge::kCurve3d;
}

void KgeCurve3dImpl::getInterval(KgeInterval&) const
{
}

KgePoint3d KgeCurve3dImpl::evalPoint(double) const
{
    return KgePoint3d::kOrigin;
}
