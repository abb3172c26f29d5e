#pragma once

#include "geometry/kernel/KgeAllocation.h"

// Heap allocator: every block comes from and returns to kgeMemoryAlloc / kgeMemoryFree.
class KgeLCAllocator : public KgeAllocation {
public:
    constexpr KgeLCAllocator() = default;
    ~KgeLCAllocator() override;

    // Null for a size of 0 or below, or when the heap is exhausted.
    void* alloc(int size) override;
    void free1(void* p) override;
    // Blocks are returned one by one; nothing to do here.
    void freeAll() override;
};
