#include "curvelib/Kv3X.h"
#include "curvelib/KvFS.h"
#include "curvelib/KvFzQx.h"
#include "curvelib/KvPm.h"
#include "curvelib/KvQxPair.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvUndX.h"
#include "curvelib/KvZx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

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

TEST(CompositeCurve, FromPathNearestPointsAndHits)
{
    KvXlLj path;
    path.Add(new KvUndX(Piece(0, 0, 2)), 1);
    auto* up = new KvUndX(Kv3D(2, 0, 0), Kv3D(0, 1, 0));
    up->SetDomain(0, 3);
    path.Add(up, 1);
    path.Add(new KvZx(Kv3D(2, 3, 0), Kv3D(0, 3, 0)), 1);
    path.WrapUp();
    path.startParam = 1;
    long status = -5;
    // Only the first curve begins at the path's start parameter; the composite holds its own copies.
    KvFzQx composite(&path, 0, 1, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(composite.SegmentCount(), 2);
    EXPECT_NE(composite.Segment(1), path.Curve(1));
    EXPECT_DOUBLE_EQ(composite.endParam(), 4);
    Kv3D P;
    ASSERT_EQ(composite.GetStartPoint(P), 0);
    EXPECT_EQ(P, Kv3D(1, 0, 0));
    // A segment cannot be restricted: it is taken only over its whole domain.
    KvFzQx cut;
    KvZx segment(Kv3D(), Kv3D(1, 0, 0));
    EXPECT_NE(cut.Add(&segment, 0.5, 1), 0);
    EXPECT_EQ(cut.SegmentCount(), 0);
    EXPECT_EQ(cut.endParam(), 0);

    // Seeded search: each segment from the seed's place on it; the parameter on the composite axis.
    Kv3D foot;
    double t = 0;
    double distance = 0;
    ASSERT_EQ(composite.clacBack(Kv3D(3, 1, 0), 1.2, foot, t, distance), 0);
    EXPECT_EQ(foot, Kv3D(2, 1, 0));
    EXPECT_NEAR(t, 2, 1e-9);
    EXPECT_NEAR(distance, 1, 1e-9);
    // Search without seeds and with the ends.
    double dist = 0;
    ASSERT_EQ(composite.closedPoint(Kv3D(2.5, 2, 0), foot, t, dist, 0), 0);
    EXPECT_EQ(foot, Kv3D(2, 2, 0));
    EXPECT_NEAR(t, 3, 1e-9);
    EXPECT_NEAR(dist, 0.5, 1e-9);
    KvFzQx empty;
    ASSERT_EQ(empty.clacBack(Kv3D(), 0, foot, t, distance), 0);
    EXPECT_EQ(distance, 1e30);

    // The hit along the view direction names the composite parameter.
    ASSERT_TRUE(composite.pointTest(Kv3D(2, 1.5, 5), Kv3X(0, 0, 1), 1e-6, t));
    EXPECT_NEAR(t, 2.5, 1e-6);
    EXPECT_FALSE(composite.pointTest(Kv3D(5, 5, 5), Kv3X(0, 0, 1), 1e-6, t));

    // A failing copy ends the construction with the segments made so far.
    KvFzQx partial(&path, 1, 5, status);
    EXPECT_NE(status, 0);
    EXPECT_EQ(partial.SegmentCount(), 2);
}

TEST(CompositeCurve, SelfIntersections)
{
    // A closed triangle: the joints of consecutive segments are left out, the closing joint is kept
    // as the composite's start and end; open, it has only joints. A bow's first and last segments
    // cross at (1, 1).
    struct Case {
        std::vector<Kv3D> points;
        long status;
        std::vector<double> params;
    } cases[] = {
        { { Kv3D(0, 0, 0), Kv3D(1, 0, 0), Kv3D(0, 1, 0), Kv3D(0, 0, 0) }, 0, { 0, 3 } },
        { { Kv3D(0, 0, 0), Kv3D(2, 2, 0), Kv3D(2, 0, 0), Kv3D(0, 2, 0) }, 0, { 0.5, 2.5 } },
        { { Kv3D(0, 0, 0), Kv3D(1, 0, 0), Kv3D(0, 1, 0) }, -1, {} },
    };
    for (const Case& c : cases) {
        KvFzQx composite;
        for (size_t i = 0; i + 1 < c.points.size(); ++i) {
            KvZx piece(c.points[i], c.points[i + 1]);
            ASSERT_EQ(composite.Add(&piece, 0, 1), 0);
        }
        KvSxXz params;
        params.Add(42);
        EXPECT_EQ(composite.SelfIntersect(params, 1e-9), c.status);
        ASSERT_EQ(params.count, static_cast<int>(c.params.size()));
        for (int i = 0; i < params.count; ++i)
            EXPECT_NEAR(params[i], c.params[i], 1e-9);
    }
}

TEST(CompositeCurve, ProjectionAndTransformedCopy)
{
    // A raised quarter arc from its middle on, then a raised segment.
    KvFzQx composite;
    long status = 0;
    KvTyQx arc(1, Kv3D(0, 0, 1), 0, std::acos(-1.0) / 2, status);
    ASSERT_EQ(status, 0);
    KvZx rising(Kv3D(0, 1, 1), Kv3D(0, 3, 1));
    ASSERT_EQ(composite.Add(&arc, std::acos(-1.0) / 4, std::acos(-1.0) / 2), 0);
    ASSERT_EQ(composite.Add(&rising, 0, 1), 0);

    KvPm ground;
    std::unique_ptr<KvQx> flat(composite.ProjectTo(ground, nullptr, false));
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->Type(), 9);
    EXPECT_DOUBLE_EQ(flat->endParam(), composite.endParam());
    for (const double t : { 0.0, 0.5, 1.0, composite.endParam() }) {
        Kv3D P;
        Kv3D Q;
        ASSERT_EQ(composite.CalcParam(t, P), 0);
        ASSERT_EQ(flat->CalcParam(t, Q), 0);
        EXPECT_EQ(Q, Kv3D(P.x, P.y, 0)) << t;
    }
    KvFzQx empty;
    EXPECT_EQ(empty.ProjectTo(ground, nullptr, false), nullptr);

    KvFS turn;
    turn.SetRotation(std::acos(-1.0) / 2);
    KvQx* copy = nullptr;
    ASSERT_EQ(composite.TransformCopy(turn, copy), 0);
    std::unique_ptr<KvQx> owned(copy);
    Kv3D P;
    ASSERT_EQ(copy->GetEndPoint(P), 0);
    EXPECT_EQ(P, Kv3D(-3, 0, 1));
    ASSERT_EQ(composite.GetEndPoint(P), 0);
    EXPECT_EQ(P, Kv3D(0, 3, 1));
}
