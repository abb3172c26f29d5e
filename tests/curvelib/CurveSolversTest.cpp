#include "tools/fixtures/TestCurves.h"

#include "curvelib/Kv2QxJj.h"
#include "curvelib/KvQxJj.h"
#include "curvelib/KvZx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace testcurves;

TEST(CurveSolvers, LocalModels)
{
    const KvZx segment(Kv3D(), Kv3D(10, 0, 0));
    const Arc circle = Circle(5);
    const Stationary still(1);
    struct Case {
        const KvQx* curve;
        double t;
        double r;
        Kv3D centre;
    };
    for (const Case& c : { Case { &segment, 0.3, 1e30, {} }, Case { &circle, 1, 5, {} },
             Case { &still, 0, 0, {} } }) {
        Kv3D P;
        Kv3D T;
        Kv3D C;
        double s = -1;
        double r = -1;
        ASSERT_EQ(GetCurveGeometry(c.curve, c.t, P, T, C, s, r), 0);
        EXPECT_NEAR(r, c.r, 1e-9);
        if (r != 1e30) {
            EXPECT_NEAR((C - c.centre).Norm(), 0, 1e-9);
        }
        if (r == 0) {
            EXPECT_EQ(s, 0);
        }
    }
}

TEST(CurveSolvers, StraightModels)
{
    // Crossing lines meet in one step, perpendicular ones too.
    for (const Kv3D& direction : { Kv3D(0, 1, 0), Kv3D(0, -1, 0), Kv3D(1, 1, 0) }) {
        KvZx a(Kv3D(0, 0, 0), Kv3D(10, 0, 0));
        KvZx b(Kv3D(3, 0, 0) - direction * 2, Kv3D(3, 0, 0) + direction * 2);
        KvQxsdist solver(&a, &b, 1e-9);
        EXPECT_EQ(solver.Solve(0.9, 0.1), 0);
        EXPECT_NEAR(solver.t[0], 0.3, 1e-12);
        EXPECT_NEAR(solver.t[1], 0.5, 1e-12);
        EXPECT_FALSE(solver.singular);
    }

    // Parallel lines: each moves half way towards the other's foot.
    KvZx a(Kv3D(0, 0, 0), Kv3D(10, 0, 0));
    KvZx b(Kv3D(2, 1, 0), Kv3D(12, 1, 0));
    KvQxsdist parallel(&a, &b, 1e-9);
    EXPECT_EQ(parallel.Solve(0.5, 0), 0);
    EXPECT_NEAR(parallel.t[0], 0.35, 1e-12);
    EXPECT_NEAR(parallel.t[1], 0.15, 1e-12);
    EXPECT_TRUE(parallel.Singular());
    KvZx antiParallel(Kv3D(12, 1, 0), Kv3D(2, 1, 0));
    KvQxsdist opposite(&a, &antiParallel, 1e-9);
    opposite.t[0] = 0.5;
    opposite.t[1] = 0.5;
    EXPECT_FALSE(opposite.Singular());

    // Nearly parallel lines would cross 10000 units away: the step is not taken.
    KvZx c(Kv3D(0, 0, 0), Kv3D(1, 0, 0));
    KvZx d(Kv3D(0, 1, 0), Kv3D(1, 1.0001, 0));
    KvQxsdist far(&c, &d, 1e-9);
    EXPECT_EQ(far.Solve(0.5, 0.5), 0);
    EXPECT_EQ(far.t[0], 0.5);
    EXPECT_EQ(far.t[1], 0.5);

    // Random crossing pairs end at their crossing.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 100; ++i) {
        const Kv3D X(20 * unit(random) - 10, 20 * unit(random) - 10, 0);
        const double phi = 6.28 * unit(random);
        const double psi = phi + 0.2 + 2.7 * unit(random);
        const Kv3D u(std::cos(phi), std::sin(phi), 0);
        const Kv3D v(std::cos(psi), std::sin(psi), 0);
        KvZx first(X - u * (1 + 5 * unit(random)), X + u * (1 + 5 * unit(random)));
        KvZx second(X - v * (1 + 5 * unit(random)), X + v * (1 + 5 * unit(random)));
        KvQxsdist solver(&first, &second, 1e-12);
        ASSERT_EQ(solver.Solve(unit(random), unit(random)), 0) << i;
        Kv3D P;
        Kv3D Q;
        first.CalcParam(solver.t[0], P);
        second.CalcParam(solver.t[1], Q);
        EXPECT_LT((P - Q).Norm(), 1e-9) << i;
    }
}

TEST(CurveSolvers, CircleModels)
{
    // A point at the centre of a circle: every point is as near.
    Stationary still(1);
    Arc circle = Circle(5);
    KvQxsdist centre(&still, &circle, 1e-9);
    EXPECT_EQ(centre.Solve(0, 1), 0);
    EXPECT_TRUE(centre.singular);
    EXPECT_EQ(centre.t[1], 1);

    Arc inner = Circle(3);
    KvQxsdist concentric(&circle, &inner, 1e-9);
    EXPECT_EQ(concentric.Solve(0.3, 2), 0);
    EXPECT_TRUE(concentric.singular);
    EXPECT_EQ(concentric.t[0], 0.3);
    EXPECT_EQ(concentric.t[1], 2);

    // Two crossing circles converge to a common point.
    Arc shifted(Kv3D(6, 0, 0), 3, 0, kTwoPi);
    KvQxsdist cut(&circle, &shifted, 1e-12);
    EXPECT_EQ(cut.Solve(0.5, 2), 0);
    Kv3D P;
    Kv3D Q;
    circle.CalcParam(cut.t[0], P);
    shifted.CalcParam(cut.t[1], Q);
    EXPECT_LT((P - Q).Norm(), 1e-9);

    // A line through a circle goes to the crossing nearer the circle's point.
    KvZx chord(Kv3D(-10, 3, 0), Kv3D(10, 3, 0));
    KvQxsdist across(&chord, &circle, 1e-12);
    EXPECT_EQ(across.Solve(0.5, 0.3), 0);
    chord.CalcParam(across.t[0], P);
    EXPECT_NEAR(P.x, 4, 1e-9);
    EXPECT_NEAR(across.t[1], std::atan2(3, 4), 1e-9);
}

TEST(CurveSolvers, DistanceAndTangents)
{
    // A segment touching the unit circle at the top.
    Arc circle = Circle(1);
    KvZx tangent(Kv3D(-1, 1, 0), Kv3D(1, 1, 0));
    double d = 1e30;
    double t0 = 0;
    double t1 = 0;
    Kv3D P0;
    Kv3D P1;
    ASSERT_EQ(dist(&circle, &tangent, d, t0, t1, P0, P1, 1e-6), 0);
    EXPECT_LT(d, 1e-6);
    EXPECT_NEAR(t0, kTwoPi / 4, 1e-6);
    EXPECT_NEAR(t1, 0.5, 1e-6);

    // Parallel segments 3 apart, and segments apart at their ends.
    KvZx left(Kv3D(1, 0, 0), Kv3D(1, 1, 0));
    KvZx right(Kv3D(4, 0, 0), Kv3D(4, 1, 0));
    d = 1e30;
    ASSERT_EQ(dist(&left, &right, d, t0, t1, P0, P1, 1e-6), 0);
    EXPECT_NEAR(d, 3, 1e-9);
    KvZx aside(Kv3D(3, 0.5, 0), Kv3D(6, 2, 0));
    d = 1e30;
    ASSERT_EQ(dist(&left, &aside, d, t0, t1, P0, P1, 1e-6), 0);
    EXPECT_NEAR(d, 2, 1e-9);
    EXPECT_NEAR(t0, 0.5, 1e-12);
    EXPECT_EQ(t1, 0);

    // The outer tangent of two unit circles 5 apart touches both at the top.
    Arc other(Kv3D(5, 0, 0), 1, 0, kTwoPi);
    double out0 = 0;
    double out1 = 0;
    ASSERT_EQ(CommonTangent(&circle, &other, 1.3, 1.8, out0, out1), 0);
    EXPECT_NEAR(out0, kTwoPi / 4, 1e-6);
    EXPECT_NEAR(out1, kTwoPi / 4, 1e-6);
    KvZx straight(Kv3D(), Kv3D(1, 0, 0));
    EXPECT_EQ(CommonTangent(&circle, &straight, 1, 0.5, out0, out1), 14);
}

TEST(CurveSolvers, FootOfPerpendicular)
{
    const KvZx axis(Kv3D(), Kv3D(10, 0, 0));
    KvTlFh foot(&axis, Kv3D(3, 4, 0), 1e-18);
    EXPECT_EQ(foot.Solve(0.9), 0);
    EXPECT_NEAR(foot.t, 0.3, 1e-12);
    EXPECT_NEAR(foot.lastDistSquared, 16, 1e-9);

    // Across a slanted segment the plan view ignores z.
    const KvZx slanted(Kv3D(), Kv3D(10, 0, 10));
    KvTlFh inSpace(&slanted, Kv3D(3, 4, 0), 1e-18);
    KvXYTlFh inPlan(&slanted, Kv3D(3, 4, 0), 1e-18);
    EXPECT_EQ(inSpace.Solve(0.9), 0);
    EXPECT_EQ(inPlan.Solve(0.9), 0);
    EXPECT_NEAR(inSpace.t, 0.15, 1e-12);
    EXPECT_NEAR(inPlan.t, 0.3, 1e-12);
    EXPECT_NEAR(inPlan.lastDistSquared, 16, 1e-9);

    // On a circle from its osculating circle.
    const Arc circle = Circle(2);
    KvTlFh onCircle(&circle, Kv3D(0, 5, 0), 1e-18);
    EXPECT_EQ(onCircle.Solve(0.5), 0);
    EXPECT_NEAR(onCircle.t, kTwoPi / 4, 1e-9);
}
