#include "geometry/kernel/KgePosition3d.h"

#include "geometry/kernel/KgePosition3dImpl.h"

KgePosition3d::KgePosition3d()
{
    connectTo(new KgePosition3dImpl());
}

KgePosition3d::KgePosition3d(const KgePoint3d& point)
{
    connectTo(new KgePosition3dImpl(point));
}

KgePosition3d::KgePosition3d(double x, double y, double z)
{
    connectTo(new KgePosition3dImpl(KgePoint3d(x, y, z)));
}

KgePosition3d::KgePosition3d(const KgePosition3d& other)
    : KgePointObject3d()
{
    connectTo(new KgePosition3dImpl(*static_cast<const KgePosition3dImpl*>(other.m_impl)));
}

KgePosition3d& KgePosition3d::set(const KgePoint3d& point)
{
    static_cast<KgePosition3dImpl*>(m_impl)->set(point);
    return *this;
}

KgePosition3d& KgePosition3d::set(double x, double y, double z)
{
    static_cast<KgePosition3dImpl*>(m_impl)->set(x, y, z);
    return *this;
}

KgePosition3d& KgePosition3d::operator=(const KgePosition3d& other)
{
    if (type() == Kge::kPosition3d && other.type() == Kge::kPosition3d)
        *static_cast<KgePosition3dImpl*>(m_impl) = *static_cast<const KgePosition3dImpl*>(other.m_impl);
    else
        KgeObject3d::operator=(other);
    return *this;
}
