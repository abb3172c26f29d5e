#include "kit/ge/OdGeCircArc3d.h"

#include "kit/ge/OdGeMatrix3d.h"

#include <cmath>

OdGeCircArc3d::OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, double radius)
{
    set(center, normal, OdGeMatrix3d::planeToWorld(normal).getCsXAxis(), radius);
}

OdGeCircArc3d::OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& refVec,
    double radius, double startAng, double endAng)
{
    set(center, normal, refVec, radius, startAng, endAng);
}

OdGeCircArc3d::OdGeCircArc3d(const OdGePoint3d& startPoint, const OdGePoint3d& point, const OdGePoint3d& endPoint)
{
    set(startPoint, point, endPoint);
}

OdGeCircArc3d& OdGeCircArc3d::set(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& refVec,
    double radius, double startAng, double endAng)
{
    m_center = center;
    m_radius = radius;
    m_startAng = startAng;
    m_endAng = endAng;
    m_normal = normal.normal(OdGeContext::gZeroTol);
    if (m_normal.isZeroLength(OdGeContext::gZeroTol)) {
        OdGeContext::reportError(eInvalidInput);
        m_normal = OdGeVector3d::kZAxis;
    }
    // Keep only the part of refVec in the arc's plane; fall back to the plane's own x axis.
    m_refVec = (refVec - m_normal * refVec.dotProduct(m_normal)).normal();
    if (m_refVec.isZeroLength(OdGeContext::gZeroTol))
        m_refVec = OdGeMatrix3d::planeToWorld(m_normal).getCsXAxis();
    return *this;
}

OdGeCircArc3d& OdGeCircArc3d::set(const OdGePoint3d& startPoint, const OdGePoint3d& point, const OdGePoint3d& endPoint)
{
    const OdGeVector3d a = point - startPoint;
    const OdGeVector3d b = endPoint - startPoint;
    const OdGeVector3d axb = a.crossProduct(b);
    const double cross = axb.length();
    if (!(cross > OdGeContext::gTol.equalVector() * a.length() * b.length())) {
        OdGeContext::reportError(eInvalidInput);
        return *this;
    }
    // Circumcenter: startPoint + (|a|^2 (b x (a x b)) + |b|^2 ((a x b) x a)) / (2 |a x b|^2).
    const OdGeVector3d offset
        = (b.crossProduct(axb) * a.lengthSqrd() + axb.crossProduct(a) * b.lengthSqrd()) / (2.0 * cross * cross);
    const OdGePoint3d center = startPoint + offset;
    const OdGeVector3d normal = axb / cross;
    const OdGeVector3d toStart = startPoint - center;
    const double sweep = toStart.angleTo(endPoint - center, normal);
    return set(center, normal, toStart, toStart.length(), 0.0, sweep > 0.0 ? sweep : 2.0 * std::numbers::pi);
}

OdGePoint3d OdGeCircArc3d::evalPoint(double angle) const
{
    const OdGeVector3d perp = m_normal.crossProduct(m_refVec);
    return m_center + (m_refVec * std::cos(angle) + perp * std::sin(angle)) * m_radius;
}
