#include "geometry/kernel/KgePosition.h"

#include "geometry/kernel/KgePositionImpl.h"

KgePosition::KgePosition()
{
    connectTo(new KgePositionImpl());
}

KgePosition::KgePosition(const KgePoint2d& point)
{
    connectTo(new KgePositionImpl(point));
}

KgePosition::KgePosition(double x, double y)
{
    connectTo(new KgePositionImpl(KgePoint2d(x, y)));
}

KgePosition::KgePosition(const KgePosition& other)
    : KgePointObject()
{
    connectTo(new KgePositionImpl(*static_cast<const KgePositionImpl*>(other.m_impl)));
}

KgePosition& KgePosition::set(const KgePoint2d& point)
{
    static_cast<KgePositionImpl*>(m_impl)->set(point);
    return *this;
}

KgePosition& KgePosition::set(double x, double y)
{
    static_cast<KgePositionImpl*>(m_impl)->set(x, y);
    return *this;
}

KgePosition& KgePosition::operator=(const KgePosition& other)
{
    if (type() == Kge::kPosition && other.type() == Kge::kPosition)
        *static_cast<KgePositionImpl*>(m_impl) = *static_cast<const KgePositionImpl*>(other.m_impl);
    else
        KgeObject::operator=(other);
    return *this;
}
