/*
 * Checks how vertex pools hand out memory, take it back and build index lists from it. A set keeps
 * one list of pools per line weight; a pool serves a request from its tail, then from freed holes,
 * and what it cannot serve moves on to another pool. The position records of a pool form a chain,
 * in which a record without an owner is a hole. Two tiny layouts make full pools, failed searches
 * and compaction appear after a few calls. The remaining tests cover colour words, draw answers
 * and the store that keeps one set per layout, layer and key.
 */
#include "display/store/SpaceData.h"
#include "display/vertex/KvGLLineWeightValue.h"
#include "display/vertex/KvGLVBOMemPools.h"
#include "display/vertex/KvVBOLayouts.h"
#include "display/vertex/KvVBOObjectAssistSetValue.h"
#include "display/vertex/KvVBOV3F_LINES.h"
#include "display/vertex/KvVBOV3F_POINT.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace KvVBO;
using Pos = KvGLVBOMemPoolBase::stuMemPos;

namespace {

// A layout of 4-byte vertices whose pools take 400 bytes at once and never grow past them; its draw
// entries count their calls.
struct TinyLayout {
    static constexpr stuPoolLayout c_layout { 4, 400, 400, 10000, 2 };
    static inline int s_draws = 0;
    // The comma operator counts the call first and then answers false. Both entries share the
    // counter, so a test has to set it to 0 before it counts.
    static bool draw(KvGLVAO*, KvOpenGLRenderingManage*, unsigned, unsigned, float) { return ++s_draws, false; }
    static bool drawInstance(KvGLVAO*, KvOpenGLRenderingManage*, unsigned, unsigned, int, bool, unsigned, unsigned,
        float)
    {
        return ++s_draws, false;
    }
};

// A layout of 4-byte vertices in one pool of 600 bytes that compacts on 400 bytes of holes.
struct CompactLayout {
    static constexpr stuPoolLayout c_layout { 4, 600, 600, 400, 2 };
    static bool draw(KvGLVAO*, KvOpenGLRenderingManage*, unsigned, unsigned, float) { return false; }
    static bool drawInstance(KvGLVAO*, KvOpenGLRenderingManage*, unsigned, unsigned, int, bool, unsigned, unsigned,
        float)
    {
        return false;
    }
};

// Freeing a block leaves its record in the chain and clears the owner, which is what marks a hole
// here. Each comparison gives 0 or 1 and is added as a number.
size_t holeRecords(const KvGLVBOMemPoolBase& pool)
{
    size_t holes = 0;
    for (const Pos* pos = pool.m_pMemPosHead; pos != nullptr; pos = pos->pNext)
        holes += pos->pMemPool == nullptr;
    return holes;
}

} // namespace

// Follows capacity from the first block through growth up to the size limit, where the set opens a
// second pool or refuses. A vertex takes 12 bytes here.
TEST(VertexPool, FirstBlockGrowthAndLimits)
{
    KvGLVBOMemPools<_kvV3F_LINE> set(7, 0, nullptr);
    Pos* pos = nullptr;
    ASSERT_NE(set.alloc(10, pos, 0), nullptr);
    ASSERT_EQ(set.m_vecPools[0].size(), 1u);
    KvGLVBOMemPoolBase* pool = set.m_vecPools[0][0];
    EXPECT_EQ(pool->m_uiCapacity, 480u);
    // Ten vertices of 12 bytes; the other 360 bytes of the pool stay free for later blocks.
    EXPECT_EQ(pool->m_uiUsed, 120u);
    EXPECT_EQ(pool->m_pMemPosHead, pos);
    EXPECT_EQ(pos->uiOffset, 0u);
    EXPECT_EQ(pos->pNext, nullptr);
    EXPECT_EQ(pool->m_cLayoutCode, 2);

    // A 600-byte request grows 480 to 480 + 600.
    ASSERT_NE(pool->alloc(50, pos), nullptr);
    // 120 + 600 = 720 bytes were needed, 240 more than the pool had, but it grows by the full size
    // of the request.
    EXPECT_EQ(pool->m_uiCapacity, 1080u);

    // 20480 vertices fill a new pool exactly; one more is refused with nothing changed.
    Pos* big = nullptr;
    // 20480 * 12 = 245760 bytes. The first pool has only 360 bytes left and cannot grow that far,
    // so a second pool is made and put at the front.
    ASSERT_NE(set.alloc(20480, big, 0), nullptr);
    ASSERT_EQ(set.m_vecPools[0].size(), 2u);
    EXPECT_EQ(set.m_vecPools[0][0]->m_uiCapacity, 245760u);
    Pos* none = nullptr;
    EXPECT_EQ(set.alloc(20481, none, 0), nullptr);
    // An empty request is refused as well, and like the oversized one it leaves the caller's
    // pointer null and the pool count at 2.
    EXPECT_EQ(set.alloc(0, none, 0), nullptr);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(set.m_vecPools[0].size(), 2u);

    unsigned long capacity = 0, used = 0, uploaded = 0, memory = 0;
    set.getTestParam(capacity, used, uploaded);
    set.getMemPoolsUseMemory(memory);
    EXPECT_EQ(capacity, 1080u + 245760u);
    // The first pool holds 10 + 50 vertices, which is 720 bytes. The memory figure follows the
    // used bytes, not the capacity.
    EXPECT_EQ(used, 720u + 245760u);
    EXPECT_EQ(memory, used);
    EXPECT_EQ(uploaded, 0u);
    EXPECT_EQ(set.getLayerHandle(), 7u);
}

// Walks one pool of 100 vertices through filling, freeing, splitting a hole and a failed search.
TEST(VertexPool, FreedHolesAreReusedOnlyOnceThePoolIsFull)
{
    KvGLVBOMemPool<TinyLayout> pool(0, 0, nullptr, 1.0f);
    Pos* first = nullptr;
    ASSERT_NE(pool.alloc(10, first), nullptr);
    // Cleared by hand, so that the check after the free shows that freeing marks the pool dirty.
    pool.m_bDirty = false;
    pool.free(first);
    // Freed bytes still count as used; they are recorded a second time as hole size, so the live
    // bytes are the difference of the two.
    EXPECT_EQ(pool.m_uiUsed, 40u);
    EXPECT_EQ(pool.m_uiFreeHoleSize, 40u);
    EXPECT_EQ(holeRecords(pool), 1u);
    EXPECT_TRUE(pool.m_bDirty);

    // The tail comes first while it has room.
    Pos* tail = nullptr;
    ASSERT_NE(pool.alloc(10, tail), nullptr);
    // The hole at offset 0 would fit exactly, yet the block starts at 40, behind it.
    EXPECT_EQ(tail->uiOffset, 40u);
    Pos* rest = nullptr;
    ASSERT_NE(pool.alloc(80, rest), nullptr);
    // 40 + 40 + 320 bytes reach the limit, so from here on only holes can serve a request.
    EXPECT_EQ(pool.m_uiUsed, 400u);

    // Full: an exact fit takes the hole's own record, a smaller request splits the hole.
    Pos* exact = nullptr;
    ASSERT_NE(pool.alloc(10, exact), nullptr);
    EXPECT_EQ(exact, first);
    EXPECT_EQ(exact->pMemPool, &pool);
    pool.free(exact);
    Pos* part = nullptr;
    // Four vertices need 16 bytes. A new record takes bytes 0 to 15, while the old one stays the
    // hole and moves to offset 16 with 24 bytes left.
    ASSERT_NE(pool.alloc(4, part), nullptr);
    EXPECT_NE(part, first);
    EXPECT_EQ(part->uiOffset, 0u);
    EXPECT_EQ(first->uiOffset, 16u);
    EXPECT_EQ(first->uiSize, 24u);
    EXPECT_EQ(pool.m_uiFreeHoleSize, 24u);

    // A search that finds no hole is remembered until a block is freed: holes of 24 and 40 bytes
    // cannot hold 48.
    pool.free(tail);
    Pos* miss = nullptr;
    // The two holes cover bytes 16 to 39 and 40 to 79, so they touch and hold 64 bytes together.
    // They are not merged, and 48 bytes do not fit in either.
    EXPECT_EQ(pool.alloc(12, miss), nullptr);
    EXPECT_EQ(pool.m_uiMinFailedSize, 48u);
    EXPECT_EQ(pool.m_uiFailCount, 1u);
    // 52 bytes is no less than the size that already failed, so the request is refused without a
    // new search and the count stays at 1.
    EXPECT_EQ(pool.alloc(13, miss), nullptr);
    EXPECT_EQ(pool.m_uiFailCount, 1u);
    EXPECT_EQ(miss, nullptr);
    pool.free(part);
    // Freeing sets the remembered size back to the pool's full 400 bytes, so smaller requests are
    // searched for again.
    EXPECT_EQ(pool.m_uiMinFailedSize, 400u);
}

// Each request for 100 vertices fills a whole pool, which makes the order of the pools visible.
TEST(VertexPool, FullPoolsPassRequestsOnAndNewPoolsGoFirst)
{
    KvGLVBOMemPools<TinyLayout> set(0, 0, nullptr);
    Pos* a = nullptr;
    ASSERT_NE(set.alloc(100, a, 3), nullptr);
    KvGLVBOMemPoolBase* poolA = set.m_vecPools[3][0];
    Pos* b = nullptr;
    ASSERT_NE(set.alloc(100, b, 3), nullptr);
    KvGLVBOMemPoolBase* poolB = set.m_vecPools[3][0];
    EXPECT_NE(poolB, poolA);
    Pos* c = nullptr;
    ASSERT_NE(set.alloc(100, c, 3), nullptr);
    KvGLVBOMemPoolBase* poolC = set.m_vecPools[3][0];
    // The new pool takes the front, the former front goes to the end.
    ASSERT_EQ(set.m_vecPools[3].size(), 3u);
    // The list goes from A to B, A and then to C, A, B.
    EXPECT_EQ(set.m_vecPools[3][1], poolA);
    EXPECT_EQ(set.m_vecPools[3][2], poolB);
    EXPECT_FLOAT_EQ(poolC->m_fLineWidth, KvGLLineWeightValue::s_ary[3]);

    // A hole in the second pool serves the next request and moves that pool to the front.
    poolA->free(a);
    Pos* d = nullptr;
    ASSERT_NE(set.alloc(5, d, 3), nullptr);
    // C at the front is full, so the request passes to A, whose freed 400 bytes hold the 20
    // needed. The order becomes A, C, B and no pool is added.
    EXPECT_EQ(d->pMemPool, poolA);
    EXPECT_EQ(set.m_vecPools[3][0], poolA);
    EXPECT_EQ(set.m_vecPools[3][1], poolC);
    EXPECT_EQ(set.m_vecPools[3].size(), 3u);
}

// Compaction moves live blocks towards the start, updates their records in place and removes the
// holes. Holders keep their record pointers but have to read the offset again.
TEST(VertexPool, CompactionPacksBlocksAndDropsHoles)
{
    // Lays out h1 at 0 to 99, b1 at 100 to 299, h2 at 300 to 499 and b2 at 500 to 599, then frees
    // h1 and h2. The two live blocks get different bytes so that their contents can be told apart
    // after the move.
    auto build = [](KvGLVBOMemPool<CompactLayout>& pool, Pos*& b1, Pos*& b2) {
        Pos* h1 = nullptr;
        Pos* h2 = nullptr;
        ASSERT_NE(pool.alloc(25, h1), nullptr);
        ASSERT_NE(pool.alloc(50, b1), nullptr);
        ASSERT_NE(pool.alloc(50, h2), nullptr);
        ASSERT_NE(pool.alloc(25, b2), nullptr);
        std::memset(pool.data() + b1->uiOffset, 0x11, b1->uiSize);
        std::memset(pool.data() + b2->uiOffset, 0x22, b2->uiSize);
        pool.free(h1);
        pool.free(h2);
        ASSERT_EQ(pool.m_uiUsed, 600u);
        ASSERT_EQ(pool.m_uiFreeHoleSize, 300u);
    };
    for (const bool forced : { true, false }) {
        SCOPED_TRACE(forced);
        KvGLVBOMemPool<CompactLayout> pool(0, 0, nullptr, 1.0f);
        Pos* b1 = nullptr;
        Pos* b2 = nullptr;
        build(pool, b1, b2);
        // Without force, compaction waits until more than 50 searches have failed: 50 is refused
        // and 51 goes through. The count is set directly to save that many real misses.
        if (!forced) {
            pool.m_uiFailCount = 50;
            EXPECT_FALSE(pool.defragment(false));
            EXPECT_EQ(pool.m_uiUsed, 600u);
            pool.m_uiFailCount = 51;
        }
        EXPECT_TRUE(pool.defragment(forced));
        // b1 slides from 100 to 0, and b2 follows it from 500 to 200, right behind the 200 bytes
        // of b1.
        EXPECT_EQ(b1->uiOffset, 0u);
        EXPECT_EQ(b2->uiOffset, 200u);
        EXPECT_EQ(pool.m_uiUsed, 300u);
        EXPECT_EQ(pool.m_uiFreeHoleSize, 0u);
        EXPECT_EQ(pool.m_uiFailCount, 0u);
        EXPECT_EQ(holeRecords(pool), 0u);
        // Bytes 199 and 200 are the seam between the moved blocks and 299 is the last live byte,
        // so a move that is off by one shows up here.
        EXPECT_EQ(pool.data()[199], 0x11);
        EXPECT_EQ(pool.data()[200], 0x22);
        EXPECT_EQ(pool.data()[299], 0x22);
        EXPECT_FALSE(pool.defragment(true)); // nothing left to pack
    }
}

// Covers the limit of one index list, the offset added to indices, and the lists per id that a
// pool creates when they are first drawn to.
TEST(VertexPool, IndexListsStopAtTheirLimitAndGroupsComeOnFirstUse)
{
    // The calls ask for 70000 indices in all, so the list runs into c_usMax and has to stay there.
    KvGLVAO vao;
    for (int i = 0; i < 70; ++i)
        vao.drawEBOIndex(0, 1000);
    EXPECT_EQ(vao.m_usCount, KvGLVAO::c_usMax);
    EXPECT_EQ(vao.m_usCapacity, KvGLVAO::c_usMax);
    vao.drawEBOIndex(5);
    EXPECT_EQ(vao.m_usCount, KvGLVAO::c_usMax);
    vao.clearIndex();
    const unsigned short custom[] = { 3, 1 };
    // The base 10 is added to each entry and the order is kept: 3 becomes 13 and 1 becomes 11.
    vao.drawEBOIndexCoustomIndex(10, custom, 2);
    ASSERT_EQ(vao.m_usCount, 2);
    EXPECT_EQ(vao.m_pIndex[0], 13);
    EXPECT_EQ(vao.m_pIndex[1], 11);

    KvGLVBOMemPool<_kvV3F_LINE> pool(0, 0, nullptr, 1.0f);
    Pos* skip = nullptr;
    Pos* pos = nullptr;
    // This block takes vertices 0 and 1, so the next one starts at vertex 2 and a missing offset
    // would be noticed.
    ASSERT_NE(pool.alloc(2, skip), nullptr);
    ASSERT_NE(pool.alloc(5, pos), nullptr);
    pool.drawEBOIndex(pos, KVGLVAOD_POINT, 0);
    pool.drawEBOIndex(pos, KVGLVAOD_LINE, 0);
    ASSERT_EQ(pool.m_pVao[KVGLVAOD_POINT]->m_usCount, 1);
    // The point kind lists only the first vertex of the block, the line kind all five, from 2 to
    // 6.
    EXPECT_EQ(pool.m_pVao[KVGLVAOD_POINT]->m_pIndex[0], 2);
    ASSERT_EQ(pool.m_pVao[KVGLVAOD_LINE]->m_usCount, 5);
    EXPECT_EQ(pool.m_pVao[KVGLVAOD_LINE]->m_pIndex[4], 6);
    // Looking up an id creates nothing; the group for id 9 appears only with the draw below.
    EXPECT_EQ(pool.findVao(KVGLVAOD_LINE, 9), nullptr);
    pool.drawEBOIndex(pos, KVGLVAOD_LINE2, 9);
    ASSERT_NE(pool.findVao(KVGLVAOD_LINE2, 9), nullptr);
    EXPECT_EQ(pool.findVao(KVGLVAOD_LINE2, 9)->m_usCount, 5);
    // The group points at the pool's buffer id instead of holding its own, so it sees the id the
    // pool has at any time.
    EXPECT_EQ(pool.findVao(KVGLVAOD_LINE2, 9)->m_piGLBufferId, &pool.m_iGLBufferId);

    // Clearing empties the lists and drops the groups.
    pool.m_bDirty = false;
    pool.clearGlBuffer();
    EXPECT_TRUE(pool.m_bDirty);
    EXPECT_EQ(pool.m_pVao[KVGLVAOD_LINE]->m_usCount, 0);
    // Clearing also lets go of the index storage, so the pointer must not be kept across the call.
    EXPECT_EQ(pool.m_pVao[KVGLVAOD_LINE]->m_pIndex, nullptr);
    EXPECT_TRUE(pool.m_mapIdVao.empty());
}

// Checks how colour and mode are packed into a key, how a pool derives its transparency from it,
// and which colour a draw ends up with.
TEST(VertexPool, ColourKeysTransparencyAndDrawColours)
{
    struct KeyCase {
        unsigned mode;
        uint32_t colour;
        uint32_t key;
    };
    // A key keeps six bits of opacity at the top, then two bits of mode, then the colour. In mode
    // 3 opacity 0x80 becomes 128 * 63 / 255 = 31, and 31 * 4 + 3 gives the top byte 0x7F; opacity
    // 4 scales to 0 and leaves 0x03. Modes 0 to 2 keep nothing but the mode.
    for (const KeyCase& c : { KeyCase { 3, 0xFF123456u, 0xFF123456u }, KeyCase { 3, 0x80FF0000u, 0x7FFF0000u },
             KeyCase { 3, 0x04000000u, 0x03000000u }, KeyCase { 0, 0xFFFFFFFFu, 0u },
             KeyCase { 1, 0xFFFFFFFFu, 0x01000000u }, KeyCase { 2, 0xFFFFFFFFu, 0x02000000u } }) {
        EXPECT_EQ(makeColorKey(c.mode, c.colour), c.key) << c.mode << " " << c.colour;
    }

    Kv::stuPixel layer = 0x80102030u;
    // Packed by hand in the same way: opacity 31 of 63, mode 3, green.
    const uint32_t half = (0x1Fu << 26) | 0x03000000u | 0x00FF00u;
    KvGLVBOMemPool<_kvV3F_LINE> translucent(0, half, nullptr, 1.0f);
    EXPECT_EQ(translucent.m_cTransparency, 1);
    EXPECT_TRUE(translucent.isItTransparent());
    KvGLVBOMemPool<_kvV3F_LINE> opaque(0, 0xFF000000u | 0x00FF00u, nullptr, 1.0f);
    EXPECT_EQ(opaque.m_cTransparency, 0);
    KvGLVBOMemPool<_kvV3F_LINE> byLayer(0, 0x02000000u, &layer, 1.0f);
    EXPECT_EQ(byLayer.m_cTransparency, 3);
    EXPECT_TRUE(byLayer.isItTransparent());
    layer = 0xFF102030u;
    // The pool reads the colour through the layer pointer on each call, so a changed layer shows
    // without a new pool. The layer's colour word must therefore outlive the pool.
    EXPECT_FALSE(byLayer.isItTransparent());

    // Line draws scale the layer opacity to six bits; point draws take the layer word itself.
    layer = 0x80102030u;
    stuDrawParam keep { 2, 0 };
    // The layer's 0x80 becomes 31 in the top six bits, with the two mode bits left at 0.
    EXPECT_EQ(byLayer.drawColor(true, &keep), (31u << 26) | 0x102030u);
    EXPECT_EQ(byLayer.drawColor(false, &keep), 0x80102030u);
    // Mode 0 turns black white, mode 1 white black.
    KvGLVBOMemPool<_kvV3F_LINE> black(0, 0x03000000u, nullptr, 1.0f);
    stuDrawParam mode0 { 0, 0 };
    stuDrawParam mode1 { 1, 0 };
    EXPECT_EQ(black.drawColor(true, &mode0), 0x03FFFFFFu);
    KvGLVBOMemPool<_kvV3F_LINE> white(0, 0x03FFFFFFu, nullptr, 1.0f);
    EXPECT_EQ(white.drawColor(true, &mode1), 0x03000000u);

    // The widths do not rise steadily: entry 4 is 1.875 and entry 5 is 1.75, so comparing indices
    // is not the same as comparing widths.
    const float widths[24] = { 1.0f, 1.25f, 1.35f, 1.5f, 1.875f, 1.75f, 2.0f, 2.15f, 2.25f, 2.5f, 2.6f, 2.725f, 2.8f,
        3.0f, 3.5f, 4.0f, 4.5f, 5.0f, 5.25f, 6.0f, 7.0f, 7.75f, 9.0f, 10.0f };
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(KvGLLineWeightValue::s_ary[i], widths[i]) << i;
}

// First checks the fixed answers of the layout entries, then that a pool's draws answer true on
// their own and call an entry only when a list has uploaded indices.
TEST(VertexPool, DrawsAnswerTrueAndReachNoLayoutEntryWithoutUploads)
{
    struct Answer {
        bool draw;
        bool instance;
        bool (*drawFn)(KvGLVAO*, KvOpenGLRenderingManage*, unsigned, unsigned, float);
        bool (*instanceFn)(
            KvGLVAO*, KvOpenGLRenderingManage*, unsigned, unsigned, int, bool, unsigned, unsigned, float);
    };
    const Answer answers[] = {
        { false, true, _kvV2F_LINE::draw, _kvV2F_LINE::drawInstance },
        { true, true, _kvV2F_POINT::draw, _kvV2F_POINT::drawInstance },
        { false, false, _kvV3F_LINE::draw, _kvV3F_LINE::drawInstance },
        { false, false, _kvV3F_LINE_FILL::draw, _kvV3F_LINE_FILL::drawInstance },
        { false, false, _kvV3F_POINT::draw, _kvV3F_POINT::drawInstance },
        { false, false, _kvV3F_TRIANGLE::draw, _kvV3F_TRIANGLE::drawInstance },
        { false, false, _kvV3F_T2F::draw, _kvV3F_T2F::drawInstance },
    };
    for (const Answer& a : answers) {
        EXPECT_EQ(a.drawFn(nullptr, nullptr, 0, 0, 1.0f), a.draw);
        EXPECT_EQ(a.instanceFn(nullptr, nullptr, 0, 0, 0, false, 0, 0, 1.0f), a.instance);
    }

    KvGLVBOMemPools<TinyLayout> set(0, 0x02000000u, nullptr);
    Pos* pos = nullptr;
    ASSERT_NE(set.alloc(10, pos, 0), nullptr);
    KvGLVBOMemPoolBase* pool = set.m_vecPools[0][0];
    // These calls only fill lists in memory. What decides about drawing is the uploaded count,
    // which is still 0.
    pool->drawEBOIndex(pos, KVGLVAOD_LINE, 0);
    pool->drawEBOIndex(pos, KVGLVAOD_POINT, 4);
    TinyLayout::s_draws = 0;
    stuDrawParam param { 0, 4 };
    EXPECT_TRUE(pool->draw(nullptr, &param));
    EXPECT_TRUE(pool->drawPoint(nullptr, &param));
    EXPECT_TRUE(pool->drawStokeLine(nullptr, &param));
    EXPECT_TRUE(pool->drawInstance(nullptr, 0, 0, true, 0, &param));
    EXPECT_TRUE(pool->drawInstance_point(nullptr, 0, 0, 0, &param));
    EXPECT_TRUE(set.drawInstance(nullptr, 0, 0, &param, false));
    EXPECT_TRUE(set.drawInstance_point(nullptr, 0, 0, &param));
    EXPECT_EQ(TinyLayout::s_draws, 0);
    // An uploaded list would reach the entry.
    pool->m_pVao[KVGLVAOD_LINE]->m_usUploadedCount = 10;
    stuDrawParam own { 0, 0 };
    pool->draw(nullptr, &own);
    EXPECT_EQ(TinyLayout::s_draws, 1);
    pool->m_pVao[KVGLVAOD_LINE]->m_usUploadedCount = 0;
}

// Checks that layout, layer handle and colour key together select one set in the store, and that
// the weight then selects a list within it.
TEST(VertexPool, StoreMakesOneSetPerLayerAndKeyAndListsEveryPoolByWeight)
{
    SpaceData store(nullptr);
    Kv::stuPixel layer = 0xFF00FF00u;
    KvGLVBOMemPoolsBase* lines = store.GetMemPoolForLayerNew_kvV3F_LINE(5, 0x02000000u, &layer);
    // The same layer and key find the existing set. The null passed here does not replace its
    // colour pointer, as the check on m_pLayerColor shows.
    EXPECT_EQ(store.GetMemPoolForLayerNew_kvV3F_LINE(5, 0x02000000u, nullptr), lines);
    KvGLVBOMemPoolsBase* fills = store.GetMemPoolForLayerNew_kvV3F_LINE_FILL(5, 0x02000000u, &layer);
    EXPECT_NE(fills, lines);
    EXPECT_NE(store.GetMemPoolForLayerNew_kvV3F_LINE(6, 0x02000000u, &layer), lines);
    ASSERT_EQ(store.MemPools().size(), 3u);
    EXPECT_EQ(store.MemPools()[0], lines);
    EXPECT_EQ(static_cast<KvGLVBOMemPools<_kvV3F_LINE>*>(lines)->m_pLayerColor, &layer);

    // Points always take list 0, lines the assist's weight (above 23: 23).
    struct WeightCase {
        bool point;
        unsigned char weight;
        int list;
        float width;
    };
    for (const WeightCase& c : { WeightCase { true, 7, 0, 1.0f }, WeightCase { false, 7, 7, 2.15f },
             WeightCase { false, 30, 23, 10.0f } }) {
        SCOPED_TRACE(int(c.weight));
        KvVBOObject* object = c.point ? static_cast<KvVBOObject*>(new KvVBOV3F_POINT())
                                      : static_cast<KvVBOObject*>(new KvVBOV3F_LINES());
        KvVBOObjectAssistSetValue assist(nullptr, object, 0.0f, &layer, c.weight);
        // Both line cases use the same key and layer, so only the weight sends them to different
        // lists.
        ASSERT_NE(assist.BeginSetVal(2, &store, 0x01000000u, 9), nullptr);
        EXPECT_EQ(assist.BeginSetVal(2, &store, 0x01000000u, 9), nullptr);
        KvGLVBOMemPoolBase* pool = object->memPool();
        ASSERT_NE(pool, nullptr);
        EXPECT_FLOAT_EQ(pool->m_fLineWidth, c.width);
        EXPECT_EQ(pool->m_cLayoutCode, c.point ? 6 : 2);
        unsigned long used = 0;
        assist.m_pMemPools->getMemPoolsUseMemory(used);
        EXPECT_GT(used, 0u);
        // The object's layout determines the real type of the set, which is what makes each
        // downcast valid.
        if (c.point)
            EXPECT_EQ(static_cast<KvGLVBOMemPools<_kvV3F_POINT>*>(assist.m_pMemPools)->m_vecPools[0].size(), 1u);
        else
            EXPECT_EQ(static_cast<KvGLVBOMemPools<_kvV3F_LINE>*>(assist.m_pMemPools)->m_vecPools[c.list].size(), 1u);
        delete object;
        // Two vertices of 12 bytes come back as a hole. The pool belongs to a set in the store, so
        // its pointer still holds after the object is deleted.
        EXPECT_EQ(pool->m_uiFreeHoleSize, 24u);
    }

    // Housekeeping through the store.
    EXPECT_TRUE(store.isHaveDirtyDataInMemPools());
    // Nothing is read back after these calls; the test asks only that they run through on pools
    // without uploads.
    store.invalidVboVAoEbo();
    store.clearGlBuffer(true);
    store.reSetDrawStatus();
}
