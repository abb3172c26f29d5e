#include "geometry/kernel/KgeVectorFunctions.h"

#include "geometry/kernel/KgeVector2d.h"
#include "geometry/kernel/KgeVector3d.h"

#include <algorithm>
#include <cmath>

void ortho_vector(const KgeVector3d& v, KgeVector3d& out)
{
    const KgeVector3d n = v.normal(KgeContext::gTol);
    constexpr double nearZ = 1.0 / 64.0;
    if (std::fabs(n.x) < nearZ && std::fabs(n.y) < nearZ)
        out.set(n.z, 0.0, -n.x); // (0, 1, 0) x n
    else
        out.set(-n.y, n.x, 0.0); // (0, 0, 1) x n
    out.normalize(KgeContext::gTol);
}

double KgeSlowVector2Length(const KgeVector2d& v)
{
    const double m = std::max(std::fabs(v.x), std::fabs(v.y));
    if (m == 0.0)
        return 0.0;
    const double a = v.x / m;
    const double b = v.y / m;
    return m * std::sqrt(a * a + b * b);
}

double KgeSlowVector3Length(const KgeVector3d& v)
{
    const double m = std::max({ std::fabs(v.x), std::fabs(v.y), std::fabs(v.z) });
    if (m == 0.0)
        return 0.0;
    const double a = v.x / m;
    const double b = v.y / m;
    const double c = v.z / m;
    return m * std::sqrt(a * a + b * b + c * c);
}
