#include "curvelib/KvSufe.h"

long KvSufe::transform(KvBianH&)
{
    return -1;
}

long KvSufe::TransformCopy(KvBianH&, KvSufe*& out) const
{
    out = nullptr;
    return -1;
}

long KvSufe::CalcParam(double, double, Kv3D&) const
{
    return -1;
}

long KvSufe::closedPoint(Kv3D, Kv3D&, double&, double&, double&) const
{
    return -1;
}

bool KvSufe::pointTest(const KvSx&, double&) const
{
    return false;
}

long KvSufe::ProjectPoint(const Kv3D&, const Kv3X&, Kv3D&, bool) const
{
    return -1;
}

long KvSufe::ProjectVector(const Kv3X&, const Kv3X&, Kv3X&, bool) const
{
    return -1;
}

bool KvSufe::equal(const KvSufe&) const
{
    return false;
}

double KvSufe::distTo(const Kv3D&) const
{
    return -1.0;
}
