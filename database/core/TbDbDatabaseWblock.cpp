// Write-block: entities of this drawing deep-cloned into the model space of another.

#include "database/core/TbDbDatabase.h"

#include "database/core/KvExtensionDictionaryCopy.h"
#include "database/core/TbDbIdMapping.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/curves/TbDbPolyline.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbSpatialFilter.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "database/tables/TbDbViewport.h"

#include <memory>

namespace {

// The clone takes its source's draw order and is recorded in the caller's mapping (the first pair
// of a key is kept).
void finishClone(const TbDbEntity* source, TbDbObject* clone, TbDbObjectId key, TbDbIdMapping* outMapping)
{
    if (clone->isKindOf(TbDbEntity::desc()))
        static_cast<TbDbEntity*>(clone)->SetDrawOrder(source->DrawOrder());
    if (outMapping != nullptr)
        outMapping->assign(TbDbIdPair(key, clone->objectId(), false, false, true));
}

bool isLayerOff(TbDbObjectId layerId)
{
    TbDbObjectPointer<TbDbLayerTableRecord> layer(layerId, TbDb::kForRead);
    return layer.openStatus() == Kcad::eOk && layer->isOff();
}

TbArray<TbGePoint2d> boxOutline(const TbGePoint3d& p1, const TbGePoint3d& p2)
{
    TbArray<TbGePoint2d> outline;
    outline.append(TbGePoint2d(p1.x, p1.y));
    outline.append(TbGePoint2d(p1.x, p2.y));
    outline.append(TbGePoint2d(p2.x, p2.y));
    outline.append(TbGePoint2d(p2.x, p1.y));
    return outline;
}

// A paper viewport becomes an anonymous block of the model entities it shows (with its frame
// when it is seen), referenced from the target's model space through a clip of its box. Only a
// viewport that lists at least one model entity and has a box adds anything.
void writeViewport(TbDbDatabase* target, TbDbBlockTableRecord* modelSpace, const TbDbViewport* viewport,
    TbDbIdMapping& mapping, TbDbIdMapping* outMapping)
{
    TbArray<TbDbObjectId> shown;
    TbGePoint3d p1;
    TbGePoint3d p2;
    if (viewport->getEntitys(shown, true) != Kcad::eOk || shown.isEmpty()
        || !viewport->viewportImp()->getViewportBound(p1, p2))
        return;
    const bool framed = viewport->isValid() && viewport->visibility() == TbDb::kVisible
        && !isLayerOff(viewport->layerId());
    const TbGeMatrix3d toModel = viewport->getLayoutToModelCoordMatrix();
    p1.transformBy(toModel);
    p2.transformBy(toModel);

    TbDbObjectId blockId;
    {
        TbDbSymbolTablePointer<TbDbBlockTable> table(target, TbDb::kForWrite);
        auto* block = new TbDbBlockTableRecord();
        if (table.openStatus() != Kcad::eOk || table->add(blockId, block) != Kcad::eOk) {
            delete block;
            return;
        }
        block->close();
    }
    TbDbObjectPointer<TbDbBlockTableRecord> block(blockId, TbDb::kForWrite);
    if (block.openStatus() != Kcad::eOk)
        return;
    if (framed) {
        auto* frame = new TbDbPolyline();
        const TbArray<TbGePoint2d> outline = boxOutline(p1, p2);
        for (int i = 0; i < outline.logicalLength(); ++i)
            frame->addVertexAt(outline[i], 0.0, -1.0, -1.0);
        frame->setClosed(true);
        if (block->appendAcDbEntity(frame) == Kcad::eOk)
            frame->close();
        else
            delete frame;
    }
    for (int i = 0; i < shown.logicalLength(); ++i) {
        const TbDbObjectId id = shown[i];
        TbDbObjectPointer<TbDbEntity> entity(id, TbDb::kForRead);
        if (entity.openStatus() != Kcad::eOk)
            continue;
        // An entity already cloned elsewhere is cloned again for this block; the earlier clone's
        // ids are translated at the end.
        const TbDbObjectId earlier = mapping.getValue(id);
        if (!earlier.isNull()) {
            mapping.del(id);
            mapping.addNeedLastReplaceId(earlier);
        }
        TbDbObject* clone = nullptr;
        if (entity->deepClone(block, clone, mapping, true) != Kcad::eOk || clone == nullptr)
            continue;
        finishClone(entity, clone, viewport->objectId(), outMapping);
        if (entity->isA() == TbDbBlockReference::desc() && clone->isA() == TbDbBlockReference::desc())
            static_cast<TbDbBlockReference*>(clone)->copySpatialFilter(
                static_cast<const TbDbBlockReference*>(entity.object()));
        clone->close();
    }
    block.close();

    auto* reference = new TbDbBlockReference(TbGePoint3d(0, 0, 0), blockId);
    reference->transformBy(toModel.inverse());
    TbDbObjectId referenceId;
    if (modelSpace->appendAcDbEntity(referenceId, reference) != Kcad::eOk) {
        delete reference;
        return;
    }
    TbDbObjectPointer<TbDbSpatialFilter> filter(reference->createSpatialFilter(), TbDb::kForWrite);
    if (filter.openStatus() == Kcad::eOk)
        filter->setBoundary(boxOutline(p1, p2));
    filter.close();
    reference->close();
    mapping.assign(TbDbIdPair(viewport->objectId(), referenceId, true, true, false));
}

} // namespace

int TbDbDatabase::wblock(TbDbDatabase*& target, const TbArray<TbDbObjectId>& ids, const TbGePoint3d& basePoint,
    TbDbIdMapping* outMapping, bool copyExtensionDictionaries)
{
    if (target == nullptr)
        target = new TbDbDatabase();
    TbDbIdMapping mapping;
    mapping.setDestDb(target);
    mapping.setOrigDb(this);
    {
        TbDbObjectPointer<TbDbBlockTableRecord> modelSpace;
        {
            TbDbSymbolTablePointer<TbDbBlockTable> table(target, TbDb::kForRead);
            TbDbBlockTableRecord* record = nullptr;
            if (table.openStatus() != Kcad::eOk
                || table->getAt("*Model_Space", record, TbDb::kForWrite, false) != Kcad::eOk)
                return Kcad::eInvalidInput;
            modelSpace.acquire(record);
        }
        for (int i = 0; i < ids.logicalLength(); ++i) {
            const TbDbObjectId id = ids[i];
            TbDbObjectPointer<TbDbEntity> entity(id, TbDb::kForRead);
            if (entity.openStatus() != Kcad::eOk)
                continue;
            if (entity->isKindOf(TbDbViewport::desc())) {
                writeViewport(target, modelSpace, static_cast<const TbDbViewport*>(entity.object()), mapping, outMapping);
                continue;
            }
            TbDbObject* clone = nullptr;
            if (entity->deepClone(modelSpace, clone, mapping, true) != Kcad::eOk || clone == nullptr)
                continue;
            finishClone(entity, clone, id, outMapping);
            if (copyExtensionDictionaries)
                Kv::copyExtensionDictionary(entity, clone);
            clone->close();
        }
    }
    target->setInsbase(basePoint);
    return Kcad::eOk;
}

int TbDbDatabase::wblock(TbDbDatabase*& target, TbDbObjectId blockId)
{
    TbArray<TbDbObjectId> ids;
    {
        TbDbObjectPointer<TbDbBlockTableRecord> block(blockId, TbDb::kForRead);
        if (block.openStatus() != Kcad::eOk)
            return Kcad::eNotBlockRecord;
        TbDbBlockTableRecordIterator* made = nullptr;
        if (block->newIterator(made, true, true) == Kcad::eOk) {
            const std::unique_ptr<TbDbBlockTableRecordIterator> entities(made);
            for (; !entities->done(); entities->step(true, true)) {
                TbDbObjectId id;
                entities->getEntityId(id);
                ids.append(id);
            }
        }
    }
    if (ids.isEmpty())
        return Kcad::eInvalidInput;
    return wblock(target, ids, TbGePoint3d(0, 0, 0), nullptr, false);
}
