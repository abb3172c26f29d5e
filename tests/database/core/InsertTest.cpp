#include "DbCoreTestSupport.h"

#include "database/core/KrxDbgUtils.h"
#include "database/core/KvUndo.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbLine.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLinetypeTable.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "database/tables/TbDbViewport.h"

#include <memory>
#include <vector>

namespace {

class InsertTest : public ArxRuntimeTest {
protected:
    void SetUp() override
    {
        ArxRuntimeTest::SetUp();
        source = std::make_unique<TbDbDatabase>();
        db = std::make_unique<TbDbDatabase>();
    }
    void TearDown() override
    {
        source.reset();
        db.reset();
        ArxRuntimeTest::TearDown();
    }

    // A closed line from (x, 0) to (x, 1) on the layer (the current one when null) of block.
    static TbDbObjectId addLine(TbDbObjectId block, double x, TbDbObjectId layer = TbDbObjectId::kNull)
    {
        TbDbObjectPointer<TbDbBlockTableRecord> record(block, TbDb::kForWrite);
        auto* line = new TbDbLine(TbGePoint3d(x, 0, 0), TbGePoint3d(x, 1, 0));
        TbDbObjectId id;
        EXPECT_EQ(record->appendAcDbEntity(id, line), Kcad::eOk);
        if (!layer.isNull())
            line->setLayer(layer);
        line->close();
        return id;
    }

    // A new block of that name in database, closed.
    static TbDbObjectId addBlock(TbDbDatabase* database, const char* name)
    {
        TbDbSymbolTablePointer<TbDbBlockTable> table(database, TbDb::kForWrite);
        auto* block = new TbDbBlockTableRecord();
        block->setName(name);
        TbDbObjectId id;
        EXPECT_EQ(table->add(id, block), Kcad::eOk);
        block->close();
        return id;
    }

    static TbDbObjectId blockNamed(TbDbDatabase* database, const char* name)
    {
        TbDbSymbolTablePointer<TbDbBlockTable> table(database, TbDb::kForRead);
        TbDbObjectId id;
        table->getAt(name, id, true);
        return id;
    }

    // The live entities of a block, in order.
    static std::vector<TbDbObjectId> entitiesOf(TbDbObjectId block)
    {
        std::vector<TbDbObjectId> ids;
        TbDbObjectPointer<TbDbBlockTableRecord> record(block, TbDb::kForRead);
        TbDbBlockTableRecordIterator* iterator = nullptr;
        record->newIterator(iterator, true, true);
        for (; !iterator->done(); iterator->step(true, true)) {
            TbDbObjectId id;
            iterator->getEntityId(id);
            ids.push_back(id);
        }
        delete iterator;
        return ids;
    }

    static double startX(TbDbObjectId line)
    {
        TbDbObjectPointer<TbDbLine> entity(line, TbDb::kForRead);
        return entity->startPoint().x;
    }

    static TbDbObjectId layerOf(TbDbObjectId entity)
    {
        TbDbObjectPointer<TbDbEntity> object(entity, TbDb::kForRead);
        return object->layerId();
    }

    static KvStringA nameOf(TbDbObjectId record) { return KrxDbgUtils::getSymbolTableRecordName(record, true); }

    std::unique_ptr<TbDbDatabase> source;
    std::unique_ptr<TbDbDatabase> db;
};

TEST_F(InsertTest, InsertIntoItselfClearsUndoAndFails)
{
    KvUndo* undo = db->undoController();
    undo->EnableRecordUndo(true);
    addLine(db->modelSpace(), 1);
    ASSERT_FALSE(undo->UndoDataIsEmpty());
    TbDbObjectId block = db->modelSpace();
    EXPECT_EQ(db->insert(block, "X", db.get(), true, false), 3);
    EXPECT_TRUE(block.isNull());
    EXPECT_TRUE(undo->UndoDataIsEmpty());
    EXPECT_TRUE(undo->RedoDataIsEmpty());
    EXPECT_TRUE(undo->isRecording()) << "recording is back on afterwards";
}

TEST_F(InsertTest, ModelSpaceBecomesTheNamedBlockWithItsLayers)
{
    const TbDbObjectId red = KrxDbgUtils::addLayer("RED", TbDbObjectId::kNull, nullptr, source.get());
    addLine(source->modelSpace(), 1, red);
    addLine(source->modelSpace(), 2);
    source->setInsbase(TbGePoint3d(5, 6, 0));

    TbDbObjectId block;
    ASSERT_EQ(db->insert(block, "PART", source.get(), true, false), 0);
    EXPECT_EQ(block, blockNamed(db.get(), "PART"));
    const std::vector<TbDbObjectId> lines = entitiesOf(block);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(startX(lines[0]), 1);
    EXPECT_EQ(startX(lines[1]), 2);
    // The layer reference now names the copy of the layer in this database.
    const TbDbObjectId copiedRed = layerOf(lines[0]);
    EXPECT_EQ(KrxDbgUtils::getObjectDatabase(copiedRed), db.get());
    EXPECT_EQ(nameOf(copiedRed), "RED");
    TbDbObjectPointer<TbDbBlockTableRecord> record(block, TbDb::kForRead);
    EXPECT_EQ(record->origin(), TbGePoint3d(5, 6, 0));
    EXPECT_TRUE(entitiesOf(db->modelSpace()).empty()) << "this model space is untouched";
}

TEST_F(InsertTest, EmptyNameMakesAGuidBlockAndNeverRedefines)
{
    addLine(source->modelSpace(), 3);
    TbDbObjectId first;
    TbDbObjectId second;
    ASSERT_EQ(db->insert(first, "", source.get(), true, true), 0);
    ASSERT_EQ(db->insert(second, nullptr, source.get(), true, true), 0);
    EXPECT_NE(first, second);
    EXPECT_FALSE(nameOf(first).empty());
    EXPECT_NE(nameOf(first)[0], '*');
    EXPECT_NE(nameOf(first), nameOf(second));
    EXPECT_EQ(entitiesOf(first).size(), 1u);
}

TEST_F(InsertTest, RedefiningAnExistingBlockKeepsItsId)
{
    const TbDbObjectId existing = addBlock(db.get(), "PART");
    const TbDbObjectId old = addLine(existing, 9);
    addLine(source->modelSpace(), 4);
    source->setInsbase(TbGePoint3d(1, 1, 1));

    TbDbObjectId block;
    ASSERT_EQ(db->insert(block, "part", source.get(), true, true), 0);
    EXPECT_EQ(block, existing);
    EXPECT_TRUE(old.isObjectEraseSataus());
    const std::vector<TbDbObjectId> lines = entitiesOf(block);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(startX(lines[0]), 4);
    TbDbObjectPointer<TbDbBlockTableRecord> record(block, TbDb::kForRead);
    EXPECT_EQ(record->origin(), TbGePoint3d(1, 1, 1));
}

TEST_F(InsertTest, SourceBlocksArriveByTheirNamingRules)
{
    // Here: an anonymous "*U3" and a plain "DOOR" with one line.
    addBlock(db.get(), "*U3");
    const TbDbObjectId door = addBlock(db.get(), "DOOR");
    addLine(door, 10);
    // There: the same two names, and a block named like the new block.
    const TbDbObjectId sourceAnonymous = addBlock(source.get(), "*U3");
    addLine(sourceAnonymous, 20);
    const TbDbObjectId sourceDoor = addBlock(source.get(), "DOOR");
    addLine(sourceDoor, 30);
    const TbDbObjectId sourceNamesake = addBlock(source.get(), "NEW");
    addLine(sourceNamesake, 40);
    addLine(source->modelSpace(), 50);

    TbDbObjectId block;
    ASSERT_EQ(db->insert(block, "NEW", source.get(), true, false), 0);
    // The '*'-name arrives under the next free "*U" number.
    const TbDbObjectId u4 = blockNamed(db.get(), "*U4");
    ASSERT_FALSE(u4.isNull());
    ASSERT_EQ(entitiesOf(u4).size(), 1u);
    EXPECT_EQ(startX(entitiesOf(u4)[0]), 20);
    // The plain name keeps this database's definition.
    ASSERT_EQ(entitiesOf(door).size(), 1u);
    EXPECT_EQ(startX(entitiesOf(door)[0]), 10);
    // The source's namesake went anonymous in the source and came along under that name.
    const KvStringA renamed = nameOf(sourceNamesake);
    EXPECT_EQ(renamed[0], '*');
    const TbDbObjectId arrived = blockNamed(db.get(), renamed.c_str());
    ASSERT_FALSE(arrived.isNull());
    EXPECT_EQ(startX(entitiesOf(arrived)[0]), 40);
    EXPECT_EQ(startX(entitiesOf(block)[0]), 50);
}

TEST_F(InsertTest, SourceWithoutModelSpaceStillCopiesTablesAndBlocks)
{
    KrxDbgUtils::addLayer("ONLY_THERE", TbDbObjectId::kNull, nullptr, source.get());
    addLine(addBlock(source.get(), "KEPT"), 1);
    {
        TbDbObjectPointer<TbDbBlockTableRecord> model(source->modelSpace(), TbDb::kForWrite);
        ASSERT_EQ(model->setName("NOT_MODEL"), Kcad::eOk);
    }
    TbDbObjectId block;
    EXPECT_EQ(db->insert(block, "B", source.get(), true, false), 3);
    EXPECT_TRUE(block.isNull());
    TbDbSymbolTablePointer<TbDbLayerTable> layers(db.get(), TbDb::kForRead);
    EXPECT_TRUE(layers->has("ONLY_THERE"));
    EXPECT_EQ(entitiesOf(blockNamed(db.get(), "KEPT")).size(), 1u);
}

TEST_F(InsertTest, MergeFiltersByLayerTransformsAndKeepsDrawOrder)
{
    const TbDbObjectId a = KrxDbgUtils::addLayer("A", TbDbObjectId::kNull, nullptr, source.get());
    const TbDbObjectId b = KrxDbgUtils::addLayer("B", TbDbObjectId::kNull, nullptr, source.get());
    const TbDbObjectId c = KrxDbgUtils::addLayer("C", TbDbObjectId::kNull, nullptr, source.get());
    const TbDbObjectId onA = addLine(source->modelSpace(), 1, a);
    addLine(source->modelSpace(), 2, b);
    addLine(source->modelSpace(), 3, c);
    const TbDbObjectId block = addBlock(source.get(), "PIECES");
    addLine(block, 4, a);
    addLine(block, 5, c);
    {
        TbDbObjectPointer<TbDbEntity> line(onA, TbDb::kForWrite);
        line->SetDrawOrder(77);
    }

    std::vector<KvStringA> names {"A", "B"};
    TbGeMatrix3d shift;
    shift.setToTranslation(TbGeVector3d(100, 0, 0));
    ASSERT_EQ(db->Marge(source.get(), &shift, &names), 0);
    const std::vector<TbDbObjectId> model = entitiesOf(db->modelSpace());
    ASSERT_EQ(model.size(), 2u);
    EXPECT_EQ(startX(model[0]), 101);
    EXPECT_EQ(startX(model[1]), 102);
    TbDbObjectPointer<TbDbEntity> first(model[0], TbDb::kForRead);
    EXPECT_EQ(first->DrawOrder(), 77);
    first.close();
    const std::vector<TbDbObjectId> pieces = entitiesOf(blockNamed(db.get(), "PIECES"));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(startX(pieces[0]), 4) << "other blocks are not transformed";
    TbDbSymbolTablePointer<TbDbLayerTable> layers(db.get(), TbDb::kForRead);
    EXPECT_TRUE(layers->has("A"));
    EXPECT_TRUE(layers->has("B"));
    EXPECT_FALSE(layers->has("C"));
}

TEST_F(InsertTest, MergeWithoutNamesCopiesEverythingAndRefusesBadSources)
{
    KrxDbgUtils::addLayer("C", TbDbObjectId::kNull, nullptr, source.get());
    addLine(source->modelSpace(), 1, KrxDbgUtils::addLayer("C", TbDbObjectId::kNull, nullptr, source.get()));
    addLine(source->modelSpace(), 2);
    ASSERT_EQ(db->Marge(source.get(), nullptr, nullptr), 0);
    EXPECT_EQ(entitiesOf(db->modelSpace()).size(), 2u);
    TbDbSymbolTablePointer<TbDbLayerTable> layers(db.get(), TbDb::kForRead);
    EXPECT_TRUE(layers->has("C"));
    layers.close();
    EXPECT_EQ(db->Marge(db.get(), nullptr, nullptr), 3);
    std::vector<KvStringA> names {"C"};
    EXPECT_EQ(db->Marge(nullptr, nullptr, &names), 3) << "no source and no working database";
}

TEST_F(InsertTest, WriteBlockIntoANewDatabase)
{
    const TbDbObjectId layer = KrxDbgUtils::addLayer("WALLS", TbDbObjectId::kNull, nullptr, db.get());
    TbDbObjectId dashed;
    {
        TbDbSymbolTablePointer<TbDbLinetypeTable> linetypes(db.get(), TbDb::kForWrite);
        auto* record = new TbDbLinetypeTableRecord();
        record->setName("DASHED");
        ASSERT_EQ(linetypes->add(dashed, record), Kcad::eOk);
        record->close();
    }
    TbArray<TbDbObjectId> ids;
    ids.append(addLine(db->modelSpace(), 1, layer));
    ids.append(addLine(db->modelSpace(), 2, layer));
    {
        TbDbObjectPointer<TbDbEntity> line(ids[1], TbDb::kForWrite);
        line->setLinetype(dashed);
    }
    ids.append(db->layerTableId()); // not an entity: skipped

    TbDbDatabase* target = nullptr;
    ASSERT_EQ(db->wblock(target, ids, TbGePoint3d(3, 4, 0), nullptr, false), 0);
    ASSERT_NE(target, nullptr);
    std::unique_ptr<TbDbDatabase> owned(target);
    std::vector<TbDbObjectId> lines = entitiesOf(target->modelSpace());
    ASSERT_EQ(lines.size(), 2u);
    if (startX(lines[0]) == 2)
        std::swap(lines[0], lines[1]);
    EXPECT_EQ(startX(lines[0]), 1);
    EXPECT_EQ(startX(lines[1]), 2);
    const TbDbObjectId copiedLayer = layerOf(lines[0]);
    EXPECT_EQ(KrxDbgUtils::getObjectDatabase(copiedLayer), target);
    EXPECT_EQ(nameOf(copiedLayer), "WALLS");
    EXPECT_EQ(layerOf(lines[1]), copiedLayer);
    TbDbObjectPointer<TbDbEntity> second(lines[1], TbDb::kForRead);
    EXPECT_EQ(KrxDbgUtils::getObjectDatabase(second->linetypeId()), target);
    EXPECT_EQ(nameOf(second->linetypeId()), "DASHED");
    second.close();
    EXPECT_EQ(target->insbase(), TbGePoint3d(3, 4, 0));
}

TEST_F(InsertTest, WriteBlockOfABlockAndOfAViewport)
{
    TbDbDatabase* target = nullptr;
    EXPECT_EQ(db->wblock(target, db->layerTableId()), 44);
    EXPECT_EQ(db->wblock(target, addBlock(db.get(), "EMPTY")), 3);
    EXPECT_EQ(target, nullptr);

    const TbDbObjectId full = addBlock(db.get(), "FULL");
    addLine(full, 7);
    ASSERT_EQ(db->wblock(target, full), 0);
    std::unique_ptr<TbDbDatabase> owned(target);
    ASSERT_EQ(entitiesOf(target->modelSpace()).size(), 1u);

    // A paper viewport that lists no model entities adds no block and no reference.
    TbDbObjectId viewportId;
    {
        TbDbObjectPointer<TbDbBlockTableRecord> paper(addBlock(db.get(), "SHEET"), TbDb::kForWrite);
        auto* viewport = new TbDbViewport();
        viewport->setWidth(10);
        viewport->setHeight(10);
        ASSERT_EQ(paper->appendAcDbEntity(viewportId, viewport), Kcad::eOk);
        viewport->close();
    }
    TbDbDatabase* second = nullptr;
    TbArray<TbDbObjectId> ids;
    ids.append(viewportId);
    ASSERT_EQ(db->wblock(second, ids, TbGePoint3d(), nullptr, false), 0);
    std::unique_ptr<TbDbDatabase> ownedSecond(second);
    EXPECT_TRUE(entitiesOf(second->modelSpace()).empty());
    TbDbSymbolTablePointer<TbDbBlockTable> fresh(second, TbDb::kForRead);
    TbDbDatabase blank;
    TbDbSymbolTablePointer<TbDbBlockTable> blankBlocks(&blank, TbDb::kForRead);
    EXPECT_EQ(fresh->getSize(), blankBlocks->getSize());
}

} // namespace
