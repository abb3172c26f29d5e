#include "geometry/kernel/KgeVector3d.h"

#include "geometry/kernel/KgeMatrix3d.h"
#include "geometry/kernel/KgePlanar.h"
#include "geometry/kernel/KgePoint3d.h"
#include "geometry/kernel/KgeVector2d.h"
#include "geometry/kernel/KgeVectorFunctions.h"
#include "geometry/kernel/KgeXJTool.h"

#include <cmath>
#include <numbers>

constinit const KgeVector3d KgeVector3d::kIdentity(0.0, 0.0, 0.0);
constinit const KgeVector3d KgeVector3d::kXAxis(1.0, 0.0, 0.0);
constinit const KgeVector3d KgeVector3d::kYAxis(0.0, 1.0, 0.0);
constinit const KgeVector3d KgeVector3d::kZAxis(0.0, 0.0, 1.0);

KgeVector3d::KgeVector3d(const KgePlanar& planar, const KgeVector2d& w)
{
    set(planar, w);
}

KgeVector3d& KgeVector3d::set(const KgePlanar& planar, const KgeVector2d& w)
{
    KgePoint3d origin;
    KgeVector3d u, v;
    planar.get(origin, u, v);
    return *this = u * w.x + v * w.y;
}

KgeVector3d& KgeVector3d::operator+=(const KgeVector3d& v)
{
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

KgeVector3d& KgeVector3d::operator-=(const KgeVector3d& v)
{
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

KgeVector3d& KgeVector3d::operator*=(double f)
{
    x *= f;
    y *= f;
    z *= f;
    return *this;
}

KgeVector3d& KgeVector3d::operator/=(double f)
{
    x /= f;
    y /= f;
    z /= f;
    return *this;
}

KgeVector3d& KgeVector3d::negate()
{
    x = -x;
    y = -y;
    z = -z;
    return *this;
}

double KgeVector3d::length() const
{
    const double sq = lengthSqrd();
    return sq <= 1e300 ? std::sqrt(sq) : KgeSlowVector3Length(*this);
}

KgeVector3d& KgeVector3d::setLength(double len)
{
    const double l = length();
    if (l > 1e-300)
        *this /= l;
    return *this *= len;
}

KgeVector3d& KgeVector3d::transformBy(const KgeMatrix3d& m)
{
    return setToProduct(m, *this);
}

KgeVector3d& KgeVector3d::setToProduct(const KgeMatrix3d& m, const KgeVector3d& v)
{
    const double xx = m.entry[0][0] * v.x + m.entry[0][1] * v.y + m.entry[0][2] * v.z;
    const double yy = m.entry[1][0] * v.x + m.entry[1][1] * v.y + m.entry[1][2] * v.z;
    const double zz = m.entry[2][0] * v.x + m.entry[2][1] * v.y + m.entry[2][2] * v.z;
    return set(xx, yy, zz);
}

KgeVector3d& KgeVector3d::rotateBy(double angle, const KgeVector3d& axis)
{
    KgeMatrix3d m;
    m.setToRotation(angle, axis, KgePoint3d::kOrigin);
    return transformBy(m);
}

KgeVector3d& KgeVector3d::mirror(const KgeVector3d& n)
{
    const KgeVector3d u = n.normal(KgeContext::gTol);
    return *this -= u * (2.0 * dotProduct(u));
}

KgeVector3d KgeVector3d::perpVector() const
{
    KgeVector3d out;
    KgeContext::gOrthoVector(*this, out);
    return out;
}

double KgeVector3d::angleTo(const KgeVector3d& v) const
{
    const double la = length();
    const double lb = v.length();
    if (la <= 1e-10 || lb <= 1e-10)
        return 0.0;
    const KgeVector3d a = *this / la;
    const KgeVector3d b = v / lb;
    return std::atan2(a.crossProduct(b).length(), a.dotProduct(b));
}

double KgeVector3d::angleTo(const KgeVector3d& v, const KgeVector3d& reference) const
{
    const double a = angleTo(v);
    if (crossProduct(v).dotProduct(reference) < -1e-10)
        return 2.0 * std::numbers::pi - a;
    return a;
}

double KgeVector3d::angleOnPlane(const KgePlanar& planar) const
{
    return convert2d(planar).angle();
}

KgeVector2d KgeVector3d::convert2d(const KgePlanar& planar) const
{
    KgePoint3d origin;
    KgeVector3d u, v;
    planar.getCoordSystem(origin, u, v);
    return { dotProduct(u), dotProduct(v) };
}

KgeVector3d KgeVector3d::normal(const KgeTol& tol) const
{
    KgeVector3d v(*this);
    return v.normalize(tol);
}

KgeVector3d& KgeVector3d::normalize(const KgeTol& tol)
{
    const double len = length();
    if (len > tol.equalVector)
        *this /= len;
    return *this;
}

KgeVector3d& KgeVector3d::normalize(const KgeTol& tol, Kge::ErrorCondition& condition)
{
    const double len = length();
    if (len > tol.equalVector) {
        *this /= len;
        condition = Kge::kOk;
    } else {
        condition = Kge::kThisZeroLength;
    }
    return *this;
}

double KgeVector3d::normalizeGetLength(double t)
{
    const double len = length();
    if (len > t) {
        *this /= len;
        return len;
    }
    return 0.0;
}

bool KgeVector3d::isUnitLength(const KgeTol& tol) const
{
    return std::fabs(length() - 1.0) <= tol.equalVector;
}

bool KgeVector3d::isZeroLength(const KgeTol& tol) const
{
    return lengthSqrd() <= tol.equalVector * tol.equalVector;
}

bool KgeVector3d::isEqualTo(const KgeVector3d& v, const KgeTol& tol) const
{
    return std::fabs(x - v.x) <= tol.equalVector && std::fabs(y - v.y) <= tol.equalVector
        && std::fabs(z - v.z) <= tol.equalVector;
}

bool KgeVector3d::testParallelCoDir(
    KgeVector3d& a, KgeVector3d& b, const KgeTol& tol, bool parallel, Kge::ErrorCondition& condition)
{
    const double la = a.length();
    const double lb = b.length();
    if (la <= tol.equalVector) {
        condition = Kge::kThisZeroLength;
        return lb <= tol.equalVector;
    }
    if (lb <= tol.equalVector) {
        condition = Kge::kFirstArgZeroLength;
        return false;
    }
    condition = Kge::kOk;
    a /= la;
    b /= lb;
    if (a.isEqualTo(b, tol))
        return true;
    return parallel && a.isEqualTo(-b, tol);
}

bool KgeVector3d::isParallelTo(const KgeVector3d& v, const KgeTol& tol) const
{
    Kge::ErrorCondition condition;
    return isParallelTo(v, tol, condition);
}

bool KgeVector3d::isParallelTo(const KgeVector3d& v, const KgeTol& tol, Kge::ErrorCondition& condition) const
{
    KgeVector3d a(*this), b(v);
    return testParallelCoDir(a, b, tol, true, condition);
}

bool KgeVector3d::isCodirectionalTo(const KgeVector3d& v, const KgeTol& tol) const
{
    Kge::ErrorCondition condition;
    return isCodirectionalTo(v, tol, condition);
}

bool KgeVector3d::isCodirectionalTo(const KgeVector3d& v, const KgeTol& tol, Kge::ErrorCondition& condition) const
{
    KgeVector3d a(*this), b(v);
    return testParallelCoDir(a, b, tol, false, condition);
}

bool KgeVector3d::isPerpendicularTo(const KgeVector3d& v, const KgeTol& tol) const
{
    Kge::ErrorCondition condition;
    return isPerpendicularTo(v, tol, condition);
}

bool KgeVector3d::isPerpendicularTo(const KgeVector3d& v, const KgeTol& tol, Kge::ErrorCondition& condition) const
{
    const double la = length();
    if (la <= tol.equalVector) {
        condition = Kge::kThisZeroLength;
        return true;
    }
    const double lb = v.length();
    if (lb <= tol.equalVector) {
        condition = Kge::kFirstArgZeroLength;
        return true;
    }
    condition = Kge::kOk;
    return std::fabs((*this / la).dotProduct(v / lb)) <= tol.equalVector;
}

KgeVector3d KgeVector3d::orthoProject(const KgeVector3d& n) const
{
    const KgeVector3d u = n.normal(KgeContext::gTol);
    return *this - u * dotProduct(u);
}

KgeVector3d KgeVector3d::orthoProject(const KgeVector3d& n, const KgeTol& tol, Kge::ErrorCondition& condition) const
{
    const double len = n.length();
    if (len <= tol.equalVector) {
        condition = Kge::kFirstArgZeroLength;
        return kIdentity;
    }
    condition = Kge::kOk;
    const KgeVector3d u = n / len;
    return *this - u * dotProduct(u);
}

KgeVector3d KgeVector3d::project(const KgeVector3d& n, const KgeVector3d& direction) const
{
    Kge::ErrorCondition condition;
    return project(n, direction, KgeContext::gTol, condition);
}

KgeVector3d KgeVector3d::project(
    const KgeVector3d& n, const KgeVector3d& direction, const KgeTol& tol, Kge::ErrorCondition& condition) const
{
    bool inPlane = false;
    KgePoint3d point;
    if (KgeXJTool::intersectLinePlane(KgePoint3d::kOrigin, n, KgePoint3d(x, y, z), direction, inPlane, point, tol)
        && !inPlane) {
        condition = Kge::kOk;
        return point.asVector();
    }
    if (n.isZeroLength(tol))
        condition = Kge::kFirstArgZeroLength;
    else if (direction.isZeroLength(tol))
        condition = Kge::kSecondArgZeroLength;
    else
        condition = Kge::kDirectionParallelToPlane;
    return kIdentity;
}

int KgeVector3d::largestElement() const
{
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    const double az = std::fabs(z);
    if (ax > ay && ax > az)
        return 0;
    if (ax <= ay && ay > az)
        return 1;
    return 2;
}

KgeVector3d::operator KgeMatrix3d() const
{
    return KgeMatrix3d::translation(*this);
}

KgeVector3d operator*(const KgeMatrix3d& m, const KgeVector3d& v)
{
    KgeVector3d r;
    return r.setToProduct(m, v);
}
