#include "display/store/SpaceData.h"
#include "display/store/KvSubEntityIdArray.h"
#include "geometry/facade/TbGeMatrix2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

using Unit = SpaceData::stuGraphUnit;
using Space = SpaceData::stuSearchSpaceUnit;
constexpr double kSide = double(SpaceData::c_uiX2);
constexpr double kTop = double(1u << 27); // width of a top-level cell

// Where the grid holds a unit: the shift of its search-space unit and its cells there.
struct Place {
    uint32_t shift = 0;
    std::vector<uint32_t> cells;
    bool operator==(const Place&) const = default;
};

Place placeOf(const SpaceData& store, const Unit* unit)
{
    Place place;
    std::vector<const Space*> todo { &store.RootSearchSpace() };
    while (!todo.empty()) {
        const Space* space = todo.back();
        todo.pop_back();
        for (uint32_t cell = 0; cell < 64; ++cell) {
            const SpaceData::stuSearchPane& pane = space->panes[cell];
            bool here = false;
            if (const Space* child = pane.Child())
                todo.push_back(child);
            else if (SpaceData::stuPrivateData* block = pane.Private())
                for (uint32_t i = 0; i < block->uiCapacity; ++i)
                    here |= (block->uiMask >> i & 1u) != 0 && block->Entries()[i].pUnit == unit;
            for (SpaceData::stuPublicData* block = pane.pPublic; block != nullptr; block = block->pNext)
                for (uint32_t i = 0; i < block->uiCapacity; ++i)
                    here |= (block->uiMask >> i & 1u) != 0 && block->Entries()[i].pUnit == unit;
            if (here) {
                place.shift = space->uiShift;
                place.cells.push_back(cell);
            }
        }
    }
    std::sort(place.cells.begin(), place.cells.end());
    return place;
}

class GridTest : public ::testing::Test {
protected:
    // A pooled, untyped unit over the box, handed to the grid.
    Unit* add(double x1, double y1, double x2, double y2, Unit* previous = nullptr, long long id = 1)
    {
        Unit* unit = nullptr;
        EXPECT_TRUE(store.BulidGraphUnitNew(nullptr, 0, unit, x1, y1, x2, y2, id, true, previous, false, false, 1));
        if (unit != nullptr)
            store.AddGraphUnit(unit);
        return unit;
    }
    void expectSound() { EXPECT_EQ(store.CheckInvariants(), ""); }

    SpaceData store { nullptr };
};

} // namespace

TEST(SpaceDataGrid, CellRangeAtTheRoot)
{
    struct Case {
        double l, b, r, t;
        uint32_t rowFirst, colFirst, rowLast, colLast;
    };
    const Case cases[] = {
        { 0, 0, 1, 1, 0, 0, 0, 0 },
        { kTop, 0, kTop, 0, 0, 0, 0, 1 }, // a side on a border belongs to both cells
        { 5, 5, kSide, kSide + 9, 0, 0, 7, 7 },
        { -50, -50, -10, -10, 0, 0, 0, 0 }, // wholly left of and below the square
        { 3 * kTop + 1, 2 * kTop + 1, 3 * kTop + 2, 2 * kTop + 2, 2, 3, 2, 3 },
        { std::nan(""), 0, 1, 1, 0, 0, 0, 0 }, // no number: the lower side, no undefined conversion
    };
    const SpaceData fresh(nullptr);
    EXPECT_EQ(fresh.RootSearchSpace().uiShift, 27u);
    EXPECT_EQ(fresh.RootSearchSpace().uiX2, SpaceData::c_uiX2);
    for (const Case& c : cases) {
        uint32_t rf = 99, cf = 99, rl = 99, cl = 99;
        const uint32_t x1 = 0, y1 = 0, x2 = SpaceData::c_uiX2, y2 = SpaceData::c_uiY2, shift = 27;
        SpaceData::CalcPosAtSearchSpace(c.l, c.b, c.r, c.t, x1, y1, x2, y2, shift, rf, cf, rl, cl);
        EXPECT_EQ(rf, c.rowFirst) << c.l << " " << c.b;
        EXPECT_EQ(cf, c.colFirst) << c.l << " " << c.b;
        EXPECT_EQ(rl, c.rowLast) << c.l << " " << c.b;
        EXPECT_EQ(cl, c.colLast) << c.l << " " << c.b;
    }
}

TEST_F(GridTest, ANewStoreIsEmptyAndAllocatesNothing)
{
    const SpaceData::stuMemoryCount count = store.MemoryCount();
    EXPECT_EQ(count.bytes, 0u);
    EXPECT_EQ(count.graphUnitBlocks, 0u);
    EXPECT_EQ(store.GetRetFlagCount(), 0x01000000u);
    SpaceData::stuGraphUnit* found = nullptr;
    EXPECT_FALSE(store.Get(0, 0, kSide, kSide, found, SpaceData::kGetBox, 0));
    expectSound();
}

TEST_F(GridTest, AFullCellRefinesIntoAChildHoldingAllItsUnits)
{
    // 32 units in top cell 0, spread over five cells of the level below.
    std::vector<Unit*> units;
    for (int i = 0; i < 32; ++i) {
        units.push_back(add(i * double(1 << 21) + 100, 100, i * double(1 << 21) + 110, 110));
        expectSound();
    }
    const SpaceData::stuSearchPane& cell = store.RootSearchSpace().panes[0];
    ASSERT_NE(cell.Private(), nullptr);
    EXPECT_EQ(cell.Private()->uiMask, 0xFFFFFFFFu);
    for (Unit* unit : units)
        EXPECT_EQ(placeOf(store, unit), (Place { 27, { 0 } }));

    units.push_back(add(32 * double(1 << 21) + 100, 100, 32 * double(1 << 21) + 110, 110));
    expectSound();
    ASSERT_NE(cell.Child(), nullptr);
    EXPECT_EQ(cell.Child()->uiShift, 24u);
    for (size_t i = 0; i < units.size(); ++i) {
        EXPECT_EQ(placeOf(store, units[i]).shift, 24u) << i;
        EXPECT_EQ(units[i]->uiFlag & SpaceData::kFlagPublic, 0u) << i;
    }
    EXPECT_EQ(placeOf(store, units[0]).cells, std::vector<uint32_t> { 0 });
    EXPECT_EQ(placeOf(store, units[32]).cells, std::vector<uint32_t> { 4 });
}

TEST_F(GridTest, UnitsAtOnePointGoDownToTheLeafAsPublicEntriesOfOneCell)
{
    std::vector<Unit*> units;
    for (int i = 0; i < 33; ++i) {
        units.push_back(add(5000, 5000, 5001, 5001));
        expectSound();
    }
    for (Unit* unit : units) {
        EXPECT_EQ(placeOf(store, unit), (Place { 12, { 9 } }));
        EXPECT_NE(unit->uiFlag & SpaceData::kFlagPublic, 0u);
    }
    // Removing them all leaves the grid sound, its emptied blocks back on the free lists.
    for (Unit* unit : units)
        store.DelGraphUnitPriPubConnection(unit);
    expectSound();
    EXPECT_EQ(store.MemoryCount().publicBlocks, 0u);
    EXPECT_EQ(store.MemoryCount().privateBlocks, 0u);
}

TEST_F(GridTest, AUnitAcrossCellsHasAPublicEntryInEach)
{
    Unit* across = add(kTop - 10, kTop - 10, kTop + 10, kTop + 10);
    Unit* onBorder = add(kTop, 100, kTop + 10, 110);
    Unit* inside = add(kTop + 100, 100, kTop + 110, 110);
    expectSound();
    EXPECT_EQ(placeOf(store, across), (Place { 27, { 0, 1, 8, 9 } }));
    EXPECT_NE(across->uiFlag & SpaceData::kFlagPublic, 0u);
    EXPECT_EQ(placeOf(store, onBorder), (Place { 27, { 0, 1 } }));
    EXPECT_EQ(placeOf(store, inside), (Place { 27, { 1 } }));
    EXPECT_EQ(store.MemoryCount().publicBlocks, 4u); // the border unit shares cells 0 and 1

    store.DelGraphUnitPriPubConnection(across);
    expectSound();
    EXPECT_EQ(across->pIndex, nullptr);
    EXPECT_EQ(store.MemoryCount().publicBlocks, 2u);
    EXPECT_EQ(store.RootSearchSpace().panes[8].pPublic, nullptr);
    store.DelGraphUnitPriPubConnection(onBorder);
    store.DelGraphUnitPriPubConnection(inside);
    expectSound();
    EXPECT_EQ(store.MemoryCount().publicBlocks, 0u);
    EXPECT_EQ(store.MemoryCount().privateBlocks, 0u);
}

// Many public units in one cell fill several blocks; removing units from full and partly full
// blocks in any order keeps the cell's lists whole.
TEST_F(GridTest, PublicBlocksOfACellStayWholeUnderRemoval)
{
    std::vector<Unit*> units;
    for (int i = 0; i < 100; ++i)
        units.push_back(add(kTop - 10 - i, 100, kTop + 10 + i, 110));
    expectSound();
    for (int i = 0; i < 100; i += 3)
        store.DelGraphUnitPriPubConnection(units[size_t(i)]);
    expectSound();
    for (int i = 0; i < 100; ++i)
        units.push_back(add(kTop - 5, 200, kTop + 5, 210 + i));
    expectSound();
    for (Unit* unit : units)
        if (unit->pIndex != nullptr)
            store.DelGraphUnitPriPubConnection(unit);
    expectSound();
    EXPECT_EQ(store.MemoryCount().publicBlocks, 0u);
}

TEST_F(GridTest, TheQueryStampWrapsAndClearsEveryUnit)
{
    Unit* used = add(10, 10, 20, 20);
    Unit* freed = add(30, 30, 40, 40);
    store.Free(freed, true, nullptr);
    Unit* freeUnit = &store.FirstGraphUnitBlock()->Units()[1];
    used->uiFlag |= 0x7F000000u;
    freeUnit->uiFlag |= 0x7F000000u;

    EXPECT_EQ(store.GetRetFlagCount(), 0x01000000u);
    store.IncreaseRetFlagCount();
    EXPECT_EQ(store.GetRetFlagCount(), 0x02000000u);
    for (int i = 0; i < 253; ++i)
        store.IncreaseRetFlagCount();
    EXPECT_EQ(store.GetRetFlagCount(), 0xFF000000u);
    EXPECT_EQ(used->uiFlag & 0xFF000000u, 0x7F000000u);
    store.IncreaseRetFlagCount();
    EXPECT_EQ(store.GetRetFlagCount(), 0x01000000u);
    EXPECT_EQ(used->uiFlag & 0xFF000000u, 0u);
    EXPECT_EQ(freeUnit->uiFlag & 0xFF000000u, 0u);
}

TEST_F(GridTest, BuilderEntriesByAddMode)
{
    Unit* unit = nullptr;
    // Mode 0 drops a box wholly outside, with or without clipping.
    EXPECT_FALSE(store.BulidGraphUnitNew(nullptr, 0, unit, -20, -20, -10, -10, 1, true, nullptr, false, false, 0));
    EXPECT_EQ(unit, nullptr);
    EXPECT_FALSE(store.BulidGraphUnitNew(nullptr, 0, unit, -20, -20, -10, -10, 1, true, nullptr, true, false, 0));
    EXPECT_EQ(unit, nullptr);
    // Mode 1 keeps it as a static object.
    ASSERT_TRUE(store.BulidGraphUnitNew(nullptr, 0, unit, -20, -20, -10, -10, 1, true, nullptr, true, false, 1));
    EXPECT_NE(unit->uiFlag & SpaceData::kFlagStatic, 0u);
    store.AddStaticObject(unit);
    EXPECT_EQ(store.GetStaticObject(), unit);
    // Mode 2 makes every unit static, inside the square and clipped or not.
    Unit* inside = nullptr;
    ASSERT_TRUE(store.BulidGraphUnitNew(nullptr, 0, inside, -5, 5, 10, 10, 1, true, nullptr, true, false, 2));
    EXPECT_EQ(inside->uiFlag & (SpaceData::kFlagStatic | SpaceData::kFlagClipped), SpaceData::kFlagStatic);
    EXPECT_EQ(inside->dX, -5.0);
    store.AddStaticObject(inside);
    // A segment drawn right to left across the border is clipped and indexed with its ordered box.
    Unit* crossing = nullptr;
    ASSERT_TRUE(store.BulidGraphUnitNew(nullptr, 0, crossing, 100, 60, -100, 40, 1, true, nullptr, true, false, 0));
    EXPECT_NE(crossing->uiFlag & SpaceData::kFlagClipped, 0u);
    EXPECT_EQ(crossing->uiFlag & SpaceData::kFlagStatic, 0u);
    EXPECT_DOUBLE_EQ(crossing->dX, 0.0);
    EXPECT_DOUBLE_EQ(crossing->dY, 50.0);
    EXPECT_FLOAT_EQ(crossing->fWidth, 100.0f);
    EXPECT_FLOAT_EQ(crossing->fHeight, 10.0f);
    store.AddGraphUnit(crossing);
    EXPECT_NE(crossing->pIndex, nullptr);
    expectSound();
}

// Corners that are not finite have no box: every mode drops them. Huge ones keep a box whose
// extent saturates at the float range instead of converting out of range.
TEST_F(GridTest, NonFiniteAndHugeCorners)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int mode : { 0, 1, 2 })
        for (bool clip : { false, true })
            for (double bad : { nan, inf, -inf }) {
                Unit* unit = nullptr;
                EXPECT_FALSE(store.BulidGraphUnitNew(nullptr, 0, unit, 0, 0, bad, 5, 1, true, nullptr, clip, false, mode))
                    << mode << clip << bad;
                EXPECT_EQ(unit, nullptr);
                EXPECT_FALSE(store.BulidGraphUnit(nullptr, false, nullptr, 0, nullptr, nullptr, 0, unit, bad, 0, 5, 5,
                    1, true, nullptr, clip, 0, false, false));
            }
    Unit* huge = nullptr;
    ASSERT_TRUE(store.BulidGraphUnitNew(nullptr, 0, huge, -1e300, -1e300, 1e300, 1e300, 1, true, nullptr, false, false, 1));
    EXPECT_EQ(huge->fWidth, FLT_MAX);
    store.AddGraphUnit(huge);
    Unit* far = nullptr;
    ASSERT_TRUE(store.BulidGraphUnitNew(nullptr, 0, far, 1e300, 1e300, 2e300, 2e300, 1, true, nullptr, false, false, 1));
    store.AddStaticObject(far);
    Unit* clipped = nullptr;
    ASSERT_TRUE(store.BulidGraphUnitNew(nullptr, 0, clipped, -1e300, 5, 1e300, 5, 1, true, nullptr, true, false, 0));
    EXPECT_EQ(clipped->fWidth, float(kSide));
    store.AddGraphUnit(clipped);
    expectSound();
}

TEST_F(GridTest, OlderEntryKeepsIntegerCornersExactly)
{
    Unit* unit = nullptr;
    const double corner = kSide - 1;
    ASSERT_TRUE(store.BulidGraphUnit(nullptr, false, nullptr, 0, nullptr, nullptr, 0, unit, corner, kSide - 3, corner,
        kSide - 3, 1, true, nullptr, false, 0, false, false));
    EXPECT_EQ(unit->dX, corner);
    EXPECT_EQ(unit->dY, kSide - 3);
    // Clipped: a segment falling to the right is ordered by x and marked descending.
    Unit* falling = nullptr;
    ASSERT_TRUE(store.BulidGraphUnit(nullptr, false, nullptr, 0, nullptr, nullptr, 0, falling, 30, 10, 10, 40, 1, true,
        nullptr, true, 0, false, false));
    EXPECT_EQ(falling->dX, 10.0);
    EXPECT_EQ(falling->dY, 10.0);
    EXPECT_NE(falling->uiFlag & SpaceData::kFlagDescending, 0u);
}

TEST_F(GridTest, MoveReindexesChainsOnce)
{
    Unit* first = add(1000, 1000, 1010, 1010);
    Unit* second = add(kTop - 5, 2000, kTop + 5, 2010, first);
    Unit* third = add(3000, 3000, 3000, 3100, second);
    const Place places[] = { placeOf(store, first), placeOf(store, second), placeOf(store, third) };

    store.Move(first, 0, 0);
    expectSound();
    EXPECT_EQ(placeOf(store, first), places[0]);
    EXPECT_EQ(placeOf(store, second), places[1]);
    EXPECT_EQ(placeOf(store, third), places[2]);
    EXPECT_EQ(second->dX, kTop - 5);
    EXPECT_FLOAT_EQ(second->fWidth, 10.0f);

    // A list naming two units of one chain moves that chain once.
    first->pNextResult = third;
    store.Move(first, 10, 20);
    first->pNextResult = nullptr;
    expectSound();
    EXPECT_EQ(first->dX, 1010.0);
    EXPECT_EQ(third->dY, 3020.0);
    EXPECT_EQ(placeOf(store, second), (Place { 27, { 1 } }));

    // Part of a unit off the square: the box is clipped and marked.
    store.Move(first, -1015, 0);
    EXPECT_EQ(first->dX, 0.0);
    EXPECT_FLOAT_EQ(first->fWidth, 5.0f);
    EXPECT_NE(first->uiFlag & SpaceData::kFlagClipped, 0u);

    store.Move(first, -2.0 * kSide, 0);
    expectSound();
    for (Unit* unit : { first, second, third }) {
        EXPECT_EQ(unit->dX, 4294967295.0);
        EXPECT_EQ(unit->dY, 4294967295.0);
        EXPECT_EQ(unit->fWidth, 0.0f);
        EXPECT_EQ(unit->fHeight, 0.0f);
        EXPECT_EQ(unit->pIndex, nullptr);
        EXPECT_EQ(unit->uiFlag & SpaceData::kFlagStatic, 0u);
    }
}

TEST_F(GridTest, RebuildReindexesTypedUnits)
{
    auto typed = [&](double x1, double y1, double x2, double y2, int mode) {
        Unit* unit = nullptr;
        EXPECT_TRUE(store.BulidGraphUnitNew(nullptr, 0, unit, x1, y1, x2, y2, 1, true, nullptr, false, false, mode));
        auto* record = static_cast<SpaceData::stuSelectLinePropery*>(std::calloc(1, sizeof(SpaceData::stuSelectLinePropery)));
        SpaceData::BulidSelectLine(unit, nullptr, record);
        if ((unit->uiFlag & SpaceData::kFlagStatic) != 0)
            store.AddStaticObject(unit);
        else
            store.AddGraphUnit(unit);
        return unit;
    };
    Unit* a = typed(100, 100, 200, 200, 1);
    Unit* b = typed(kTop - 5, 100, kTop + 5, 200, 1);
    Unit* outside = typed(-50, -50, -40, -40, 1);
    Unit* untyped = add(300, 300, 310, 310);
    const Place before[] = { placeOf(store, a), placeOf(store, b) };

    EXPECT_EQ(store.reBuildSearchSpace(TbGeMatrix2d()), 1);
    expectSound();
    EXPECT_EQ(placeOf(store, a), before[0]);
    EXPECT_EQ(placeOf(store, b), before[1]);
    EXPECT_EQ(store.GetStaticObject(), outside);
    EXPECT_EQ(untyped->pIndex, nullptr);

    // A scale beyond the float range saturates the extents and puts the units off the square;
    // mapped to infinity they keep no extent.
    TbGeMatrix2d huge;
    huge.entry[0][0] = huge.entry[1][1] = 1e300;
    store.reBuildSearchSpace(huge);
    expectSound();
    EXPECT_EQ(a->fWidth, FLT_MAX);
    EXPECT_NE(a->uiFlag & SpaceData::kFlagStatic, 0u);
    store.reBuildSearchSpace(huge);
    expectSound();
    EXPECT_EQ(a->fWidth, 0.0f);
}

TEST_F(GridTest, ResetKeepsEveryBlockAndHandsOutFromTheFirst)
{
    for (int i = 0; i < 100; ++i)
        add(1000.0 * i, 1000.0 * (i % 7), 1000.0 * i + 50, 1000.0 * (i % 7) + 50);
    const SpaceData::stuMemoryCount filled = store.MemoryCount();
    EXPECT_EQ(filled.graphUnitBlocks, 4u);
    EXPECT_EQ(store.ReSet(), 1);
    expectSound();
    const SpaceData::stuData* block = store.FirstGraphUnitBlock();
    const SpaceData::stuData* listed = store.FirstFreeGraphUnitBlock();
    for (; block != nullptr; block = block->pNext, listed = listed->pNextFree) {
        ASSERT_EQ(listed, block);
        for (uint32_t i = 0; i < 32; ++i)
            EXPECT_EQ(const_cast<SpaceData::stuData*>(block)->Units()[i].uiFlag, 0u);
    }
    EXPECT_EQ(listed, nullptr);
    Unit* next = add(5, 5, 6, 6);
    EXPECT_EQ(next, &store.FirstGraphUnitBlock()->Units()[0]);
    for (int i = 1; i < 100; ++i)
        add(1000.0 * i, 1000.0 * (i % 7), 1000.0 * i + 50, 1000.0 * (i % 7) + 50);
    expectSound();
    EXPECT_EQ(store.MemoryCount().bytes, filled.bytes);
    EXPECT_EQ(store.MemoryCount().graphUnitBlocks, 4u);
}

// A pooled unit given back leaves the grid first: no entry keeps pointing at a recycled unit.
TEST_F(GridTest, FreeTakesUnitsOutOfTheGrid)
{
    Unit* first = add(10, 10, 20, 20);
    Unit* second = add(kTop - 5, 10, kTop + 5, 20, first);
    store.Free(first, true, nullptr);
    expectSound();
    SpaceData::stuGraphUnit* found = nullptr;
    EXPECT_FALSE(store.Get(0, 0, kSide, kSide, found, SpaceData::kGetBox, 0));
    EXPECT_EQ(placeOf(store, second).cells.size(), 0u);
}

TEST(SpaceDataGrid, SubEntityIdsFromTheBackOfThePath)
{
    SpaceData store(nullptr);
    std::deque<long long> path { 7, 8, 9 };
    Kv::KvSubEntityIdArray* ids = store.AllocSubEntityId(&path);
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(ids->usCount, 3u);
    EXPECT_EQ(ids->uiRefCount, 1u);
    EXPECT_EQ(std::vector<long long>(ids->pIds, ids->pIds + 3), (std::vector<long long> { 9, 8, 7 }));
    Kv::KvSubEntityIdArray::Release(ids);
    std::deque<long long> zero { 0 };
    EXPECT_EQ(store.AllocSubEntityId(&zero), nullptr);
    std::deque<long long> empty;
    EXPECT_EQ(store.AllocSubEntityId(&empty), nullptr);
}
