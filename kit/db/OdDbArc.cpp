#include "kit/db/OdDbArc.h"

#include "kit/db/OdDbOcs.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbArc, OdDbCurve, L"AcDbArc", L"ARC", 0, 0, 0)

OdGePoint3d OdDbArc::center() const
{
    return odDbOcsToWcs(m_normal, m_center);
}

void OdDbArc::setCenter(const OdGePoint3d& center)
{
    m_center = odDbWcsToOcs(m_normal, center);
}

void OdDbArc::setNormal(const OdGeVector3d& normal)
{
    const OdGeVector3d n = odDbCheckNormal(normal);
    m_center = odDbOcsChangeNormal(m_normal, n, m_center);
    m_normal = n;
}
