#include "EntityTestSupport.h"
#include "GiImpRecorder.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/KvToolFunctions.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbAttributeDefinition.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbLine.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "display/gi/TbGiSubEntityTraitsImp.h"
#include "display/gi/TbGiWorldDrawImp.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <string>
#include <vector>

namespace {

class BlockReferenceDrawTest : public EntityTest {
protected:
    TbDbObjectId addBlock(const char* name)
    {
        TbDbBlockTable* table = nullptr;
        EXPECT_EQ(db->getSymbolTable(table, TbDb::kForWrite), Kcad::eOk);
        auto* block = new TbDbBlockTableRecord();
        block->setName(name);
        TbDbObjectId id;
        EXPECT_EQ(table->add(id, block), Kcad::eOk);
        block->close();
        table->close();
        return id;
    }
    TbDbObjectId addTo(TbDbObjectId block, TbDbEntity* entity)
    {
        TbDbObjectPointer<TbDbBlockTableRecord> record(block, TbDb::kForWrite);
        TbDbObjectId id;
        EXPECT_EQ(record->appendAcDbEntity(id, entity), Kcad::eOk);
        entity->close();
        return id;
    }
    TbDbObjectId addLine(TbDbObjectId block, double x)
    {
        return addTo(block, new TbDbLine(TbGePoint3d(x, 0, 0), TbGePoint3d(x, 1, 0)));
    }
    // The calls recorded while the reference draws with that regen type (and matrix).
    std::vector<std::string> draw(TbDbObjectId referenceId, int regenType = 4, const TbGeMatrix3d* matrix = nullptr)
    {
        RecordingGeometryImp geometry;
        TbGiSubEntityTraitsImp traits(db.get(), nullptr, 1.0, false, nullptr);
        TbGiWorldDrawImp worldDraw(&geometry, &traits, nullptr, static_cast<TbGiRegenType>(regenType), 0);
        TbDbObjectPointer<TbDbBlockReference> reference(referenceId, TbDb::kForRead);
        EXPECT_TRUE(reference->worldDrawImp(&worldDraw, matrix));
        return geometry.calls;
    }
};

TEST_F(BlockReferenceDrawTest, EntitiesThroughTheTransformOldestFirstWithoutHiddenOnes)
{
    const TbDbObjectId block = addBlock("B");
    addLine(block, 1);
    addLine(block, 2);
    addLine(block, 3);
    auto* hidden = new TbDbLine(TbGePoint3d(9, 9, 0), TbGePoint3d(9, 8, 0));
    hidden->setVisibility(TbDb::kInvisible);
    addTo(block, hidden);
    auto* definition = new TbDbAttributeDefinition();
    definition->setTag("T");
    definition->setTextString("v");
    addTo(block, definition);
    auto* reference = new TbDbBlockReference(TbGePoint3d(10, 0, 0), block);
    reference->setScaleFactors(TbGeScale3d(2, 2, 2));
    const TbDbObjectId id = append(reference);

    const std::vector<std::string> expected = { "line (12,0,0) (12,2,0)", "line (14,0,0) (14,2,0)",
        "line (16,0,0) (16,2,0)" };
    EXPECT_EQ(draw(id), expected);

    // An explicit matrix replaces position, scale, rotation and normal.
    const TbGeMatrix3d shift = TbGeMatrix3d::translation(TbGeVector3d(0, 5, 0));
    const std::vector<std::string> shifted = { "line (1,5,0) (1,6,0)", "line (2,5,0) (2,6,0)",
        "line (3,5,0) (3,6,0)" };
    EXPECT_EQ(draw(id, 4, &shift), shifted);
}

TEST_F(BlockReferenceDrawTest, SortedOrderFollowsDrawOrderNumbers)
{
    const TbDbObjectId block = addBlock("B");
    for (const auto& [x, order] : std::vector<std::pair<double, long>> { { 7, 7 }, { 3, 3 }, { 5, 5 } }) {
        auto* line = new TbDbLine(TbGePoint3d(x, 0, 0), TbGePoint3d(x, 1, 0));
        Kv::SetEnityDrawOrder(line, order);
        addTo(block, line);
    }
    auto* reference = new TbDbBlockReference(TbGePoint3d(0, 0, 0), block);
    reference->setSortDrawEntity(true);
    const TbDbObjectId id = append(reference);
    const std::vector<std::string> expected = { "line (3,0,0) (3,1,0)", "line (5,0,0) (5,1,0)",
        "line (7,0,0) (7,1,0)" };
    EXPECT_EQ(draw(id), expected);
}

TEST_F(BlockReferenceDrawTest, BlocksInsertingEachOtherEndInEveryRegenType)
{
    const TbDbObjectId a = addBlock("A");
    const TbDbObjectId b = addBlock("B");
    addLine(a, 1);
    addLine(b, 2);
    addTo(a, new TbDbBlockReference(TbGePoint3d(0, 0, 0), b));
    addTo(b, new TbDbBlockReference(TbGePoint3d(0, 0, 0), a));
    const TbDbObjectId id = append(new TbDbBlockReference(TbGePoint3d(0, 0, 0), a));
    for (int regen : { 4, 2, 11 }) {
        KvArxTmpGraphUnitCount budget;
        const std::vector<std::string> calls = draw(id, regen);
        EXPECT_EQ(calls.size(), 2u) << regen;
    }
}

TEST_F(BlockReferenceDrawTest, ReferenceInsideItsOwnBlock)
{
    const TbDbObjectId block = addBlock("B");
    addLine(block, 1);
    const TbDbObjectId self = addTo(block, new TbDbBlockReference(TbGePoint3d(0, 0, 0), block));
    // Drawn on its own it skips itself and draws the line.
    EXPECT_EQ(draw(self).size(), 1u);
    // While dragging, a record that holds the reference draws nothing.
    KvArxTmpGraphUnitCount budget;
    EXPECT_TRUE(draw(self, 11).empty());
}

TEST_F(BlockReferenceDrawTest, InstancesDrawASelectionLineAndNestedReferencesOnly)
{
    const TbDbObjectId inner = addBlock("I");
    addLine(inner, 5);
    const TbDbObjectId block = addBlock("B");
    addLine(block, 1);
    addTo(block, new TbDbBlockReference(TbGePoint3d(0, 0, 0), inner));
    {
        TbDbObjectPointer<TbDbBlockTableRecord> record(block, TbDb::kForWrite);
        record->setIsInstanceworldDraw(true);
    }
    const TbDbObjectId id = append(new TbDbBlockReference(TbGePoint3d(0, 0, 0), block));
    const std::vector<std::string> calls = draw(id, 4);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().rfind("SelectLine", 0), 0u) << calls.front();
    EXPECT_EQ(std::vector<std::string>(calls.begin() + 1, calls.end()),
        std::vector<std::string> { "line (5,0,0) (5,1,0)" });
}

} // namespace
