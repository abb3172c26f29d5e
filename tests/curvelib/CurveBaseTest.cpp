#include "tools/fixtures/TestCurves.h"

#include "curvelib/KvCcq.h"
#include "curvelib/KvFw.h"
#include "curvelib/KvPm.h"
#include "curvelib/KvRandom.h"
#include "curvelib/KvSxXz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace testcurves;

namespace {

// A line-like curve of a given domain and period for the domain rules.
class Domain : public AnalyticCurve {
public:
    Domain(double start, double end, double period)
        : AnalyticCurve(start, end, period)
    {
    }
    KvQx* Clone() const override { return new Domain(*this); }
    long getExtents(unsigned char, unsigned char, KvFw& box, KvFS*) override
    {
        ++extentsComputed;
        box.Update(Kv3D(m_start, 0, 0));
        box.Update(Kv3D(m_end, 1, 0));
        return 0;
    }
    int extentsComputed = 0;

protected:
    void Evaluate(double t, Kv3D* D) const override
    {
        D[0] = { t, 0, 0 };
        D[1] = { 1, 0, 0 };
        D[2] = {};
    }
};

struct CurveSink : KvCcq {
    long InitiateCurve(const KvQx* curve) override
    {
        started = curve;
        return 0;
    }
    const KvQx* started = nullptr;
};

std::vector<double> valuesOf(const KvSxXz& a)
{
    return std::vector<double>(a.values, a.values + a.count);
}

} // namespace

TEST(KvQx, DomainRules)
{
    const Domain periodic(0, 10, 10);
    struct Case {
        double t;
        bool ok;
        double result;
    };
    for (const Case& c : { Case { 25, true, 5 }, Case { 10 + 5e-10, true, 10 }, Case { -5e-10, true, 0 },
             Case { -3, true, 7 }, Case { 20000, false, 20000 }, Case { 9999, true, 9 } }) {
        double t = c.t;
        EXPECT_EQ(periodic.pullDomain(t), c.ok) << c.t;
        EXPECT_DOUBLE_EQ(t, c.result) << c.t;
    }
    const Domain open(0, 10, 0);
    double t = 10.5;
    EXPECT_FALSE(open.pullDomain(t));
    EXPECT_EQ(t, 10.5);

    EXPECT_TRUE(Domain(1, 1 + 5e-10, 0).Degenerate());
    EXPECT_FALSE(Domain(1, 1 + 2e-9, 0).Degenerate());

    KvSxXz seeds;
    Domain(0, 1, 0).Seeds(seeds, nullptr, nullptr);
    EXPECT_EQ(valuesOf(seeds), (std::vector<double> { 0, 0.25, 0.5, 0.75, 1 }));
    double from = 2, to = 4;
    seeds.RemoveAll();
    open.Seeds(seeds, &from, &to);
    EXPECT_EQ(valuesOf(seeds), (std::vector<double> { 2, 2.5, 3, 3.5, 4 }));

    KvSxXz* breaks = nullptr;
    periodic.Breaks(1, breaks);
    ASSERT_NE(breaks, nullptr);
    EXPECT_EQ(breaks->count, 0);
    delete breaks;
    open.Breaks(1, breaks);
    EXPECT_EQ(valuesOf(*breaks), (std::vector<double> { 0, 10 }));
    delete breaks;

    EXPECT_FALSE(Domain(-1e30, 0, 0).Bounded());
    EXPECT_FALSE(Domain(0, 1e30, 0).Bounded());
    EXPECT_TRUE(Domain(-1e29, 1e29, 0).Bounded());

    EXPECT_TRUE(Circle(1).isclosed());
    EXPECT_FALSE(Cubic().isclosed());
}

TEST(KvQx, BaseAnswers)
{
    Domain curve(0, 1, 0);
    EXPECT_EQ(curve.Type(), 11);
    EXPECT_EQ(curve.intricate(), 10000000);
    EXPECT_FALSE(curve.flat());
    EXPECT_FALSE(curve.nearInvariant());
    EXPECT_FALSE(curve.Rational());
    double next = 0;
    EXPECT_EQ(curve.NextCusp(0.5, next), 14);
    EXPECT_EQ(next, 1);
    int index = 3;
    KvQx* slice = nullptr;
    EXPECT_EQ(curve.NextSlice(index, slice), 14);
    EXPECT_EQ(slice, &curve);
    EXPECT_EQ(index, 4);
    KvQx* restricted = &curve;
    EXPECT_EQ(curve.ReplaceWithRestriction(0.2, 0.4, restricted), -1);
    EXPECT_EQ(restricted, nullptr);
    double t = 5;
    EXPECT_EQ(curve.GetParamAtDist(1, t), 14);
    EXPECT_EQ(curve.ProjectTo(KvPm(), nullptr, false), nullptr);
    EXPECT_EQ(curve.PackingSize(), 0);
    Kv3D P;
    double w = 0;
    EXPECT_EQ(curve.calcHomogeneous(0.5, P, w), 0);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(P, Kv3D(0.5, 0, 0));
    CurveSink sink;
    EXPECT_EQ(curve.InitiatePath(&sink), 0);
    EXPECT_EQ(sink.started, &curve);
    EXPECT_EQ(curve.Persist(&sink), -1);

    // Beyond the end the nearest point is the end itself.
    Kv3D nearest(7, 7, 7);
    double param = 7, dist = 7;
    EXPECT_EQ(curve.closedPoint(Kv3D(2, 1, 0), nearest, param, dist, 0), 0);
    EXPECT_EQ(nearest, Kv3D(1, 0, 0));
    EXPECT_EQ(param, 1);
    // The base offset is the general offset curve over this one.
    KvQx* out = nullptr;
    EXPECT_EQ(curve.Offset(1, out, nullptr), 0);
    std::unique_ptr<KvQx> offset(out);
    EXPECT_EQ(offset->Type(), 11);
}

TEST(KvQx, CurvatureTangentAndSpeed)
{
    const Arc circle = Circle(2);
    Kv3D minusZ(0, 0, -1);
    for (double t : { 0.0, 1.0, 4.0 }) {
        Kv3D P, T;
        double k = 0, speed = 0;
        EXPECT_EQ(circle.CalcParam(t, P, T, k, &speed, nullptr), 0);
        EXPECT_NEAR(k, 0.5, 1e-15);
        EXPECT_NEAR(speed, 2, 1e-15);
        EXPECT_NEAR(T.x, -std::sin(t), 1e-15);
        EXPECT_NEAR(T.y, std::cos(t), 1e-15);
        EXPECT_EQ(circle.GetCurvature(t, k, &minusZ), 0);
        EXPECT_NEAR(k, -0.5, 1e-15);
    }
    double k = 0;
    EXPECT_EQ(Segment(Kv3D(), Kv3D(3, 4, 0)).GetCurvature(0.3, k, nullptr), 0);
    EXPECT_EQ(k, 0);

    Kv3D P, T(9, 9, 9);
    EXPECT_EQ(Stationary(0).CalcParam(0.5, P, T, k, nullptr, nullptr), 2103);
    EXPECT_EQ(k, 1e30);
    // Where the speed vanishes the tangent is the first derivative scaled by the second's length.
    double speed = -1;
    EXPECT_EQ(Stationary(1).CalcParam(1e-10, P, T, k, &speed, nullptr), 0);
    EXPECT_EQ(k, 1e30);
    EXPECT_DOUBLE_EQ(T.x, 2e-10 * 2);
    EXPECT_DOUBLE_EQ(speed, 2e-10);
}

TEST(KvQx, TangentsSnapsAndRandomPoints)
{
    Arc unit = Circle(1);
    double t = 0;
    EXPECT_EQ(unit.TangentThru(Kv3D(2, 0, 0), 1, t), 0);
    EXPECT_NEAR(t, std::acos(0.5), 1e-12);
    EXPECT_EQ(unit.TangentThru(Kv3D(2, 0, 0), -1, t), 0);
    EXPECT_NEAR(t, kTwoPi - std::acos(0.5), 1e-12);

    const Arc big = Circle(10); // speed 10
    struct Case {
        double t;
        bool snaps;
    };
    for (const Case& c : { Case { 1.0009, true }, Case { 0.9991, true }, Case { 1.0011, false } }) {
        double x = c.t;
        EXPECT_EQ(big.SnapParameter(1.0, 0.01, x), c.snaps) << c.t;
        EXPECT_EQ(x, c.snaps ? 1.0 : c.t);
    }

    KvRandom::Seed(0);
    double t1 = 0;
    Kv3D P1, T1;
    ASSERT_EQ(big.RandomPoint(t1, P1, T1), 0);
    for (int i = 0; i < 50; ++i) {
        double x = 0;
        Kv3D P, T;
        big.RandomPoint(x, P, T);
        EXPECT_GE(x, 0.1 * 0.8 * kTwoPi);
        EXPECT_LE(x, kTwoPi);
    }
    KvRandom::Seed(0);
    double t2 = 0;
    Kv3D P2, T2;
    big.RandomPoint(t2, P2, T2);
    EXPECT_EQ(t1, t2);
    EXPECT_EQ(P1, P2);
    EXPECT_EQ(Domain(1, 1, 0).RandomPoint(t2, P2, T2), -1);
}

TEST(KvQx, NearAndFarInterceptsAndExtents)
{
    double nearPos = 5, farPos = 6, nearNeg = -1, farNeg = -1.5;
    EXPECT_EQ(UpdateNearAndFar(-2, 0, &nearPos, &farPos, &nearNeg, &farNeg), -2);
    EXPECT_EQ(nearPos, 5);
    EXPECT_EQ(farPos, 6);
    EXPECT_EQ(nearNeg, -1);
    EXPECT_EQ(farNeg, -2);
    UpdateNearAndFar(3, 0, &nearPos, &farPos, nullptr, nullptr);
    UpdateNearAndFar(-0.5, 0, nullptr, nullptr, &nearNeg, &farNeg);
    EXPECT_EQ(nearPos, 3);
    EXPECT_EQ(nearNeg, -0.5);
    double zero = 0, far = 1;
    UpdateNearAndFar(0.5, 1, &zero, &far, nullptr, nullptr);
    EXPECT_EQ(zero, 0); // kept with keepZero
    EXPECT_EQ(far, 1);
    UpdateNearAndFar(0.5, 0, &zero, &far, nullptr, nullptr);
    EXPECT_EQ(zero, 0); // 0.5 is not nearer than 0
    double farZero = 0;
    UpdateNearAndFar(4, 1, nullptr, &farZero, nullptr, nullptr);
    EXPECT_EQ(farZero, 0);
    UpdateNearAndFar(4, 0, nullptr, &farZero, nullptr, nullptr);
    EXPECT_EQ(farZero, 4);

    Domain curve(2, 5, 0);
    const KvFw first = curve.GetExtents();
    const KvFw second = curve.GetExtents();
    EXPECT_EQ(curve.extentsComputed, 1);
    EXPECT_EQ(first.xmin, 2);
    EXPECT_EQ(second.xmax, 5);
    curve.SetExtents(new KvFw(0, 1, 0, 1, 0, 1));
    curve.SetExtents(new KvFw(0, 9, 0, 1, 0, 1));
    EXPECT_EQ(curve.GetExtents().xmax, 9);
    EXPECT_EQ(curve.extentsComputed, 1);
    std::unique_ptr<KvQx> clone(curve.Clone());
    EXPECT_EQ(clone->GetExtents().xmax, 5); // a copy computes its own box
    KvFw wire;
    EXPECT_EQ(curve.Wireframe(0, wire, nullptr), 0);
    EXPECT_EQ(wire.xmin, 2);
}
