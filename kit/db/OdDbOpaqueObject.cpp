#include "kit/db/OdDbOpaqueObject.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbOpaqueObject, OdDbObject, L"OdDbOpaqueObject", L"", 0, 0, 0)

void OdDbOpaqueObject::setOriginalClass(
    const OdString& className, const OdString& dxfName, const OdString& appName, OdUInt32 proxyFlags)
{
    m_className = className;
    m_dxfName = dxfName;
    m_appName = appName;
    m_proxyFlags = proxyFlags;
}
