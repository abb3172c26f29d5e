#include "geometry/kernel/KgePointObject3d.h"

#include "geometry/kernel/KgePointObject3dzx.h"

KgePoint3d KgePointObject3d::point3d() const
{
    return static_cast<const KgePointObject3dzx*>(m_impl)->point3d();
}

KgePointObject3d::operator KgePoint3d() const
{
    return KgePoint3d(*static_cast<const KgePointObject3dzx*>(m_impl));
}

KgePointObject3d& KgePointObject3d::operator=(const KgePointObject3d& other)
{
    if (type() == Kge::kPointObject3d && other.type() == Kge::kPointObject3d)
        *static_cast<KgePointObject3dzx*>(m_impl) = *static_cast<const KgePointObject3dzx*>(other.m_impl);
    else
        KgeObject3d::operator=(other);
    return *this;
}
