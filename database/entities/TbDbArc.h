#pragma once

#include "database/entities/TbDbCurve.h"
#include "geometry/facade/TbGePoint3d.h"

class TbGeCircArc2d;

// A circular arc ("ARC"): radius, center and the start and end angles, fields of the arc itself;
// its implementation is the plain entity implementation with the common properties. The arc runs
// counter-clockwise from the start angle to the end angle. Angles set through the constructor, the
// setters, transformBy, computeArc and Mirror are normalised into [0, 2pi] (an angle above 2pi takes
// its remainder, a negative one 2pi plus its remainder; 2pi itself stays); angles read from a file
// are kept as stored.
//
// Curve queries work in the XY plane through the 2D arc of the center's x and y, its angles taken
// from the world X axis. The parameter is the angle: [start, end], or [start, end + 2pi] when the
// end angle lies below the start angle; equal angles give an arc of zero sweep. Computed points come
// back with z 0; vectors and closest points are written as x and y only.
class TbDbArc : public TbDbCurve {
    TB_DECLARE_MEMBERS(TbDbArc)

public:
    // The quarter of the unit circle from 0 to pi/2.
    TbDbArc();
    // The angles are normalised; the normal stays the default.
    TbDbArc(const TbGePoint3d& center, double radius, double startAngle, double endAngle);
    ~TbDbArc() override;

    TbGePoint3d center() const;
    double radius() const;
    double startAngle() const;
    double endAngle() const;
    Kcad::ErrorStatus setCenter(const TbGePoint3d& center);
    Kcad::ErrorStatus setRadius(double radius);
    Kcad::ErrorStatus setStartAngle(double angle);
    Kcad::ErrorStatus setEndAngle(double angle);
    // Makes this the arc from p1 through p2 to p3 in the XY plane (center z 0), counter-clockwise:
    // for points given clockwise it starts at p3. 3 and no change when two points coincide or the
    // three lie on one line.
    Kcad::ErrorStatus computeArc(TbGePoint3d p1, TbGePoint3d p2, TbGePoint3d p3);

    // The common entity fields, then radius, center, start angle and end angle.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // With the normal +Z one Arc primitive with the stored angles; otherwise one circularArc in the
    // plane of the normal, its start direction carried there by the arbitrary-axis frame. True.
    bool worldDraw(TbGiWorldDraw* draw) override;
    // Start point, end point and the point at the middle angle (z 0).
    Kcad::ErrorStatus getGripPoints(
        TbArray<TbGePoint3d>& points, TbArray<int>& osnapModes, TbArray<int>& geomIds) const override;
    // The first index moves one grip (0 start, 1 end, any other the middle) and the arc is rebuilt
    // through the three; 3 and no change when they make no arc. An empty list changes nothing. 0.
    Kcad::ErrorStatus moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset) override;
    // With flag the box of the start and end points only (a quick box); without it the exact box of
    // the arc. z 0. 0.
    Kcad::ErrorStatus getGeomExtents(TbDbExtents& box, bool flag = false) const override;
    // The 2D arc transformed by the XY part of the matrix (the radius follows the image of the Y
    // direction); a mirroring transform exchanges the ends so that the arc stays counter-clockwise.
    // The center's z becomes 0; the normal stays. 0.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;
    // End points (start, then end), midpoint, center, perpendicular foot, tangent points on the arc
    // and nearest point; other modes give nothing. 0.
    Kcad::ErrorStatus getOsnapPoints(TbDb::OsnapMode mode, int gsSelectionMark, const TbGePoint3d& pickPoint,
        const TbGePoint3d& lastPoint, const TbGeMatrix3d& viewTransform, TbArray<TbGePoint3d>& snapPoints,
        TbArray<int>& geomIds) const override;
    // The arc through the mirrored start, middle and end points; 3 and no change when first and
    // second coincide.
    Kcad::ErrorStatus Mirror(TbGePoint3d first, TbGePoint3d second) override;

    Kcad::ErrorStatus getStartParam(double& param) const override;
    Kcad::ErrorStatus getEndParam(double& param) const override;
    // x and y only; nothing written on failure.
    Kcad::ErrorStatus getStartPoint(TbGePoint3d& point) const override;
    Kcad::ErrorStatus getEndPoint(TbGePoint3d& point) const override;
    Kcad::ErrorStatus getPointAtParam(double param, TbGePoint3d& point) const override;
    Kcad::ErrorStatus getParamAtPoint(const TbGePoint3d& point, double& param) const override;
    // (param - start) * radius; 3 and nothing written for a parameter more than 1e-10 outside the
    // interval.
    Kcad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    // start + dist / radius, written also when it passes the end (then 3); 3 and nothing written for
    // a negative distance.
    Kcad::ErrorStatus getParamAtDist(double dist, double& param) const override;
    Kcad::ErrorStatus getDistAtPoint(const TbGePoint3d& point, double& dist) const override;
    // Nothing is written when the distance has no parameter.
    Kcad::ErrorStatus getPointAtDist(double dist, TbGePoint3d& point) const override;
    Kcad::ErrorStatus getFirstDeriv(double param, TbGeVector3d& deriv) const override;
    // Nothing is written when the point's parameter cannot be found.
    Kcad::ErrorStatus getFirstDeriv(const TbGePoint3d& point, TbGeVector3d& deriv) const override;
    // On the arc, or with extend on its full circle.
    Kcad::ErrorStatus getClosestPointTo(
        const TbGePoint3d& given, TbGePoint3d& closest, bool extend = false) const override;
    using TbDbCurve::getClosestPointTo;
    // A new arc with the same center and angles (default properties): radius + dist when the side
    // point lies beyond the tangent at its closest point (away from the center), radius - dist
    // otherwise; 157 and nothing when the closest point or the tangent cannot be found, or when an
    // inward offset would reach the center.
    Kcad::ErrorStatus getOffsetCurvesEx(double dist, TbArray<void*>& curves, TbGePoint3d side) const override;
    // Pieces between consecutive parameters in ascending order, the interval's ends included, each
    // rebuilt through three of its points; repeated parameters and a piece of no sweep add nothing.
    // Parameters outside the interval give pieces beyond the arc. 3 and nothing when a point cannot be
    // evaluated.
    Kcad::ErrorStatus getSplitCurves(const TbArray<double>& params, TbArray<void*>& curves) const override;
    // The split at the parameters of the points; 3 and nothing when one has none.
    Kcad::ErrorStatus getSplitCurves(const TbArray<TbGePoint3d>& points, TbArray<void*>& curves) const override;
    // The area between the arc and its chord; 0 for a radius within 1e-10 of 0. 0.
    Kcad::ErrorStatus getArea(double& area) const override;
    // The 2D arc's tessellation, as (x, y, 0); 291 when the point list is empty afterwards.
    Kcad::ErrorStatus getSamplePoints(
        double approxEps, TbArray<TbGePoint3d>& points, TbArray<double>& params) const override;

private:
    TbGeCircArc2d planar() const;
    // The angle halfway along the arc.
    double middleAngle() const;
    // Start, end and middle point (z 0).
    void gripPoints(TbGePoint3d& start, TbGePoint3d& end, TbGePoint3d& middle) const;
    // Takes radius, center (z 0) and angles from a 2D arc.
    void setFrom(const TbGeCircArc2d& arc);

    double m_radius = 1.0;
    TbGePoint3d m_center;
    double m_startAngle = 0.0;
    double m_endAngle = 1.5707963267948966;
};

// The create function of the runtime class.
TbRxObject* makeTbDbArc();
