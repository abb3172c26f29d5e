#include "curvelib/KvJhSz.h"

#include <algorithm>

int KvJhSz::Mod(int& index) const
{
    KV_CHECK_INDEX(count > 0);
    if (count <= 0)
        return 0;
    int wraps = 0;
    if (index >= count) {
        wraps = index / count;
        index -= wraps * count;
    } else if (index < 0) {
        wraps = -((-index + count - 1) / count);
        index -= wraps * count;
    }
    return wraps;
}

int KvJhSz::GrownCapacity(int need) const
{
    if (need <= capacity)
        return capacity;
    return capacity + std::max(need - capacity, growStep);
}
