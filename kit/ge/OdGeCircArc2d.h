#pragma once

#include "kit/ge/OdGeCurve2d.h"

#include <numbers>

// Circular arc in the plane. Its parameter is the angle from refVec, measured counter-clockwise,
// or clockwise when isClockWise(); the arc runs from startAng() to endAng().
class OdGeCircArc2d : public OdGeCurve2d {
public:
    // Full unit circle about the origin.
    OdGeCircArc2d() = default;
    OdGeCircArc2d(const OdGePoint2d& center, double radius, double startAng = 0.0,
        double endAng = 2.0 * std::numbers::pi, const OdGeVector2d& refVec = OdGeVector2d::kXAxis,
        bool isClockWise = false);
    // The arc from startPoint through point to endPoint (see set).
    OdGeCircArc2d(const OdGePoint2d& startPoint, const OdGePoint2d& point, const OdGePoint2d& endPoint);

    OdGe::EntityId type() const override { return OdGe::kCircArc2d; }
    OdGeEntity2d* copy() const override { return new OdGeCircArc2d(*this); }

    // refVec is kept as a unit vector; a zero refVec becomes the x axis.
    OdGeCircArc2d& set(const OdGePoint2d& center, double radius, double startAng, double endAng,
        const OdGeVector2d& refVec = OdGeVector2d::kXAxis, bool isClockWise = false);
    // The arc from startPoint through point to endPoint: refVec points at startPoint, startAng is 0,
    // endAng the sweep (0 < sweep < 2pi) and isClockWise tells the turning sense. Collinear or
    // coincident points are reported (eInvalidInput) and leave the arc unchanged.
    OdGeCircArc2d& set(const OdGePoint2d& startPoint, const OdGePoint2d& point, const OdGePoint2d& endPoint);

    OdGePoint2d center() const { return m_center; }
    double radius() const { return m_radius; }
    double startAng() const { return m_startAng; }
    double endAng() const { return m_endAng; }
    OdGeVector2d refVec() const { return m_refVec; }
    bool isClockWise() const { return m_clockWise; }

    double startParam() const override { return m_startAng; }
    double endParam() const override { return m_endAng; }
    OdGePoint2d evalPoint(double angle) const override;

private:
    OdGePoint2d m_center;
    double m_radius = 1.0;
    double m_startAng = 0.0;
    double m_endAng = 2.0 * std::numbers::pi;
    OdGeVector2d m_refVec { 1.0, 0.0 };
    bool m_clockWise = false;
};
