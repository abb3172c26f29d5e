#include "kit/ge/OdGePoint2d.h"

#include "kit/ge/OdGeMatrix2d.h"

#include <cmath>

constinit const OdGePoint2d OdGePoint2d::kOrigin(0.0, 0.0);

double OdGePoint2d::distanceTo(const OdGePoint2d& p) const
{
    return std::hypot(x - p.x, y - p.y);
}

bool OdGePoint2d::isEqualTo(const OdGePoint2d& p, const OdGeTol& tol) const
{
    return distanceTo(p) <= tol.equalPoint();
}

OdGePoint2d& OdGePoint2d::transformBy(const OdGeMatrix2d& m)
{
    return set(
        m.entry[0][0] * x + m.entry[0][1] * y + m.entry[0][2], m.entry[1][0] * x + m.entry[1][1] * y + m.entry[1][2]);
}
