#pragma once

#include <cstddef>

// The heap blocks of the fill emitters' property records and point arrays (C heap, released with
// free). Tests make allocations fail through FailAfter to check that an emitter gives up cleanly.
class KvEmitterAllocator {
public:
    // count zero-filled elements of size bytes (at least one byte); null when the allocation fails.
    static void* Calloc(size_t count, size_t size);
    // After count more successful allocations every allocation fails; a negative count ends that.
    static void FailAfter(long count);

private:
    static long s_lFailAfter;
};
