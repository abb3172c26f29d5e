/*
 * Checks triangle, stroke-line and textured image objects, from the pooled memory that holds their
 * vertices to the index lists, hit tests and polygon fills built on them. The local helpers
 * reserve a block through KvVBOObjectAssistSetValue, write the points into it and hand over a
 * malloc'd index list; the tests then read offsets, counts and raw floats back. Objects made
 * against a SpaceData store take their blocks from that store's pools, so they are deleted before
 * it goes out of scope. The fill tests use the VertexBuilder fixture instead and go through
 * KvGraphUnitTool::FillToVBO.
 */
#include "display/store/SpaceData.h"
#include "display/vertex/KvGLVBOMemPools.h"
#include "display/vertex/KvGraphUnitTool.h"
#include "display/vertex/KvVBOLayouts.h"
#include "display/vertex/KvVBOObjectAssistSetValue.h"
#include "display/vertex/KvVBOV3F_T2F_IMAGE.h"
#include "display/vertex/KvVBOV3F_TRIANGLE.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"
#include "foundation/Kv3dBase.h"
#include "geometry/facade/TbGePoint2d.h"

#include <gtest/gtest.h>

#include "VertexBuilderFixture.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace KvVBO;
using Pos = KvGLVBOMemPoolBase::stuMemPos;

namespace {

// Holds doubles, so that a test can pass coordinates no float can hold, such as 1e300.
struct V3 {
    double x;
    double y;
    double z;
};

// A new object of type T with a block of the points (small coordinates: no view maps them), in the
// pools of the store for the key.
template <class T> T* filled(SpaceData& store, const std::vector<V3>& points, unsigned key = 0, T* object = new T())
{
    // The depth given here is 0, and outside 3D mode that depth is stored as z in place of the
    // point's own.
    KvVBOObjectAssistSetValue assist(nullptr, object, 0.0f, nullptr, 0);
    // Must come before the SetDocVal calls: it reserves room for the whole point count and returns
    // the block they write to.
    void* block = assist.BeginSetVal(unsigned(points.size()), &store, key, 1);
    // ASSERT_NE needs a function returning void, so the check here is an EXPECT.
    EXPECT_NE(block, nullptr);
    for (size_t i = 0; i < points.size(); ++i)
        object->SetDocVal(block, int(i), points[i].x, points[i].y, points[i].z);
    return object;
}

// The list comes from malloc and belongs to the caller until SetIndex takes it over. One given to
// SetCopyIndex stays with the caller, who releases it with std::free.
unsigned short* indexList(std::initializer_list<unsigned short> values)
{
    auto* list = static_cast<unsigned short*>(std::malloc(values.size() * sizeof(unsigned short)));
    std::copy(values.begin(), values.end(), list);
    return list;
}

// SetIndex takes the pointer by reference and leaves it null, even if the object already had a
// list, so the caller has nothing left to free.
template <class T> void setIndices(T* object, std::initializer_list<unsigned short> values)
{
    unsigned short* list = indexList(values);
    object->SetIndex(list, int(values.size()));
    EXPECT_EQ(list, nullptr);
}

// Copies a pool's index list out so that it can be compared as a whole. A null list reads as
// empty.
std::vector<unsigned> entries(const KvGLVAO* vao)
{
    return vao == nullptr ? std::vector<unsigned>() : std::vector<unsigned>(vao->m_pIndex, vao->m_pIndex + vao->m_usCount);
}

// Corners run anticlockwise from the lower left, and the first is not repeated at the end.
std::vector<TbGePoint2d> square(double cx, double cy, double half)
{
    return { { cx - half, cy - half }, { cx + half, cy - half }, { cx + half, cy + half }, { cx - half, cy + half } };
}

// Identical points will do where a test looks at sizes and offsets, not at shapes.
std::vector<V3> repeated(size_t count)
{
    return std::vector<V3>(count, V3 { 1, 2, 0 });
}

} // namespace

// Blocks of 10, 20 and 10 vertices share one pool; a freed block stays a hole while the buffer can
// still grow; a full pool passes the next request to a new pool at the front of row 0.
TEST(TriangleVertexPool, BlocksGrowTheBufferBeforeReusingHoles)
{
    SpaceData store(nullptr);
    auto* a = filled<KvVBOV3F_TRIANGLE>(store, repeated(10));
    auto* b = filled<KvVBOV3F_TRIANGLE>(store, repeated(20));
    auto* c = filled<KvVBOV3F_TRIANGLE>(store, repeated(10));
    ASSERT_EQ(store.MemPools().size(), 1u);
    auto* pools = static_cast<KvGLVBOMemPools<_kvV3F_TRIANGLE>*>(store.MemPools()[0]);
    ASSERT_EQ(pools->m_vecPools[0].size(), 1u);
    KvGLVBOMemPoolBase* pool = pools->m_vecPools[0][0];
    // A vertex here is three floats, 12 bytes, so the 10 vertices of a end at byte 120 and the 20
    // of b at 120 + 240 = 360.
    EXPECT_EQ(a->m_pMemPos->uiOffset, 0u);
    EXPECT_EQ(b->m_pMemPos->uiOffset, 120u);
    EXPECT_EQ(c->m_pMemPos->uiOffset, 360u);
    // 40 vertices * 12 bytes = 480, and the buffer has grown to just that.
    EXPECT_EQ(pool->m_uiUsed, 480u);
    EXPECT_EQ(pool->m_uiCapacity, 480u);
    EXPECT_EQ(pool->m_cLayoutCode, 4);

    // Both fields get marker values first, so the checks after the delete show that freeing a
    // block sets them.
    pool->m_bDirty = false;
    pool->m_uiMinFailedSize = 7;
    delete b;
    EXPECT_TRUE(pool->m_bDirty);
    EXPECT_EQ(pool->m_uiFreeHoleSize, 240u);
    // Freeing puts the smallest failed size back to that of a full pool, 20480 * 12 = 245760.
    EXPECT_EQ(pool->m_uiMinFailedSize, 245760u);
    // 15 vertices need 180 bytes and would fit the 240-byte hole, yet the buffer doubles to 960
    // and the block goes to its old end at 480.
    auto* d = filled<KvVBOV3F_TRIANGLE>(store, repeated(15));
    EXPECT_EQ(pool->m_uiCapacity, 960u);
    EXPECT_EQ(d->m_pMemPos->uiOffset, 480u);
    EXPECT_EQ(pool->m_uiFreeHoleSize, 240u);

    // Key 5 gives a second pools object, so the full pool stands apart from the holes made above.
    auto* full = filled<KvVBOV3F_TRIANGLE>(store, repeated(20480), 5);
    ASSERT_EQ(store.MemPools().size(), 2u);
    auto* other = static_cast<KvGLVBOMemPools<_kvV3F_TRIANGLE>*>(store.MemPools()[1]);
    EXPECT_EQ(other->m_vecPools[0][0]->m_uiCapacity, 245760u);
    auto* one = filled<KvVBOV3F_TRIANGLE>(store, repeated(1), 5);
    ASSERT_EQ(other->m_vecPools[0].size(), 2u);
    // Adding at the front shifts the older pool back, so a position in the row does not keep
    // naming the same pool.
    EXPECT_EQ(other->m_vecPools[0][0], one->memPool());
    EXPECT_EQ(other->m_vecPools[0][1], full->memPool());

    // Textured vertices are 20 bytes: 20480 of them fill a textured pool.
    auto* image = filled<KvVBOV3F_T2F_IMAGE>(store, repeated(20480));
    EXPECT_EQ(image->memPool()->m_uiCapacity, 409600u);
    EXPECT_EQ(image->memPool()->m_cLayoutCode, 7);
    // A third of the capacity, rounded down: 409600 / 3 = 136533.
    EXPECT_EQ(image->memPool()->m_uiDefragThreshold, 136533u);

    for (KvVBOObject* object : std::initializer_list<KvVBOObject*> { a, c, d, full, one, image })
        delete object;
    // a 120 + b 240 + c 120 + d 180 = 660 bytes; full, one and image lie in other pools.
    EXPECT_EQ(pool->m_uiFreeHoleSize, 660u); // every block given back as a hole
}

TEST(TriangleVertexPool, ColourKeysAndTransparency)
{
    struct Case {
        unsigned mode;
        uint32_t colour;
        uint32_t key;
        uint8_t transparency;
    };
    // Mode 3 carries the colour in the key with its top byte adjusted: 0x80 becomes 0x7F and 0x02
    // becomes 0x03, while 0xFF stays. Modes 2 and 0 drop the colour, so the same 0xFF123456 gives
    // 0x02000000 and 0.
    const Case cases[] = {
        { 3, 0x80123456u, 0x7F123456u, 1 },
        { 3, 0xFF123456u, 0xFF123456u, 0 },
        { 3, 0x02123456u, 0x03123456u, 0 },
        { 2, 0xFF123456u, 0x02000000u, 3 },
        { 0, 0xFF123456u, 0u, 0 },
    };
    SpaceData store(nullptr);
    for (const Case& c : cases) {
        const uint32_t key = makeColorKey(c.mode, c.colour);
        EXPECT_EQ(key, c.key);
        auto* object = filled<KvVBOV3F_TRIANGLE>(store, repeated(3), key);
        EXPECT_EQ(object->memPool()->m_cTransparency, c.transparency);
        // Gives back the block but not the pools object, which stays in the store; that is why
        // five are counted after the loop.
        delete object;
    }
    EXPECT_EQ(store.MemPools().size(), 5u); // one pools object per key on the layer
    EXPECT_EQ(store.GetPoolMap(_kvV3F_TRIANGLE::c_iMapIndex).at(1).size(), 5u);

    // The colour a draw uses: black shows white in background mode 0, white shows black in mode 1.
    KvGLVBOMemPools<_kvV3F_TRIANGLE> black(1, 0x3000000u, nullptr);
    KvGLVBOMemPools<_kvV3F_TRIANGLE> white(1, 0x3FFFFFFu, nullptr);
    Pos* pos = nullptr;
    // The allocations make sure row 0 has a pool for the drawColor calls to read.
    ASSERT_NE(black.alloc(3, pos, 0), nullptr);
    ASSERT_NE(white.alloc(3, pos, 0), nullptr);
    stuDrawParam param {};
    param.ucColorMode = 0;
    EXPECT_EQ(black.m_vecPools[0][0]->drawColor(true, &param), 0x3FFFFFFu);
    param.ucColorMode = 1;
    EXPECT_EQ(white.m_vecPools[0][0]->drawColor(true, &param), 0x3000000u);
    // Mode 2 leaves white as it is, so the swap depends on the mode as well as on the colour.
    param.ucColorMode = 2;
    EXPECT_EQ(white.m_vecPools[0][0]->drawColor(true, &param), 0x3FFFFFFu);
    // Nothing has been put in this pool's index lists, and draw still reports success.
    EXPECT_TRUE(black.m_vecPools[0][0]->draw(nullptr, &param));
}

TEST(TriangleVertexPool, ClearingTheListsOnlyTouchesDirtyPoolsWhenAsked)
{
    SpaceData store(nullptr);
    auto* object = filled<KvVBOV3F_TRIANGLE>(store, repeated(3));
    setIndices(object, { 0, 1, 2 });
    // Key 0 goes to the fixed list for the kind in m_pVao, key 9 to a separate list that findVao
    // looks up.
    object->drawEBOIndex(false, KVGLVAOD_LINE, 0);
    object->drawEBOIndex(false, KVGLVAOD_LINE, 9);
    KvGLVBOMemPoolBase* pool = object->memPool();
    KvGLVBOMemPoolsBase* pools = store.MemPools()[0];
    // With the flag down, clearGlBuffer(true) has to pass the pool over, and both lists keep their
    // entries.
    pool->m_bDirty = false;
    EXPECT_FALSE(pools->isDirty());
    pools->clearGlBuffer(true);
    EXPECT_EQ(pool->m_pVao[KVGLVAOD_LINE]->m_usCount, 3);
    EXPECT_NE(pool->findVao(KVGLVAOD_LINE, 9), nullptr);
    EXPECT_FALSE(pool->m_bDirty);
    // With false a clean pool is cleared too: the fixed list stays but is empty, the list for key
    // 9 is gone, and the pool is dirty again.
    pools->clearGlBuffer(false);
    EXPECT_EQ(pool->m_pVao[KVGLVAOD_LINE]->m_usCount, 0);
    EXPECT_EQ(pool->findVao(KVGLVAOD_LINE, 9), nullptr);
    EXPECT_TRUE(pools->isDirty());
    // The total is in bytes of vertex data, 3 * 12 = 36; the call takes it by reference, so it is
    // set to zero first.
    unsigned long used = 0;
    pools->getMemPoolsUseMemory(used);
    EXPECT_EQ(used, 36u);
    delete object;
}

TEST(TriangleVertexObject, BlocksAndIndexLists)
{
    SpaceData store(nullptr);
    auto* tooMany = new KvVBOV3F_TRIANGLE();
    KvGLVBOMemPoolsBase* pools = nullptr;
    // 20480 vertices are the most a block may have. 20481 and 0 are both turned down and leave the
    // object without a block, so the later request for 20480 can still succeed.
    EXPECT_EQ(tooMany->BeginSetVal(20481, &store, 0, 1, pools), nullptr);
    EXPECT_EQ(tooMany->BeginSetVal(0, &store, 0, 1, pools), nullptr);
    EXPECT_EQ(store.MemPools().size(), 1u); // the pools object is made all the same
    void* block = tooMany->BeginSetVal(20480, &store, 0, 1, pools);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(pools, store.MemPools()[0]);
    Pos* const first = tooMany->m_pMemPos;
    // An object that has a block refuses a second request and keeps the first block.
    EXPECT_EQ(tooMany->BeginSetVal(3, &store, 0, 1, pools), nullptr);
    EXPECT_EQ(tooMany->m_pMemPos, first);
    delete tooMany;

    const bool was3D = Kv3d::_kv_is3D;
    // The flag matters while the points are written, so it is raised around filled() and put back
    // at once.
    Kv3d::_kv_is3D = true; // z as given, not the depth
    auto* object = filled<KvVBOV3F_TRIANGLE>(store, { { 0, 0, 1 }, { 1, 0, 2 }, { 0, 1, 3 } });
    Kv3d::_kv_is3D = was3D;
    EXPECT_EQ(object->GetDrawOrder(), 0.0); // no index yet
    // The draw order is the stored z of the vertex the first index names: index 2 has z 3.
    setIndices(object, { 2, 0, 1 });
    EXPECT_EQ(object->GetDrawOrder(), 3.0);
    setIndices(object, { 0, 1, 2 }); // a second list is freed, the first kept
    EXPECT_EQ(object->m_pIndex[0], 2);
    unsigned short* copy = indexList({ 1, 1, 1 });
    object->SetCopyIndex(copy, 3); // ignored: the object has its list
    EXPECT_EQ(object->m_pIndex[0], 2);
    auto* copied = filled<KvVBOV3F_TRIANGLE>(store, repeated(3));
    // The values are copied into a list of the object's own, so the array passed in is still the
    // caller's to free below.
    copied->SetCopyIndex(copy, 3);
    EXPECT_NE(copied->m_pIndex, copy);
    EXPECT_EQ(copied->m_pIndex[2], 1);
    std::free(copy);

    // The pool's lists get the block start plus each index; points take the first only.
    const unsigned base = copied->m_pMemPos->uiOffset / 12;
    copied->drawEBOIndex(false, KVGLVAOD_LINE2, 0);
    EXPECT_EQ(entries(copied->memPool()->m_pVao[KVGLVAOD_LINE2]), (std::vector<unsigned> { base + 1, base + 1, base + 1 }));
    copied->drawEBOIndex(false, KVGLVAOD_POINT, 4);
    EXPECT_EQ(entries(copied->memPool()->findVao(KVGLVAOD_POINT, 4)), (std::vector<unsigned> { base + 1 }));
    // On a clean pool a call with true appends nothing: the list keeps its 3 entries instead of
    // growing to 6.
    copied->memPool()->m_bDirty = false;
    copied->drawEBOIndex(true, KVGLVAOD_LINE2, 0);
    EXPECT_EQ(copied->memPool()->m_pVao[KVGLVAOD_LINE2]->m_usCount, 3);
    // Both objects lie in one pool and the set holds it once, so a shared pool is not collected
    // twice.
    std::unordered_set<KvGLVBOMemPoolBase*> used;
    copied->getVBOMemPoolData(used);
    object->getVBOMemPoolData(used);
    EXPECT_EQ(used.size(), 1u);
    copied->setDirtyMemPoolData();
    EXPECT_TRUE(copied->memPool()->m_bDirty);
    delete object;
    delete copied;
}

TEST(TriangleVertexObject, StrokeLinesAndListLimits)
{
    SpaceData store(nullptr);
    auto* stroke = filled<KvVBOV3F_TRIANGLE_STOKELINE>(store, repeated(4), 0, new KvVBOV3F_TRIANGLE_STOKELINE(3));
    EXPECT_EQ(stroke->GetType(), 5);
    EXPECT_EQ(stroke->getStokeLineSize(), 3u);
    // A width of 3 scaled by 0.5 comes out as 1, the fraction dropped. The negative factor further
    // down gives 0 and does not wrap the unsigned size.
    stroke->reCalcStokeLineSize(0.5);
    EXPECT_EQ(stroke->getStokeLineSize(), 1u);
    stroke->reCalcStokeLineSize(-2.0);
    EXPECT_EQ(stroke->getStokeLineSize(), 0u);
    setIndices(stroke, { 0, 1, 2, 2, 3, 0 });
    const unsigned base = stroke->m_pMemPos->uiOffset / 12;
    // The stroke lines join the first two corners of each triangle: 0-1 from (0, 1, 2) and 2-3
    // from (2, 3, 0). The third index of a triangle adds no line.
    stroke->drawFillStokeLine(false, 0);
    EXPECT_EQ(entries(stroke->memPool()->m_pVao[KVGLVAOD_STOKELINE]),
        (std::vector<unsigned> { base, base + 1, base + 2, base + 3 }));

    // Seven indices: two complete triangles, no stroke line, all seven in a triangle list.
    auto* seven = filled<KvVBOV3F_TRIANGLE_STOKELINE>(store, repeated(4), 0, new KvVBOV3F_TRIANGLE_STOKELINE(1));
    setIndices(seven, { 0, 1, 2, 0, 2, 3, 1 });
    // Both objects share this pool and its lists, so the entries from the first one are removed
    // before counting again.
    seven->memPool()->m_pVao[KVGLVAOD_STOKELINE]->clearIndex();
    seven->drawFillStokeLine(false, 0);
    EXPECT_EQ(seven->memPool()->m_pVao[KVGLVAOD_STOKELINE]->m_usCount, 0);
    seven->drawEBOIndex(false, KVGLVAOD_LINE, 0);
    EXPECT_EQ(seven->memPool()->m_pVao[KVGLVAOD_LINE]->m_usCount, 7);

    // A list stops at 65500 entries: 10,000 appends of seven leave it full, not wrapped.
    for (int i = 0; i < 10000; ++i)
        seven->drawEBOIndex(false, KVGLVAOD_LINE2, 0);
    // 9357 appends make 65499 entries, the next adds a single index and the rest add none. The
    // full 70000 would not fit a 16-bit count.
    EXPECT_EQ(seven->memPool()->m_pVao[KVGLVAOD_LINE2]->m_usCount, 65500);
    delete stroke;
    delete seven;
}

TEST(TriangleVertexObject, HitTestsReadTriangleEdgesAndEveryVertex)
{
    SpaceData store(nullptr);
    auto* small = filled<KvVBOV3F_TRIANGLE>(store, { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 10, 0 } });
    setIndices(small, { 0, 1, 2 });
    // The window must hold each vertex, its own border included. Moving the left side to 0.001
    // loses the two vertices at x = 0.
    EXPECT_TRUE(small->isNeedGetForWindow(0, 0, 10, 10, nullptr));
    EXPECT_FALSE(small->isNeedGetForWindow(0.001, 0, 10, 10, nullptr));
    // No vertex lies in this window; the bottom edge passing through it is enough.
    EXPECT_TRUE(small->isNeedGetForCross(4, -1, 6, 1, nullptr));
    EXPECT_TRUE(small->isNeeGetForPoint(5, 5, 0.1, nullptr)); // on the slanted edge
    EXPECT_TRUE(small->isNeedGetForCrossPolyline(square(10, 0, 1)));
    EXPECT_FALSE(small->isNeedGetForCrossPolyline(square(30, 30, 1)));

    // The queries around the origin lie well inside this triangle and still miss, because the
    // edges count and the filled area does not. The last window hits, as the bottom edge at y =
    // -100 runs through it.
    auto* large = filled<KvVBOV3F_TRIANGLE>(store, { { -100, -100, 0 }, { 100, -100, 0 }, { 0, 100, 0 } });
    setIndices(large, { 0, 1, 2 });
    EXPECT_FALSE(large->isNeedGetForCross(-1, -1, 1, 1, nullptr));
    EXPECT_FALSE(large->isNeeGetForPoint(0, 0, 1, nullptr));
    EXPECT_FALSE(large->isNeedGetForCrossPolyline(square(0, 0, 1)));
    EXPECT_TRUE(large->isNeedGetForCross(-1, -101, 1, -99, nullptr));

    // A triangle naming a vertex beyond the block is passed over.
    auto* broken = filled<KvVBOV3F_TRIANGLE>(store, { { 0, 0, 5 }, { 10, 0, 0 }, { 0, 10, 0 } });
    // Index 40 is past the three vertices. The second triangle is still tested, and the point lies
    // on its edge from (0, 0) to (10, 0).
    setIndices(broken, { 0, 1, 40, 0, 1, 2 });
    EXPECT_TRUE(broken->isNeeGetForPoint(5, 0, 0.1, nullptr));
    auto* onlyBroken = filled<KvVBOV3F_TRIANGLE>(store, { { 0, 0, 5 }, { 10, 0, 0 }, { 0, 10, 0 } });
    // With its one triangle passed over the object has nothing to hit, and a first index outside
    // the block gives a draw order of 0.
    setIndices(onlyBroken, { 40, 0, 1 });
    EXPECT_FALSE(onlyBroken->isNeeGetForPoint(5, 0, 0.1, nullptr));
    EXPECT_EQ(onlyBroken->GetDrawOrder(), 0.0);
    for (KvVBOObject* object : std::initializer_list<KvVBOObject*> { small, large, broken, onlyBroken })
        delete object;
}

TEST(TriangleVertexObject, ImageQuadsKeepTextureCoordinatesBesideTheirPoints)
{
    SpaceData store(nullptr);
    auto* image = new KvVBOV3F_T2F_IMAGE();
    // The depth 2 given here ends up as z, not the 0.0 passed with the corners.
    KvVBOObjectAssistSetValue assist(nullptr, image, 2.0f, nullptr, 0);
    void* block = assist.BeginSetVal(4, &store, 0x3000007u, 1);
    ASSERT_NE(block, nullptr);
    const double corners[4][2] = { { 0, 0 }, { 10, 0 }, { 10, 5 }, { 0, 5 } };
    for (int i = 0; i < 4; ++i) {
        image->SetDocVal(block, i, corners[i][0], corners[i][1], 0.0);
        // Gives the corners the texture coordinates (0, 0), (1, 0), (1, 1) and (0, 1), in the
        // order of the points.
        image->SetDocTexCoordsVal(block, i, i == 1 || i == 2 ? 1.0 : 0.0, i >= 2 ? 1.0 : 0.0);
    }
    setIndices(image, { 0, 1, 2, 0, 3, 2 });
    // A textured vertex is five floats, x, y, z and two texture coordinates, so vertex 3 starts at
    // float 15.
    const float* v3 = image->blockFloats() + 3 * 5;
    EXPECT_EQ(std::vector<float>(v3, v3 + 5), (std::vector<float> { 0, 5, 2, 0, 1 }));
    // The two setters write separate parts of a vertex: this one leaves the position alone, and
    // SetVal then leaves 0.25 and 0.75 alone.
    image->SetDocTexCoordsVal(block, 3, 0.25, 0.75);
    image->SetVal(block, 3, 1.0, 6.0, 0.0);
    EXPECT_EQ(std::vector<float>(v3, v3 + 5), (std::vector<float> { 1, 6, 2, 0.25f, 0.75f }));
    // Puts corner 3 back, since the hit tests below count on the 10 by 5 rectangle.
    image->SetDocVal(block, 3, 0.0, 5.0, 0.0);

    EXPECT_EQ(image->GetType(), 8);
    EXPECT_TRUE(image->isNeedGetForWindow(0, 0, 10, 5, nullptr));
    EXPECT_FALSE(image->isNeedGetForWindow(0, 0, 9.99, 5, nullptr));
    // At x = 5 the diagonal is at y = 2.5 and the bottom side at y = 0, so this point is farther
    // than 0.1 from both.
    EXPECT_FALSE(image->isNeeGetForPoint(5, 1, 0.1, nullptr)); // inside, away from every edge
    EXPECT_TRUE(image->isNeeGetForPoint(5, 2.5, 0.1, nullptr)); // on the diagonal 0-2
    // An image quad adds no stroke lines although it has two complete triangles, while the line
    // kind takes its six indices.
    image->drawFillStokeLine(false, 0);
    EXPECT_EQ(image->memPool()->m_pVao[KVGLVAOD_STOKELINE]->m_usCount, 0);
    image->drawEBOIndex(false, KVGLVAOD_LINE, 0);
    EXPECT_EQ(image->memPool()->m_pVao[KVGLVAOD_LINE]->m_usCount, 6);
    EXPECT_EQ(image->GetDrawOrder(), 2.0);
    delete image;
}

TEST(TriangleVertexObject, CoordinatesBeyondFloatRangeAreClamped)
{
    SpaceData store(nullptr);
    // C++ leaves the conversion of a double outside the float range undefined, so such a value is
    // held at the largest float of the same sign.
    auto* object = filled<KvVBOV3F_TRIANGLE>(store, { { 1e300, -1e300, 0 }, { 0, 0, 0 }, { 1, 1, 0 } });
    const float* v = object->blockFloats();
    EXPECT_EQ(v[0], FLT_MAX);
    EXPECT_EQ(v[1], -FLT_MAX);
    delete object;
}

namespace {

// The count comes from xs alone, so ys must be at least as long. The head goes by reference
// because the first object filled becomes the head of the caller's chain.
bool fill(GraphUnitOpt* builder, std::vector<double> xs, std::vector<double> ys, KvVBOObject*& head, double z = 0.0)
{
    return KvGraphUnitTool::FillToVBO(nullptr, xs.data(), ys.data(), unsigned(xs.size()), z, builder, head);
}

// Refuses every pool buffer.
void* noBuffer(size_t)
{
    return nullptr;
}

} // namespace

TEST_F(VertexBuilder, FillSquareBecomesOneTriangleObjectInThePools)
{
    // An identity matrix keeps the polygon's numbers, so the windows below can be written in them.
    view->m_matLogicToDoc = TbGeMatrix3d();
    // The square comes once as an open ring and once with its first point repeated at the end. The
    // closing point is dropped, so both give 4 vertices and 4 - 2 = 2 triangles, 6 indices.
    for (const bool repeatFirst : { false, true }) {
        std::vector<double> xs { 0, 10, 10, 0 };
        std::vector<double> ys { 0, 0, 10, 10 };
        if (repeatFirst) {
            xs.push_back(0);
            ys.push_back(0);
        }
        KvVBOObject* head = nullptr;
        ASSERT_TRUE(fill(builder.get(), xs, ys, head));
        auto* triangles = dynamic_cast<KvVBOV3F_TRIANGLE*>(head);
        ASSERT_NE(triangles, nullptr);
        EXPECT_EQ(triangles->blockVertexCount(), 4u);
        EXPECT_EQ(triangles->m_uiIndexCount, 6u);
        EXPECT_TRUE(triangles->isNeedGetForWindow(-1, -1, 11, 11, nullptr));
        EXPECT_FALSE(triangles->isNeedGetForWindow(1, -1, 11, 11, nullptr));
        EXPECT_EQ(triangles->memPool()->m_uiColorKey, 0xFF00FF00u); // alpha 255: the colour word
        delete head;
    }
    std::vector<double> xs { 0, 10, 10, 0 };
    std::vector<double> ys { 0, 0, 10, 10 };
    std::vector<unsigned> uxs { 0, 10, 10, 0 };
    std::vector<unsigned> uys { 0, 0, 10, 10 };
    KvVBOObject* head = nullptr;
    // fill() takes doubles, so the unsigned coordinates go to FillToVBO directly.
    ASSERT_TRUE(KvGraphUnitTool::FillToVBO(nullptr, uxs.data(), uys.data(), 4, 0.0, builder.get(), head));
    EXPECT_EQ(head->blockVertexCount(), 4u);
    delete head;
}

TEST_F(VertexBuilder, FillDegenerateOrNonFinitePolygonsLinkNothing)
{
    // A head without a block is enough, as the test watches the chain, which must come through the
    // refusals unchanged.
    auto* a = new KvVBOV3F_TRIANGLE();
    KvVBOObject* head = a;
    EXPECT_FALSE(fill(builder.get(), { 0, 10 }, { 0, 0 }, head));
    EXPECT_FALSE(fill(builder.get(), { 0, 10, 0 }, { 0, 0, 0 }, head)); // three points, two of them equal
    // One NaN or infinite coordinate is enough to refuse the whole polygon.
    EXPECT_FALSE(fill(builder.get(), { 0, 10, NAN }, { 0, 0, 5 }, head));
    EXPECT_FALSE(fill(builder.get(), { 0, 10, HUGE_VAL }, { 0, 0, 5 }, head));
    // A block the pool cannot get memory for is never written.
    KvVBO::KvGLVBOMemPoolBase::s_pfnAllocBuffer = noBuffer;
    m_param.lineProperty.dwColor = 0xFF654321u; // a fresh pool set
    EXPECT_FALSE(fill(builder.get(), { 0, 10, 5 }, { 0, 0, 8 }, head));
    EXPECT_EQ(head, a);
    EXPECT_EQ(a->m_pNext, nullptr);
    delete a;
}

TEST_F(VertexBuilder, FillNewObjectsGoBehindTheHead)
{
    const std::vector<double> xs { 0, 10, 5 };
    const std::vector<double> ys { 0, 0, 8 };
    KvVBOObject* head = nullptr;
    ASSERT_TRUE(fill(builder.get(), xs, ys, head));
    KvVBOObject* a = head;
    ASSERT_TRUE(fill(builder.get(), xs, ys, head));
    KvVBOObject* first = a->m_pNext;
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(fill(builder.get(), xs, ys, head));
    // The chain is now a, third, second: a new object goes between the head and the one added
    // before it, so the order is not that of creation.
    EXPECT_EQ(head, a);
    EXPECT_NE(a->m_pNext, first);
    EXPECT_EQ(a->m_pNext->m_pNext, first);
    EXPECT_EQ(first->m_pNext, nullptr);
    delete head;
}

TEST_F(VertexBuilder, FillDepthKeyAndZComeFromTheDisplayParameters)
{
    const std::vector<double> xs { 0, 10, 5 };
    const std::vector<double> ys { 0, 0, 8 };
    struct Case {
        double depth;
        unsigned char mode;
        bool is3D;
        float z;
        uint32_t key;
    };
    // Outside 3D the display depth becomes z, held within 10240 either way: 20000 gives 10240 and
    // -1e6 gives -10240. In 3D the z passed to the fill, 3, is stored and the depth of 7 is
    // ignored. The key is the colour word in mode 3 and has just the mode in its top byte
    // otherwise.
    const Case cases[] = {
        { 20000, 3, false, 10240, 0xFF00FF00u },
        { -1e6, 2, false, -10240, 0x2000000u },
        { 7, 0, true, 3, 0u },
        { 7, 1, false, 7, 0x1000000u },
    };
    for (const Case& c : cases) {
        m_param.dDrawDepth = c.depth;
        m_param.ucColorMode = c.mode;
        Kv3d::_kv_is3D = c.is3D;
        KvVBOObject* head = nullptr;
        ASSERT_TRUE(fill(builder.get(), xs, ys, head, 3.0));
        // With three floats to a vertex, v[2] and v[5] are the z of the first two vertices.
        const float* v = head->blockFloats();
        EXPECT_EQ(v[2], c.z) << c.depth;
        EXPECT_EQ(v[5], c.z);
        EXPECT_EQ(head->memPool()->m_uiColorKey, c.key);
        delete head;
    }
}
