/*
 * Normalizes and stores the data of a plane elliptical arc, then computes points on it from the
 * angle.
 */
#include "kit/ge/OdGeEllipArc2d.h"

#include <cmath>

OdGeEllipArc2d::OdGeEllipArc2d(const OdGePoint2d& center, const OdGeVector2d& majorAxis, const OdGeVector2d& minorAxis,
    double majorRadius, double minorRadius, double startAng, double endAng)
{
    set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAng, endAng);
}

OdGeEllipArc2d& OdGeEllipArc2d::set(const OdGePoint2d& center, const OdGeVector2d& majorAxis,
    const OdGeVector2d& minorAxis, double majorRadius, double minorRadius, double startAng, double endAng)
{
    m_center = center;
    // The radii alone carry the size, so an axis given as (2, 0) acts like (1, 0).
    m_majorAxis = majorAxis.normal(OdGeContext::gZeroTol);
    m_minorAxis = minorAxis.normal(OdGeContext::gZeroTol);
    m_majorRadius = majorRadius;
    m_minorRadius = minorRadius;
    m_startAng = startAng;
    m_endAng = endAng;
    return *this;
}

OdGePoint2d OdGeEllipArc2d::evalPoint(double angle) const
{
    // The angle is the ellipse parameter, not the polar angle: radii 2 and 1 at pi/4 give about
    // (1.41, 0.71).
    return m_center + m_majorAxis * (m_majorRadius * std::cos(angle)) + m_minorAxis * (m_minorRadius * std::sin(angle));
}
