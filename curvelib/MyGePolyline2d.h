#pragma once

#include "curvelib/KvQx.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGeContext.h"
#include "geometry/facade/TbGeInterval.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector2d.h"

#include <vector>

class TbGePolyline2d;

// The bulge polyline as a curve of the planar curve library: the vertices and, per vertex, the bulge of
// the segment that starts there (an index beyond the bulge array counts as bulge 0).
//
// The data, copies and GetData are complete. The curve queries do not answer yet: their flags stay as
// the caller set them, the interval is left as it was, and splitting and offsetting answer false.
class MyGePolyline2d : public KvQx {
public:
    // Both arrays empty.
    MyGePolyline2d() = default;
    // Copies of both arrays as they are (an empty bulge array included).
    MyGePolyline2d(const TbArray<TbGePoint2d>& points, const TbArray<double>& bulges);
    // Copy and assignment carry the curve base's data and both arrays.
    MyGePolyline2d(const MyGePolyline2d&) = default;
    MyGePolyline2d& operator=(const MyGePolyline2d&) = default;
    ~MyGePolyline2d() override = default;

    KvQx* Clone() const override { return new MyGePolyline2d(*this); }
    // The domain starts at 0; it stays empty until the polyline measures its segments.
    double startparam() const override { return 0.0; }
    double endParam() const override { return 0.0; }
    // Not periodic.
    double loop() const override { return 0.0; }

    void GetData(TbArray<TbGePoint2d>& points, TbArray<double>& bulges) const;

    void getInterval(TbGeInterval& interval) const;
    // Each sets ok to true on success and leaves it otherwise.
    TbGePoint2d evalPoint(double param, bool& ok) const;
    double distanceTo(const TbGePoint2d& point, bool& ok, const TbGeTol& tol) const;
    double paramOf(const TbGePoint2d& point, bool& ok, const TbGeTol& tol) const;
    TbGeVector2d getFirstDeriv(double param, bool& ok) const;
    double distanceOfParam(double param, bool& ok) const;
    double paramOfDis(double length, bool& ok) const;

    // New polylines appended to result, owned by the caller.
    bool getSplitCurves(const TbArray<double>& params, std::vector<TbGePolyline2d*>& result) const;
    bool GetOffsetCurves(double distance, TbGePoint3d sidePoint, std::vector<TbGePolyline2d*>& result, bool flag) const;

private:
    TbArray<TbGePoint2d> m_points;
    TbArray<double> m_bulges;
};
