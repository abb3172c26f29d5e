#include "geometry/kernel/KgeLineSeg3dImpl.h"

#include "geometry/kernel/KgeInterval.h"
#include "geometry/kernel/KgeMatrix3d.h"

bool KgeLineSeg3dImpl::isKindOf(Kge::EntityId id) const
{
    return id == Kge::kLineSeg3d || KgeLinear3dImpl::isKindOf(id);
}

Kge::EntityId KgeLineSeg3dImpl::type() const
{
    return Kge::kLineSeg3d;
}

KgeObject3dzx* KgeLineSeg3dImpl::copy() const
{
    return new KgeLineSeg3dImpl(*this);
}

bool KgeLineSeg3dImpl::isEqualTo(const KgeObject3dzx& other, const KgeTol& tol) const
{
    if (!KgeLinear3dImpl::isEqualTo(other, tol))
        return false;
    const auto& o = static_cast<const KgeLineSeg3dImpl&>(other);
    return m_lower == o.m_lower && m_upper == o.m_upper;
}

KgeLineSeg3dImpl& KgeLineSeg3dImpl::transformBy(const KgeMatrix3d& m)
{
    m_point.transformBy(m);
    if (!m_direction.isZeroLength(KgeContext::gTol))
        m_direction.transformBy(m);
    return *this;
}

void KgeLineSeg3dImpl::getInterval(KgeInterval& interval) const
{
    interval.set(m_lower, m_upper);
}

KgeVector3d KgeLineSeg3dImpl::direction() const
{
    KgeVector3d d(m_direction);
    Kge::ErrorCondition condition;
    return d.normalize(KgeContext::gZeroTol, condition);
}

KgeLineSeg3dImpl& KgeLineSeg3dImpl::set(const KgePoint3d& point, const KgeVector3d& direction)
{
    m_point = point;
    m_direction = direction;
    m_lower = 0.0;
    m_upper = 1.0;
    return *this;
}

KgeLineSeg3dImpl& KgeLineSeg3dImpl::set(const KgePoint3d& p1, const KgePoint3d& p2)
{
    return set(p1, p2 - p1);
}
