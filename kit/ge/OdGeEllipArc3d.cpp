/*
 * Stores an elliptical arc in space with unit axes and derives its plane normal and its points
 * from them on demand.
 */
#include "kit/ge/OdGeEllipArc3d.h"

#include <cmath>

OdGeEllipArc3d::OdGeEllipArc3d(const OdGePoint3d& center, const OdGeVector3d& majorAxis, const OdGeVector3d& minorAxis,
    double majorRadius, double minorRadius, double startAng, double endAng)
{
    set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAng, endAng);
}

OdGeEllipArc3d& OdGeEllipArc3d::set(const OdGePoint3d& center, const OdGeVector3d& majorAxis,
    const OdGeVector3d& minorAxis, double majorRadius, double minorRadius, double startAng, double endAng)
{
    m_center = center;
    m_majorAxis = majorAxis.normal(OdGeContext::gZeroTol);
    m_minorAxis = minorAxis.normal(OdGeContext::gZeroTol);
    m_majorRadius = majorRadius;
    m_minorRadius = minorRadius;
    m_startAng = startAng;
    m_endAng = endAng;
    return *this;
}

OdGeVector3d OdGeEllipArc3d::normal() const
{
    const OdGeVector3d n = m_majorAxis.crossProduct(m_minorAxis).normal();
    // Parallel axes such as (1, 0, 0) and (2, 0, 0) have a zero cross product and span no plane,
    // so the z axis stands in.
    return n.isZeroLength(OdGeContext::gZeroTol) ? OdGeVector3d::kZAxis : n;
}

OdGePoint3d OdGeEllipArc3d::evalPoint(double angle) const
{
    // Angles outside startAng to endAng are evaluated too; the range is not enforced here.
    return m_center + m_majorAxis * (m_majorRadius * std::cos(angle)) + m_minorAxis * (m_minorRadius * std::sin(angle));
}
