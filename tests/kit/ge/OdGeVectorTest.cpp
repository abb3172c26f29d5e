#include "kit/ge/OdGeExtents2d.h"
#include "kit/ge/OdGeExtents3d.h"
#include "kit/ge/OdGeMatrix3d.h"
#include "kit/ge/OdGePoint2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
}

TEST(OdGeVector3d, AngleToWithAReferenceRunsCounterClockwiseAboutIt)
{
    const OdGeVector3d x = OdGeVector3d::kXAxis;
    const OdGeVector3d z = OdGeVector3d::kZAxis;
    const struct {
        OdGeVector3d from;
        OdGeVector3d to;
        OdGeVector3d reference;
        double angle;
    } cases[] = {
        { x, x, z, 0.0 },
        { x, { 0, 1, 0 }, z, kPi / 2 },
        { x, { 0, -1, 0 }, z, 3 * kPi / 2 },
        { x, { -1, 0, 0 }, z, kPi },
        { x, { 0, -1, 0 }, -z, kPi / 2 },
        // The start angle of a captured arc: from its start vector to the x axis about -z is the
        // counter-clockwise angle of the start vector about +z.
        { { 0, 2, 0 }, x, -z, kPi / 2 },
        { { -1, -1, 0 }, x, -z, 5 * kPi / 4 },
        { x, { 1, -1e-13, 0 }, z, 2 * kPi - 1e-13 },
        { { 0, 0, 0 }, x, z, 0.0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle);
        EXPECT_NEAR(c.from.angleTo(c.to, c.reference), c.angle, 1e-15);
    }
    EXPECT_NEAR(x.angleTo(OdGeVector3d(-1, 1e-9, 0)), kPi - 1e-9, 1e-15);
}

TEST(OdGeVector, LengthsNormalsAndRotation)
{
    EXPECT_EQ(OdGeVector3d(3, 4, 12).length(), 13.0);
    EXPECT_NEAR(OdGeVector3d(1e200, 1e200, 0).length(), std::sqrt(2.0) * 1e200, 1e186);
    EXPECT_TRUE(OdGeVector3d(0, 0, 1e-11).normal().isZeroLength(OdGeContext::gZeroTol));
    EXPECT_TRUE(OdGeVector3d(0, 0, 1e-11).normal(OdGeContext::gZeroTol).isEqualTo(OdGeVector3d::kZAxis));
    EXPECT_TRUE(OdGeVector3d(1, 0, 0).crossProduct(OdGeVector3d(0, 1, 0)).isEqualTo(OdGeVector3d::kZAxis));
    EXPECT_TRUE(OdGeVector3d(1, 2, 3).isParallelTo(OdGeVector3d(-2, -4, -6)));
    EXPECT_FALSE(OdGeVector3d(1, 2, 3).isParallelTo(OdGeVector3d(1, 2, 3.001)));

    OdGeVector2d v(2, 0);
    v.rotateBy(kPi / 2);
    EXPECT_NEAR(v.x, 0, 1e-15);
    EXPECT_NEAR(v.y, 2, 1e-15);
    EXPECT_NEAR(OdGeVector2d(-1, -1).angle(), 5 * kPi / 4, 1e-15);
    EXPECT_EQ(OdGeVector2d(0, 0).angle(), 0.0);
    EXPECT_EQ(OdGeVector2d(1, -0.0).angle(), 0.0);
    EXPECT_NEAR(OdGeVector2d(1, 0).angleTo(OdGeVector2d(0, -3)), kPi / 2, 1e-15);

    // Points compare by distance, vectors by the length of their difference.
    EXPECT_TRUE(OdGePoint3d(1, 1, 1).isEqualTo(OdGePoint3d(1, 1, 1 + 0.9e-7), OdGeTol(1e-7)));
    EXPECT_FALSE(OdGePoint3d(1, 1, 1).isEqualTo(OdGePoint3d(1, 1, 1 + 1.1e-7), OdGeTol(1e-7)));
    EXPECT_TRUE(OdGePoint2d(0, 0) == OdGePoint2d(0, 1e-11));
    EXPECT_TRUE(OdGePoint2d(0, 0) != OdGePoint2d(0, 1e-9));
}

TEST(OdGeExtents, GrowFromInvalidAndTransform)
{
    OdGeExtents3d e;
    EXPECT_FALSE(e.isValidExtents());
    e.addExt(OdGeExtents3d());
    EXPECT_FALSE(e.isValidExtents());
    e.addPoint(OdGePoint3d(1, 2, 3)).addPoint(OdGePoint3d(-1, 5, 0));
    ASSERT_TRUE(e.isValidExtents());
    EXPECT_TRUE(e.minPoint().isEqualTo(OdGePoint3d(-1, 2, 0)));
    EXPECT_TRUE(e.maxPoint().isEqualTo(OdGePoint3d(1, 5, 3)));
    EXPECT_TRUE(e.contains(OdGePoint3d(0, 3, 1)));
    EXPECT_FALSE(e.contains(OdGePoint3d(0, 6, 1)));

    e.transformBy(OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis));
    EXPECT_TRUE(e.minPoint().isEqualTo(OdGePoint3d(-5, -1, 0), OdGeTol(1e-12)));
    EXPECT_TRUE(e.maxPoint().isEqualTo(OdGePoint3d(-2, 1, 3), OdGeTol(1e-12)));

    OdGeExtents2d e2(OdGePoint2d(3, 4), OdGePoint2d(1, 2));
    EXPECT_TRUE(e2.minPoint().isEqualTo(OdGePoint2d(1, 2)));
    e2.addExt(OdGeExtents2d(OdGePoint2d(0, 9), OdGePoint2d(0, 9)));
    EXPECT_TRUE(e2.maxPoint().isEqualTo(OdGePoint2d(3, 9)));
    EXPECT_TRUE(e2.minPoint().isEqualTo(OdGePoint2d(0, 2)));
}
