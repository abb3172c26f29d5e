#pragma once

#include "kit/ge/OdGePoint3d.h"

class OdGeMatrix3d;

// Axis-aligned 3D box. A new box is invalid (min above max) until the first point is added.
class OdGeExtents3d {
public:
    constexpr OdGeExtents3d() = default;
    OdGeExtents3d(const OdGePoint3d& minPoint, const OdGePoint3d& maxPoint) { set(minPoint, maxPoint); }

    static const OdGeExtents3d kInvalid;

    const OdGePoint3d& minPoint() const { return m_min; }
    const OdGePoint3d& maxPoint() const { return m_max; }
    // Takes the two corners in any order.
    OdGeExtents3d& set(const OdGePoint3d& p1, const OdGePoint3d& p2);
    OdGeExtents3d& addPoint(const OdGePoint3d& p);
    OdGeExtents3d& addExt(const OdGeExtents3d& ext);
    bool isValidExtents() const { return m_min.x <= m_max.x && m_min.y <= m_max.y && m_min.z <= m_max.z; }
    bool contains(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const;
    // Replaces the box by the box around its eight transformed corners.
    OdGeExtents3d& transformBy(const OdGeMatrix3d& m);

private:
    OdGePoint3d m_min { 1e20, 1e20, 1e20 };
    OdGePoint3d m_max { -1e20, -1e20, -1e20 };
};
