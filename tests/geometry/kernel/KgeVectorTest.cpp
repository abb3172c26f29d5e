#include "geometry/kernel/KgeMatrix2d.h"
#include "geometry/kernel/KgeMatrix3d.h"
#include "geometry/kernel/KgePlane.h"
#include "geometry/kernel/KgePoint2d.h"
#include "geometry/kernel/KgePoint3d.h"
#include "geometry/kernel/KgeVector2d.h"
#include "geometry/kernel/KgeVector3d.h"
#include "geometry/kernel/KgeVectorFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
const KgeTol& gTol = KgeContext::gTol;

void expectNear(const KgeVector3d& v, double x, double y, double z, double eps = 1e-12)
{
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

void expectNear(const KgePoint3d& p, double x, double y, double z, double eps = 1e-12)
{
    expectNear(p.asVector(), x, y, z, eps);
}

} // namespace

TEST(KgeVector2d, AngleCoversTheAxesAndTheZeroVector)
{
    const struct {
        KgeVector2d v;
        double angle;
    } cases[] = {
        { { 0, 0 }, 1.5 * pi },
        { { 1e-11, 0 }, 1.5 * pi },
        { { -1, 0 }, pi },
        { { 1, 0 }, 0.0 },
        { { 0, -1 }, 1.5 * pi },
        { { 0, 1 }, 0.5 * pi },
        { { -1, -1 }, 1.25 * pi },
        { { -1e-11, 0 }, pi },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.v.angle(), c.angle) << c.v.x << "," << c.v.y;
}

TEST(KgeVector2d, DirectionTestsAndTheirConditions)
{
    EXPECT_TRUE(KgeVector2d(1, 0).isParallelTo(KgeVector2d(-2, 0)));
    EXPECT_FALSE(KgeVector2d(1, 0).isCodirectionalTo(KgeVector2d(-2, 0)));
    EXPECT_TRUE(KgeVector2d(1, 0).isCodirectionalTo(KgeVector2d(3, 0)));
    EXPECT_TRUE(KgeVector2d(0, 0).isParallelTo(KgeVector2d(0, 0)));
    EXPECT_FALSE(KgeVector2d(0, 0).isParallelTo(KgeVector2d(1, 0)));
    EXPECT_FALSE(KgeVector2d(1, 0).isParallelTo(KgeVector2d(1, 1e-6)));

    Kge::ErrorCondition c = Kge::kOk;
    EXPECT_FALSE(KgeVector2d(0, 0).isParallelTo(KgeVector2d(0, 0), gTol, c));
    EXPECT_EQ(c, Kge::kThisZeroLength);
    EXPECT_FALSE(KgeVector2d(1, 0).isPerpendicularTo(KgeVector2d(0, 0), gTol, c));
    EXPECT_EQ(c, Kge::kFirstArgZeroLength);
    EXPECT_TRUE(KgeVector2d(1, 0).isPerpendicularTo(KgeVector2d(0, 5), gTol, c));
    EXPECT_EQ(c, Kge::kOk);
    // The plain dot product decides perpendicularity in 2D.
    EXPECT_FALSE(KgeVector2d(1e6, 0).isPerpendicularTo(KgeVector2d(1e-12, 1)));
}

TEST(KgeVector2d, EqualityIsTheLengthOfTheDifference)
{
    EXPECT_TRUE(KgeVector2d(1, 1) == KgeVector2d(1 + 7e-11, 1 + 7e-11));
    EXPECT_FALSE(KgeVector2d(1, 1) == KgeVector2d(1 + 8e-11, 1 + 8e-11));
}

TEST(KgeVector2d, MirrorRotateAndMatrixProduct)
{
    KgeVector2d v(1, 1);
    v.mirror(KgeVector2d(0, 1));
    EXPECT_DOUBLE_EQ(v.x, 1);
    EXPECT_DOUBLE_EQ(v.y, -1);
    v.set(1, 0).rotateBy(pi / 2);
    EXPECT_NEAR(v.x, 0, 1e-15);
    EXPECT_NEAR(v.y, 1, 1e-15);
    const KgeVector2d moved = KgeMatrix2d::translation({ 5, 7 }) * KgeVector2d(1, 2);
    EXPECT_EQ(moved.x, 1);
    EXPECT_EQ(moved.y, 2);
    EXPECT_DOUBLE_EQ(KgeVector2d(1, 0).angleTo(KgeVector2d(-1, 1e-300)), pi);
    EXPECT_EQ(KgeVector2d(1e-11, 0).angleTo(KgeVector2d(0, 1)), 0.0);
}

TEST(KgeVector3d, NormalizeReportsZeroLength)
{
    Kge::ErrorCondition c = Kge::kOk;
    KgeVector3d tiny(1e-11, 0, 0);
    tiny.normalize(gTol, c);
    EXPECT_EQ(c, Kge::kThisZeroLength);
    EXPECT_EQ(tiny.x, 1e-11);
    KgeVector3d v(3, 4, 0);
    v.normalize(gTol, c);
    EXPECT_EQ(c, Kge::kOk);
    expectNear(v, 0.6, 0.8, 0);

    KgeVector3d w(1e-10, 0, 0);
    EXPECT_EQ(w.normalizeGetLength(1e-9), 0.0);
    EXPECT_EQ(w.x, 1e-10);
    KgeVector3d big(1e200, 1e200, 1e200);
    EXPECT_NEAR(big.length() / 1e200, std::sqrt(3.0), 1e-15);
    EXPECT_NEAR(big.normalizeGetLength(0), std::sqrt(3.0) * 1e200, 1e186);
    EXPECT_NEAR(big.x, 1 / std::sqrt(3.0), 1e-15);
}

TEST(KgeVector3d, ProjectAlongADirection)
{
    expectNear(KgeVector3d(1, 2, 3).project({ 0, 0, 1 }, { 0, 0, 1 }), 1, 2, 0);
    expectNear(KgeVector3d(1, 2, 3).project({ 0, 0, 1 }, { 1, 0, 0 }), 0, 0, 0);

    const struct {
        KgeVector3d n, dir;
        Kge::ErrorCondition condition;
    } failures[] = {
        { { 0, 0, 1 }, { 1, 0, 0 }, Kge::kDirectionParallelToPlane },
        { { 0, 0, 0 }, { 1, 0, 0 }, Kge::kFirstArgZeroLength },
        { { 0, 0, 1 }, { 0, 0, 0 }, Kge::kSecondArgZeroLength },
    };
    for (const auto& f : failures) {
        Kge::ErrorCondition c = Kge::kOk;
        expectNear(KgeVector3d(1, 2, 3).project(f.n, f.dir, gTol, c), 0, 0, 0);
        EXPECT_EQ(c, f.condition);
    }
    Kge::ErrorCondition c = Kge::kFirstArgZeroLength;
    expectNear(KgeVector3d(1, 2, 3).project({ 0, 0, 2 }, { 1, 0, 1 }, gTol, c), -2, 2, 0);
    EXPECT_EQ(c, Kge::kOk);

    expectNear(KgeVector3d(1, 2, 3).orthoProject({ 0, 0, 5 }), 1, 2, 0);
    expectNear(KgeVector3d(1, 2, 3).orthoProject({ 0, 0, 0 }, gTol, c), 0, 0, 0);
    EXPECT_EQ(c, Kge::kFirstArgZeroLength);
}

TEST(KgeVector3d, LargestElementPrefersTheLaterIndexOnTies)
{
    EXPECT_EQ(KgeVector3d(1, -3, 3).largestElement(), 2);
    EXPECT_EQ(KgeVector3d(2, 2, 1).largestElement(), 1);
    EXPECT_EQ(KgeVector3d(-5, 2, 1).largestElement(), 0);
    EXPECT_EQ(KgeVector3d(0, 0, 0).largestElement(), 2);
}

TEST(KgeVector3d, TransformUsesOnlyTheLinearPart)
{
    KgeVector3d v(1, 2, 3);
    KgeMatrix3d m = KgeMatrix3d::translation({ 5, 6, 7 });
    m.entry[3][2] = 4; // a projective row is ignored as well
    v.transformBy(m);
    expectNear(v, 1, 2, 3, 0);
    expectNear(KgeMatrix3d::rotation(pi / 2, { 0, 0, 1 }) * KgeVector3d(1, 0, 0), 0, 1, 0, 1e-15);
    KgeVector3d r(1, 0, 0);
    expectNear(r.rotateBy(pi / 2, { 0, 1, 0 }), 0, 0, -1, 1e-15);
}

TEST(KgeVector3d, DirectionTests)
{
    Kge::ErrorCondition c = Kge::kOk;
    EXPECT_TRUE(KgeVector3d(0, 0, 0).isPerpendicularTo(KgeVector3d(1, 2, 3), gTol, c));
    EXPECT_EQ(c, Kge::kThisZeroLength);
    EXPECT_TRUE(KgeVector3d(1, 2, 3).isPerpendicularTo(KgeVector3d(0, 0, 0), gTol, c));
    EXPECT_EQ(c, Kge::kFirstArgZeroLength);
    EXPECT_FALSE(KgeVector3d(1, 0, 0).isPerpendicularTo(KgeVector3d(1, 1, 0), gTol, c));
    EXPECT_EQ(c, Kge::kOk);

    EXPECT_TRUE(KgeVector3d(0, 0, 0).isParallelTo(KgeVector3d(0, 0, 0), gTol, c));
    EXPECT_EQ(c, Kge::kThisZeroLength);
    EXPECT_FALSE(KgeVector3d(0, 0, 0).isParallelTo(KgeVector3d(1, 0, 0)));
    EXPECT_FALSE(KgeVector3d(1, 0, 0).isParallelTo(KgeVector3d(0, 0, 0), gTol, c));
    EXPECT_EQ(c, Kge::kFirstArgZeroLength);
    EXPECT_TRUE(KgeVector3d(1, 2, 3).isParallelTo(KgeVector3d(-2, -4, -6)));
    EXPECT_FALSE(KgeVector3d(1, 2, 3).isCodirectionalTo(KgeVector3d(-2, -4, -6)));
    EXPECT_TRUE(KgeVector3d(1, 2, 3).isCodirectionalTo(KgeVector3d(2, 4, 6)));

    // Equality is componentwise in 3D.
    EXPECT_TRUE(KgeVector3d(1, 1, 1) == KgeVector3d(1 + 9e-11, 1 - 9e-11, 1 + 9e-11));
    EXPECT_FALSE(KgeVector3d(1, 1, 1) == KgeVector3d(1, 1, 1 + 2e-10));
}

TEST(KgeVector3d, AnglesMirrorAndPerpVector)
{
    EXPECT_DOUBLE_EQ(KgeVector3d(1, 0, 0).angleTo(KgeVector3d(0, -1, 0), KgeVector3d::kZAxis), 1.5 * pi);
    EXPECT_DOUBLE_EQ(KgeVector3d(1, 0, 0).angleTo(KgeVector3d(0, 1, 0), KgeVector3d::kZAxis), 0.5 * pi);
    EXPECT_EQ(KgeVector3d(1e-11, 0, 0).angleTo(KgeVector3d(0, 1, 0)), 0.0);
    KgeVector3d m(1, 1, 1);
    expectNear(m.mirror({ 0, 0, 2 }), 1, 1, -1);
    const KgeVector3d p = KgeVector3d(0.3, -2, 5).perpVector();
    EXPECT_NEAR(p.dotProduct(KgeVector3d(0.3, -2, 5)), 0, 1e-14);
    EXPECT_NEAR(p.length(), 1, 1e-15);
    KgeVector3d s(0, 3, 4);
    expectNear(s.setLength(10), 0, 6, 8);
}

TEST(KgeVector3d, PlanarConversionsUseThePlaneAxes)
{
    const KgePlane plane(KgePoint3d(1, 2, 3), KgeVector3d(2, 0, 0), KgeVector3d(0, 0, 3));
    expectNear(KgeVector3d(plane, KgeVector2d(1, 1)), 2, 0, 3);
    expectNear(KgePoint3d(plane, KgePoint2d(1, 1)), 3, 2, 6);
    const KgePoint2d back = KgePoint3d(3, 2, 6).convert2d(plane);
    EXPECT_DOUBLE_EQ(back.x, 4); // raw axes: (2, 0, 0) . (2, 0, 0)
    EXPECT_DOUBLE_EQ(back.y, 9);
    const KgeVector2d unit = KgeVector3d(0, 5, 7).convert2d(plane);
    EXPECT_DOUBLE_EQ(unit.x, 0);
    EXPECT_DOUBLE_EQ(unit.y, 7);
    EXPECT_DOUBLE_EQ(KgeVector3d(0, 0, 1).angleOnPlane(plane), 0.5 * pi);
}

TEST(KgePoint, TransformsAndComparisons)
{
    KgePoint2d p(3, 5);
    p.rotateBy(pi / 2, { 1, 1 });
    EXPECT_NEAR(p.x, -3, 1e-14);
    EXPECT_NEAR(p.y, 3, 1e-14);
    EXPECT_TRUE(KgePoint2d(0, 0).isEqualTo(KgePoint2d(0, 1e-10)));
    EXPECT_FALSE(KgePoint2d(0, 0).isEqualTo(KgePoint2d(0, 1.1e-10)));

    KgePoint3d q(1, 2, 3);
    q.transformBy(KgeMatrix3d::kIdentity);
    expectNear(q, 1, 2, 3, 0);
    KgeMatrix3d perspective;
    perspective.entry[3][2] = 1;
    perspective.entry[3][3] = 0;
    q.set(2, 4, 2).transformBy(perspective);
    expectNear(q, 1, 2, 1, 0);
    expectNear(KgePoint3d(1, 0, 0).rotateBy(pi / 2, { 0, 0, 1 }, { 1, 1, 0 }), 2, 1, 0, 1e-15);
    expectNear(KgePoint3d(1, 1, 1).scaleBy(2, { 1, 0, 0 }), 1, 2, 2, 0);
    EXPECT_TRUE(KgePoint3d(0, 0, 0) == KgePoint3d(0, 0, 1e-10));
    EXPECT_FALSE(KgePoint3d(0, 0, 0) == KgePoint3d(0, 0, 1.1e-10));

    expectNear(KgePoint3d(1, 2, 5).project(KgePlane::kXYPlane, { 1, 0, 1 }), -4, 2, 0);
    expectNear(KgePoint3d(1, 2, 5).project(KgePlane::kXYPlane, { 1, 0, 0 }), 0, 0, 0);
}

TEST(KgePoint3d, ProjectiveDivideByZeroKeepsTheAffineResult)
{
    KgeMatrix3d m;
    m.entry[3][2] = 1;
    m.entry[3][3] = 0;
    KgePoint3d p(2, 3, 0); // w = 0
    p.transformBy(m);
    expectNear(p, 2, 3, 0, 0);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST(KgeVectorFunctions, OrthoVectorAndSlowLengths)
{
    KgeVector3d out;
    ortho_vector({ 0, 0, 5 }, out);
    expectNear(out, 1, 0, 0);
    ortho_vector({ 1, 1, 0 }, out);
    expectNear(out, -std::sqrt(0.5), std::sqrt(0.5), 0, 1e-15);
    ortho_vector({ 0.02, 0, 1 }, out);
    expectNear(out, 0, 1, 0);
    ortho_vector({ 0.01, 0, 1 }, out);
    const double n = std::sqrt(1.0001);
    expectNear(out, 1 / n, 0, -0.01 / n);
    EXPECT_EQ(KgeContext::gOrthoVector, &ortho_vector);

    EXPECT_DOUBLE_EQ(KgeSlowVector3Length({ 3e200, 4e200, 0 }), 5e200);
    EXPECT_EQ(KgeSlowVector3Length({ 0, 0, 0 }), 0.0);
    EXPECT_DOUBLE_EQ(KgeSlowVector2Length({ -3e200, 4e200 }), 5e200);
    EXPECT_DOUBLE_EQ(KgeVector2d(3e200, 4e200).length(), 5e200);
}
