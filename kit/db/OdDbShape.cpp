#include "kit/db/OdDbShape.h"

#include "kit/db/OdDbOcs.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbShape, OdDbEntity, L"AcDbShape", L"SHAPE", 0, 0, 0)

OdGePoint3d OdDbShape::position() const
{
    return odDbOcsToWcs(m_normal, m_position);
}

void OdDbShape::setPosition(const OdGePoint3d& position)
{
    m_position = odDbWcsToOcs(m_normal, position);
}

void OdDbShape::setNormal(const OdGeVector3d& normal)
{
    const OdGeVector3d n = odDbCheckNormal(normal);
    m_position = odDbOcsChangeNormal(m_normal, n, m_position);
    m_normal = n;
}
