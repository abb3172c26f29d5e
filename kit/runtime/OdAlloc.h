#pragma once

#include <cstddef>

// The kit's allocator. Memory from odrxAlloc comes from the global operator new (nothrow form) and is
// returned with odrxFree, or with `delete` after an object was placement-constructed in it: both end in
// the global operator delete. odrxAlloc answers null when memory is exhausted.
void* odrxAlloc(std::size_t size);
void odrxFree(void* p);
