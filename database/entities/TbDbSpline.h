#pragma once

#include "database/entities/TbDbCurve.h"

class TbDbSplineImp;

// A spline ("SPLINE") over its implementation TbDbSplineImp: a planar NURBS curve in the XY plane,
// optionally with the fit data it was fitted through. Every point given is projected onto the XY
// plane; computed points come back with z 0, except the start and end points, closest points and
// derivatives, which write x and y only (the caller's z stays). A query whose 2D answer fails
// answers 3.
//
// Grips are the fit points when there are fit data, otherwise the control points, without the last
// one of a closed non-periodic curve (it is the first again).
class TbDbSpline : public TbDbCurve {
    TB_DECLARE_MEMBERS(TbDbSpline)

public:
    // An empty curve.
    TbDbSpline();
    ~TbDbSpline() override;

    // Sets the definition from the control points' x and y; rational, closed and the tolerances are
    // not used. 0.
    Kcad::ErrorStatus setNurbsData(int degree, bool rational, bool closed, bool periodic,
        const TbArray<TbGePoint3d>& controlPoints, const TbArray<double>& knots, const TbArray<double>& weights,
        double controlPtTol, double knotTol);
    // Appends knots, control points (z 0) and weights; closed is always false and controlPtTol is the
    // knot tolerance. 0.
    Kcad::ErrorStatus getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
        TbArray<TbGePoint3d>& controlPoints, TbArray<double>& knots, TbArray<double>& weights, double& controlPtTol,
        double& knotTol) const;
    // Sets the fit data from the points' x and y with the tangents and the tolerance, and with refit
    // fits the curve through them; without refit the definition stays as it is (a spline that a
    // drawing defines by both keeps both). Degree is not used. 0.
    Kcad::ErrorStatus setFitData(const TbArray<TbGePoint3d>& fitPoints, int degree, double fitTolerance,
        const TbGeVector3d& startTangent, const TbGeVector3d& endTangent, bool tangentsExist, bool refit = true);
    // Appends the fit points (z 0); the tolerance is its point tolerance, degree the definition's (3
    // when unset). 22 without fit data.
    Kcad::ErrorStatus getFitData(TbArray<TbGePoint3d>& fitPoints, int& degree, double& fitTolerance,
        bool& tangentsExist, TbGeVector3d& startTangent, TbGeVector3d& endTangent) const;
    // Samples of the curve (z 0) with its spiky end samples dropped; 291 when none is left.
    virtual Kcad::ErrorStatus InnerGetSamplePoints(
        double approxEps, TbArray<TbGePoint3d>& points, TbArray<double>& params) const;

    // The common entity fields, then the curve's record (TbDbSplineImp::StaticDwgOutFields).
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // Only through the system's graph-unit geometry, which draws the curve's polyline; false (and
    // nothing drawn) on any other geometry.
    bool worldDraw(TbGiWorldDraw* draw) override;
    Kcad::ErrorStatus getGripPoints(
        TbArray<TbGePoint3d>& points, TbArray<int>& osnapModes, TbArray<int>& geomIds) const override;
    // The first index moves its grip by the offset's x and y: a fit point refits the curve, a control
    // point moves alone (and with it the last one of a closed curve when it is the first). An empty
    // list or an index without a grip answers 291 and changes nothing.
    Kcad::ErrorStatus moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset) override;
    // The box of the curve at z 0; the flag is not used.
    Kcad::ErrorStatus getGeomExtents(TbDbExtents& box, bool flag = false) const override;
    // Through a polyline of the curve's samples; 291 with fewer than two samples.
    Kcad::ErrorStatus intersectWith(const TbDbEntity* other, TbDb::Intersect type, TbArray<TbGePoint3d>& points,
        int thisMarker = 0, int otherMarker = 0, int flags = 0) const override;
    using TbDbEntity::intersectWith;
    // The XY part of the matrix applied to the curve. 0.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;
    // End points (start, then end) and the nearest point; nothing for other modes. 0.
    Kcad::ErrorStatus getOsnapPoints(TbDb::OsnapMode mode, int gsSelectionMark, const TbGePoint3d& pickPoint,
        const TbGePoint3d& lastPoint, const TbGeMatrix3d& viewTransform, TbArray<TbGePoint3d>& snapPoints,
        TbArray<int>& geomIds) const override;
    // 3 when the two points coincide.
    Kcad::ErrorStatus Mirror(TbGePoint3d first, TbGePoint3d second) override;

    Kcad::ErrorStatus getStartParam(double& param) const override;
    Kcad::ErrorStatus getEndParam(double& param) const override;
    Kcad::ErrorStatus getStartPoint(TbGePoint3d& point) const override;
    Kcad::ErrorStatus getEndPoint(TbGePoint3d& point) const override;
    Kcad::ErrorStatus getPointAtParam(double param, TbGePoint3d& point) const override;
    Kcad::ErrorStatus getParamAtPoint(const TbGePoint3d& point, double& param) const override;
    Kcad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    Kcad::ErrorStatus getDistAtPoint(const TbGePoint3d& point, double& dist) const override;
    // The point at dist along a polyline of the curve's samples, projected onto the curve.
    Kcad::ErrorStatus getPointAtDist(double dist, TbGePoint3d& point) const override;
    Kcad::ErrorStatus getFirstDeriv(double param, TbGeVector3d& deriv) const override;
    Kcad::ErrorStatus getFirstDeriv(const TbGePoint3d& point, TbGeVector3d& deriv) const override;
    // extend is not used.
    Kcad::ErrorStatus getClosestPointTo(
        const TbGePoint3d& given, TbGePoint3d& closest, bool extend = false) const override;
    using TbDbCurve::getClosestPointTo;
    // 157: a spline has no offset.
    Kcad::ErrorStatus getOffsetCurvesEx(double dist, TbArray<void*>& curves, TbGePoint3d side) const override;
    // The split at the curve points of the parameters; 3 at the first that has none.
    Kcad::ErrorStatus getSplitCurves(const TbArray<double>& params, TbArray<void*>& curves) const override;
    // curves is emptied, then holds new splines fitted through the pieces of a polyline of the curve's
    // samples cut at the points' nearest points on it; touching ends are exactly those points. 3 when
    // nothing is made.
    Kcad::ErrorStatus getSplitCurves(const TbArray<TbGePoint3d>& points, TbArray<void*>& curves) const override;

    TbDbSplineImp* splineImp() const;
};

// The create function of the runtime class.
TbRxObject* makeTbDbSpline();
