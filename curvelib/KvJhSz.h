#pragma once

#include "curvelib/KvJhDx.h"

#include <cassert>

// Index checks of the library's containers. Indices and counts are the caller's duty; debug and
// sanitizer builds stop at the first misuse instead of reading or writing past the storage, release
// builds check nothing.
#define KV_CHECK_INDEX(cond) assert(cond)

// Common base of the library's arrays: the count in use, the slots allocated and the least growth.
class KvJhSz : public KvJhDx {
public:
    KvJhSz() = default;

    // Reduces index into [0, count) by whole wraps of count and answers the wraps with their sign:
    // 0 when it was in range, k after k subtractions, -k after k additions. The array is not empty.
    int Mod(int& index) const;

    int count = 0;
    int capacity = 0;
    int growStep = 10;

protected:
    // The capacity needed to hold need elements: unchanged when it suffices, else grown by at least
    // the grow step.
    int GrownCapacity(int need) const;
};
