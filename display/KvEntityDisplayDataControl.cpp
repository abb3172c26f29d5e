#include "display/KvEntityDisplayDataControl.h"

#include "database/core/KvIdList.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbEntityImp.h"
#include "display/KvDocArx.h"
#include "display/KvEntityDisplayJob.h"
#include "display/KvEntityUpDisplayManager.h"
#include "display/KvViewArx.h"
#include "display/view/KvDisplay.h"

KvEntityDisplayDataControl::KvEntityDisplayDataControl(TbDbEntity* entity)
    : TbDbObjectImp(entity)
{
}

KvEntityDisplayDataControl::~KvEntityDisplayDataControl() = default;

void KvEntityDisplayDataControl::SetGraphUnit(SpaceData::stuGraphUnit* unit, const SpaceData* store)
{
    m_pGraphUnit = unit;
    m_pStore = unit != nullptr ? store : nullptr;
    m_storeGeneration = m_pStore != nullptr ? m_pStore->Generation() : 0;
}

SpaceData::stuGraphUnit* KvEntityDisplayDataControl::GraphUnitIn(void* displayHandle) const
{
    const SpaceData* store = KvDisplay::GetSpaceData(displayHandle);
    if (m_pGraphUnit == nullptr || store == nullptr || store != m_pStore || store->Generation() != m_storeGeneration)
        return nullptr;
    return m_pGraphUnit;
}

bool KvEntityDisplayDataControl::ClearGraphUnit(void* displayHandle)
{
    if (m_pGraphUnit == nullptr)
        return false;
    if (displayHandle == nullptr) {
        KvDocArx* document = KvEntityDisplayJob::DocumentOf(database());
        displayHandle = document != nullptr ? document->DisplayHandle() : nullptr;
    }
    SpaceData::stuGraphUnit* unit = GraphUnitIn(displayHandle);
    SetGraphUnit(nullptr);
    return unit != nullptr && KvDisplay::RemoveSpaceData(unit, displayHandle);
}

void KvEntityDisplayDataControl::UpDisplay()
{
    auto* entity = static_cast<TbDbEntity*>(publicObject());
    KvDocArx* document = KvEntityDisplayJob::DocumentOf(database());
    if (entity == nullptr || document == nullptr || entity->ownerId().isNull()
        || entity->ownerId() != document->GetCurLayoutBlockTableRecordId())
        return;
    void* handle = document->DisplayHandle();
    ClearGraphUnit(handle);
    const TbDbObjectId id = objectId();
    if (!KvIdList::IsEraseFlag(id) && !KvEntityDisplayJob::OnFrozenLayer(entity))
        Kv::AddEntDisplayData(entity, handle, true);
    if (KvIdList::GetFlag(id, KvIdList::kHighlightChanged)) {
        KvIdList::SetFlag(id, KvIdList::kHighlightChanged, false);
        if (SpaceData::stuGraphUnit* unit = GraphUnitIn(handle))
            KvDisplay::SetEntityDisplayDataVirtualFalg(unit, KvIdList::GetFlag(id, KvIdList::kHighlighted));
    }
}

void KvEntityDisplayDataControl::OnObjectAttributeModiftEvent(unsigned flags)
{
    if ((flags & 2) != 0) {
        // A change of the geometry makes the captured display data stale: the entity draws its own.
        static_cast<TbDbEntityImp*>(this)->clearODDrawingOpenGLData();
        auto* entity = static_cast<TbDbEntity*>(publicObject());
        KvDocArx* document = KvEntityDisplayJob::DocumentOf(database());
        if (m_pGraphUnit != nullptr && entity != nullptr && document != nullptr
            && entity->ownerId() == database()->currentSpaceId())
            ClearGraphUnit(document->DisplayHandle());
    } else if ((flags & 1) != 0) {
        setStateFlag(kAttributeChanged, true);
    }
}

void KvEntityDisplayDataControl::OnObjectCloseEvent()
{
    const TbDbObjectId id = objectId();
    auto* entity = static_cast<TbDbEntity*>(publicObject());
    if (entity == nullptr || KvIdList::tbdbObjectOpenStatus(id) != KvIdList::kOpenForWrite)
        return;
    TbDbDatabase* db = database();
    KvDocArx* document = KvEntityDisplayJob::DocumentOf(db);
    void* handle = document != nullptr ? document->DisplayHandle() : nullptr;
    const bool reference = dynamic_cast<TbDbBlockReference*>(entity) != nullptr;

    // A link into a store that has freed its units is no display any more.
    if (m_pGraphUnit != nullptr && GraphUnitIn(handle) == nullptr)
        SetGraphUnit(nullptr);
    if (m_pGraphUnit != nullptr) {
        if (KvIdList::GetFlag(id, KvIdList::kHighlightChanged)) {
            KvIdList::SetFlag(id, KvIdList::kHighlightChanged, false);
            const bool on = KvIdList::GetFlag(id, KvIdList::kHighlighted);
            KvDisplay::SetEntityDisplayDataVirtualFalg(m_pGraphUnit, on);
            if (reference)
                document->ViewArx()->highlightDisplayForOpenGLInstance(entity, on);
        }
        setStateFlag(kAttributeChanged, false);
        return;
    }

    // Without a document, or while the display is switched off (a drawing being read), there is
    // nothing to draw or queue.
    setStateFlag(kAttributeChanged, false);
    if (document == nullptr || !db->GetInteriorData()->autoUpdateGraphics())
        return;
    const bool updateOnClose = KvIdList::GetFlag(id, KvIdList::kUpdateGraphicsOnClose);
    const bool queued = KvIdList::GetFlag(id, KvIdList::kQueuedForDisplay);
    const bool updatesOff = KvIdList::GetFlag(id, KvIdList::kGraphicsUpdateDisabled);
    if (entity->visibility() == TbDb::kInvisible || updatesOff || KvIdList::IsEraseFlag(id)
        || (queued && !updateOnClose)) {
        if (reference)
            document->ViewArx()->deleteBlockRefForOpenGLInstance(entity);
        return;
    }
    if (entity->ownerId().isNull() || entity->ownerId() != db->currentSpaceId())
        return;
    if (!updateOnClose) {
        if (KvEntityUpDisplayManager* queue = db->GetInteriorData()->redisplay())
            queue->addNeedUpDisplay(id);
        return;
    }
    if (!KvEntityDisplayJob::OnFrozenLayer(entity))
        Kv::AddEntDisplayData(entity, nullptr, true);
}

bool Kv::AddEntDisplayData(TbDbEntity* entity, void* displayHandle, bool link)
{
    if (entity == nullptr)
        return false;
    TbDbDatabase* database = entity->database();
    KvDocArx* document = KvEntityDisplayJob::DocumentOf(database);
    if (database != nullptr && document != nullptr && displayHandle == nullptr)
        displayHandle = document->DisplayHandle();
    if (displayHandle == nullptr)
        return false;
    KvEntityDisplayJob job(database, document, displayHandle, link);
    job.Draw(entity);
    return true;
}
