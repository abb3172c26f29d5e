/*
 * Writes points into vertex blocks taken from a SpaceData store's pools, then checks hit tests,
 * index lists and draw order against those same points. An assist has to take the block with
 * BeginSetVal before SetVal or SetDocVal can write vertices into it. While an assist lives, its
 * view, depth, layer colour and weight sit in statics that steer the setters, so several checks
 * ask what is left there afterwards. The objects are destroyed before their store, because their
 * blocks lie in its pools.
 */
#include "display/store/SpaceData.h"
#include "display/vertex/KvGLVBOMemPools.h"
#include "display/vertex/KvVBOLayouts.h"
#include "display/vertex/KvVBOObjectAssistSetValue.h"
#include "display/vertex/KvVBOV2F_LINES.h"
#include "display/vertex/KvVBOV3F_LINES.h"
#include "display/vertex/KvVBOV3F_LINES_FILL.h"
#include "display/vertex/KvVBOV3F_LINES_FILL_INDICES.h"
#include "display/vertex/KvVBOV3F_LINES_INDICES.h"
#include "display/vertex/KvVBOV3F_LINES_NoVirtualDraw.h"
#include "display/vertex/KvVBOV3F_POINT.h"
#include "display/view/KvViewData.h"
#include "foundation/Kv3dBase.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGePoint2d.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

using namespace KvVBO;

namespace {

using XY = std::pair<double, double>;

// Fills object with the points as small coordinates (no view: the setters map nothing).
template <class T> T* filled(SpaceData& store, const std::vector<XY>& points, double z = 0.0)
{
    // The caller owns the result and must delete it while the store still exists. The assist ends
    // with this function, but the block stays with the object.
    T* object = new T();
    KvVBOObjectAssistSetValue assist(nullptr, object, 0.0f, nullptr, 0);
    void* block = assist.BeginSetVal(unsigned(points.size()), &store, 0, 0);
    // gtest's ASSERT macros need a function returning void, so a missing block is only recorded as
    // a failure here.
    EXPECT_NE(block, nullptr);
    for (size_t i = 0; i < points.size(); ++i)
        object->SetDocVal(block, int(i), points[i].first, points[i].second, z);
    return object;
}

// The memory has no owner until a caller hands it to SetIndex, which sets the caller's pointer to
// null; after that the caller must not free it.
unsigned short* indexList(std::initializer_list<unsigned short> values)
{
    auto* list = static_cast<unsigned short*>(std::malloc(values.size() * sizeof(unsigned short)));
    std::copy(values.begin(), values.end(), list);
    return list;
}

// The four corners run round from the lower left and the first is not repeated. square(5, 0, 1)
// spans 4 to 6 in x and -1 to 1 in y, so it crosses a segment from (0, 0) to (10, 0).
std::vector<TbGePoint2d> square(double cx, double cy, double half)
{
    return { { cx - half, cy - half }, { cx + half, cy - half }, { cx + half, cy + half }, { cx - half, cy + half } };
}

// Read in pairs, these give two horizontal segments at y = 0 and y = 5, and a fifth vertex without
// a partner. That far vertex separates the segment tests, which skip it, from the window test,
// which counts it.
const std::vector<XY> kFive { { 0, 0 }, { 10, 0 }, { 0, 5 }, { 10, 5 }, { 50, 50 } };

} // namespace

// Runs the same probes over three layouts that read their vertices as consecutive pairs. One
// segment hit is enough for the point and crossing tests, while the window test needs all vertices
// inside.
TEST(VertexObject, SegmentLayoutsTestPairsAndWindowTestsEveryVertex)
{
    SpaceData store(nullptr);
    for (int layout = 0; layout < 3; ++layout) {
        SCOPED_TRACE(layout);
        // The branches of a conditional operator need one common type, so each new object is cast
        // to the base pointer first.
        KvVBOObject* lines = layout == 0 ? static_cast<KvVBOObject*>(filled<KvVBOV3F_LINES>(store, kFive))
            : layout == 1                ? static_cast<KvVBOObject*>(filled<KvVBOV3F_LINES_FILL>(store, kFive))
                                         : static_cast<KvVBOObject*>(filled<KvVBOV2F_LINES>(store, kFive));
        // The probe lies 0.5 above the segment at y = 5, within the tolerance of 1.
        EXPECT_TRUE(lines->isNeeGetForPoint(5, 5.5, 1, nullptr));
        EXPECT_FALSE(lines->isNeeGetForPoint(50, 50, 1, nullptr)); // the odd vertex is no segment
        // The box from (4, -1) to (6, 1) contains no vertex, so only the segment running through
        // it can give the hit.
        EXPECT_TRUE(lines->isNeedGetForCross(4, -1, 6, 1, nullptr));
        EXPECT_FALSE(lines->isNeedGetForCross(45, 45, 55, 55, nullptr));
        EXPECT_TRUE(lines->isNeedGetForCrossPolyline(square(5, 0, 1)));
        EXPECT_FALSE(lines->isNeedGetForCrossPolyline(square(50, 50, 3)));
        // Four of the vertices lie inside this window, but (50, 50) does not, and that alone fails
        // the test.
        EXPECT_FALSE(lines->isNeedGetForWindow(-1, -1, 11, 6, nullptr));
        EXPECT_TRUE(lines->isNeedGetForWindow(-1, -1, 51, 51, nullptr));
        // A matrix maps the vertices first: moved by (100, 0), the pair (0,0)-(10,0) lies at 105.
        const TbGeMatrix2d shift = TbGeMatrix2d::translation(TbGeVector2d(100, 0));
        EXPECT_TRUE(lines->isNeeGetForPoint(105, 0, 0.5, &shift));
        // The place where the segment lay before the shift no longer answers, since the moved one
        // starts at x = 100.
        EXPECT_FALSE(lines->isNeeGetForPoint(5, 0, 0.5, &shift));
        delete lines;
    }

    // One vertex: no segment, but the window test still sees it.
    auto* single = filled<KvVBOV3F_LINES>(store, { { 2, 2 } });
    EXPECT_FALSE(single->isNeeGetForPoint(2, 2, 1, nullptr));
    EXPECT_FALSE(single->isNeedGetForCross(0, 0, 4, 4, nullptr));
    EXPECT_FALSE(single->isNeedGetForCrossPolyline(square(2, 2, 1)));
    EXPECT_TRUE(single->isNeedGetForWindow(0, 0, 4, 4, nullptr));
    EXPECT_FALSE(single->isNeedGetForWindow(3, 3, 4, 4, nullptr));

    // A chain passes the window test only when every object does.
    single->m_pNext = filled<KvVBOV3F_LINES>(store, { { 3, 3 }, { 9, 3 } });
    // The chain holds (2, 2), (3, 3) and (9, 3). A window up to 10 takes in all three; one up to 5
    // leaves out (9, 3), and the whole chain fails.
    EXPECT_TRUE(single->doIsNeedGetForWindow(0, 0, 10, 10, nullptr));
    EXPECT_FALSE(single->doIsNeedGetForWindow(0, 0, 5, 5, nullptr));
    // For the point test one object in the chain is enough: (6, 3) lies on the second object's
    // segment, and the first object has none.
    EXPECT_TRUE(single->doIsNeeGetForPoint(6, 3, 0.1, nullptr));
    // Clear cuts the link to the next object, yet this object still has its pool afterwards.
    single->Clear();
    EXPECT_EQ(single->m_pNext, nullptr);
    EXPECT_NE(single->memPool(), nullptr);
    delete single;

    // An object without a block answers false everywhere.
    KvVBOV3F_LINES empty;
    // The window is so large that only the missing block can explain a false answer.
    EXPECT_FALSE(empty.isNeedGetForWindow(-1e9, -1e9, 1e9, 1e9, nullptr));
    EXPECT_EQ(empty.GetDrawOrder(), 0.0);
}

// Checks a layout without segments: each vertex is a target of its own, and the space between two
// vertices gives no hit.
TEST(VertexObject, PointsAreTestedOneByOne)
{
    SpaceData store(nullptr);
    auto* points = filled<KvVBOV3F_POINT>(store, { { 0, 0 }, { 10, 10 } });
    // The probe is 0.5 away from (10, 10) on each axis, about 0.71 in a straight line, and still
    // hits with a tolerance of 0.5. The reach is therefore taken per axis, with its edge included.
    EXPECT_TRUE(points->isNeeGetForPoint(10.5, 9.5, 0.5, nullptr));
    EXPECT_FALSE(points->isNeeGetForPoint(5, 5, 1, nullptr));
    EXPECT_TRUE(points->isNeedGetForCross(9, 9, 11, 11, nullptr));
    // The box lies on the diagonal between the two points, where a layout of pairs would report a
    // crossing.
    EXPECT_FALSE(points->isNeedGetForCross(1, 1, 9, 9, nullptr));
    EXPECT_TRUE(points->isNeedGetForCrossPolyline(square(0, 0, 1)));
    EXPECT_FALSE(points->isNeedGetForCrossPolyline(square(5, 5, 1)));
    // Both vertices sit on corners of the window, so its border counts as inside.
    EXPECT_TRUE(points->isNeedGetForWindow(0, 0, 10, 10, nullptr));
    delete points;
}

// Follows index lists from SetIndex to hit tests and drawing. Two entries name one segment, and
// the numbers count from the start of the object's own block.
TEST(VertexObject, IndexLayoutsTestTheNamedPairsWithinTheBlock)
{
    SpaceData store(nullptr);
    const std::vector<XY> corners { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };
    auto* strip = filled<KvVBOV3F_LINES_INDICES>(store, corners);
    EXPECT_FALSE(strip->isNeeGetForPoint(5, 0, 0.1, nullptr)); // no list yet
    // The window test goes by the vertices themselves and so needs no list.
    EXPECT_TRUE(strip->isNeedGetForWindow(0, 0, 10, 10, nullptr));
    unsigned short* list = indexList({ 0, 1, 2 });
    strip->SetIndex(list, 3);
    EXPECT_EQ(list, nullptr);
    unsigned short* second = indexList({ 2, 3 });
    strip->SetIndex(second, 2); // a second list is freed, the first kept
    EXPECT_EQ(second, nullptr);
    // A count of 3 rather than 2 shows that the first list is still in place.
    ASSERT_EQ(strip->m_iIndexCount, 3);
    EXPECT_TRUE(strip->isNeeGetForPoint(5, 0, 0.1, nullptr));
    EXPECT_FALSE(strip->isNeeGetForPoint(10, 5, 0.1, nullptr)); // the trailing index makes no segment
    delete strip;

    auto* lone = filled<KvVBOV3F_LINES_FILL_INDICES>(store, corners);
    unsigned short* one = indexList({ 1 });
    lone->SetIndex(one, 1);
    // The probe sits exactly on vertex 1, but a list with one entry forms no pair and so no
    // segment.
    EXPECT_FALSE(lone->isNeeGetForPoint(10, 0, 1, nullptr));
    EXPECT_FALSE(lone->isNeedGetForCross(-1, -1, 11, 11, nullptr));
    EXPECT_EQ(lone->memPool()->m_cLayoutCode, 5);
    delete lone;

    // A pair naming a vertex beyond the block is neither tested nor drawn.
    auto* bad = filled<KvVBOV3F_LINES_INDICES>(store, corners);
    // The block has vertices 0 to 3, so the pair 0, 9 leaves it, while 1, 2 is the right edge from
    // (10, 0) to (10, 10).
    unsigned short* wild = indexList({ 0, 9, 1, 2 });
    bad->SetIndex(wild, 4);
    EXPECT_FALSE(bad->isNeeGetForPoint(0, 5, 0.1, nullptr));
    EXPECT_TRUE(bad->isNeeGetForPoint(10, 5, 0.1, nullptr));
    EXPECT_FALSE(bad->isNeedGetForCross(-1, 4, 1, 6, nullptr));
    EXPECT_FALSE(bad->isNeedGetForCrossPolyline(square(0, 5, 1)));
    bad->drawEBOIndex(false, KVGLVAOD_LINE, 0);
    const KvGLVAO* vao = bad->memPool()->m_pVao[KVGLVAOD_LINE];
    // The offset is in bytes and a vertex of three floats takes 12, so this is the number of the
    // block's first vertex within the pool. Drawn indices count from the pool's start, hence first
    // is added to each list entry.
    const unsigned first = bad->m_pMemPos->uiOffset / 12;
    // The pair 0, 9 is dropped whole, including its valid half; only 1 and 2 are added.
    ASSERT_EQ(vao->m_usCount, 2);
    EXPECT_EQ(vao->m_pIndex[0], first + 1);
    EXPECT_EQ(vao->m_pIndex[1], first + 2);
    delete bad;
}

// Traces coordinates from the setters to the stored floats, then checks what an assist leaves in
// the statics. SetVal goes from logic through document to small coordinates; both SetDocVal
// overloads start from document coordinates.
TEST(VertexObject, SettersUseScaleAndTranslationOnlyAndDepthOrZ)
{
    SpaceData store(nullptr);
    KvViewData view(nullptr, 100, 100, 0);
    TbGeMatrix3d docToSmall;
    // Without the rotation terms, small x is 2x - 5 and small y is 0.5y + 1. Were 7 and -3 applied
    // as well, document (3, 4) would become (29, -6) instead of (1, 3).
    docToSmall.entry[0][0] = 2.0;
    docToSmall.entry[0][1] = 7.0; // rotation terms are ignored
    docToSmall.entry[1][0] = -3.0;
    docToSmall.entry[1][1] = 0.5;
    docToSmall.entry[0][3] = -5.0;
    docToSmall.entry[1][3] = 1.0;
    view.m_matDocToSmall = docToSmall;
    TbGeMatrix3d logicToDoc;
    logicToDoc.entry[0][0] = 10.0;
    logicToDoc.entry[1][1] = 10.0;
    logicToDoc.entry[0][3] = 1.0;
    logicToDoc.entry[1][3] = 2.0;
    view.m_matLogicToDoc = logicToDoc;

    // This switch is global, so its value is kept and put back after the loop for the tests that
    // follow.
    const bool was3D = Kv3d::_kv_is3D;
    for (const bool is3D : { false, true }) {
        SCOPED_TRACE(is3D);
        Kv3d::_kv_is3D = is3D;
        auto* lines = new KvVBOV3F_LINES();
        {
            KvVBOObjectAssistSetValue assist(&view, lines, -3.5f, nullptr, 0);
            auto* block = static_cast<float*>(assist.BeginSetVal(3, &store, 0, 0));
            ASSERT_NE(block, nullptr);
            // Both modes must store -3.5 for this vertex: 3D takes it from the z argument, 2D
            // ignores the 5.0 and uses the assist's depth.
            lines->SetDocVal(block, 0, 3.0, 4.0, is3D ? -3.5 : 5.0);
            lines->SetVal(block, 1, 1.0, 1.0, 5.0);
            lines->SetDocVal(block, 2, 1.0f, 2.0f, 5.0f);
            EXPECT_EQ(block[0], 1.0f);
            EXPECT_EQ(block[1], 3.0f);
            EXPECT_EQ(block[2], -3.5f);
            EXPECT_EQ(block[3], 17.0f); // logic 1 -> document 11 -> small 2 * 11 - 5
            EXPECT_EQ(block[4], 7.0f); // logic 1 -> document 12 -> small 0.5 * 12 + 1
            EXPECT_EQ(block[5], is3D ? 5.0f : -3.5f);
            // The float overload is mapped too: 2 * 1 - 5 = -3 and 0.5 * 2 + 1 = 2.
            EXPECT_EQ(block[6], -3.0f);
            EXPECT_EQ(block[7], 2.0f);
            // One block per assist and per object.
            EXPECT_EQ(assist.BeginSetVal(3, &store, 0, 0), nullptr);
            KvVBOObjectAssistSetValue again(&view, lines, 0.0f, nullptr, 0);
            EXPECT_EQ(again.BeginSetVal(3, &store, 0, 0), nullptr);
        }
        // Read once the assists are gone and the static depth is back at 0, so the order has to
        // come from what the object holds.
        EXPECT_EQ(lines->GetDrawOrder(), -3.5);
        delete lines;
    }
    Kv3d::_kv_is3D = was3D;

    auto* fill = filled<KvVBOV3F_LINES_FILL>(store, { { 0, 0 }, { 1, 1 } }, -3.5);
    EXPECT_EQ(fill->GetDrawOrder(), 0.0);
    delete fill;

    // The two-float layout writes x and y only.
    auto* flat = new KvVBOV2F_LINES();
    {
        KvVBOObjectAssistSetValue assist(&view, flat, 0.0f, nullptr, 0);
        auto* block = static_cast<float*>(assist.BeginSetVal(2, &store, 0, 0));
        ASSERT_NE(block, nullptr);
        // Vertex 0 occupies floats 0 and 1. Float 2 is already the x of vertex 1, so a z written
        // for vertex 0 would destroy this marker.
        block[2] = 99.0f;
        flat->SetDocVal(block, 0, 3.0, 4.0, 8.0);
        EXPECT_EQ(block[1], 3.0f);
        EXPECT_EQ(block[2], 99.0f);
        EXPECT_EQ(flat->memPool()->m_uiVertexSize, 8u);
    }
    delete flat;

    // The assist's destructor resets depth, layer colour and weight; the view only after a block.
    Kv::stuPixel layer = 0xFF0000FFu;
    {
        // The object is declared before the assist and so outlives it; BeginSetVal is not called,
        // which leaves the view static as it is.
        KvVBOV3F_LINES none;
        KvVBOObjectAssistSetValue assist(&view, &none, 12.0f, &layer, 9);
        EXPECT_EQ(KvVBOObjectAssistSetValue::s_lDepth, 12.0f);
        EXPECT_EQ(KvVBOObjectAssistSetValue::s_pLayerColor, &layer);
        EXPECT_EQ(KvVBOObjectAssistSetValue::s_iLineWeight, 9);
    }
    EXPECT_EQ(KvVBOObjectAssistSetValue::s_lDepth, 0.0f);
    EXPECT_EQ(KvVBOObjectAssistSetValue::s_pLayerColor, &KvVBOObjectAssistSetValue::s_pixelKvDefaulstLayerColor);
    EXPECT_EQ(KvVBOObjectAssistSetValue::s_iLineWeight, 0);
    EXPECT_EQ(KvVBOObjectAssistSetValue::s_pViewData, &view);
    // The static would otherwise go on pointing at the local view after this function ends.
    KvVBOObjectAssistSetValue::s_pViewData = nullptr;
}

// Nests one assist inside another. Leaving the inner scope has to restore the outer assist's four
// statics, and leaving the outer scope has to restore those from before.
TEST(VertexObject, AnAssistMadeWhileAnotherFillsLeavesTheOuterValuesInPlace)
{
    SpaceData store(nullptr);
    KvViewData outerView(nullptr, 100, 100, 0);
    KvViewData innerView(nullptr, 100, 100, 0);
    Kv::stuPixel outerLayer = 0xFF0000FFu;
    Kv::stuPixel innerLayer = 0xFFFF0000u;
    const bool was3D = Kv3d::_kv_is3D;
    Kv3d::_kv_is3D = false; // the depth is written as z
    auto* outer = new KvVBOV3F_LINES();
    auto* inner = new KvVBOV3F_LINES();
    // Read before the outer assist exists, so the final checks compare with whatever was in place
    // instead of a fixed value.
    KvViewData* const viewBefore = KvVBOObjectAssistSetValue::s_pViewData;
    const Kv::stuPixel* const layerBefore = KvVBOObjectAssistSetValue::s_pLayerColor;
    {
        KvVBOObjectAssistSetValue outerAssist(&outerView, outer, 4.0f, &outerLayer, 3);
        auto* outerBlock = static_cast<float*>(outerAssist.BeginSetVal(2, &store, 0, 0));
        ASSERT_NE(outerBlock, nullptr);
        outer->SetVal(outerBlock, 0, 1.0, 1.0, 0.0);
        {
            KvVBOObjectAssistSetValue innerAssist(&innerView, inner, 9.0f, &innerLayer, 7);
            auto* innerBlock = static_cast<float*>(innerAssist.BeginSetVal(1, &store, 0, 0));
            ASSERT_NE(innerBlock, nullptr);
            inner->SetVal(innerBlock, 0, 2.0, 2.0, 0.0);
            EXPECT_EQ(innerBlock[2], 9.0f);
        }
        EXPECT_EQ(KvVBOObjectAssistSetValue::s_pViewData, &outerView);
        EXPECT_EQ(KvVBOObjectAssistSetValue::s_lDepth, 4.0f);
        EXPECT_EQ(KvVBOObjectAssistSetValue::s_pLayerColor, &outerLayer);
        EXPECT_EQ(KvVBOObjectAssistSetValue::s_iLineWeight, 3);
        // The outer object's last vertex still gets its own depth.
        outer->SetVal(outerBlock, 1, 3.0, 3.0, 0.0);
        // Floats 2 and 5 are the z of vertices 0 and 1, written before and after the inner assist.
        // A depth left over from it would make the second one 9.
        EXPECT_EQ(outerBlock[2], 4.0f);
        EXPECT_EQ(outerBlock[5], 4.0f);
    }
    EXPECT_EQ(KvVBOObjectAssistSetValue::s_pViewData, viewBefore);
    EXPECT_EQ(KvVBOObjectAssistSetValue::s_lDepth, 0.0f);
    EXPECT_EQ(KvVBOObjectAssistSetValue::s_pLayerColor, layerBefore);
    EXPECT_EQ(KvVBOObjectAssistSetValue::s_iLineWeight, 0);
    delete inner;
    delete outer;
    Kv3d::_kv_is3D = was3D;
}

// Counts the indices that a chain of two objects adds to the lists of their shared pool. Each draw
// kind has its own list, and the LINE2 lists are also kept apart by id.
TEST(VertexObject, IndexListsByDrawKindAndId)
{
    SpaceData store(nullptr);
    auto* lines = filled<KvVBOV3F_LINES>(store, kFive);
    auto* only = filled<KvVBOV3F_LINES_NoVirtualDraw>(store, { { 0, 0 }, { 1, 1 } });
    lines->m_pNext = only;
    KvGLVBOMemPoolBase* pool = lines->memPool();
    // The counts below add up both objects, which holds only if they share one pool.
    ASSERT_EQ(only->memPool(), pool);

    lines->doDrawEBOIndex(false, KVGLVAOD_POINT, 0);
    EXPECT_EQ(pool->m_pVao[KVGLVAOD_POINT]->m_usCount, 1); // the plain lines' first vertex only
    lines->doDrawEBOIndex(false, KVGLVAOD_LINE, 0);
    // Five vertices from the first object and two from the second; the unpaired fifth vertex is
    // listed as well.
    EXPECT_EQ(pool->m_pVao[KVGLVAOD_LINE]->m_usCount, 7);
    lines->doDrawEBOIndex(false, KVGLVAOD_LINE2, 3);
    ASSERT_NE(pool->findVao(KVGLVAOD_LINE2, 3), nullptr);
    // Only the first object adds to this kind, so the count is 5 and not 7.
    EXPECT_EQ(pool->findVao(KVGLVAOD_LINE2, 3)->m_usCount, 5);
    lines->doDrawEBOIndex(false, KVGLVAOD_STOKELINE, 0); // no layout here draws stroke lines
    EXPECT_EQ(pool->m_pVao[KVGLVAOD_STOKELINE]->m_usCount, 0);

    // Only dirty pools take indices when asked so.
    pool->m_bDirty = false;
    lines->doDrawEBOIndex(true, KVGLVAOD_LINE, 0);
    // The pool is clean, so the call adds nothing; otherwise the count would be 14.
    EXPECT_EQ(pool->m_pVao[KVGLVAOD_LINE]->m_usCount, 7);
    lines->doSetDirtyMemPoolData();
    EXPECT_TRUE(pool->m_bDirty);
    std::unordered_set<KvGLVBOMemPoolBase*> pools;
    lines->getVBOMemPoolData(pools);
    // Both objects report the same pool, and the set keeps it once.
    EXPECT_EQ(pools.size(), 1u);

    // Destroying the chain gives both blocks back as holes.
    delete lines;
    // Deleting the head also released the second object, so it must not be deleted separately. The
    // pool belongs to the store and can still be read: 5 + 2 vertices of 12 bytes are free.
    EXPECT_EQ(pool->m_uiFreeHoleSize, 7u * 12u);
}
