#include "curvelib/KvCurveLibraryHook.h"
#include "curvelib/KvQx.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvZx.h"
#include "curvelib/MyGeCurve2d.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeNurbCurve2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The library's services installed for one test.
struct Installed {
    Installed() { InstallCurveLibrary(); }
    ~Installed() { UninstallCurveLibrary(); }
};

} // namespace

TEST(MyGeCurve2d, QueriesOfASegment)
{
    MyGeCurve2d adapter(new KvZx(Kv3D(0, 0, 0), Kv3D(10, 0, 0)), true);
    const TbGeTol tol;
    bool ok = false;
    // The arc length to the foot point, not the gap.
    EXPECT_NEAR(adapter.distanceTo(TbGePoint2d(4, 3), ok, tol), 4, 1e-12);
    EXPECT_TRUE(ok);
    TbGePoint2d nearest = adapter.closestPointTo(TbGePoint2d(4, 3), ok, tol);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(nearest.x, 4, 1e-12);
    EXPECT_NEAR(nearest.y, 0, 1e-12);
    EXPECT_NEAR(adapter.paramOf(TbGePoint2d(2.5, -1), ok, tol), 0.25, 1e-12);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(adapter.distanceOfParam(0.5, ok), 5, 1e-12);
    EXPECT_NEAR(adapter.paramOfDis(7.5, ok), 0.75, 1e-12);
    EXPECT_TRUE(ok);
    EXPECT_EQ(adapter.getFirstDeriv(0.3, ok).x, 10);
    TbGeInterval interval;
    TbGePoint2d start;
    TbGePoint2d end;
    adapter.getInterval(interval, start, end);
    EXPECT_EQ(interval.upperBound, 1);
    EXPECT_EQ(end.x, 10);
    TbArray<TbGePoint3d> points;
    TbArray<double> params;
    EXPECT_EQ(adapter.getSamplePoints(0.25, 0.75, 1e-3, points, params), 0);
    ASSERT_GE(points.length(), 2);
    EXPECT_NEAR(points[0].x, 2.5, 1e-12);

    TbGeMatrix2d quarter;
    quarter.setToRotation(kPi / 2);
    adapter.transformBy(quarter);
    ASSERT_TRUE(adapter.hasEndPoint(end));
    EXPECT_NEAR(end.x, 0, 1e-12);
    EXPECT_NEAR(end.y, 10, 1e-12);
}

TEST(MyGeCurve2d, WithoutACurveAndWithoutOwnership)
{
    MyGeCurve2d empty(nullptr, true);
    const TbGeTol tol;
    bool ok = true;
    TbGeInterval interval;
    empty.getInterval(interval);
    EXPECT_EQ(interval.lowerBound, 0);
    EXPECT_EQ(interval.upperBound, 1);
    EXPECT_EQ(empty.evalPoint(1, ok).x, 0);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(empty.distanceTo(TbGePoint2d(1, 1), ok, tol), 0);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(empty.paramOfDis(1, ok), 0);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(empty.getFirstDeriv(1, ok).length(), 0);
    EXPECT_FALSE(ok);
    TbGePoint2d point(7, 7);
    EXPECT_FALSE(empty.hasStartPoint(point));
    EXPECT_EQ(point.x, 7);
    TbArray<TbGePoint3d> points;
    TbArray<double> params;
    EXPECT_EQ(empty.getSamplePoints(1e-3, points, params), 0);
    EXPECT_EQ(points.length(), 0);
    empty.transformBy(TbGeMatrix2d());

    // The adapter that does not own its curve leaves it alive (the sanitizer sees a second delete).
    auto* segment = new KvZx(Kv3D(), Kv3D(1, 0, 0));
    { MyGeCurve2d borrowed(segment, false); }
    EXPECT_EQ(segment->Type(), 0);
    delete segment;
}

TEST(CurveLibraryHook, FacadeCurvesMeasureAndFitThroughTheLibrary)
{
    Installed installed;
    const TbGeCircArc2d half(TbGePoint2d(0, 0), 2, 0, kPi, TbGeVector2d(1, 0), false);
    bool ok = false;
    EXPECT_NEAR(half.distanceTo(TbGePoint2d(0, 3), TbGeTol(), &ok), kPi, 1e-9);
    EXPECT_TRUE(ok);

    TbArray<TbGePoint2d> fit;
    for (const TbGePoint2d& p : { TbGePoint2d(0, 0), TbGePoint2d(1, 2), TbGePoint2d(3, 2), TbGePoint2d(4, 0) })
        fit.append(p);
    TbGeNurbCurve2d curve;
    curve.setFitData(fit, TbGeVector2d(0, 0), TbGeVector2d(0, 0), TbGeTol(), false, true);
    int degree = 0;
    bool rational = true;
    bool periodic = true;
    TbArray<double> knots;
    TbArray<TbGePoint2d> control;
    TbArray<double> weights;
    double knotTol = 0;
    curve.getDefinitionData(degree, rational, periodic, knots, control, weights, knotTol);
    EXPECT_EQ(degree, 3);
    EXPECT_FALSE(rational);
    ASSERT_EQ(control.length(), 6);
    for (int i = 0; i < fit.length(); ++i) {
        const TbGePoint2d on = curve.closestPointTo(fit[i], TbGeTol(), &ok);
        EXPECT_LT(on.distanceTo(fit[i]), 1e-9) << i;
    }
    // NURBS curves measure too: the symmetric curve's top is half its length along it.
    EXPECT_NEAR(curve.distanceTo(TbGePoint2d(2, 3), TbGeTol(), &ok), curve.distanceOfParam(curve.endParam()) / 2, 1e-6);
    EXPECT_TRUE(ok);
}

TEST(CurveLibraryHook, UninstalledFacadeAnswersFailure)
{
    { Installed installed; }
    const TbGeCircArc2d half(TbGePoint2d(0, 0), 2, 0, kPi, TbGeVector2d(1, 0), false);
    bool ok = true;
    EXPECT_EQ(half.distanceTo(TbGePoint2d(0, 3), TbGeTol(), &ok), 0);
    EXPECT_FALSE(ok);
}
