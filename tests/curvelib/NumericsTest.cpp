#include "curvelib/KvDxs.h"
#include "curvelib/KvJhJd.h"
#include "curvelib/KvSxHs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<double> sorted(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// sin(2 pi x) on [0, 1] with period 1.
struct PeriodicSine : KvSxHs {
    PeriodicSine()
    {
        start = 0;
        end = 1;
    }
    KvSxHs* Clone() const override { return new PeriodicSine(*this); }
    double loop() const override { return 1.0; }
    long CalcParam(double x, double& value, double& derivative) override
    {
        ++evaluations;
        value = std::sin(2 * kPi * x) - 0.5;
        derivative = 2 * kPi * std::cos(2 * kPi * x);
        return 0;
    }
    using KvSxHs::CalcParam;
    int evaluations = 0;
};

// x - 3 on [0, 1]: every Newton step leaves the domain at the top; or -x - 1, at the bottom.
struct OutsideRoot : KvSxHs {
    explicit OutsideRoot(double slope, double offset)
        : m_slope(slope)
        , m_offset(offset)
    {
        start = 0;
        end = 1;
    }
    KvSxHs* Clone() const override { return new OutsideRoot(*this); }
    long CalcParam(double x, double& value, double& derivative) override
    {
        value = m_slope * x + m_offset;
        derivative = m_slope;
        return 0;
    }
    using KvSxHs::CalcParam;
    double m_slope;
    double m_offset;
};

} // namespace

TEST(KvJhJd, AbsoluteTestsAndScopedTolerance)
{
    const KvJhJd& tol = *KvJhJd::Instance();
    EXPECT_EQ(tol.Tol(), 1e-10);
    EXPECT_TRUE(tol.IsEqual(0.3, 0.3 + 5e-11));
    EXPECT_FALSE(tol.IsEqual(0.3, 0.3 + 2e-10));
    EXPECT_TRUE(tol.IsGreater(1 + 2e-10, 1));
    EXPECT_FALSE(tol.IsGreater(1 + 5e-11, 1));
    EXPECT_TRUE(tol.IsGreaterAndEqual(1 - 5e-11, 1));
    EXPECT_FALSE(tol.IsGreaterAndEqual(1 - 2e-10, 1));
    for (const auto& [a, b] : { std::pair { kNaN, 1.0 }, std::pair { 1.0, kNaN } }) {
        EXPECT_FALSE(tol.IsEqual(a, b));
        EXPECT_FALSE(tol.IsGreater(a, b));
        EXPECT_FALSE(tol.IsGreaterAndEqual(a, b));
    }
    {
        KvJhJdSz outer(1e-3);
        {
            KvJhJdSz inner(1e-6);
            EXPECT_EQ(tol.Tol(), 1e-6);
        }
        EXPECT_EQ(tol.Tol(), 1e-3);
    }
    EXPECT_EQ(tol.Tol(), 1e-10);
    {
        KvJhJdSz negative(-1);
        EXPECT_FALSE(tol.IsEqual(1, 1));
        EXPECT_FALSE(tol.IsEqual(0, 0));
        EXPECT_TRUE(tol.IsGreater(0.5, 1)); // b + tol < a
        EXPECT_FALSE(tol.IsGreater(-0.5, 1));
    }
}

TEST(KvDxs, RootsInClosedForm)
{
    struct Case {
        std::vector<double> coefficients;
        std::vector<double> roots; // in the order found, unless unordered
        bool ordered;
    };
    const Case cases[] = {
        { { -4, 0, 1 }, { 2, -2 }, true },
        { { 1, -2, 1 }, { 1 }, true },
        { { -1, 0, 1, 1e-7 }, { -1, 1 }, false },
        { { -1, 3, -3, 1 }, { 1, 1 }, true },
        { { 0, -1, 0, 1 }, { 1, -1, 0 }, true },
        { { 4, 0, -5, 0, 1 }, { -2, -1, 1, 2 }, false },
        { { 24, -50, 35, -10, 1 }, { 1, 2, 3, 4 }, false },
        { { -35, 85.5, -29, -4.5, 1 }, { -5, 0.5, 2, 7 }, false },
        { { 1, 0, 0, 0, 1 }, {}, false },
        { { 3, 1 }, {}, false },
    };
    for (const Case& c : cases) {
        const KvDxs p(c.coefficients);
        std::vector<double> roots = { 99 };
        EXPECT_EQ(p.getRoots(roots), !c.roots.empty()) << c.coefficients.size();
        const std::vector<double> got = c.ordered ? roots : sorted(roots);
        ASSERT_EQ(got.size(), c.roots.size()) << c.coefficients[0];
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.roots[i], 1e-6) << c.coefficients[0] << " #" << i;
    }

    // The const root finder simplifies the polynomial it is asked.
    const KvDxs almostQuadratic(-1, 0, 1, 1e-7);
    std::vector<double> roots;
    almostQuadratic.getRoots(roots);
    EXPECT_EQ(almostQuadratic.count(), 3);

    double r = 7;
    EXPECT_EQ(KvDxs(2, 4).getLinearRoot(r), 0);
    EXPECT_EQ(r, -0.5);
    r = 7;
    KvDxs(2, 1e-7).getLinearRoot(r);
    EXPECT_EQ(r, 7);
}

TEST(KvDxs, BisectionAndRootsInInterval)
{
    const KvDxs square(-2, 0, 1);
    double r = 42;
    EXPECT_TRUE(square.bisection(r, 1, 2));
    EXPECT_NEAR(r, std::sqrt(2.0), 1e-6);
    r = 42;
    EXPECT_FALSE(square.bisection(r, 2, 3));
    EXPECT_EQ(r, 42);

    // A sign change over an interval already shorter than 1e-6 gives its midpoint.
    const KvDxs steep(-25, 1e8);
    r = 42;
    EXPECT_TRUE(steep.bisection(r, 0, 5e-7));
    EXPECT_EQ(r, 2.5e-7);

    // (x - 1)(x - 2)(x - 3)
    const KvDxs cubic(-6, 11, -6, 1);
    std::vector<double> roots;
    EXPECT_TRUE(cubic.getRootsInInterval(roots, 0, 4));
    roots = sorted(roots);
    ASSERT_EQ(roots.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(roots[size_t(i)], i + 1, 1e-6);
}

TEST(KvDxs, ArithmeticAndDegree)
{
    KvDxs p(1, 2);      // 1 + 2x
    p * KvDxs(-1, 1);   // (1 + 2x)(x - 1) = -1 - x + 2x^2
    EXPECT_EQ(p, KvDxs(-1, -1, 2));
    EXPECT_EQ(p.evaluate(2), 5);
    KvDxs* d = p.getDerivative();
    EXPECT_EQ(*d, KvDxs(-1, 4));
    delete d;
    p * 2.0;
    EXPECT_EQ(p, KvDxs(-2, -2, 4));
    p.setDegree(1);
    EXPECT_EQ(p, KvDxs(-2, -2));
    p.setDegree(3);
    EXPECT_EQ(p, KvDxs(-2, -2, 0, 0));
    KvDxs empty(-1);
    EXPECT_EQ(empty.evaluate(3), 0);
    p * empty;
    EXPECT_EQ(p.count(), 0);
    KvDxs copy(5);
    copy = KvDxs(1, 2, 3);
    EXPECT_NE(copy, KvDxs(1, 2, 4));
    EXPECT_EQ(copy.getCoefficient(2), 3);
}

TEST(SolveQuadratic, RootsAndDegenerateEquations)
{
    struct Case {
        double a, b, c;
        long status;
        double r1, r2;
    };
    const Case cases[] = {
        { 1, 0, -4, 0, -2, 2 },
        { 0, 1, -2, 0, 1, 1 },
        { 0, -1, 2, 0, 1, 1 },
        { 1, 0, 1, 14, 7, 7 },
        { 0, 0, 5, 14, 7, 7 },
        { 0, 0, 0, 14, 7, 7 },
        { 3, 0, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        double r1 = 7, r2 = 7;
        EXPECT_EQ(SolveQuadratic(c.a, c.b, c.c, r1, r2), c.status) << c.a << " " << c.b << " " << c.c;
        EXPECT_EQ(r1, c.r1);
        EXPECT_EQ(r2, c.r2);
    }
}

TEST(SolveTrigEquation1, Solutions)
{
    struct Case {
        double p, q, c;
        long status;
        int count;
        double t1, t2;
    };
    const Case cases[] = {
        { 1, 0, 0, 0, 2, -kPi / 2, kPi / 2 },
        { 1, 0, -1, 0, 1, 0, 9 },
        { 1, 0, 1, 0, 1, 3.1415926535898, 9 },
        { 1, 0, -1.5, 0, 0, 0, 9 },
        { 0, 0, 1, -1, 0, 9, 9 },
    };
    for (const Case& c : cases) {
        int count = -5;
        double t1 = 9, t2 = 9;
        EXPECT_EQ(SolveTrigEquation1(c.p, c.q, c.c, count, t1, t2), c.status) << c.c;
        EXPECT_EQ(count, c.count) << c.c;
        EXPECT_NEAR(t1, c.t1, 1e-15) << c.c;
        EXPECT_NEAR(t2, c.t2, 1e-15) << c.c;
    }
}

TEST(KvSxHs, NewtonRaphson)
{
    KvXxHs line(0, 1, -1, 1);
    double x = 9;
    EXPECT_EQ(line.NewtonRaphson(0, x), 0);
    EXPECT_DOUBLE_EQ(x, 0.5);

    line.maxIterations = 0;
    EXPECT_EQ(line.NewtonRaphson(0.25, x), 14);
    EXPECT_EQ(x, 0.25);

    KvXxHs shortDomain(1, 1 + 1e-10, 3, 4);
    double value = 0;
    EXPECT_EQ(shortDomain.CalcParam(1, value), -1);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(shortDomain.NewtonRaphson(1, x), -1);

    // Leaving the domain below twice in a row stops there, below the start.
    OutsideRoot below(1, 1); // root at -1
    EXPECT_EQ(below.NewtonRaphson(0.5, x), 14);
    EXPECT_LT(x, 0);
    OutsideRoot nearlyAtStart(1, 5e-10); // the value at the start is within 1e-9 of 0
    EXPECT_EQ(nearlyAtStart.NewtonRaphson(0.5, x), 0);
    EXPECT_LT(x, 0);
    OutsideRoot above(1, -3);
    EXPECT_EQ(above.NewtonRaphson(0.5, x), 14);
    EXPECT_GT(x, 1);

    // A periodic function wraps an iterate however far it went in one step.
    PeriodicSine sine;
    const long status = sine.NewtonRaphson(1e300, x);
    EXPECT_TRUE(status == 0 || status == 14) << status;
    EXPECT_LE(sine.evaluations, sine.maxIterations);
    EXPECT_TRUE(std::isfinite(x));
    sine.evaluations = 0;
    EXPECT_EQ(sine.NewtonRaphson(0.1, x), 0);
    EXPECT_NEAR(std::sin(2 * kPi * x), 0.5, 1e-9);

    unsigned char low = 0, high = 0;
    double far = -1e300;
    EXPECT_EQ(sine.Clip(far, low, high), 0);
    EXPECT_GE(far, 0);
    EXPECT_LE(far, 1);

    KvXxHs clipped;
    double y = -2;
    EXPECT_EQ(clipped.Clip(y, low, high), 0);
    EXPECT_EQ(y, 0);
    y = -2;
    EXPECT_EQ(clipped.Clip(y, low, high), 1);
    EXPECT_EQ(y, -2);
    y = 5;
    EXPECT_EQ(clipped.Clip(y, low, high), 0);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 1);

    std::unique_ptr<KvSxHs> copy(line.Clone());
    EXPECT_EQ(copy->maxIterations, 0);
    EXPECT_EQ(copy->CalcParam(1, value), 0);
    EXPECT_EQ(value, 1);
}
