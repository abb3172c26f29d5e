// Insert and merge of one drawing into another by deep cloning under one id mapping.

#include "database/core/TbDbDatabase.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/CKvDeepCloneHelp.h"
#include "database/core/CKvSysVar.h"
#include "database/core/KvNameKeys.h"
#include "database/core/KvUndo.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbDictionaryIterator.h"
#include "database/core/TbDbIdMapping.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/dimensions/TbDbDimStyleTable.h"
#include "database/entities/TbDbEntity.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayout.h"
#include "database/tables/TbDbLinetypeTable.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "foundation/KvT.h"

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

// The block records of db's layouts; false when the layout dictionary does not open.
bool collectLayoutBlocks(const TbDbDatabase* db, std::set<TbDbObjectId>& blocks)
{
    TbDbDictionary* layouts = nullptr;
    if (db->getLayoutDictionary(layouts, TbDb::kForRead) != Kcad::eOk)
        return false;
    const std::unique_ptr<TbDbDictionaryIterator> entries(layouts->newIterator());
    for (; entries != nullptr && !entries->done(); entries->next()) {
        TbDbObjectPointer<TbDbLayout> layout(entries->objectId(), TbDb::kForRead);
        if (layout.openStatus() == Kcad::eOk)
            blocks.insert(layout->getBlockTableRecordId());
    }
    layouts->close();
    return true;
}

// Copies the records of the source's table of kind Table into this database's.
template <class Table>
void copyTable(TbDbDatabase* to, TbDbDatabase* from, TbDbIdMapping& mapping, const std::set<TbDbObjectId>* only)
{
    TbDbSymbolTablePointer<Table> target(to, TbDb::kForWrite);
    TbDbSymbolTablePointer<Table> source(from, TbDb::kForRead);
    if (target.openStatus() == Kcad::eOk && source.openStatus() == Kcad::eOk)
        CKvDeepCloneHelp::DeepCloneSymbolTable(source, target, mapping, only);
}

// Erases every entity of the block, erased ones included.
void eraseEntities(TbDbBlockTableRecord* block)
{
    TbDbBlockTableRecordIterator* made = nullptr;
    if (block->newIterator(made, true, false) != Kcad::eOk)
        return;
    const std::unique_ptr<TbDbBlockTableRecordIterator> entities(made);
    for (; !entities->done(); entities->step(true, false)) {
        TbDbEntity* entity = nullptr;
        if (entities->getEntity(entity, TbDb::kForWrite, true) != Kcad::eOk)
            continue;
        if (!entity->isErased())
            entity->erase(true);
        entity->close();
    }
}

// A copy of the source record's fields (no entities) named name, with the base point origin,
// added to table and left open for write; null when the add fails.
TbDbBlockTableRecord* addBlockCopy(
    TbDbBlockTable* table, const TbDbBlockTableRecord* source, const char* name, const TbGePoint3d& origin)
{
    TbRxObject* made = source->clone();
    if (made == nullptr)
        return nullptr;
    auto* copy = static_cast<TbDbBlockTableRecord*>(made);
    copy->setName(name);
    copy->setOrigin(origin);
    if (table->add(copy) != Kcad::eOk) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// The existing record of the id, un-erased and open for write; null when it does not open.
TbDbBlockTableRecord* openUnerased(TbDbObjectId id)
{
    TbDbObject* object = nullptr;
    if (Kv::tbdbOpenObjectOfClass(object, id, TbDbBlockTableRecord::desc(), TbDb::kForWrite, true) != Kcad::eOk)
        return nullptr;
    auto* block = static_cast<TbDbBlockTableRecord*>(object);
    if (block->isErased())
        block->erase(false);
    return block;
}

// The entities of each source block deep-cloned (primary) into its destination block, in the
// order of the source block ids. With layers, entities on other layers are passed over; the
// clones of the source model space are transformed by modelTransform when given and take the
// draw order of their source when keepDrawOrder.
void cloneEntities(const std::map<TbDbObjectId, TbDbObjectId>& blocks, TbDbIdMapping& mapping,
    const std::set<TbDbObjectId>* layers, TbDbObjectId sourceModel, const TbGeMatrix3d* modelTransform,
    bool keepDrawOrder)
{
    for (const auto& [sourceId, destinationId] : blocks) {
        TbDbObjectPointer<TbDbBlockTableRecord> source(sourceId, TbDb::kForRead);
        TbDbObjectPointer<TbDbBlockTableRecord> destination(destinationId, TbDb::kForWrite);
        if (source.openStatus() != Kcad::eOk || destination.openStatus() != Kcad::eOk)
            continue;
        const TbGeMatrix3d* transform = sourceId == sourceModel ? modelTransform : nullptr;
        TbDbBlockTableRecordIterator* made = nullptr;
        if (source->newIterator(made, true, true) != Kcad::eOk)
            continue;
        const std::unique_ptr<TbDbBlockTableRecordIterator> entities(made);
        for (; !entities->done(); entities->step(true, true)) {
            TbDbObjectId id;
            entities->getEntityId(id);
            TbDbObjectPointer<TbDbObject> object(id, TbDb::kForRead);
            if (object.openStatus() != Kcad::eOk)
                continue;
            const bool isEntity = object->isKindOf(TbDbEntity::desc());
            if (layers != nullptr && !layers->empty() && isEntity
                && layers->count(static_cast<TbDbEntity*>(object.object())->layerId()) == 0)
                continue;
            TbDbObject* clone = nullptr;
            if (object->deepClone(destination, clone, mapping, true) != Kcad::eOk || clone == nullptr)
                continue;
            if (isEntity && clone->isKindOf(TbDbEntity::desc())) {
                auto* entity = static_cast<TbDbEntity*>(clone);
                if (keepDrawOrder)
                    entity->SetDrawOrder(static_cast<TbDbEntity*>(object.object())->DrawOrder());
                if (transform != nullptr)
                    entity->transformBy(*transform);
            }
            clone->close();
        }
    }
}

// Decides where one source block goes: the destination record, open for write (null: the block is
// not mapped), and through fill whether the source's entities are to be copied into it. counter is
// the next anonymous number.
using BlockPlacer = std::function<TbDbBlockTableRecord*(TbDbBlockTable* table, const TbDbBlockTableRecord* sourceBlock,
    const KvStringA& recordName, int& counter, bool& fill)>;

// Places every live source block (see BlockPlacer) and maps it onto its destination; the blocks to
// fill, source id to destination id. The anonymous counter starts past the numbers this database
// uses after prefix.
std::map<TbDbObjectId, TbDbObjectId> copyBlocks(
    TbDbDatabase* to, TbDbDatabase* from, TbDbIdMapping& mapping, const char* prefix, const BlockPlacer& place)
{
    std::map<TbDbObjectId, TbDbObjectId> toFill;
    TbDbSymbolTablePointer<TbDbBlockTable> sourceTable(from, TbDb::kForRead);
    TbDbSymbolTablePointer<TbDbBlockTable> table(to, TbDb::kForWrite);
    TbDbBlockTableIterator* made = nullptr;
    if (sourceTable.openStatus() != Kcad::eOk || table.openStatus() != Kcad::eOk
        || sourceTable->newIterator(made, true, true) != Kcad::eOk)
        return toFill;
    const std::unique_ptr<TbDbBlockTableIterator> records(made);
    int counter = table->tableImp()->GetAnonymityMaxNum(prefix);
    for (; !records->done(); records->step(true, true)) {
        TbDbBlockTableRecord* record = nullptr;
        if (records->getRecord(record, TbDb::kForRead, false) != Kcad::eOk)
            continue;
        TbDbObjectPointer<TbDbBlockTableRecord> sourceBlock;
        sourceBlock.acquire(record);
        KvStringA recordName;
        sourceBlock->getName(recordName);
        bool fill = false;
        TbDbBlockTableRecord* destination = place(table, sourceBlock, recordName, counter, fill);
        if (destination == nullptr)
            continue;
        mapping.assign(TbDbIdPair(sourceBlock->objectId(), destination->objectId(), true, true, true));
        if (fill)
            toFill.emplace(sourceBlock->objectId(), destination->objectId());
        destination->close();
    }
    return toFill;
}

} // namespace

int TbDbDatabase::insert(TbDbObjectId& blockId, const char* blockName, TbDbDatabase* source, bool, bool redefine)
{
    CNoRecordUndoManager noUndo(undoController(), true);
    blockId = TbDbObjectId::kNull;
    if (source == this || source == nullptr)
        return Kcad::eInvalidInput;
    std::set<TbDbObjectId> layoutBlocks;
    if (!collectLayoutBlocks(this, layoutBlocks))
        return Kcad::eNotApplicable;
    KvStringA name(blockName != nullptr ? blockName : "");
    if (name.empty()) {
        name = KvT::CreateGUID();
        redefine = false;
    }

    // A source block of the new block's name goes anonymous, to be copied like any other block.
    {
        TbDbSymbolTablePointer<TbDbBlockTable> sourceTable(source, TbDb::kForRead);
        TbDbObjectId taken;
        if (sourceTable.openStatus() == Kcad::eOk && sourceTable->getAt(name.c_str(), taken, false) == Kcad::eOk) {
            TbDbObjectPointer<TbDbBlockTableRecord> block(taken, TbDb::kForWrite);
            sourceTable.close();
            if (block.openStatus() != Kcad::eOk || block->setName("") != Kcad::eOk)
                return Kcad::eInvalidInput;
        }
    }

    TbDbIdMapping mapping;
    mapping.setDestDb(this);
    mapping.setOrigDb(source);
    copyTable<TbDbLayerTable>(this, source, mapping, nullptr);
    copyTable<TbDbTextStyleTable>(this, source, mapping, nullptr);
    copyTable<TbDbLinetypeTable>(this, source, mapping, nullptr);

    const std::map<TbDbObjectId, TbDbObjectId> toFill = copyBlocks(this, source, mapping, "*U",
        [&](TbDbBlockTable* table, const TbDbBlockTableRecord* sourceBlock, const KvStringA& recordName,
            int& counter, bool& fill) -> TbDbBlockTableRecord* {
            const bool isModel = Kv::IsSameNameKey(recordName.c_str(), "*Model_Space");
            TbDbObjectId existing;
            const bool present = table->getAt(isModel ? name.c_str() : recordName.c_str(), existing, true) == Kcad::eOk;
            TbDbBlockTableRecord* destination = nullptr;
            if (isModel) {
                // The source model space becomes the named block, its content replaced.
                if (!present) {
                    destination = addBlockCopy(table, sourceBlock, name.c_str(), source->insbase());
                } else if ((destination = openUnerased(existing)) != nullptr) {
                    eraseEntities(destination);
                    destination->setOrigin(source->insbase());
                }
                if (destination != nullptr)
                    blockId = destination->objectId();
                fill = destination != nullptr;
            } else if (!present) {
                destination = addBlockCopy(table, sourceBlock, recordName.c_str(), sourceBlock->origin());
                fill = destination != nullptr;
            } else if (TbDbSymbolTableImp::IsAnonymity(recordName.c_str())) {
                const KvStringA anonymous = table->tableImp()->CreateAnonymity("*U", &counter);
                destination = addBlockCopy(table, sourceBlock, anonymous.c_str(), sourceBlock->origin());
                fill = destination != nullptr;
            } else if ((destination = openUnerased(existing)) != nullptr && layoutBlocks.count(existing) == 0
                && redefine) {
                eraseEntities(destination);
                fill = true;
            }
            return destination;
        });
    copyTable<TbDbDimStyleTable>(this, source, mapping, nullptr);
    cloneEntities(toFill, mapping, nullptr, TbDbObjectId::kNull, nullptr, false);
    return blockId.isNull() ? Kcad::eInvalidInput : Kcad::eOk;
}

int TbDbDatabase::Marge(TbDbDatabase* source, TbGeMatrix3d* transform, std::vector<KvStringA>* layerNames)
{
    if (source == this)
        return Kcad::eInvalidInput;
    std::set<TbDbObjectId> layers;
    if (layerNames != nullptr) {
        TbDbDatabase* lookup = source != nullptr ? source : Kv::tbdbCurDwg();
        TbDbSymbolTablePointer<TbDbLayerTable> table(lookup, TbDb::kForRead);
        for (const KvStringA& layerName : *layerNames) {
            TbDbObjectId id;
            if (table.openStatus() == Kcad::eOk && table->getAt(layerName.c_str(), id, false) == Kcad::eOk)
                layers.insert(id);
        }
    }
    // Everything below needs the source's tables.
    if (source == nullptr)
        return Kcad::eInvalidInput;
    std::set<TbDbObjectId> layoutBlocks;
    if (!collectLayoutBlocks(this, layoutBlocks))
        return Kcad::eNotApplicable;

    CNoAutoUpdateGraphicsManager noGraphics(this);
    CNoRecordUndoManager noUndo(undoController(), true);
    CTempDisableTbDbAbstractViewTableRecordCloseEvent noViewEvents;
    CDisableAssertWrite noWriteChecks;
    CDisableAssertRead noReadChecks;
    CDisableCloseOption noCloseOptions;

    TbDbIdMapping mapping;
    mapping.setDestDb(this);
    mapping.setOrigDb(source);
    copyTable<TbDbLayerTable>(this, source, mapping, layers.empty() ? nullptr : &layers);
    copyTable<TbDbTextStyleTable>(this, source, mapping, nullptr);
    copyTable<TbDbLinetypeTable>(this, source, mapping, nullptr);

    const TbDbObjectId sourceModel = source->modelSpace();
    const std::map<TbDbObjectId, TbDbObjectId> toFill = copyBlocks(this, source, mapping, nullptr,
        [&](TbDbBlockTable* table, const TbDbBlockTableRecord* sourceBlock, const KvStringA& recordName,
            int& counter, bool& fill) -> TbDbBlockTableRecord* {
            const bool isSourceModel = sourceBlock->objectId() == sourceModel;
            TbDbObjectId existing;
            TbDbBlockTableRecord* destination = nullptr;
            if (table->getAt(recordName.c_str(), existing, true) != Kcad::eOk) {
                destination = addBlockCopy(table, sourceBlock, recordName.c_str(), sourceBlock->origin());
                fill = destination != nullptr;
            } else if (layoutBlocks.count(existing) != 0 || isSourceModel) {
                // The source model space merges into this one; other layout blocks are only mapped.
                destination = openUnerased(existing);
                fill = destination != nullptr && isSourceModel;
            } else if (TbDbSymbolTableImp::IsAnonymity(recordName.c_str())) {
                const KvStringA anonymous = table->tableImp()->CreateAnonymity(nullptr, &counter);
                destination = addBlockCopy(table, sourceBlock, anonymous.c_str(), sourceBlock->origin());
                fill = destination != nullptr;
            } else {
                destination = openUnerased(existing);
            }
            return destination;
        });
    copyTable<TbDbDimStyleTable>(this, source, mapping, nullptr);
    cloneEntities(toFill, mapping, &layers, sourceModel, transform, true);
    return Kcad::eOk;
}
