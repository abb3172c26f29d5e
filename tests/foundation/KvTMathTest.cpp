/*
 * Checks the numeric helpers: tolerance tests, angle normalisation, a guarded arc tangent, arc
 * intersection and ellipse angles. Angles are in radians, and NormalizerAng also supplies the
 * expected values for the ellipse test, so an error there can show up in both. Expected values are
 * compared exactly where a fixed result is promised and within a small tolerance where rounding
 * plays a part.
 */
#include "foundation/DariVORFun.h"
#include "foundation/KvT.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

TEST(KvTMath, ToleranceTestsAreInclusiveAndRejectNaN)
{
    // 1.0, 1.5 and 0.5 are exact in binary, so the difference equals the tolerance without
    // rounding and shows that the limit itself is included.
    EXPECT_TRUE(KvT::IsEqual(1.0, 1.5, 0.5));
    EXPECT_TRUE(KvT::IsEqual(1.5, 1.0, 0.5));
    EXPECT_FALSE(KvT::IsEqual(1.0, 1.5000001, 0.5));
    EXPECT_TRUE(KvT::IsEqual(2.0, 2.0, 0.0));
    EXPECT_FALSE(KvT::IsEqual(2.0, std::nextafter(2.0, 3.0), 0.0));
    EXPECT_FALSE(KvT::IsEqual(std::nan(""), 1.0, 1e9));
    EXPECT_TRUE(KvT::IsZero(-0.25, 0.25));
    EXPECT_FALSE(KvT::IsZero(0.2500001, 0.25));
}

TEST(KvTMath, IsValidRealRejectsNonFiniteAndSubnormal)
{
    EXPECT_TRUE(KvT::IsValidReal(0.0));
    EXPECT_TRUE(KvT::IsValidReal(-0.0));
    // DBL_MIN is the smallest normal value; the next double below it is subnormal and refused,
    // although zero is accepted.
    EXPECT_TRUE(KvT::IsValidReal(DBL_MIN));
    EXPECT_TRUE(KvT::IsValidReal(-DBL_MAX));
    EXPECT_FALSE(KvT::IsValidReal(std::nextafter(DBL_MIN, 0.0)));
    EXPECT_FALSE(KvT::IsValidReal(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(KvT::IsValidReal(-std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(KvT::IsValidReal(std::nan("")));
}

TEST(KvTMath, NormalizerAngSingleAngle)
{
    // A negative angle gains whole turns: -0.5 becomes 5.783..., and -6284.185... is 1000 turns
    // and 1 radian below zero, which gives two pi minus 1. NaN gives 0, and so does 2000000
    // instead of its remainder.
    const struct {
        double in;
        double out;
    } cases[] = {
        { -0.5, 5.78318530716 },
        { 6.28318530716, 6.28318530716 }, // two pi itself stays
        { 6.28318530716 + 2e-10, 2e-10 },
        { 2000000.0, 0.0 },
        { std::nan(""), 0.0 },
        { 3 * 6.28318530716 + 1.0, 1.0 },
        { -6284.18530716, 5.28318530716 },
    };
    for (const auto& c : cases) {
        double v = c.in;
        KvT::NormalizerAng(&v, nullptr);
        EXPECT_NEAR(v, c.out, 1e-9) << c.in;
        // The range is closed at two pi with a little slack, so callers must not assume that the
        // result is strictly below a full turn.
        EXPECT_GE(v, -1e-10);
        EXPECT_LT(v, KvT::kTwoPi + 1e-10);
    }
}

TEST(KvTMath, NormalizerAngKeepsEndAfterStart)
{
    // 0.5 lies before 6.0, so the end gains one turn and may exceed two pi: 0.5 + 6.283... =
    // 6.783...
    double start = 6.0, end = 0.5;
    KvT::NormalizerAng(&start, &end);
    EXPECT_DOUBLE_EQ(start, 6.0);
    EXPECT_NEAR(end, 6.78318530716, 1e-12);

    // An invalid start stops the normalisation: the end is not looked at.
    start = std::nan("");
    end = -0.5;
    KvT::NormalizerAng(&start, &end);
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(end, -0.5);
}

TEST(KvTMath, GuardedArcTangent)
{
    EXPECT_EQ(DariVORFun::ic_atan2(0.0, 0.0), 0.0);
    EXPECT_EQ(DariVORFun::ic_atan2(1.0, 0.0), KvT::kHalfPi);
    // The arguments are y, then x. When x is negligible beside y the result is exactly half pi
    // with the sign of y, without forming a ratio that could overflow.
    EXPECT_EQ(DariVORFun::ic_atan2(-1.0, 1e-301), -KvT::kHalfPi);
    EXPECT_EQ(DariVORFun::ic_atan2(1e10, 1e-295), KvT::kHalfPi); // ratio beyond 300 decades
    EXPECT_NEAR(DariVORFun::ic_atan2(0.0, -1.0), KvT::kPi, 1e-15);
    // On the negative x axis the sign of y picks the side: a tiny negative y gives -pi where zero
    // gives +pi.
    EXPECT_NEAR(DariVORFun::ic_atan2(-1e-20, -1.0), -KvT::kPi, 1e-15);
    EXPECT_NEAR(DariVORFun::ic_atan2(1.0, 1.0), std::atan(1.0), 1e-15);
    EXPECT_NEAR(DariVORFun::ic_atan2(-1.0, -1.0), std::atan(1.0) - KvT::kPi, 1e-15);
}

TEST(KvTMath, ArcArcIntersection)
{
    double x1, y1, x2, y2;
    // 15 has all four bits set: two points, each on both arcs. Unit circles with centres 1 apart
    // meet at x = 0.5 and y = ±sqrt(1 - 0.25).
    EXPECT_EQ(KvT::ComputerIntersectArcAndArc(0, 0, 1, 0, KvT::kTwoPi, 1, 0, 1, 0, KvT::kTwoPi, x1, y1, x2, y2), 15);
    EXPECT_NEAR(x1, 0.5, 1e-12);
    EXPECT_NEAR(y1, 0.8660254037844386, 1e-12);
    EXPECT_NEAR(x2, 0.5, 1e-12);
    EXPECT_NEAR(y2, -0.8660254037844386, 1e-12);

    // The first arc is an upper half and the second a lower half. The upper point lies on the
    // first arc alone and the lower point on the second alone, so two of the four bits remain.
    EXPECT_EQ(KvT::ComputerIntersectArcAndArc(0, 0, 1, 0, KvT::kPi, 1, 0, 1, KvT::kPi, KvT::kTwoPi, x1, y1, x2, y2), 9);
    // Neither point on either arc; negative radii are taken as their size.
    EXPECT_EQ(KvT::ComputerIntersectArcAndArc(0, 0, -1, 3.0, 3.1, 1, 0, 1, 3.0, 3.1, x1, y1, x2, y2), 0);

    // Tangent circles meet in one point, written twice.
    EXPECT_EQ(KvT::ComputerIntersectArcAndArc(0, 0, 1, 0, KvT::kTwoPi, 2, 0, 1, 0, KvT::kTwoPi, x1, y1, x2, y2), 15);
    EXPECT_NEAR(x1, 1.0, 1e-9);
    EXPECT_NEAR(y1, 0.0, 1e-9);
    EXPECT_NEAR(x2, 1.0, 1e-9);

    // -1 means that there is no intersection to report, unlike 0, where the circles meet outside
    // both arcs. In the third row the centres are 0.5 apart, less than 3 - 1 = 2.
    const struct {
        double cx2, r1, r2;
    } apart[] = {
        { 0.0, 1.0, 2.0 }, // concentric
        { 2.0 + 2e-10, 1.0, 1.0 }, // apart by more than the slack
        { 0.5, 3.0, 1.0 }, // one inside the other
        { 1.0, 0.0, 1.0 }, // zero radius
    };
    for (const auto& c : apart)
        EXPECT_EQ(KvT::ComputerIntersectArcAndArc(0, 0, c.r1, 0, 1, c.cx2, 0, c.r2, 0, 1, x1, y1, x2, y2), -1) << c.cx2;
}

TEST(KvTMath, EllipseAngleConversion)
{
    // With equal axes both directions reduce to plain normalisation, since parameter and polar
    // angle are the same on a circle.
    for (double angle : { 0.3, 2.0, 4.0, 6.0, -1.0 }) {
        double expected = angle;
        KvT::NormalizerAng(&expected, nullptr);
        EXPECT_NEAR(KvT::ComputerEllipseArcAng(angle, nullptr, 2.0, 2.0, 0), expected, 1e-10) << angle;
        EXPECT_NEAR(KvT::ComputerEllipseArcAng(angle, nullptr, 2.0, 2.0, 1), expected, 1e-10) << angle;
    }
    // The polar angle of the point at parameter t is atan2(b sin t, a cos t); the conversions undo each other.
    const double a = 3.0, b = 1.0, t = 0.7;
    // Mode 1 turns the parameter into the polar angle and mode 0 turns it back. The result is also
    // stored through the pointer when one is given.
    double polar = 0.0;
    const double returned = KvT::ComputerEllipseArcAng(t, &polar, a, b, 1);
    EXPECT_EQ(returned, polar);
    EXPECT_NEAR(polar, std::atan2(b * std::sin(t), a * std::cos(t)), 1e-12);
    EXPECT_NEAR(KvT::ComputerEllipseArcAng(polar, nullptr, a, b, 0), t, 1e-12);
    // The ellipse is symmetric about its x axis, so an angle in the lower half must mirror its
    // partner in the upper half: 4.0 pairs with two pi - 4.0, about 2.283.
    EXPECT_NEAR(KvT::ComputerEllipseArcAng(4.0, nullptr, a, b, 0),
        KvT::kTwoPi - KvT::ComputerEllipseArcAng(KvT::kTwoPi - 4.0, nullptr, a, b, 0), 1e-10);

    // A degenerate ellipse has no conversion: the (normalised) angle comes back instead of NaN.
    EXPECT_NEAR(KvT::ComputerEllipseArcAng(-0.5, nullptr, 0.0, 0.0, 0), 5.78318530716, 1e-12);
    EXPECT_EQ(KvT::ComputerEllipseArcAng(0.0, nullptr, 2.0, 0.0, 0), 0.0);
}
