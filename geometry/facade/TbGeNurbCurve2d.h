#pragma once

#include "geometry/facade/TbGeCurve2d.h"

// The NURBS curve of the plane (kernel KgeNurbCurve, kind 36), holding definition data (degree, knots,
// control points, weights, periodic flag), fit data (fit points, fit tolerance, end tangents), or both.
// Fitting a spline through fit points is done by the planar curve library.
class TbGeNurbCurve2d : public TbGeCurve2d {
public:
    // An empty curve.
    TbGeNurbCurve2d();
    // Adopts a heap KgeNurbCurve, which the curve then owns.
    explicit TbGeNurbCurve2d(void* kernelCurve);
    TbGeNurbCurve2d(const TbGeNurbCurve2d& other) = default;
    // Replaces the kernel curve by a copy of the other's; assigning a curve to itself changes nothing.
    TbGeNurbCurve2d& operator=(const TbGeNurbCurve2d& other) = default;
    ~TbGeNurbCurve2d() override = default;

    TbGeNurbCurve2d& transformBy(const TbGeMatrix2d& m) override;
    // The box of the control points, which holds the curve (its convex hull does), when the curve has
    // control points and no negative weight; otherwise the box of five sample points, or
    // (-1e20, -1e20)-(1e20, 1e20) without any.
    TbGeBoundBlock2d orthoBoundBlock() const override;
    KgeObject* cloneImpObject() const override;

    // The definition data; empty weights make the curve non-rational. The knots take the kernel's global
    // knot tolerance.
    void set(int degree, const TbArray<double>& knots, const TbArray<TbGePoint2d>& controlPoints,
        const TbArray<double>& weights, bool isPeriodic);
    // Appends the knots, control points and weights to the arrays (not emptied first).
    void getDefinitionData(int& degree, bool& rational, bool& periodic, TbArray<double>& knots,
        TbArray<TbGePoint2d>& controlPoints, TbArray<double>& weights, double& knotTol) const;
    // Without rebuild, the curve keeps only the fit data. With rebuild, the library fits a cubic through the
    // points and the curve holds that definition together with the fit data; when the fit fails (or no
    // library is installed) the curve is left unchanged. The first flag has no effect.
    TbGeNurbCurve2d& setFitData(const TbArray<TbGePoint2d>& fitPoints, const TbGeVector2d& startTangent,
        const TbGeVector2d& endTangent, const TbGeTol& fitTol, bool unused, bool rebuild);
    // Gives the curve the fit data and keeps its definition as it is (a curve defined by both).
    TbGeNurbCurve2d& addFitData(const TbArray<TbGePoint2d>& fitPoints, const TbGeVector2d& startTangent,
        const TbGeVector2d& endTangent, const TbGeTol& fitTol);
    // Appends the fit points (not emptied first) and writes tolerance and tangents as the kernel reports
    // them; always true.
    bool getFitData(TbArray<TbGePoint2d>& fitPoints, TbGeTol& fitTol, bool& tangentsExist, TbGeVector2d& startTangent,
        TbGeVector2d& endTangent) const;
    bool hasFitData() const;
    // Start and end point equal within the kernel tolerance.
    bool isClosed() const;
    double startParam() const;
    double endParam() const;
    TbGePoint2d startPoint() const;
    TbGePoint2d endPoint() const;
    int numControlPoints() const;
    // i must lie in 0 .. numControlPoints() - 1.
    void getControlPointAt(int i, TbGePoint2d& point) const;
    void setControlPointAt(int i, const TbGePoint2d& point);
    // Not supported: false, nothing changes.
    bool set(const TbArray<TbGePoint2d>& fitPoints);
    // Not supported: false, point unchanged.
    bool getPointAtDist_NurbCurve2d(double dist, TbGePoint2d& point) const;
};
