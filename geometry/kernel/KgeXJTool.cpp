#include "geometry/kernel/KgeXJTool.h"

#include "geometry/kernel/KgePoint3d.h"

#include <cmath>

bool KgeXJTool::intersectLinePlane(const KgePoint3d& q, const KgeVector3d& n, const KgePoint3d& p, const KgeVector3d& d,
    bool& inPlane, KgePoint3d& point, const KgeTol& tol)
{
    inPlane = false;
    const double f = n.dotProduct(d);
    const double e = n.dotProduct(q - p);
    if (std::fabs(f) < tol.equalVector) {
        inPlane = std::fabs(e) <= tol.equalPoint;
        return inPlane;
    }
    point = p + d * (e / f);
    return true;
}
