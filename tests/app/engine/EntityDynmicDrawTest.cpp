// Drawing of dragged entities into a display of their own over a document.
#include "EngineObjectTest.h"

#include "app/engine/COcxDoc.h"
#include "app/engine/Korvel.h"
#include "app/engine/KorvelEntityDynmicDraw.h"
#include "app/engine/KvOcxObject.h"
#include "database/core/ArxData.h"
#include "database/core/ArxScopeGuards.h"
#include "database/core/TbCmColor.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/dimensions/TbDb2LineAngularDimension.h"
#include "database/dimensions/TbDbAlignedDimension.h"
#include "database/dimensions/TbDbRadialDimension.h"
#include "database/dimensions/TbDbRotatedDimension.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbLine.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "database/tables/TbDbTextStyleTableRecord.h"
#include "display/gi/EntityWorldDrawOption.h"
#include "display/gi/TbGiWorldDrawImp.h"
#include "display/view/KvDisplay.h"
#include "display/graphunit/GraphUnitOptForSearchSpace.h"
#include "display/store/SpaceData.h"
#include "display/view/KvViewData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Counts the live display handles around each test, so that a drag display outliving its document
// shows up as a failure.
class EntityDynmicDraw : public EngineObjectTest {
protected:
    EntityDynmicDraw()
        : EngineObjectTest("kvdrag")
    {
    }
    void SetUp() override
    {
        EngineObjectTest::SetUp();
        // Taken after the base set-up, so the count already includes the displays of the fixture's
        // own object. After tear-down these may be gone as well, which is why the check there is
        // for at most this number.
        handles = KvDisplay::LiveHandleCount();
    }
    void TearDown() override
    {
        EngineObjectTest::TearDown();
        // The document released the drag display with itself.
        EXPECT_LE(KvDisplay::LiveHandleCount(), handles);
    }

    COcxDoc* doc() const { return object->getDoc(); }
    KorvelEntityDynmicDraw* drag() const { return doc()->dynmicDraw(); }

    // Returns the id of a new layer with both the layer and its table closed again, so the tests
    // can set the id as current or give it to an entity without an open object in the way.
    TbDbObjectId addLayer(const char* name)
    {
        TbDbLayerTable* layers = nullptr;
        EXPECT_EQ(db()->getLayerTable(layers, TbDb::kForWrite), Kcad::eOk);
        auto* layer = new TbDbLayerTableRecord();
        layer->setName(name);
        TbDbObjectId id;
        EXPECT_EQ(layers->add(id, layer), Kcad::eOk);
        layer->close();
        layers->close();
        return id;
    }

    long handles = 0;
};

// Reads the pair of drag values that the status guard sets and restores in the shared ArxData
// instance.
std::pair<int, int> dragStatus()
{
    return { ArxData::Instance()->dimDragStatus[0], ArxData::Instance()->dimDragStatus[1] };
}

enum class Kind { kRotated, kAligned, kAngular, kRadial };

// Builds a dimension outside any database, owned by the caller. Whether its text sits at the
// default place or at a set one is chosen here because the drag status depends on it.
std::unique_ptr<TbDbDimension> dimension(Kind kind, bool textAtDefault)
{
    std::unique_ptr<TbDbDimension> made;
    switch (kind) {
    case Kind::kRotated:
        made = std::make_unique<TbDbRotatedDimension>();
        break;
    case Kind::kAligned:
        made = std::make_unique<TbDbAlignedDimension>();
        break;
    case Kind::kAngular:
        made = std::make_unique<TbDb2LineAngularDimension>();
        break;
    case Kind::kRadial:
        made = std::make_unique<TbDbRadialDimension>();
        break;
    }
    if (textAtDefault)
        made->useDefaultTextPosition();
    else
        made->useSetTextPosition();
    return made;
}

// Goes through class, text position and grip in one table. A result of {-1, -1} in the table
// stands for a null guard, as no row expects those values as a real status.
TEST_F(EntityDynmicDraw, DimensionDragStatusByClassGripAndTextPosition)
{
    struct Case {
        Kind kind;
        bool textAtDefault;
        int grip;
        // {-1, -1}: no status.
        std::pair<int, int> status;
    };
    const std::pair<int, int> none { -1, -1 };
    std::vector<Case> cases;
    // These three classes share one pattern. With the text at its default place grip 0 gives 4 and
    // grip 1 gives 5; the other valid grips, and every valid grip once the text was placed by
    // hand, give 2. The second value is 1 only for the angular dimension at grip 1. So an angular
    // one at grip 1 gives {5, 1} by default and {2, 1} with set text. Grips 4 and -1 lie outside
    // the range.
    for (const Kind kind : { Kind::kRotated, Kind::kAligned, Kind::kAngular }) {
        const int angular = kind == Kind::kAngular ? 1 : 0;
        cases.push_back({ kind, true, 0, { 4, 0 } });
        cases.push_back({ kind, true, 1, { 5, angular } });
        cases.push_back({ kind, true, 2, { 2, 0 } });
        cases.push_back({ kind, true, 3, { 2, 0 } });
        cases.push_back({ kind, false, 0, { 2, 0 } });
        cases.push_back({ kind, false, 1, { 2, angular } });
        cases.push_back({ kind, false, 2, { 2, 0 } });
        cases.push_back({ kind, false, 3, { 2, 0 } });
        cases.push_back({ kind, true, 4, none });
        cases.push_back({ kind, true, -1, none });
    }
    // A radial dimension gets no status even for grips that are valid for the other classes.
    cases.push_back({ Kind::kRadial, true, 0, none });
    cases.push_back({ Kind::kRadial, false, 1, none });

    // An outer guard sets values that no case produces, so a restored status can be told from one
    // left over or reset to zero.
    CSetDimDragStatus outer(7, 8);
    for (const Case& c : cases) {
        const std::unique_ptr<TbDbDimension> entity = dimension(c.kind, c.textAtDefault);
        // The returned guard belongs to the caller. The status holds as long as the guard lives,
        // and destroying it puts back the values from before.
        std::unique_ptr<CSetDimDragStatus> status(
            KorvelEntityDynmicDraw::ProcDimEntityDragStatus(entity.get(), c.grip));
        const std::string label = std::to_string(int(c.kind)) + " " + std::to_string(c.textAtDefault) + " "
            + std::to_string(c.grip);
        if (c.status == none) {
            EXPECT_EQ(status, nullptr) << label;
            continue;
        }
        ASSERT_NE(status, nullptr) << label;
        EXPECT_EQ(dragStatus(), c.status) << label;
        // Dropped before the next case, so every case starts from the outer 7 and 8.
        status.reset();
        EXPECT_EQ(dragStatus(), std::make_pair(7, 8)) << label;
    }
    TbDbLine line;
    // Other entities and a null pointer give no guard; neither is an error.
    EXPECT_EQ(KorvelEntityDynmicDraw::ProcDimEntityDragStatus(&line, 0), nullptr);
    EXPECT_EQ(KorvelEntityDynmicDraw::ProcDimEntityDragStatus(nullptr, 0), nullptr);

    // The draw restores the status it found.
    drag()->readyWorldDraw(0, 0, 0);
    const std::unique_ptr<TbDbDimension> dragged = dimension(Kind::kAngular, true);
    // An angular dimension at grip 1 sets {5, 1} while it is drawn. Afterwards the outer values
    // must be back, so the draw cannot leave its guard behind.
    drag()->worldDrawEntity(dragged.get(), false, 1);
    EXPECT_EQ(dragStatus(), std::make_pair(7, 8));
}

TEST_F(EntityDynmicDraw, PreparationKeepsTheDisplayAndReplacesTheDrawing)
{
    // Before any preparation nothing is drawn.
    TbDbLine early(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 1, 0));
    drag()->worldDrawEntity(&early, true, -1);
    // The call asked for current properties, yet the text style is still null: a draw without
    // preparation leaves the entity untouched as well as undrawn.
    EXPECT_TRUE(early.textStyle().isNull());
    EXPECT_FALSE(drag()->isDrawn());
    EXPECT_EQ(drag()->displayHandle(), nullptr);

    // The document's view shows a quarter of a unit per pixel.
    KvViewData* own = KvDisplay::GetViewData(doc()->DisplayHandle());
    bool regen = false;
    // Zooms to a window with its corner at the origin and as many units wide as the view has
    // pixels times the wanted size. A view 1000 pixels wide at 0.25 would show 250 units. A failed
    // assertion in here leaves only the lambda, not the test.
    auto showPixel = [&](double pixel) {
        ASSERT_TRUE(own->ZoomW(
            TbGePoint3d(0, 0, 0), TbGePoint3d(pixel * own->GetVxlong(), pixel * own->GetVylong(), 0), regen));
        ASSERT_NEAR(own->m_dPixelSize, pixel, 1e-12);
    };
    showPixel(0.25);
    drag()->readyWorldDraw(7, 1, 2);
    void* handle = drag()->displayHandle();
    ASSERT_NE(handle, nullptr);
    // The drag display takes over the scale the document's view has at the first preparation.
    EXPECT_NEAR(KvDisplay::GetViewData(handle)->m_dPixelSize, 0.25, 1e-12);
    EXPECT_EQ(drag()->drawOption()->GetWorldDraw()->regenType(), TbGiRegenType(11));
    // The first argument of the preparation arrives as the flag of the world draw; the other two
    // become its current position, as checked further down.
    EXPECT_EQ(drag()->drawOption()->GetWorldDraw()->flag(), 7);
    drag()->worldDrawEntity(&early, false, -1);
    EXPECT_TRUE(drag()->isDrawn());

    // A second preparation keeps the handle and what it sees, with a new drawing.
    showPixel(4.0);
    // The document's view has moved to 4 units per pixel by now, but the kept drag display stays
    // at 0.25. Only the flag, the position and the drawn state start afresh.
    drag()->readyWorldDraw(9, 3, 4);
    EXPECT_EQ(drag()->displayHandle(), handle);
    EXPECT_NEAR(KvDisplay::GetViewData(handle)->m_dPixelSize, 0.25, 1e-12);
    EXPECT_EQ(drag()->drawOption()->GetWorldDraw()->flag(), 9);
    EXPECT_EQ(drag()->drawOption()->GetWorldDraw()->getCurrentPostion().x, 3.0);
    EXPECT_EQ(drag()->drawOption()->GetWorldDraw()->getCurrentPostion().y, 4.0);
    EXPECT_FALSE(drag()->isDrawn());
}

TEST_F(EntityDynmicDraw, CurrentPropertiesAndTextStyle)
{
    const TbDbObjectId current = addLayer("Current");
    const TbDbObjectId own = addLayer("Own");
    // The current layer, colour and line weight are set to values the test lines do not have, so a
    // property taken over can be told from one left alone.
    ASSERT_EQ(db()->setClayer(current), Kcad::eOk);
    TbCmColor colour;
    colour.setColorIndex(3);
    ASSERT_EQ(db()->setCecolor(colour), Kcad::eOk);
    ASSERT_EQ(db()->setCelweight(TbDb::LineWeight(50)), Kcad::eOk);
    // With a null style in the database the comparisons below would hold even if nothing had been
    // filled in.
    ASSERT_FALSE(db()->textstyle().isNull());

    drag()->readyWorldDraw(0, 0, 0);
    TbDbLine kept(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0));
    kept.setLayer(own);
    drag()->worldDrawEntity(&kept, false, -1);
    // Without current properties only a missing text style is filled in.
    EXPECT_EQ(kept.layerId(), own);
    EXPECT_EQ(kept.textStyle(), db()->textstyle());

    TbDbLine taking(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0));
    taking.setLayer(own);
    // The second argument asks for the current properties, and here they replace even the layer
    // that was set on purpose just before.
    drag()->worldDrawEntity(&taking, true, -1);
    EXPECT_EQ(taking.layerId(), current);
    EXPECT_EQ(taking.linetypeId(), db()->celtype());
    EXPECT_EQ(taking.textStyle(), db()->textstyle());
    EXPECT_EQ(taking.colorIndex(), 3);
    EXPECT_EQ(taking.lineWeight(), TbDb::LineWeight(50));
}

TEST_F(EntityDynmicDraw, PaintShowsOnlyWhatWasDrawn)
{
    // The counter is read through a static call and may already have a value, so the test compares
    // with its start and not with zero.
    const long start = KvDisplay::DynmicDrawDisplayCount();
    doc()->onPaintEvent();
    drag()->readyWorldDraw(0, 0, 0);
    // Painted once without a preparation and once prepared but with nothing drawn; neither may
    // count as a display.
    doc()->onPaintEvent();
    EXPECT_EQ(KvDisplay::DynmicDrawDisplayCount(), start);

    TbDbLine line(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0));
    drag()->worldDrawEntity(&line, false, -1);
    doc()->onPaintEvent();
    EXPECT_EQ(KvDisplay::DynmicDrawDisplayCount(), start + 1);

    // Emptying the display keeps the drawing ready.
    drag()->clearDisplay();
    doc()->onPaintEvent();
    EXPECT_EQ(KvDisplay::DynmicDrawDisplayCount(), start + 1);
    ASSERT_NE(drag()->drawOption(), nullptr);
    // Drawn again without another preparation, which works because clearDisplay left the draw
    // option in place.
    drag()->worldDrawEntity(&line, false, -1);
    doc()->onPaintEvent();
    EXPECT_EQ(KvDisplay::DynmicDrawDisplayCount(), start + 2);

    // Clearing the data drops display and drawing: nothing is shown until drawn again.
    drag()->clearData();
    EXPECT_EQ(drag()->displayHandle(), nullptr);
    EXPECT_EQ(drag()->drawOption(), nullptr);
    doc()->onPaintEvent();
    // With the draw option gone this draw is ignored, so the paint that follows has nothing to
    // show. A new readyWorldDraw is needed first.
    drag()->worldDrawEntity(&line, false, -1);
    doc()->onPaintEvent();
    EXPECT_EQ(KvDisplay::DynmicDrawDisplayCount(), start + 2);

    // So does a database emptied and built again.
    drag()->readyWorldDraw(0, 0, 0);
    drag()->worldDrawEntity(&line, false, -1);
    // The drag display must not outlive the content it was prepared for, so rebuilding the
    // database drops it without a call to clearData.
    db()->ReInit();
    EXPECT_EQ(drag()->displayHandle(), nullptr);
    doc()->onPaintEvent();
    EXPECT_EQ(KvDisplay::DynmicDrawDisplayCount(), start + 2);
}

// The units drawn in one drag pass follow each other from the builder's last one.
size_t drawnUnits(const KorvelEntityDynmicDraw& drag)
{
    // Walks backwards from the last unit to the one without a predecessor. If nothing was drawn
    // there is no last unit and the count is 0.
    size_t count = 0;
    for (const SpaceData::stuGraphUnit* unit = drag.builder()->GetLastGraphUnitData(); unit != nullptr;
         unit = unit->pPrevious)
        ++count;
    return count;
}

TEST_F(EntityDynmicDraw, DraggedBlockReferenceStopsAtTheBudget)
{
    TbDbBlockTable* table = nullptr;
    ASSERT_EQ(db()->getSymbolTable(table, TbDb::kForWrite), Kcad::eOk);
    auto* block = new TbDbBlockTableRecord();
    block->setName("Many");
    TbDbObjectId blockId;
    ASSERT_EQ(table->add(blockId, block), Kcad::eOk);
    table->close();
    // One line more than the 500 that the budget lets through, so the limit is reached inside the
    // block.
    for (int i = 0; i < 501; ++i) {
        auto* line = new TbDbLine(TbGePoint3d(i, 0, 0), TbGePoint3d(i, 10, 0));
        TbDbObjectId id;
        ASSERT_EQ(block->appendAcDbEntity(id, line), Kcad::eOk);
        line->close();
    }
    // The block stays open for writing while the lines are added and is closed before the
    // reference to it is drawn.
    block->close();

    // The reference lives on the stack and is never added to a space; the drag draw takes it as it
    // is.
    TbDbBlockReference reference(TbGePoint3d(0, 0, 0), blockId);
    drag()->readyWorldDraw(0, 0, 0);
    drag()->worldDrawEntity(&reference, false, -1);
    EXPECT_TRUE(drag()->isDrawn());
    // 500 lines, and the outline over the extents, a lightweight polyline drawn through the draw
    // option too.
    EXPECT_GT(drawnUnits(*drag()), 500u);
    // The budget ends with the draw.
    EXPECT_TRUE(KvArxTmpGraphUnitCount::IsBlockReferenceForDragDisplayEntityNum());
}

} // namespace
