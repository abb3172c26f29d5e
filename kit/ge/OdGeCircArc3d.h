#pragma once

#include "kit/ge/OdGe.h"
#include "kit/ge/OdGePoint3d.h"

#include <numbers>

// Circular arc in space. Its parameter is the angle from refVec, counter-clockwise about normal;
// the arc runs from startAng() to endAng().
class OdGeCircArc3d {
public:
    // Full unit circle about the origin in the xy plane.
    OdGeCircArc3d() = default;
    // Full circle; refVec is the x axis of the normal's object coordinate system.
    OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, double radius);
    OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& refVec, double radius,
        double startAng = 0.0, double endAng = 2.0 * std::numbers::pi);
    // The arc from startPoint through point to endPoint (see set).
    OdGeCircArc3d(const OdGePoint3d& startPoint, const OdGePoint3d& point, const OdGePoint3d& endPoint);

    OdGe::EntityId type() const { return OdGe::kCircArc3d; }

    // normal and refVec are kept as unit vectors, refVec made perpendicular to normal.
    OdGeCircArc3d& set(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& refVec, double radius,
        double startAng = 0.0, double endAng = 2.0 * std::numbers::pi);
    // The arc from startPoint through point to endPoint: normal makes the three points turn
    // counter-clockwise, refVec points at startPoint, startAng is 0 and endAng the sweep. Collinear
    // or coincident points are reported (eInvalidInput) and leave the arc unchanged.
    OdGeCircArc3d& set(const OdGePoint3d& startPoint, const OdGePoint3d& point, const OdGePoint3d& endPoint);

    OdGePoint3d center() const { return m_center; }
    double radius() const { return m_radius; }
    OdGeVector3d normal() const { return m_normal; }
    OdGeVector3d refVec() const { return m_refVec; }
    double startAng() const { return m_startAng; }
    double endAng() const { return m_endAng; }

    OdGePoint3d evalPoint(double angle) const;
    OdGePoint3d startPoint() const { return evalPoint(m_startAng); }
    OdGePoint3d endPoint() const { return evalPoint(m_endAng); }

private:
    OdGePoint3d m_center;
    OdGeVector3d m_normal { 0.0, 0.0, 1.0 };
    OdGeVector3d m_refVec { 1.0, 0.0, 0.0 };
    double m_radius = 1.0;
    double m_startAng = 0.0;
    double m_endAng = 2.0 * std::numbers::pi;
};
