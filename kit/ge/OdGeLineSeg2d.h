/*
 * Implements a straight segment as a curve by linear interpolation between two stored end points.
 */
#pragma once

#include "kit/ge/OdGeCurve2d.h"

// Straight segment; parameter 0 at the start point, 1 at the end point.
class OdGeLineSeg2d : public OdGeCurve2d {
public:
    OdGeLineSeg2d() = default;
    OdGeLineSeg2d(const OdGePoint2d& start, const OdGePoint2d& end)
        : m_start(start)
        , m_end(end)
    {
    }

    OdGe::EntityId type() const override { return OdGe::kLineSeg2d; }
    OdGeEntity2d* copy() const override { return new OdGeLineSeg2d(*this); }

    OdGeLineSeg2d& set(const OdGePoint2d& start, const OdGePoint2d& end)
    {
        m_start = start;
        m_end = end;
        return *this;
    }
    double startParam() const override { return 0.0; }
    double endParam() const override { return 1.0; }
    // The parameter is not clamped: from (0, 0) to (4, 0), 0.25 gives (1, 0) and 2 gives (8, 0) on
    // the extended line.
    OdGePoint2d evalPoint(double param) const override { return m_start + (m_end - m_start) * param; }
    // Returning the stored points skips the arithmetic, so the ends come back exactly.
    OdGePoint2d startPoint() const override { return m_start; }
    OdGePoint2d endPoint() const override { return m_end; }

private:
    OdGePoint2d m_start;
    OdGePoint2d m_end;
};
