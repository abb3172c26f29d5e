/*
 * Drives zooming, regeneration and the building of a view's drawing store on a live document. A
 * typical test adds entities to the database, calls a zoom or build function, then reads the
 * current viewport record back or asks the store which entity ids lie in a rectangle. The
 * fixture's document, database and display handle are shared by the steps of a test, so each step
 * starts from the record and store the previous one left. Zooms write their window into the
 * viewport record and report whether a regeneration is needed, while builds replace the contents
 * of the store. The closing tests check plain forwarding, to a file service and to the current
 * child of a composite.
 */
#include "tests/database/core/DbTestDocument.h"
#include "tests/database/core/FakeDwgService.h"
#include "tests/display/DisplayDocumentTest.h"

#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbPoint.h"
#include "database/tables/KvDatabaseBound.h"
#include "database/tables/TbDbAbstractViewTableRecordImp.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "database/tables/TbDbViewport.h"
#include "database/tables/TbDbViewportTableRecord.h"
#include "display/KvDispalyTable.h"
#include "display/store/SpaceData.h"
#include "display/store/SpaceDataForGet.h"
#include "display/view/KvBulidSpaceDataOpt.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvDwgServices.h"
#include "display/view/KvLayoutViewportComposite.h"
#include "display/view/KvRegen.h"
#include "display/view/KvViewData.h"
#include "display/view/KvZoom.h"
#include "geometry/facade/TbGeMatrix2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

    namespace
{

    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    // The tolerance is relative with a small fixed part, so an expected 0 still has some room: for
    // 100 it is about 1e-7, for 0 it is 1e-12.
    void expectNear(double actual, double expected, const char* what)
    {
        EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-9 + 1e-12) << what;
    }

    // A document with its working database and a view of width x height pixels whose model layout has
    // the current display handle.
    class RegenZoomTest : public DisplayDocumentTest {
    protected:
        // Looked up by handle on each call, so a test that restarts the document or changes handle
        // does not work with old view data.
        KvViewData* view() const { return KvDisplay::GetViewData(handle); }

        // The current viewport record as it stands.
        struct Record {
            TbGePoint2d centre;
            double width = 0;
            double height = 0;
            bool regenOnUpdate = false;
            bool needRegen = false;
        };
        // Copies the values out while the record is open for read. The opening object is local, so
        // it is gone before the test calls the next zoom, which has to write the same record.
        Record record() const
        {
            TbDbObjectPointerBase<TbDbViewportTableRecord> open(db->getCurrentViewportId(), TbDb::kForRead);
            EXPECT_EQ(open.openStatus(), Kcad::eOk);
            Record r;
            // A failed open is reported by the expectation above and gives a record of default
            // values, so the caller goes on without touching a record that is not open.
            if (open.openStatus() != Kcad::eOk)
                return r;
            r.centre = open->centerPoint();
            r.width = open->width();
            r.height = open->height();
            r.regenOnUpdate = open->viewImp()->isRegenOnUpDisplay();
            r.needRegen = open->viewImp()->isNeedRegen();
            return r;
        }
    };

    // Records what the four whole-file forwards hand it and answers with a set value.
    class RecordingDwg : public FakeDwgService {
    public:
        bool DwgToPdf(const char* source, const char* output, const char* title, double paperHeight, double paperWidth,
            bool allLayouts, std::map<std::string, std::string>* parameters) override
        {
            // Joined with bars, one comparison covers all three texts and their order. None of
            // them may be null, since they are turned into strings here.
            seen = std::string(source) + "|" + output + "|" + title;
            numbers = { paperHeight, paperWidth };
            flag = allLayouts;
            options = parameters;
            return answer;
        }
        bool DwgDxfInterconvert(const char* source, const char* target) override
        {
            seen = std::string(source) + "|" + target;
            return answer;
        }
        // Stores the value result had on entry and does not write to it, so a test can tell
        // whether the caller's option reached the service.
        bool ProcTzFile(const char* path, bool& result) override
        {
            seen = path;
            flag = result;
            return answer;
        }
        // Only the address is kept and nothing is read through it, which lets a test pass a
        // pointer that has no real request behind it.
        bool DwgToSVG(const Kv::stuExportSVG* request) override
        {
            svg = request;
            return answer;
        }

        bool answer = false;
        std::string seen;
        std::vector<double> numbers;
        bool flag = false;
        std::map<std::string, std::string>* options = nullptr;
        const Kv::stuExportSVG* svg = nullptr;
    };

} // namespace

TEST_F(RegenZoomTest, BoundsOfASpace)
{
    // Starting from 7 shows that the zeros were written by the call: a failure clears all six
    // values instead of leaving them alone.
    double v[6] = { 7, 7, 7, 7, 7, 7 };
    EXPECT_FALSE(Kv::GetTbDbDatabaseBound(nullptr, v[0], v[1], v[2], v[3], v[4], v[5], TbDbObjectId::kNull));
    for (double value : v)
        EXPECT_EQ(value, 0.0);
    std::fill(std::begin(v), std::end(v), 7.0);
    // A space without entities has no bounds and is answered like a null database, with false and
    // zeros.
    EXPECT_FALSE(Kv::GetTbDbDatabaseBound(db, v[0], v[1], v[2], v[3], v[4], v[5], db->modelSpace()));
    for (double value : v)
        EXPECT_EQ(value, 0.0);
    add(new TbDbLine(TbGePoint3d(1, 2, 0), TbGePoint3d(3, 4, 0)));
    // A null space is the current one; the origin is not taken in.
    EXPECT_TRUE(Kv::GetTbDbDatabaseBound(db, v[0], v[1], v[2], v[3], v[4], v[5], TbDbObjectId::kNull));
    // The lower corner comes first, then the upper one. Had the origin been taken in, the first
    // two values would be 0 rather than 1 and 2.
    const double expected[6] = { 1, 2, 0, 3, 4, 0 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(v[i], expected[i]) << i;
}

TEST_F(RegenZoomTest, ZoomToTheExtents)
{
    // An empty space: nothing zooms and the record stays.
    const Record before = record();
    // Set to true beforehand to show that a zoom which does nothing still clears the flag.
    bool needRegen = true;
    EXPECT_FALSE(Kv::ZoomE(doc(), needRegen, true, false));
    EXPECT_FALSE(needRegen);
    const Record after = record();
    EXPECT_EQ(after.centre, before.centre);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);

    // One point: the window (4.9999, 4.9999)-(5.0001, 5.0001); the view's height limits the fit, so
    // only it grows, by a tenth (below two pixels of the view as it stood).
    auto* point = new TbDbPoint();
    point->setPosition(TbGePoint3d(5, 5, 0));
    add(point);
    EXPECT_TRUE(Kv::ZoomE(doc(), needRegen, true, false));
    const Record shown = record();
    expectNear(shown.centre.x, 5.0, "centre x");
    expectNear(shown.centre.y, 5.0, "centre y");
    // The window is 0.0002 high; a tenth more gives 0.00022. The width then follows the view's
    // 1700 to 1200 proportions, about 0.000312.
    expectNear(shown.height, 0.00022, "height");
    expectNear(shown.width, 0.00022 * 1700 / 1200, "width");
}

TEST_F(RegenZoomTest, ZoomWindowWritesTheRecordBack)
{
    // The counter is not reset for this test, so later checks compare with this starting value and
    // not with zero.
    const long regenerations = Kv::RegenCount();
    bool needRegen = true;
    ASSERT_TRUE(Kv::ZoomW(0, 0, 0, 100, 50, 0, doc(), &needRegen, false));
    Record shown = record();
    expectNear(shown.centre.x, 50, "centre x");
    expectNear(shown.centre.y, 25, "centre y");
    expectNear(shown.width, 100, "width");
    // The 100 x 50 window allows 1700 / 100 = 17 pixels a unit across and 1200 / 50 = 24 up. The
    // smaller one wins so that everything fits, and the height becomes 1200 / 17, about 70.6.
    expectNear(shown.height, 1200.0 / 17.0, "height");
    EXPECT_TRUE(shown.regenOnUpdate) << "set again on return";
    EXPECT_EQ(needRegen, shown.needRegen);
    EXPECT_EQ(Kv::RegenCount(), regenerations);

    // Corners in any order give the same record.
    ASSERT_TRUE(Kv::ZoomW(100, 0, 7, 0, 50, -3, doc(), nullptr, false));
    const Record swapped = record();
    EXPECT_EQ(swapped.centre, shown.centre);
    EXPECT_EQ(swapped.width, shown.width);
    EXPECT_EQ(swapped.height, shown.height);

    // Far outside the index square: with regenNow the regeneration runs once, during the update.
    ASSERT_TRUE(Kv::ZoomW(1e9, 1e9, 0, 1e9 + 100, 1e9 + 50, 0, doc(), &needRegen, true));
    // One regeneration and no more, and the need is settled in both places: in the returned flag
    // and in the record.
    EXPECT_EQ(Kv::RegenCount(), regenerations + 1);
    EXPECT_FALSE(needRegen);
    EXPECT_FALSE(record().needRegen);
    // Without it the need is reported and left to the caller.
    ASSERT_TRUE(Kv::ZoomW(0, 0, 0, 100, 50, 0, doc(), &needRegen, false));
    EXPECT_TRUE(needRegen);
    EXPECT_TRUE(record().needRegen);
    EXPECT_EQ(Kv::RegenCount(), regenerations + 1);

    // Windows that would put values that are not numbers into the saved record are refused.
    const Record kept = record();
    bool flag = false;
    EXPECT_FALSE(Kv::ZoomWImp(kNaN, 0, 10, 10, handle, flag, false, false));
    EXPECT_FALSE(Kv::ZoomWImp(0, 0, std::numeric_limits<double>::infinity(), 10, handle, flag, false, false));
    EXPECT_FALSE(Kv::ZoomWImp(3, 4, 3, 4, handle, flag, false, false)) << "no width and no height";
    const Record still = record();
    EXPECT_EQ(still.centre, kept.centre);
    EXPECT_EQ(still.width, kept.width);
    EXPECT_EQ(still.height, kept.height);
}

TEST_F(RegenZoomTest, MarginGrowsTheLimitingSideByAtMostTwoPixels)
{
    // The fixture's document and session are ended before another start, with the document going
    // first while the session is still up. The new view of 1000 x 500 pixels makes the height the
    // limiting side for a square window.
    document.reset();
    Kv::UnInitArx();
    start(1000, 500);
    bool needRegen = false;
    // 500/100 < 1000/100: the height limits; a fresh view reports one unit a pixel.
    ASSERT_TRUE(Kv::ZoomWImp(0, 0, 100, 100, handle, needRegen, true, false));
    // A tenth of 100 would be 10 units, but two pixels at one unit a pixel are only 2, and the
    // smaller growth is used: 102. The width is 102 x 1000 / 500 = 204.
    expectNear(record().height, 102, "height");
    expectNear(record().width, 204, "width");
}

TEST_F(RegenZoomTest, ScaleCentreAndOffset)
{
    // A window of 170 x 120 has the same proportions as the 1700 x 1200 view, so it fits unchanged
    // at 0.1 units a pixel and keeps the sums below simple.
    ASSERT_TRUE(Kv::ZoomW(0, 0, 0, 170, 120, 0, doc(), nullptr, false));
    const Record start = record();
    // A scale as small as 1e-6 is refused just like one that is not a number, and the record
    // stays.
    EXPECT_FALSE(Kv::ZoomScale(1e-6, doc(), nullptr, false));
    EXPECT_FALSE(Kv::ZoomScale(kNaN, doc(), nullptr, false));
    EXPECT_EQ(record().width, start.width);
    // The factor multiplies the window shown, not the drawing: 2 makes the width go from 170 to
    // 340, so things appear half as large.
    ASSERT_TRUE(Kv::ZoomScale(2, doc(), nullptr, false));
    Record scaled = record();
    expectNear(scaled.width, 2 * start.width, "width");
    expectNear(scaled.height, 2 * start.height, "height");
    expectNear(scaled.centre.x, start.centre.x, "centre x");
    expectNear(scaled.centre.y, start.centre.y, "centre y");

    ASSERT_TRUE(Kv::ZoomCenter(10, 20, doc()));
    Record centred = record();
    expectNear(centred.centre.x, 10, "centre x");
    expectNear(centred.centre.y, 20, "centre y");
    expectNear(centred.width, scaled.width, "width kept");
    // 0.2 units a pixel: 100 pixels right and 50 up.
    ASSERT_TRUE(Kv::ZoomOffset(100, 50, doc()));
    centred = record();
    expectNear(centred.centre.x, 30, "offset x");
    expectNear(centred.centre.y, 30, "offset y");

    EXPECT_FALSE(Kv::ZoomCenter(kNaN, 0, doc()));
    EXPECT_FALSE(Kv::ZoomOffset(0, kNaN, doc()));
    // Without a current display handle nothing is read or written.
    document->DisplayTable()->SetCurDisplayData(nullptr);
    EXPECT_FALSE(Kv::ZoomScale(2, doc(), nullptr, false));
    EXPECT_FALSE(Kv::ZoomCenter(1, 1, doc()));
    EXPECT_FALSE(Kv::ZoomOffset(1, 1, doc()));
    expectNear(record().centre.x, 30, "unchanged");
}

TEST_F(RegenZoomTest, SpaceBuildChoosesTheEntitiesShown)
{
    const TbDbObjectId frozen = addLayer("ICE", true);
    // Makes an upright line one unit long at x and returns its id as a plain number, the form in
    // which idsIn reports what was drawn. A null layer leaves the line on the layer a new entity
    // starts with.
    auto line = [&](double x, TbDbObjectId layer = TbDbObjectId::kNull, bool visible = true,
                    TbDbObjectId owner = TbDbObjectId::kNull) {
        auto* made = new TbDbLine(TbGePoint3d(x, 0, 0), TbGePoint3d(x, 1, 0));
        if (!layer.isNull())
            made->setLayer(layer, false);
        if (!visible)
            made->setVisibility(TbDb::kInvisible, false);
        return add(made, owner).asOldId();
    };
    const long long shown = line(50);
    line(60, frozen);                     // on a frozen layer: left out
    line(70, TbDbObjectId::kNull, false); // invisible: left out
    TbDbObjectId model = db->modelSpace();
    // The second argument is the block record to build and the third the space it is seen from.
    // Here both are the model, so the ordinary rules for frozen layers apply.
    ASSERT_TRUE(KvBulidSpaceDataOpt::Do(handle, model, model, true, nullptr, false, 0, nullptr, 1, nullptr));
    // The rectangle covers x = 50, 60 and 70 alike, so the lines missing from the answer were left
    // out by the build and not by the query.
    const std::set<long long> drawn = idsIn(handle, -100, -100, 200, 200);
    EXPECT_EQ(drawn, std::set<long long> { shown });
    EXPECT_EQ(KvDisplay::GetSpaceData(handle)->CheckInvariants(), "");

    // Viewports of a sheet show the model behind them (found by the crossing query, which meets
    // the line's selection line), whether their layer is frozen or they are invisible; a line on
    // the frozen layer is not drawn. Each sheet holds one viewport, so units on it tell that its
    // viewport was drawn.
    {
        // These are the ends of the line at x = 50 in document coordinates. They are moved into
        // logic coordinates because the units of the store are kept in those.
        TbGePoint3d a(50, 0, 0);
        TbGePoint3d b(50, 1, 0);
        a.transformBy(view()->m_matDocToLogic);
        b.transformBy(view()->m_matDocToLogic);
        SpaceData::stuGraphUnit* unit = nullptr;
        ASSERT_TRUE(KvDisplay::GetSpaceData(handle)->BulidGraphUnitNew(
            nullptr, 0, unit, a.x, a.y, b.x, b.y, shown, true, nullptr, false, false, 0));
        // calloc leaves every field of the record zero. BulidSelectLine ties it to the unit and
        // the store takes the unit, so the test frees neither.
        auto* record = static_cast<SpaceData::stuSelectLinePropery*>(std::calloc(1, sizeof(SpaceData::stuSelectLinePropery)));
        SpaceData::BulidSelectLine(unit, nullptr, record);
        KvDisplay::GetSpaceData(handle)->AddGraphUnit(unit);
    }
    // Makes a sheet holding a single viewport. Its 100 paper units show 200 model units, half
    // scale around the target (50, 50), so the model line at x = 50 falls well inside it.
    auto sheetWithViewport = [&](const char* name, TbDbObjectId layer, bool visible) {
        const TbDbObjectId sheet = addBlock(name);
        auto* made = new TbDbViewport();
        made->setWidth(100);
        made->setHeight(100);
        made->setViewHeight(200);
        made->setViewTarget(TbGePoint3d(50, 50, 0));
        made->setCenterPoint(TbGePoint3d(10, 20, 0));
        made->setOn();
        made->setLayer(layer, false);
        if (!visible)
            made->setVisibility(TbDb::kInvisible, false);
        add(made, sheet);
        return sheet;
    };
    // The sheets are built into a paper space display of their own, made current for the loop, so
    // the model's store keeps its contents and can be compared with drawn further down. The
    // model's handle is made current again after the loop.
    void* paper = document->DisplayTable()->CreateRecord(document->View(), KvDisplay::kPaperSpace);
    document->DisplayTable()->SetCurDisplayData(paper);
    for (TbDbObjectId sheet : { sheetWithViewport("ICE SHEET", frozen, true),
             sheetWithViewport("HIDDEN SHEET", db->zeroLayerId(), false) }) {
        // Added before the build, so its absence from the result comes from the frozen layer and
        // not from the order of the steps.
        const long long iceLine = line(0, frozen, true, sheet);
        ASSERT_TRUE(KvBulidSpaceDataOpt::Do(paper, sheet, sheet, true, nullptr, false, 0, nullptr, 1, nullptr));
        const std::set<long long> onSheet = idsIn(paper, -100, -100, 200, 200);
        EXPECT_FALSE(onSheet.empty());
        EXPECT_FALSE(onSheet.count(iceLine));
    }
    document->DisplayTable()->SetCurDisplayData(handle);

    // What is not a block record leaves the store as it was.
    TbDbObjectId layer = frozen;
    EXPECT_FALSE(KvBulidSpaceDataOpt::Do(handle, layer, layer, true, nullptr, false, 0, nullptr, 1, nullptr));
    TbDbObjectId dictionary = db->layoutDictionaryId();
    EXPECT_FALSE(KvBulidSpaceDataOpt::Do(handle, dictionary, model, true, nullptr, false, 0, nullptr, 1, nullptr));
    // Two refused builds have run by now, one given a layer and one a dictionary. The store still
    // holds the first build's result, so the check of the record comes before the store is
    // emptied.
    EXPECT_EQ(idsIn(handle, -100, -100, 200, 200), drawn);

    // An empty block record: an empty store.
    TbDbObjectId empty = addBlock("EMPTY");
    // Unlike a refusal, a successful build replaces what was there: the line drawn before is gone.
    EXPECT_TRUE(KvBulidSpaceDataOpt::Do(handle, empty, empty, true, nullptr, false, 0, nullptr, 1, nullptr));
    EXPECT_TRUE(idsIn(handle, -100, -100, 200, 200).empty());

    // With a null handle the answer is true as well, so true does not prove that an index was
    // rebuilt.
    EXPECT_TRUE(KvBulidSpaceDataOpt::DoRebuildSearchSpace(nullptr, TbGeMatrix2d()));
}

TEST_F(RegenZoomTest, SpaceBuildSeenFromAnotherSpace)
{
    // Layer "0" frozen: its entities hide in their own space, not seen from another. (Attribute
    // definitions, left out seen from another space, draw nothing here while texts have no font.)
    {
        // The inner block closes the layer again before any build has to read it; left open for
        // write it could stand in their way.
        TbDbObjectPointer<TbDbLayerTableRecord> zero(db->zeroLayerId(), TbDb::kForWrite);
        zero->setIsFrozen(true);
    }
    TbDbObjectId block = addBlock("PART");
    auto* onZero = new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(10, 10, 0));
    onZero->setLayer(db->zeroLayerId(), false);
    const long long zeroLine = add(onZero, block).asOldId();
    TbDbObjectId model = db->modelSpace();
    // The two builds differ only in the third argument. Seen from its own space the block hides
    // the line on frozen layer "0"; seen from the model it shows it.
    ASSERT_TRUE(KvBulidSpaceDataOpt::Do(handle, block, block, true, nullptr, false, 0, nullptr, 1, nullptr));
    EXPECT_FALSE(idsIn(handle, -100, -100, 200, 200).count(zeroLine));
    ASSERT_TRUE(KvBulidSpaceDataOpt::Do(handle, block, model, true, nullptr, false, 0, nullptr, 1, nullptr));
    EXPECT_TRUE(idsIn(handle, -100, -100, 200, 200).count(zeroLine));
}

// The listed entities alone are drawn, those on frozen layers left out; the block record must be
// one.
TEST_F(RegenZoomTest, SpaceBuildOfListedEntities)
{
    const TbDbObjectId frozen = addLayer("ICE", true);
    const TbDbObjectId first = add(new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(10, 10, 0)));
    // This line is on a visible layer but not in the list, so its absence below shows that the
    // list, not the space, decides what is drawn.
    add(new TbDbLine(TbGePoint3d(20, 0, 0), TbGePoint3d(30, 10, 0)));
    auto* cold = new TbDbLine(TbGePoint3d(40, 0, 0), TbGePoint3d(50, 10, 0));
    cold->setLayer(frozen, false);
    const TbDbObjectId onIce = add(cold);
    TbArray<TbDbObjectId> listed;
    listed.append(first);
    listed.append(onIce);
    TbDbObjectId model = db->modelSpace();
    // The call succeeds although one of the two listed entities is dropped for its frozen layer,
    // so true does not mean that all of them were drawn.
    EXPECT_TRUE(KvBulidSpaceDataOpt::DoEntitys(handle, listed, model, model, true, 1.0, 2.0));
    EXPECT_EQ(idsIn(handle, -100, -100, 200, 200), std::set<long long> { first.asOldId() });
    TbDbObjectId layer = frozen;
    // A layer id where the block record belongs makes the build fail before the store is touched:
    // the line from the call above is still there.
    EXPECT_FALSE(KvBulidSpaceDataOpt::DoEntitys(handle, listed, layer, model, true, 1.0, 2.0));
    EXPECT_EQ(idsIn(handle, -100, -100, 200, 200), std::set<long long> { first.asOldId() });
}

TEST_F(RegenZoomTest, RegenerationOfALayout)
{
    const long long first = add(new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(10, 10, 0))).asOldId();
    const long before = Kv::RegenCount();
    // A null layout id stands for the current layout, which LastRegenLayoutId then reports.
    EXPECT_TRUE(Kv::Regen(doc(), -1, TbDbObjectId::kNull, true));
    EXPECT_EQ(Kv::RegenCount(), before + 1);
    EXPECT_EQ(Kv::LastRegenLayoutId(), db->currentLayoutId());
    EXPECT_EQ(idsIn(handle, -100, -100, 200, 200), std::set<long long> { first });
    EXPECT_FALSE(view()->m_bPaperSpace);

    // An id that is no layout: the display stays.
    EXPECT_FALSE(Kv::Regen(doc(), -1, db->modelSpace(), true));
    EXPECT_EQ(idsIn(handle, -100, -100, 200, 200), std::set<long long> { first });

    // Re-centring the index keeps the units and moves their logic boxes with the frame.
    const long searches = Kv::RegenSearchSapceCount();
    // Moves the view away from the line without regenerating. The re-centring that follows has its
    // own counter, and the same rectangle must still find the line, now outside the window shown.
    ASSERT_TRUE(Kv::ZoomW(1000, 1000, 0, 1100, 1100, 0, doc(), nullptr, false));
    EXPECT_TRUE(Kv::RegenSearchSapce(doc(), -1));
    EXPECT_EQ(Kv::RegenSearchSapceCount(), searches + 1);
    EXPECT_EQ(idsIn(handle, -100, -100, 200, 200), std::set<long long> { first });
    EXPECT_EQ(KvDisplay::GetSpaceData(handle)->CheckInvariants(), "");
}

TEST(DwgServiceForwards, PassArgumentsAndAnswersUnchanged)
{
    bool option = true;
    // No service has been set at this point, and each of the four forwards answers false by
    // itself, even when the pointers it gets are null.
    EXPECT_FALSE(Kv::DwgToPdf("a.dwg", "a.pdf", "title", 2048, 1024, true, nullptr));
    EXPECT_FALSE(Kv::DwgToSVG(nullptr));
    EXPECT_FALSE(Kv::DwgDxfInterconvert("a.dwg", "a.dxf"));
    EXPECT_FALSE(Kv::ProcTzFile("a.tz", option));

    RecordingDwg service;
    // Init is given the address of a local object, so Uinit has to run before this function ends.
    // The checks in between use EXPECT, which carries on after a failure, so that call is still
    // reached.
    IKvDwg::Init(&service);
    // Both answers are tried, since a forward that returned a fixed value would pass with only one
    // of them.
    for (bool answer : { true, false }) {
        service.answer = answer;
        std::map<std::string, std::string> options;
        EXPECT_EQ(Kv::DwgToPdf("a.dwg", "a.pdf", "title", 2048, 1024, true, &options), answer);
        EXPECT_EQ(service.seen, "a.dwg|a.pdf|title");
        EXPECT_EQ(service.numbers, (std::vector<double> { 2048, 1024 })) << "the page height first";
        EXPECT_TRUE(service.flag);
        EXPECT_EQ(service.options, &options);
        // A single char lends its address as the request. The cast pointer may be compared but
        // must not be read through.
        char request = 0;
        const auto* svg = reinterpret_cast<const Kv::stuExportSVG*>(&request);
        EXPECT_EQ(Kv::DwgToSVG(svg), answer);
        EXPECT_EQ(service.svg, svg);
        EXPECT_EQ(Kv::DwgDxfInterconvert("b.dxf", "b.dwg"), answer);
        EXPECT_EQ(service.seen, "b.dxf|b.dwg");
        // DwgToPdf left flag at true in this same round, so finding false below proves that this
        // value was passed on.
        option = false;
        EXPECT_EQ(Kv::ProcTzFile("c.tz", option), answer);
        EXPECT_EQ(service.seen, "c.tz");
        EXPECT_FALSE(service.flag);
    }
    IKvDwg::Uinit();
}

namespace {

// A component that counts the handles it is asked to make and answers the ids it was given.
class CountingComponent : public KvLayoutViewportComponent {
public:
    // The list must have at least five entries, since the getters below index 0 to 4 without a
    // check.
    explicit CountingComponent(std::vector<TbDbObjectId> ids)
        : m_ids(std::move(ids))
    {
    }
    void CreateDisplayHandle() override { ++made; }
    // The address of the counter serves as the handle: it is never null and differs from one
    // component to the next, which is enough to tell whose handle was returned.
    void* DisplayHandle() const override { return const_cast<int*>(&made); }
    TbDbObjectId ActiveViewRecordId() const override { return m_ids[0]; }
    TbDbObjectId LayoutBackgroundId() const override { return m_ids[1]; }
    TbDbObjectId DwgBackgroundId() const override { return m_ids[2]; }
    TbDbObjectId getBlockTableRecordId() const override { return m_ids[3]; }
    TbDbObjectId GeLayoutId() const override { return m_ids[4]; }
    int made = 0;

private:
    std::vector<TbDbObjectId> m_ids;
};

} // namespace

TEST_F(RegenZoomTest, CompositeForwardsToItsCurrentChild)
{
    // With no child made current, the handle is null and so are all five ids.
    KvLayoutViewportComposite composite;
    EXPECT_EQ(composite.DisplayHandle(), nullptr);
    for (const TbDbObjectId& id : { composite.ActiveViewRecordId(), composite.LayoutBackgroundId(),
             composite.DwgBackgroundId(), composite.getBlockTableRecordId(), composite.GeLayoutId() })
        EXPECT_TRUE(id.isNull());
    // Each getter is given the id of a different object, so a forward that calls the wrong getter
    // shows up as a mismatch.
    const std::vector<TbDbObjectId> ids = { db->getCurrentViewportId(), db->layoutDictionaryId(), db->zeroLayerId(),
        db->modelSpace(), db->currentLayoutId() };
    // The first child answers null ids only, so asking it instead of the current one would be
    // noticed.
    auto* first = new CountingComponent(std::vector<TbDbObjectId>(5));
    auto* second = new CountingComponent(ids);
    composite.Children() = { first, second };
    // Creation goes to both children, although none is current yet, whereas the getters below ask
    // only the current child.
    composite.CreateDisplayHandle();
    EXPECT_EQ(first->made, 1);
    EXPECT_EQ(second->made, 1);
    composite.SetCurrent(second);
    EXPECT_EQ(composite.DisplayHandle(), second->DisplayHandle());
    const std::vector<TbDbObjectId> answered = { composite.ActiveViewRecordId(), composite.LayoutBackgroundId(),
        composite.DwgBackgroundId(), composite.getBlockTableRecordId(), composite.GeLayoutId() };
    EXPECT_EQ(answered, ids);
}
