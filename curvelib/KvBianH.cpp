/*
 * Maps point arrays through the subclass's DoPoint one point at a time, stopping at the first
 * nonzero status.
 */
#include "curvelib/KvBianH.h"
#include "curvelib/KvDSz.h"

long KvBianH::DoToVector(Kv3D, Kv3D&) const
{
    return -1;
}

long KvBianH::DoToPointArray(const KvDSz& src, KvDSz& dst) const
{
    if (dst.count < src.count)
        return 2100;
    for (int i = 0; i < src.count; ++i) {
        const long status = DoPoint(src.points[i], dst.points[i]);
        if (status != 0)
            return status;
    }
    return 0;
}

long KvBianH::DoToPointArray(const KvDSz& points) const
{
    for (int i = 0; i < points.count; ++i) {
        // Points before a failing one are already replaced when the status is returned.
        const long status = DoPoint(points.points[i], points.points[i]);
        if (status != 0)
            return status;
    }
    return 0;
}
