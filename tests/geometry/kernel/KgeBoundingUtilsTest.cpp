#include "geometry/kernel/KgeBoundingUtils.h"
#include "geometry/kernel/KgeExtents.h"
#include "geometry/kernel/KgeInterval.h"
#include "geometry/kernel/KgeMatrix3d.h"
#include "geometry/kernel/KgePoint2d.h"
#include "geometry/kernel/KgeUvBox.h"
#include "geometry/kernel/TbgeArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

template <class T> KgeArrayView<T> viewOf(std::vector<T>& v)
{
    return KgeArrayView<T>(v.data(), uint32_t(v.size()));
}

void expectBox(const KgeExtents3d& e, const KgePoint3d& min, const KgePoint3d& max, double eps = 1e-12)
{
    EXPECT_TRUE(e.minPoint.isEqualTo(min, KgeTol(eps, eps)))
        << e.minPoint.x << "," << e.minPoint.y << "," << e.minPoint.z;
    EXPECT_TRUE(e.maxPoint.isEqualTo(max, KgeTol(eps, eps)))
        << e.maxPoint.x << "," << e.maxPoint.y << "," << e.maxPoint.z;
}

} // namespace

TEST(KgeBoundingUtils, PolygonSignedArea)
{
    std::vector<KgePoint2d> ccw { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    EXPECT_DOUBLE_EQ(KgeBoundingUtils::calcPolygonSignedArea(viewOf(ccw), false), 1);
    std::vector<KgePoint2d> cw { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } };
    EXPECT_DOUBLE_EQ(KgeBoundingUtils::calcPolygonSignedArea(viewOf(cw), false), -1);
    std::vector<KgePoint2d> closed { { 2, 2 }, { 3, 2 }, { 3, 3 }, { 2, 3 }, { 2, 2 } };
    EXPECT_DOUBLE_EQ(KgeBoundingUtils::calcPolygonSignedArea(viewOf(closed), true), 1);
    std::vector<KgePoint2d> one { { 5, 7 } };
    EXPECT_EQ(KgeBoundingUtils::calcPolygonSignedArea(viewOf(one), false), 0);
    EXPECT_EQ(KgeBoundingUtils::calcPolygonSignedArea(KgeArrayView<KgePoint2d>(), false), 0);
    EXPECT_EQ(KgeBoundingUtils::calcPolygonSignedArea(KgeArrayView<KgePoint2d>(), true), 0);
}

TEST(KgeBoundingUtils, PointSetSeparation)
{
    std::vector<KgePoint3d> a { { 0, 0, 0 } }, b { { 2, 0, 0 } };
    std::vector<KgeVector3d> x { { 1, 0, 0 } };
    EXPECT_TRUE(KgeBoundingUtils::arePointSetsSeparable(viewOf(a), viewOf(b), viewOf(x), 1));
    EXPECT_FALSE(KgeBoundingUtils::arePointSetsSeparable(viewOf(a), viewOf(b), viewOf(x), 2));
    // b may lie on either side; the second direction separates interleaved sets.
    std::vector<KgePoint3d> c { { 0, 5, 0 }, { 3, 5, 0 } }, d { { 1, 0, 0 }, { 2, -1, 0 } };
    std::vector<KgeVector3d> xy { { 1, 0, 0 }, { 0, 1, 0 } };
    EXPECT_TRUE(KgeBoundingUtils::arePointSetsSeparable(viewOf(c), viewOf(d), viewOf(xy), 1));
    EXPECT_FALSE(KgeBoundingUtils::arePointSetsSeparable(viewOf(c), viewOf(d), viewOf(x), 0));
    EXPECT_FALSE(KgeBoundingUtils::arePointSetsSeparable(viewOf(a), viewOf(b), KgeArrayView<KgeVector3d>(), 0));
    EXPECT_FALSE(KgeBoundingUtils::arePointSetsSeparable(KgeArrayView<KgePoint3d>(), viewOf(b), viewOf(x), 0));
}

TEST(KgeBoundingUtils, BoundingBoxes)
{
    expectBox(KgeBoundingUtils::boundingBoxOfPoints(KgeArrayView<KgePoint3d>()), { 1e20, 1e20, 1e20 },
        { -1e20, -1e20, -1e20 }, 0);
    EXPECT_FALSE(KgeBoundingUtils::boundingBoxOfPoints(KgeArrayView<KgePoint3d>()).isValidExtents());

    std::vector<KgePoint3d> pts { { 1, 2, 3 }, { -1, 5, 0 }, { 4, 0, 1 }, { 2, 2, 9 } };
    expectBox(KgeBoundingUtils::boundingBoxOfPoints(viewOf(pts)), { -1, 0, 0 }, { 4, 5, 9 });
    expectBox(KgeBoundingUtils::boundingBoxOfPoints(viewOf(pts), 1, 2), { -1, 0, 0 }, { 4, 5, 1 });
    TbgeArray<KgePoint3d> array;
    for (const KgePoint3d& p : pts)
        array.push_back(p);
    expectBox(KgeBoundingUtils::boundingBoxOfPoints(array), { -1, 0, 0 }, { 4, 5, 9 });

    // In a frame turned a quarter about Z and moved to (1, 0, 0) the X axis is world Y.
    KgeMatrix3d frame
        = KgeMatrix3d::translation({ 1, 0, 0 }) * KgeMatrix3d::rotation(std::numbers::pi / 2, { 0, 0, 1 });
    expectBox(KgeBoundingUtils::boundingBoxOfPoints(viewOf(pts), &frame), { 0, -3, 0 }, { 5, 2, 9 });

    const KgeMatrixView<KgePoint3d> grid(pts.data(), 2, 2); // rows (p0, p1), (p2, p3)
    expectBox(KgeBoundingUtils::boundingBoxOfPoints(grid, 0, 1, 2, 1), { -1, 2, 0 }, { 2, 5, 9 });
    EXPECT_EQ(KgeBoundingUtils::getMinAlong(grid, 1, 0, 1, 2, { 0, 0, 1 }), 1);
    EXPECT_EQ(KgeBoundingUtils::getMinAlong(grid, 0, 0, 0, 2, { 0, 0, 1 }), 1e100);
    EXPECT_DOUBLE_EQ(KgeBoundingUtils::maxDistanceTo(grid, 0, 0, 2, 2, { 2, 2, 3 }), 6);
    EXPECT_EQ(KgeBoundingUtils::maxDistanceTo(grid, 0, 0, 2, 0, { 2, 2, 3 }), 0);

    const KgeFanWei range = KgeBoundingUtils::getRangeAlong(viewOf(pts), { 1, 1, 0 });
    EXPECT_EQ(range.lower, 3);
    EXPECT_EQ(range.upper, 4);
    const KgeFanWei none = KgeBoundingUtils::getRangeAlong(KgeArrayView<KgePoint3d>(), { 1, 0, 0 });
    EXPECT_EQ(none.lower, 1e100);
    EXPECT_EQ(none.upper, -1e100);
}

TEST(KgeBoundingUtils, DistancesAndFiniteIntervals)
{
    const KgeFanWei u { 0, 2 }, v { 1, 3 };
    EXPECT_EQ(KgeBoundingUtils::distanceToInterval(u, 1), 0);
    EXPECT_EQ(KgeBoundingUtils::distanceToInterval(u, 5), 3);
    EXPECT_EQ(KgeBoundingUtils::distanceToInterval(u, -1), 1);
    EXPECT_EQ(KgeBoundingUtils::distanceToUvBox(u, v, { 1, 2 }), 0);
    EXPECT_DOUBLE_EQ(KgeBoundingUtils::distanceToUvBox(u, v, { 5, -3 }), 5);
    EXPECT_EQ(KgeBoundingUtils::distanceToUvBoxLinf(u, v, { 5, -3 }), 4);
    EXPECT_EQ(KgeBoundingUtils::distanceToUvBoxLinf(u, v, { 1, 2 }), 0);

    KgeInterval open(true, 2, 1e-12);
    KgeBoundingUtils::makeFinite(open, KgeInterval(false, 9, 1e-12), -5, 5);
    EXPECT_TRUE(open.isBounded());
    EXPECT_EQ(open.lowerBound(), 2);
    EXPECT_EQ(open.upperBound(), 9);
    KgeUvBox box, reference;
    reference.v.set(-1, 1);
    KgeBoundingUtils::makeFinite(box, reference, 0, 1, 7, 8);
    EXPECT_EQ(box.u.lowerBound(), 0);
    EXPECT_EQ(box.u.upperBound(), 1);
    EXPECT_EQ(box.v.lowerBound(), -1);
    EXPECT_EQ(box.v.upperBound(), 1);
}

TEST(KgeExtents, AddPoints)
{
    KgeExtents e;
    TbgeArray<KgePoint2d> points;
    e.addPoints(points);
    EXPECT_FALSE(e.isValidExtents());
    points.push_back({ 3, 4 });
    e.addPoints(points);
    EXPECT_TRUE(e.isEqualTo(KgeExtents({ 3, 4 }, { 3, 4 })));
    points.push_back({ -1, 7 });
    points.push_back({ 2, 0 });
    e.addPoints(points);
    EXPECT_TRUE(e.isEqualTo(KgeExtents({ -1, 0 }, { 3, 7 })));
}
