#pragma once

#include "database/core/KcadErrorStatus.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector3d.h"

class TbGeCircArc2d;

// Angle arithmetic shared by the circle and the arc entities, which keep their angles counter-
// clockwise from the world X axis.
struct KvArcGeometry {
    // Into [0, 2pi]: an angle above 2pi takes its remainder, a negative one 2pi plus its (negative)
    // remainder; [0, 2pi] itself is kept, so 2pi stays 2pi and -2pi becomes 2pi.
    static double normalizeAngle(double angle);

    // The counter-clockwise angles of a 2D arc about the world X axis: with o the angle of its
    // reference vector, (o - end, o - start) for a clockwise arc, (o + start, o + end) otherwise;
    // both normalised.
    static void counterClockwiseAngles(const TbGeCircArc2d& arc, double& startAngle, double& endAngle);

    // The angle of point - center counter-clockwise from the X axis, in [0, 2pi), in the XY plane
    // (z plays no part: points computed by the curve queries have z 0 whatever the center's z).
    static double angleAbout(const TbGePoint3d& center, const TbGePoint3d& point);

    // The tangents from last to the circle of center and radius: t is the angle of last about the
    // center and a the half-angle between the two touching points, which lie at t - a and t + a.
    // False for a radius within 1e-10 of 0 or a last point inside the circle. In the XY plane.
    static bool tangentAngles(const TbGePoint3d& center, double radius, const TbGePoint3d& last, double& t, double& a);

    // The point at angle on the circle, z 0.
    static TbGePoint3d pointAt(const TbGePoint3d& center, double radius, double angle);

    // Whether three points fail to make an arc: two within the global tolerance of each other, all
    // three on a vertical line (the x differences to the first point both within 1e-10 of 0), or
    // equal slopes from the first point to the third and to the second (within 1.1920928955078125e-6;
    // an x difference within 1e-10 of 0 counts as 1e-8).
    static bool noArcThrough(const TbGePoint3d& p1, const TbGePoint3d& p2, const TbGePoint3d& p3);

    // The curve queries the circle and the arc share, answered by their planar curve: 3 where the
    // curve answers nothing. Points and derivatives are written as x and y only (a start or end
    // point, a derivative) or as (x, y, 0) (a point at a parameter, the samples).
    static Kcad::ErrorStatus startParam(const TbGeCircArc2d& curve, double& param);
    static Kcad::ErrorStatus endParam(const TbGeCircArc2d& curve, double& param);
    static Kcad::ErrorStatus startPoint(const TbGeCircArc2d& curve, TbGePoint3d& point);
    static Kcad::ErrorStatus endPoint(const TbGeCircArc2d& curve, TbGePoint3d& point);
    static Kcad::ErrorStatus pointAtParam(const TbGeCircArc2d& curve, double param, TbGePoint3d& point);
    static Kcad::ErrorStatus paramAtPoint(const TbGeCircArc2d& curve, const TbGePoint3d& point, double& param);
    static Kcad::ErrorStatus firstDeriv(const TbGeCircArc2d& curve, double param, TbGeVector3d& deriv);
    static Kcad::ErrorStatus firstDeriv(const TbGeCircArc2d& curve, const TbGePoint3d& point, TbGeVector3d& deriv);
    // The samples appended to points and params; 291 when there is none.
    static Kcad::ErrorStatus samplePoints(
        const TbGeCircArc2d& curve, double approxEps, TbArray<TbGePoint3d>& points, TbArray<double>& params);
};
