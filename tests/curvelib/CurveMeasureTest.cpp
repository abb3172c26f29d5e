/*
 * Checks measurements on single curves: integration and arc length, points spaced by parameter or
 * by length, the area integral, tessellation into chords and cubic knot placement. Expected values
 * come from closed forms on circles and segments, or from measuring a result again with GetLength.
 * Polynomial serves as integrand and PointList as receiver of tessellated points; both can be told
 * to fail at a chosen moment, which shows how error codes pass through and what the outputs hold
 * afterwards. Counters and failure settings live in the objects themselves, so each test builds
 * its own.
 */
#include "tools/fixtures/TestCurves.h"

#include "curvelib/KvCZSz.h"
#include "curvelib/KvDSz.h"
#include "curvelib/KvFS.h"
#include "curvelib/KvHC.h"
#include "curvelib/KvRandom.h"
#include "curvelib/KvSpd.h"
#include "curvelib/KvSxXz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace testcurves;

namespace {

// A real function of its own for the integration rule.
struct Polynomial : KvSxHs {
    KvSxHs* Clone() const override { return new Polynomial(*this); }
    long CalcParam(double x, double& value) override
    {
        // The count rises before the comparison, so failFrom = 3 lets two calls succeed and fails
        // from the third on, leaving value as the caller had it.
        if (++calls >= failFrom)
            return 33;
        value = 1 + x * (2 + x * (-3 + 4 * x));
        return 0;
    }
    using KvSxHs::CalcParam;
    int calls = 0;
    int failFrom = 1 << 30;
};

struct PointList : KvHC {
    long Accept(const Kv3D& point, double t) override
    {
        // Refusal comes before storing, so refuseAt = 3 keeps three points and turns down the
        // fourth. The default -1 matches no size.
        if (int(points.size()) == refuseAt)
            return 55;
        points.push_back(point);
        params.push_back(t);
        return 0;
    }
    using KvHC::Accept;
    bool Started() override { return started; }
    std::vector<Kv3D> points;
    std::vector<double> params;
    bool started = false;
    int refuseAt = -1;
};

double arcLength(const KvQx& c, double t0, double t1)
{
    double len = 0;
    EXPECT_EQ(c.GetLength(t0, t1, len), 0);
    return len;
}

} // namespace

TEST(KvQx, IntegrationAndArcLength)
{
    const Cubic cubic;
    // A constant 1, so the integral is the width 5 - 2 = 3, even though the function's own range
    // is just 0 to 1.
    KvXxHs one(0, 1, 1, 1);
    double value = 0;
    EXPECT_EQ(cubic.Integrate(one, 2, 5, value), 0);
    EXPECT_NEAR(value, 3, 1e-14);
    Polynomial p;
    EXPECT_EQ(cubic.Integrate(p, -1, 2, value), 0);
    // The integral of 1 + 2x - 3x^2 + 4x^3 over [-1, 2]: [x + x^2 - x^3 + x^4] = 14 - 0 = 18 - 4.
    EXPECT_NEAR(value, (2 + 4 - 8 + 16) - (-1 + 1 + 1 + 1), 1e-12);
    Polynomial failing;
    failing.failFrom = 3;
    EXPECT_EQ(cubic.Integrate(failing, 0, 1, value), 33);
    Polynomial twoCalls;
    double partial = 0;
    // The rule samples x0 and 1 - x0 first, with one shared weight. Their weighted sum must still
    // be in value after the third sample fails. The comma expression makes sure the call is done
    // before value is read.
    const double x0 = 0.033765242898424;
    partial = 0.085662246189585 * (twoCalls.CalcParam(x0, value), value);
    twoCalls.CalcParam(1 - x0, value);
    partial += 0.085662246189585 * value;
    // The counter has already reached failFrom in the run above; without the reset the next run
    // would fail on its first sample and leave no partial sum to compare.
    failing.calls = 0;
    EXPECT_EQ(cubic.Integrate(failing, 0, 1, value), 33);
    EXPECT_NEAR(value, partial, 1e-15);

    Arc circle = Circle(2);
    // Equal bounds must overwrite the 5 with 0 and not evaluate the curve at all. The full length
    // then costs exactly 60 evaluations, so a change to the rule's order or subdivision shows up
    // here.
    circle.evaluations = 0;
    double len = 5;
    EXPECT_EQ(circle.GetLength(1.5, 1.5, len), 0);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(circle.evaluations, 0);
    EXPECT_EQ(circle.Length(len), 0);
    EXPECT_NEAR(len, 4 * M_PI, 1e-9);
    EXPECT_EQ(circle.evaluations, 60);
    EXPECT_NEAR(arcLength(cubic, 1.5, 0.25), -arcLength(cubic, 0.25, 1.5), 1e-12);
    double dist = 0;
    EXPECT_EQ(circle.GetDist(M_PI, dist), 0);
    EXPECT_NEAR(dist, 2 * M_PI, 1e-9);

    KvSpd speed(&circle);
    double inverse = 0;
    // A circle of radius 2 is traversed at speed 2, so the inverse is 1/2 wherever it is taken.
    EXPECT_EQ(speed.EvaluateInverse(0.3, inverse), 0);
    EXPECT_NEAR(inverse, 0.5, 1e-15);
    const Stationary stationary(1);
    EXPECT_EQ(KvSpd(&stationary).start, -1); // the domain is the curve's
    EXPECT_EQ(KvSpd(&circle).end, kTwoPi);
}

TEST(KvQx, PointsByLengthAndDivisions)
{
    const Cubic cubic;
    double t = 42;
    Kv3D P;
    // Length 0 succeeds without writing t: the 42 survives, so a caller must not read t as the
    // start parameter in this case.
    EXPECT_EQ(cubic.FindPointByLength(0, t, P), 0);
    EXPECT_EQ(t, 42);
    EXPECT_EQ(P, Kv3D());
    double total = 0;
    cubic.Length(total);
    EXPECT_EQ(cubic.FindPointByLength(total + 1e-3, t, P), -1);
    EXPECT_EQ(cubic.FindPointByLength(-1, t, P), -1);
    EXPECT_EQ(cubic.FindPointByLength(total / 2, t, P), 0);
    EXPECT_NEAR(arcLength(cubic, 0, t), total / 2, 1e-6);
    Kv3D atT;
    cubic.CalcParam(t, atT);
    EXPECT_EQ(P, atT);

    KvDSz points;
    KvSxXz params;
    // Four intervals on an open curve give three inner points, at 0.5, 1 and 1.5 of the domain 0
    // to 2. On the closed circle below a fourth is added at the end parameter, where the curve
    // meets its start.
    EXPECT_EQ(cubic.GetPointsWithEqualInterval(4, points, &params), 0);
    ASSERT_EQ(points.count, 3);
    EXPECT_EQ(params[1], 1);
    EXPECT_EQ(points[1], Kv3D(3, 0, 0));
    const Arc circle = Circle(1);
    EXPECT_EQ(circle.GetPointsWithEqualInterval(4, points, &params), 0);
    ASSERT_EQ(points.count, 4);
    EXPECT_EQ(points[3], Kv3D(1, 0, 0));
    EXPECT_EQ(params[3], kTwoPi);
    // One interval has no division points even on a closed curve, and the four entries of the
    // previous call must be cleared.
    EXPECT_EQ(circle.GetPointsWithEqualInterval(1, points, &params), 0);
    EXPECT_EQ(points.count, 0);
    EXPECT_EQ(params.count, 0);

    EXPECT_EQ(cubic.GetPointsWithEqualArcLength(4, points, &params), 0);
    ASSERT_EQ(points.count, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(arcLength(cubic, 0, params[i]), (i + 1) * total / 4, 1e-6);
        Kv3D expected;
        cubic.CalcParam(params[i], expected);
        EXPECT_EQ(points[i], expected);
    }
    EXPECT_EQ(circle.GetPointsWithEqualArcLength(4, points, &params), 0);
    ASSERT_EQ(points.count, 4);
    EXPECT_NEAR(params[0], M_PI / 2, 1e-6);
    EXPECT_EQ(points[3], Kv3D(1, 0, 0));

    Cubic failing;
    failing.failFrom = 3;
    EXPECT_EQ(failing.GetPointsWithEqualInterval(4, points, &params), 77);
    EXPECT_EQ(points.count, 0);
    EXPECT_EQ(params.count, 0);
}

TEST(KvQx, AreaIntegral)
{
    Kv3D minusZ(0, 0, -1);
    const Arc unit = Circle(1);
    double area = 1;
    // updateAI adds to area instead of overwriting it: 1 grows by 2 pi, twice the unit circle's
    // area. With the opposite normal the same amount is taken off again, which leads back to 1.
    EXPECT_EQ(unit.updateAI(area, nullptr), 0);
    EXPECT_NEAR(area, 1 + 2 * M_PI, 1e-12);
    EXPECT_EQ(unit.updateAI(area, &minusZ), 0);
    EXPECT_NEAR(area, 1, 1e-12);
}

TEST(KvQx, TessellationIsRepeatableAndWithinTolerance)
{
    const Arc circle = Circle(10);
    PointList first;
    EXPECT_EQ(circle.linear(0.01, nullptr, first), 0);
    // Both random generators are disturbed between the two runs, because the points must not
    // depend on what other code has drawn from them.
    std::srand(5);
    (void)std::rand();
    KvRandom::Seed(99);
    KvRandom::Next();
    PointList second;
    EXPECT_EQ(circle.linear(0.01, nullptr, second), 0);
    ASSERT_EQ(first.points.size(), second.points.size());
    for (size_t i = 0; i < first.points.size(); ++i) {
        EXPECT_EQ(first.points[i].x, second.points[i].x);
        EXPECT_EQ(first.params[i], second.params[i]);
    }
    ASSERT_GT(first.points.size(), 10u);
    EXPECT_EQ(first.params.front(), 0);
    EXPECT_EQ(first.params.back(), kTwoPi);
    // With radius 10 and tolerance 0.01 a chord may sweep at most 2 acos(0.999), about 0.0894, so
    // a full turn needs at least 71 chords.
    for (size_t i = 1; i < first.params.size(); ++i) {
        const double sweep = first.params[i] - first.params[i - 1];
        EXPECT_GT(sweep, 0);
        EXPECT_LE(10 * (1 - std::cos(sweep / 2)), 0.01) << i; // the sagitta of each chord
    }

    const Segment segment(Kv3D(1, 1, 0), Kv3D(4, 5, 0));
    PointList ends;
    EXPECT_EQ(segment.linear(1e-3, nullptr, ends), 0);
    ASSERT_EQ(ends.points.size(), 2u);
    EXPECT_EQ(ends.points[0], Kv3D(1, 1, 0));
    EXPECT_EQ(ends.points[1], Kv3D(4, 5, 0));

    PointList started;
    // A receiver that reports itself started is not sent the start point, so chained curves do not
    // repeat their joints.
    started.started = true;
    segment.linear(1e-3, nullptr, started);
    ASSERT_EQ(started.points.size(), 1u);
    EXPECT_EQ(started.points[0], Kv3D(4, 5, 0));

    KvFS move;
    move.SetMove(Kv3D(0, 0, 2));
    PointList moved;
    segment.linear(1e-3, &move, moved);
    EXPECT_EQ(moved.points[1], Kv3D(4, 5, 2));

    PointList refusing;
    refusing.refuseAt = 3;
    EXPECT_EQ(circle.linear(0.01, nullptr, refusing), 55);
    EXPECT_EQ(refusing.points.size(), 3u);

    PointList nothing;
    // A range only 5e-7 wide counts as empty: the call succeeds and sends nothing.
    EXPECT_EQ(circle.linearPart(1, 1 + 5e-7, 0.01, nullptr, nothing), 0);
    EXPECT_TRUE(nothing.points.empty());

    PointList part;
    EXPECT_EQ(circle.linearPart(1, 2, 0.01, nullptr, part), 0);
    EXPECT_EQ(part.params.front(), 1);
    EXPECT_EQ(part.params.back(), 2);
}

TEST(KvQx, CubicKnotPlacement)
{
    Cubic cubic;
    // The pointer starts non-null to show that the failing call clears it. The placeholder is on
    // the stack and must not be deleted.
    KvCZSz placeholder;
    KvCZSz* knots = &placeholder;
    EXPECT_EQ(cubic.CubicKnots(0, knots), 2104);
    EXPECT_EQ(knots, nullptr);

    ASSERT_EQ(cubic.CubicKnots(1e-3, knots), 0);
    ASSERT_NE(knots, nullptr);
    // Four equal knots and no inner one mean a single span over the whole domain. The end is not
    // stored; it follows as values[0] + period = 2.
    EXPECT_EQ(std::vector<double>(knots->values, knots->values + knots->count), (std::vector<double> { 0, 0, 0, 0 }));
    EXPECT_EQ(knots->period, 2);
    EXPECT_EQ(knots->degree, 3);
    // The caller owns the knots after a successful call.
    delete knots;

    Arc circle = Circle(10);
    ASSERT_EQ(circle.CubicKnots(1e-3, knots), 0);
    ASSERT_NE(knots, nullptr);
    EXPECT_EQ(knots->values[0], 0);
    EXPECT_EQ(knots->values[1], 0);
    EXPECT_GT(knots->values[2], 0); // a smoothly closed curve starts with multiplicity 2
    for (int i = 2; i < knots->count; ++i)
        EXPECT_GT(knots->values[i], knots->values[i - 1]) << i;
    EXPECT_LT(knots->values[knots->count - 1], kTwoPi);
    EXPECT_DOUBLE_EQ(knots->values[0] + knots->period, kTwoPi);
    // Every span but the last, whose start was moved, meets the tolerance of the first attempt.
    for (int i = 1; i + 2 < knots->count; ++i) {
        Kv3D S[9];
        const double t = knots->values[i];
        circle.CalcParam(t, S[0]);
        double err = 0;
        EXPECT_EQ(circle.CubicError(t, knots->values[i + 1] - t, 0.03e-3, S, err), 0) << i;
    }
    delete knots;

    Arc open(Kv3D(), 10, 0, 2);
    ASSERT_EQ(open.CubicKnots(1e-3, knots), 0);
    EXPECT_EQ(knots->values[3], 0);
    EXPECT_GT(knots->values[4], 0); // an open curve starts with multiplicity 4
    delete knots;

    Cubic broken;
    broken.failFrom = 1;
    // knots still holds the pointer deleted above, so the failing call has to reset it to null.
    EXPECT_EQ(broken.CubicKnots(1e-3, knots), -1);
    EXPECT_EQ(knots, nullptr);
}
