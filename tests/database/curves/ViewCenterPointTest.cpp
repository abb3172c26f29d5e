#include "database/curves/VUVAZAComputeViewCenterPoint.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ViewCenterPoint, PlanAndTiltedViews)
{
    struct Case {
        TbGePoint2d centre;
        TbGeVector3d direction;
        double twist;
        TbGePoint3d target;
        double elevation;
        double x;
        double y;
    };
    const double quarter = std::acos(0.0);
    const Case cases[] = {
        // A plan view: the centre is offset from the target in the XY plane.
        { { 5, 5 }, { 0, 0, 1 }, 0.0, { 10, 20, 0 }, 0.0, 15, 25 },
        // A zero direction counts as a plan view.
        { { 5, 5 }, { 0, 0, 0 }, 0.0, { 10, 20, 0 }, 0.0, 15, 25 },
        // The twist turns the view's axes: the view's x runs along the drawing's y.
        { { 5, 0 }, { 0, 0, 1 }, quarter, { 0, 0, 0 }, 0.0, 0, 5 },
        // Looking from below: the view's x runs along -X.
        { { 5, 2 }, { 0, 0, -1 }, 0.0, { 0, 0, 0 }, 0.0, -5, 2 },
        // A horizontal view along +Y: the view's x is -X, its y is +Z, which leaves the plane.
        { { 3, 7 }, { 0, 1, 0 }, 0.0, { 1, 1, 0 }, 0.0, -2, 1 },
        // A tilted view (45 degrees): the centre above the target is carried down to the elevation.
        { { 0, 1 }, { 0, -1, 1 }, 0.0, { 0, 0, 0 }, 0.0, 0, std::sqrt(2.0) },
        { { 0, 2 }, { 0, -1, 1 }, 0.0, { 0, 0, 0 }, 0.0, 0, 2.8284271247461903 },
    };
    for (const Case& row : cases) {
        const TbGePoint2d centre
            = Kv::VUVAZAComputeViewCenterPoint_Do(row.centre, row.direction, row.twist, row.target, row.elevation);
        EXPECT_NEAR(centre.x, row.x, 1e-12) << row.direction.x << ' ' << row.direction.y << ' ' << row.direction.z;
        EXPECT_NEAR(centre.y, row.y, 1e-12) << row.direction.x << ' ' << row.direction.y << ' ' << row.direction.z;
    }
}

TEST(ViewCenterPoint, FrameOfTwoDirections)
{
    double origin[3];
    double x[3];
    double y[3];
    double z[3];
    EXPECT_EQ(gr_getucs_2(origin, x, y, z, TbGePoint3d(1, 2, 3), TbGeVector3d(2, 0, 0), TbGeVector3d(1, 1, 0)), 0);
    EXPECT_EQ(origin[2], 3.0);
    EXPECT_DOUBLE_EQ(x[0], 1.0);
    EXPECT_NEAR(y[0], 0.0, 1e-15) << "y is made square to x";
    EXPECT_DOUBLE_EQ(y[1], 1.0);
    EXPECT_DOUBLE_EQ(z[2], 1.0);
    // Parallel directions give the world frame; null outputs are skipped.
    EXPECT_EQ(gr_getucs_2(nullptr, x, nullptr, z, TbGePoint3d(), TbGeVector3d(1, 0, 0), TbGeVector3d(2, 0, 0)), 0);
    EXPECT_EQ(x[0], 1.0);
    EXPECT_EQ(z[2], 1.0);
}

TEST(ViewCenterPoint, MirrorPointAboutAPlane)
{
    const double base[3] = { 0, 0, 0 };
    const double normal[3] = { 1, 0, 0 };
    const double point[3] = { 3, 4, 5 };
    double result[3] = { 0, 0, 0 };
    EXPECT_EQ(cmd_mirrorpt(base, normal, point, result), 0);
    EXPECT_EQ(result[0], -3.0);
    EXPECT_EQ(result[1], 4.0);
    EXPECT_EQ(result[2], 5.0);
    // A plane off the origin: base (0, 0, 1), normal +Z.
    const double raised[3] = { 0, 0, 1 };
    const double up[3] = { 0, 0, 1 };
    EXPECT_EQ(cmd_mirrorpt(raised, up, point, result), 0);
    EXPECT_EQ(result[2], -3.0);
    EXPECT_EQ(cmd_mirrorpt(nullptr, normal, point, result), -1);
    EXPECT_EQ(cmd_mirrorpt(base, nullptr, point, result), -1);
    EXPECT_EQ(cmd_mirrorpt(base, normal, nullptr, result), -1);
    EXPECT_EQ(cmd_mirrorpt(base, normal, point, nullptr), -1);
}
