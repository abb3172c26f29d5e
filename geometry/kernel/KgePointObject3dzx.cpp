#include "geometry/kernel/KgePointObject3dzx.h"

bool KgePointObject3dzx::isKindOf(Kge::EntityId id) const
{
    return id == Kge::kPointObject3d || KgeObject3dzx::isKindOf(id);
}

Kge::EntityId KgePointObject3dzx::type() const
{
    return Kge::kPointObject3d;
}

KgePoint3d KgePointObject3dzx::point3d() const
{
    return KgePoint3d::kOrigin;
}

KgePointObject3dzx::operator KgePoint3d() const
{
    return point3d();
}
