#include "geometry/kernel/KgePointObject.h"

#include "geometry/kernel/KgePointObjectzx.h"

KgePoint2d KgePointObject::point2d() const
{
    return static_cast<const KgePointObjectzx*>(m_impl)->point2d();
}

KgePointObject& KgePointObject::operator=(const KgePointObject& other)
{
    if (type() == Kge::kPointObject && other.type() == Kge::kPointObject)
        *static_cast<KgePointObjectzx*>(m_impl) = *static_cast<const KgePointObjectzx*>(other.m_impl);
    else
        KgeObject::operator=(other);
    return *this;
}
