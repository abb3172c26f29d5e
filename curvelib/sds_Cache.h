#pragma once

#include "curvelib/KvHC.h"

// Point sink collecting tessellation points in a C-allocated array of three doubles per point (calloc
// for the first block, realloc to grow by 20 points), which can be handed over to a caller who
// releases it with free.
class sds_Cache : public KvHC {
public:
    sds_Cache() = default;
    sds_Cache(const sds_Cache&) = delete;
    sds_Cache& operator=(const sds_Cache&) = delete;
    ~sds_Cache() override;

    // Appends the point (the parameter is not kept); 2 when the array cannot grow.
    long Accept(const Kv3D& point, double parameter) override;
    using KvHC::Accept;
    bool Started() override { return count > 0; }

    long Add(const double* xyz);
    // Room for one more point: 0, or 2 when the allocation fails (the array as it was).
    long MakeRoom();
    // Hands the array over: the count is written when asked for; the array goes to points (0), or is
    // released when there is nowhere to put it (2100). The cache is empty afterwards.
    long YieldPoints(int* countOut, double (**points)[3]);

    int capacity = 0;
    int count = 0;
    double (*items)[3] = nullptr;
};
