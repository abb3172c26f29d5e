#pragma once

#include "database/entities/TbDbCurve.h"
#include "geometry/facade/TbGePoint3d.h"

class TbGeCircArc2d;

// A full circle ("CIRCLE"). Radius and center are fields of the circle itself; its implementation
// is the plain entity implementation with the common properties. Radius and center are stored as
// given (a zero or negative radius included).
//
// Curve queries work in the XY plane through the 2D circle of the center's x and y, whatever the
// normal: the parameter is the angle counter-clockwise from the world X axis, from 0 to 2pi.
// Computed points come back with z 0; vectors and closest points are written as x and y only (the
// z of the caller's output stays). A query whose 2D answer fails answers 3.
class TbDbCircle : public TbDbCurve {
    TB_DECLARE_MEMBERS(TbDbCircle)

public:
    // Radius 1 at the origin.
    TbDbCircle();
    // Sets the normal unless it is (0, 0, 1) within 1e-10 in each component.
    TbDbCircle(const TbGePoint3d& center, const TbGeVector3d& normal, double radius);
    ~TbDbCircle() override;

    TbGePoint3d center() const;
    double radius() const;
    Kcad::ErrorStatus setCenter(const TbGePoint3d& center);
    Kcad::ErrorStatus setRadius(double radius);

    // The common entity fields, then the radius and the center.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // A flat circle (normal +Z or -Z) is one circle primitive with normal +Z, and answers false; any
    // other is sampled in its own plane and drawn as one lines3d, and answers true.
    bool worldDraw(TbGiWorldDraw* draw) override;
    // The quadrant points +X, -X, +Y, -Y (world axes, z of the center), then the center unless the
    // radius is exactly 0.
    Kcad::ErrorStatus getGripPoints(
        TbArray<TbGePoint3d>& points, TbArray<int>& osnapModes, TbArray<int>& geomIds) const override;
    // The first index alone counts: 4 moves the center; 1, 2 and 3 resize through the grip -X, +Y
    // or -Y, and every other index through +X (the radius becomes the distance from the center to
    // the moved grip). An empty list changes nothing. 0.
    Kcad::ErrorStatus moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset) override;
    // The square around the circle at the center's z, whatever the normal; the flag is not used. 0.
    Kcad::ErrorStatus getGeomExtents(TbDbExtents& box, bool flag = false) const override;
    // The center and the +X quadrant point are transformed; the radius becomes their distance, so a
    // non-uniform scale takes the radius from its X direction. The normal stays. 0.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;
    // Center, quadrants (+X, +Y, -X, -Y), perpendicular foot, tangent points (two, or none from
    // inside the circle) and nearest point; other modes give nothing. 0.
    Kcad::ErrorStatus getOsnapPoints(TbDb::OsnapMode mode, int gsSelectionMark, const TbGePoint3d& pickPoint,
        const TbGePoint3d& lastPoint, const TbGeMatrix3d& viewTransform, TbArray<TbGePoint3d>& snapPoints,
        TbArray<int>& geomIds) const override;
    // The center is mirrored in the line through first and second; 3 and no change when they
    // coincide.
    Kcad::ErrorStatus Mirror(TbGePoint3d first, TbGePoint3d second) override;

    // 0 and 2pi.
    Kcad::ErrorStatus getStartParam(double& param) const override;
    Kcad::ErrorStatus getEndParam(double& param) const override;
    // Both the point at angle 0; x and y only, nothing written on failure.
    Kcad::ErrorStatus getStartPoint(TbGePoint3d& point) const override;
    Kcad::ErrorStatus getEndPoint(TbGePoint3d& point) const override;
    Kcad::ErrorStatus getPointAtParam(double param, TbGePoint3d& point) const override;
    Kcad::ErrorStatus getParamAtPoint(const TbGePoint3d& point, double& param) const override;
    Kcad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    Kcad::ErrorStatus getParamAtDist(double dist, double& param) const override;
    Kcad::ErrorStatus getDistAtPoint(const TbGePoint3d& point, double& dist) const override;
    // Nothing is written when the point cannot be found.
    Kcad::ErrorStatus getPointAtDist(double dist, TbGePoint3d& point) const override;
    Kcad::ErrorStatus getFirstDeriv(double param, TbGeVector3d& deriv) const override;
    // Nothing is written when the point's parameter cannot be found.
    Kcad::ErrorStatus getFirstDeriv(const TbGePoint3d& point, TbGeVector3d& deriv) const override;
    // On the full circle; extend has no effect.
    Kcad::ErrorStatus getClosestPointTo(
        const TbGePoint3d& given, TbGePoint3d& closest, bool extend = false) const override;
    using TbDbCurve::getClosestPointTo;
    // A new concentric circle (default properties and normal): radius + dist when the side point
    // lies outside the circle or on it, radius - dist inside; 157 and nothing when an inward offset
    // would reach the center.
    Kcad::ErrorStatus getOffsetCurvesEx(double dist, TbArray<void*>& curves, TbGePoint3d side) const override;
    // The split at the points of the parameters; 3 and nothing when one has no point.
    Kcad::ErrorStatus getSplitCurves(const TbArray<double>& params, TbArray<void*>& curves) const override;
    // Arcs between the angles of the points about the center. Repeated angles (within 1e-10) count
    // once, and the cuts are taken clockwise from the first point given, so the arcs always tile the
    // circle: for cuts q0, q1, ... qn (clockwise) the arcs qn -> q(n-1), ..., q1 -> q0 and then
    // q0 -> qn. One cut at angle 0 gives the arc 0 -> 2pi; one cut elsewhere, or no point, answers 3
    // and adds nothing (an arc cannot start a full turn away from 0).
    Kcad::ErrorStatus getSplitCurves(const TbArray<TbGePoint3d>& points, TbArray<void*>& curves) const override;
    // pi r^2; 0.
    Kcad::ErrorStatus getArea(double& area) const override;
    // The 2D circle's tessellation, as (x, y, 0); 291 when the point list is empty afterwards.
    Kcad::ErrorStatus getSamplePoints(
        double approxEps, TbArray<TbGePoint3d>& points, TbArray<double>& params) const override;

private:
    TbGeCircArc2d planar() const;

    double m_radius = 1.0;
    TbGePoint3d m_center;
};

// The create function of the runtime class.
TbRxObject* makeTbDbCircle();
