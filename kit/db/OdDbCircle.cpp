#include "kit/db/OdDbCircle.h"

#include "kit/db/OdDbOcs.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbCircle, OdDbCurve, L"AcDbCircle", L"CIRCLE", 0, 0, 0)

OdGePoint3d OdDbCircle::center() const
{
    return odDbOcsToWcs(m_normal, m_center);
}

void OdDbCircle::setCenter(const OdGePoint3d& center)
{
    m_center = odDbWcsToOcs(m_normal, center);
}

void OdDbCircle::setNormal(const OdGeVector3d& normal)
{
    const OdGeVector3d n = odDbCheckNormal(normal);
    m_center = odDbOcsChangeNormal(m_normal, n, m_center);
    m_normal = n;
}
