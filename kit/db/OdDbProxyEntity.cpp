#include "kit/db/OdDbProxyEntity.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbProxyEntity, OdDbEntity, L"AcDbProxyEntity", L"ACAD_PROXY_ENTITY", 0, 0, 0)

void OdDbProxyEntity::getReferences(OdDbObjectIdArray& ids) const
{
    ids.clear();
    for (const OdDbOpaqueData::Reference& reference : m_data.references)
        ids.append(reference.id);
}
