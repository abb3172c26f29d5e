#include "display/KvEntityUpDisplayManager.h"

#include "database/core/KvArx.h"
#include "database/core/KvIdList.h"
#include "database/core/TbDbDatabase.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbEntityImp.h"
#include "display/KvDocArx.h"
#include "display/KvEntityDisplayJob.h"
#include "display/KvViewArx.h"

KvEntityUpDisplayManager::KvEntityUpDisplayManager(TbDbDatabase* database)
    : m_database(database)
{
}

KvEntityUpDisplayManager::~KvEntityUpDisplayManager() = default;

void KvEntityUpDisplayManager::addNeedUpDisplay(const TbDbObjectId& id)
{
    KvIdList::SetFlag(id, KvIdList::kQueuedForDisplay, true);
    m_ids.insert(id);
}

void KvEntityUpDisplayManager::clear(bool clearFlags)
{
    if (clearFlags) {
        for (const TbDbObjectId& id : m_ids)
            KvIdList::SetFlag(id, KvIdList::kQueuedForDisplay, false);
    }
    m_ids.clear();
}

void KvEntityUpDisplayManager::upDisplay()
{
    if (m_ids.empty())
        return;
    KvDocArx* document = KvEntityDisplayJob::DocumentOf(m_database);
    void* handle = document != nullptr ? document->DisplayHandle() : nullptr;
    KvEntityDisplayJob job(m_database, document, handle, true);
    const TbDbObjectId space = m_database != nullptr ? m_database->currentSpaceId() : TbDbObjectId();
    // The queue is taken first: drawing an entity may queue others.
    const std::set<TbDbObjectId> ids = std::move(m_ids);
    m_ids.clear();
    for (const TbDbObjectId& id : ids) {
        KvIdList::SetFlag(id, KvIdList::kQueuedForDisplay, false);
        if (KvIdList::IsEraseFlag(id) || handle == nullptr)
            continue;
        TbDbObject* object = nullptr;
        if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead) != Kcad::eOk || object == nullptr)
            continue;
        auto* entity = dynamic_cast<TbDbEntity*>(object);
        if (entity != nullptr && !space.isNull() && entity->ownerId() == space) {
            entity->entityImp()->ClearGraphUnit(handle);
            if (!KvEntityDisplayJob::OnFrozenLayer(entity))
                job.Draw(entity);
            if (dynamic_cast<TbDbBlockReference*>(entity) != nullptr)
                document->ViewArx()->upBlockRefForOpenGLInstance(entity);
        }
        object->close();
    }
}
