#include "geometry/kernel/KgePointObjectzx.h"

bool KgePointObjectzx::isKindOf(Kge::EntityId id) const
{
    return id == Kge::kPointObject || KgeObjectzx::isKindOf(id);
}

Kge::EntityId KgePointObjectzx::type() const
{
    return Kge::kPointObject;
}

KgePoint2d KgePointObjectzx::point2d() const
{
    return KgePoint2d::kOrigin;
}
