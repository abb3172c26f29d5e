/*
 * Draws block references into a recording geometry and compares the recorded calls with the
 * expected ones. The fixture's draw helper builds new geometry, traits and world draw for every
 * call, so two draws share only the database and whatever state the display classes hold globally.
 * Tests that need the traits as they stand in the middle of a draw use a probe that samples them
 * inside the geometry callbacks. The instancing tests depend on open views, so there the order of
 * onCreateOpenGL, draw and onDestroyOpenGL decides the result.
 */
#include "EntityTestSupport.h"
#include "GiImpRecorder.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/KvToolFunctions.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbAttributeDefinition.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbSpatialFilter.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "display/KvViewArx.h"
#include "display/gi/TbGiSubEntityTraitsImp.h"
#include "display/gi/TbGiWorldDrawImp.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "display/store/KvClipPoints.h"
#include "display/view/KvDisplay.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <string>
#include <vector>

namespace {

// Records, with each line, the depth factor of the block display parameters and the number of
// clip polygons current on the traits, and with each frame segment the traits' colour index.
class TraitsProbe : public RecordingGeometryImp {
public:
    // The traits are kept by reference and must outlive the probe. They must also be the ones
    // given to the world draw, or the samples describe a state the draw never touched. The builder
    // may be null when only the recorded calls matter.
    TraitsProbe(GraphUnitOpt* builder, TbGiSubEntityTraitsImp& traits)
        : RecordingGeometryImp(builder)
        , m_traits(traits)
    {
    }
    // The traits are read here because the draw puts them back before it returns, so a later look
    // would find nothing. A missing block parameter is stored as -1.0 and missing clip points as
    // 0, so each line adds one entry to both vectors and index i stands for the same line in both.
    bool line(const TbGePoint3d& start, const TbGePoint3d& end) override
    {
        const CDisplayParam* block = m_traits.GetBlockDisplayParam();
        factors.push_back(block != nullptr ? block->m_param.dDepthFactor : -1.0);
        const KvClipPoints* clip = m_traits.GetDisplayParam()->m_param.pClipPoints;
        rings.push_back(clip != nullptr ? static_cast<int>(clip->m_polygons.size()) : 0);
        return RecordingGeometryImp::line(start, end);
    }
    bool lineXCLIPFRAME(const TbGePoint2d& start, const TbGePoint2d& end) override
    {
        frameColours.push_back(m_traits.trueColor().colorIndex());
        return RecordingGeometryImp::lineXCLIPFRAME(start, end);
    }
    std::vector<double> factors;
    std::vector<int> rings;
    std::vector<int> frameColours;

private:
    TbGiSubEntityTraitsImp& m_traits;
};

class BlockReferenceDrawTest : public EntityTest {
protected:
    // The line runs from (x,0,0) to (x,1,0), so its x identifies it in the recorded calls and its
    // length shows the scale.
    TbDbObjectId addLine(TbDbObjectId block, double x)
    {
        return addTo(block, new TbDbLine(TbGePoint3d(x, 0, 0), TbGePoint3d(x, 1, 0)));
    }
    // The calls recorded while the reference draws with that regen type (and matrix).
    std::vector<std::string> draw(TbDbObjectId referenceId, int regenType = 4, const TbGeMatrix3d* matrix = nullptr)
    {
        // No display handle and no graph unit builder are passed, so the result is only the text
        // of the calls. A null matrix leaves the placement to the reference itself.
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
    // If this line were drawn it would be recorded as (28,18,0) to (28,16,0), so the exact
    // comparison below would fail.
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

    // Scale comes before position: the line at x = 1 lands at 1 * 2 + 10 = 12, and its end at y =
    // 1 goes to 2. The attribute definition adds no call.
    const std::vector<std::string> expected
        = { "line (12,0,0) (12,2,0)", "line (14,0,0) (14,2,0)", "line (16,0,0) (16,2,0)" };
    EXPECT_EQ(draw(id), expected);

    // An explicit matrix replaces position, scale, rotation and normal.
    const TbGeMatrix3d shift = TbGeMatrix3d::translation(TbGeVector3d(0, 5, 0));
    // The x values stay 1, 2 and 3, which shows that neither the scale of 2 nor the offset of 10
    // was applied. Only y moves, from 0 and 1 to 5 and 6.
    const std::vector<std::string> shifted = { "line (1,5,0) (1,6,0)", "line (2,5,0) (2,6,0)", "line (3,5,0) (3,6,0)" };
    EXPECT_EQ(draw(id, 4, &shift), shifted);
}

TEST_F(BlockReferenceDrawTest, SortedOrderFollowsDrawOrderNumbers)
{
    const TbDbObjectId block = addBlock("B");
    // The lines are appended as 7, 3, 5, so neither append order nor its reverse gives the
    // expected 3, 5, 7. Only sorting by the draw order number does.
    for (const auto& [x, order] : std::vector<std::pair<double, long>> { { 7, 7 }, { 3, 3 }, { 5, 5 } }) {
        auto* line = new TbDbLine(TbGePoint3d(x, 0, 0), TbGePoint3d(x, 1, 0));
        Kv::SetEnityDrawOrder(line, order);
        addTo(block, line);
    }
    auto* reference = new TbDbBlockReference(TbGePoint3d(0, 0, 0), block);
    reference->setSortDrawEntity(true);
    const TbDbObjectId id = append(reference);
    const std::vector<std::string> expected
        = { "line (3,0,0) (3,1,0)", "line (5,0,0) (5,1,0)", "line (7,0,0) (7,1,0)" };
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
    // A inserts B and B inserts A, so following each insert would never end. Two calls mean that
    // the line of each block was drawn once and that the second visit to A was stopped. The budget
    // object lives in the loop body, so each regen type draws under a new one.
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
    // The cycle test above gets two lines with the same regen type because the reference it draws
    // is not stored in the block that it inserts. Here the block's record contains the drawn
    // reference itself, so even its line is left out.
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
        // The pointer has its own scope so that the record is no longer open for write when the
        // draws below read the block.
        TbDbObjectPointer<TbDbBlockTableRecord> record(block, TbDb::kForWrite);
        record->setIsInstanceworldDraw(true);
    }
    const TbDbObjectId id = append(new TbDbBlockReference(TbGePoint3d(0, 0, 0), block));

    // Without block-record display spaces (no view has a window) the block draws as any other.
    const std::vector<std::string> plain = draw(id, 4);
    EXPECT_EQ(plain, (std::vector<std::string> { "line (1,0,0) (1,1,0)", "line (5,0,0) (5,1,0)" }));

    // Opening the view is what gives the block records display spaces, even though it has no
    // window here. The draw has to happen before the view closes, so the calls are stored first
    // and checked afterwards.
    KvViewArx view;
    view.onCreateOpenGL();
    const std::vector<std::string> calls = draw(id, 4);
    view.onDestroyOpenGL();
    EXPECT_FALSE(KvViewArx::HasBlockRecordDisplaySpaces());
    // This has to stop the test, because front() and begin() + 1 below are undefined on an empty
    // vector.
    ASSERT_FALSE(calls.empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The coordinates of the selection line are left open.
    EXPECT_EQ(calls.front().rfind("SelectLine", 0), 0u) << calls.front();
    // The block's own line at x = 1 is missing from the calls, while the nested block's line at x
    // = 5 is still drawn.
    EXPECT_EQ(
        std::vector<std::string>(calls.begin() + 1, calls.end()), std::vector<std::string> { "line (5,0,0) (5,1,0)" });
}

TEST_F(BlockReferenceDrawTest, ClosingOneOfTwoViewsLeavesTheOthersSpacesInUse)
{
    const TbDbObjectId block = addBlock("B");
    addLine(block, 1);
    {
        TbDbObjectPointer<TbDbBlockTableRecord> record(block, TbDb::kForWrite);
        record->setIsInstanceworldDraw(true);
    }
    const TbDbObjectId id = append(new TbDbBlockReference(TbGePoint3d(0, 0, 0), block));
    // Each call draws again, so the answer reflects the views open at that moment. The empty check
    // comes first because front() needs an element.
    const auto drawsAsInstance = [&] {
        const std::vector<std::string> calls = draw(id, 4);
        return !calls.empty() && calls.front().rfind("SelectLine", 0) == 0;
    };

    KvViewArx first;
    KvViewArx second;
    first.onCreateOpenGL();
    second.onCreateOpenGL();
    EXPECT_TRUE(drawsAsInstance());
    // Either view may close first; the other still draws its references as instances.
    first.onDestroyOpenGL();
    EXPECT_TRUE(KvViewArx::HasBlockRecordDisplaySpaces());
    EXPECT_TRUE(drawsAsInstance());
    // Opening the first view again swaps the roles, so the next close removes the second view
    // while the first one stays.
    first.onCreateOpenGL();
    second.onDestroyOpenGL();
    EXPECT_TRUE(drawsAsInstance());
    // Closing a view twice takes it off once.
    second.onDestroyOpenGL();
    // The first view is still open here. If the second close of the same view counted again, the
    // number of open views would fall from 1 to 0 and the spaces would be gone too early.
    EXPECT_TRUE(KvViewArx::HasBlockRecordDisplaySpaces());
    first.onDestroyOpenGL();
    EXPECT_FALSE(KvViewArx::HasBlockRecordDisplaySpaces());
    EXPECT_FALSE(drawsAsInstance());
    {
        // A view destroyed while it holds spaces takes itself off.
        KvViewArx open;
        open.onCreateOpenGL();
        EXPECT_TRUE(KvViewArx::HasBlockRecordDisplaySpaces());
    }
    EXPECT_FALSE(KvViewArx::HasBlockRecordDisplaySpaces());
}

// Checks the depth factor seen by a line in the drawn block and by one in a block nested inside
// it. For a counter of 5 they are 0.1 and 0.01. At 2 and at 2000 both levels have the same factor.
TEST_F(BlockReferenceDrawTest, DepthFactorFollowsTheAppendCounter)
{
    struct Case {
        long counter;
        double outer;
        double nested;
    };
    for (const Case& c :
        { Case { 2, 1.0, 1.0 }, Case { 5, 0.1, 0.01 }, Case { 500, 0.01, 0.001 }, Case { 2000, 0.001, 0.001 } }) {
        // The counter is part of both block names, so each case works on new blocks and no numbers
        // carry over from the case before.
        const TbDbObjectId block = addBlock(("B" + std::to_string(c.counter)).c_str());
        auto* line = new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0));
        // Setting the number by hand gives a counter such as 2000 without appending that many
        // entities.
        Kv::SetEnityDrawOrder(line, c.counter);
        addTo(block, line);
        const TbDbObjectId outer = addBlock(("O" + std::to_string(c.counter)).c_str());
        addTo(outer, new TbDbBlockReference(TbGePoint3d(0, 0, 0), block));
        auto* outerLine = new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0));
        Kv::SetEnityDrawOrder(outerLine, c.counter);
        addTo(outer, outerLine);
        const TbDbObjectId id = append(new TbDbBlockReference(TbGePoint3d(0, 0, 0), outer));

        TbGiSubEntityTraitsImp traits(db.get(), nullptr, 1.0, false, nullptr);
        TraitsProbe geometry(nullptr, traits);
        TbGiWorldDrawImp worldDraw(&geometry, &traits, nullptr, static_cast<TbGiRegenType>(4), 0);
        TbDbObjectPointer<TbDbBlockReference> reference(id, TbDb::kForRead);
        EXPECT_TRUE(reference->worldDraw(&worldDraw));
        ASSERT_EQ(geometry.factors.size(), 2u) << c.counter;
        // The nested reference was added to the outer block before the outer line, and drawing
        // goes oldest first. So index 0 is the nested line and index 1 the outer one.
        EXPECT_NEAR(geometry.factors[1], c.outer, 1e-12) << c.counter;
        EXPECT_NEAR(geometry.factors[0], c.nested, 1e-12) << c.counter;
        // The traits outlive the draw, so block parameters left on them would carry over to
        // whatever is drawn with them next.
        EXPECT_EQ(traits.GetBlockDisplayParam(), nullptr) << "the block display parameters come back";
    }
}

TEST_F(BlockReferenceDrawTest, ClipLeavesOutsideEntitiesOutAndDrawsTheFrame)
{
    db->GetInteriorData()->SysVar()->SetSysVar(KvDabebaseSystemVariable::kXCLIPFRAME, 1L, false);
    const TbDbObjectId inner = addBlock("I");
    addTo(inner, new TbDbLine(TbGePoint3d(1, 1, 0), TbGePoint3d(2, 2, 0)));
    const TbDbObjectId block = addBlock("B");
    addTo(block, new TbDbLine(TbGePoint3d(2, 2, 0), TbGePoint3d(3, 3, 0)));
    // This line lies wholly beyond the 10 by 10 clip. If it were drawn, both the calls and the
    // ring counts would have an extra entry.
    addTo(block, new TbDbLine(TbGePoint3d(20, 20, 0), TbGePoint3d(21, 21, 0)));
    auto* nested = new TbDbBlockReference(TbGePoint3d(0, 0, 0), inner);
    nested->setColorIndex(5);
    const TbDbObjectId nestedId = addTo(block, nested);
    auto* reference = new TbDbBlockReference(TbGePoint3d(0, 0, 0), block);
    reference->setColorIndex(3);
    const TbDbObjectId id = append(reference);
    // The nested reference is clipped to 5 by 5 and the outer one to 10 by 10, both from the
    // origin. The different sizes tell the two frames apart in the calls.
    for (const auto& [clipped, size] : std::vector<std::pair<TbDbObjectId, double>> { { nestedId, 5 }, { id, 10 } }) {
        TbDbObjectPointer<TbDbBlockReference> open(clipped, TbDb::kForWrite);
        TbDbObjectPointer<TbDbSpatialFilter> filter(open->createSpatialFilter(), TbDb::kForWrite);
        ASSERT_NE(filter.object(), nullptr);
        TbArray<TbGePoint2d> points;
        for (const TbGePoint2d& p :
            { TbGePoint2d(0, 0), TbGePoint2d(size, 0), TbGePoint2d(size, size), TbGePoint2d(0, size) })
            points.append(p);
        filter->setBoundary(points);
    }

    void* handle = KvDisplay::InitDisplay(nullptr, KvDisplay::kModelSpace);
    {
        // The builder and the traits take the display handle, so they live in an inner scope that
        // ends before the handle is released.
        GraphUnitOpt builder(handle, true, -1);
        TbGiSubEntityTraitsImp traits(db.get(), handle, 1.0, false, nullptr);
        TraitsProbe geometry(&builder, traits);
        TbGiWorldDrawImp worldDraw(&geometry, &traits, nullptr, static_cast<TbGiRegenType>(4), 0);
        TbDbObjectPointer<TbDbBlockReference> open(id, TbDb::kForRead);
        EXPECT_TRUE(open->worldDraw(&worldDraw));

        // Each frame follows its boundary as the clip test keeps it (widened by its tolerance); the
        // nested reference draws its frame when it ends, before its parent's.
        const std::vector<std::string> expected = { "line (2,2,0) (3,3,0)", "line (1,1,0) (2,2,0)",
            "lineXCLIPFRAME (-0.0025,-0.0025) (5.0025,-0.0025)", "lineXCLIPFRAME (5.0025,-0.0025) (5.0025,5.0025)",
            "lineXCLIPFRAME (5.0025,5.0025) (-0.0025,5.0025)", "lineXCLIPFRAME (-0.0025,5.0025) (-0.0025,-0.0025)",
            "lineXCLIPFRAME (-0.005,-0.005) (10.005,-0.005)", "lineXCLIPFRAME (10.005,-0.005) (10.005,10.005)",
            "lineXCLIPFRAME (10.005,10.005) (-0.005,10.005)", "lineXCLIPFRAME (-0.005,10.005) (-0.005,-0.005)" };
        // The widening grows with the boundary: 0.0025 for a side of 5 and 0.005 for a side of 10,
        // which is 0.0005 of the side in both cases.
        EXPECT_EQ(geometry.calls, expected);
        // The clipped nested reference draws under its own clip and its parent's.
        EXPECT_EQ(geometry.rings, (std::vector<int> { 1, 2 }));
        // Each frame has four segments in the colour of its own reference. The last four show that
        // the parent's colour 3 is current again after the nested reference with colour 5 has
        // ended.
        EXPECT_EQ(geometry.frameColours, (std::vector<int> { 5, 5, 5, 5, 3, 3, 3, 3 }));
        EXPECT_EQ(traits.GetDisplayParam()->m_param.pClipPoints, nullptr) << "the clip points come back";
    }
    KvDisplay::Release(handle);
}

} // namespace
