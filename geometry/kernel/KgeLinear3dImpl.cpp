#include "geometry/kernel/KgeLinear3dImpl.h"

#include "geometry/kernel/KgeMatrix3d.h"

bool KgeLinear3dImpl::isKindOf(Kge::EntityId id) const
{
    return id == Kge::kLinear3d || KgeCurve3dImpl::isKindOf(id);
}

Kge::EntityId KgeLinear3dImpl::type() const
{
    return Kge::kLinear3d;
}

bool KgeLinear3dImpl::isEqualTo(const KgeObject3dzx& other, const KgeTol& tol) const
{
    if (other.type() != type())
        return false;
    const auto& o = static_cast<const KgeLinear3dImpl&>(other);
    return m_point.isEqualTo(o.m_point, tol) && m_direction.isEqualTo(o.m_direction, tol);
}

KgeLinear3dImpl& KgeLinear3dImpl::transformBy(const KgeMatrix3d& m)
{
    m_point.transformBy(m);
    m_direction.transformBy(m);
    return *this;
}

KgePoint3d KgeLinear3dImpl::evalPoint(double param) const
{
    return m_point + m_direction * param;
}

KgePoint3d KgeLinear3dImpl::pointOnLine() const
{
    return m_point;
}

KgeVector3d KgeLinear3dImpl::direction() const
{
    const double len = m_direction.length();
    return len <= KgeContext::gTol.equalVector ? m_direction : m_direction / len;
}

void KgeLinear3dImpl::get(KgePoint3d& point, KgeVector3d& direction) const
{
    point = m_point;
    direction = m_direction;
}
