#pragma once

#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector3d.h"

class KvQx;
class KvYtx;
class MyGeCurve2d;
class TbGeCurve2d;
class TbGePolyline2d;

// Facade curves into library curves, spline fitting for the facade's NURBS curve, and spline sampling.
class DorozGeo {
public:
    // Kernel kinds of the facade curves taken.
    static constexpr int kCircArc = 10;
    static constexpr int kEllipArc = 16;
    static constexpr int kLineSeg = 22;
    static constexpr int kNurbCurve = 36;

    // A new library curve for a circular arc (always counter-clockwise, so a clockwise arc starts at
    // its end point), an elliptical arc or a segment; null for any other kind and for an arc without
    // radius.
    static KvQx* TbGeCurve2dToDorozGeo(const TbGeCurve2d* curve);
    // The conversion above in a new adapter that owns it; null when not convertible.
    static MyGeCurve2d* TbGeCurve2dToMyGe(const TbGeCurve2d* curve);
    // A new adapter owning a copy of the facade polyline's library polyline.
    static MyGeCurve2d* TbGeCurve2dToMyGe(const TbGePolyline2d* polyline);
    // A new owning adapter over the spline of a facade NURBS curve; null for other kinds or unusable
    // data.
    static MyGeCurve2d* TbGeNurbCurve2dToMyGe(const TbGeCurve2d* curve);
    // A new spline, or null (degree 1..9, at least 2 control points, at least degree + 1 knots more).
    static KvYtx* CreateNurbs(int degree, const TbArray<TbGePoint3d>& ctrlPts, const TbArray<double>& knots,
        const TbArray<double>& weights);
    // The interpolating cubic through the fit points with chord-length parameters (points within
    // max(tol, 1e-9) of the last accepted one skipped) and the end tangents where longer than 1e-9 (a
    // closed curve takes both from the periodic cubic through the points). Both outputs are emptied,
    // then receive the control points and the clamped knots. The degree is not used.
    static bool GetFittingSpline(int degree, const TbArray<TbGePoint3d>& fitPoints, double tol,
        TbGeVector3d startTangent, TbGeVector3d endTangent, bool closed, TbArray<TbGePoint3d>& ctrlPts,
        TbArray<double>& knots);
    // The uniform spline with the points as control points: its control points and n + 4 knots
    // appended.
    static bool GetBezierSpline(const TbArray<TbGePoint2d>& points, TbArray<TbGePoint3d>& ctrlPts,
        TbArray<double>& knots);
    // The spline's tessellation points (x, y) and their parameters, appended; true when any point.
    static bool GetNurbSamplePoints(int degree, bool unused, const TbArray<TbGePoint3d>& ctrlPts,
        const TbArray<double>& knots, const TbArray<double>& weights, TbArray<TbGePoint2d>& points,
        TbArray<double>& params, double tol);
    // The adapter's sample points as 2D points: the point list is emptied first, the parameter list
    // appended to; true when any point.
    static bool GetCurveSample(const MyGeCurve2d* curve, double approxEps, TbArray<TbGePoint2d>& points,
        TbArray<double>& params);
    static bool GetCurveSample(double from, double to, const MyGeCurve2d* curve, double approxEps,
        TbArray<TbGePoint2d>& points, TbArray<double>& params);
    // The spline's box in x and y; false when it has none.
    static bool GetNurbSampleExtents(int degree, const TbArray<TbGePoint3d>& ctrlPts, const TbArray<double>& knots,
        const TbArray<double>& weights, TbGePoint2d& min, TbGePoint2d& max);
};
