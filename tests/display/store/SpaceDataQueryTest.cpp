#include "GraphUnitKinds.h"
#include "HitTestSupport.h"

#include "display/store/KvSubEntityIdArray.h"
#include "display/store/KvSubEntityIdArrayGetSubEntityIdsMap.h"
#include "display/store/SpaceData.h"
#include "display/store/SpaceDataForGet.h"
#include "display/store/SpaceDataForGetPoint.h"
#include "display/store/SpaceDataForGetWithExdata.h"
#include "display/view/KvViewData.h"
#include "geometry/facade/TbGePoint2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

using S = SpaceData;
using Unit = S::stuGraphUnit;
using HitTestSupport::HitObject;
using HitTestSupport::segmentUnit;

std::vector<Unit*> listOf(Unit* head)
{
    std::vector<Unit*> units;
    for (; head != nullptr; head = head->pNextResult)
        units.push_back(head);
    return units;
}

class QueryTest : public ::testing::Test {
protected:
    std::vector<Unit*> get(double x1, double y1, double x2, double y2, S::GetFlag flag, unsigned exempt = 0)
    {
        Unit* result = nullptr;
        store.Get(x1, y1, x2, y2, result, flag, exempt);
        return listOf(result);
    }

    S store { nullptr };
    Kv::stuLineGraphProperty line;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST_F(QueryTest, StampsMeetEachUnitOnce)
{
    // A unit across the border of the top cells sits in four of them.
    const double top = double(1u << 27);
    Unit* wide = segmentUnit(store, S::kSelectLine, top - 100, top - 100, top + 100, top + 100, &line);
    EXPECT_EQ(get(top - 200, top - 200, top + 200, top + 200, S::kGetBox), std::vector<Unit*> { wide });
    EXPECT_EQ(get(top - 200, top - 200, top + 200, top + 200, S::kGetCross), std::vector<Unit*> { wide });

    // Touching the square only at its border: nothing, and the stamp stays.
    const uint32_t stamp = store.GetRetFlagCount();
    EXPECT_TRUE(get(-50, 0, 0, 100, S::kGetBox).empty());
    EXPECT_EQ(store.GetRetFlagCount(), stamp);
}

TEST_F(QueryTest, WholeEntityForms)
{
    // One entity of two units, the second far to the right.
    Unit* near = segmentUnit(store, S::kSelectLine, 1000, 1000, 1100, 1100, &line, nullptr, 7);
    Unit* far = segmentUnit(store, S::kLines, 5000, 1000, 5100, 1100, &line, near, 7);
    ASSERT_EQ(near->pNext, far);
    EXPECT_TRUE(get(900, 900, 1200, 1200, S::kGetWindow).empty());
    EXPECT_EQ(get(900, 900, 1200, 1200, S::kGetCross).size(), 1u);
    EXPECT_EQ(get(900, 900, 6000, 1200, S::kGetWindow).size(), 1u);
    EXPECT_EQ(get(900, 900, 6000, 1200, S::kGetCross).size(), 1u);
    EXPECT_EQ(get(900, 900, 6000, 1200, S::kGetBox).size(), 1u);
    // With the exempt kind the SelectLine unit is answered alone; the other unit comes separately.
    EXPECT_EQ(get(900, 900, 6000, 1200, S::kGetCross, S::kSelectLine << 8).size(), 2u);

    // The sub-entity form with a kind filter: only that kind, nothing else stamped.
    Unit* result = nullptr;
    ASSERT_TRUE(store.GetSubEntity(900, 900, 6000, 1200, result, S::kGetCross, S::kLines << 8));
    EXPECT_EQ(listOf(result), std::vector<Unit*> { far });
    EXPECT_NE(near->uiFlag & S::kFlagRetMask, store.GetRetFlagCount());
}

TEST_F(QueryTest, WrapperFormsAndDisplayLists)
{
    // A grid point at (500.5, 500.5): the upright window test truncates it to (500, 500), the
    // rotated one does not, so the two forms answer a window from 500.2 differently.
    Unit* point = nullptr;
    store.BulidGraphUnitNew(nullptr, 0, point, 500.5, 500.5, 500.5, 500.5, 2, true, nullptr, false, false, 1);
    GraphUnitKinds::type(point, S::kPermanentGrid, &line);
    store.AddGraphUnit(point);
    std::unique_ptr<SpaceDataForGet> upright(store.Get(500.2, 500.2, 501, 501, S::kGetWindow, 1e-12, 0));
    EXPECT_EQ(upright, nullptr);
    std::unique_ptr<SpaceDataForGet> rotated(store.Get(500.2, 500.2, 501, 501, S::kGetWindow, 1e-9, 0));
    ASSERT_NE(rotated, nullptr);
    EXPECT_EQ(rotated->Data(), point);

    // Polygon wrapper: at least three points and a polygon flag.
    EXPECT_EQ(std::unique_ptr<SpaceDataForGet>(store.Get({ { 0, 0 }, { 1000, 1000 } }, S::kGetCrossPolyline)), nullptr);
    EXPECT_EQ(std::unique_ptr<SpaceDataForGet>(store.Get({ { 0, 0 }, { 1000, 0 }, { 0, 1000 } }, S::kGetBox)), nullptr);

    std::vector<Unit*> lists { point };
    Unit* virtualUnits = point;
    EXPECT_TRUE(store.GetForDisplayAndVirtual(-10, -10, 20, 20, lists, virtualUnits, false));
    EXPECT_EQ(lists, (std::vector<Unit*> { nullptr, nullptr, nullptr, nullptr }));
    EXPECT_EQ(virtualUnits, nullptr);
    S::SetEntityDisplayDataVirtualFalg(point, true);
    Unit* plain = segmentUnit(store, S::kLines, 600, 600, 700, 700, &line);
    EXPECT_TRUE(store.GetForDisplayAndVirtual(0, 0, 1000, 1000, lists, virtualUnits, false));
    EXPECT_EQ(lists, (std::vector<Unit*> { plain, nullptr, nullptr, nullptr }));
    EXPECT_EQ(listOf(virtualUnits), std::vector<Unit*> { point });
    EXPECT_TRUE(store.GetForDisplayNoVirtual(0, 0, 1000, 1000, lists));
    EXPECT_EQ(lists[0], plain);
    EXPECT_TRUE(store.GetForDisplayOnlyVirtual(0, 0, 1000, 1000, virtualUnits));
    EXPECT_EQ(listOf(virtualUnits), std::vector<Unit*> { point });
}

TEST_F(QueryTest, HighlightCoversTheChainAndFlagsVertexData)
{
    auto* object = new HitObject();
    Unit* first = segmentUnit(store, S::kLines, 100, 100, 200, 200, &line);
    Unit* gl = GraphUnitKinds::add(store, S::kOpenGLObject, 300, 300, &line, object, first);
    Unit* last = segmentUnit(store, S::kLines, 500, 500, 600, 600, &line, gl);
    S::SetEntityDisplayDataVirtualFalg(gl, true);
    for (Unit* unit : { first, gl, last })
        EXPECT_NE(unit->uiFlag & S::kFlagVirtual, 0u);
    EXPECT_EQ(object->dirty, 1);
    S::SetEntityDisplayDataVirtualFalg(last, false);
    for (Unit* unit : { first, gl, last })
        EXPECT_EQ(unit->uiFlag & S::kFlagVirtual, 0u);
    S::SetEntityDisplayDataVirtualFalg(nullptr, true);
}

TEST_F(QueryTest, FastExitQuery)
{
    Unit* a = segmentUnit(store, S::kSelectLine, 100, 100, 200, 200, &line);
    Unit* b = segmentUnit(store, S::kSelectLine, 300, 300, 400, 400, &line, a);
    std::vector<Unit*> found;
    auto collect = [&](Unit* unit) { found.push_back(unit); };
    const uint32_t stamp = store.GetRetFlagCount();
    EXPECT_FALSE(store.GetForFastExitWhenMessage(0, 0, 1000, 1000, S::kGetCross, 0.0, [] { return true; }, collect,
        true, 0));
    EXPECT_TRUE(found.empty());
    // Whole entity: the chain is answered once; without it each unit.
    EXPECT_TRUE(store.GetForFastExitWhenMessage(0, 0, 1000, 1000, S::kGetCross, 0.0, [] { return false; }, collect,
        true, 0));
    EXPECT_EQ(found.size(), 1u);
    found.clear();
    EXPECT_TRUE(store.GetForFastExitWhenMessage(0, 0, 1000, 1000, S::kGetWindow, 0.0, {}, collect, false, 0));
    EXPECT_EQ(found.size(), 2u);
    // Empty callbacks neither throw nor abort; the stamp is never touched.
    EXPECT_TRUE(store.GetForFastExitWhenMessage(0, 0, 1000, 1000, S::kGetBox, 0.0, {}, {}, true, 0));
    EXPECT_EQ(store.GetRetFlagCount(), stamp);
    // Abort after the first hit.
    found.clear();
    bool stop = false;
    EXPECT_FALSE(store.GetForFastExitWhenMessage(0, 0, 1000, 1000, S::kGetBox, 0.0, [&] { return stop; },
        [&](Unit* unit) { found.push_back(unit), stop = true; }, false, 0));
    EXPECT_EQ(found.size(), 1u);
    (void)b;
}

// Values that are not finite find nothing and leave the stamp alone.
TEST_F(QueryTest, NonFiniteQueriesAnswerNothing)
{
    segmentUnit(store, S::kSelectLine, 100, 100, 200, 200, &line);
    const uint32_t stamp = store.GetRetFlagCount();
    const double inf = std::numeric_limits<double>::infinity();
    Unit* result = nullptr;
    EXPECT_FALSE(store.Get(kNaN, 0, 1000, 1000, result, S::kGetBox, 0));
    EXPECT_FALSE(store.Get(0, 0, inf, 1000, result, S::kGetBox, 0));
    EXPECT_FALSE(store.GetSubEntity(0, 0, 1000, kNaN, result, S::kGetBox, 0));
    EXPECT_FALSE(store.GetForRotation(0, 0, 1000, 1000, kNaN, result, S::kGetBox, 0));
    EXPECT_FALSE(store.GetForRotationSubEntity(0, 0, 1000, 1000, inf, result, S::kGetBox, 0));
    EXPECT_FALSE(store.Get({ { 0, 0 }, { kNaN, 1000 }, { 1000, 0 } }, result, S::kGetCrossPolyline));
    EXPECT_EQ(std::unique_ptr<SpaceDataForGet>(store.Get(0, 0, 1000, 1000, S::kGetBox, kNaN, 0)), nullptr);
    std::vector<Unit*> lists;
    EXPECT_FALSE(store.GetForDisplayAndVirtual(0, kNaN, 1000, 1000, lists, result, true));
    EXPECT_FALSE(store.GetForFastExitWhenMessage(kNaN, 0, 1000, 1000, S::kGetBox, 0.0, {}, {}, true, 0));
    EXPECT_FALSE(store.GetWithExdata(kNaN, 0, 1000, 1000, 1, result));
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(store.GetRetFlagCount(), stamp);
    KvViewData view(nullptr, 1000, 1000, 0);
    EXPECT_EQ(SpaceDataForGetPoint(&store, kNaN, 150, 5, view).Data(), nullptr);
}

TEST_F(QueryTest, PointPick)
{
    KvViewData view(nullptr, 1000, 1000, 0);
    EXPECT_EQ(SpaceDataForGetPoint(&store, 150, 150, 5, view).Data(), nullptr);

    // A Line unit descending from the upper-left corner is picked on that diagonal only.
    Unit* lineUnit = segmentUnit(store, S::kLine, 100, 100, 120, 120, &line);
    lineUnit->uiFlag |= S::kFlagDescending;
    EXPECT_EQ(SpaceDataForGetPoint(&store, 105, 115, 1, view).Data(), lineUnit);
    EXPECT_EQ(SpaceDataForGetPoint(&store, 105, 105, 1, view).Data(), nullptr);

    // Among candidates the vertex-object unit of the highest draw depth wins.
    auto* low = new HitObject();
    auto* high = new HitObject();
    low->depth = 1, high->depth = 5;
    GraphUnitKinds::add(store, S::kOpenGLObject, 2000, 2000, &line, low);
    Unit* top = GraphUnitKinds::add(store, S::kOpenGLObject, 2000, 2000, &line, high);
    GraphUnitKinds::add(store, S::kOpenGLObject, 2000, 2000, &line, new HitObject());
    EXPECT_EQ(SpaceDataForGetPoint(&store, 2005, 2005, 2, view).Data(), top);
    high->point = false;
    EXPECT_NE(SpaceDataForGetPoint(&store, 2005, 2005, 2, view).Data(), top);
}

TEST_F(QueryTest, ResultObjects)
{
    Unit* a = segmentUnit(store, S::kSelectLine, 100, 100, 200, 200, &line, nullptr, 1);
    Unit* b = segmentUnit(store, S::kSelectLine, 1000, 1000, 1100, 1100, &line, nullptr, 2);
    Unit* b2 = segmentUnit(store, S::kSelectLine, 1200, 1200, 1300, 1300, &line, b, 2);
    std::unique_ptr<SpaceDataForGet> result(store.Get(0, 0, 300, 300, S::kGetCross, 0.0, 0));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Data(), a);
    // Keeping earlier finds: the new one goes in front; a unit met again is not taken twice.
    result->Get(900, 900, 1150, 1150, S::kGetCross, false);
    EXPECT_EQ(listOf(result->Data()), (std::vector<Unit*> { b, a }));
    result->Get(0, 0, 1150, 1150, S::kGetCross, false);
    EXPECT_EQ(listOf(result->Data()).size(), 2u);
    result->Get(900, 900, 1150, 1150, S::kGetCross, true);
    EXPECT_EQ(listOf(result->Data()), std::vector<Unit*> { b });

    // Results of one entity found twice go back to the pool once.
    Unit* parts = nullptr;
    ASSERT_TRUE(store.GetSubEntity(0, 0, 2000, 2000, parts, S::kGetBox, 0));
    ASSERT_EQ(listOf(parts).size(), 3u);
    std::unique_ptr<SpaceDataForGet> all(new SpaceDataForGet(&store, parts));
    all->Del();
    EXPECT_EQ(all->Data(), nullptr);
    EXPECT_EQ(store.CheckInvariants(), "");
    Unit* rest = nullptr;
    EXPECT_FALSE(store.Get(0, 0, 2000, 2000, rest, S::kGetBox, 0));
    (void)b2;
}

TEST_F(QueryTest, LookupById)
{
    // A unit drawn inside a block reference: its path ends with the top-level entity 42.
    Unit* nested = segmentUnit(store, S::kSelectLine, 100, 100, 200, 200, &line, nullptr, 5);
    nested->pSubEntityIds = Kv::KvSubEntityIdArray::Create(std::deque<long long> { 42, 9 });
    Unit* plain = segmentUnit(store, S::kSelectLine, 300, 300, 400, 400, &line, nullptr, 7);

    std::unique_ptr<SpaceDataForGetWithExdata> byId(store.GetWithExdata(42));
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(byId->Data(), nested);
    EXPECT_EQ(std::unique_ptr<SpaceDataForGetWithExdata>(store.GetWithExdata(5)), nullptr);
    Unit* out = nullptr;
    EXPECT_TRUE(store.GetWithExdata(0, 0, 1000, 1000, 7, out));
    EXPECT_EQ(out, plain);
    out = nullptr;
    EXPECT_FALSE(store.GetWithExdata(-100, -100, 0, 0, 42, out));
    EXPECT_EQ(out, nullptr);
    std::unique_ptr<SpaceDataForGetWithExdata> inRect(store.GetWithExdata(0, 0, 1000, 1000, 42));
    ASSERT_NE(inRect, nullptr);
    EXPECT_EQ(inRect->Data(), nested);

    Kv::KvSubEntityIdArrayGetSubEntityIdsMap paths;
    const Kv::KvSubEntityIdArrayGetSubEntityIds& path = paths.get(nested);
    EXPECT_EQ(path.ids, (std::vector<long long> { 5, 9, 42 }));
    EXPECT_EQ(path.usCount, 3);
    EXPECT_EQ(path.llTopId, 42);
    EXPECT_EQ(path.llLeafId, 5);
    EXPECT_EQ(&paths.get(nested), &path);
    const Kv::KvSubEntityIdArrayGetSubEntityIds& single = paths.get(plain);
    EXPECT_TRUE(single.ids.empty());
    EXPECT_EQ(single.llTopId, 0);
    EXPECT_EQ(single.llLeafId, 7);
}

// A window holding about 100 units examines a bounded number of units whatever the store's size
// (boxes spread as in the store's benchmark).
TEST(SpaceDataQueryScale, WindowExaminesFewUnits)
{
    for (size_t count : { size_t(50000), size_t(400000) }) {
        S store(nullptr);
        std::mt19937_64 rng(12345);
        const double centre = double(S::c_uiX2) / 2, half = double(1u << 24);
        std::uniform_real_distribution<double> at(centre - half, centre + half);
        std::uniform_real_distribution<double> size(0.0, double(1u << 12));
        for (size_t i = 0; i < count; ++i) {
            const double x = at(rng), y = at(rng);
            Unit* unit = nullptr;
            store.BulidGraphUnitNew(nullptr, 0, unit, x, y, x + size(rng), y + size(rng), 1, true, nullptr, false,
                false, 1);
            store.AddGraphUnit(unit);
        }
        const double side = 2 * half * std::sqrt(100.0 / double(count));
        const uint64_t before = store.BoxTestCount();
        Unit* result = nullptr;
        store.Get(centre, centre, centre + side, centre + side, result, S::kGetBox, 0);
        const size_t found = listOf(result).size();
        EXPECT_GT(found, 50u) << count;
        EXPECT_LT(found, 200u) << count;
        EXPECT_LT(store.BoxTestCount() - before, 2000u) << count;
    }
}
