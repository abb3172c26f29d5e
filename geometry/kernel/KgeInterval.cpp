#include "geometry/kernel/KgeInterval.h"

#include <algorithm>
#include <cmath>
#include <limits>

KgeInterval::KgeInterval(double lower, double upper, double tol)
    : m_tol(tol)
    , m_upper(upper)
    , m_lower(lower)
    , m_boundedAbove(true)
    , m_boundedBelow(true)
{
}

KgeInterval& KgeInterval::setTolerance(double tol)
{
    m_tol = tol;
    return *this;
}

KgeInterval& KgeInterval::set(double lower, double upper)
{
    m_lower = lower;
    m_upper = upper;
    m_boundedBelow = true;
    m_boundedAbove = true;
    return *this;
}

KgeInterval& KgeInterval::setHalf(bool boundedBelow, double bound)
{
    m_upper = bound;
    if (boundedBelow)
        m_lower = bound;
    m_boundedBelow = boundedBelow;
    m_boundedAbove = !boundedBelow;
    return *this;
}

KgeInterval& KgeInterval::set()
{
    m_boundedBelow = false;
    m_boundedAbove = false;
    return *this;
}

KgeInterval& KgeInterval::setLower(double lower)
{
    m_lower = lower;
    m_boundedBelow = true;
    return *this;
}

KgeInterval& KgeInterval::setUpper(double upper)
{
    m_upper = upper;
    m_boundedAbove = true;
    return *this;
}

bool KgeInterval::operator==(const KgeInterval& other) const
{
    return m_boundedAbove == other.m_boundedAbove && m_boundedBelow == other.m_boundedBelow
        && std::fabs(m_lower - other.m_lower) <= 1e-10 && std::fabs(m_upper - other.m_upper) <= 1e-10;
}

bool KgeInterval::isSingleton() const
{
    return isBounded() && std::fabs(m_upper - m_lower) <= m_tol;
}

double KgeInterval::element() const
{
    if (m_boundedAbove)
        return m_upper;
    if (m_boundedBelow)
        return m_lower;
    return 0.0;
}

bool KgeInterval::isEqualAtUpper(const KgeInterval& other) const
{
    if (!m_boundedAbove)
        return !other.m_boundedAbove;
    if (!other.m_boundedAbove)
        return false;
    return std::fabs(m_upper - other.m_upper) <= std::max(m_tol, other.m_tol);
}

bool KgeInterval::isEqualAtLower(const KgeInterval& other) const
{
    if (!m_boundedBelow)
        return !other.m_boundedBelow;
    if (!other.m_boundedBelow)
        return false;
    return std::fabs(m_lower - other.m_lower) <= std::max(m_tol, other.m_tol);
}

bool KgeInterval::isEqualAtUpper(double value) const
{
    return m_boundedAbove && std::fabs(m_upper - value) <= m_tol;
}

bool KgeInterval::isEqualAtLower(double value) const
{
    return m_boundedBelow && std::fabs(m_lower - value) <= m_tol;
}

bool KgeInterval::isContinuousAtUpper(const KgeInterval& other) const
{
    return m_boundedAbove && other.m_boundedBelow && std::fabs(m_upper - other.m_lower) <= m_tol;
}

bool KgeInterval::intersectWith(const KgeInterval& other, KgeInterval& result) const
{
    if ((m_boundedAbove && other.m_boundedBelow && m_upper < other.m_lower)
        || (other.m_boundedAbove && m_boundedBelow && other.m_upper < m_lower))
        return false;
    result.m_lower = 0.0;
    result.m_upper = 0.0;
    result.m_boundedAbove = m_boundedAbove || other.m_boundedAbove;
    result.m_boundedBelow = m_boundedBelow || other.m_boundedBelow;
    if (m_boundedAbove && other.m_boundedAbove)
        result.m_upper = std::min(m_upper, other.m_upper);
    else if (result.m_boundedAbove)
        result.m_upper = m_boundedAbove ? m_upper : other.m_upper;
    if (m_boundedBelow && other.m_boundedBelow)
        result.m_lower = std::max(m_lower, other.m_lower);
    else if (result.m_boundedBelow)
        result.m_lower = m_boundedBelow ? m_lower : other.m_lower;
    return true;
}

bool KgeInterval::finiteIntersectWith(const KgeInterval& other, KgeInterval& result) const
{
    if (!m_boundedBelow && !other.m_boundedBelow)
        return false;
    if (!m_boundedAbove && !other.m_boundedAbove)
        return false;
    double lower, upper;
    if (m_boundedBelow && other.m_boundedBelow)
        lower = std::max(m_lower, other.m_lower);
    else
        lower = m_boundedBelow ? m_lower : other.m_lower;
    if (m_boundedAbove && other.m_boundedAbove)
        upper = std::min(m_upper, other.m_upper);
    else
        upper = m_boundedAbove ? m_upper : other.m_upper;
    if (upper < lower)
        return false;
    result.set(lower, upper);
    return true;
}

void KgeInterval::getMerge(const KgeInterval& other, KgeInterval& result) const
{
    result.m_lower = 0.0;
    result.m_upper = 0.0;
    result.m_boundedAbove = m_boundedAbove && other.m_boundedAbove;
    result.m_boundedBelow = m_boundedBelow && other.m_boundedBelow;
    if (result.m_boundedAbove)
        result.m_upper = std::max(m_upper, other.m_upper);
    if (result.m_boundedBelow)
        result.m_lower = std::min(m_lower, other.m_lower);
}

bool KgeInterval::isDisjoint(const KgeInterval& other) const
{
    const double tol = std::max(m_tol, other.m_tol);
    return (m_boundedAbove && other.m_boundedBelow && m_upper < other.m_lower - tol)
        || (other.m_boundedAbove && m_boundedBelow && other.m_upper < m_lower - tol);
}

bool KgeInterval::contains(const KgeInterval& other) const
{
    const double tol = std::max(m_tol, other.m_tol);
    if (isUnBounded())
        return true;
    if (!m_boundedAbove)
        return other.m_boundedBelow && other.m_lower > m_lower - tol;
    if (!m_boundedBelow)
        return other.m_boundedAbove && other.m_upper < m_upper + tol;
    if (!other.isBounded())
        return false;
    const double lo = m_lower - m_tol;
    const double hi = m_upper + m_tol;
    return other.m_lower >= lo && other.m_lower <= hi && other.m_upper >= lo && other.m_upper <= hi;
}

bool KgeInterval::isOverlapAtUpper(const KgeInterval& other, KgeInterval& overlap) const
{
    const double t1 = m_tol;
    const double t2 = other.m_tol;
    if (!m_boundedAbove || !other.m_boundedBelow || isSingleton() || other.isSingleton())
        return false;
    // This interval's upper end lies inside the other.
    if (m_upper < other.m_lower - t2 || (other.m_boundedAbove && m_upper > other.m_upper + t2))
        return false;
    // The other's lower end lies inside this interval, and this interval's lower end does not lie
    // inside the other.
    if (other.m_lower > m_upper + t1)
        return false;
    if (m_boundedBelow) {
        if (other.m_lower < m_lower - t1)
            return false;
        const bool lowerOutsideOther
            = m_lower < other.m_lower - t2 || (other.m_boundedAbove && m_lower > other.m_upper + t2);
        if (!lowerOutsideOther)
            return false;
    }
    overlap.set(other.m_lower, m_upper);
    return true;
}

int KgeInterval::subtract(const KgeInterval& other, KgeInterval& left, KgeInterval& right) const
{
    // An unbounded side counts as an infinite bound; pieces keep that side unbounded.
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double lo = m_boundedBelow ? m_lower : -inf;
    const double up = m_boundedAbove ? m_upper : inf;
    const double a = other.m_boundedBelow ? other.m_lower : -inf;
    const double b = other.m_boundedAbove ? other.m_upper : inf;
    const double t = m_tol;
    const auto same = [t](double p, double q) { return p == q || std::fabs(p - q) <= t; };
    const auto below = [&](double p, double q) { return p < q && !same(p, q); }; // p < q beyond the tolerance
    const auto piece = [inf](KgeInterval& out, double from, double to) {
        out.m_lower = from == -inf ? out.m_lower : from;
        out.m_upper = to == inf ? out.m_upper : to;
        out.m_boundedBelow = from != -inf;
        out.m_boundedAbove = to != inf;
    };

    if (!below(lo, a) && !below(b, up)) // covers this interval
        return 0;
    if (!below(lo, b) || !below(a, up)) { // ends at or below lo, or starts at or beyond up
        piece(left, lo, up);
        return 1;
    }
    if (below(lo, a)) { // starts inside
        piece(left, lo, a);
        if (!below(b, up))
            return 1;
        piece(right, b, up);
        return 2;
    }
    // Starts at or below lo and ends inside.
    piece(left, b, up);
    return 1;
}

bool KgeInterval::isPeriodicallyOn(double period, double& param) const
{
    if (!isBounded())
        return true;
    // A period of 0, a negative one or one that is not finite cannot shift anything.
    if (period > 0.0 && std::isfinite(period)) {
        if (param < m_lower - m_tol)
            param += (std::floor((m_lower - param) / period) + 1.0) * period;
        else if (param > m_upper + m_tol)
            param -= (std::floor((param - m_upper) / period) + 1.0) * period;
    }
    return m_lower - m_tol <= param && param <= m_upper + m_tol;
}
