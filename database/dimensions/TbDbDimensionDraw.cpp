// Regeneration of a dimension's block and its drawing as a block reference.
#include "database/dimensions/TbDbDimension.h"

#include "database/core/KvToolFunctions.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/dimensions/generator/MakeDimensions.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/gi/TbGiSubEntityTraits.h"
#include "database/gi/TbGiWorldDraw.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"

#include <memory>
#include <vector>

namespace {

// The ids of the entities of a block record, erased ones left out.
std::vector<TbDbObjectId> entitiesOf(const TbDbBlockTableRecord& block)
{
    std::vector<TbDbObjectId> ids;
    TbDbBlockTableRecordIterator* iterator = nullptr;
    if (block.newIterator(iterator, true, true) != Kcad::eOk || iterator == nullptr)
        return ids;
    for (; !iterator->done(); iterator->step(true, true)) {
        TbDbObjectId id;
        if (iterator->getEntityId(id) == Kcad::eOk)
            ids.push_back(id);
    }
    delete iterator;
    return ids;
}

// Whether a dimension of the database other than self shows the block: copies made by clone or by
// exploding a block reference share their source's block.
bool sharedByAnotherDimension(TbDbDatabase* db, TbDbObjectId block, TbDbObjectId self)
{
    TbDbBlockTable* table = nullptr;
    if (db == nullptr || db->getSymbolTable(table, TbDb::kForRead) != Kcad::eOk || table == nullptr)
        return false;
    TbDbBlockTableIterator* records = nullptr;
    bool shared = false;
    if (table->newIterator(records) == Kcad::eOk && records != nullptr) {
        for (; !shared && !records->done(); records->step()) {
            TbDbBlockTableRecord* record = nullptr;
            if (records->getRecord(record, TbDb::kForRead) != Kcad::eOk || record == nullptr)
                continue;
            const std::vector<TbDbObjectId> ids = entitiesOf(*record);
            record->close();
            for (const TbDbObjectId& id : ids) {
                if (id == self)
                    continue;
                TbDbObjectPointer<TbDbDimension> other(id, TbDb::kForRead);
                if (other.openStatus() == Kcad::eOk && other->dimBlockId() == block) {
                    shared = true;
                    break;
                }
            }
        }
        delete records;
    }
    table->close();
    return shared;
}

// A new anonymous block record ("*UKV" series) of the database; its id, or null.
TbDbObjectId newBlock(TbDbDatabase* db)
{
    TbDbBlockTable* table = nullptr;
    if (db->getSymbolTable(table, TbDb::kForWrite) != Kcad::eOk || table == nullptr)
        return TbDbObjectId();
    auto* block = new TbDbBlockTableRecord();
    TbDbObjectId id;
    if (table->add(id, block) == Kcad::eOk)
        block->close();
    else
        delete block;
    table->close();
    return id;
}

// Whether the object of the id lives in the database.
bool livesIn(TbDbObjectId id, const TbDbDatabase* db)
{
    if (id.isNull() || db == nullptr)
        return false;
    TbDbObject* object = nullptr;
    if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead) != Kcad::eOk || object == nullptr)
        return false;
    const bool inside = object->database() == db;
    object->close();
    return inside;
}

} // namespace

int TbDbDimensionImp::prepareBlock(TbDbDatabase* working, TbDbDimension* dimension)
{
    if (!m_block.isNull() && sharedByAnotherDimension(working, m_block, dimension->objectId()))
        m_block.setNull();
    if (m_block.isNull()) {
        m_block = newBlock(working);
        return m_block.isNull() ? Kcad::eNotApplicable : Kcad::eOk;
    }
    TbDbObject* object = nullptr;
    if (Kv::tbdbOpenTbDbObject(object, m_block, TbDb::kForWrite) != Kcad::eOk || object == nullptr)
        return Kcad::eNotApplicable;
    if (!object->isKindOf(TbDbBlockTableRecord::desc())) {
        object->close();
        return Kcad::eNotApplicable;
    }
    const std::vector<TbDbObjectId> ids = entitiesOf(*static_cast<TbDbBlockTableRecord*>(object));
    for (const TbDbObjectId& id : ids) {
        TbDbObject* entity = nullptr;
        if (Kv::tbdbOpenTbDbObject(entity, id, TbDb::kForWrite) != Kcad::eOk || entity == nullptr)
            continue;
        entity->erase(true);
        entity->close();
    }
    object->close();
    return Kcad::eOk;
}

int TbDbDimensionImp::recomputeDimBlock(TbDbDatabase* database, TbDbDimension* dimension, int mode, bool force)
{
    if (!force && (m_flags & kNeedsRegeneration) == 0)
        return Kcad::eOk;
    m_flags &= ~kNeedsRegeneration;

    TbDbDatabase* working = database;
    if (database != nullptr && m_privateDatabase != nullptr) {
        // Ids into the private database would dangle once it is gone.
        if (livesIn(m_dimensionStyle, m_privateDatabase.get()))
            m_dimensionStyle.setNull();
        m_block.setNull();
        m_privateDatabase.reset();
    } else if (database == nullptr) {
        if (m_privateDatabase == nullptr) {
            m_privateDatabase = std::make_unique<TbDbDatabase>(true, false);
            m_block.setNull();
        }
        working = m_privateDatabase.get();
    }
    if (m_dimensionStyle.isNull())
        m_dimensionStyle = working->dimstyle();

    const int prepared = prepareBlock(working, dimension);
    if (prepared != Kcad::eOk)
        return prepared;
    m_blockRotation = 0.0f;
    m_blockPosition = TbGePoint3d(0, 0, 0);
    for (float& scale : m_blockScale)
        scale = 1.0f;

    MakeDimensions generator(mode);
    generator.Do(m_block, working, dimension, database);
    return generator.LastResult() == MakeDimensions::kSuccess ? Kcad::eOk : Kcad::eCreateFailed;
}

Kcad::ErrorStatus TbDbDimension::recomputeDimBlock(bool force)
{
    assertWriteEnabled(true, true, true, true, true);
    const int status = dimensionImp()->recomputeDimBlock(database(), this, 1, force);
    if (status != Kcad::eOk)
        return static_cast<Kcad::ErrorStatus>(status);
    // The generator has made the standard arrow blocks: names that waited for them now resolve.
    const KvStringA pending[] = { getDimblk(), getDimblk1(), getDimblk2(), getDimldrblk() };
    if (!pending[0].empty())
        setDimblk(pending[0].c_str());
    if (!pending[1].empty())
        setDimblk1(pending[1].c_str());
    if (!pending[2].empty())
        setDimblk2(pending[2].c_str());
    if (!pending[3].empty())
        setDimldrblk(pending[3].c_str());
    return Kcad::eOk;
}

bool TbDbDimensionImp::ImpWorldDraw(TbGiWorldDraw* draw, TbDbDatabase* database, int mode, TbDbDimension* dimension)
{
    if (database != nullptr && m_privateDatabase != nullptr) {
        m_flags |= kNeedsRegeneration;
        recomputeDimBlock(database, dimension, mode, false);
        m_flags &= ~kNeedsRegeneration;
    } else if ((m_flags & kNeedsRegeneration) != 0) {
        recomputeDimBlock(database, dimension, mode, false);
        m_flags &= ~kNeedsRegeneration;
    }
    if (m_block.isNull() || draw == nullptr)
        return true;

    TbGiSubEntityTraits* traits = draw->subEntityTraits();
    std::unique_ptr<TbGiScope> noDatabase;
    if (database == nullptr && traits != nullptr && draw->buildsGraphUnits())
        noDatabase = traits->ignoreLayerAndLinetype();

    TbDbBlockReference reference;
    reference.setBlockTableRecord(m_block);
    reference.setPosition(m_blockPosition);
    reference.setRotation(m_blockRotation);
    reference.setScaleFactors(TbGeScale3d(m_blockScale[0], m_blockScale[1], m_blockScale[2]));
    const TbGeMatrix3d placement = dimBlockTransform(dimension->normal());
    const int pointMode = traits != nullptr ? traits->PointMode() : 0;
    if (traits != nullptr)
        traits->SetPointMode(0);
    const bool drawn = reference.worldDrawImp(draw, &placement);
    if (traits != nullptr)
        traits->SetPointMode(pointMode);
    return drawn;
}

bool TbDbDimension::worldDraw(TbGiWorldDraw* draw)
{
    assertReadEnabled();
    return dimensionImp()->ImpWorldDraw(draw, database(), 1, this);
}
