#pragma once

#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGeInterval.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeTol.h"
#include "geometry/facade/TbGeVector2d.h"

class KvQx;

// The facade's 2D curve questions asked of one library curve. Each query clears its flag and sets it
// when the library answers with status 0; without a curve every query gives its default with the flag
// false. Facade points enter with z = 0 and leave without z; nearest-point searches run with the
// library's tolerance 1e-9 whatever tolerance is passed.
class MyGeCurve2d {
public:
    // The adapter deletes the curve with itself when it owns it.
    MyGeCurve2d(KvQx* curve, bool ownsCurve);
    MyGeCurve2d(const MyGeCurve2d&) = delete;
    MyGeCurve2d& operator=(const MyGeCurve2d&) = delete;
    virtual ~MyGeCurve2d();

    // The curve's domain; [0, 1] without a curve.
    void getInterval(TbGeInterval& interval) const;
    // And the end points, whatever their evaluation answers (points untouched without a curve).
    void getInterval(TbGeInterval& interval, TbGePoint2d& start, TbGePoint2d& end) const;
    TbGePoint2d evalPoint(double t, bool& ok) const;
    double paramOf(const TbGePoint2d& point, bool& ok, const TbGeTol& tol) const;
    // The arc length from the curve's start to its point nearest to point (not the gap to it).
    double distanceTo(const TbGePoint2d& point, bool& ok, const TbGeTol& tol) const;
    double paramOfDis(double length, bool& ok) const;
    double distanceOfParam(double t, bool& ok) const;
    TbGeVector2d getFirstDeriv(double t, bool& ok) const;
    // The nearest point, the curve's ends included.
    TbGePoint2d closestPointTo(const TbGePoint2d& point, bool& ok, const TbGeTol& tol) const;
    bool hasStartPoint(TbGePoint2d& point) const;
    bool hasEndPoint(TbGePoint2d& point) const;
    // Transforms the curve in place.
    void transformBy(const TbGeMatrix2d& m);
    // The whole curve, or the part between two parameters, within approxEps: points and parameters
    // appended; the tessellation's status (0 without a curve).
    long getSamplePoints(double approxEps, TbArray<TbGePoint3d>& points, TbArray<double>& params) const;
    long getSamplePoints(double fromParam, double toParam, double approxEps, TbArray<TbGePoint3d>& points,
        TbArray<double>& params) const;

    KvQx* curve;
    bool ownsCurve;
};
