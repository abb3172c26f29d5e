#include "kit/db/OdDbQuadPoints.h"

#include "kit/db/OdDbOcs.h"
#include "kit/runtime/OdError.h"

void OdDbQuadPoints::checkIndex(int index)
{
    if (index < 0 || index > 3)
        throw OdError(eInvalidIndex);
}

OdGePoint3d OdDbQuadPoints::point(int index) const
{
    checkIndex(index);
    return odDbOcsToWcs(m_normal, m_points[index]);
}

void OdDbQuadPoints::setPoint(int index, const OdGePoint3d& point)
{
    checkIndex(index);
    m_points[index] = odDbWcsToOcs(m_normal, point);
}

OdGePoint3d OdDbQuadPoints::ocsPoint(int index) const
{
    checkIndex(index);
    return m_points[index];
}

void OdDbQuadPoints::setOcsPoint(int index, const OdGePoint3d& point)
{
    checkIndex(index);
    m_points[index] = point;
}

void OdDbQuadPoints::setNormal(const OdGeVector3d& normal)
{
    const OdGeVector3d n = odDbCheckNormal(normal);
    for (OdGePoint3d& p : m_points)
        p = odDbOcsChangeNormal(m_normal, n, p);
    m_normal = n;
}
