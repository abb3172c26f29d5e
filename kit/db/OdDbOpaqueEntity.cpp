#include "kit/db/OdDbOpaqueEntity.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbOpaqueEntity, OdDbEntity, L"OdDbOpaqueEntity", L"", 0, 0, 0)

OdString OdDbOpaqueEntity::originalClassName() const
{
    return m_className.isEmpty() ? isA()->name() : m_className;
}

OdString OdDbOpaqueEntity::originalDxfName() const
{
    return m_dxfName.isEmpty() ? isA()->dxfName() : m_dxfName;
}

void OdDbOpaqueEntity::setOriginalClass(
    const OdString& className, const OdString& dxfName, const OdString& appName, OdUInt32 proxyFlags)
{
    m_className = className;
    m_dxfName = dxfName;
    m_appName = appName;
    m_proxyFlags = proxyFlags;
}
