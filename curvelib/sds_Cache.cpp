#include "curvelib/sds_Cache.h"

#include <cstdlib>

namespace {

constexpr int kGrowth = 20;

} // namespace

sds_Cache::~sds_Cache()
{
    std::free(items);
}

long sds_Cache::MakeRoom()
{
    if (count < capacity)
        return 0;
    const int grown = capacity + kGrowth;
    void* block = items ? std::realloc(items, sizeof(double[3]) * grown) : std::calloc(grown, sizeof(double[3]));
    if (!block)
        return 2;
    items = static_cast<double(*)[3]>(block);
    capacity = grown;
    return 0;
}

long sds_Cache::Add(const double* xyz)
{
    const long status = MakeRoom();
    if (status != 0)
        return status;
    items[count][0] = xyz[0];
    items[count][1] = xyz[1];
    items[count][2] = xyz[2];
    ++count;
    return 0;
}

long sds_Cache::Accept(const Kv3D& point, double)
{
    const double xyz[3] = { point.x, point.y, point.z };
    return Add(xyz);
}

long sds_Cache::YieldPoints(int* countOut, double (**points)[3])
{
    if (countOut)
        *countOut = count;
    long status = 2100;
    if (points) {
        *points = items;
        status = 0;
    } else {
        std::free(items);
    }
    items = nullptr;
    capacity = 0;
    count = 0;
    return status;
}
