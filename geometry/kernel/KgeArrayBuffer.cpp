#include "geometry/kernel/KgeArrayBuffer.h"

// Aligned like a heap block, so the (never dereferenced) element pointer behind it is aligned too.
alignas(16) constinit KgeArrayBuffer KgeArrayBuffer::g_empty_array_buffer = { 10000, -200, 0, 0 };
