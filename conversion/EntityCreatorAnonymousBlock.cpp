// The anonymous block and its one insert through which engine proxies and custom entities are
// written: kit programs see the entities they hold (or show) as an ordinary block.
#include "conversion/EntityCreator.h"
#include "conversion/KvGeConvert.h"
#include "conversion/KvOptDatabase.h"
#include "conversion/ProtocolExtension.h"
#include "database/core/KvArx.h"
#include "database/core/TbRxClass.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbExtents.h"
#include "geometry/facade/KvExtents.h"
#include "geometry/facade/TbGePoint2d.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/runtime/OdError.h"

// The block joins the table before it is filled, so it already has the object id that
// InsertAnonymousBlock points its reference at.
OdDbBlockTableRecordPtr EntityCreator::NewAnonymousBlock()
{
    OdDbBlockTablePtr blockTable = m_pOptDatabase->GetOdDatabase()->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    if (OdDbBlockTableRecord::desc() == nullptr)
        throw OdError(OdString(L"OdDbOdDbBlockTableRecordis not loaded"));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecordPtr(OdDbBlockTableRecord::desc()->create());
    block->setName(OdString(L"*U"));
    blockTable->add(block);
    return block;
}

// An id that does not open, or opens as something other than an entity, is skipped. The box is
// only widened, never reset, so the caller decides what it starts from.
void EntityCreator::WriteEntitiesToBlock(const std::list<TbDbObjectId>& ids, OdDbBlockTableRecord* block,
    ProtocolExtension* registry, bool builtInOnly, KvExtents& box)
{
    for (const TbDbObjectId& id : ids) {
        TbDbObject* object = nullptr;
        if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead) != Kcad::eOk || object == nullptr)
            continue;
        if (!object->isKindOf(TbDbEntity::desc())) {
            object->close();
            continue;
        }
        auto* entity = static_cast<TbDbEntity*>(object);
        TbDbExtents extents;
        // The box grows before the converter is chosen, so an entity that ends up unwritten still
        // counts towards the centre of the insert.
        if (entity->getGeomExtents(extents, true) == Kcad::eOk) {
            box.addPoint(TbGePoint2d(extents.minPoint().x, extents.minPoint().y));
            box.addPoint(TbGePoint2d(extents.maxPoint().x, extents.maxPoint().y));
        }
        const bool wanted = !builtInOnly || entity->isA()->IsSystemEntity();
        EntityCreator* inner = registry != nullptr && wanted ? registry->Get(entity) : nullptr;
        if (inner != nullptr) {
            // The reset comes first because it also clears the protocol extension set next. A flag
            // left over from an earlier entity would keep this one from being appended below.
            inner->ReSetData();
            // A proxy among the entities is written with its contents: the inner converter needs the
            // registry too.
            inner->SetProtocolExtension(registry);
            // A converter may append its result itself, for instance when OdEntityProp copies an
            // extension dictionary; appending it here again would be a second time.
            OdDbEntityPtr written = inner->GetOdEntity(entity, block);
            if (!written.isNull() && !inner->IsAppended())
                block->appendOdDbEntity(written);
        }
        entity->close();
    }
}

OdDbBlockReferencePtr EntityCreator::InsertAnonymousBlock(
    TbDbEntity* source, OdDbBlockTableRecord* block, const KvExtents& box, OdDbBlockTableRecord* target)
{
    OdGePoint3d insertion(0.0, 0.0, 0.0);
    // A box from (10, 0) to (30, 8) gives (20, 4, 0) as both block origin and insert position, so
    // the two shifts cancel and the contents stay where they were. Without both ranges the origin
    // is left alone and the insert sits at zero.
    if (box.xSet && box.ySet) {
        insertion.x = box.minX + (box.maxX - box.minX) * 0.5;
        insertion.y = box.minY + (box.maxY - box.minY) * 0.5;
        block->setOrigin(insertion);
    }
    if (OdDbBlockReference::desc() == nullptr)
        throw OdError(OdString(L"OdDbOdDbBlockReferenceis not loaded"));
    OdDbBlockReferencePtr reference = OdDbBlockReferencePtr(OdDbBlockReference::desc()->create());
    reference->setBlockTableRecord(block->objectId());
    reference->setPosition(insertion);
    reference->setScaleFactors(OdGeScale3d(1.0, 1.0, 1.0));
    reference->setRotation(0.0);
    reference->setNormal(KvGeConvert::toKit(source->normal()));

    OdEntityProp(source, reference, target, true, true);
    // The common properties append the reference already when it carries an extension dictionary.
    if (!m_bAppended) {
        // The handle is given before the append, in the same order as in OdEntityProp.
        m_pOptDatabase->SetOdHandle(source, reference, OdDbObjectId::kNull);
        if (target != nullptr)
            target->appendOdDbEntity(reference);
        // Tells WriteEntitiesToBlock, when this insert is nested in another block, not to append
        // it again.
        m_bAppended = true;
    }
    return reference;
}
