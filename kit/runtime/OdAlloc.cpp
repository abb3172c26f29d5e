#include "kit/runtime/OdAlloc.h"

#include <new>

void* odrxAlloc(std::size_t size)
{
    return ::operator new(size == 0 ? 1 : size, std::nothrow);
}

void odrxFree(void* p)
{
    ::operator delete(p);
}
