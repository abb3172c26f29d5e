#pragma once

#include <cstdint>

// Header of a TbgeArray buffer. It sits immediately in front of the elements, in 16 bytes, and the
// array object itself only keeps a pointer to its first element.
struct KgeArrayBuffer {
    int32_t refCount; // number of arrays (and reallocators) sharing this buffer
    int32_t growLength; // > 0: capacity step in elements; <= 0: -p means growth by p percent
    uint32_t physicalLength; // element slots behind the header
    uint32_t logicalLength; // elements in use

    // The one buffer every empty array shares: no elements, count 10000, grow length -200. Its count
    // moves with its sharers but it is never freed, and it never counts as unshared.
    static KgeArrayBuffer g_empty_array_buffer;
};

static_assert(sizeof(KgeArrayBuffer) == 16, "the array header is 16 bytes");
