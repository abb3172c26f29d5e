#pragma once

#include "kit/ge/OdGePoint2d.h"

// Axis-aligned 2D box. A new box is invalid (min above max) until the first point is added.
class OdGeExtents2d {
public:
    constexpr OdGeExtents2d() = default;
    OdGeExtents2d(const OdGePoint2d& minPoint, const OdGePoint2d& maxPoint) { set(minPoint, maxPoint); }

    static const OdGeExtents2d kInvalid;

    const OdGePoint2d& minPoint() const { return m_min; }
    const OdGePoint2d& maxPoint() const { return m_max; }
    // Takes the two corners in any order.
    OdGeExtents2d& set(const OdGePoint2d& p1, const OdGePoint2d& p2);
    OdGeExtents2d& addPoint(const OdGePoint2d& p);
    OdGeExtents2d& addExt(const OdGeExtents2d& ext);
    bool isValidExtents() const { return m_min.x <= m_max.x && m_min.y <= m_max.y; }
    bool contains(const OdGePoint2d& p, const OdGeTol& tol = OdGeContext::gTol) const;

private:
    OdGePoint2d m_min { 1e20, 1e20 };
    OdGePoint2d m_max { -1e20, -1e20 };
};
