#include "kit/ge/OdGeVector3d.h"

#include "kit/ge/OdGeMatrix3d.h"
#include "kit/ge/OdGeVector2d.h"

#include <cmath>
#include <numbers>

constinit const OdGeVector3d OdGeVector3d::kIdentity(0.0, 0.0, 0.0);
constinit const OdGeVector3d OdGeVector3d::kXAxis(1.0, 0.0, 0.0);
constinit const OdGeVector3d OdGeVector3d::kYAxis(0.0, 1.0, 0.0);
constinit const OdGeVector3d OdGeVector3d::kZAxis(0.0, 0.0, 1.0);

double OdGeVector3d::length() const
{
    return std::hypot(x, y, z);
}

double OdGeVector3d::angleTo(const OdGeVector3d& v) const
{
    // atan2 of |a x b| and a . b stays accurate near 0 and pi, where acos loses digits.
    const double c = crossProduct(v).length();
    const double d = dotProduct(v);
    if (c == 0.0 && d == 0.0)
        return 0.0;
    return std::atan2(c, d);
}

double OdGeVector3d::angleTo(const OdGeVector3d& v, const OdGeVector3d& reference) const
{
    const double a = angleTo(v);
    if (a == 0.0 || crossProduct(v).dotProduct(reference) >= 0.0)
        return a;
    const double turned = 2.0 * std::numbers::pi - a;
    return turned >= 2.0 * std::numbers::pi ? 0.0 : turned;
}

OdGeVector3d OdGeVector3d::normal(const OdGeTol& tol) const
{
    OdGeVector3d v(*this);
    return v.normalize(tol);
}

OdGeVector3d& OdGeVector3d::normalize(const OdGeTol& tol)
{
    const double len = length();
    if (len <= tol.equalVector() || len == 0.0)
        return set(0.0, 0.0, 0.0);
    return set(x / len, y / len, z / len);
}

OdGeVector3d& OdGeVector3d::transformBy(const OdGeMatrix3d& m)
{
    const auto& e = m.entry;
    return set(e[0][0] * x + e[0][1] * y + e[0][2] * z, e[1][0] * x + e[1][1] * y + e[1][2] * z,
        e[2][0] * x + e[2][1] * y + e[2][2] * z);
}

OdGeVector2d OdGeVector3d::convert2d() const
{
    return OdGeVector2d(x, y);
}

bool OdGeVector3d::isZeroLength(const OdGeTol& tol) const
{
    return length() <= tol.equalVector();
}

bool OdGeVector3d::isUnitLength(const OdGeTol& tol) const
{
    return std::fabs(length() - 1.0) <= tol.equalVector();
}

bool OdGeVector3d::isEqualTo(const OdGeVector3d& v, const OdGeTol& tol) const
{
    return (*this - v).length() <= tol.equalVector();
}

bool OdGeVector3d::isParallelTo(const OdGeVector3d& v, const OdGeTol& tol) const
{
    const double a = angleTo(v);
    return a <= tol.equalVector() || std::numbers::pi - a <= tol.equalVector();
}
