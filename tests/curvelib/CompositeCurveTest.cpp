#include "curvelib/KvFzQx.h"
#include "curvelib/KvQxPair.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvUndX.h"
#include "curvelib/KvZx.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A line piece along X from x0 over the parameter range [a, b].
KvUndX Piece(double x0, double a, double b)
{
    KvUndX line(Kv3D(x0, 0, 0), Kv3D(1, 0, 0));
    line.SetDomain(a, b);
    return line;
}

} // namespace

TEST(CompositeCurve, ParameterAxis)
{
    KvFzQx composite;
    KvUndX first = Piece(0, 0, 2);
    KvUndX second = Piece(2, 0, 3);
    ASSERT_EQ(composite.Add(&first, 0, 2), 0);
    ASSERT_EQ(composite.Add(&second, 0, 3), 0);
    EXPECT_EQ(composite.Type(), 9);
    EXPECT_EQ(composite.startparam(), 0);
    EXPECT_EQ(composite.endParam(), 5);
    ASSERT_EQ(composite.breaks.count, 1);
    EXPECT_EQ(composite.breaks[0], 2);
    EXPECT_EQ(composite.loop(), 5);
    Kv3D P;
    ASSERT_EQ(composite.CalcParam(2, P), 0);
    EXPECT_EQ(P, Kv3D(2, 0, 0));
    EXPECT_EQ(composite.CalcParam(5.5, P), -1);
    composite.SetClosed(1);
    ASSERT_EQ(composite.CalcParam(5.5, P), 0);
    EXPECT_EQ(P, Kv3D(0.5, 0, 0));

    KvFzQx shifted;
    KvUndX unit = Piece(0, 0, 1);
    KvUndX later = Piece(-9, 10, 12);
    ASSERT_EQ(shifted.Add(&unit, 0, 1), 0);
    ASSERT_EQ(shifted.Add(&later, 10, 12), 0);
    ASSERT_EQ(shifted.CalcParam(1.5, P), 0);
    EXPECT_NEAR(P.x, 1.5, 1e-12);
    double t = 0;
    ASSERT_EQ(shifted.SegmentToCurve(2, 10.5, t), 0);
    EXPECT_EQ(t, 1.5);
    int seg = 0;
    double u = 0;
    ASSERT_EQ(shifted.CurveToSegment(1.5, seg, u), 0);
    EXPECT_EQ(seg, 2);
    EXPECT_EQ(u, 10.5);
    // Just after the break the segment and its parameter are both the later segment's.
    ASSERT_EQ(shifted.CurveToSegment(1 + 5e-7, seg, u), 0);
    EXPECT_EQ(seg, 2);
    EXPECT_NEAR(u, 10 + 5e-7, 1e-12);
    EXPECT_EQ(shifted.SegmentToCurve(0, 1, t), -1);
    EXPECT_EQ(shifted.SegmentToCurve(3, 1, t), -1);

    // A bound off the curve leaves the composite as it was.
    KvZx segment(Kv3D(), Kv3D(1, 0, 0));
    EXPECT_NE(shifted.Add(&segment, 0, 2), 0);
    EXPECT_EQ(shifted.endParam(), 3);
}

TEST(CompositeCurve, IntersectionsStayPaired)
{
    KvFzQx corner;
    KvZx a(Kv3D(0, 0, 0), Kv3D(2, 0, 0));
    KvZx b(Kv3D(2, 0, 0), Kv3D(2, 2, 0));
    corner.Add(&a, 0, 1);
    corner.Add(&b, 0, 1);
    KvZx across(Kv3D(1, -1, 0), Kv3D(3, 3, 0));
    for (const bool compositeFirst : { true, false }) {
        KvSxXz l1;
        KvSxXz l2;
        KvQx* c1 = compositeFirst ? static_cast<KvQx*>(&corner) : &across;
        KvQx* c2 = compositeFirst ? static_cast<KvQx*>(&across) : &corner;
        EXPECT_EQ(Intersect(c1, c2, l1, l2, 1e-9), 0);
        ASSERT_EQ(l1.count, 2);
        ASSERT_EQ(l2.count, 2);
        for (int i = 0; i < 2; ++i) {
            Kv3D P;
            Kv3D Q;
            c1->CalcParam(l1[i], P);
            c2->CalcParam(l2[i], Q);
            EXPECT_LT((P - Q).Norm(), 1e-9);
        }
    }
    KvZx away(Kv3D(5, 5, 0), Kv3D(6, 5, 0));
    KvSxXz l1;
    KvSxXz l2;
    EXPECT_EQ(Intersect(&corner, &away, l1, l2, 1e-9), -1);

    KvFzQx other;
    KvZx c(Kv3D(1, -1, 0), Kv3D(1, 1, 0));
    other.Add(&c, 0, 1);
    // Two composites: the first one's segments against the whole second (the answer is the last
    // segment's, here one that meets nothing).
    Intersect(&corner, &other, l1, l2, 1e-9);
    ASSERT_EQ(l1.count, 1);
    EXPECT_NEAR(l1[0], 0.5, 1e-12);
    EXPECT_NEAR(l2[0], 0.5, 1e-12);
}

TEST(CompositeCurve, ReversalKeepsTheAxis)
{
    KvFzQx composite;
    KvUndX shortPiece = Piece(0, 0, 1);
    KvUndX longPiece = Piece(1, 0, 3);
    composite.Add(&shortPiece, 0, 1);
    composite.Add(&longPiece, 0, 3);
    KvFzQx before(composite);
    ASSERT_EQ(composite.Reverse(), 0);
    ASSERT_EQ(composite.breaks.count, 1);
    EXPECT_EQ(composite.breaks[0], 3);
    for (const double t : { 0.0, 0.5, 2.9, 3.2, 4.0 }) {
        Kv3D P;
        Kv3D Q;
        ASSERT_EQ(composite.CalcParam(t, P), 0);
        ASSERT_EQ(before.CalcParam(4 - t, Q), 0);
        EXPECT_NEAR((P - Q).Norm(), 0, 1e-12) << t;
    }
}
