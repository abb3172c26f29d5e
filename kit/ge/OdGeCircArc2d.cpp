#include "kit/ge/OdGeCircArc2d.h"

#include <cmath>

OdGeCircArc2d::OdGeCircArc2d(const OdGePoint2d& center, double radius, double startAng, double endAng,
    const OdGeVector2d& refVec, bool isClockWise)
{
    set(center, radius, startAng, endAng, refVec, isClockWise);
}

OdGeCircArc2d::OdGeCircArc2d(const OdGePoint2d& startPoint, const OdGePoint2d& point, const OdGePoint2d& endPoint)
{
    set(startPoint, point, endPoint);
}

OdGeCircArc2d& OdGeCircArc2d::set(const OdGePoint2d& center, double radius, double startAng, double endAng,
    const OdGeVector2d& refVec, bool isClockWise)
{
    m_center = center;
    m_radius = radius;
    m_startAng = startAng;
    m_endAng = endAng;
    m_refVec = refVec.normal(OdGeContext::gZeroTol);
    if (m_refVec.isZeroLength(OdGeContext::gZeroTol))
        m_refVec = OdGeVector2d::kXAxis;
    m_clockWise = isClockWise;
    return *this;
}

OdGeCircArc2d& OdGeCircArc2d::set(const OdGePoint2d& startPoint, const OdGePoint2d& point, const OdGePoint2d& endPoint)
{
    const OdGeVector2d a = point - startPoint;
    const OdGeVector2d b = endPoint - startPoint;
    const double cross = a.crossProduct(b);
    // The sine of the angle at startPoint must be clear of zero, else the points lie on one line.
    if (!(std::fabs(cross) > OdGeContext::gTol.equalVector() * a.length() * b.length())) {
        OdGeContext::reportError(eInvalidInput);
        return *this;
    }
    const double aa = a.lengthSqrd();
    const double bb = b.lengthSqrd();
    const double d = 2.0 * cross;
    const OdGePoint2d center = startPoint + OdGeVector2d((b.y * aa - a.y * bb) / d, (a.x * bb - b.x * aa) / d);
    const OdGeVector2d toStart = startPoint - center;
    const OdGeVector2d toEnd = endPoint - center;
    const bool clockWise = cross < 0.0;
    const double sense = clockWise ? -1.0 : 1.0;
    double sweep = std::atan2(sense * toStart.crossProduct(toEnd), toStart.dotProduct(toEnd));
    if (sweep <= 0.0)
        sweep += 2.0 * std::numbers::pi;
    return set(center, toStart.length(), 0.0, sweep, toStart, clockWise);
}

OdGePoint2d OdGeCircArc2d::evalPoint(double angle) const
{
    const OdGeVector2d perp = m_clockWise ? OdGeVector2d(m_refVec.y, -m_refVec.x) : m_refVec.perpVector();
    return m_center + (m_refVec * std::cos(angle) + perp * std::sin(angle)) * m_radius;
}
