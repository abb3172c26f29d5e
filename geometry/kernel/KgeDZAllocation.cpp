#include "geometry/kernel/KgeDZAllocation.h"

#include "geometry/kernel/KgeMemory.h"

#include <cassert>
#include <cstdint>
#include <limits>
#include <new>

static_assert(sizeof(KgeDZAllocation::ChunkHeader) == 24, "chunk header is 24 bytes");
static_assert(sizeof(KgeDZAllocation::BigBlockHeader) == 16, "big block header is 16 bytes");

namespace {

uintptr_t address(const void* p)
{
    return reinterpret_cast<uintptr_t>(p);
}

uintptr_t alignUp(uintptr_t at, int alignment)
{
    const uintptr_t mask = uintptr_t(alignment) - 1;
    return (at + mask) & ~mask;
}

char* dataOf(KgeDZAllocation::ChunkHeader* chunk)
{
    return reinterpret_cast<char*>(chunk) + sizeof(KgeDZAllocation::ChunkHeader);
}

void checkRequest(int size, int alignment)
{
    assert(alignment > 0 && (alignment & (alignment - 1)) == 0);
    if (size < 0 || alignment <= 0 || (alignment & (alignment - 1)) != 0)
        throw std::bad_alloc();
}

} // namespace

KgeDZAllocation::KgeDZAllocation()
    : m_sentinel { -1, 0, &m_sentinel, &m_sentinel }
    , m_bigBlocks { nullptr, -1 }
    , m_current(&m_sentinel)
    , m_start(nullptr)
    , m_end(nullptr)
    , m_marker(nullptr)
    , m_chunkSize(kDefaultChunkSize)
    , m_heapBlocks(0)
    , m_heapBytes(0)
{
}

KgeDZAllocation::~KgeDZAllocation()
{
    freeBigBlocksTo(nullptr);
    ChunkHeader* chunk = m_sentinel.next;
    while (chunk != &m_sentinel) {
        ChunkHeader* next = chunk->next;
        chunk->prev->next = next;
        next->prev = chunk->prev;
        if (chunk->owned)
            kgeMemoryFree(chunk);
        chunk = next;
    }
}

void* KgeDZAllocation::alloc(int size)
{
    return allocAligned(size, 16);
}

void KgeDZAllocation::free1(void*)
{
}

void KgeDZAllocation::freeAll()
{
    freeBigBlocksTo(nullptr);
    installChunk(&m_sentinel);
}

char* KgeDZAllocation::fitInCurrent(int size, int alignment)
{
    if (!m_marker)
        return nullptr;
    const uintptr_t at = alignUp(address(m_marker), alignment);
    if (at > address(m_end) || address(m_end) - at < uintptr_t(size))
        return nullptr;
    char* result = m_marker + (at - address(m_marker));
    m_marker = result + size;
    return result;
}

void* KgeDZAllocation::allocAligned(int size, int alignment)
{
    checkRequest(size, alignment);
    if (char* result = fitInCurrent(size, alignment))
        return result;

    const int64_t needed = int64_t(size) + alignment;
    if (int64_t(m_chunkSize) >= needed + int64_t(sizeof(ChunkHeader))) {
        // Walk on through the ring, taking a new chunk when the walk reaches the sentinel. A fresh chunk
        // always has room, so the walk ends.
        ChunkHeader* chunk = m_current;
        for (;;) {
            ChunkHeader* next = chunk->next;
            if (next == &m_sentinel) {
                next = static_cast<ChunkHeader*>(kgeMemoryAlloc(size_t(m_chunkSize)));
                if (!next)
                    throw std::bad_alloc();
                next->size = m_chunkSize;
                next->owned = 1;
                linkLast(next);
                ++m_heapBlocks;
                m_heapBytes += m_chunkSize;
            }
            installChunk(next);
            if (char* result = fitInCurrent(size, alignment))
                return result;
            chunk = next;
        }
    }

    // Too big for a chunk: a block of its own, on the big-block list.
    const int64_t blockSize = needed + int64_t(sizeof(BigBlockHeader));
    if (blockSize > std::numeric_limits<int>::max())
        throw std::bad_alloc();
    auto* block = static_cast<BigBlockHeader*>(kgeMemoryAlloc(size_t(blockSize)));
    if (!block)
        throw std::bad_alloc();
    block->next = m_bigBlocks.next;
    block->size = int(blockSize);
    m_bigBlocks.next = block;
    ++m_heapBlocks;
    m_heapBytes += int(blockSize);
    char* first = reinterpret_cast<char*>(block) + sizeof(BigBlockHeader);
    return first + (alignUp(address(first), alignment) - address(first));
}

void* KgeDZAllocation::allocLocal(int size, int alignment)
{
    checkRequest(size, alignment);
    return fitInCurrent(size, alignment);
}

KgeDZAllocation::Marker KgeDZAllocation::getMarker() const
{
    return { m_marker, m_bigBlocks.next };
}

KgeDZAllocation::Marker KgeDZAllocation::startMarker()
{
    return { nullptr, nullptr };
}

void KgeDZAllocation::freeToMarker(const Marker& marker)
{
    freeBigBlocksTo(marker.bigBlocks);
    if (m_current == &m_sentinel)
        return;
    // Step back through the chunks until the one that holds the marker's position.
    while (
        !marker.position || address(marker.position) < address(m_start) || address(marker.position) > address(m_end)) {
        installChunk(m_current->prev);
        if (m_current == &m_sentinel)
            return;
    }
    m_marker = marker.position;
}

void KgeDZAllocation::setChunkSize(int size)
{
    m_chunkSize = size;
}

void KgeDZAllocation::installChunk(ChunkHeader* chunk)
{
    m_current = chunk;
    if (chunk == &m_sentinel) {
        m_start = m_end = m_marker = nullptr;
        return;
    }
    m_start = m_marker = dataOf(chunk);
    m_end = reinterpret_cast<char*>(chunk) + chunk->size;
}

void KgeDZAllocation::addPreallocatedChunk(char* data, int size)
{
    // The header goes to the first 8-byte boundary; the bytes skipped for it are not the chunk's.
    const uintptr_t skipped = alignUp(address(data), 8) - address(data);
    assert(size >= 0 && uintptr_t(size) >= skipped + sizeof(ChunkHeader));
    if (size < 0 || uintptr_t(size) < skipped + sizeof(ChunkHeader))
        return;
    auto* chunk = reinterpret_cast<ChunkHeader*>(data + skipped);
    chunk->size = size - int(skipped);
    chunk->owned = 0;
    linkLast(chunk);
}

void KgeDZAllocation::linkLast(ChunkHeader* chunk)
{
    chunk->next = &m_sentinel;
    chunk->prev = m_sentinel.prev;
    m_sentinel.prev->next = chunk;
    m_sentinel.prev = chunk;
}

void KgeDZAllocation::freeBigBlocksTo(BigBlockHeader* top)
{
    while (m_bigBlocks.next && m_bigBlocks.next != top) {
        BigBlockHeader* block = m_bigBlocks.next;
        m_bigBlocks.next = block->next;
        --m_heapBlocks;
        m_heapBytes -= block->size;
        kgeMemoryFree(block);
    }
}
