#include "GraphUnitKinds.h"

#include "display/gi/stuLineGraphProperty.h"
#include "display/store/KvClipPoints.h"
#include "display/store/KvSubEntityIdArray.h"
#include "display/vertex/KvGLVBOMemPoolsBase.h"
#include "display/view/KvDisplay.h"
#include "display/KvViewBase.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <gtest/gtest.h>

#include <memory>

using GraphUnitKinds::Unit;

namespace {

constexpr double kTop = double(1u << 27);

} // namespace

TEST(GraphUnitKindTest, TypingSetsKindRecordAndLineProperty)
{
    SpaceData store(nullptr);
    Kv::stuLineGraphProperty line {};
    int deleted = 0;
    for (uint32_t kind : GraphUnitKinds::allKinds()) {
        Unit* unit = GraphUnitKinds::add(store, kind, 100, 100, &line,
            kind == SpaceData::kOpenGLObject ? new GraphUnitKinds::CountingObject(&deleted) : nullptr);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->uiFlag & 0xFF00, kind << 8) << kind;
        if (kind == SpaceData::kLine) {
            EXPECT_EQ(unit->pProperty, &line);
        } else if (kind == SpaceData::kOpenGLObject) {
            EXPECT_EQ(static_cast<SpaceData::stuOpenGLObjectPropery*>(unit->pProperty)->pdwLayerIsShow, nullptr);
        } else {
            ASSERT_NE(unit->pProperty, nullptr) << kind;
            EXPECT_EQ(*static_cast<Kv::stuLineGraphProperty**>(unit->pProperty), &line) << kind;
        }
    }
    Unit* option = nullptr;
    ASSERT_TRUE(store.BulidGraphUnitNew(nullptr, 0, option, 1, 1, 2, 2, 1, true, nullptr, false, false, 1));
    const uint32_t shown = 1;
    auto* record = GraphUnitKinds::zeroed<SpaceData::stuOpenGLObjectPropery>();
    SpaceData::BulidOpenGLObject(option, &shown, record, true);
    EXPECT_EQ(option->uiFlag, 0x2900u | 0x200000u);
    EXPECT_EQ(record->pdwLayerIsShow, &shown);
    EXPECT_EQ(store.CheckInvariants(), "");

    // The size constants of the records.
    EXPECT_EQ(SpaceData::c_uiViewPortProperySize, 80u);
    EXPECT_EQ(SpaceData::c_uiTrueTypeProperySize, 128u);
    EXPECT_EQ(SpaceData::c_uiSelectLineProperySize, 8u);
    EXPECT_EQ(SpaceData::c_uiOpenGLObjectProperySize, 16u);
    EXPECT_EQ(sizeof(SpaceData::stuTrueTypePropery), SpaceData::c_uiTrueTypeProperySize);
    EXPECT_EQ(sizeof(SpaceData::stuImagePropery), SpaceData::c_uiImageProperySize);
    EXPECT_EQ(sizeof(SpaceData::stuOlePropery), SpaceData::c_uiOleProperySize);
    EXPECT_EQ(sizeof(SpaceData::stuOwnerDrawPropery), SpaceData::c_uiOwnerDrawProperySize);
    EXPECT_EQ(sizeof(SpaceData::stuViewPortPropery), SpaceData::c_uiViewPortProperySize);
    EXPECT_EQ(sizeof(SpaceData::stuCirclePropery), SpaceData::c_uiCircleProperySize);
    EXPECT_EQ(sizeof(SpaceData::stuArcPropery), SpaceData::c_uiArcProperySize);
    EXPECT_EQ(sizeof(SpaceData::stuEllipsePropery), SpaceData::c_uiEllipseProperySize);
    EXPECT_EQ(sizeof(SpaceData::stuShxTextProperyUnitEx), SpaceData::c_uiShxTextProperyUnitExSize);
    EXPECT_EQ(sizeof(SpaceData::stuTrueTypeLoopData), SpaceData::c_uiTrueTypeLoopDataSize);
    EXPECT_EQ(sizeof(SpaceData::stuQuarteredDisperseEllipsePropery), SpaceData::c_uiQuarteredDisperseEllipseProperySize);
    EXPECT_EQ(sizeof(SpaceData::stuPlDashedArcFillPropery), SpaceData::c_uiPlDashedArcFillProperySize);
}

// Every kind releases what its record owns, one record at a time, all at once keeping the blocks,
// and all at once with the blocks (the sanitizer reports a leak or a double release).
TEST(GraphUnitKindTest, EveryKindReleasesItsRecord)
{
    Kv::stuLineGraphProperty line {};
    int deleted = 0;
    {
        SpaceData store(nullptr);
        auto object = [&](uint32_t kind) -> KvVBOObject* {
            return kind == SpaceData::kOpenGLObject ? new GraphUnitKinds::CountingObject(&deleted) : nullptr;
        };
        for (uint32_t kind : GraphUnitKinds::allKinds()) {
            Unit* unit = GraphUnitKinds::add(store, kind, 100, 100, &line, object(kind), nullptr, false);
            SpaceData::FreePropData(unit);
            unit->uiFlag &= ~0xFF00u; // released: the unit holds nothing any more
        }
        EXPECT_EQ(deleted, 1);
        for (uint32_t kind : GraphUnitKinds::allKinds())
            GraphUnitKinds::add(store, kind, 200, 200, &line, object(kind), nullptr, false);
        const size_t blocks = store.MemoryCount().graphUnitBlocks;
        store.DelAllData();
        EXPECT_EQ(deleted, 2);
        EXPECT_EQ(store.MemoryCount().graphUnitBlocks, blocks);
        for (SpaceData::stuData* block = store.FirstGraphUnitBlock(); block != nullptr; block = block->pNext)
            for (uint32_t i = 0; i < 32; ++i)
                EXPECT_EQ(block->Units()[i].uiFlag, 0u);
        for (uint32_t kind : GraphUnitKinds::allKinds())
            GraphUnitKinds::add(store, kind, 300, 300, &line, object(kind), nullptr, false);
        store.FreeAllData();
        EXPECT_EQ(store.MemoryCount().graphUnitBlocks, 0u);
        store.DelAllData(); // no blocks: nothing to do
    }
    EXPECT_EQ(deleted, 3);
}

TEST(GraphUnitKindTest, ReleaseOfUnitsAndChains)
{
    SpaceData store(nullptr);
    Kv::stuLineGraphProperty line {};
    // A line or an untyped unit gives back only its sub-entity reference.
    auto* shared = Kv::KvSubEntityIdArray::Create({ 5 });
    Unit* units[3] = {};
    for (Unit*& unit : units) {
        ASSERT_TRUE(store.BulidGraphUnitNew(nullptr, 0, unit, 1, 1, 2, 2, 1, true, nullptr, false, false, 1));
        unit->pSubEntityIds = shared;
        ++shared->uiRefCount;
    }
    Kv::KvSubEntityIdArray::Release(shared); // the creator's reference
    SpaceData::BulidLine(units[0], &line);
    SpaceData::FreePropData(units[0]);
    EXPECT_EQ(units[0]->pProperty, &line);
    SpaceData::FreePropData(units[1]);
    EXPECT_EQ(shared->uiRefCount, 1u);
    SpaceData::FreePropData(units[2]); // the last reference releases the ids

    // Any unit of a chain gives back the whole chain.
    Unit* first = GraphUnitKinds::add(store, SpaceData::kSelectLine, 10, 10, &line);
    Unit* second = GraphUnitKinds::add(store, SpaceData::kSelectLine, kTop - 5, 10, &line, nullptr, first);
    Unit* third = GraphUnitKinds::add(store, SpaceData::kSelectLine, 30, 30, &line, nullptr, second);
    Unit* any = second;
    store.DelGrapUnitAndPriPubConnection(any);
    EXPECT_EQ(any, nullptr);
    EXPECT_EQ(store.CheckInvariants(), "");
    for (Unit* unit : { first, second, third })
        EXPECT_EQ(unit->uiFlag, 0u);

    // Free with a previous unit gives back the unit and those after it; the previous one stays.
    first = GraphUnitKinds::add(store, SpaceData::kSelectLine, 10, 10, &line);
    second = GraphUnitKinds::add(store, SpaceData::kSelectLine, 20, 20, &line, nullptr, first);
    third = GraphUnitKinds::add(store, SpaceData::kSelectLine, 30, 30, &line, nullptr, second);
    store.Free(second, true, first);
    EXPECT_EQ(first->pNext, nullptr);
    EXPECT_NE(first->uiFlag & 0xFF00, 0u);
    EXPECT_EQ(third->uiFlag, 0u);
    EXPECT_EQ(store.CheckInvariants(), "");

    // A result list: every chain leaves the grid and goes back.
    Unit* other = GraphUnitKinds::add(store, SpaceData::kSelectLine, 50, 50, &line);
    first->pNextResult = other;
    Unit* list = first;
    store.Del(list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(store.CheckInvariants(), "");
    SpaceData::stuGraphUnit* found = nullptr;
    EXPECT_FALSE(store.Get(0, 0, kTop, kTop, found, SpaceData::kGetBox, 0));

    // A viewport record without boundary points still releases its display handle.
    const long handles = KvDisplay::LiveHandleCount();
    Unit* viewport = nullptr;
    ASSERT_TRUE(store.BulidGraphUnitNew(nullptr, 0, viewport, 1, 1, 2, 2, 1, true, nullptr, false, false, 1));
    auto* record = GraphUnitKinds::zeroed<SpaceData::stuViewPortPropery>();
    record->pDisplay = KvDisplay::InitDisplay(nullptr, KvDisplay::kAuxiliarySpace);
    SpaceData::BulidViewPort(viewport, &line, record);
    EXPECT_EQ(KvDisplay::LiveHandleCount(), handles + 1);
    SpaceData::FreePropData(viewport);
    viewport->uiFlag &= ~0xFF00u;
    EXPECT_EQ(KvDisplay::LiveHandleCount(), handles);
}

TEST(GraphUnitKindTest, OpenGLObjectUnitsInBlockOrder)
{
    SpaceData store(nullptr);
    Kv::stuLineGraphProperty line {};
    std::vector<Unit*> units;
    EXPECT_FALSE(store.GetAllOpenGLObject(units));
    int deleted = 0;
    std::vector<Unit*> expected;
    for (int i = 0; i < 70; ++i) {
        const uint32_t kind = i % 3 == 0 ? SpaceData::kOpenGLObject : SpaceData::kSelectLine;
        Unit* unit = GraphUnitKinds::add(store, kind, 10.0 * i, 10, &line, kind == SpaceData::kOpenGLObject
                ? new GraphUnitKinds::CountingObject(&deleted) : nullptr);
        if (kind == SpaceData::kOpenGLObject)
            expected.push_back(unit);
    }
    ASSERT_TRUE(store.GetAllOpenGLObject(units));
    ASSERT_EQ(units.size(), expected.size());
    // Blocks as the store chains them (the newest first), units in their block's order.
    std::vector<Unit*> inOrder;
    for (SpaceData::stuData* block = store.FirstGraphUnitBlock(); block != nullptr; block = block->pNext)
        for (Unit* unit : expected)
            if (unit >= block->Units() && unit < block->Units() + 32)
                inOrder.push_back(unit);
    EXPECT_EQ(units, inOrder);
}

TEST(GraphUnitKindTest, ClipPointSets)
{
    SpaceData store(nullptr);
    store.ClearClipPoints();
    EXPECT_EQ(store.AllocClipPoints()->m_serialNumber, 1u);
    for (unsigned i = 2; i < 65536; ++i)
        store.AllocClipPoints();
    EXPECT_EQ(store.AllocClipPoints()->m_serialNumber, 65536u);
    EXPECT_EQ(store.AllocClipPoints()->m_serialNumber, 1u);
    store.ClearClipPoints();

    const TbGeMatrix3d twice = TbGeMatrix3d::scaling(2.0, 2.0, 1.0);
    auto box = [&](double x1, double y1, double x2, double y2, bool inverted) {
        auto set = std::make_unique<KvClipPoints>(7);
        TbArray<TbGePoint2d> points;
        points.append(TbGePoint2d(x1, y1));
        points.append(TbGePoint2d(x2, y2));
        set->initMinMax(&points, twice, inverted);
        return set;
    };
    auto set = box(0, 0, 10, 10, false);
    EXPECT_TRUE(set->m_boxValid);
    EXPECT_EQ(set->m_mappedMaxX, 20.0);
    auto overlapping = box(5, -5, 15, 5, false);
    set->mergeMinMax(overlapping.get(), twice);
    EXPECT_EQ(set->m_boxMin.x, 5.0);
    EXPECT_EQ(set->m_boxMin.y, 0.0);
    EXPECT_EQ(set->m_boxMax.x, 10.0);
    EXPECT_EQ(set->m_boxMax.y, 5.0);
    EXPECT_EQ(set->m_mappedMinX, 10.0);
    EXPECT_EQ(set->m_mappedMaxY, 10.0);
    auto disjoint = box(50, 50, 60, 60, false);
    set->mergeMinMax(disjoint.get(), twice);
    EXPECT_TRUE(set->m_empty);
    auto plain = box(0, 0, 10, 10, false);
    auto inverted = box(0, 0, 10, 10, true);
    plain->mergeMinMax(inverted.get(), twice);
    EXPECT_FALSE(plain->m_boxValid);
    auto fresh = box(0, 0, 10, 10, false);
    auto empty = box(0, 0, 1, 1, false);
    empty->m_empty = true;
    fresh->mergeMinMax(empty.get(), twice);
    EXPECT_TRUE(fresh->m_empty);

    auto front = box(0, 0, 1, 1, false);
    front->initFrontBackClip(true, true, 0.5, -0.2);
    auto outer = box(0, 0, 1, 1, false);
    outer->initFrontBackClip(true, true, 0.7, -0.4);
    front->mergeFrontBackClip(outer.get());
    EXPECT_EQ(front->m_frontClip, 0.7);
    EXPECT_EQ(front->m_backClip, -0.4);

    front->m_polygons.push_back(new TbArray<TbGePoint2d>());
    front->m_inverted.push_back(false);
    front->initDraw({ KvClipPoints::stuOpenGLDraw { { 1, 2, 3 } } });
    EXPECT_TRUE(front->m_drawListInit);
    std::unique_ptr<KvClipPoints> clone(front->cloneOverlapObject());
    EXPECT_EQ(clone->m_serialNumber, 0u);
    EXPECT_TRUE(clone->m_polygons.empty());
    EXPECT_TRUE(clone->m_drawList.empty());
    EXPECT_EQ(clone->m_frontClip, 0.7);
    EXPECT_EQ(clone->m_boxMax.x, front->m_boxMax.x);
    front->clearDraw(true);
    EXPECT_TRUE(front->m_drawList.empty());
}

namespace {

// A pool set that records what the store asks of it.
struct RecordingPools : KvVBO::KvGLVBOMemPoolsBase {
    RecordingPools(bool dirty, int* asked, int* destroyed)
        : m_dirty(dirty)
        , m_asked(asked)
        , m_destroyed(destroyed)
    {
    }
    ~RecordingPools() override { ++*m_destroyed; }
    bool isDirty() override
    {
        ++*m_asked;
        return m_dirty;
    }
    void getMemPoolsUseMemory(unsigned long& bytes) override { bytes += 100; }
    bool m_dirty;
    int* m_asked;
    int* m_destroyed;
};

} // namespace

TEST(GraphUnitKindTest, PoolHousekeeping)
{
    int asked = 0;
    int destroyed = 0;
    {
        SpaceData store(nullptr);
        EXPECT_FALSE(store.isHaveDirtyDataInMemPools());
        EXPECT_EQ(store.clearAllVBO(), 1); // no view: nothing done
        const bool dirty[] = { false, true, true };
        for (int i = 0; i < 3; ++i) {
            auto* pools = new RecordingPools(dirty[i], &asked, &destroyed);
            store.GetPoolMap(i)[uint64_t(i)][0x3000000u] = pools;
            store.MemPools().push_back(pools);
        }
        EXPECT_TRUE(store.isHaveDirtyDataInMemPools());
        EXPECT_EQ(asked, 2); // stops at the first dirty set
        unsigned long bytes = 0;
        store.getMemPoolsUseMemory(bytes);
        EXPECT_EQ(bytes, 300u);
    }
    EXPECT_EQ(destroyed, 3); // the store's destruction releases them

    struct HeadlessView : KvViewBase {
        HeadlessView()
            : KvViewBase(nullptr)
        {
        }
        void updateOpenGLDisplayDataForInstances() override {}
        void onDrawInstance(KvOpenGLRenderingManage*, KvViewData*, KvVBO::stuDrawParam*) override {}
        void onSize() override {}
        void onCreateOpenGL() override {}
        void onDestroyOpenGL() override {}
    } view;
    SpaceData store(&view);
    for (int i = 0; i < 6; ++i) {
        auto* pools = new RecordingPools(false, &asked, &destroyed);
        store.GetPoolMap(i)[7][1] = pools;
        store.MemPools().push_back(pools);
    }
    EXPECT_EQ(store.clearAllVBO(), 0); // the view has no window
    EXPECT_EQ(destroyed, 9);
    EXPECT_TRUE(store.MemPools().empty());
    EXPECT_TRUE(store.GetPoolMap(5).empty());
    EXPECT_EQ(KvVBO::KvVBODisableAssert::m_isDisable, 0);
}
