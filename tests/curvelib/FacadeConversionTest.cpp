#include "curvelib/DorozGeo.h"
#include "curvelib/DorozHelp.h"
#include "curvelib/KvQx.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvYtx.h"
#include "curvelib/MyGeCurve2d.h"
#include "curvelib/sds_Cache.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeEllipArc2d.h"
#include "geometry/facade/TbGeLineSeg2d.h"
#include "geometry/facade/TbGeNurbCurve2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

template <class T> TbArray<T> ArrayOf(std::initializer_list<T> values)
{
    TbArray<T> result;
    for (const T& v : values)
        result.append(v);
    return result;
}

void ExpectPoint(const Kv3D& p, double x, double y, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, 0, tol);
}

} // namespace

TEST(DorozGeo, ArcsEllipsesAndSegments)
{
    struct Case {
        TbGeCircArc2d arc;
        double start;
        double sweep;
    } cases[] = {
        // Clockwise from 0 to pi/2 about +X: the library arc runs counter-clockwise from -pi/2 to 0.
        { TbGeCircArc2d(TbGePoint2d(1, 1), 2, 0, kPi / 2, TbGeVector2d(1, 0), true), 1.5 * kPi, kPi / 2 },
        { TbGeCircArc2d(TbGePoint2d(0, 0), 1, 0, 2 * kPi, TbGeVector2d(1, 0), false), 0, 2 * kPi },
        { TbGeCircArc2d(TbGePoint2d(0, 0), 1, 0, kPi / 2, TbGeVector2d(0, 1), false), kPi / 2, kPi / 2 },
    };
    for (const Case& c : cases) {
        const std::unique_ptr<KvQx> curve(DorozGeo::TbGeCurve2dToDorozGeo(&c.arc));
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->Type(), 4);
        EXPECT_NEAR(curve->startparam(), c.start, 1e-12);
        EXPECT_NEAR(curve->endParam() - curve->startparam(), c.sweep, 1e-12);
    }
    // The clockwise arc starts at the facade arc's end point.
    const std::unique_ptr<KvQx> clockwise(DorozGeo::TbGeCurve2dToDorozGeo(&cases[0].arc));
    Kv3D P;
    ASSERT_EQ(clockwise->GetStartPoint(P), 0);
    ExpectPoint(P, cases[0].arc.endPoint().x, cases[0].arc.endPoint().y);

    const TbGeEllipArc2d ellipse(TbGePoint2d(1, 2), TbGeVector2d(1, 0), TbGeVector2d(0, 1), 4, 2, 0, kPi);
    const std::unique_ptr<KvQx> arc(DorozGeo::TbGeCurve2dToDorozGeo(&ellipse));
    ASSERT_NE(arc, nullptr);
    ASSERT_EQ(arc->CalcParam(kPi / 2, P), 0);
    ExpectPoint(P, 1, 4);
    const TbGeLineSeg2d segment(TbGePoint2d(1, 2), TbGePoint2d(3, 4));
    const std::unique_ptr<MyGeCurve2d> adapter(DorozGeo::TbGeCurve2dToMyGe(&segment));
    ASSERT_NE(adapter, nullptr);
    EXPECT_TRUE(adapter->ownsCurve);
    ASSERT_EQ(adapter->curve->GetEndPoint(P), 0);
    ExpectPoint(P, 3, 4);

    // An arc without radius has no library form, and neither has a NURBS curve as a plain curve.
    const TbGeCircArc2d point(TbGePoint2d(5, 5), 1e-8, 0, 1, TbGeVector2d(1, 0), false);
    EXPECT_EQ(DorozGeo::TbGeCurve2dToDorozGeo(&point), nullptr);
    EXPECT_EQ(DorozGeo::TbGeCurve2dToMyGe(&point), nullptr);
    TbGeNurbCurve2d nurb;
    EXPECT_EQ(DorozGeo::TbGeCurve2dToDorozGeo(&nurb), nullptr);
    EXPECT_EQ(DorozGeo::TbGeNurbCurve2dToMyGe(&segment), nullptr);
}

TEST(DorozGeo, SplinesOfEveryDegreeConvertSampleAndMeasure)
{
    // Degree 2 with the knots a clamped quadratic needs, and knots that do not start at 0.
    TbGeNurbCurve2d quadratic;
    quadratic.set(2, ArrayOf<double>({ 1, 1, 1, 3, 3, 3 }),
        ArrayOf<TbGePoint2d>({ TbGePoint2d(0, 0), TbGePoint2d(1, 2), TbGePoint2d(2, 0) }), TbArray<double>(), false);
    const std::unique_ptr<MyGeCurve2d> adapter(DorozGeo::TbGeNurbCurve2dToMyGe(&quadratic));
    ASSERT_NE(adapter, nullptr);
    TbGeInterval interval;
    adapter->getInterval(interval);
    EXPECT_EQ(interval.lowerBound, 1);
    EXPECT_EQ(interval.upperBound, 3);
    bool ok = false;
    const TbGePoint2d middle = adapter->evalPoint(2, ok);
    ASSERT_TRUE(ok);
    EXPECT_NEAR(middle.x, 1, 1e-12);
    EXPECT_NEAR(middle.y, 1, 1e-12);
    // The symmetric curve's top is half its length along it.
    const double toTop = adapter->distanceTo(TbGePoint2d(1, 3), ok, TbGeTol());
    ASSERT_TRUE(ok);
    double length = 0;
    ASSERT_EQ(adapter->curve->Length(length), 0);
    EXPECT_NEAR(toTop, length / 2, 1e-6);

    TbArray<TbGePoint3d> control = ArrayOf<TbGePoint3d>({ TbGePoint3d(0, 0, 0), TbGePoint3d(1, 2, 0), TbGePoint3d(2, 0, 0) });
    const TbArray<double> knots = ArrayOf<double>({ 0, 0, 0, 1, 1, 1 });
    TbArray<TbGePoint2d> points;
    TbArray<double> params;
    ASSERT_TRUE(DorozGeo::GetNurbSamplePoints(2, false, control, knots, TbArray<double>(), points, params, 1e-3));
    ASSERT_EQ(points.length(), params.length());
    EXPECT_GT(points.length(), 4);
    TbGePoint2d lo;
    TbGePoint2d hi;
    ASSERT_TRUE(DorozGeo::GetNurbSampleExtents(2, control, knots, TbArray<double>(), lo, hi));
    EXPECT_NEAR(lo.x, 0, 1e-9);
    EXPECT_NEAR(hi.x, 2, 1e-9);
    EXPECT_NEAR(hi.y, 1, 1e-9);
    const std::unique_ptr<KvYtx> created(DorozGeo::CreateNurbs(2, control, knots, TbArray<double>()));
    ASSERT_NE(created, nullptr);
    EXPECT_FALSE(created->Rational());

    // A cubic of four control points needs eight knots.
    control.append(TbGePoint3d(3, 2, 0));
    const TbArray<double> short7 = ArrayOf<double>({ 0, 0, 0, 0, 1, 1, 1 });
    EXPECT_EQ(DorozGeo::CreateNurbs(3, control, short7, TbArray<double>()), nullptr);
    EXPECT_FALSE(DorozGeo::GetNurbSampleExtents(3, control, short7, TbArray<double>(), lo, hi));
    const TbArray<double> clamped = ArrayOf<double>({ 0, 0, 0, 0, 1, 1, 1, 1 });
    ASSERT_TRUE(DorozGeo::GetNurbSampleExtents(3, control, clamped, TbArray<double>(), lo, hi));
    points.setLogicalLength(0);
    params.setLogicalLength(0);
    ASSERT_TRUE(DorozGeo::GetNurbSamplePoints(3, false, control, clamped, TbArray<double>(), points, params, 1e-4));
    for (int i = 0; i < points.length(); ++i) {
        EXPECT_GE(points[i].x, lo.x - 1e-9);
        EXPECT_LE(points[i].x, hi.x + 1e-9);
        EXPECT_GE(points[i].y, lo.y - 1e-9);
        EXPECT_LE(points[i].y, hi.y + 1e-9);
    }

    // Weights make a rational spline whose control points keep their places.
    const std::unique_ptr<KvYtx> rational(
        DorozGeo::CreateNurbs(3, control, clamped, ArrayOf<double>({ 1, 2, 2, 1 })));
    ASSERT_NE(rational, nullptr);
    EXPECT_TRUE(rational->Rational());
    ExpectPoint(rational->ControlPointGeom(1), 1, 2);
}

TEST(DorozGeo, FittingThroughPoints)
{
    TbArray<TbGePoint3d> control;
    TbArray<double> knots;
    const TbGeVector3d none(0, 0, 0);
    const TbArray<TbGePoint3d> line = ArrayOf<TbGePoint3d>({ TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0), TbGePoint3d(2, 0, 0) });
    control.append(TbGePoint3d(9, 9, 9));
    ASSERT_TRUE(DorozGeo::GetFittingSpline(2, line, 1e-10, none, none, false, control, knots));
    ASSERT_EQ(control.length(), 5);
    ASSERT_EQ(knots.length(), 9);
    const double expected[] = { 0, 0, 0, 0, 1, 2, 2, 2, 2 };
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(knots[i], expected[i], 1e-12) << i;

    // Repeated points are skipped; two identical points leave nothing to fit.
    const TbArray<TbGePoint3d> twice = ArrayOf<TbGePoint3d>({ TbGePoint3d(1, 1, 0), TbGePoint3d(1, 1, 0) });
    EXPECT_FALSE(DorozGeo::GetFittingSpline(3, twice, 1e-10, none, none, false, control, knots));
    EXPECT_EQ(control.length(), 0);
    const TbArray<TbGePoint3d> near = ArrayOf<TbGePoint3d>(
        { TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0), TbGePoint3d(1 + 1e-5, 0, 0), TbGePoint3d(2, 0, 0) });
    ASSERT_TRUE(DorozGeo::GetFittingSpline(3, near, 1e-4, none, none, false, control, knots));
    EXPECT_EQ(control.length(), 5);

    // The start tangent is the curve's derivative as given, not a direction.
    ASSERT_TRUE(DorozGeo::GetFittingSpline(
        3, line, 1e-10, TbGeVector3d(0, 2, 0), none, false, control, knots));
    long status = 0;
    const std::unique_ptr<KvYtx> withTangent(DorozGeo::CreateNurbs(3, control, knots, TbArray<double>()));
    ASSERT_NE(withTangent, nullptr);
    Kv3D P;
    Kv3D D;
    ASSERT_EQ(withTangent->CalcParam(0, P, D), 0);
    EXPECT_NEAR(D.x, 0, 1e-9);
    EXPECT_NEAR(D.y, 2, 1e-9);
    (void)status;

    // Through four points of a circle, open and closed.
    TbArray<TbGePoint3d> ring;
    for (int i = 0; i < 4; ++i)
        ring.append(TbGePoint3d(5 * std::cos(i * kPi / 2), 5 * std::sin(i * kPi / 2), 0));
    for (const bool closed : { false, true }) {
        ASSERT_TRUE(DorozGeo::GetFittingSpline(3, ring, 1e-10, none, none, closed, control, knots)) << closed;
        const std::unique_ptr<KvYtx> fitted(DorozGeo::CreateNurbs(3, control, knots, TbArray<double>()));
        ASSERT_NE(fitted, nullptr);
        for (int i = 0; i < 4; ++i) {
            Kv3D nearest;
            double t = 0;
            double d = 1;
            ASSERT_EQ(fitted->clacBack(Kv3D(ring[i].x, ring[i].y, 0), nearest, t, d, 1e-12, 1e30), 0);
            EXPECT_LT(d, 1e-9) << closed << " " << i;
        }
        if (closed) {
            // Both ends take the periodic cubic's tangent at its start.
            Kv3D D0;
            Kv3D D1;
            fitted->CalcParam(fitted->startparam(), P, D0);
            fitted->CalcParam(fitted->endParam(), P, D1);
            EXPECT_NEAR(D0.x, D1.x, 1e-9);
            EXPECT_NEAR(D0.y, D1.y, 1e-9);
            EXPECT_GT(D0.y, 0);
        }
    }
}

TEST(DorozHelp, RawSplinesAndPointHandOver)
{
    double open[3][3] = { { 0, 0, 0 }, { 1, 1, 0 }, { 2, 0, 0 } };
    KvYtx* spline = nullptr;
    ASSERT_EQ(DorozHelp::gr_raw_spline(3, open, 8, spline), 0);
    std::unique_ptr<KvYtx> quadratic(spline);
    EXPECT_EQ(quadratic->Degree(), 2);
    EXPECT_EQ(quadratic->loop(), 0);

    double loop[4][3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 0 } };
    ASSERT_EQ(DorozHelp::gr_raw_spline(4, loop, 8, spline), 0);
    std::unique_ptr<KvYtx> periodic(spline);
    EXPECT_EQ(periodic->Degree(), 2);
    EXPECT_EQ(periodic->ControlPointCount(), 3);
    EXPECT_NE(periodic->loop(), 0);
    EXPECT_EQ(DorozHelp::gr_raw_spline(2, open, 8, spline), 2100);
    EXPECT_EQ(spline, nullptr);

    TbArray<TbGePoint3d> control;
    TbArray<double> knots;
    ASSERT_TRUE(DorozGeo::GetBezierSpline(
        ArrayOf<TbGePoint2d>({ TbGePoint2d(0, 0), TbGePoint2d(1, 1), TbGePoint2d(2, 0), TbGePoint2d(3, 1) }), control, knots));
    EXPECT_EQ(control.length(), 4);
    EXPECT_EQ(knots.length(), 8);

    // The collected points go to the caller, who frees them; without a place for them they are freed.
    int count = -1;
    double (*points)[3] = nullptr;
    ASSERT_EQ(DorozHelp::GeneratePoints(quadratic.get(), 1e-3, &count, &points), 0);
    ASSERT_NE(points, nullptr);
    EXPECT_GT(count, 2);
    EXPECT_EQ(points[0][0], 0);
    EXPECT_EQ(points[count - 1][0], 2);
    DorozHelp::FreeAndNull(reinterpret_cast<void**>(&points));
    EXPECT_EQ(points, nullptr);
    EXPECT_EQ(DorozHelp::GeneratePoints(quadratic.get(), 1e-3, &count, nullptr), 2100);
    EXPECT_EQ(count, 0);

    sds_Cache cache;
    for (int i = 0; i < 21; ++i)
        ASSERT_EQ(cache.Accept(Kv3D(i, 0, 0), 0), 0);
    EXPECT_EQ(cache.capacity, 40);
    EXPECT_TRUE(cache.Started());
}

TEST(DorozHelp, MatricesAndCoordinateSystems)
{
    TbGeMatrix2d m;
    m.setToRotation(kPi / 6);
    m.entry[0][2] = 3;
    m.entry[1][2] = 4;
    const KvFS f = DorozHelp::TbGeMatrix2dToCTransform(m);
    Kv3D P;
    f.DoPoint(Kv3D(1, 0, 0), P);
    EXPECT_NEAR(P.x, 3 + std::cos(kPi / 6), 1e-12);
    EXPECT_NEAR(P.y, 4 + std::sin(kPi / 6), 1e-12);
    const TbGeMatrix2d back = DorozHelp::CTransformToTbGeMatrix2d(f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(back.entry[i][j], m.entry[i][j], 1e-15) << i << j;

    TbGeMatrix3d m3;
    double v = 1;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            m3.entry[i][j] = v++;
    const KvFS f3 = DorozHelp::TbGeMatrix3dToCTransform(m3);
    EXPECT_EQ(f3.m[1][2], 7);
    EXPECT_EQ(f3.t, Kv3D(4, 8, 12));
    const TbGeMatrix3d back3 = DorozHelp::CTransformToTbGeMatrix3d(f3);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(back3.entry[i][j], m3.entry[i][j]) << i << j;

    double origin[3];
    double x[3];
    double y[3];
    double z[3];
    ASSERT_EQ(gr_getucs(origin, x, y, z, TbGePoint3d(1, 2, 3), TbGeVector3d(2, 0, 0), TbGeVector3d(1, 1, 0)), 0);
    EXPECT_EQ(origin[2], 3);
    EXPECT_NEAR(y[1], 1, 1e-12);
    EXPECT_NEAR(z[2], 1, 1e-12);
    // Parallel directions give the world axes; missing outputs are skipped.
    ASSERT_EQ(gr_getucs(origin, nullptr, y, z, TbGePoint3d(), TbGeVector3d(0, 3, 0), TbGeVector3d(0, 1, 0)), 0);
    EXPECT_EQ(y[0], 0);
    EXPECT_EQ(y[1], 1);
    EXPECT_EQ(z[2], 1);
}
