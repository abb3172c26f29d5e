/*
 * Checks what two curves, or a curve and itself, have in common: intersections, the choice of pair
 * class, self-crossings, line intercepts, fillets, turn direction and duplicates. Intersect fills
 * two parameter lists, the first belonging to the first curve passed, and ExpectPaired evaluates
 * both curves at matching entries, so a mixed-up order fails even when the count is right. The
 * shapes are simple enough to work out the crossings by hand. RoundCorner trims the segments it is
 * given, so the fillet loop builds new ones on each pass.
 */
#include "tools/fixtures/TestCurves.h"

#include "curvelib/Kv3X.h"
#include "curvelib/KvDyx.h"
#include "curvelib/KvGAP.h"
#include "curvelib/KvQxPair.h"
#include "curvelib/KvSx.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvUndX.h"
#include "curvelib/KvZx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <typeinfo>

using namespace testcurves;

namespace {

KvTyQx CircleArc(const Kv3D& C, double r)
{
    // Two perpendicular axes of equal length make a circle; the ellipse further down uses lengths
    // 2 and 1.
    return KvTyQx(C, Kv3D(r, 0, 0), Kv3D(0, r, 0), 0, KvTyQx::kFullTurn);
}

// Entry i of both lists names one point: the two curves' points there agree.
void ExpectPaired(KvQx& c1, KvQx& c2, const KvSxXz& l1, const KvSxXz& l2, double tol)
{
    // A failed ASSERT_EQ leaves just this helper, which keeps the loop from indexing past the
    // shorter list; the calling test carries on.
    ASSERT_EQ(l1.count, l2.count);
    for (int i = 0; i < l1.count; ++i) {
        Kv3D A;
        Kv3D B;
        c1.CalcParam(l1[i], A);
        c2.CalcParam(l2[i], B);
        EXPECT_LT((A - B).Norm(), tol) << i;
        // Two entries within 1e-6 of each other on the first curve would be one crossing reported
        // twice.
        for (int j = 0; j < i; ++j)
            EXPECT_GT(std::fabs(l1[i] - l1[j]), 1e-6);
    }
}

// Vertex i lies at parameter i, so 2.5 is the middle of the third segment.
KvDyx Polyline(std::initializer_list<Kv3D> vertices)
{
    KvDSz points;
    for (const Kv3D& p : vertices)
        points.Add(p);
    long status = 0;
    return KvDyx(points, status);
}

} // namespace

TEST(CurvePair, StraightCurves)
{
    struct Case {
        KvZx* a;
        KvZx* b;
        int count;
    };
    KvZx cross1(Kv3D(0, 0, 0), Kv3D(4, 4, 0));
    KvZx cross2(Kv3D(0, 4, 0), Kv3D(4, 0, 0));
    KvZx chain1(Kv3D(0, 0, 0), Kv3D(2, 0, 0));
    KvZx chain2(Kv3D(2, 0, 0), Kv3D(3, 3, 0));
    KvZx overlap1(Kv3D(0, 0, 0), Kv3D(3, 0, 0));
    KvZx overlap2(Kv3D(1, 0, 0), Kv3D(5, 0, 0));
    KvSx ray(Kv3D(2, 0, 0), Kv3D(0, 1, 0));
    KvUndX line1(Kv3D(0, 0, 0), Kv3D(1, 0, 0));
    KvUndX line2(Kv3D(0, 1, 0), Kv3D(2, 0, 0));
    // The crossing segments meet at (2, 2), the chain at its shared end, and the ray touches the
    // segment with its start. The overlapping segments share the stretch from x = 1 to 3, which is
    // no single crossing, so they give empty lists like the parallel lines, and still return 0.
    for (const Case& c : { Case { &cross1, &cross2, 1 }, Case { &chain1, &chain2, 1 }, Case { &overlap1, &overlap2, 0 },
             Case { &overlap1, &ray, 1 }, Case { &line1, &line2, 0 } }) {
        KvSxXz l1;
        KvSxXz l2;
        EXPECT_EQ(Intersect(c.a, c.b, l1, l2, 1e-9), 0);
        EXPECT_EQ(l1.count, c.count) << c.a->Type() << c.b->Type();
        ExpectPaired(*c.a, *c.b, l1, l2, 1e-9);
    }
    KvSxXz l1;
    KvSxXz l2;
    Intersect(&overlap1, &ray, l1, l2, 1e-9);
    ASSERT_EQ(l2.count, 1);
    EXPECT_EQ(l2[0], 0);
}

TEST(CurvePair, LinesAndCircles)
{
    KvTyQx unit = CircleArc(Kv3D(), 1);
    // KvUndX takes a point and a direction. This line drops 0.2 over 3 units, so it passes through
    // the origin and cuts the circle at two opposite points.
    KvUndX through(Kv3D(-3, 0.2, 0), Kv3D(1, -0.2 / 3, 0));
    // Touches the circle at (0, 1), where the two solutions fall together and must be reported
    // once.
    KvUndX tangent(Kv3D(-3, 1, 0), Kv3D(1, 0, 0));
    struct Case {
        KvQx* a;
        KvQx* b;
        int count;
    };
    KvTyQx twin = CircleArc(Kv3D(2, 0, 0), 1);
    KvTyQx inner = CircleArc(Kv3D(), 0.5);
    KvTyQx neighbour = CircleArc(Kv3D(1, 0, 0), 1);
    // Unit circles with centres 2 apart touch once at (1, 0), concentric circles never meet, and
    // centres 1 apart give two crossings.
    for (const Case& c : { Case { &through, &unit, 2 }, Case { &tangent, &unit, 1 }, Case { &unit, &twin, 1 },
             Case { &unit, &inner, 0 }, Case { &unit, &neighbour, 2 } }) {
        KvSxXz l1;
        KvSxXz l2;
        EXPECT_EQ(Intersect(c.a, c.b, l1, l2, 1e-6), 0);
        EXPECT_EQ(l1.count, c.count);
        ExpectPaired(*c.a, *c.b, l1, l2, 1e-6);
    }
    KvSxXz l1;
    KvSxXz l2;
    Intersect(&unit, &neighbour, l1, l2, 1e-6);
    for (int i = 0; i < l1.count; ++i) {
        Kv3D P;
        unit.CalcParam(l1[i], P);
        // Equal circles with centres 1 apart cross midway, at x = 0.5 and y = sqrt(1 - 0.25) =
        // 0.866 on either side.
        EXPECT_NEAR(P.x, 0.5, 1e-9);
        EXPECT_NEAR(std::fabs(P.y), 0.8660254037844386, 1e-9);
    }
}

TEST(CurvePair, CircleAndEllipseStayPaired)
{
    KvTyQx circle = CircleArc(Kv3D(), 1.5);
    KvTyQx ellipse(Kv3D(), Kv3D(2, 0, 0), Kv3D(0, 1, 0), 0, KvTyQx::kFullTurn);
    // From x^2 / 4 + y^2 = 1 and x^2 + y^2 = 2.25 follows x^2 = 5/3 and y^2 = 7/12, one crossing
    // in each quadrant. Both argument orders are tried because the lists must follow the caller's
    // order.
    for (const bool circleFirst : { true, false }) {
        KvQx* a = circleFirst ? static_cast<KvQx*>(&circle) : &ellipse;
        KvQx* b = circleFirst ? static_cast<KvQx*>(&ellipse) : &circle;
        KvSxXz l1;
        KvSxXz l2;
        EXPECT_EQ(Intersect(a, b, l1, l2, 1e-6), 0);
        EXPECT_EQ(l1.count, 4);
        ExpectPaired(*a, *b, l1, l2, 1e-6);
    }
}

TEST(CurvePair, PairChoiceAndSeedLimit)
{
    KvTyQx arc = CircleArc(Kv3D(), 1);
    KvZx segment(Kv3D(), Kv3D(1, 0, 0));
    KvQxPair* pair = nullptr;
    GetCurvePair(&arc, &segment, 1, pair);
    // The caller owns the pair, and the pointer is reused below, so each result goes into its own
    // unique_ptr. With 1 as third argument the arc and segment get a special class, and swapped
    // records that they came in the opposite order.
    std::unique_ptr<KvQxPair> ordered(pair);
    EXPECT_NE(dynamic_cast<KvXxTyYf*>(pair), nullptr);
    EXPECT_EQ(pair->swapped, 1);
    GetCurvePair(&arc, &segment, 0, pair);
    std::unique_ptr<KvQxPair> generic(pair);
    // typeid demands exactly the base class; a dynamic_cast would also accept a derived pair.
    EXPECT_EQ(typeid(*pair), typeid(KvQxPair));

    KvDSz points;
    // A zigzag of 99 segments. Its copy shifted by 0.5 crosses it once next to each inner vertex,
    // at x = 1.25, 2.25 and so on up to 98.25. These 98 crossings are too many for the generic
    // pair, which answers -1.
    for (int k = 0; k < 100; ++k)
        points.Add(Kv3D(k, k % 2, 0));
    long status = 0;
    KvDyx many(points, status);
    KvDyx other(points, status);
    other.Move(Kv3D(0.5, 0, 0));
    KvQxPair seeds(&many, &other, 0);
    KvSxXz l1;
    KvSxXz l2;
    EXPECT_EQ(seeds.Intersect(l1, l2, 1e-9), -1);
}

TEST(CurvePair, SelfCrossingsInterceptsAndFillets)
{
    KvDyx bow = Polyline({ { 0, 0, 0 }, { 2, 2, 0 }, { 2, 0, 0 }, { 0, 2, 0 } });
    KvSxXz crossings;
    ASSERT_EQ(bow.SelfIntersect(crossings, 1e-9), 0);
    // The first and third segments cross at (1, 1). That one point appears twice in the single
    // list, once for each parameter at which the curve passes it.
    ASSERT_EQ(crossings.count, 2);
    EXPECT_NEAR(crossings[0], 0.5, 1e-9);
    EXPECT_NEAR(crossings[1], 2.5, 1e-9);
    KvSxXz projected;
    // The polyline lies in the plane z = 0, so looking along z changes nothing and the same
    // parameters must come back.
    ASSERT_EQ(bow.projSelfI(projected, 1e-9, Kv3X(0, 0, 1), nullptr), 0);
    ASSERT_EQ(projected.count, 2);
    EXPECT_NEAR(projected[0], 0.5, 1e-9);

    Arc circle = Circle(1);
    KvUndX line(Kv3D(0, 0.5, 0), Kv3D(1, 0, 0));
    // The near values start so far out that whatever crossing is found on that side replaces them.
    // At y = 0.5 the circle is cut at x = sqrt(0.75) on either side of the line's origin.
    double nearPos = 1e30;
    double farPos = 0;
    double nearNeg = -1e30;
    double farNeg = 0;
    ASSERT_EQ(circle.UpdateIntercepts(&line, 0, &nearPos, &farPos, &nearNeg, &farNeg), 0);
    EXPECT_NEAR(nearPos, std::sqrt(0.75), 1e-9);
    EXPECT_NEAR(nearNeg, -std::sqrt(0.75), 1e-9);

    // A fillet of radius 1 at a right angle between unit segments trims a unit from each; with half
    // fractions the radius shrinks to 0.5.
    for (const double fraction : { 1.0, 0.5 }) {
        KvZx in(Kv3D(0, 0, 0), Kv3D(1, 0, 0));
        KvZx out(Kv3D(1, 0, 0), Kv3D(1, 1, 0));
        KvTyQx* arc = nullptr;
        ASSERT_EQ(RoundCorner(&in, fraction, &out, fraction, 1, arc), 0);
        std::unique_ptr<KvTyQx> fillet(arc);
        ASSERT_TRUE(fillet);
        EXPECT_NEAR(fillet->Radius(), fraction, 1e-12);
        Kv3D end;
        in.GetEndPoint(end);
        // At a right angle the trimmed length equals the radius, since tan 45 degrees is 1, so the
        // segment now ends at 1 - fraction.
        EXPECT_NEAR(end.x, 1 - fraction, 1e-12);
    }
    int dir = 0;
    KvZx east(Kv3D(), Kv3D(1, 0, 0));
    KvZx north(Kv3D(1, 0, 0), Kv3D(1, 1, 0));
    // A left turn seen from +z gives 1; the right turn in the next test gives -1.
    ASSERT_EQ(RelativeDirection(east, north, 1, 0, dir), 0);
    EXPECT_EQ(dir, 1);

    // Duplicates: a piece of a segment lies on the whole.
    KvZx whole(Kv3D(), Kv3D(4, 0, 0));
    KvZx piece(Kv3D(1, 0, 0), Kv3D(2, 0, 0));
    unsigned char dup = 0;
    ASSERT_EQ(AreDuplicates(&whole, &piece, 1e-9, dup), 0);
    EXPECT_EQ(dup, 1);
    KvZx apart(Kv3D(1, 1, 0), Kv3D(2, 1, 0));
    ASSERT_EQ(AreDuplicates(&whole, &apart, 1e-9, dup), 0);
    EXPECT_EQ(dup, 0);
}

TEST(CurvePair, FilletFailuresAndDirections)
{
    KvZx in(Kv3D(0, 0, 0), Kv3D(1, 0, 0));
    KvZx back(Kv3D(1, 0, 0), Kv3D(0, 0, 0));
    KvTyQx* arc = nullptr;
    // The second segment runs straight back over the first, so no arc can fit between them.
    EXPECT_EQ(RoundCorner(&in, 1, &back, 1, 1, arc), 14);
    EXPECT_EQ(arc, nullptr);
    KvGAP gap(Kv3D(1, 0, 0), Kv3D(1, 1, 0));
    KvTyQx before;
    // Starting from a non-null pointer shows that a refused gap clears it.
    arc = &before;
    EXPECT_EQ(RoundCorner(&in, 1, &gap, 1, 1, arc), 14);
    EXPECT_EQ(arc, nullptr);
    Kv3D end;
    // Neither failed call may have trimmed the segment.
    in.GetEndPoint(end);
    EXPECT_EQ(end, Kv3D(1, 0, 0));

    // A generic pair outside its fractions fails and leaves both curves whole.
    Arc curve(Kv3D(), 1, 0, 1);
    KvQxPair generic(&curve, &in, 0);
    double radius = 1;
    double t1 = 0;
    double t2 = 0;
    EXPECT_EQ(generic.RoundCorner(0, 1, radius, t1, t2), -1);

    int dir = 0;
    KvZx east(Kv3D(), Kv3D(1, 0, 0));
    KvZx south(Kv3D(1, 0, 0), Kv3D(1, -1, 0));
    ASSERT_EQ(RelativeDirection(east, south, 1, 0, dir), 0);
    EXPECT_EQ(dir, -1);
    Kv3D direction;
    double length = 0;
    KvZx tiny(Kv3D(), Kv3D(5e-7, 0, 0));
    // A segment 5e-7 long counts as too short to have a direction.
    EXPECT_EQ(DirectionAnddist(&tiny, direction, length), 14);
    KvZx crossing(Kv3D(2, -1, 0), Kv3D(2, 1, 0));
    unsigned char dup = 1;
    ASSERT_EQ(AreDuplicates(&east, &crossing, 1e-9, dup), 0);
    EXPECT_EQ(dup, 0);

    // The X axis through the unit circle: both sides of its origin.
    Arc circle = Circle(1);
    KvUndX axis(Kv3D(), Kv3D(1, 0, 0));
    double nearPos = 1e30;
    double farPos = 0;
    double nearNeg = -1e30;
    double farNeg = 0;
    ASSERT_EQ(circle.UpdateIntercepts(&axis, 0, &nearPos, &farPos, &nearNeg, &farNeg), 0);
    // With a single crossing on each side, the near and far values agree.
    EXPECT_NEAR(nearPos, 1, 1e-9);
    EXPECT_NEAR(farPos, 1, 1e-9);
    EXPECT_NEAR(nearNeg, -1, 1e-9);
    EXPECT_NEAR(farNeg, -1, 1e-9);
}
