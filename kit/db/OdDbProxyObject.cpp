#include "kit/db/OdDbProxyObject.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbProxyObject, OdDbObject, L"AcDbProxyObject", L"ACAD_PROXY_OBJECT", 0, 0, 0)

void OdDbProxyObject::getReferences(OdDbObjectIdArray& ids) const
{
    ids.clear();
    for (const OdDbOpaqueData::Reference& reference : m_data.references)
        ids.append(reference.id);
}
