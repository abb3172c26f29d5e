#include "geometry/kernel/KgeInterval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

void expectBounded(const KgeInterval& i, double lower, double upper)
{
    EXPECT_TRUE(i.isBounded());
    EXPECT_DOUBLE_EQ(i.lowerBound(), lower);
    EXPECT_DOUBLE_EQ(i.upperBound(), upper);
}

} // namespace

TEST(KgeInterval, HalfBoundedConstructionAndSet)
{
    const KgeInterval below(true, 5, 1e-12);
    EXPECT_TRUE(below.isBoundedBelow());
    EXPECT_FALSE(below.isBoundedAbove());
    EXPECT_EQ(below.lowerBound(), 5);
    EXPECT_EQ(below.upperBound(), 5);
    const KgeInterval above(false, 5, 1e-12);
    EXPECT_TRUE(above.isBoundedAbove());
    EXPECT_FALSE(above.isBoundedBelow());
    EXPECT_EQ(above.lowerBound(), 0);
    EXPECT_EQ(above.upperBound(), 5);

    KgeInterval i(2, 3, 0.5);
    i.set(false, 7);
    EXPECT_EQ(i.lowerBound(), 2); // set writes the lower bound only when bounded below
    EXPECT_EQ(i.tolerance(), 0.5);

    const KgeInterval fresh;
    EXPECT_TRUE(fresh.isUnBounded());
    EXPECT_EQ(fresh.tolerance(), 1e-12);
    EXPECT_EQ(fresh.element(), 0);
    EXPECT_EQ(below.element(), 5);
}

TEST(KgeInterval, ComparisonsUseTheRightTolerances)
{
    EXPECT_TRUE(KgeInterval(0, 1, 0.5) == KgeInterval(5e-11, 1, 1e-12));
    EXPECT_FALSE(KgeInterval(0, 1) == KgeInterval(true, 0, 1e-12));

    const KgeInterval ten(0, 10, 1e-12);
    EXPECT_TRUE(ten.contains(KgeInterval(-1e-13, 10)));
    EXPECT_FALSE(ten.contains(KgeInterval(true, -1e-13, 1e-12)));
    EXPECT_FALSE(ten.contains(KgeInterval(-1e-11, 10)));
    EXPECT_TRUE(KgeInterval().contains(KgeInterval(true, 3, 0)));
    EXPECT_TRUE(KgeInterval(true, 0, 1e-12).contains(KgeInterval(-1e-13, 5)));
    EXPECT_FALSE(KgeInterval(true, 0, 1e-12).contains(KgeInterval(false, 5, 1e-12)));

    EXPECT_FALSE(KgeInterval(0, 1, 1e-12).isDisjoint(KgeInterval(1 + 1e-13, 2, 1e-12)));
    EXPECT_TRUE(KgeInterval(0, 1, 0).isDisjoint(KgeInterval(1 + 1e-13, 2, 0)));

    EXPECT_TRUE(KgeInterval(0, 1, 1e-12).isSingleton() == false);
    EXPECT_TRUE(KgeInterval(1, 1 + 1e-13, 1e-12).isSingleton());
    EXPECT_TRUE(KgeInterval(0, 1, 1e-3).isEqualAtUpper(KgeInterval(0, 1.0005, 1e-12)));
    EXPECT_TRUE(KgeInterval().isEqualAtLower(KgeInterval(false, 1, 1e-12)));
    EXPECT_FALSE(KgeInterval(0, 1).isEqualAtLower(KgeInterval(false, 1, 1e-12)));
    EXPECT_TRUE(KgeInterval(0, 1, 1e-3).isContinuousAtUpper(KgeInterval(1.0005, 2)));
}

TEST(KgeInterval, IntersectionsAndMerge)
{
    KgeInterval r(1e-3);
    EXPECT_TRUE(KgeInterval(0, 1).intersectWith(KgeInterval(1, 2), r));
    expectBounded(r, 1, 1);
    EXPECT_EQ(r.tolerance(), 1e-3);
    r.set(7, 8);
    EXPECT_FALSE(KgeInterval(0, 1).intersectWith(KgeInterval(1 + 1e-15, 2), r));
    expectBounded(r, 7, 8);
    EXPECT_TRUE(KgeInterval(true, 3, 1e-12).intersectWith(KgeInterval(), r));
    EXPECT_TRUE(r.isBoundedBelow() && !r.isBoundedAbove());
    EXPECT_EQ(r.lowerBound(), 3);

    EXPECT_FALSE(KgeInterval(false, 3, 1e-12).finiteIntersectWith(KgeInterval(false, 5, 1e-12), r));
    EXPECT_TRUE(KgeInterval(false, 3, 1e-12).finiteIntersectWith(KgeInterval(true, -2, 1e-12), r));
    expectBounded(r, -2, 3);

    KgeInterval merged(0, 9);
    KgeInterval(0, 1).getMerge(KgeInterval(true, 2, 1e-12), merged);
    EXPECT_TRUE(merged.isBoundedBelow());
    EXPECT_FALSE(merged.isBoundedAbove());
    EXPECT_EQ(merged.lowerBound(), 0);
    EXPECT_EQ(merged.upperBound(), 0);

    KgeInterval overlap;
    EXPECT_TRUE(KgeInterval(0, 2).isOverlapAtUpper(KgeInterval(1, 3), overlap));
    expectBounded(overlap, 1, 2);
    EXPECT_FALSE(KgeInterval(0, 2).isOverlapAtUpper(KgeInterval(-1, 3), overlap));
    EXPECT_FALSE(KgeInterval(0, 2).isOverlapAtUpper(KgeInterval(2.5, 3), overlap));
}

TEST(KgeInterval, SubtractTable)
{
    const KgeInterval ten(0, 10, 1e-12);
    const struct {
        KgeInterval removed;
        int pieces;
        double l0, l1, r0, r1;
    } cases[] = {
        { { 4, 4 }, 2, 0, 4, 4, 10 }, // a singleton strictly inside
        { { 3, 6 }, 2, 0, 3, 6, 10 }, // strictly inside
        { { 0, 3 }, 1, 3, 10, 0, 0 }, // starts at lo
        { { 4, 10 }, 1, 0, 4, 0, 0 }, // ends at up
        { { 4, 20 }, 1, 0, 4, 0, 0 }, // ends beyond up
        { { -5, 20 }, 0, 0, 0, 0, 0 }, // covers
        { { 1e-13, 10 - 1e-13 }, 0, 0, 0, 0, 0 }, // covers within the tolerance
        { { -5, 0 }, 1, 0, 10, 0, 0 }, // ends at lo
        { { 10, 12 }, 1, 0, 10, 0, 0 }, // starts at up
        { { -5, 3 }, 1, 3, 10, 0, 0 }, // starts below, ends inside
        { { 11, 12 }, 1, 0, 10, 0, 0 }, // wholly above
    };
    for (const auto& c : cases) {
        KgeInterval left(-1, -1), right(-1, -1);
        EXPECT_EQ(ten.subtract(c.removed, left, right), c.pieces)
            << c.removed.lowerBound() << ".." << c.removed.upperBound();
        if (c.pieces >= 1)
            expectBounded(left, c.l0, c.l1);
        if (c.pieces == 2)
            expectBounded(right, c.r0, c.r1);
        else
            expectBounded(right, -1, -1);
    }

    // The split of a parameter range at an interior parameter.
    KgeInterval left, right;
    EXPECT_EQ(KgeInterval(-2, 7, 1e-12).subtract(KgeInterval(1.5, 1.5, 1e-12), left, right), 2);
    expectBounded(left, -2, 1.5);
    expectBounded(right, 1.5, 7);

    // Unbounded sides stay unbounded in the pieces.
    EXPECT_EQ(KgeInterval().subtract(KgeInterval(1, 2), left, right), 2);
    EXPECT_TRUE(left.isBoundedAbove() && !left.isBoundedBelow());
    EXPECT_EQ(left.upperBound(), 1);
    EXPECT_TRUE(right.isBoundedBelow() && !right.isBoundedAbove());
    EXPECT_EQ(right.lowerBound(), 2);
}

TEST(KgeInterval, PeriodicallyOn)
{
    const KgeInterval half(0, pi, 1e-12);
    double param = -0.5;
    EXPECT_FALSE(half.isPeriodicallyOn(2 * pi, param));
    EXPECT_DOUBLE_EQ(param, 2 * pi - 0.5);
    param = 7;
    EXPECT_TRUE(half.isPeriodicallyOn(2 * pi, param));
    EXPECT_DOUBLE_EQ(param, 7 - 2 * pi);
    param = -30;
    EXPECT_TRUE(half.isPeriodicallyOn(2 * pi, param));
    EXPECT_NEAR(param, -30 + 5 * 2 * pi, 1e-12);

    param = 42;
    EXPECT_TRUE(KgeInterval(true, 0, 1e-12).isPeriodicallyOn(2 * pi, param));
    EXPECT_EQ(param, 42);

    // A period that cannot shift anything leaves the parameter alone instead of producing NaN.
    for (double period :
        { 0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() }) {
        param = 7;
        EXPECT_FALSE(half.isPeriodicallyOn(period, param));
        EXPECT_EQ(param, 7);
        param = 1;
        EXPECT_TRUE(half.isPeriodicallyOn(period, param));
        EXPECT_EQ(param, 1);
    }
}
