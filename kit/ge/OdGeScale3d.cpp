#include "kit/ge/OdGeScale3d.h"

#include <cmath>

constinit const OdGeScale3d OdGeScale3d::kIdentity(1.0, 1.0, 1.0);

bool OdGeScale3d::isEqualTo(const OdGeScale3d& s, const OdGeTol& tol) const
{
    const double t = tol.equalVector();
    return std::fabs(sx - s.sx) <= t && std::fabs(sy - s.sy) <= t && std::fabs(sz - s.sz) <= t;
}
