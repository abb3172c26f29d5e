#pragma once

#include "kit/ge/OdArray.h"
#include "kit/ge/OdGeContext.h"
#include "kit/ge/OdGeDoubleArray.h"
#include "kit/ge/OdGeKnotVector.h"
#include "kit/ge/OdGeNurbEval.h"

#include <array>
#include <cmath>
#include <vector>

// What the planar and the spatial NURBS curves keep and answer alike: degree, knots, control points,
// weights (none for a non-rational curve), the periodic flag and the fit data, kept exactly as given;
// evaluation checks the definition first (see OdGeNurbEval::isWellDefined), so a malformed definition
// never reads out of bounds.
template <class Point, class Vector, int Dim> class OdGeNurbDefinition {
public:
    int degree() const { return m_degree; }
    bool isRational() const { return !m_weights.isEmpty(); }
    bool isPeriodic() const { return m_periodic; }
    int numControlPoints() const { return static_cast<int>(m_controlPoints.size()); }
    Point controlPointAt(int i) const { return m_controlPoints.at(static_cast<unsigned>(i)); }
    // 1 for every point of a non-rational curve.
    double weightAt(int i) const
    {
        if (!isRational()) {
            (void)m_controlPoints.at(static_cast<unsigned>(i)); // the index check of a rational curve
            return 1.0;
        }
        return m_weights.at(static_cast<unsigned>(i));
    }
    int numKnots() const { return m_knots.length(); }
    double knotAt(int i) const { return m_knots.getDoubleArray().at(static_cast<unsigned>(i)); }
    const OdGeKnotVector& knots() const { return m_knots; }
    // Where the polynomial pieces meet: the range's start, each distinct knot inside the range and
    // its end. Empty when the definition is not well defined or its range is empty or not finite.
    std::vector<double> spanBreaks() const
    {
        if (!isWellDefined())
            return {};
        const double start = rangeStart();
        const double end = rangeEnd();
        if (!(end > start) || !std::isfinite(start) || !std::isfinite(end))
            return {};
        std::vector<double> breaks { start };
        for (int i = 0; i < numKnots(); ++i) {
            const double knot = knotAt(i);
            if (knot > breaks.back() && knot < end)
                breaks.push_back(knot);
        }
        breaks.push_back(end);
        return breaks;
    }

    // The knot values go into knots, which keeps its own tolerance; weights is empty when the curve
    // is not rational.
    void getDefinitionData(int& degree, bool& rational, bool& periodic, OdGeKnotVector& knots,
        OdArray<Point>& controlPoints, OdGeDoubleArray& weights) const
    {
        degree = m_degree;
        rational = isRational();
        periodic = m_periodic;
        knots.set(m_knots.length(), m_knots.getPtr(), knots.tolerance());
        controlPoints = m_controlPoints;
        weights = m_weights;
    }

    // False (outputs unchanged) when the curve has no fit points.
    bool getFitData(OdArray<Point>& fitPoints, Vector& startTangent, Vector& endTangent) const
    {
        if (m_fitPoints.isEmpty())
            return false;
        fitPoints = m_fitPoints;
        startTangent = m_startTangent;
        endTangent = m_endTangent;
        return true;
    }
    int numFitPoints() const { return static_cast<int>(m_fitPoints.size()); }

    bool isWellDefined() const
    {
        return OdGeNurbEval::isWellDefined(m_degree, m_knots, numControlPoints(), static_cast<int>(m_weights.size()));
    }

protected:
    void assign(int degree, const OdGeKnotVector& knots, const OdArray<Point>& controlPoints,
        const OdGeDoubleArray& weights, bool isPeriodic)
    {
        m_degree = degree;
        m_knots = knots;
        m_controlPoints = controlPoints;
        m_weights = weights;
        m_periodic = isPeriodic;
    }
    void assignFitData(const OdArray<Point>& fitPoints, const Vector& startTangent, const Vector& endTangent)
    {
        m_fitPoints = fitPoints;
        m_startTangent = startTangent;
        m_endTangent = endTangent;
    }

    // The range knots[degree]..knots[numControlPoints]; the first and last knot (or 0) when the
    // definition is not well defined.
    double rangeStart() const { return isWellDefined() ? m_knots[m_degree] : m_knots.startParam(); }
    double rangeEnd() const { return isWellDefined() ? m_knots[numControlPoints()] : m_knots.endParam(); }

    // The point at the parameter, clamped into the range. A definition that is not well defined (or a
    // zero weight sum) is reported (eInvalidInput) and gives the first control point, or the origin.
    Point evaluate(double param) const
    {
        if (!isWellDefined()) {
            OdGeContext::reportError(eInvalidInput);
            return m_controlPoints.isEmpty() ? Point() : m_controlPoints.first();
        }
        std::array<double, Dim> out {};
        const bool rational = isRational();
        const bool ok = OdGeNurbEval::evaluate<Dim>(
            m_degree, m_knots, numControlPoints(),
            [this](int i, int c) { return coordinate(m_controlPoints[static_cast<unsigned>(i)], c); },
            [this, rational](int i) { return rational ? m_weights[static_cast<unsigned>(i)] : 1.0; }, param, out);
        if (!ok) {
            OdGeContext::reportError(eInvalidInput);
            return m_controlPoints.first();
        }
        if constexpr (Dim == 3)
            return Point(out[0], out[1], out[2]);
        else
            return Point(out[0], out[1]);
    }

    int m_degree = 0;
    bool m_periodic = false;
    OdGeKnotVector m_knots;
    OdArray<Point> m_controlPoints;
    OdGeDoubleArray m_weights;
    OdArray<Point> m_fitPoints;
    Vector m_startTangent;
    Vector m_endTangent;

private:
    static double coordinate(const Point& p, int c)
    {
        if constexpr (Dim == 3)
            return c == 0 ? p.x : (c == 1 ? p.y : p.z);
        else
            return c == 0 ? p.x : p.y;
    }
};
