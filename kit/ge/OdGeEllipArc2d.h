#pragma once

#include "kit/ge/OdGeCurve2d.h"

#include <numbers>

// Elliptical arc in the plane: center + majorRadius cos(t) majorAxis + minorRadius sin(t) minorAxis
// for t from startAng() to endAng(). The axes are kept as unit vectors; a minor axis clockwise of the
// major axis makes the arc run clockwise.
class OdGeEllipArc2d : public OdGeCurve2d {
public:
    // Full unit circle about the origin.
    OdGeEllipArc2d() = default;
    OdGeEllipArc2d(const OdGePoint2d& center, const OdGeVector2d& majorAxis, const OdGeVector2d& minorAxis,
        double majorRadius, double minorRadius, double startAng = 0.0, double endAng = 2.0 * std::numbers::pi);

    OdGe::EntityId type() const override { return OdGe::kEllipArc2d; }
    OdGeEntity2d* copy() const override { return new OdGeEllipArc2d(*this); }

    OdGeEllipArc2d& set(const OdGePoint2d& center, const OdGeVector2d& majorAxis, const OdGeVector2d& minorAxis,
        double majorRadius, double minorRadius, double startAng = 0.0, double endAng = 2.0 * std::numbers::pi);

    OdGePoint2d center() const { return m_center; }
    OdGeVector2d majorAxis() const { return m_majorAxis; }
    OdGeVector2d minorAxis() const { return m_minorAxis; }
    double majorRadius() const { return m_majorRadius; }
    double minorRadius() const { return m_minorRadius; }
    double startAng() const { return m_startAng; }
    double endAng() const { return m_endAng; }
    bool isClockWise() const { return m_majorAxis.crossProduct(m_minorAxis) < 0.0; }

    double startParam() const override { return m_startAng; }
    double endParam() const override { return m_endAng; }
    OdGePoint2d evalPoint(double angle) const override;

private:
    OdGePoint2d m_center;
    OdGeVector2d m_majorAxis { 1.0, 0.0 };
    OdGeVector2d m_minorAxis { 0.0, 1.0 };
    double m_majorRadius = 1.0;
    double m_minorRadius = 1.0;
    double m_startAng = 0.0;
    double m_endAng = 2.0 * std::numbers::pi;
};
