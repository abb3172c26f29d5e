#include "kit/db/OdDbDimension.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbOcs.h"
#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbDimension, OdDbEntity, L"AcDbDimension", L"DIMENSION", L"ObjectDBX Classes", 0, 0, 0, nullptr)

void OdDbDimension::setDimBlockId(OdDbObjectId blockId, bool singleReferenced)
{
    m_block = blockId;
    m_singleReferenced = singleReferenced;
}

OdGePoint3d OdDbDimension::ocsToWorld(const OdGePoint2d& point) const
{
    return odDbOcsToWcs(m_normal, OdGePoint3d(point.x, point.y, m_elevation));
}

OdGePoint2d OdDbDimension::worldToOcs(const OdGePoint3d& point)
{
    const OdGePoint3d ocs = odDbWcsToOcs(m_normal, point);
    m_elevation = ocs.z;
    return OdGePoint2d(ocs.x, ocs.y);
}

OdGePoint3d OdDbDimension::dimBlockPosition() const
{
    return ocsToWorld(m_blockPosition);
}

void OdDbDimension::setDimBlockPosition(const OdGePoint3d& position)
{
    m_blockPosition = worldToOcs(position);
}

OdGePoint3d OdDbDimension::textPosition() const
{
    return ocsToWorld(m_textPosition);
}

void OdDbDimension::setTextPosition(const OdGePoint3d& position)
{
    m_textPosition = worldToOcs(position);
}

void OdDbDimension::setNormal(const OdGeVector3d& normal)
{
    const OdGeVector3d from = m_normal;
    const double fromElevation = m_elevation;
    const OdGeVector3d to = odDbCheckNormal(normal);
    const OdGePoint3d block = dimBlockPosition();
    const OdGePoint3d text = textPosition();
    m_normal = to;
    m_blockPosition = worldToOcs(block);
    m_textPosition = worldToOcs(text);
    subSetNormal(from, fromElevation, to);
}

void OdDbDimension::subSetNormal(const OdGeVector3d&, double, const OdGeVector3d&)
{
}

void OdDbDimension::subSetDatabaseDefaults(OdDbDatabase* database, bool doSubents)
{
    OdDbEntity::subSetDatabaseDefaults(database, doSubents);
    if (database != nullptr)
        m_style = database->getDIMSTYLE();
}
