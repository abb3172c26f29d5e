#include "geometry/kernel/KgeCurveImpl.h"

#include "geometry/kernel/KgeInterval.h"

bool KgeCurveImpl::isKindOf(Kge::EntityId id) const
{
    return id == Kge::kCurve || KgeObjectzx::isKindOf(id);
}

Kge::EntityId KgeCurveImpl::type() const
{
    return Kge::kCurve;
}

void KgeCurveImpl::getInterval(KgeInterval&) const
{
}

bool KgeCurveImpl::hasStartPoint(KgePoint2d& point) const
{
    KgeInterval interval;
    getInterval(interval);
    if (!interval.isBoundedBelow())
        return false;
    point = evalPoint(interval.lowerBound());
    return true;
}

bool KgeCurveImpl::hasEndPoint(KgePoint2d& point) const
{
    KgeInterval interval;
    getInterval(interval);
    if (!interval.isBoundedAbove())
        return false;
    point = evalPoint(interval.upperBound());
    return true;
}

KgePoint2d KgeCurveImpl::evalPoint(double) const
{
    return KgePoint2d::kOrigin;
}
