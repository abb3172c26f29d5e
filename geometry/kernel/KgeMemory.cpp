#include "geometry/kernel/KgeMemory.h"

#include <cstdlib>

extern "C" {

void* kgeMemoryAlloc(size_t n)
{
    if (n == 0)
        return nullptr;
    return std::malloc(n);
}

void* kgeMemoryRealloc(void* p, size_t newSize, size_t /*oldSize*/)
{
    if (newSize == 0) {
        std::free(p);
        return nullptr;
    }
    return std::realloc(p, newSize);
}

void kgeMemoryFree(void* p)
{
    std::free(p);
}
}
