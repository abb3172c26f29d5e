/*
 * Tests the small building blocks: point arithmetic with its tolerances, angles, box containment,
 * the default behaviour of the sinks, the current client and the random generator. Much of it
 * fixes limits and failure results, such as which lengths count as zero and which outputs survive
 * an error. The client and the generator keep state shared across the process, so their tests set
 * or restore it themselves.
 */
#include "curvelib/Kv3D.h"
#include "curvelib/KvCcq.h"
#include "curvelib/KvFw.h"
#include "curvelib/KvFxYl.h"
#include "curvelib/KvHC.h"
#include "curvelib/KvRandom.h"
#include "curvelib/KvYongF.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Records the points that the base class derives from rays and skips. The using declaration is
// needed because overriding one Accept would otherwise hide the overload taking a point and a
// direction, which the ray test calls on this type.
struct PointSink : KvHC {
    std::vector<Kv3D> points;
    long Accept(const Kv3D& point, double) override
    {
        points.push_back(point);
        return 0;
    }
    using KvHC::Accept;
};

} // namespace

TEST(Kv3D, EqualityLengthAndUnitVectors)
{
    // Equality allows differences below 1e-9 and excludes 1e-9 itself. EXPECT_EQ on points uses
    // this operator, so such checks are tolerant too.
    EXPECT_TRUE(Kv3D(0, 0, 0) == Kv3D(9e-10, 0, 0));
    EXPECT_FALSE(Kv3D(0, 0, 0) == Kv3D(1e-9, 0, 0));
    // Very short vectors report a length of exactly 0, although this one is still unequal to the
    // zero vector.
    EXPECT_EQ(Kv3D(3e-8, 0, 0).Norm(), 0.0);
    EXPECT_EQ(Kv3D(3, 4, 0).Norm(), 5.0);

    Kv3D tiny(5e-10, 0, 0);
    // A vector too short to normalize gives 2103 and keeps its components instead of being divided
    // by almost nothing.
    EXPECT_EQ(tiny.Unitize(), 2103);
    EXPECT_EQ(tiny.x, 5e-10);
    Kv3D v(0, 3, 4);
    EXPECT_EQ(v.Unitize(), 0);
    EXPECT_DOUBLE_EQ(v.z, 0.8);

    Kv3D x(1, 0, 0);
    EXPECT_EQ(x.TurnLeft(), Kv3D(0, 1, 0));
    const Kv3D minusZ(0, 0, -1);
    Kv3D y(1, 0, 0);
    // Left is judged against the normal: seen with -Z as up, the turn from X goes to -Y. Without
    // an argument, Z is used.
    EXPECT_EQ(y.TurnLeft(&minusZ), Kv3D(0, -1, 0));

    EXPECT_EQ(Kv3D(1, 2, 3) * Kv3D(4, 5, 6), 32.0);
    EXPECT_EQ(Kv3D(1, 0, 0) ^ Kv3D(0, 1, 0), Kv3D(0, 0, 1));
    EXPECT_EQ(Kv3D(2, 4, 6) / 2.0, Kv3D(1, 2, 3));
    EXPECT_EQ(Determinant(Kv3D(1, 0, 0), Kv3D(0, 1, 0), Kv3D(0, 0, 1)), 1.0);
    // Points 1e-8 apart have distance 0 but would not compare equal, since distance and equality
    // use different limits.
    EXPECT_EQ(Pointdist(Kv3D(1, 1, 1), Kv3D(1, 1, 1 + 1e-8)), 0.0);

    const KvFxYl defaultNormal;
    EXPECT_EQ(defaultNormal, Kv3D(0, 0, 1));
    const KvFxYl given(&minusZ);
    EXPECT_EQ(given, minusZ);

    const tagWCPoint flat = Kv3D(1, 2, 3);
    EXPECT_EQ(flat.x, 1);
    EXPECT_EQ(flat.y, 2);
}

// The sign follows the normal: swapping the vectors or flipping the normal turns +90 degrees into
// -90. Opposite vectors give +pi.
TEST(Kv3D, SignedAnglesAndCosines)
{
    Kv3D minusZ(0, 0, -1);
    struct Case {
        Kv3D a, b;
        Kv3D* normal;
        double angle;
        long status;
    };
    const Case cases[] = {
        { { 1, 0, 0 }, { 0, 1, 0 }, nullptr, kPi / 2, 0 },
        { { 0, 1, 0 }, { 1, 0, 0 }, nullptr, -kPi / 2, 0 },
        { { 1, 0, 0 }, { 0, 1, 0 }, &minusZ, -kPi / 2, 0 },
        { { 0, 1, 0 }, { 1, 0, 0 }, &minusZ, kPi / 2, 0 },
        { { 1, 0, 0 }, { -1, 0, 0 }, nullptr, kPi, 0 },
        { { 0, 0, 0 }, { 1, 0, 0 }, nullptr, 0, 2103 },
    };
    for (const Case& c : cases) {
        // 99 shows that the output is written even on failure: a zero vector yields 2103 and angle
        // 0. CosAngle below differs, as it leaves its output unchanged when it fails.
        double angle = 99;
        EXPECT_EQ(Angle(c.a, c.b, angle, c.normal), c.status);
        EXPECT_NEAR(angle, c.angle, 1e-15);
    }
    double cosine = 99;
    EXPECT_EQ(CosAngle(Kv3D(1, 0, 0), Kv3D(1, 1, 0), cosine), 0);
    EXPECT_NEAR(cosine, std::sqrt(0.5), 1e-15);
    cosine = 99;
    EXPECT_EQ(CosAngle(Kv3D(1e-8, 0, 0), Kv3D(1, 1, 0), cosine), 2103);
    EXPECT_EQ(cosine, 99);
}

TEST(Kv3D, CollinearityAndParallelogramTest)
{
    // The tolerance is not a plain limit on the offset: with 0.01, an offset of 0.015 passes and
    // 0.025 does not. When the first two points lie closer together than the tolerance, as in the
    // third check, even (5, 5) is accepted.
    EXPECT_TRUE(Collinear({ 0, 0, 0 }, { 10, 0, 0 }, { 5, 0.015, 0 }, 0.01));
    EXPECT_FALSE(Collinear({ 0, 0, 0 }, { 10, 0, 0 }, { 5, 0.025, 0 }, 0.01));
    EXPECT_TRUE(Collinear({ 0, 0, 0 }, { 0.005, 0, 0 }, { 5, 5, 0 }, 0.01));

    // The middle entry is the corner shared by two edges, and the outer entries are their far
    // ends. The fourth corner is implied: (1, 0) + (0, 1) - (0, 0) = (1, 1). Equal entries shrink
    // the shape to a segment or a single point.
    Kv3D box[3] = { { 1, 0, 0 }, { 0, 0, 0 }, { 0, 1, 0 } };
    Kv3D segment[3] = { { 1, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } };
    Kv3D point[3] = { { 1, 1, 0 }, { 1, 1, 0 }, { 1, 1, 0 } };
    struct Case {
        Kv3D* corners;
        Kv3D p;
        int expected;
    };
    // Results: 0 is outside, 1 inside, 2 on an edge, 3 at a corner. A corner wins over an edge,
    // and (1.005, 1) counts as the implied corner because it is within 0.01 of it.
    const Case cases[] = {
        { box, { 0.5, 0.5, 0 }, 1 },
        { box, { 0.5, 0, 0 }, 2 },
        { box, { 0, 0, 0 }, 3 },
        { box, { 2, 2, 0 }, 0 },
        { box, { 1.005, 1, 0 }, 3 },
        { segment, { 0.5, 0.001, 0 }, 2 },
        { segment, { 1, 0, 0 }, 3 },
        { segment, { 0, 0, 0 }, 3 },
        { segment, { 0.5, 0.5, 0 }, 0 },
        { point, { 1.001, 1, 0 }, 3 },
        { point, { 1.5, 1, 0 }, 0 },
    };
    for (const Case& c : cases) {
        // With z at 0 throughout, the flat and the spatial test have to agree.
        EXPECT_EQ(IsPointIn2DBox(c.p, c.corners, 0.01), c.expected) << c.p.x << "," << c.p.y;
        EXPECT_EQ(IsPointInBox(c.p, c.corners, 0.01), c.expected);
    }
}

TEST(KvFw, EmptyBoxContainmentAndOverlap)
{
    KvFw box;
    // An empty box is inverted, with the largest double as minimum and its negative as maximum, so
    // the first point added sets both limits without a special case.
    EXPECT_EQ(box.xmin, 1.7976931348623157e308);
    EXPECT_EQ(box.zmax, -1.7976931348623157e308);
    box.Update(Kv3D(1, 2, 3));
    EXPECT_EQ(box.xmin, 1);
    EXPECT_EQ(box.xmax, 1);
    EXPECT_EQ(box.zmin, 3);
    EXPECT_EQ(box.zmax, 3);

    const KvFw unit(0, 1, 0, 1, 0, 1);
    // A point on a face is not contained, but a box does contain itself, so the box version
    // accepts equal limits.
    EXPECT_FALSE(unit.Contain(Kv3D(0, 0.5, 0.5), false));
    EXPECT_TRUE(unit.Contain(Kv3D(0.5, 0.5, 0.5), false));
    // Passing true leaves z out of the comparison.
    EXPECT_TRUE(unit.Contain(Kv3D(0.5, 0.5, 7), true));
    EXPECT_FALSE(unit.Contain(Kv3D(0.5, 0.5, 7), false));
    EXPECT_TRUE(unit.Contain(unit, false));

    // Boxes still overlap across a gap of 5e-7 but not across 2e-6.
    const KvFw right(1.0000005, 2, 0, 1, 0, 1);
    EXPECT_TRUE(unit.Overlap(right, false));
    const KvFw farRight(1.000002, 2, 0, 1, 0, 1);
    EXPECT_FALSE(unit.Overlap(farRight, false));
    const KvFw above(0, 1, 0, 1, 5, 6);
    EXPECT_TRUE(unit.Overlap(above, true));
    EXPECT_FALSE(unit.Overlap(above, false));

    KvFw joined;
    KvFw other(-1, 0, 2, 3, 0, 0);
    joined.Update(Kv3D(5, 5, 5));
    joined.Update(other);
    EXPECT_EQ(joined.xmin, -1);
    EXPECT_EQ(joined.xmax, 5);

    double lo = 0, hi = 0;
    // Gives the range of the dot product over the box: for x - y the least value is 0 - 1 = -1 and
    // the greatest 2 - 0 = 2. The box is flat at z = 0, so the 99 adds nothing.
    KvFw(0, 2, 0, 1, 0, 0).GetMinMax(Kv3D(1, -1, 99), lo, hi);
    EXPECT_EQ(lo, -1);
    EXPECT_EQ(hi, 2);
    joined.Reset();
    EXPECT_EQ(joined.ymin, 1.7976931348623157e308);
}

TEST(KvHC, RaysBecomeFarPoints)
{
    PointSink sink;
    EXPECT_EQ(sink.Accept(Kv3D(0, 0, 0), Kv3D(1, 0, 0)), 0);
    EXPECT_EQ(sink.Accept(Kv3D(32000, 0, 0), Kv3D(1, 1, 0)), 0);
    EXPECT_EQ(sink.Accept(Kv3D(0, 0, 0), Kv3D(-2, 0, 1)), 0);
    EXPECT_EQ(sink.SkipTo(Kv3D(4, 5, 6)), 0);
    ASSERT_EQ(sink.points.size(), 4u);
    // A ray is replaced by the point where it first reaches the coordinate range -32768 to 32767.
    // From x = 32000 along (1, 1, 0) there are 767 steps left, giving (32767, 767). Along (-2, 0,
    // 1) the limit is met after 16384 steps, which puts z at 16384.
    EXPECT_EQ(sink.points[0], Kv3D(32767, 0, 0));
    EXPECT_EQ(sink.points[1], Kv3D(32767, 767, 0));
    EXPECT_EQ(sink.points[2], Kv3D(-32768, 0, 16384));
    EXPECT_EQ(sink.points[3], Kv3D(4, 5, 6));

    // The plain base refuses with -1 yet reports itself as started, so a derived sink has to
    // override what it wants to receive.
    KvHC base;
    EXPECT_EQ(base.Accept(Kv3D(0, 0, 0), Kv3D(1, 0, 0)), -1);
    EXPECT_EQ(base.SkipTo(Kv3D()), -1);
    EXPECT_EQ(base.Accept(nullptr), -1);
    EXPECT_TRUE(base.Started());
    EXPECT_EQ(base.WrapUp(), -1);
    EXPECT_EQ(base.Reset(), -1);
}

TEST(KvCcq, BaseRefusesEveryCallback)
{
    KvCcq sink;
    EXPECT_EQ(sink.AcceptCurve(nullptr, 1), -1);
    EXPECT_EQ(sink.InitiateCurve(nullptr), -1);
    EXPECT_EQ(sink.InitiateNURBS(nullptr), -1);
    EXPECT_EQ(sink.AcceptLine(nullptr), -1);
    EXPECT_EQ(sink.AcceptUnboundedLine(nullptr), -1);
    EXPECT_EQ(sink.AcceptEllipArc(nullptr), -1);
    EXPECT_EQ(sink.AcceptEllipse(nullptr), -1);
    EXPECT_EQ(sink.AcceptNURBS(nullptr), -1);
    EXPECT_EQ(sink.AcceptPolyLine(nullptr), -1);
    EXPECT_EQ(sink.AcceptGap(nullptr), -1);
    EXPECT_EQ(sink.NewShape(), -1);
    EXPECT_EQ(sink.NewPath(1), -1);
    EXPECT_EQ(sink.WrapUpPath(), -1);
    EXPECT_EQ(sink.WrapUpShape(1, 0, 0), -1);
}

TEST(KvYongF, CurrentClient)
{
    EXPECT_EQ(TheUser(), &cNoUser);
    // Null does not clear the client but selects the stand-by object, so TheUser still returns a
    // usable pointer.
    intUser(nullptr);
    EXPECT_EQ(TheUser(), &cNoUser);
    KvYongF client;
    intUser(&client);
    EXPECT_EQ(TheUser(), &client);
    // The client is a local variable; without this line the shared pointer would outlive it and
    // reach later tests.
    intUser(&cNoUser);
}

TEST(KvRandom, SequenceOfItsOwn)
{
    KvRandom::Seed(0);
    std::srand(123);
    const int first = KvRandom::Next();
    // Drawing from the C library between two calls of Next shows that neither generator moves the
    // other: the fixed values still appear in order, and seeding with 123 again reproduces c.
    const int c = std::rand(); // the C library's generator is neither used nor disturbed
    const int second = KvRandom::Next();
    const int third = KvRandom::Next();
    EXPECT_EQ(first, 1804289383);
    EXPECT_EQ(second, 846930886);
    EXPECT_EQ(third, 1681692777);
    std::srand(123);
    EXPECT_EQ(std::rand(), c);

    // The same sequence as the C library's for another seed too.
    KvRandom::Seed(42);
    // Relies on the platform's rand using the same algorithm; on another C library the numbers
    // would differ.
    std::srand(42);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(KvRandom::Next(), std::rand()) << i;

    // Seeding again makes the 200 turns repeatable. Each result must lie between 60 and 120
    // degrees from X and keep unit length.
    KvRandom::Seed(0);
    for (int i = 0; i < 200; ++i) {
        Kv3D v(1, 0, 0);
        v.RandomTurnLeft();
        double angle = 0;
        Angle(Kv3D(1, 0, 0), v, angle);
        EXPECT_GE(angle, kPi / 3 - 1e-12);
        EXPECT_LE(angle, 2 * kPi / 3 + 1e-12);
        EXPECT_NEAR(v.Norm(), 1.0, 1e-12);
    }
}
