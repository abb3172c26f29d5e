#include "foundation/KvAllocationRegion.h"

// mimalloc's heaps, when the program links mimalloc; null otherwise.
extern "C" {
struct mi_heap_s;
mi_heap_s* mi_heap_new(void) __attribute__((weak));
mi_heap_s* mi_heap_set_default(mi_heap_s* heap) __attribute__((weak));
}

namespace {

mi_heap_s* ThreadRegion()
{
    thread_local mi_heap_s* region = mi_heap_new();
    return region;
}

} // namespace

bool KvAllocationRegion::Available()
{
    return mi_heap_new != nullptr && mi_heap_set_default != nullptr;
}

KvAllocationRegion::Scope::Scope()
{
    if (!Available())
        return;
    if (mi_heap_s* region = ThreadRegion())
        m_previous = mi_heap_set_default(region);
}

KvAllocationRegion::Scope::~Scope()
{
    if (m_previous != nullptr)
        mi_heap_set_default(static_cast<mi_heap_s*>(m_previous));
}
