#include "curvelib/Kv3X.h"
#include "curvelib/KvDSz.h"
#include "curvelib/KvFS.h"
#include "curvelib/KvFw.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double kHalfPi = std::acos(0.0);

Kv3D imageOf(const KvBianH& t, const Kv3D& p)
{
    Kv3D out;
    EXPECT_EQ(t.DoPoint(p, out), 0);
    return out;
}

void expectNear(const Kv3D& a, const Kv3D& b, double tol = 1e-12)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

TEST(KvFS, RotationsSnapToQuarterTurns)
{
    KvFS r;
    r.SetMove({ 5, 6, 7 });
    r.SetRotation(1.5707963);
    EXPECT_EQ(r.m[0][0], 0);
    EXPECT_EQ(r.m[0][1], -1);
    EXPECT_EQ(r.m[1][0], 1);
    EXPECT_EQ(r.m[1][1], 0);
    EXPECT_EQ(r.t, Kv3D()); // the translation is cleared

    KvFS small;
    small.SetRotation(3e-6);
    EXPECT_TRUE(small == KvFS());
    small.SetRotation(-3e-6);
    EXPECT_FALSE(small == KvFS());

    KvFS seven, reduced;
    seven.SetRotation(7.0);
    reduced.SetRotation(7.0 - 6.2831853071796);
    EXPECT_TRUE(seven == reduced);

    // A far angle comes down in one step instead of a loop that would not end.
    KvFS far;
    far.SetRotation(1e300);
    EXPECT_TRUE(std::isfinite(far.m[0][0]));

    struct Case {
        KvFS t;
        double angle;
        FLIP_TYPE flip;
    };
    KvFS flipX, flipY, two;
    flipX.Set(1, 0);
    flipY.Set(0, 1);
    two.SetRotation(2);
    const Case cases[] = { { flipX, 0, FLIP_X }, { flipY, 3.1415926535898 - std::acos(-1.0), FLIP_Y }, { two, 2, FLIP_NONE } };
    for (const Case& c : cases) {
        FLIP_TYPE flip = FLIP_TYPE(-1);
        EXPECT_DOUBLE_EQ(c.t.GetRotation(&flip), c.angle);
        EXPECT_EQ(flip, c.flip);
    }
    EXPECT_EQ(flipY.GetRotation(nullptr), std::acos(-1.0));
}

TEST(KvFS, FramesAndComposition)
{
    const KvFS down(Kv3X(0, 0, -1));
    expectNear(imageOf(down, { 1, 0, 0 }), { -1, 0, 0 });
    expectNear(imageOf(down, { 0, 1, 0 }), { 0, 1, 0 });
    const KvFS east(Kv3X(1, 0, 0));
    expectNear(imageOf(east, { 1, 0, 0 }), { 0, 1, 0 });
    expectNear(imageOf(east, { 0, 1, 0 }), { 0, 0, 1 });

    Kv3D axis(0, 0, 2);
    const KvFS turn(&axis, kHalfPi);
    EXPECT_EQ(axis, Kv3D(0, 0, 1)); // the caller's axis is made a unit vector
    expectNear(imageOf(turn, { 1, 0, 0 }), { 0, 1, 0 });

    KvFS a;
    a.SetFromScratch(1, 2, 3, 4, 5, 6);
    KvFS b;
    b.SetRotation(0.3);
    b.Move({ 1, -1, 2 });
    const KvFS ab(a, b);
    expectNear(imageOf(ab, { 2, 3, 4 }), imageOf(a, imageOf(b, { 2, 3, 4 })));

    KvFS moved;
    moved.SetMove({ 1, 0, 0 });
    moved.Rotate(kHalfPi);
    expectNear(imageOf(moved, {}), { 0, 1, 0 });
    KvFS aboutAxis;
    aboutAxis.SetMove({ 1, 0, 0 });
    aboutAxis.RotateAbout(kHalfPi, Kv3X(1, 0, 0));
    expectNear(imageOf(aboutAxis, {}), { 1, 0, 0 });
    KvFS aboutPoint;
    aboutPoint.RotateAbout(kHalfPi, Kv3D(1, 1, 0));
    expectNear(imageOf(aboutPoint, {}), { 2, 0, 0 });

    KvFS scaled;
    scaled.SetMove({ 1, 1, 1 });
    scaled.Scale(2, 3);
    EXPECT_EQ(scaled.t, Kv3D(2, 3, 0));
    scaled.ResetScale(5);
    EXPECT_DOUBLE_EQ(scaled.GetXScale(), 5);
    EXPECT_DOUBLE_EQ(scaled.GetYScale(), 7.5);

    KvFS frame;
    frame.Set({ 1, 2, 3 }, { 2, 0, 0 }, { 0, 3, 0 }, nullptr, true);
    Kv3D o, x, y, z;
    frame.Get(o, x, y, z);
    EXPECT_EQ(o, Kv3D(1, 2, 3));
    EXPECT_EQ(x, Kv3D(1, 0, 0));
    EXPECT_EQ(z, Kv3D(0, 0, 1));
    EXPECT_TRUE(frame.IsXY());
    EXPECT_FALSE(frame.IsRotated());

    // A zero axis leaves the transform as it was, finite.
    KvFS unchanged = frame;
    unchanged.Set({ 9, 9, 9 }, { 0, 0, 0 }, { 0, 1, 0 }, nullptr, true);
    EXPECT_TRUE(unchanged == frame);
    unchanged.Set({ 9, 9, 9 }, { 1, 0, 0 }, { 0, 0, 0 }, nullptr, true);
    EXPECT_TRUE(unchanged == frame);

    KvFS ray;
    ray.RayToXAxis({ 1, 1, 0 }, { 0, 1, 0 });
    expectNear(imageOf(ray, { 0, 3, 5 }), { 2, 1, 5 });
    KvFS local;
    local.SetOriginAndX({ 1, 1, 0 }, { 0, 2, 0 });
    expectNear(imageOf(local, { 1, 1, 0 }), { -1, 3, 0 });
}

TEST(KvFS, PointMapsAndInverses)
{
    Kv3D p[3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } };
    Kv3D q[3] = { { 5, 5, 0 }, { 5, 6, 0 }, { 4, 5, 0 } };
    KvFS near;
    ASSERT_EQ(Near3Pt(p, q, near), 0);
    KvFS expected;
    expected.SetRotation(kHalfPi);
    expected.Move({ 5, 5, 0 });
    EXPECT_TRUE(near == expected);
    for (int i = 0; i < 3; ++i) {
        Kv3D bent[3] = { p[0], p[1], p[2] };
        bent[i].z = 1e-12;
        KvFS untouched;
        EXPECT_EQ(Near3Pt(bent, q, untouched), -1) << i;
        EXPECT_TRUE(untouched == KvFS());
        EXPECT_EQ(Near3Pt(q, bent, untouched), -1) << i;
    }

    Kv3D from[2] = { { 0, 0, 0 }, { 1, 0, 0 } };
    Kv3D to[2] = { { 0, 0, 0 }, { 0, 2, 0 } };
    KvFS similarity;
    ASSERT_EQ(Orthogonal2Pt(from, to, similarity), 0);
    expectNear(imageOf(similarity, { 1, 0, 0 }), { 0, 2, 0 });
    expectNear(imageOf(similarity, { 0, 1, 0 }), { -2, 0, 0 });
    Kv3D same[2] = { { 1, 1, 0 }, { 1, 1 + 5e-7, 0 } };
    EXPECT_EQ(Orthogonal2Pt(same, to, similarity), -1);

    KvFS singular;
    singular.SetFromScratch(1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0);
    KvFS target;
    target.SetMove({ 1, 2, 3 });
    const KvFS before = target;
    EXPECT_EQ(target.SetInverse(singular), 2104);
    EXPECT_TRUE(target == before);
    Kv3D out(7, 7, 7);
    EXPECT_EQ(singular.DoInverseToPoint({ 1, 1, 1 }, out), 2104);
    EXPECT_EQ(out, Kv3D(7, 7, 7));

    KvFS some;
    some.SetFromScratch(2, 1, 0, -1, 3, 0, 0.5, 0, 1, 4, 5, 6);
    KvFS back;
    ASSERT_EQ(back.SetInverse(some), 0);
    expectNear(imageOf(back, imageOf(some, { 1, 2, 3 })), { 1, 2, 3 });
    ASSERT_EQ(some.DoInverseToPoint(imageOf(some, { 1, 2, 3 }), out), 0);
    expectNear(out, { 1, 2, 3 });
    ASSERT_EQ(some.DoInverseToVector(Kv3D(2, -1, 0.5), out), 0);
    expectNear(out, { 1, 0, 0 });

    const double m2[2][2] = { { 0, -1 }, { 1, 0 } };
    EXPECT_EQ(m2 * Kv3D(1, 2, 3), Kv3D(-2, 1, 3));

    KvDSz src;
    src.Add({ 1, 0, 0 });
    src.Add({ 0, 1, 0 });
    KvDSz shortDst;
    shortDst.Add({});
    EXPECT_EQ(near.DoToPointArray(src, shortDst), 2100);
    long status = 0;
    KvDSz dst(2, status);
    EXPECT_EQ(near.DoToPointArray(src, dst), 0);
    expectNear(dst[1], { 4, 5, 0 });
    EXPECT_EQ(near.DoToPointArray(src), 0);
    expectNear(src[0], { 5, 6, 0 });

    KvFw box;
    box.Update({ 1, 0, 0 }, &near);
    box.Update({ 1, 1, 1 }, nullptr);
    EXPECT_EQ(box.xmin, 1);
    EXPECT_EQ(box.xmax, 5);
    EXPECT_EQ(box.ymax, 6);
}
