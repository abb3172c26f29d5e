#include "kit/ge/OdGeVector2d.h"

#include "kit/ge/OdGeMatrix2d.h"

#include <cmath>
#include <numbers>

constinit const OdGeVector2d OdGeVector2d::kIdentity(0.0, 0.0);
constinit const OdGeVector2d OdGeVector2d::kXAxis(1.0, 0.0);
constinit const OdGeVector2d OdGeVector2d::kYAxis(0.0, 1.0);

double OdGeVector2d::length() const
{
    return std::hypot(x, y);
}

double OdGeVector2d::angle() const
{
    if (x == 0.0 && y == 0.0)
        return 0.0;
    double a = std::atan2(y, x);
    if (a < 0.0)
        a += 2.0 * std::numbers::pi;
    // atan2 of a tiny negative y gives -0 or a value that rounds to 2pi; keep the range half-open.
    return a >= 2.0 * std::numbers::pi ? 0.0 : a;
}

double OdGeVector2d::angleTo(const OdGeVector2d& v) const
{
    const double c = crossProduct(v);
    const double d = dotProduct(v);
    if (c == 0.0 && d == 0.0)
        return 0.0;
    return std::atan2(std::fabs(c), d);
}

OdGeVector2d OdGeVector2d::normal(const OdGeTol& tol) const
{
    OdGeVector2d v(*this);
    return v.normalize(tol);
}

OdGeVector2d& OdGeVector2d::normalize(const OdGeTol& tol)
{
    const double len = length();
    if (len <= tol.equalVector() || len == 0.0)
        return set(0.0, 0.0);
    return set(x / len, y / len);
}

OdGeVector2d& OdGeVector2d::rotateBy(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return set(x * c - y * s, x * s + y * c);
}

OdGeVector2d& OdGeVector2d::transformBy(const OdGeMatrix2d& m)
{
    return set(m.entry[0][0] * x + m.entry[0][1] * y, m.entry[1][0] * x + m.entry[1][1] * y);
}

bool OdGeVector2d::isZeroLength(const OdGeTol& tol) const
{
    return length() <= tol.equalVector();
}

bool OdGeVector2d::isUnitLength(const OdGeTol& tol) const
{
    return std::fabs(length() - 1.0) <= tol.equalVector();
}

bool OdGeVector2d::isEqualTo(const OdGeVector2d& v, const OdGeTol& tol) const
{
    return (*this - v).length() <= tol.equalVector();
}
