#include "tools/fixtures/TestCurves.h"

#include "curvelib/Kv3X.h"
#include "curvelib/KvFS.h"
#include "curvelib/KvPm.h"
#include "curvelib/KvSx.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvUndX.h"
#include "curvelib/KvZx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace testcurves;

namespace {

// The nearest parameter of a dense sampling.
double SampledNearest(const KvQx& curve, const Kv3D& P, double& best)
{
    best = 1e30;
    double at = 0;
    const int n = 20000;
    for (int k = 0; k <= n; ++k) {
        const double t = curve.startparam() + (curve.endParam() - curve.startparam()) * k / n;
        Kv3D S;
        curve.CalcParam(t, S);
        const double d = (S - P).Norm();
        if (d < best) {
            best = d;
            at = t;
        }
    }
    return at;
}

} // namespace

TEST(CurveNearestPoint, SeededAndGlobal)
{
    const Arc circle = Circle(2);
    Kv3D foot;
    double t = 0;
    double sq = 0;
    ASSERT_EQ(circle.clacBack(Kv3D(0, 5, 0), 1.0, foot, t, sq, 1e-9), 0);
    EXPECT_NEAR(t, kTwoPi / 4, 1e-9);
    EXPECT_NEAR(sq, 9, 1e-9);

    const Cubic cubic;
    for (const Kv3D& P : { Kv3D(2, 1, 0), Kv3D(5, -1, 0), Kv3D(-1, 3, 0), Kv3D(3.3, 0.2, 0) }) {
        double sampled = 0;
        const double expected = SampledNearest(cubic, P, sampled);
        Kv3D nearest;
        double dist = 0;
        ASSERT_EQ(cubic.clacBack(P, nearest, t, dist, 1e-9, 1e30), 0) << P.x;
        EXPECT_NEAR(dist, sampled, 1e-6) << P.x;
        EXPECT_NEAR(t, expected, 1e-3) << P.x;
    }

    // The excluded parameter is passed over: the far side of the circle answers instead.
    const Arc arc(Kv3D(), 1, 0, 3);
    Kv3D nearest;
    double dist = 0;
    ASSERT_EQ(arc.clacBack(Kv3D(1.5, 0.1, 0), nearest, t, dist, 1e-9, 1e30), 0);
    const double first = t;
    ASSERT_EQ(arc.clacBack(Kv3D(1.5, 0.1, 0), nearest, t, dist, 1e-9, first), 0);
    EXPECT_GT(std::fabs(t - first), 1e-6);

    // The ends take part: beyond the quarter's end the end point is nearest.
    const Arc quarter(Kv3D(), 1, 0, kTwoPi / 4);
    double param = 0;
    ASSERT_EQ(quarter.closedPoint(Kv3D(-1, 2, 0), nearest, param, dist, 1), 0);
    EXPECT_EQ(param, kTwoPi / 4);
    EXPECT_NEAR(dist, std::sqrt(2), 1e-9);
}

TEST(CurveNearestPoint, HitAlongViewAndTransformedCopy)
{
    Cubic cubic;
    Kv3D on;
    cubic.CalcParam(1.2, on);
    double t = 0;
    EXPECT_TRUE(cubic.pointTest(on + Kv3D(0, 0.0005, 4), Kv3X(0, 0, 1), 0.001, t));
    EXPECT_NEAR(t, 1.2, 1e-3);
    EXPECT_FALSE(cubic.pointTest(on + Kv3D(0, 0.01, 4), Kv3X(0, 0, 1), 0.001, t));
    // Seen from below as from above.
    EXPECT_TRUE(cubic.pointTest(on + Kv3D(0, 0.0005, -4), Kv3X(0, 0, -1), 0.001, t));

    KvFS move;
    move.SetMove(Kv3D(1, 2, 0));
    const KvZx segment(Kv3D(), Kv3D(1, 0, 0));
    KvQx* out = nullptr;
    ASSERT_EQ(segment.TransformCopy(move, out), 0);
    std::unique_ptr<KvQx> moved(out);
    EXPECT_EQ(moved->Type(), 0);
    Kv3D P;
    moved->GetEndPoint(P);
    EXPECT_EQ(P, Kv3D(2, 2, 0));
    ASSERT_EQ(cubic.TransformCopy(move, out), 0);
    std::unique_ptr<KvQx> wrapped(out);
    EXPECT_EQ(wrapped->Type(), 8);
    ASSERT_EQ(wrapped->CalcParam(1, P), 0);
    EXPECT_EQ(P, Kv3D(4, 2, 0));
}

TEST(CurveNearestPoint, PlaneLineAndRayHit)
{
    const KvPm xy;
    const KvPm xz(KvPm::XZ_PLANE);
    std::unique_ptr<KvUndX> line(xy.IntersectWith(xz));
    ASSERT_TRUE(line);
    EXPECT_NEAR(std::fabs(line->Direction().x), 1, 1e-12);
    EXPECT_NEAR(line->Origin().Norm(), 0, 1e-12);
    const KvPm lifted(Kv3D(0, 0, 5), Kv3X(0, 0, 1), nullptr);
    EXPECT_EQ(xy.IntersectWith(lifted), nullptr);
    const KvPm flipped(Kv3D(0, 0, 5), Kv3X(0, 0, -1), nullptr);
    EXPECT_EQ(xy.IntersectWith(flipped), nullptr);
    const KvPm tilted(Kv3D(1, 2, 3), Kv3X(1, 1, 2), nullptr);
    std::unique_ptr<KvUndX> common(xy.IntersectWith(tilted));
    ASSERT_TRUE(common);
    for (const double u : { -2.0, 0.0, 3.0 }) {
        Kv3D P;
        common->CalcParam(u, P);
        EXPECT_NEAR(xy.distTo(P), 0, 1e-12);
        EXPECT_NEAR(tilted.distTo(P), 0, 1e-12);
    }

    double distance = 0;
    EXPECT_TRUE(xy.pointTest(KvSx(Kv3D(1, 1, 4), Kv3D(0, 0, -2)), distance));
    EXPECT_NEAR(distance, 4, 1e-12);
    EXPECT_TRUE(xy.pointTest(KvSx(Kv3D(1, 1, 4), Kv3D(0, 3, 3)), distance));
    EXPECT_NEAR(distance, 4 * std::sqrt(2), 1e-12);
    EXPECT_FALSE(xy.pointTest(KvSx(Kv3D(1, 1, 4), Kv3D(1, 0, 0)), distance));
}

namespace {

// A map that bends lines: y grows with x squared.
struct Bend : KvBianH {
    long DoPoint(Kv3D p, Kv3D& out) const override
    {
        out = { p.x, p.y + p.x * p.x, p.z };
        return 0;
    }
};

} // namespace

TEST(CurveNearestPoint, EndsViewsAndEllipses)
{
    // An open arc has no breaks: with noStart only its end competes with the inner search.
    const KvTyQx quarter(Kv3D(), Kv3D(1, 0, 0), Kv3D(0, 1, 0), 0, kTwoPi / 4);
    Kv3D nearest;
    double param = -1;
    double dist = 0;
    ASSERT_EQ(quarter.KvQx::closedPoint(Kv3D(2, -1, 0), nearest, param, dist, 0), 0);
    EXPECT_EQ(param, 0);
    ASSERT_EQ(quarter.KvQx::closedPoint(Kv3D(2, -1, 0), nearest, param, dist, 1), 0);
    EXPECT_EQ(param, kTwoPi / 4);

    Cubic cubic;
    double t = 0;
    EXPECT_FALSE(cubic.pointTest(Kv3D(3, 0, 0), Kv3X(1, 0, 0), 1e-3, t));

    Bend bend;
    const KvZx segment(Kv3D(), Kv3D(1, 0, 0));
    KvQx* out = nullptr;
    ASSERT_EQ(segment.TransformCopy(bend, out), 0);
    std::unique_ptr<KvQx> bent(out);
    EXPECT_EQ(bent->Type(), 8);
    Kv3D P;
    ASSERT_EQ(bent->CalcParam(0.5, P), 0);
    EXPECT_EQ(P, Kv3D(0.5, 0.25, 0));

    // The nearest point of an elliptical arc is a foot of a normal no farther than any sample.
    const KvTyQx ellipse(Kv3D(1, 1, 0), Kv3D(10, 0, 0), Kv3D(0, 4, 0), 0.3, 2.5);
    for (const Kv3D& Q : { Kv3D(3, 3, 0), Kv3D(8, 9, 0), Kv3D(-4, 2, 0), Kv3D(1, 6, 0) }) {
        Kv3D foot;
        ASSERT_EQ(ellipse.clacBack(Q, foot, t, dist, 1e-9, 1e30), 0) << Q.x;
        Kv3D at;
        Kv3D D;
        ellipse.CalcParam(t, at, D);
        EXPECT_NEAR((at - foot).Norm(), 0, 1e-12);
        EXPECT_NEAR(((Q - foot) * D) / D.Norm(), 0, 1e-9) << Q.x;
        double sampled = 1e30;
        for (int k = 0; k <= 20000; ++k) {
            Kv3D S;
            ellipse.CalcParam(0.3 + 2.2 * k / 20000, S);
            sampled = std::fmin(sampled, (S - Q).Norm());
        }
        EXPECT_LE(dist, sampled + 1e-9) << Q.x;
        EXPECT_GT(dist, sampled - 1e-4) << Q.x;
    }
}

TEST(CurveNearestPoint, PlaneRules)
{
    const KvPm xy;
    const KvPm yz(KvPm::YZ_PLANE);
    std::unique_ptr<KvUndX> line(xy.IntersectWith(yz));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Direction(), Kv3D(0, 1, 0));
    EXPECT_EQ(line->startparam(), -1e30);
    EXPECT_EQ(line->endParam(), 1e30);
    double distance = 0;
    for (const double dz : { -1.0, 1.0 }) {
        EXPECT_TRUE(xy.pointTest(KvSx(Kv3D(0, 0, 5), Kv3D(0, 0, dz)), distance));
        EXPECT_NEAR(distance, 5, 1e-12);
    }
}
