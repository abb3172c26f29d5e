/*
 * Wraps indices cyclically, so -1 becomes the last one; for an empty matrix they come back
 * unchanged.
 */
#include "curvelib/KvSxSqXz.h"

int KvSxSqXz::IndexInRange(int i) const
{
    const int n = Size();
    if (n <= 0)
        return i;
    i %= n;
    return i < 0 ? i + n : i;
}
