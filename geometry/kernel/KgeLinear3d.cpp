#include "geometry/kernel/KgeLinear3d.h"

#include "geometry/kernel/KgeLinear3dImpl.h"

namespace {

const KgeLinear3dImpl& linearOf(const KgeObject3dzx* impl)
{
    return *static_cast<const KgeLinear3dImpl*>(impl);
}

} // namespace

KgePoint3d KgeLinear3d::pointOnLine() const
{
    return linearOf(m_impl).pointOnLine();
}

KgeVector3d KgeLinear3d::direction() const
{
    return linearOf(m_impl).direction();
}

KgeLinear3d& KgeLinear3d::operator=(const KgeLinear3d& other)
{
    if (type() == Kge::kLinear3d && other.type() == Kge::kLinear3d)
        *static_cast<KgeLinear3dImpl*>(m_impl) = linearOf(other.m_impl);
    else
        KgeObject3d::operator=(other);
    return *this;
}
