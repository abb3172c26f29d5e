#include "geometry/kernel/KgeMemory.h"
#include "geometry/kernel/KgeDZAllocation.h"
#include "geometry/kernel/KgeLCAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace {

uintptr_t address(const void* p)
{
    return reinterpret_cast<uintptr_t>(p);
}

TEST(KgeMemory, ZeroSizesAnswerNull)
{
    EXPECT_EQ(kgeMemoryAlloc(0), nullptr);
    void* p = kgeMemoryAlloc(10);
    ASSERT_NE(p, nullptr);
    p = kgeMemoryRealloc(p, 100, 10);
    ASSERT_NE(p, nullptr);
    std::memset(p, 1, 100);
    EXPECT_EQ(kgeMemoryRealloc(p, 0, 100), nullptr); // frees the block
    kgeMemoryFree(nullptr);

    KgeAllocation& heap = KgeAllocation::g_defaultAlloc;
    EXPECT_EQ(heap.alloc(0), nullptr);
    void* q = heap.alloc(64);
    ASSERT_NE(q, nullptr);
    heap.free1(q);
    heap.freeAll();
}

TEST(KgeDZAllocation, SmallRequestsShareChunksAndBigOnesGetBlocks)
{
    KgeDZAllocation zone;
    EXPECT_EQ(zone.chunkSize(), 16384);
    void* inChunk = zone.alloc(16344);
    EXPECT_EQ(zone.heapBlockCount(), 1);
    EXPECT_EQ(zone.heapBytes(), 16384);

    void* big = zone.alloc(16345);
    EXPECT_EQ(zone.heapBlockCount(), 2);
    EXPECT_EQ(zone.heapBytes(), 16384 + 16377);
    std::memset(inChunk, 0xAB, 16344);
    std::memset(big, 0xCD, 16345);

    for (int size : { 0, 1, 7, 16, 17, 100, 5000, 20000 }) {
        void* p = zone.alloc(size);
        EXPECT_EQ(address(p) % 16, 0u) << size;
        std::memset(p, 0, size_t(size));
    }
    void* aligned = zone.allocAligned(3, 64);
    EXPECT_EQ(address(aligned) % 64, 0u);

    EXPECT_THROW(zone.alloc(-1), std::bad_alloc);
    EXPECT_THROW(zone.alloc(0x7FFFFFF0), std::bad_alloc); // the block size would overflow
}

TEST(KgeDZAllocation, MarkersRewindAndChunksAreReused)
{
    KgeDZAllocation zone;
    char* first = static_cast<char*>(zone.alloc(100));
    const KgeDZAllocation::Marker mark = zone.getMarker();
    char* second = static_cast<char*>(zone.alloc(100));
    zone.alloc(30000); // a big block after the marker
    for (int i = 0; i < 400; ++i) // spills into further chunks
        zone.alloc(100);
    const int chunks = zone.heapBlockCount() - 1;
    EXPECT_GE(chunks, 3);

    zone.freeToMarker(mark);
    EXPECT_EQ(zone.heapBlockCount(), chunks); // the big block is gone, the chunks stay
    EXPECT_EQ(zone.alloc(100), second);

    zone.freeToMarker(KgeDZAllocation::startMarker());
    EXPECT_EQ(zone.alloc(100), first);
    for (int i = 0; i < 400; ++i)
        zone.alloc(100);
    EXPECT_EQ(zone.heapBlockCount(), chunks); // no new chunk was needed

    zone.alloc(30000);
    zone.freeAll();
    EXPECT_EQ(zone.heapBlockCount(), chunks);
    EXPECT_EQ(zone.alloc(100), first);
}

TEST(KgeDZAllocation, AllocLocalNeverLeavesTheCurrentChunk)
{
    KgeDZAllocation zone;
    EXPECT_EQ(zone.allocLocal(16, 16), nullptr); // no chunk yet
    zone.alloc(16);
    const KgeDZAllocation::Marker before = zone.getMarker();
    EXPECT_EQ(zone.allocLocal(16384, 16), nullptr);
    EXPECT_EQ(zone.getMarker().position, before.position);
    void* local = zone.allocLocal(32, 16);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(address(local), address(before.position));
    EXPECT_EQ(zone.heapBlockCount(), 1);
}

TEST(KgeDZAllocation, PreallocatedChunksAreUsedButNotFreed)
{
    alignas(16) static char storage[4096];
    KgeDZAllocation zone;
    zone.addPreallocatedChunk(storage, sizeof storage);
    char* p = static_cast<char*>(zone.alloc(1000));
    EXPECT_GE(p, storage);
    EXPECT_LE(p + 1000, storage + sizeof storage);
    EXPECT_EQ(zone.heapBlockCount(), 0);
    zone.alloc(4000); // does not fit the rest: a heap chunk follows
    EXPECT_EQ(zone.heapBlockCount(), 1);

    // A block that is not 8-byte aligned loses the skipped bytes, never writing past its end.
    alignas(16) static char odd[256];
    KgeDZAllocation other;
    other.addPreallocatedChunk(odd + 1, 200);
    char* q = static_cast<char*>(other.alloc(160));
    EXPECT_LE(q + 160, odd + 201);
    EXPECT_EQ(other.heapBlockCount(), 0);
}

} // namespace
