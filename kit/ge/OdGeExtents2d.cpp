/*
 * Grows and queries an axis-aligned box whose starting state, min above max, means empty.
 */
#include "kit/ge/OdGeExtents2d.h"

#include <algorithm>

constinit const OdGeExtents2d OdGeExtents2d::kInvalid;

OdGeExtents2d& OdGeExtents2d::set(const OdGePoint2d& p1, const OdGePoint2d& p2)
{
    m_min.set(std::min(p1.x, p2.x), std::min(p1.y, p2.y));
    m_max.set(std::max(p1.x, p2.x), std::max(p1.y, p2.y));
    return *this;
}

OdGeExtents2d& OdGeExtents2d::addPoint(const OdGePoint2d& p)
{
    // An empty box has no real corner to compare with, so the first point becomes both corners.
    if (!isValidExtents())
        return set(p, p);
    m_min.set(std::min(m_min.x, p.x), std::min(m_min.y, p.y));
    m_max.set(std::max(m_max.x, p.x), std::max(m_max.y, p.y));
    return *this;
}

OdGeExtents2d& OdGeExtents2d::addExt(const OdGeExtents2d& ext)
{
    // An empty ext is skipped; otherwise its placeholder corners at 1e20 and -1e20 would be added
    // as points.
    if (ext.isValidExtents()) {
        addPoint(ext.m_min);
        addPoint(ext.m_max);
    }
    return *this;
}

bool OdGeExtents2d::contains(const OdGePoint2d& p, const OdGeTol& tol) const
{
    const double t = tol.equalPoint();
    return isValidExtents() && p.x >= m_min.x - t && p.x <= m_max.x + t && p.y >= m_min.y - t && p.y <= m_max.y + t;
}
