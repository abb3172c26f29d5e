/*
 * Grows, queries and transforms an axis-aligned 3D box, with addPoint() as the common step that
 * starts an empty box from its first point.
 */
#include "kit/ge/OdGeExtents3d.h"

#include "kit/ge/OdGeMatrix3d.h"

#include <algorithm>

constinit const OdGeExtents3d OdGeExtents3d::kInvalid;

OdGeExtents3d& OdGeExtents3d::set(const OdGePoint3d& p1, const OdGePoint3d& p2)
{
    m_min.set(std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::min(p1.z, p2.z));
    m_max.set(std::max(p1.x, p2.x), std::max(p1.y, p2.y), std::max(p1.z, p2.z));
    return *this;
}

OdGeExtents3d& OdGeExtents3d::addPoint(const OdGePoint3d& p)
{
    if (!isValidExtents())
        return set(p, p);
    m_min.set(std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z));
    m_max.set(std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z));
    return *this;
}

OdGeExtents3d& OdGeExtents3d::addExt(const OdGeExtents3d& ext)
{
    if (ext.isValidExtents()) {
        addPoint(ext.m_min);
        addPoint(ext.m_max);
    }
    return *this;
}

bool OdGeExtents3d::contains(const OdGePoint3d& p, const OdGeTol& tol) const
{
    const double t = tol.equalPoint();
    return isValidExtents() && p.x >= m_min.x - t && p.x <= m_max.x + t && p.y >= m_min.y - t && p.y <= m_max.y + t
        && p.z >= m_min.z - t && p.z <= m_max.z + t;
}

OdGeExtents3d& OdGeExtents3d::transformBy(const OdGeMatrix3d& m)
{
    // An empty box stays empty; transforming its placeholder corners could turn it into a huge
    // valid one.
    if (!isValidExtents())
        return *this;
    // Both corners are copied before the reset below wipes them.
    const OdGePoint3d lo = m_min;
    const OdGePoint3d hi = m_max;
    *this = OdGeExtents3d();
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose x, y and z, so i = 5 is (hi.x, lo.y, hi.z). A rotation can
        // make any corner the extreme one, hence all eight.
        const OdGePoint3d corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        addPoint(m * corner);
    }
    return *this;
}
