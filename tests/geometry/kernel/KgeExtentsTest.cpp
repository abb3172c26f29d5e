#include "geometry/kernel/KgeExtents.h"
#include "geometry/kernel/KgeMatrix2d.h"

#include <gtest/gtest.h>

#include <numbers>

TEST(KgeExtents, RotatedBoxIsTheBoxOfTheRotatedRectangle)
{
    KgeExtents e({ 0, 0 }, { 1, 1 });
    e.transformBy(KgeMatrix2d::rotation(std::numbers::pi / 4));
    const double h = std::numbers::sqrt2 / 2;
    EXPECT_NEAR(e.minPoint().x, -h, 1e-12);
    EXPECT_NEAR(e.minPoint().y, 0, 1e-12);
    EXPECT_NEAR(e.maxPoint().x, h, 1e-12);
    EXPECT_NEAR(e.maxPoint().y, std::numbers::sqrt2, 1e-12);

    KgeExtents moved({ 0, 0 }, { 2, 1 });
    moved.transformBy(KgeMatrix2d::translation({ 5, -1 }) * KgeMatrix2d::scaling(2));
    EXPECT_TRUE(moved.isEqualTo(KgeExtents({ 5, -1 }, { 9, 1 })));
}

TEST(KgeExtents, InvalidExtentsPassThrough)
{
    EXPECT_FALSE(KgeExtents::kInvalid.isValidExtents());
    EXPECT_EQ(KgeExtents::kInvalid.minPoint().x, 1e20);
    EXPECT_EQ(KgeExtents::kInvalid.maxPoint().y, -1e20);
    KgeExtents e;
    e.expandBy({ 1, 1 }).transformBy(KgeMatrix2d::scaling(2));
    EXPECT_EQ(e.minPoint().x, 1e20);
    EXPECT_EQ(e.maxPoint().x, -1e20);
    EXPECT_TRUE(e.isEqualTo(KgeExtents::kInvalid));
    EXPECT_FALSE(e.isEqualTo(KgeExtents({ 0, 0 }, { 1, 1 })));

    KgeExtents v({ 0, 0 }, { 1, 1 });
    v.expandBy({ 2, -1 });
    EXPECT_TRUE(v.isEqualTo(KgeExtents({ 0, -1 }, { 3, 1 })));
}

TEST(KgeExtents, IntersectWith)
{
    const KgeExtents unit({ 0, 0 }, { 1, 1 });
    const struct {
        KgeExtents other;
        int answer;
    } cases[] = {
        { { { 0, 0 }, { 1, 1 } }, 2 }, // equal
        { { { 1 + 5e-11, 0 }, { 2, 1 } }, 4 }, // touching within the tolerance
        { { { 1 + 1e-9, 0 }, { 2, 1 } }, 1 }, // disjoint
        { { { 0.2, 0.2 }, { 0.5, 0.5 } }, 2 }, // inside
        { { { -1, -1 }, { 2, 2 } }, 3 }, // around
        { { { 0.5, 0.5 }, { 2, 2 } }, 4 }, // overlapping
    };
    for (const auto& c : cases)
        EXPECT_EQ(unit.intersectWith(c.other), c.answer) << c.other.minPoint().x;

    KgeExtents common;
    EXPECT_EQ(unit.intersectWith(KgeExtents({ 0.5, -1 }, { 3, 0.5 }), &common), 4);
    EXPECT_TRUE(common.isEqualTo(KgeExtents({ 0.5, 0 }, { 1, 0.5 })));
    EXPECT_EQ(unit.intersectWith(KgeExtents({ 2, 2 }, { 3, 3 }), &common), 0);
}
