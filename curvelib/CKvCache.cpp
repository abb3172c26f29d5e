#include "curvelib/CKvCache.h"

long CKvCache::Accept(const Kv3D& point, double parameter)
{
    points->append(TbGePoint3d(point.x, point.y, point.z));
    params->append(parameter);
    return 0;
}
