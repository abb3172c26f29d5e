#pragma once

#include <cstddef>

// Every dynamic block of the geometry kernel is taken and returned through these three functions.
extern "C" {

// A heap block of n bytes; null when n is 0 or the heap is exhausted.
void* kgeMemoryAlloc(size_t n);

// Resizes a block from kgeMemoryAlloc. A new size of 0 frees the block and answers null; a null answer
// for any other size means the heap is exhausted and the old block is untouched. oldSize is not needed.
void* kgeMemoryRealloc(void* p, size_t newSize, size_t oldSize);

// Returns a block to the heap; null is allowed.
void kgeMemoryFree(void* p);
}
