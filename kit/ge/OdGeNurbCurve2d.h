#pragma once

#include "kit/ge/OdGeCurve2d.h"
#include "kit/ge/OdGeKnotVector.h"
#include "kit/ge/OdGePoint2dArray.h"

// NURBS curve in the plane: degree, knots, control points and, when rational, one weight per control
// point. The definition is kept exactly as given (hatch edges and drawing files carry it through
// unchanged); evaluation checks it first, so a malformed definition never reads out of bounds.
// Fit data (fit points and end tangents) are kept beside the definition for the file formats that
// store them; they do not change the curve.
class OdGeNurbCurve2d : public OdGeCurve2d {
public:
    OdGeNurbCurve2d() = default;
    OdGeNurbCurve2d(int degree, const OdGeKnotVector& knots, const OdGePoint2dArray& controlPoints,
        const OdGeDoubleArray& weights = OdGeDoubleArray(), bool isPeriodic = false);

    OdGe::EntityId type() const override { return OdGe::kNurbCurve2d; }
    OdGeEntity2d* copy() const override { return new OdGeNurbCurve2d(*this); }

    // Replaces the definition. An empty weight array makes the curve non-rational.
    OdGeNurbCurve2d& set(int degree, const OdGeKnotVector& knots, const OdGePoint2dArray& controlPoints,
        const OdGeDoubleArray& weights, bool isPeriodic = false);
    // The knot values go into knots, which keeps its own tolerance; weights is empty when the curve
    // is not rational.
    void getDefinitionData(int& degree, bool& rational, bool& periodic, OdGeKnotVector& knots,
        OdGePoint2dArray& controlPoints, OdGeDoubleArray& weights) const;

    int degree() const { return m_degree; }
    bool isRational() const { return !m_weights.isEmpty(); }
    bool isPeriodic() const { return m_periodic; }
    int numControlPoints() const { return static_cast<int>(m_controlPoints.size()); }
    OdGePoint2d controlPointAt(int i) const { return m_controlPoints.at(static_cast<unsigned>(i)); }
    // 1 for every point of a non-rational curve.
    double weightAt(int i) const;
    int numKnots() const { return m_knots.length(); }
    double knotAt(int i) const { return m_knots.getDoubleArray().at(static_cast<unsigned>(i)); }
    const OdGeKnotVector& knots() const { return m_knots; }

    OdGeNurbCurve2d& setFitData(
        const OdGePoint2dArray& fitPoints, const OdGeVector2d& startTangent, const OdGeVector2d& endTangent);
    // False (outputs unchanged) when the curve has no fit points.
    bool getFitData(OdGePoint2dArray& fitPoints, OdGeVector2d& startTangent, OdGeVector2d& endTangent) const;
    int numFitPoints() const { return static_cast<int>(m_fitPoints.size()); }

    // True when the definition can be evaluated: degree >= 1, at least degree + 1 control points,
    // control points + degree + 1 non-decreasing knots, a weight per point when rational, and a
    // parameter range of positive length.
    bool isWellDefined() const;
    // The parameter range knots[degree]..knots[numControlPoints]; the first and last knot (or 0) when
    // the definition is not well defined.
    double startParam() const override;
    double endParam() const override;
    // The curve point at the parameter, clamped into the range. A definition that is not well
    // defined (or a zero weight sum) is reported (eInvalidInput) and gives the first control point,
    // or the origin.
    OdGePoint2d evalPoint(double param) const override;

private:
    int m_degree = 0;
    bool m_periodic = false;
    OdGeKnotVector m_knots;
    OdGePoint2dArray m_controlPoints;
    OdGeDoubleArray m_weights;
    OdGePoint2dArray m_fitPoints;
    OdGeVector2d m_startTangent;
    OdGeVector2d m_endTangent;
};
