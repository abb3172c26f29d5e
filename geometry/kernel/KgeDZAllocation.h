#pragma once

#include "geometry/kernel/KgeAllocation.h"

// Chunked stack allocator for many small temporary blocks. Blocks are cut one after another from
// chunks (16384 bytes by default) kept in a ring; a request too big for a chunk gets a block of its own
// ("big block"). Single blocks are never returned: a caller takes a Marker and later releases everything
// allocated after it with freeToMarker. Chunks stay for reuse until the allocator is destroyed.
//
// Requests that cannot be served (negative or overflowing sizes, exhausted heap) throw std::bad_alloc.
class KgeDZAllocation : public KgeAllocation {
public:
    // At the start of every chunk; the chunk's data area runs from 24 bytes after its start to
    // its start + size.
    struct ChunkHeader {
        int size; // whole chunk in bytes; -1 in the ring's sentinel
        char owned; // 1: taken from the heap by this allocator; 0: preallocated by the caller
        ChunkHeader* next;
        ChunkHeader* prev;
    };

    // At the start of every big block.
    struct BigBlockHeader {
        BigBlockHeader* next;
        int size; // whole block in bytes; -1 in the list head
    };

    // A position in the current chunk and the top of the big-block list when the marker was taken.
    struct Marker {
        char* position;
        BigBlockHeader* bigBlocks;
    };

    static constexpr int kDefaultChunkSize = 16384;

    KgeDZAllocation();
    ~KgeDZAllocation() override;
    KgeDZAllocation(const KgeDZAllocation&) = delete;
    KgeDZAllocation& operator=(const KgeDZAllocation&) = delete;

    // allocAligned(size, 16).
    void* alloc(int size) override;
    // Single blocks are never returned.
    void free1(void* p) override;
    // Frees every big block and rewinds to the start marker; chunks stay for reuse.
    void freeAll() override;

    // A block of size bytes at a multiple of alignment (a power of two).
    void* allocAligned(int size, int alignment);
    // Only from what is left of the current chunk: null, with nothing changed, when it does not fit.
    void* allocLocal(int size, int alignment);

    Marker getMarker() const;
    static Marker startMarker();
    void freeToMarker(const Marker& marker);

    // Size of the chunks taken from now on.
    void setChunkSize(int size);
    int chunkSize() const { return m_chunkSize; }
    // Makes the chunk current, its whole data area free; the sentinel leaves no chunk current.
    void installChunk(ChunkHeader* chunk);
    // Adds a caller-owned block as the last chunk of the ring; it is used but never freed here.
    void addPreallocatedChunk(char* data, int size);

    // Heap blocks (chunks and big blocks) held, and their bytes.
    int heapBlockCount() const { return m_heapBlocks; }
    int heapBytes() const { return m_heapBytes; }

private:
    char* fitInCurrent(int size, int alignment);
    void linkLast(ChunkHeader* chunk);
    void freeBigBlocksTo(BigBlockHeader* top);

    ChunkHeader m_sentinel;
    BigBlockHeader m_bigBlocks;
    ChunkHeader* m_current;
    char* m_start;
    char* m_end;
    char* m_marker;
    int m_chunkSize;
    int m_heapBlocks;
    int m_heapBytes;
};
