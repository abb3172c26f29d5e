#include "geometry/kernel/KgeLCAllocator.h"

#include "geometry/kernel/KgeMemory.h"

// Constant-initialised, so it is usable from any static initialiser.
constinit KgeLCAllocator KgeAllocation::g_defaultAlloc;

KgeLCAllocator::~KgeLCAllocator() = default;

void* KgeLCAllocator::alloc(int size)
{
    if (size <= 0)
        return nullptr;
    return kgeMemoryAlloc(size_t(size));
}

void KgeLCAllocator::free1(void* p)
{
    kgeMemoryFree(p);
}

void KgeLCAllocator::freeAll()
{
}
