#pragma once

class KgeLCAllocator;

// Allocator interface of the geometry kernel.
class KgeAllocation {
public:
    constexpr KgeAllocation() = default;
    virtual ~KgeAllocation();

    // A block of size bytes, or null.
    virtual void* alloc(int size) = 0;
    // Returns one block (allocators that release in bulk ignore it).
    virtual void free1(void* p) = 0;
    // Releases everything this allocator handed out, where it can.
    virtual void freeAll() = 0;

    // The kernel's default allocator, a heap allocator that exists for the whole run
    // (declared in "geometry/kernel/KgeLCAllocator.h").
    static KgeLCAllocator g_defaultAlloc;

protected:
    KgeAllocation(const KgeAllocation&) = default;
    KgeAllocation& operator=(const KgeAllocation&) = default;
};
