#include "geometry/kernel/KgeLinear.h"

#include "geometry/kernel/KgeLinearImpl.h"

namespace {

const KgeLinearImpl& linearOf(const KgeObjectzx* impl)
{
    return *static_cast<const KgeLinearImpl*>(impl);
}

} // namespace

bool KgeLinear::intersectWith(const KgeLinear& other, KgePoint2d& point, const KgeTol& tol) const
{
    return linearOf(m_impl).intersectWith(linearOf(other.m_impl), point, tol);
}

KgePoint2d KgeLinear::pointOnLine() const
{
    return linearOf(m_impl).pointOnLine();
}

KgeVector2d KgeLinear::direction() const
{
    return linearOf(m_impl).direction();
}

KgeLinear& KgeLinear::operator=(const KgeLinear& other)
{
    if (type() == Kge::kLinear && other.type() == Kge::kLinear)
        *static_cast<KgeLinearImpl*>(m_impl) = linearOf(other.m_impl);
    else
        KgeObject::operator=(other);
    return *this;
}
