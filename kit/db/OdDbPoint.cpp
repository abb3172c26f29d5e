#include "kit/db/OdDbPoint.h"

#include "kit/db/OdDbOcs.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbPoint, OdDbEntity, L"AcDbPoint", L"POINT", 0, 0, 0)

void OdDbPoint::setNormal(const OdGeVector3d& normal)
{
    m_normal = odDbCheckNormal(normal);
}
