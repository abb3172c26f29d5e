#include "app/engine/KvOcxObjectDatabaseReactor.h"

#include "app/engine/COcxDoc.h"
#include "app/engine/KorvelEntityDynmicDraw.h"
#include "app/engine/KvOcxObject.h"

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
    if (m_owner != nullptr && m_owner->getDoc() != nullptr)
        m_owner->getDoc()->dynmicDraw()->clearData();
}
