#pragma once

#include <cstddef>

// The heap blocks of the fill emitters' property records and point arrays (C heap, released with
// free). Tests make one allocation fail through FailNext to check that an emitter gives up cleanly.
class KvEmitterAllocator {
public:
    // count zero-filled elements of size bytes (at least one byte); null when the allocation fails.
    static void* Calloc(size_t count, size_t size);
    // The allocation after skip successful ones fails (once); a negative skip cancels that.
    static void FailNext(long skip);

private:
    static long s_lFailIn;
};
