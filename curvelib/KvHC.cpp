#include "curvelib/KvHC.h"

#include <algorithm>
#include <cmath>

long KvHC::Accept(const Kv3D&, double)
{
    return -1;
}

namespace {

double stepToBorder(double start, double direction)
{
    if (std::fabs(direction) <= 1e-9)
        return 32767.0;
    return direction < 0 ? (-32768.0 - start) / direction : (32767.0 - start) / direction;
}

} // namespace

long KvHC::Accept(const Kv3D& start, const Kv3D& direction)
{
    const double t = std::min(stepToBorder(start.x, direction.x), stepToBorder(start.y, direction.y));
    return Accept(start + direction * t, 0.0);
}

long KvHC::Accept(KvQx*)
{
    return -1;
}

long KvHC::SkipTo(const Kv3D& point)
{
    return Accept(point, 0.0);
}

long KvHC::WrapUp()
{
    return -1;
}

long KvHC::Reset()
{
    return -1;
}

bool KvHC::Started()
{
    return true;
}
