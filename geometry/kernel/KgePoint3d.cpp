#include "geometry/kernel/KgePoint3d.h"

#include "geometry/kernel/KgeMatrix3d.h"
#include "geometry/kernel/KgePlane.h"
#include "geometry/kernel/KgePoint2d.h"
#include "geometry/kernel/KgeXJTool.h"

#include <cmath>
#include <utility>

constinit const KgePoint3d KgePoint3d::kOrigin(0.0, 0.0, 0.0);

KgePoint3d::KgePoint3d(const KgePlanar& planar, const KgePoint2d& p)
{
    set(planar, p);
}

KgePoint3d& KgePoint3d::set(const KgePlanar& planar, const KgePoint2d& p)
{
    KgePoint3d origin;
    KgeVector3d u, v;
    planar.get(origin, u, v);
    return *this = origin + u * p.x + v * p.y;
}

KgePoint3d& KgePoint3d::operator+=(const KgeVector3d& v)
{
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

KgePoint3d& KgePoint3d::operator-=(const KgeVector3d& v)
{
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

KgePoint3d& KgePoint3d::transformBy(const KgeMatrix3d& m)
{
    return setToProduct(m, *this);
}

KgePoint3d& KgePoint3d::setToProduct(const KgeMatrix3d& m, const KgePoint3d& p)
{
    const auto& e = m.entry;
    double xx = e[0][0] * p.x + e[0][1] * p.y + e[0][2] * p.z + e[0][3];
    double yy = e[1][0] * p.x + e[1][1] * p.y + e[1][2] * p.z + e[1][3];
    double zz = e[2][0] * p.x + e[2][1] * p.y + e[2][2] * p.z + e[2][3];
    const double w = e[3][0] * p.x + e[3][1] * p.y + e[3][2] * p.z + e[3][3];
    // A point that the matrix sends to infinity keeps its affine image rather than becoming inf/NaN.
    if (std::fabs(w) >= 1e-300) {
        xx /= w;
        yy /= w;
        zz /= w;
    }
    return set(xx, yy, zz);
}

KgePoint3d& KgePoint3d::rotateBy(double angle, const KgeVector3d& axis, const KgePoint3d& center)
{
    return transformBy(KgeMatrix3d::rotation(angle, axis, center));
}

KgePoint3d& KgePoint3d::scaleBy(double factor, const KgePoint3d& center)
{
    return *this = center + (*this - center) * factor;
}

KgePoint3d& KgePoint3d::swapWithPoint(KgePoint3d& other)
{
    std::swap(*this, other);
    return *this;
}

KgePoint2d KgePoint3d::convert2d(const KgePlanar& planar) const
{
    KgePoint3d origin;
    KgeVector3d u, v;
    planar.get(origin, u, v);
    const KgeVector3d d = *this - origin;
    return { d.dotProduct(u), d.dotProduct(v) };
}

KgePoint3d KgePoint3d::project(const KgePlane& plane, const KgeVector3d& direction) const
{
    bool inPlane = false;
    KgePoint3d result;
    if (KgeXJTool::intersectLinePlane(
            plane.pointOnPlane(), plane.normal(), *this, direction, inPlane, result, KgeContext::gTol)
        && !inPlane)
        return result;
    return kOrigin;
}

bool KgePoint3d::isEqualTo(const KgePoint3d& p, const KgeTol& tol) const
{
    return (*this - p).lengthSqrd() <= tol.equalPoint * tol.equalPoint;
}

KgePoint3d operator*(const KgeMatrix3d& m, const KgePoint3d& p)
{
    KgePoint3d r;
    return r.setToProduct(m, p);
}
