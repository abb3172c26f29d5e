#include "kit/ge/OdGePoint3d.h"

#include "kit/ge/OdGeMatrix3d.h"
#include "kit/ge/OdGePoint2d.h"

#include <cmath>

constinit const OdGePoint3d OdGePoint3d::kOrigin(0.0, 0.0, 0.0);

double OdGePoint3d::distanceTo(const OdGePoint3d& p) const
{
    return std::hypot(x - p.x, y - p.y, z - p.z);
}

bool OdGePoint3d::isEqualTo(const OdGePoint3d& p, const OdGeTol& tol) const
{
    return distanceTo(p) <= tol.equalPoint();
}

OdGePoint3d& OdGePoint3d::transformBy(const OdGeMatrix3d& m)
{
    const auto& e = m.entry;
    const double nx = e[0][0] * x + e[0][1] * y + e[0][2] * z + e[0][3];
    const double ny = e[1][0] * x + e[1][1] * y + e[1][2] * z + e[1][3];
    const double nz = e[2][0] * x + e[2][1] * y + e[2][2] * z + e[2][3];
    const double w = e[3][0] * x + e[3][1] * y + e[3][2] * z + e[3][3];
    // Affine matrices have the bottom row (0, 0, 0, 1); a projective one divides by w.
    if (w != 1.0 && w != 0.0)
        return set(nx / w, ny / w, nz / w);
    return set(nx, ny, nz);
}

OdGePoint2d OdGePoint3d::convert2d() const
{
    return OdGePoint2d(x, y);
}
