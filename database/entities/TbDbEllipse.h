#pragma once

#include "database/entities/TbDbCurve.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector3d.h"

class TbDbEllipseImp;
class TbGeEllipArc2d;

// An ellipse or elliptical arc ("ELLIPSE") over its implementation TbDbEllipseImp: center, major-axis
// direction, the two radii and the start and end angles, which are geometric angles (polar angles
// from the major axis, counter-clockwise), not ellipse parameters.
//
// It is a flat figure in x and y: curve queries, extents and grips work on the 2D elliptical arc of
// the center's and direction's x and y. Seen from below (normal (0, 0, -1) within 1e-10) that arc
// runs mirrored, from 2pi - end to 2pi - start. A query whose 2D answer fails answers 3. The start
// and end points, closest points and derivatives are written as x and y only (the caller's z
// stays); the point at a parameter or distance comes back with z 0.
class TbDbEllipse : public TbDbCurve {
    TB_DECLARE_MEMBERS(TbDbEllipse)

public:
    // The unit circle at the origin, angles 0 and 2pi.
    TbDbEllipse();
    // Direction = majorAxis as given, major radius its length, minor radius that times radiusRatio;
    // then the normal is set.
    TbDbEllipse(const TbGePoint3d& center, const TbGeVector3d& normal, const TbGeVector3d& majorAxis,
        double radiusRatio, double startAngle = 0.0, double endAngle = 6.283185307179586);
    ~TbDbEllipse() override;

    TbGePoint3d center() const;
    Kcad::ErrorStatus setCenter(const TbGePoint3d& center);
    // The unit direction times the major radius.
    TbGeVector3d majorAxis() const;
    // The unit direction times the minor radius, turned by pi/2 about Z.
    TbGeVector3d minorAxis() const;
    // Direction = v normalised, major radius = |v|; the minor radius stays.
    Kcad::ErrorStatus setMajorAxis(const TbGeVector3d& v);
    // Minor radius = |v|, direction = v turned by pi/2 clockwise; the major radius stays.
    Kcad::ErrorStatus setMinorAxis(const TbGeVector3d& v);
    // Minor / major radius; 1 when the major radius is within 1e-10 of 0.
    double radiusRatio() const;
    Kcad::ErrorStatus setRadiusRatio(double ratio);
    double startAngle() const;
    Kcad::ErrorStatus setStartAngle(double angle);
    double endAngle() const;
    Kcad::ErrorStatus setEndAngle(double angle);
    // The angles span a whole turn (within 1e-5).
    bool isClosed() const;
    // Stores center, ratio and angles; the vector is not used and the major axis becomes the Z axis
    // with major radius 1.
    Kcad::ErrorStatus set(
        const TbGePoint3d& center, const TbGeVector3d& unused, double radiusRatio, double startAngle, double endAngle);

    // The common entity fields, then center (point form), direction (three reals), major radius, minor
    // radius, start and end angle. Below entity file version 9 the direction is stored as one angle.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // With flag bit 1 first a line from the current position to the center. Flat: one Ellipse
    // primitive with the stored angles (2pi - end, 2pi - start seen from below); otherwise one
    // lines3d through the samples of the ellipse in its own plane. True.
    bool worldDraw(TbGiWorldDraw* draw) override;
    // The center, then for a full ellipse the ends of the major axis and of the minor axis, for an arc
    // its start and end point (when both exist and differ).
    Kcad::ErrorStatus getGripPoints(
        TbArray<TbGePoint3d>& points, TbArray<int>& osnapModes, TbArray<int>& geomIds) const override;
    // The first index counts: 0 moves the center; on an arc 1 and 2 turn the start or end angle
    // toward the moved point; on a full ellipse 1 and 2 set the major radius, 3 and 4 the minor
    // radius to the moved grip's distance from the center (the direction stays). Any other index,
    // or an empty list, changes nothing. 0.
    Kcad::ErrorStatus moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset) override;
    // The exact box of the 2D arc, z 0; the flag is not used. 0.
    Kcad::ErrorStatus getGeomExtents(TbDbExtents& box, bool flag = false) const override;
    // The 2D arc transformed by the XY part of the matrix gives center x and y, radii and direction;
    // the angles, the center's z and the normal stay. 0.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;
    // No snap points. 0.
    Kcad::ErrorStatus getOsnapPoints(TbDb::OsnapMode mode, int gsSelectionMark, const TbGePoint3d& pickPoint,
        const TbGePoint3d& lastPoint, const TbGeMatrix3d& viewTransform, TbArray<TbGePoint3d>& snapPoints,
        TbArray<int>& geomIds) const override;
    // Center and direction mirrored; an arc's angles become 2pi - end and 2pi - start. 3 when the two
    // points coincide.
    Kcad::ErrorStatus Mirror(TbGePoint3d first, TbGePoint3d second) override;

    Kcad::ErrorStatus getStartParam(double& param) const override;
    Kcad::ErrorStatus getEndParam(double& param) const override;
    Kcad::ErrorStatus getStartPoint(TbGePoint3d& point) const override;
    Kcad::ErrorStatus getEndPoint(TbGePoint3d& point) const override;
    Kcad::ErrorStatus getPointAtParam(double param, TbGePoint3d& point) const override;
    Kcad::ErrorStatus getParamAtPoint(const TbGePoint3d& point, double& param) const override;
    Kcad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    Kcad::ErrorStatus getParamAtDist(double dist, double& param) const override;
    Kcad::ErrorStatus getDistAtPoint(const TbGePoint3d& point, double& dist) const override;
    // Nothing written when the distance has no parameter.
    Kcad::ErrorStatus getPointAtDist(double dist, TbGePoint3d& point) const override;
    Kcad::ErrorStatus getFirstDeriv(double param, TbGeVector3d& deriv) const override;
    // Nothing written when the point has no parameter.
    Kcad::ErrorStatus getFirstDeriv(const TbGePoint3d& point, TbGeVector3d& deriv) const override;
    // extend has no effect.
    Kcad::ErrorStatus getClosestPointTo(
        const TbGePoint3d& given, TbGePoint3d& closest, bool extend = false) const override;
    // The plain closest point; the direction has no effect.
    Kcad::ErrorStatus getClosestPointTo(const TbGePoint3d& given, const TbGeVector3d& direction, TbGePoint3d& closest,
        bool extend = false) const override;
    // 3, nothing done.
    Kcad::ErrorStatus getOffsetCurves(double dist, TbArray<void*>& curves) const override;
    // A new ellipse with the same center, direction and angles whose radii grow by dist when side
    // lies outside (to the right of the tangent at its closest point) and shrink by dist otherwise;
    // 157 and nothing when the closest point or the tangent cannot be found or an inward offset
    // reaches the smaller radius.
    Kcad::ErrorStatus getOffsetCurvesEx(double dist, TbArray<void*>& curves, TbGePoint3d side) const override;
    // 3, nothing done.
    Kcad::ErrorStatus getSplitCurves(const TbArray<double>& params, TbArray<void*>& curves) const override;
    Kcad::ErrorStatus getSplitCurves(const TbArray<TbGePoint3d>& points, TbArray<void*>& curves) const override;
    // Full ellipse: pi times the radii. Arc: the area between the (unmirrored) arc and its chord.
    Kcad::ErrorStatus getArea(double& area) const override;
    // The unmirrored arc's samples, (x, y, 0); 291 when the point list is empty afterwards.
    Kcad::ErrorStatus getSamplePoints(
        double approxEps, TbArray<TbGePoint3d>& points, TbArray<double>& params) const override;

    TbDbEllipseImp* ellipseImp() const;

private:
    // Whether the arc runs mirrored: the normal is (0, 0, -1) within 1e-10.
    bool mirrored() const;
    TbGeEllipArc2d arc() const;
};

// The create function of the runtime class.
TbRxObject* makeTbDbEllipse();
