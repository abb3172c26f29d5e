#include "display/KvEntityDisplayLink.h"

#include "database/core/KvIdList.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/entities/KvEntityDisplayDataControl.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbEntity.h"
#include "display/KvDocArx.h"
#include "display/KvEntityDisplayJob.h"
#include "display/KvEntityUpDisplayManager.h"
#include "display/KvViewArx.h"
#include "display/view/KvDisplay.h"

namespace {

TbDbEntity* entityOf(const KvEntityDisplayDataControl& control)
{
    return static_cast<TbDbEntity*>(control.publicObject());
}

} // namespace

SpaceData::stuGraphUnit* KvEntityDisplayLink::GraphUnitIn(
    const KvEntityDisplayDataControl& control, void* displayHandle)
{
    const SpaceData* store = KvDisplay::GetSpaceData(displayHandle);
    if (control.GetGraphUnit() == nullptr || store == nullptr || store != control.GetStore()
        || store->Generation() != control.GetStoreGeneration())
        return nullptr;
    return control.GetGraphUnit();
}

bool KvEntityDisplayLink::ClearGraphUnit(KvEntityDisplayDataControl& control, void* displayHandle)
{
    if (control.GetGraphUnit() == nullptr)
        return false;
    if (displayHandle == nullptr) {
        KvDocArx* document = KvEntityDisplayJob::DocumentOf(control.database());
        displayHandle = document != nullptr ? document->DisplayHandle() : nullptr;
    }
    SpaceData::stuGraphUnit* unit = GraphUnitIn(control, displayHandle);
    control.SetGraphUnit(nullptr);
    return unit != nullptr && KvDisplay::RemoveSpaceData(unit, displayHandle);
}

void KvEntityDisplayLink::UpDisplay(KvEntityDisplayDataControl& control)
{
    TbDbEntity* entity = entityOf(control);
    KvDocArx* document = KvEntityDisplayJob::DocumentOf(control.database());
    if (entity == nullptr || document == nullptr || entity->ownerId().isNull()
        || entity->ownerId() != document->GetCurLayoutBlockTableRecordId())
        return;
    void* handle = document->DisplayHandle();
    ClearGraphUnit(control, handle);
    const TbDbObjectId id = control.objectId();
    if (!KvIdList::IsEraseFlag(id) && !KvEntityDisplayJob::OnFrozenLayer(entity))
        Kv::AddEntDisplayData(entity, handle, true);
    if (KvIdList::GetFlag(id, KvIdList::kHighlightChanged)) {
        KvIdList::SetFlag(id, KvIdList::kHighlightChanged, false);
        if (SpaceData::stuGraphUnit* unit = GraphUnitIn(control, handle))
            KvDisplay::SetEntityDisplayDataVirtualFalg(unit, KvIdList::GetFlag(id, KvIdList::kHighlighted));
    }
}

void KvEntityDisplayLink::OnObjectAttributeModiftEvent(KvEntityDisplayDataControl& control, unsigned)
{
    TbDbEntity* entity = entityOf(control);
    KvDocArx* document = KvEntityDisplayJob::DocumentOf(control.database());
    if (control.GetGraphUnit() != nullptr && entity != nullptr && document != nullptr
        && entity->ownerId() == control.database()->currentSpaceId())
        ClearGraphUnit(control, document->DisplayHandle());
}

void KvEntityDisplayLink::OnObjectCloseEvent(KvEntityDisplayDataControl& control)
{
    const TbDbObjectId id = control.objectId();
    TbDbEntity* entity = entityOf(control);
    TbDbDatabase* db = control.database();
    KvDocArx* document = KvEntityDisplayJob::DocumentOf(db);
    void* handle = document != nullptr ? document->DisplayHandle() : nullptr;
    const bool reference = dynamic_cast<TbDbBlockReference*>(entity) != nullptr;

    // A link into a store that has freed its units is no display any more.
    if (control.GetGraphUnit() != nullptr && GraphUnitIn(control, handle) == nullptr)
        control.SetGraphUnit(nullptr);
    if (control.GetGraphUnit() != nullptr) {
        if (KvIdList::GetFlag(id, KvIdList::kHighlightChanged)) {
            KvIdList::SetFlag(id, KvIdList::kHighlightChanged, false);
            const bool on = KvIdList::GetFlag(id, KvIdList::kHighlighted);
            KvDisplay::SetEntityDisplayDataVirtualFalg(control.GetGraphUnit(), on);
            if (reference)
                document->ViewArx()->highlightDisplayForOpenGLInstance(entity, on);
        }
        return;
    }

    // Without a document, or while the display is switched off (a drawing being read), there is
    // nothing to draw or queue.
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
