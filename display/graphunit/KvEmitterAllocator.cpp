#include "display/graphunit/KvEmitterAllocator.h"

#include <cstdlib>

long KvEmitterAllocator::s_lFailAfter = -1;

void* KvEmitterAllocator::Calloc(size_t count, size_t size)
{
    if (s_lFailAfter == 0)
        return nullptr;
    if (s_lFailAfter > 0)
        --s_lFailAfter;
    return std::calloc(count > 0 ? count : 1, size > 0 ? size : 1);
}

void KvEmitterAllocator::FailAfter(long count)
{
    s_lFailAfter = count < 0 ? -1 : count;
}
