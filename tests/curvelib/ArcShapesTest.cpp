/*
 * Checks the curves and points that KvTyQx derives from an arc: offsets, tangent points, feet of
 * normals, extensions and projections. New curves come back as raw pointers that the caller owns,
 * so each is put into a unique_ptr at once. Type tells which class lies behind a KvQx (4 is a
 * KvTyQx) and is checked before a downcast.
 */
#include "curvelib/KvPm.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvZx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kFull = KvTyQx::kFullTurn;
constexpr double kQuarter = KvTyQx::kQuarterTurn;

// Centred on the origin and counterclockwise, so the parameter is the polar angle.
KvTyQx Circle(double r, double s = 0, double e = kFull)
{
    return KvTyQx(Kv3D(), Kv3D(r, 0, 0), Kv3D(0, r, 0), s, e);
}

} // namespace

TEST(EllipticalArcShapes, Offsets)
{
    const KvTyQx counterClockwise = Circle(1);
    const KvTyQx clockwise(Kv3D(), Kv3D(1, 0, 0), Kv3D(0, -1, 0), 0, kFull);
    struct Case {
        const KvTyQx* arc;
        double radius;
    };
    // A positive distance moves the curve to the left of its direction of travel: inwards for the
    // counterclockwise circle, 1 - 0.5, and outwards for the clockwise one, 1 + 0.5.
    for (const Case& c : { Case { &counterClockwise, 0.5 }, Case { &clockwise, 1.5 } }) {
        KvQx* out = nullptr;
        ASSERT_EQ(c.arc->Offset(0.5, out, nullptr), 0);
        std::unique_ptr<KvQx> offset(out);
        ASSERT_EQ(offset->Type(), 4);
        EXPECT_NEAR(static_cast<KvTyQx*>(offset.get())->Radius(), c.radius, 1e-12);
    }
    KvTyQx circle = Circle(1);
    // Inward offsets are admitted up to and including the radius, and anything beyond gives 2105.
    // Outward ones, negative here, have no such limit.
    EXPECT_EQ(circle.AdmitOffset(1.0, 0, nullptr), 0);
    EXPECT_EQ(circle.AdmitOffset(1.0000001, 0, nullptr), 2105);
    EXPECT_EQ(circle.AdmitOffset(-5, 0, nullptr), 0);

    const KvTyQx ellipse(Kv3D(), Kv3D(2, 0, 0), Kv3D(0, 1, 0), 0, kFull);
    KvQx* out = nullptr;
    ASSERT_EQ(ellipse.Offset(0.5, out, nullptr), 0);
    std::unique_ptr<KvQx> general(out);
    // The offset of an ellipse is not itself an ellipse, so a curve of another type comes back.
    EXPECT_EQ(general->Type(), 11);
    Kv3D P;
    ASSERT_EQ(general->CalcParam(0, P), 0);
    EXPECT_NEAR(P.x, 1.5, 1e-12);
}

TEST(EllipticalArcShapes, TangentsAndFeet)
{
    KvTyQx circle = Circle(1);
    double t = 0;
    ASSERT_EQ(circle.TangentThru(Kv3D(2, 0, 0), 1, t), 0);
    // The tangent from distance 2 touches the unit circle where cos t = 1 / 2. The sign of the
    // second argument picks the touching point at 60 or at 300 degrees.
    EXPECT_NEAR(t, std::acos(0.5), 1e-12);
    ASSERT_EQ(circle.TangentThru(Kv3D(2, 0, 0), -1, t), 0);
    EXPECT_NEAR(t, kFull - std::acos(0.5), 1e-12);
    EXPECT_EQ(circle.TangentThru(Kv3D(), 1, t), -1);
    const long far = circle.TangentThru(Kv3D(2, 0, 0), 1e300, t);
    // For so large an argument only an orderly return is required, and t is not looked at.
    EXPECT_TRUE(far == 0 || far == 14);

    // The foot of the normal from (3, 1) on the ellipse (2, 1), at three scales.
    for (const double scale : { 1.0, 1000.0, 0.001 }) {
        const KvTyQx ellipse(Kv3D(), Kv3D(2 * scale, 0, 0), Kv3D(0, scale, 0), 0, kFull);
        const Kv3D P(3 * scale, scale, 0);
        Kv3D foot;
        ASSERT_EQ(ellipse.PerpendicularThru(P, P, foot, t), 0) << scale;
        // t is the foot's angle; its parameter on the ellipse follows from its coordinates.
        EXPECT_NEAR(t, std::atan2(foot.y, foot.x), 1e-12);
        // Dividing each coordinate by its semi-axis turns the foot into the ellipse's own
        // parameter, which differs from the polar angle t.
        const double u = std::atan2(foot.y / scale, foot.x / (2 * scale));
        Kv3D Q;
        Kv3D D;
        ellipse.CalcParam(u, Q, D);
        EXPECT_NEAR((Q - foot).Norm() / scale, 0, 1e-9) << scale;
        // The line to the foot must be square to the tangent. Both factors grow with the scale,
        // hence the division by its square.
        EXPECT_NEAR(((P - foot) * D) / (scale * scale), 0, 1e-9) << scale;
        double nearest = 1e30;
        // Sampling the whole ellipse shows that the foot is the nearest point and not the normal
        // on the far side. The samples only come close to the foot, so the tolerance is wider.
        for (int k = 0; k < 200000; ++k) {
            Kv3D S;
            ellipse.CalcParam(k * kFull / 200000, S);
            nearest = std::fmin(nearest, (P - S).Norm());
        }
        EXPECT_NEAR((P - foot).Norm() / scale, nearest / scale, 1e-6) << scale;
    }
}

TEST(EllipticalArcShapes, ExtensionAndProjection)
{
    KvTyQx quarter = Circle(1, 0, kQuarter);
    unsigned char which = 9;
    // Lies at angle 2 but off the circle, so only its direction can decide how far the arc
    // extends.
    const Kv3D atTwo(std::cos(2.0) * 1.5, std::sin(2.0) * 1.5, 0);
    // Kept because ExtendTo changes the arc it is called on.
    const KvTyQx before = quarter;
    // Only the added piece is returned, from the old end to angle 2.
    std::unique_ptr<KvTyQx> piece(quarter.GetExtensionCurve(atTwo, nullptr));
    ASSERT_TRUE(piece);
    EXPECT_NEAR(piece->startparam(), kQuarter, 1e-12);
    EXPECT_NEAR(piece->endParam(), 2, 1e-12);
    EXPECT_EQ(quarter.ExtendTo(atTwo, which), 1);
    // 0 means that the end was moved; the 9 set at first shows that the value was really written.
    EXPECT_EQ(which, 0);
    EXPECT_NEAR(quarter.endParam(), 2, 1e-12);
    KvTyQx unchanged = before;
    // Angle 1 already lies within the quarter, so nothing changes.
    EXPECT_EQ(unchanged.ExtendTo(Kv3D(std::cos(1.0), std::sin(1.0), 0), which), 0);
    EXPECT_EQ(unchanged.endParam(), kQuarter);
    KvTyQx closed = Circle(1);
    EXPECT_EQ(closed.ExtendTo(atTwo, which), 0);

    const KvPm xy;
    const Kv3X inPlane(1, 0, 0);
    // This direction lies in the target plane, so there is no projection.
    EXPECT_EQ(quarter.ProjectTo(xy, &inPlane, false), nullptr);
    // A circle in the XZ plane seen from above is a segment of its diameter.
    const KvTyQx standing(Kv3D(1, 2, 3), Kv3D(2, 0, 0), Kv3D(0, 0, 2), 0, kFull);
    const Kv3X down(0, 0, -1);
    std::unique_ptr<KvQx> edge(standing.ProjectTo(xy, &down, false));
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->Type(), 0);
    double length = 0;
    edge->Length(length);
    // The radius is 2, so the diameter is 4.
    EXPECT_NEAR(length, 4, 1e-3);
    // An arc in the XY plane projected along Z stays the same arc.
    const KvTyQx flat(Kv3D(1, 1, 0), Kv3D(2, 0, 0), Kv3D(0, 1, 0), 0.3, 2);
    std::unique_ptr<KvQx> same(flat.ProjectTo(xy, &down, false));
    ASSERT_TRUE(same);
    ASSERT_EQ(same->Type(), 4);
    // Equal points at equal parameters show that the parameter range is kept as well as the shape.
    for (const double s : { 0.3, 1.0, 2.0 }) {
        Kv3D a;
        Kv3D b;
        flat.CalcParam(s, a);
        same->CalcParam(s, b);
        EXPECT_NEAR((a - b).Norm(), 0, 1e-12);
    }

    KvTyQx arc = Circle(2, 0, 2);
    const double tol = 0.01;
    double t = 0;
    const Kv3X up(0, 0, 1);
    // The point is 0.005 outside the arc, within the tolerance of 0.01; the one tested last is
    // 0.02 away and misses.
    EXPECT_TRUE(arc.pointTest(Kv3D(std::cos(1.0), std::sin(1.0), 0) * (2 + 0.5 * tol), up, tol, t));
    EXPECT_NEAR(t, 1, 1e-6);
    EXPECT_FALSE(arc.pointTest(Kv3D(std::cos(1.0), std::sin(1.0), 0) * (2 + 2 * tol), up, tol, t));
}
