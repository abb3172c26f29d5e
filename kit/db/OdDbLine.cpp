#include "kit/db/OdDbLine.h"

#include "kit/db/OdDbOcs.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbLine, OdDbCurve, L"AcDbLine", L"LINE", 0, 0, 0)

void OdDbLine::setNormal(const OdGeVector3d& normal)
{
    m_normal = odDbCheckNormal(normal);
}
