#include "tools/fixtures/TestCurves.h"

#include "curvelib/KvCZSz.h"
#include "curvelib/KvKzDXz.h"
#include "curvelib/KvSx.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvUndX.h"
#include "curvelib/KvYtx.h"
#include "curvelib/KvZx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

TEST(UnpackCurve, StraightCurvesAndSplinesComeBackEqual)
{
    long status = 0;
    auto* knots = new KvCZSz(2, 3, status);
    knots->Set(0, 0);
    knots->Set(1, 0);
    knots->Set(2, 0);
    knots->Set(3, 1);
    KvDSz points;
    points.Add(Kv3D(0, 0, 0));
    points.Add(Kv3D(1, 2, 0));
    points.Add(Kv3D(2, 0, 1));
    KvYtx spline(knots, new KvKzDXz(points, status), nullptr, status);
    ASSERT_EQ(status, 0);
    KvZx segment(Kv3D(1, 2, 3), Kv3D(4, 5, 6));
    KvSx ray(Kv3D(1, 0, 0), Kv3D(0, 1, 0));
    KvUndX line(Kv3D(0, 1, 0), Kv3D(1, 1, 0));
    for (const KvQx* curve : std::vector<const KvQx*> { &segment, &ray, &line, &spline }) {
        std::vector<unsigned char> buffer(curve->PackingSize());
        unsigned char* cursor = buffer.data();
        ASSERT_EQ(curve->Pack(cursor), 0);
        cursor = buffer.data();
        KvQx* read = nullptr;
        ASSERT_EQ(UnpackCurve(cursor, read), 0) << curve->Type();
        const std::unique_ptr<KvQx> owned(read);
        EXPECT_EQ(cursor - buffer.data(), curve->PackingSize());
        EXPECT_EQ(read->Type(), curve->Type());
        for (const double t : { 0.0, 0.3, 1.0 }) {
            Kv3D a;
            Kv3D b;
            curve->CalcParam(t, a);
            read->CalcParam(t, b);
            EXPECT_EQ(a, b) << curve->Type() << " " << t;
        }
    }
    unsigned char gap[4];
    const int32_t kind = 3;
    std::memcpy(gap, &kind, 4);
    unsigned char* cursor = gap;
    KvQx* read = &segment;
    EXPECT_EQ(UnpackCurve(cursor, read), -1);
    EXPECT_EQ(read, nullptr);
}

TEST(CurveCopies, ApproximationAndArcLengthCopies)
{
    // The base approximation of a curve is a cubic spline within the tolerance.
    testcurves::Arc arc(Kv3D(1, 1, 0), 3, 0.2, 2.5);
    KvQx* approximation = nullptr;
    ASSERT_EQ(arc.GetApproximation(1e-6, approximation), 0);
    const std::unique_ptr<KvQx> spline(approximation);
    EXPECT_EQ(spline->Type(), 5);
    for (int i = 0; i <= 100; ++i) {
        Kv3D P;
        ASSERT_EQ(spline->CalcParam(spline->startparam() + i * (spline->endParam() - spline->startparam()) / 100, P), 0);
        EXPECT_NEAR(Pointdist(P, Kv3D(1, 1, 0)), 3, 1e-6) << i;
    }

    // A circle's copy by arc length: the point at s lies at arc length s.
    long status = 0;
    KvTyQx circle(Kv3D(), 2, status);
    KvQx* copy = nullptr;
    ASSERT_EQ(circle.ArcLengthCopy(0, kPi, copy), 0);
    const std::unique_ptr<KvQx> byLength(copy);
    for (const double s : { 0.5, 1.0, 3.0, 2 * kPi }) {
        Kv3D P;
        ASSERT_EQ(byLength->CalcParam(s, P), 0);
        EXPECT_NEAR(std::atan2(P.y, P.x), s / 2, 1e-6) << s;
    }

    // An elliptical arc has no closed form: the general copy through sampled lengths.
    KvTyQx ellipse(Kv3D(), Kv3D(10, 0, 0), Kv3D(0, 4, 0), 0, kPi);
    double length = 0;
    ASSERT_EQ(ellipse.Length(length), 0);
    ASSERT_EQ(ellipse.ArcLengthCopy(0, kPi, copy), 0);
    const std::unique_ptr<KvQx> general(copy);
    EXPECT_EQ(general->Type(), 10);
    EXPECT_NEAR(general->endParam() - general->startparam(), length, 1e-9);
    // Where a dense sampling puts half the length.
    double walked = 0;
    Kv3D previous;
    ellipse.CalcParam(0, previous);
    double half = 0;
    const int n = 200000;
    for (int i = 1; i <= n && half == 0; ++i) {
        Kv3D P;
        ellipse.CalcParam(kPi * i / n, P);
        walked += Pointdist(P, previous);
        previous = P;
        if (walked >= length / 2)
            half = kPi * i / n;
    }
    Kv3D P;
    ASSERT_EQ(general->CalcParam(length / 2, P), 0);
    Kv3D Q;
    ellipse.CalcParam(half, Q);
    EXPECT_LT(Pointdist(P, Q), 1e-3);

    // A curve standing still has no copy by length.
    testcurves::Stationary still(1);
    EXPECT_NE(still.ArcLengthCopy(-1, 1, copy), 0);
    EXPECT_EQ(copy, nullptr);
}
