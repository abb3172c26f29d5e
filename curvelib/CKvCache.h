#pragma once

#include "curvelib/KvHC.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint3d.h"

// Point sink appending tessellation points and their parameters to two arrays of the caller.
class CKvCache : public KvHC {
public:
    CKvCache(TbArray<TbGePoint3d>* points, TbArray<double>* params)
        : points(points)
        , params(params)
    {
    }

    long Accept(const Kv3D& point, double parameter) override;
    using KvHC::Accept;
    bool Started() override { return points->logicalLength() > 0; }

    TbArray<TbGePoint3d>* points;
    TbArray<double>* params;
};
