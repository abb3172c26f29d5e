/*
 * Refills a display handle's store by drawing database entities into it. Do walks a whole block
 * record and DoEntitys a given list; both open the record first, empty the store, then send each
 * accepted entity through an EntityWorldDrawOption that feeds a graph-unit builder on the handle.
 * Which entities are accepted depends on layer state and on whether the block is seen from its own
 * space or another. DoRebuildSearchSpace draws nothing and only re-indexes what the store already
 * holds.
 */
#include "display/view/KvBulidSpaceDataOpt.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/KvIdList.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbAttributeDefinition.h"
#include "database/entities/TbDbEntity.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/tables/TbDbDwgBackground.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "database/tables/TbDbViewport.h"
#include "display/gi/EntityWorldDrawOption.h"
#include "display/gi/KvSetViewPortLinetypeSclae.h"
#include "display/gi/TbGiSubEntityTraitsImp.h"
#include "display/graphunit/GraphUnitOptForSearchSpace.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvEntityFastRead.h"
#include "foundation/KvTmpGraphUnitCount.h"

#include <memory>

namespace {

constexpr TbGiRegenType kRegenForDisplay = static_cast<TbGiRegenType>(4);

// The exact class tests: a class derived from these does not share their treatment.
bool isViewport(const TbDbEntity* entity)
{
    return entity->isA() == TbDbViewport::desc();
}

bool isAttributeDefinition(const TbDbEntity* entity)
{
    return entity->isA() == TbDbAttributeDefinition::desc();
}

// The extra entities drawn after a space's own: a drawing background holding no drawing is left
// out.
void drawExtras(EntityWorldDrawOption& option, const TbArray<TbDbObjectId>& ids)
{
    for (int i = 0; i < ids.length(); ++i) {
        TbDbObjectPointerBase<TbDbObject> object(ids[i], TbDb::kForRead);
        // An id that does not open, or opens as something other than an entity, is passed over so
        // that the remaining extras are still drawn.
        if (object.openStatus() != Kcad::eOk)
            continue;
        TbDbEntity* entity = dynamic_cast<TbDbEntity*>(object.object());
        if (entity == nullptr)
            continue;
        const auto* background = dynamic_cast<const TbDbDwgBackground*>(entity);
        if (background != nullptr && background->isEmpty())
            continue;
        option.WorldDrawForBackground(entity);
    }
}

} // namespace

bool KvBulidSpaceDataOpt::Do(void* displayHandle, TbDbObjectId& blockRecordId, TbDbObjectId& spaceRecordId,
    bool linkDisplayData, const CDisplayParam* blockDisplayParam, bool, double, KorvelTextureManager* textures,
    int drawOrderMode, TbArray<TbDbObjectId>* extraIds)
{
    const bool sameSpace = blockRecordId == spaceRecordId;
    // Both guards are declared before the record pointer, so they outlive it and still hold when
    // it is destroyed.
    CDisableCloseOption noCloseOptions;
    CDisableAssertRead noReadChecks;
    TbDbObjectPointerBase<TbDbBlockTableRecord> record(blockRecordId, TbDb::kForRead);
    if (record.openStatus() != Kcad::eOk)
        return false;
    TbDbDatabase* database = record->database();
    // Without a database this is a default-constructed id.
    const TbDbObjectId zeroLayer = database != nullptr ? database->zeroLayerId() : TbDbObjectId();

    // The store is emptied only after the record has opened; doing it earlier would lose the old
    // display on a bad id.
    KvDisplay::ReSetSpaceData(displayHandle);
    GraphUnitOptForSearchSpace builder(displayHandle, -1);
    EntityWorldDrawOption option(&builder, database, linkDisplayData, spaceRecordId, blockRecordId, 1.0, true,
        textures, kRegenForDisplay, 0);
    TbGiSubEntityTraitsImp* traits = option.GetEntityTraitsImp();
    traits->setDrawOrderPoroc(drawOrderMode);
    traits->SelectBlockDisplayParam(const_cast<CDisplayParam*>(blockDisplayParam));

    KvTmpGraphUnitCount budget;
    // Every path of the callback returns true, so skipping one entity does not end the walk.
    const bool walked = KvEntityFastRead::ForEachEntity(record.object(), [&](const KvEntityFastRead& read) {
        TbDbEntity* entity = read.entity();
        const bool viewport = isViewport(entity);
        bool hidden = read.layerFrozen() && !viewport;
        if (!sameSpace) {
            if (isAttributeDefinition(entity))
                return true;
            // An entity on a frozen layer "0" starts out hidden; it is drawn if the two record ids
            // differ and left out if they are equal.
            if (read.layerId() == zeroLayer)
                hidden = false;
        }
        // Tested apart from hidden, so the layer "0" exception cannot bring an invisible entity
        // back.
        if (entity->visibility() == TbDb::kInvisible && !viewport)
            return true;
        if (!hidden)
            option.WorldDraw(entity, TbDbObjectId());
        return true;
    });
    // Leaves before the extras, so they are not drawn into a store whose own entities were not
    // walked.
    if (!walked)
        return false;
    if (extraIds != nullptr)
        drawExtras(option, *extraIds);
    return true;
}

bool KvBulidSpaceDataOpt::DoEntitys(void* displayHandle, TbArray<TbDbObjectId> entityIds,
    TbDbObjectId& blockRecordId, TbDbObjectId& spaceRecordId, bool linkDisplayData, double linetypeScaleFactor,
    double viewportLinetypeScale)
{
    const bool sameSpace = blockRecordId == spaceRecordId;
    CDisableCloseOption noCloseOptions;
    TbDbObjectPointerBase<TbDbBlockTableRecord> record(blockRecordId, TbDb::kForRead);
    if (record.openStatus() != Kcad::eOk)
        return false;
    // From here on the old content is gone: an empty id list leaves an empty store and still
    // returns true.
    KvDisplay::ReSetSpaceData(displayHandle);
    GraphUnitOptForSearchSpace builder(displayHandle, -1);
    // Do passes a fixed scale of 1.0 and the caller's textures; here the scale is the caller's and
    // there is no texture manager.
    EntityWorldDrawOption option(&builder, record->database(), linkDisplayData, spaceRecordId, blockRecordId,
        linetypeScaleFactor, false, nullptr, kRegenForDisplay, 0);
    // Works on the traits held by option, so it must be declared after option; it is then
    // destroyed first, while those traits still exist.
    KvSetViewPortLinetypeSclae viewportScale(option.GetEntityTraitsImp(), viewportLinetypeScale);
    for (int i = 0; i < entityIds.length(); ++i) {
        const KvEntityFastRead read(entityIds[i]);
        TbDbEntity* entity = read.entity();
        // An id that yields no entity is skipped and does not make the call fail.
        if (entity == nullptr)
            continue;
        // The same entity is drawn when the block is shown as its own space, where sameSpace is
        // true.
        if (!sameSpace && isAttributeDefinition(entity))
            continue;
        if (!read.layerFrozen())
            option.WorldDraw(entity, TbDbObjectId());
    }
    return true;
}

bool KvBulidSpaceDataOpt::DoRebuildSearchSpace(void* displayHandle, const TbGeMatrix2d& matrix)
{
    KvDisplay::RebuildSearchSpace(displayHandle, matrix);
    return true;
}
