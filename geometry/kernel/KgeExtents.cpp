#include "geometry/kernel/KgeExtents.h"

#include "geometry/kernel/KgeMatrix2d.h"
#include "geometry/kernel/TbgeArray.h"

#include <algorithm>

constinit const KgeExtents KgeExtents::kInvalid;

KgeExtents& KgeExtents::set(const KgePoint2d& min, const KgePoint2d& max)
{
    m_min = min;
    m_max = max;
    return *this;
}

int KgeExtents::intersectWith(const KgeExtents& other, KgeExtents* result) const
{
    if (result) {
        result->m_min.set(std::max(m_min.x, other.m_min.x), std::max(m_min.y, other.m_min.y));
        result->m_max.set(std::min(m_max.x, other.m_max.x), std::min(m_max.y, other.m_max.y));
        return result->isValidExtents() ? 4 : 0;
    }
    const double e = KgeContext::gTol.equalPoint;
    if (m_max.x < other.m_min.x - e || m_max.y < other.m_min.y - e || m_min.x > other.m_max.x + e
        || m_min.y > other.m_max.y + e)
        return 1;
    const auto contains = [e](const KgeExtents& a, const KgeExtents& b) {
        return a.m_min.x <= b.m_min.x + e && a.m_min.y <= b.m_min.y + e && a.m_max.x >= b.m_max.x - e
            && a.m_max.y >= b.m_max.y - e;
    };
    if (contains(*this, other))
        return 2;
    if (contains(other, *this))
        return 3;
    return 4;
}

void KgeExtents::extend(const KgePoint2d& p)
{
    m_min.set(std::min(m_min.x, p.x), std::min(m_min.y, p.y));
    m_max.set(std::max(m_max.x, p.x), std::max(m_max.y, p.y));
}

KgeExtents& KgeExtents::addPoints(const TbgeArray<KgePoint2d>& points)
{
    if (points.isEmpty())
        return *this;
    if (!isValidExtents())
        m_min = m_max = points[0];
    for (const KgePoint2d& p : points)
        extend(p);
    return *this;
}

KgeExtents& KgeExtents::expandBy(const KgeVector2d& v)
{
    if (!isValidExtents())
        return *this;
    const KgePoint2d lo = m_min + v;
    const KgePoint2d hi = m_max + v;
    extend(lo);
    extend(hi);
    return *this;
}

KgeExtents& KgeExtents::transformBy(const KgeMatrix2d& m)
{
    if (!isValidExtents())
        return *this;
    const KgeVector2d dx(m_max.x - m_min.x, 0.0);
    const KgeVector2d dy(0.0, m_max.y - m_min.y);
    m_min = m * m_min;
    m_max = m_min;
    expandBy(m * dx);
    return expandBy(m * dy);
}

bool KgeExtents::isEqualTo(const KgeExtents& other, const KgeTol& tol) const
{
    const bool valid = isValidExtents();
    if (valid != other.isValidExtents())
        return false;
    return !valid || (m_min.isEqualTo(other.m_min, tol) && m_max.isEqualTo(other.m_max, tol));
}
