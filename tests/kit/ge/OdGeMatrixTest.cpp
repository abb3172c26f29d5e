#include "kit/ge/OdGeMatrix2d.h"
#include "kit/ge/OdGeMatrix3d.h"
#include "kit/ge/OdGeScale3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {
constexpr double kPi = std::numbers::pi;

void expectNear(const OdGePoint3d& a, const OdGePoint3d& b, double tol = 1e-12)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

void expectNear(const OdGeVector3d& a, const OdGeVector3d& b, double tol = 1e-12)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

std::vector<OdResult> g_reported;
void recordError(OdResult code)
{
    g_reported.push_back(code);
}

// Installs a recording error function for one test and restores the previous one.
struct ErrorRecorder {
    OdGeErrorFunc saved = OdGeContext::gErrorFunc;
    ErrorRecorder()
    {
        g_reported.clear();
        OdGeContext::gErrorFunc = recordError;
    }
    ~ErrorRecorder() { OdGeContext::gErrorFunc = saved; }
};
} // namespace

TEST(OdGeMatrix3d, LayoutAndProductOrder)
{
    const OdGeMatrix3d t = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3));
    EXPECT_EQ(t.entry[0][3], 1.0);
    EXPECT_EQ(t.entry[1][3], 2.0);
    EXPECT_EQ(t.entry[2][3], 3.0);
    EXPECT_EQ(t.entry[3][3], 1.0);
    EXPECT_EQ(t.entry[3][0], 0.0);

    // a * b applies b first: rotate (1, 0, 0) to (0, 1, 0), then move it by (1, 0, 0).
    const OdGeMatrix3d m
        = OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0)) * OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis);
    expectNear(m * OdGePoint3d(1, 0, 0), OdGePoint3d(1, 1, 0));
    // Vectors ignore the translation.
    expectNear(m * OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0));

    OdGeMatrix3d pre = OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis);
    pre.preMultBy(OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0)));
    EXPECT_TRUE(pre.isEqualTo(m, OdGeTol(1e-15)));
    OdGeMatrix3d post = OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0));
    post *= OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis);
    EXPECT_TRUE(post.isEqualTo(m, OdGeTol(1e-15)));
}

TEST(OdGeMatrix3d, RotationScalingAboutACenter)
{
    const OdGePoint3d c(1, 1, 5);
    // A quarter turn about the x axis through c.
    expectNear(OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d(2, 0, 0), c) * OdGePoint3d(3, 1, 6), OdGePoint3d(3, 0, 5));
    expectNear(OdGeMatrix3d::rotation(kPi, OdGeVector3d(1, 1, 0), OdGePoint3d::kOrigin) * OdGePoint3d(1, 0, 0),
        OdGePoint3d(0, 1, 0));
    expectNear(OdGeMatrix3d::scaling(OdGeScale3d(2, 3, 4), c) * OdGePoint3d(2, 2, 6), OdGePoint3d(3, 4, 9));
    expectNear(OdGeMatrix3d::scaling(2.0, c) * c, c);
}

TEST(OdGeMatrix3d, InverseRoundTripsAndSingularIsReported)
{
    OdGeMatrix3d m = OdGeMatrix3d::translation(OdGeVector3d(4, -2, 7))
        * OdGeMatrix3d::rotation(0.7, OdGeVector3d(1, 2, 3), OdGePoint3d(1, 0, 0))
        * OdGeMatrix3d::scaling(OdGeScale3d(2, 0.5, 3));
    EXPECT_TRUE((m * m.inverse()).isEqualTo(OdGeMatrix3d::kIdentity, OdGeTol(1e-12)));
    EXPECT_TRUE((m.inverse() * m).isEqualTo(OdGeMatrix3d::kIdentity, OdGeTol(1e-12)));
    // A projective matrix inverts too.
    m.entry[3][2] = 0.25;
    EXPECT_TRUE((m * m.inverse()).isEqualTo(OdGeMatrix3d::kIdentity, OdGeTol(1e-12)));

    ErrorRecorder recorder;
    const OdGeMatrix3d singular = OdGeMatrix3d::scaling(OdGeScale3d(1, 0, 1));
    EXPECT_EQ(singular.det(), 0.0);
    EXPECT_TRUE(singular.inverse().isEqualTo(OdGeMatrix3d::kIdentity));
    ASSERT_EQ(g_reported.size(), 1u);
    EXPECT_EQ(g_reported[0], eDegenerateGeometry);
    OdGeMatrix3d out = OdGeMatrix3d::translation(OdGeVector3d(9, 9, 9));
    EXPECT_FALSE(OdGeMatrix3d::scaling(0.05).inverse(out, 1e-3)); // det 1.25e-4
    EXPECT_EQ(out.entry[0][3], 9.0);
    EXPECT_TRUE(OdGeMatrix3d::scaling(0.05).inverse(out, 1e-300));
    EXPECT_NEAR(out.entry[0][0], 20.0, 1e-12);
}

TEST(OdGeMatrix3d, CoordSystemRoundTripAndTolerance)
{
    const OdGePoint3d origin(10, 20, 30);
    const OdGeVector3d x(0, 1, 0), y(-1, 0, 0), z(0, 0, 1);
    OdGeMatrix3d m;
    m.setCoordSystem(origin, x, y, z);
    expectNear(m * OdGePoint3d(1, 2, 3), OdGePoint3d(8, 21, 33));
    OdGePoint3d o2;
    OdGeVector3d x2, y2, z2;
    m.getCoordSystem(o2, x2, y2, z2);
    expectNear(o2, origin);
    expectNear(x2, x);
    expectNear(y2, y);
    expectNear(z2, z);
    expectNear(m.inverse() * OdGePoint3d(8, 21, 33), OdGePoint3d(1, 2, 3));

    // The world system is the identity; the comparison tolerance bounds every entry.
    OdGeMatrix3d world;
    world.setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
    EXPECT_TRUE(world.isEqualTo(OdGeMatrix3d::kIdentity, OdGeContext::gTol));
    world.entry[1][3] = 1e-11;
    EXPECT_TRUE(world.isEqualTo(OdGeMatrix3d::kIdentity, OdGeContext::gTol));
    world.entry[1][3] = 1e-9;
    EXPECT_FALSE(world.isEqualTo(OdGeMatrix3d::kIdentity, OdGeContext::gTol));
    EXPECT_TRUE(world.isEqualTo(OdGeMatrix3d::kIdentity, OdGeTol(1e-8)));
}

TEST(OdGeMatrix3d, ArbitraryAxisFollowsTheExchangeFormatRule)
{
    const double s = 1.0 / std::sqrt(2.0);
    const struct {
        OdGeVector3d normal;
        OdGeVector3d xAxis;
        OdGeVector3d yAxis;
    } cases[] = {
        { { 0, 0, 1 }, { 1, 0, 0 }, { 0, 1, 0 } },
        { { 0, 0, -1 }, { -1, 0, 0 }, { 0, 1, 0 } }, // the mirrored extrusion of 2D entities
        { { 0, 0, 5 }, { 1, 0, 0 }, { 0, 1, 0 } }, // the normal's length does not matter
        { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } },
        { { 0, 1, 0 }, { -1, 0, 0 }, { 0, 0, 1 } },
        { { 0, -1, 0 }, { 1, 0, 0 }, { 0, 0, 1 } },
        { { 1, 1, 0 }, { -s, s, 0 }, { 0, 0, 1 } },
        // While x and y of the unit normal are below 1/64 the world y axis is the reference, above
        // it the world z axis.
        { { 0.01, 0, 1 }, OdGeVector3d(1, 0, -0.01).normal(), OdGeVector3d(0, 1, 0) },
        { { 1.0 / 64, 0, 1 }, OdGeVector3d(1, 0, -1.0 / 64).normal(), OdGeVector3d(0, 1, 0) },
        { { 0.02, 0, 1 }, OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0.02).normal() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normal.x << "," << c.normal.y << "," << c.normal.z);
        const OdGeMatrix3d p2w = OdGeMatrix3d::planeToWorld(c.normal);
        expectNear(p2w.getCsXAxis(), c.xAxis);
        expectNear(p2w.getCsYAxis(), c.yAxis);
        expectNear(p2w.getCsZAxis(), c.normal.normal());
        expectNear(p2w.getCsOrigin(), OdGePoint3d::kOrigin);
        EXPECT_TRUE((OdGeMatrix3d::worldToPlane(c.normal) * p2w).isEqualTo(OdGeMatrix3d::kIdentity, OdGeTol(1e-14)));
    }
    // An OCS point of a slanted normal reaches world coordinates and comes back.
    const OdGeVector3d n(0.3, -0.4, 0.866);
    const OdGePoint3d ocs(2, 3, 4);
    const OdGePoint3d wcs = OdGeMatrix3d::planeToWorld(n) * ocs;
    expectNear(OdGeMatrix3d::worldToPlane(n) * wcs, ocs);

    ErrorRecorder recorder;
    EXPECT_TRUE(OdGeMatrix3d::planeToWorld(OdGeVector3d::kIdentity).isEqualTo(OdGeMatrix3d::kIdentity));
    EXPECT_EQ(g_reported, std::vector<OdResult> { eInvalidInput });
}

TEST(OdGeMatrix2d, RotationScalingProductAndInverse)
{
    const OdGePoint2d c(2, 1);
    OdGePoint2d p(3, 1);
    p.transformBy(OdGeMatrix2d::rotation(kPi / 2, c));
    EXPECT_NEAR(p.x, 2, 1e-15);
    EXPECT_NEAR(p.y, 2, 1e-15);
    p = OdGeMatrix2d::scaling(3, c) * OdGePoint2d(3, 2);
    EXPECT_NEAR(p.x, 5, 1e-15);
    EXPECT_NEAR(p.y, 4, 1e-15);

    // Undoing a pattern's scale 2 and angle 30 degrees: scale by 1/2, then rotate by -30 degrees.
    const double a = kPi / 6;
    const OdGeMatrix2d undo = OdGeMatrix2d::rotation(-a) * OdGeMatrix2d::scaling(0.5);
    const OdGePoint2d base = OdGePoint2d(2 * std::cos(a), 2 * std::sin(a)).transformBy(undo);
    EXPECT_NEAR(base.x, 1, 1e-15);
    EXPECT_NEAR(base.y, 0, 1e-15);

    const OdGeMatrix2d m
        = OdGeMatrix2d::translation(OdGeVector2d(5, -3)) * OdGeMatrix2d::rotation(1.1, c) * OdGeMatrix2d::scaling(0.2);
    EXPECT_TRUE((m * m.inverse()).isEqualTo(OdGeMatrix2d::kIdentity, OdGeTol(1e-12)));
    // Vectors take the linear part only.
    const OdGeVector2d v = OdGeMatrix2d::translation(OdGeVector2d(5, 0)) * OdGeVector2d(1, 0);
    EXPECT_EQ(v.x, 1.0);
    EXPECT_EQ(v.y, 0.0);

    OdGeMatrix2d cs;
    cs.setCoordSystem(OdGePoint2d(1, 1), OdGeVector2d(0, 2), OdGeVector2d(-2, 0));
    p = cs * OdGePoint2d(1, 1);
    EXPECT_NEAR(p.x, -1, 1e-15);
    EXPECT_NEAR(p.y, 3, 1e-15);
}
