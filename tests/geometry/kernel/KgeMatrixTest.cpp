#include "geometry/kernel/KgeLine.h"
#include "geometry/kernel/KgeLine3d.h"
#include "geometry/kernel/KgeMatrix2d.h"
#include "geometry/kernel/KgeMatrix3d.h"
#include "geometry/kernel/KgePlane.h"
#include "geometry/kernel/KgeScale3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

void expectRows(const KgeMatrix2d& m, std::initializer_list<double> rows, double eps = 1e-12)
{
    const double* want = rows.begin();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m.entry[i][j], want[3 * i + j], eps) << "entry " << i << "," << j;
}

void expectNear(const KgeMatrix3d& a, const KgeMatrix3d& b, double eps = 1e-12)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(a.entry[i][j], b.entry[i][j], eps) << "entry " << i << "," << j;
}

void expectNear(const KgePoint3d& p, double x, double y, double z, double eps = 1e-12)
{
    EXPECT_NEAR(p.x, x, eps);
    EXPECT_NEAR(p.y, y, eps);
    EXPECT_NEAR(p.z, z, eps);
}

KgeMatrix3d diagonal(double a, double b, double c)
{
    KgeMatrix3d m;
    m.entry[0][0] = a;
    m.entry[1][1] = b;
    m.entry[2][2] = c;
    return m;
}

KgeMatrix3d withColumns(const KgeVector3d& x, const KgeVector3d& y, const KgeVector3d& z)
{
    KgeMatrix3d m;
    return m.setCoordSystem(KgePoint3d::kOrigin, x, y, z);
}

} // namespace

TEST(KgeMatrix2d, RotationKeepsItsCenter)
{
    const KgeMatrix2d r = KgeMatrix2d::rotation(pi / 2, { 3, 5 });
    expectRows(r, { 0, -1, 8, 1, 0, 2, 0, 0, 1 });
    const KgePoint2d c = r * KgePoint2d(3, 5);
    EXPECT_NEAR(c.x, 3, 1e-12);
    EXPECT_NEAR(c.y, 5, 1e-12);
}

TEST(KgeMatrix2d, MirroringInLinesAndPoints)
{
    const KgePoint2d p = KgeMatrix2d::mirroring(KgeLine({ 1, 1 }, KgeVector2d(1, 1))) * KgePoint2d(1, 0);
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
    expectRows(KgeMatrix2d::mirroring(KgeLine({ 0, 2 }, KgeVector2d(1, 0))), { 1, 0, 0, 0, -1, 4, 0, 0, 1 });
    // A steep line that crosses the X axis away from the origin.
    const KgeMatrix2d m = KgeMatrix2d::mirroring(KgeLine({ 3, -1 }, KgeVector2d(0, 2)));
    expectRows(m, { -1, 0, 6, 0, 1, 0, 0, 0, 1 });
    expectRows(KgeMatrix2d::mirroring(KgePoint2d(1, 2)), { -1, 0, 2, 0, -1, 4, 0, 0, 1 });
}

TEST(KgeMatrix2d, InverseOfASingularBlockIsTheIdentity)
{
    KgeMatrix2d m;
    m.entry[0][0] = 1;
    m.entry[0][1] = 2;
    m.entry[1][0] = 2;
    m.entry[1][1] = 4;
    m.entry[0][2] = 7;
    EXPECT_TRUE(m.inverse() == KgeMatrix2d::kIdentity);
    EXPECT_TRUE(m.isSingular());

    const KgeMatrix2d a = KgeMatrix2d::translation({ 3, -2 }) * KgeMatrix2d::rotation(0.7) * KgeMatrix2d::scaling(2.5);
    EXPECT_TRUE((a * a.inverse()).isEqualTo(KgeMatrix2d::kIdentity));
    KgeMatrix2d b = a;
    b.entry[2][0] = 9; // the affine inverse resets the bottom row
    b.invert();
    EXPECT_TRUE(b.isEqualTo(a.inverse()));
    EXPECT_FALSE(a.isSingular());
}

TEST(KgeMatrix2d, ProductsMayUseTheMatrixItself)
{
    const KgeMatrix2d t = KgeMatrix2d::translation({ 1, 0 });
    KgeMatrix2d m = KgeMatrix2d::rotation(pi / 2);
    m.preMultBy(t);
    const KgePoint2d p = m * KgePoint2d(1, 0); // rotation first
    EXPECT_NEAR(p.x, 1, 1e-15);
    EXPECT_NEAR(p.y, 1, 1e-15);
    KgeMatrix2d sq = KgeMatrix2d::rotation(pi / 4);
    sq *= sq;
    EXPECT_TRUE(sq.isEqualTo(KgeMatrix2d::rotation(pi / 2)));
    sq.setToProduct(sq, sq);
    EXPECT_TRUE(sq.isEqualTo(KgeMatrix2d::rotation(pi)));
}

TEST(KgeMatrix2d, ConformalMapsWriteTheirParameters)
{
    double scale = 0, angle = 0;
    bool mirror = true;
    KgeVector2d reflex(9, 9);
    EXPECT_TRUE((KgeMatrix2d::rotation(0.5) * KgeMatrix2d::scaling(2)).isConformal(scale, angle, mirror, reflex));
    EXPECT_DOUBLE_EQ(scale, 2);
    EXPECT_NEAR(angle, 0.5, 1e-15);
    EXPECT_FALSE(mirror);
    EXPECT_TRUE(reflex == KgeVector2d::kIdentity);

    KgeMatrix2d d;
    d.entry[1][1] = 2;
    scale = 0;
    EXPECT_FALSE(d.isConformal(scale, angle, mirror, reflex));
    EXPECT_EQ(scale, 2);

    // Mirroring in the line at 30 degrees, scaled by 3.
    const KgeMatrix2d m = KgeMatrix2d::scaling(3)
        * KgeMatrix2d::mirroring(KgeLine({ 0, 0 }, KgeVector2d(std::cos(pi / 6), std::sin(pi / 6))));
    EXPECT_TRUE(m.isConformal(scale, angle, mirror, reflex));
    EXPECT_NEAR(scale, 3, 1e-12);
    EXPECT_TRUE(mirror);
    EXPECT_NEAR(angle, pi / 3, 1e-12);
    EXPECT_NEAR(reflex.x, std::cos(pi / 6), 1e-12);
    EXPECT_NEAR(reflex.y, std::sin(pi / 6), 1e-12);

    KgeMatrix2d shear;
    shear.entry[0][1] = 1;
    scale = 7;
    EXPECT_FALSE(shear.isConformal(scale, angle, mirror, reflex));
    EXPECT_EQ(scale, 7);
    EXPECT_FALSE(shear.isScaledOrtho());
    EXPECT_TRUE(d.isScaledOrtho());
    EXPECT_FALSE(d.isUniScaledOrtho());
    EXPECT_TRUE(KgeMatrix2d::rotation(1).isUniScaledOrtho());
}

TEST(KgeMatrix2d, CoordinateSystems)
{
    const KgeMatrix2d m = KgeMatrix2d::alignCoordSys({ 1, 1 }, { 1, 0 }, { 0, 1 }, { 5, 5 }, { 0, 2 }, { -2, 0 });
    const KgePoint2d p = m * KgePoint2d(2, 1); // (1, 0) in the first system
    EXPECT_NEAR(p.x, 5, 1e-12);
    EXPECT_NEAR(p.y, 7, 1e-12);
    KgePoint2d o;
    KgeVector2d x, y;
    m.getCoordSystem(o, x, y);
    EXPECT_DOUBLE_EQ(m.scale(), 2);
    expectRows(m.transpose().transpose(),
        { m.entry[0][0], m.entry[0][1], m.entry[0][2], m.entry[1][0], m.entry[1][1], m.entry[1][2], 0, 0, 1 });
    EXPECT_TRUE(KgeVector2d(4, 5) == KgeMatrix2d(KgeVector2d(4, 5)).translation());
}

TEST(KgeMatrix3d, RotationOutsideTheRangeIsTheIdentity)
{
    for (double angle : { 1e-11, -1e-11, 2e10 })
        EXPECT_TRUE(KgeMatrix3d::rotation(angle, { 1, 2, 3 }, { 4, 5, 6 }) == KgeMatrix3d::kIdentity) << angle;
    // About the vertical line through (1, 0, 0), for an axis of any length.
    const KgeMatrix3d r = KgeMatrix3d::rotation(0.5, { 0, 0, 2 }, { 1, 0, 0 });
    expectNear(r * KgePoint3d(1, 0, 7), 1, 0, 7);
    expectNear(r * KgePoint3d(2, 0, 0), 1 + std::cos(0.5), std::sin(0.5), 0);
    // Right-handed about a skew axis: a third of a turn about (1, 1, 1) cycles the axes.
    const KgeMatrix3d cycle = KgeMatrix3d::rotation(2 * pi / 3, { 1, 1, 1 });
    expectNear(cycle * KgePoint3d(1, 0, 0), 0, 1, 0);
    expectNear(cycle * KgePoint3d(0, 0, 1), 1, 0, 0);
}

TEST(KgeMatrix3d, PlaneToWorldFollowsTheArbitraryAxisRule)
{
    const KgeVector3d n1 = KgeVector3d(0.01, 0.001, 1).normal();
    const KgeMatrix3d a = KgeMatrix3d::planeToWorld(KgeVector3d(0.01, 0.001, 1));
    const KgeVector3d x1 = KgeVector3d::kYAxis.crossProduct(n1).normal();
    EXPECT_TRUE(a.getCsXAxis().isEqualTo(x1, KgeTol(1e-14, 1e-14)));
    EXPECT_TRUE(a.getCsYAxis().isEqualTo(n1.crossProduct(x1), KgeTol(1e-14, 1e-14)));
    EXPECT_TRUE(a.getCsZAxis().isEqualTo(n1, KgeTol(1e-14, 1e-14)));

    const KgeVector3d n2 = KgeVector3d(0.02, 0, 1).normal();
    const KgeMatrix3d b = KgeMatrix3d::planeToWorld(KgeVector3d(0.02, 0, 1));
    EXPECT_TRUE(b.getCsXAxis().isEqualTo(KgeVector3d::kZAxis.crossProduct(n2).normal(), KgeTol(1e-14, 1e-14)));
    expectNear(KgeMatrix3d::planeToWorld(KgeVector3d(1, 0, 0)), withColumns({ 0, 1, 0 }, { 0, 0, 1 }, { 1, 0, 0 }));
    expectNear(KgeMatrix3d::worldToPlane(KgeVector3d(0.3, -2, 1)) * KgeMatrix3d::planeToWorld(KgeVector3d(0.3, -2, 1)),
        KgeMatrix3d::kIdentity);
}

TEST(KgeMatrix3d, MirroringInPlanesLinesAndPoints)
{
    EXPECT_TRUE(KgeMatrix3d::mirroring(KgePlane::kXYPlane) == diagonal(1, 1, -1));
    EXPECT_TRUE(KgeMatrix3d::mirroring(KgePlane::kYZPlane) == diagonal(-1, 1, 1));
    EXPECT_TRUE(KgeMatrix3d::mirroring(KgePlane::kZXPlane) == diagonal(1, -1, 1));
    const KgePlane xy(KgePoint3d(0, 0, 0), KgeVector3d(0, 0, 1));
    expectNear(KgeMatrix3d::mirroring(xy), diagonal(1, 1, -1));
    const KgePlane shifted(KgePoint3d(0, 0, 2), KgeVector3d(0, 0, 3));
    expectNear(KgeMatrix3d::mirroring(shifted) * KgePoint3d(1, 2, 5), 1, 2, -1);

    const KgeMatrix3d half = KgeMatrix3d::mirroring(KgeLine3d::kXAxis);
    expectNear(half * KgePoint3d(0, 1, 0), 0, -1, 0);
    expectNear(half * KgePoint3d(0, 0, 1), 0, 0, -1);
    expectNear(half * KgePoint3d(3, 0, 0), 3, 0, 0);
    const KgeMatrix3d offAxis = KgeMatrix3d::mirroring(KgeLine3d(KgePoint3d(1, 1, 0), KgeVector3d(0, 0, 5)));
    expectNear(offAxis * KgePoint3d(2, 1, 4), 0, 1, 4);

    expectNear(KgeMatrix3d::mirroring(KgePoint3d(1, 2, 3)) * KgePoint3d(0, 0, 0), 2, 4, 6);
}

TEST(KgeMatrix3d, ProjectionOntoAPlane)
{
    const KgePlane z2(KgePoint3d(0, 0, 2), KgeVector3d(0, 0, 1));
    expectNear(KgeMatrix3d::projection(z2, { 0, 0, 1 }) * KgePoint3d(3, -2, 5), 3, -2, 2);
    expectNear(KgeMatrix3d::projection(z2, { 1, 0, 1 }) * KgePoint3d(3, -2, 5), 0, -2, 2);

    KgeMatrix3d reused = KgeMatrix3d::rotation(1, { 1, 2, 3 });
    reused.entry[3][1] = 5;
    reused.setToProjection(z2, { 0, 0, 1 });
    expectNear(reused, KgeMatrix3d::projection(z2, { 0, 0, 1 }), 0);
    EXPECT_EQ(reused.entry[3][1], 0);
    EXPECT_EQ(reused.entry[3][3], 1);

    // No projection exists along a direction that lies in the plane.
    const KgeMatrix3d none = KgeMatrix3d::projection(z2, { 1, 0, 0 });
    EXPECT_TRUE(none == KgeMatrix3d::kIdentity);
}

TEST(KgeMatrix3d, InverseAndSingularity)
{
    const KgeMatrix3d a = KgeMatrix3d::translation({ 1, 2, 3 }) * KgeMatrix3d::rotation(0.3, { 1, -1, 2 })
        * KgeMatrix3d::scaling(KgeScale3d(2, 3, 4), { 1, 1, 1 });
    expectNear(a * a.inverse(), KgeMatrix3d::kIdentity);
    KgeMatrix3d r = diagonal(5, 5, 5);
    EXPECT_FALSE(KgeMatrix3d::scaling(0.05).inverse(r, 1e-3));
    EXPECT_TRUE(r == diagonal(5, 5, 5));
    EXPECT_TRUE(KgeMatrix3d::scaling(0.05).inverse(r, 1e-300));
    EXPECT_NEAR(r.entry[0][0], 20, 1e-12);
    EXPECT_TRUE(withColumns({ 1, 0, 0 }, { 2, 0, 0 }, { 0, 0, 1 }).inverse() == KgeMatrix3d::kIdentity);
    EXPECT_TRUE(KgeMatrix3d::scaling(1e-3).inverse(KgeTol(1e-10, 1e-8)) == KgeMatrix3d::kIdentity);

    const struct {
        KgeMatrix3d m;
        bool singular;
    } cases[] = {
        { withColumns({ 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 }), true }, // coplanar, pairwise non-parallel
        { withColumns({ 1, 0, 0 }, { 2, 0, 0 }, { 0, 0, 1 }), true }, // parallel pair
        { withColumns({ 1, 0, 0 }, { 0, 0, 0 }, { 0, 0, 1 }), true }, // zero column
        { withColumns({ 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 1e-3 }), false },
        { KgeMatrix3d::scaling(1e-4), false }, // small but regular
        { a, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.m.isSingular(), c.singular) << c.m.entry[2][2];
}

TEST(KgeMatrix3d, Classification)
{
    KgeMatrix3d p;
    p.entry[3][1] = 0.5;
    EXPECT_TRUE(p.isPerspective());
    p.entry[3][1] = 0;
    p.entry[3][3] = 7;
    EXPECT_FALSE(p.isPerspective());

    const KgeMatrix3d r = KgeMatrix3d::rotation(0.4, { 1, 2, 3 }) * KgeMatrix3d::scaling(3);
    EXPECT_TRUE(r.isUniScaledOrtho());
    EXPECT_TRUE(r.isScaledOrtho());
    EXPECT_NEAR(r.scale(), 3, 1e-12);
    const KgeMatrix3d s = KgeMatrix3d::scaling(KgeScale3d(1, 2, -5));
    EXPECT_TRUE(s.isScaledOrtho());
    EXPECT_FALSE(s.isUniScaledOrtho());
    EXPECT_EQ(s.norm(), 5);
    EXPECT_EQ(s.det(), -10);

    KgeMatrix3d z;
    z.entry[0][1] = 5e-11;
    z.entry[0][2] = 2e-10;
    z.entry[3][0] = -1e-10;
    z.validateZero(KgeTol(1e-10, 1e-10));
    EXPECT_EQ(z.entry[0][1], 0);
    EXPECT_EQ(z.entry[0][2], 2e-10);
    EXPECT_EQ(z.entry[3][0], 0);
}

TEST(KgeMatrix3d, AlignCoordSysAndFrames)
{
    const KgeMatrix3d m = KgeMatrix3d::alignCoordSys(
        { 1, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { 0, 0, 5 }, { 0, 1, 0 }, { -1, 0, 0 }, { 0, 0, 1 });
    expectNear(m * KgePoint3d(2, 0, 0), 0, 1, 5);
    KgePoint3d o;
    KgeVector3d x, y, z;
    m.getCoordSystem(o, x, y, z);
    EXPECT_TRUE(x == KgeVector3d(0, 1, 0));
    EXPECT_TRUE(m.transpose().transpose() == m);
    EXPECT_TRUE(KgeMatrix3d(KgeVector3d(1, 2, 3)).translation() == KgeVector3d(1, 2, 3));
}

TEST(KgeMatrix3d, ConvertToLocal)
{
    KgeVector3d normal(0, 0, 1);
    double elevation = 2;
    const KgeMatrix2d m = KgeMatrix3d::translation({ 3, 4, 5 }).convertToLocal(normal, elevation);
    expectRows(m, { 1, 0, 3, 0, 1, 4, 0, 0, 1 });
    EXPECT_TRUE(normal == KgeVector3d(0, 0, 1));
    EXPECT_DOUBLE_EQ(elevation, 7);

    // A half-turn about the X axis flips the normal; the 2D map then mirrors y.
    normal.set(0, 0, 1);
    elevation = 1;
    const KgeMatrix2d flipped = KgeMatrix3d::mirroring(KgeLine3d::kXAxis).convertToLocal(normal, elevation);
    EXPECT_TRUE(normal == KgeVector3d(0, 0, -1));
    EXPECT_NEAR(elevation, 1, 1e-12);
    const KgePoint2d p = flipped * KgePoint2d(2, 3);
    // World (2, 3, 1) goes to (2, -3, -1); in the system of normal (0, 0, -1) its x axis is (-1, 0, 0).
    EXPECT_NEAR(p.x, -2, 1e-12);
    EXPECT_NEAR(p.y, -3, 1e-12);
}
