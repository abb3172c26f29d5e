#include "app/engine/KvOcxObjectDatabaseReactor.h"

#include "database/core/KvArx.h"
#include "database/core/KvFreeJsObjectManager.h"

KvOcxObjectDatabaseReactor::KvOcxObjectDatabaseReactor(KvOcxObject* owner)
    : m_owner(owner)
{
}

KvOcxObjectDatabaseReactor::~KvOcxObjectDatabaseReactor() = default;

void KvOcxObjectDatabaseReactor::headerSysVarChanged(const char* name, bool success)
{
    (void)name;
    (void)success;
}

void KvOcxObjectDatabaseReactor::databaseReInit()
{
    if (KvFreeJsObjectManager* manager = Kv::GetFreeJsObjectManager())
        manager->freeDatabaseidIndex();
    // The document's dynamic-draw object drops its data here once documents have one.
}
