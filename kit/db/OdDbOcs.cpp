#include "kit/db/OdDbOcs.h"

#include "kit/ge/OdGeMatrix3d.h"
#include "kit/runtime/OdError.h"

#include <cmath>

OdGePoint3d odDbOcsToWcs(const OdGeVector3d& normal, const OdGePoint3d& point)
{
    if (odDbIsWorldNormal(normal))
        return point;
    return OdGeMatrix3d::planeToWorld(normal) * point;
}

OdGePoint3d odDbWcsToOcs(const OdGeVector3d& normal, const OdGePoint3d& point)
{
    if (odDbIsWorldNormal(normal))
        return point;
    return OdGeMatrix3d::worldToPlane(normal) * point;
}

OdGeVector3d odDbOcsToWcs(const OdGeVector3d& normal, const OdGeVector3d& vector)
{
    if (odDbIsWorldNormal(normal))
        return vector;
    return OdGeMatrix3d::planeToWorld(normal) * vector;
}

OdGeVector3d odDbWcsToOcs(const OdGeVector3d& normal, const OdGeVector3d& vector)
{
    if (odDbIsWorldNormal(normal))
        return vector;
    return OdGeMatrix3d::worldToPlane(normal) * vector;
}

OdGePoint3d odDbOcsChangeNormal(const OdGeVector3d& from, const OdGeVector3d& to, const OdGePoint3d& point)
{
    if (from.x == to.x && from.y == to.y && from.z == to.z)
        return point;
    return odDbWcsToOcs(to, odDbOcsToWcs(from, point));
}

OdGeVector3d odDbCheckNormal(const OdGeVector3d& normal)
{
    // (The z axis, which most entities have, is a unit vector as it stands.)
    if (normal.x == 0.0 && normal.y == 0.0 && normal.z == 1.0)
        return normal;
    const double length = normal.length();
    if (!(length > 1e-12) || !std::isfinite(length))
        throw OdError(eInvalidInput);
    if (length == 1.0)
        return normal;
    return normal / length;
}
