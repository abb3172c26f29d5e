#pragma once

#include "kit/ge/OdGe.h"
#include "kit/ge/OdGePoint3d.h"

#include <numbers>

// Elliptical arc in space: center + majorRadius cos(t) majorAxis + minorRadius sin(t) minorAxis for t
// from startAng() to endAng(). The axes are kept as unit vectors; normal() is majorAxis x minorAxis.
class OdGeEllipArc3d {
public:
    // Full unit circle about the origin in the xy plane.
    OdGeEllipArc3d() = default;
    OdGeEllipArc3d(const OdGePoint3d& center, const OdGeVector3d& majorAxis, const OdGeVector3d& minorAxis,
        double majorRadius, double minorRadius, double startAng = 0.0, double endAng = 2.0 * std::numbers::pi);

    OdGe::EntityId type() const { return OdGe::kEllipArc3d; }

    OdGeEllipArc3d& set(const OdGePoint3d& center, const OdGeVector3d& majorAxis, const OdGeVector3d& minorAxis,
        double majorRadius, double minorRadius, double startAng = 0.0, double endAng = 2.0 * std::numbers::pi);

    OdGePoint3d center() const { return m_center; }
    OdGeVector3d majorAxis() const { return m_majorAxis; }
    OdGeVector3d minorAxis() const { return m_minorAxis; }
    // Unit normal of the ellipse's plane; the z axis when the axes are parallel or zero.
    OdGeVector3d normal() const;
    double majorRadius() const { return m_majorRadius; }
    double minorRadius() const { return m_minorRadius; }
    double startAng() const { return m_startAng; }
    double endAng() const { return m_endAng; }

    OdGePoint3d evalPoint(double angle) const;
    OdGePoint3d startPoint() const { return evalPoint(m_startAng); }
    OdGePoint3d endPoint() const { return evalPoint(m_endAng); }

private:
    OdGePoint3d m_center;
    OdGeVector3d m_majorAxis { 1.0, 0.0, 0.0 };
    OdGeVector3d m_minorAxis { 0.0, 1.0, 0.0 };
    double m_majorRadius = 1.0;
    double m_minorRadius = 1.0;
    double m_startAng = 0.0;
    double m_endAng = 2.0 * std::numbers::pi;
};
