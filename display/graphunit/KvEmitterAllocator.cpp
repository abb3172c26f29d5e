#include "display/graphunit/KvEmitterAllocator.h"

#include <cstdlib>

long KvEmitterAllocator::s_lFailIn = -1;

void* KvEmitterAllocator::Calloc(size_t count, size_t size)
{
    if (s_lFailIn >= 0 && s_lFailIn-- == 0)
        return nullptr;
    return std::calloc(count > 0 ? count : 1, size > 0 ? size : 1);
}

void KvEmitterAllocator::FailNext(long skip)
{
    s_lFailIn = skip < 0 ? -1 : skip;
}
