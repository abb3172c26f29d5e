#include "curvelib/KvCcq.h"
#include "curvelib/KvFS.h"
#include "curvelib/KvTyQx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kFull = KvTyQx::kFullTurn;
constexpr double kQuarter = KvTyQx::kQuarterTurn;

double Distance(const Kv3D& a, const Kv3D& b)
{
    return std::sqrt((a - b) * (a - b));
}

void ExpectPoint(const Kv3D& p, const Kv3D& q, double tol = 1e-12)
{
    EXPECT_NEAR(Distance(p, q), 0, tol) << p.x << "," << p.y << "," << p.z << " vs " << q.x << "," << q.y << ","
                                        << q.z;
}

struct ArcRecorder : KvCcq {
    long AcceptEllipArc(const KvTyQx*) override
    {
        calls.push_back("arc");
        return 0;
    }
    long AcceptEllipse(const KvTyQx*) override
    {
        calls.push_back("ellipse");
        return 0;
    }
    std::vector<std::string> calls;
};

} // namespace

TEST(EllipticalArc, Evaluation)
{
    const KvTyQx arc(Kv3D(1, 2, 0), Kv3D(3, 0, 0), Kv3D(0, 2, 0), 0, kFull);
    Kv3D P;
    EXPECT_EQ(arc.CalcParam(1000.0, P), 0);
    ExpectPoint(P, Kv3D(1 + 3 * std::cos(std::fmod(1000.0, kFull)), 2 + 2 * std::sin(std::fmod(1000.0, kFull)), 0));
    for (const double bad : { 1000.5, std::numeric_limits<double>::quiet_NaN() }) {
        EXPECT_EQ(arc.CalcParam(bad, P), -1);
        ExpectPoint(P, Kv3D(4, 2, 0));
    }
    Kv3D Q;
    arc.CalcParam(0.1, P);
    arc.CalcParam(0.1 + kFull, Q);
    ExpectPoint(P, Q);
    Kv3D D[6];
    ASSERT_EQ(arc.CalcParam(0.7, 5, D), 0);
    ExpectPoint(D[4], Kv3D(3 * std::cos(0.7), 2 * std::sin(0.7), 0));
    ExpectPoint(D[5], D[1]);
    ExpectPoint(D[3], -D[1]);
    ExpectPoint(D[2], -D[4]);

    EXPECT_TRUE(arc.isclosed());
    EXPECT_TRUE(KvTyQx(Kv3D(), Kv3D(1, 0, 0), Kv3D(0, 1, 0), 0, 2 * M_PI).isclosed());
    KvTyQx domain = arc;
    EXPECT_EQ(domain.SetDomain(1, 1.0000005), -1);
    EXPECT_EQ(domain.endParam(), kFull);
    EXPECT_EQ(domain.SetDomain(1, 1.000002), 0);
}

TEST(EllipticalArc, Constructors)
{
    long status = 7;
    KvTyQx tiny(Kv3D(), 1e-6, status);
    EXPECT_EQ(status, -1);
    KvTyQx small(Kv3D(), 1.1e-6, status);
    EXPECT_EQ(status, 0);

    KvTyQx upper(Kv3D(1, 0, 0), Kv3D(-1, 0, 0), 1, status, nullptr);
    ASSERT_EQ(status, 0);
    ExpectPoint(upper.centre, Kv3D());
    ExpectPoint(upper.majorAxis, Kv3D(1, 0, 0));
    ExpectPoint(upper.minorAxis, Kv3D(0, 1, 0));
    EXPECT_EQ(upper.endParam(), 4 * std::atan(1));
    KvTyQx lower(Kv3D(1, 0, 0), Kv3D(-1, 0, 0), -1, status, nullptr);
    ExpectPoint(lower.minorAxis, Kv3D(0, -1, 0));

    KvTyQx clockwise(1, Kv3D(), 0, -kQuarter, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(clockwise.startparam(), 0);
    EXPECT_EQ(clockwise.endParam(), kQuarter);
    ExpectPoint(clockwise.minorAxis, Kv3D(0, -1, 0));
    KvTyQx zero(0, Kv3D(), 0, 1, status);
    EXPECT_EQ(status, 2104);

    // Bulge arcs over random chords: the ends, the sweep and the middle's side and height.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 200; ++i) {
        const Kv3D P1(20 * unit(random) - 10, 20 * unit(random) - 10, 0);
        const Kv3D P2(20 * unit(random) - 10, 20 * unit(random) - 10, 0);
        double b = 6 * unit(random) - 3;
        if (std::fabs(b) < 1e-3)
            b = 0.5;
        KvTyQx arc(P1, P2, b, status, nullptr);
        ASSERT_EQ(status, 0);
        Kv3D start;
        Kv3D end;
        Kv3D middle;
        arc.CalcParam(arc.startparam(), start);
        arc.CalcParam(arc.endParam(), end);
        arc.CalcParam((arc.startparam() + arc.endParam()) / 2, middle);
        EXPECT_NEAR(Distance(start, P1), 0, 1e-9) << i;
        EXPECT_NEAR(Distance(end, P2), 0, 1e-9) << i;
        EXPECT_NEAR(arc.endParam() - arc.startparam(), 4 * std::atan(std::fabs(b)), 1e-12) << i;
        const double chord = Distance(P1, P2);
        const Kv3D mid = (P1 + P2) / 2;
        EXPECT_NEAR(Distance(middle, mid), std::fabs(b) * chord / 2, 1e-9) << i;
        const Kv3D d = P2 - P1;
        const double side = d.x * (middle.y - P1.y) - d.y * (middle.x - P1.x);
        EXPECT_EQ(side < 0, b > 0) << i;
    }

    // Height: the middle lies |h| from the chord.
    for (const double h : { 0.5, -0.5, 3.0, -3.0 }) {
        const Kv3D P1(0, 0, 0);
        const Kv3D P2(4, 0, 0);
        KvTyQx arc(P1, h, P2, status);
        ASSERT_EQ(status, 0) << h;
        Kv3D start;
        Kv3D end;
        Kv3D middle;
        arc.CalcParam(arc.startparam(), start);
        arc.CalcParam(arc.endParam(), end);
        arc.CalcParam((arc.startparam() + arc.endParam()) / 2, middle);
        ExpectPoint(start, P1, 1e-9);
        ExpectPoint(end, P2, 1e-9);
        EXPECT_NEAR(std::fabs(middle.y), std::fabs(h), 1e-9) << h;
        EXPECT_EQ(middle.y < 0, h > 0) << h;
    }

    // Tangent: leaves P1 along T and ends at P2.
    for (const Kv3D& T : { Kv3D(1, 0, 0), Kv3D(1, 1, 0), Kv3D(0, -1, 0) }) {
        const Kv3D P1(0, 0, 0);
        const Kv3D P2(3, 2, 0);
        const Kv3D c = P2 - P1;
        Kv3D n(-T.y, T.x, 0);
        n.Unitize();
        const double r = (c * c) / (2 * std::fabs(n * c));
        KvTyQx arc(P1, T, P2, r, status);
        ASSERT_EQ(status, 0);
        Kv3D start;
        Kv3D end;
        Kv3D D;
        arc.CalcParam(arc.startparam(), start, D);
        arc.CalcParam(arc.endParam(), end);
        ExpectPoint(start, P1, 1e-9);
        ExpectPoint(end, P2, 1e-9);
        EXPECT_NEAR((D / D.Norm()) * (T / T.Norm()), 1, 1e-9);
    }
    KvTyQx negative(Kv3D(), Kv3D(1, 0, 0), Kv3D(3, 2, 0), -3.25, status);
    EXPECT_EQ(status, -1);
    KvTyQx alongChord(Kv3D(), Kv3D(1, 0, 0), Kv3D(3, 0, 0), 2, status);
    EXPECT_EQ(status, 14);

    // Three points on an ellipse of ratio 2 turned by 0.3.
    const KvTyQx source(Kv3D(1, -1, 0), Kv3D(4 * std::cos(0.3), 4 * std::sin(0.3), 0),
        Kv3D(-2 * std::sin(0.3), 2 * std::cos(0.3), 0), 0, kFull);
    Kv3D A;
    Kv3D B;
    Kv3D C;
    source.CalcParam(0.2, A);
    source.CalcParam(1.4, B);
    source.CalcParam(2.9, C);
    KvTyQx through(A, B, C, 0.3, 2, status);
    ASSERT_EQ(status, 0);
    ExpectPoint(through.centre, Kv3D(1, -1, 0), 1e-9);
    EXPECT_NEAR(through.majorAxis.Norm() / through.minorAxis.Norm(), 2, 1e-9);
    // The parameter of B on the ellipse, from its coordinates along the axes.
    const Kv3D w = B - through.centre;
    double t = std::atan2((w * through.minorAxis) / (through.minorAxis * through.minorAxis),
        (w * through.majorAxis) / (through.majorAxis * through.majorAxis));
    Kv3D onArc;
    through.CalcParam(t, onArc);
    ExpectPoint(onArc, B, 1e-9);
    EXPECT_TRUE(through.pullDomain(t));
}

TEST(EllipticalArc, QueriesAndBookkeeping)
{
    const KvTyQx unit(Kv3D(), Kv3D(1, 0, 0), Kv3D(0, 1, 0), 0, kQuarter);
    double r = 0;
    EXPECT_TRUE(KvTyQx(Kv3D(), Kv3D(1, 0, 0), Kv3D(0, 1.000001, 0), 0, 1).IsCircular(r));
    EXPECT_FALSE(KvTyQx(Kv3D(), Kv3D(1, 0, 0), Kv3D(0, 1.0000011, 0), 0, 1).IsCircular(r));
    double t = 0;
    EXPECT_EQ(unit.AngleToPoint(Kv3D(), t), -1);
    EXPECT_EQ(unit.RayAngle(Kv3D(), t), 2104);

    Kv3D foot;
    double dist = 0;
    ASSERT_EQ(unit.clacBack(Kv3D(), foot, t, dist, 1e-9, 1e30), 0);
    EXPECT_EQ(t, kQuarter / 2);
    EXPECT_EQ(unit.clacBack(Kv3D(-1, -1, 0), foot, t, dist, 1e-9, 1e30), 14);
    ASSERT_EQ(unit.clacBack(Kv3D(2, 2, 0), foot, t, dist, 1e-9, 1e30), 0);
    EXPECT_NEAR(t, kQuarter / 2, 1e-12);
    EXPECT_NEAR(dist, std::sqrt(8) - 1, 1e-12);

    KvTyQx twice(Kv3D(1, 2, 3), Kv3D(0.3, 0.4, 0), Kv3D(-0.8, 0.6, 0), 0.25, 2.5);
    const KvTyQx original = twice;
    twice.Reverse();
    EXPECT_EQ(twice.startparam(), -2.5);
    twice.Reverse();
    EXPECT_EQ(std::memcmp(&twice.startAngle, &original.startAngle, 2 * sizeof(double) + 3 * sizeof(Kv3D)), 0);
    KvTyQx flipped(Kv3D(), Kv3D(1, 0, 0), Kv3D(0, 1, 0), 0, 1);
    flipped.FlipMinorAxis();
    EXPECT_EQ(flipped.startparam(), 0);
    EXPECT_EQ(flipped.endParam(), -1);

    KvTyQx angles(Kv3D(), Kv3D(1, 0, 0), Kv3D(0, 1, 0), 0, 1);
    ASSERT_EQ(angles.GetAngles(Kv3D(1, 0, 0), Kv3D(0, -1, 0), Kv3D(-1, 0, 0)), 0);
    EXPECT_EQ(angles.startparam(), kFull);
    EXPECT_EQ(angles.endParam(), std::atan2(0, -1));

    // Conjugate semi-diameters become perpendicular axes of the same ellipse.
    const Kv3D C(0, 0, 0);
    const Kv3D U(2, 1, 0);
    const Kv3D V(0, 1, 0);
    const KvTyQx before(C, U, V, 0, kFull);
    const KvTy ellipse(C, U, V);
    EXPECT_NEAR(ellipse.majorAxis * ellipse.minorAxis, 0, 1e-9);
    const double rot = std::atan2(2 * (U * V), U * U - V * V) / 2;
    for (int k = 0; k < 16; ++k) {
        const double s = k * kFull / 16;
        Kv3D P;
        Kv3D Q;
        before.CalcParam(s, P);
        ellipse.CalcParam(s - rot, Q);
        ExpectPoint(P, Q, 1e-12);
    }

    KvFS turn;
    turn.SetRotation(30 * M_PI / 180);
    KvTyQx turned = before;
    ASSERT_EQ(turned.transform(turn), 0);
    for (int k = 0; k < 16; ++k) {
        const double s = k * kFull / 16;
        Kv3D P;
        Kv3D image;
        Kv3D Q;
        before.CalcParam(s, P);
        turn.DoPoint(P, image);
        // The angles moved with the axes: the image of the point at s is at s + the new start.
        turned.CalcParam(s + turned.startparam(), Q);
        ExpectPoint(image, Q, 1e-12);
    }
}

TEST(EllipticalArc, ReplacementAndSinks)
{
    KvQx* ellipse = new KvTy(Kv3D(), Kv3D(2, 0, 0), Kv3D(0, 1, 0));
    KvQx* out = ellipse;
    EXPECT_EQ(static_cast<KvTy*>(ellipse)->ReplaceWithRestriction(1, 1 + 5e-7, out), -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(ellipse->Type(), 4);
    ASSERT_EQ(ellipse->ReplaceWithRestriction(0.5, 1.5, out), 0);
    // The ellipse is gone (the sanitizer checks it); the arc takes its place.
    ellipse = out;
    std::unique_ptr<KvQx> arc(ellipse);
    EXPECT_EQ(arc->startparam(), 0.5);
    EXPECT_EQ(arc->endParam(), 1.5);
    EXPECT_EQ(dynamic_cast<KvTy*>(arc.get()), nullptr);

    ArcRecorder recorder;
    const KvTyQx quarter(Kv3D(), Kv3D(1, 0, 0), Kv3D(0, 1, 0), 0, kQuarter);
    const KvTyQx full(Kv3D(), Kv3D(1, 0, 0), Kv3D(0, 1, 0), 0, kFull);
    ASSERT_EQ(quarter.Persist(&recorder), 0);
    ASSERT_EQ(full.Persist(&recorder), 0);
    EXPECT_EQ(recorder.calls, (std::vector<std::string> { "arc", "ellipse" }));
}
