#include "geometry/kernel/KgeVector2d.h"

#include "geometry/kernel/KgeMatrix2d.h"
#include "geometry/kernel/KgeVectorFunctions.h"

#include <cmath>
#include <numbers>

constinit const KgeVector2d KgeVector2d::kIdentity(0.0, 0.0);
constinit const KgeVector2d KgeVector2d::kXAxis(1.0, 0.0);
constinit const KgeVector2d KgeVector2d::kYAxis(0.0, 1.0);

KgeVector2d& KgeVector2d::operator+=(const KgeVector2d& v)
{
    x += v.x;
    y += v.y;
    return *this;
}

KgeVector2d& KgeVector2d::operator-=(const KgeVector2d& v)
{
    x -= v.x;
    y -= v.y;
    return *this;
}

KgeVector2d& KgeVector2d::operator*=(double f)
{
    x *= f;
    y *= f;
    return *this;
}

KgeVector2d& KgeVector2d::operator/=(double f)
{
    x /= f;
    y /= f;
    return *this;
}

KgeVector2d& KgeVector2d::negate()
{
    x = -x;
    y = -y;
    return *this;
}

double KgeVector2d::length() const
{
    const double sq = lengthSqrd();
    return sq <= 1e300 ? std::sqrt(sq) : KgeSlowVector2Length(*this);
}

KgeVector2d& KgeVector2d::rotateBy(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double xx = x * c - y * s;
    y = x * s + y * c;
    x = xx;
    return *this;
}

KgeVector2d& KgeVector2d::mirror(const KgeVector2d& m)
{
    const KgeVector2d u = m.normal(KgeContext::gZeroTol);
    return *this -= u * (2.0 * dotProduct(u));
}

double KgeVector2d::angle() const
{
    constexpr double pi = std::numbers::pi;
    double a = std::atan2(y, x);
    if (a < 0.0)
        a += 2.0 * pi;
    if (a != 0.0)
        return a;
    // atan2 gives exactly 0 on the positive X axis and for vectors too short to have a direction.
    if (std::fabs(x) > 1e-10)
        return x < 0.0 ? pi : 0.0;
    return y <= 1e-10 ? 1.5 * pi : 0.5 * pi;
}

double KgeVector2d::angleTo(const KgeVector2d& v) const
{
    const double la = length();
    const double lb = v.length();
    if (la <= 1e-10 || lb <= 1e-10)
        return 0.0;
    const KgeVector2d a = *this / la;
    const KgeVector2d b = v / lb;
    return std::atan2(std::fabs(a.crossProduct(b)), a.dotProduct(b));
}

KgeVector2d KgeVector2d::normal(const KgeTol& tol) const
{
    KgeVector2d v(*this);
    return v.normalize(tol);
}

KgeVector2d& KgeVector2d::normalize(const KgeTol& tol)
{
    const double len = length();
    if (len > tol.equalVector)
        *this /= len;
    return *this;
}

KgeVector2d& KgeVector2d::normalize(const KgeTol& tol, Kge::ErrorCondition& condition)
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

double KgeVector2d::normalizeGetLength(double t)
{
    const double len = length();
    if (len > t) {
        *this /= len;
        return len;
    }
    return 0.0;
}

bool KgeVector2d::isUnitLength(const KgeTol& tol) const
{
    return std::fabs(length() - 1.0) <= tol.equalVector;
}

bool KgeVector2d::isZeroLength(const KgeTol& tol) const
{
    return lengthSqrd() <= tol.equalVector * tol.equalVector;
}

bool KgeVector2d::isEqualTo(const KgeVector2d& v, const KgeTol& tol) const
{
    return (*this - v).length() <= tol.equalVector;
}

bool KgeVector2d::isCodirectionalTo(const KgeVector2d& v, const KgeTol& tol) const
{
    return (normal(tol) - v.normal(tol)).length() <= tol.equalVector;
}

bool KgeVector2d::isParallelTo(const KgeVector2d& v, const KgeTol& tol) const
{
    if (isZeroLength(tol) && v.isZeroLength(tol))
        return true;
    const KgeVector2d a = normal(tol);
    const KgeVector2d b = v.normal(tol);
    return (a - b).length() <= tol.equalVector || (a + b).length() <= tol.equalVector;
}

bool KgeVector2d::isPerpendicularTo(const KgeVector2d& v, const KgeTol& tol) const
{
    return std::fabs(dotProduct(v)) <= tol.equalVector;
}

namespace {

// The zero-length screening shared by the direction tests that report a condition.
bool screenZeroLength(const KgeVector2d& a, const KgeVector2d& b, const KgeTol& tol, Kge::ErrorCondition& condition)
{
    if (a.isZeroLength(tol)) {
        condition = Kge::kThisZeroLength;
        return false;
    }
    if (b.isZeroLength(tol)) {
        condition = Kge::kFirstArgZeroLength;
        return false;
    }
    condition = Kge::kOk;
    return true;
}

} // namespace

bool KgeVector2d::isCodirectionalTo(const KgeVector2d& v, const KgeTol& tol, Kge::ErrorCondition& condition) const
{
    return screenZeroLength(*this, v, tol, condition) && isCodirectionalTo(v, tol);
}

bool KgeVector2d::isParallelTo(const KgeVector2d& v, const KgeTol& tol, Kge::ErrorCondition& condition) const
{
    return screenZeroLength(*this, v, tol, condition) && isParallelTo(v, tol);
}

bool KgeVector2d::isPerpendicularTo(const KgeVector2d& v, const KgeTol& tol, Kge::ErrorCondition& condition) const
{
    return screenZeroLength(*this, v, tol, condition) && isPerpendicularTo(v, tol);
}

KgeVector2d::operator KgeMatrix2d() const
{
    return KgeMatrix2d::translation(*this);
}

KgeVector2d operator*(const KgeMatrix2d& m, const KgeVector2d& v)
{
    return { m.entry[0][0] * v.x + m.entry[0][1] * v.y, m.entry[1][0] * v.x + m.entry[1][1] * v.y };
}
