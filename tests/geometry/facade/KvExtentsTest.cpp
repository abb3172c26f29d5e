#include "geometry/facade/KvExtents.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <gtest/gtest.h>

namespace {

void expectBox(const KvExtents& box, double minX, double minY, double maxX, double maxY, bool xSet, bool ySet)
{
    EXPECT_EQ(box.minX, minX);
    EXPECT_EQ(box.minY, minY);
    EXPECT_EQ(box.maxX, maxX);
    EXPECT_EQ(box.maxY, maxY);
    EXPECT_EQ(box.xSet, xSet);
    EXPECT_EQ(box.ySet, ySet);
}

} // namespace

TEST(KvExtentsTest, RangesFillIndependently)
{
    KvExtents point;
    point.addPoint(TbGePoint2d(3, 4));
    expectBox(point, 3, 4, 3, 4, true, true);

    KvExtents xOnly;
    xOnly.addX(5);
    expectBox(xOnly, 5, 0, 5, 0, true, false);
    xOnly.addY(-2);
    expectBox(xOnly, 5, -2, 5, -2, true, true);

    // Set as given, not reordered: 3 is neither below 5 nor above 1.
    KvExtents inverted(TbGePoint2d(5, 5), TbGePoint2d(1, 1));
    expectBox(inverted, 5, 5, 1, 1, true, true);
    inverted.addX(3);
    expectBox(inverted, 5, 5, 1, 1, true, true);

    // Only a box with both ranges set is added.
    KvExtents box(TbGePoint2d(0, 0), TbGePoint2d(1, 1));
    KvExtents half;
    half.addX(-50);
    box.addExt(half);
    expectBox(box, 0, 0, 1, 1, true, true);
    box.addExt(KvExtents(TbGePoint2d(-2, 3), TbGePoint2d(0.5, 4)));
    expectBox(box, -2, 0, 1, 4, true, true);

    box.addPoint(TbGePoint3d(2, -1, 100));
    expectBox(box, -2, -1, 2, 4, true, true);
}
