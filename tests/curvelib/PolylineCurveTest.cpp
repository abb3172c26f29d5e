/*
 * Tests polylines whose parameter counts spans: whole values are vertices and the fraction is the
 * position within a span. The helpers build a polyline from a list, read its vertices back, and
 * supply a separate winding number and edge distance to compare the inside test against. Further
 * tests cover simplification, trimming, length and nearest point queries, handing out the spans
 * one by one, and intercepts with rays and lines.
 */
#include "curvelib/KvCcq.h"
#include "curvelib/KvDyx.h"
#include "curvelib/KvLj.h"
#include "curvelib/KvSx.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvUndX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// Returns an explicit copy, so the polylines used below have gone through the copy constructor.
// The vertex list is local and gone on return, so the result needs vertices of its own. The status
// starts at -7 to prove that the constructor sets it.
KvDyx Polyline(const std::vector<Kv3D>& vertices)
{
    KvDSz points;
    for (const Kv3D& p : vertices)
        points.Add(p);
    long status = -7;
    KvDyx polyline(points, status);
    EXPECT_EQ(status, 0);
    return KvDyx(polyline);
}

std::vector<Kv3D> VerticesOf(const KvDyx& polyline)
{
    return std::vector<Kv3D>(polyline.points, polyline.points + polyline.count);
}

void ExpectVertices(const KvDyx& polyline, const std::vector<Kv3D>& expected)
{
    const std::vector<Kv3D> actual = VerticesOf(polyline);
    // Stops before the loop could index past the shorter list. A failure here leaves this helper,
    // not the calling test.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-12) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-12) << i;
    }
}

// Counterclockwise, with the first vertex repeated at the end. The ring helpers walk consecutive
// pairs and do not close the ring themselves.
const std::vector<Kv3D> kSquare { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 }, { 0, 10, 0 }, { 0, 0, 0 } };

// Winding number of the closed ring about P in XY.
int Winding(const std::vector<Kv3D>& ring, const Kv3D& P)
{
    int winding = 0;
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
        const Kv3D& a = ring[i];
        const Kv3D& b = ring[i + 1];
        // Positive when P lies to the left of the edge from a to b. For (5, 5) in the square, the
        // right edge rises and gives 0 * 5 - (-5) * 10 = 50, which adds 1; the falling left edge
        // also gives 50 and is not counted, so the winding number is 1.
        const double side = (b.x - a.x) * (P.y - a.y) - (P.x - a.x) * (b.y - a.y);
        // The lower end belongs to the edge and the upper end does not, so a vertex level with P
        // is not counted twice.
        if (a.y <= P.y && b.y > P.y && side > 0)
            ++winding;
        else if (a.y > P.y && b.y <= P.y && side < 0)
            --winding;
    }
    return winding;
}

double EdgeDistance(const std::vector<Kv3D>& ring, const Kv3D& P)
{
    double best = 1e30;
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
        const Kv3D d = ring[i + 1] - ring[i];
        // Position of the foot point along the edge, limited to 0..1 on the next line so that
        // points beyond an end are measured to the vertex. The edge must not have zero length.
        double u = ((P - ring[i]) * d) / (d * d);
        u = std::fmax(0, std::fmin(1, u));
        best = std::fmin(best, (P - (ring[i] + d * u)).Norm());
    }
    return best;
}

} // namespace

TEST(PolylineCurve, PointInsideRing)
{
    const KvDyx square = Polyline(kSquare);
    const KvDyx triangle = Polyline({ { 0, 0, 0 }, { 10, 5, 0 }, { 0, 10, 0 }, { 0, 0, 0 } });
    struct Case {
        const KvDyx* ring;
        Kv3D point;
        bool inside;
    };
    // Points on an edge or a vertex count as inside. (-5, 0) is level with the bottom edge and (5,
    // 5) with the triangle's tip, where a scan along x could miscount.
    for (const Case& c : { Case { &square, { 5, 5, 0 }, true }, Case { &square, { 15, 5, 0 }, false },
             Case { &square, { 10, 5, 0 }, true }, Case { &square, { 0, 0, 0 }, true },
             Case { &square, { -5, 0, 0 }, false }, Case { &triangle, { 5, 5, 0 }, true } })
        EXPECT_EQ(c.ring->IsPointInside(c.point), c.inside) << c.point.x << "," << c.point.y;

    // A random simple 12-gon (star-shaped about the origin) against the winding number.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Kv3D> ring;
    for (int k = 0; k < 12; ++k) {
        // Each vertex stays in the first 80 percent of its own 30 degree sector, so the angles
        // increase and neighbours are at most 54 degrees apart. That keeps the ring free of
        // self-intersections.
        const double angle = (k + 0.8 * unit(random)) * 6.283185307179586 / 12;
        const double radius = 2 + 8 * unit(random);
        ring.push_back({ radius * std::cos(angle), radius * std::sin(angle), 0 });
    }
    ring.push_back(ring.front());
    const KvDyx polygon = Polyline(ring);
    int checked = 0;
    for (int i = 0; i < 500; ++i) {
        const Kv3D P(24 * unit(random) - 12, 24 * unit(random) - 12, 0);
        // Next to an edge, rounding and the rule that the boundary is inside could make the two
        // methods disagree.
        if (EdgeDistance(ring, P) <= 1e-6)
            continue;
        EXPECT_EQ(polygon.IsPointInside(P), Winding(ring, P) != 0) << P.x << "," << P.y;
        ++checked;
    }
    // Makes sure that skipping points did not empty the comparison.
    EXPECT_GT(checked, 490);
}

TEST(PolylineCurve, OrientationAndSimplification)
{
    KvDyx square = Polyline(kSquare);
    EXPECT_FALSE(square.IsClockwiseProjection());
    square.Reverse();
    EXPECT_TRUE(square.IsClockwiseProjection());

    // The second vertex is off the line by 0.001, below the tolerance of 0.01, and the third lies
    // on it, so just the ends remain. The corner below is off by 1 and stays.
    KvDyx nearlyStraight = Polyline({ { 0, 0, 0 }, { 1, 0.001, 0 }, { 2, 0, 0 }, { 3, 0, 0 } });
    nearlyStraight.Simplified(0.01);
    ExpectVertices(nearlyStraight, { { 0, 0, 0 }, { 3, 0, 0 } });
    KvDyx corner = Polyline({ { 0, 0, 0 }, { 1, 1, 0 }, { 2, 0, 0 } });
    corner.Simplified(0.01);
    ExpectVertices(corner, { { 0, 0, 0 }, { 1, 1, 0 }, { 2, 0, 0 } });
}

TEST(PolylineCurve, EvaluationLengthsAndTrimming)
{
    const KvDyx bend = Polyline({ { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 } });
    Kv3D P;
    ASSERT_EQ(bend.CalcParam(1.5, P), 0);
    EXPECT_NEAR(P.y, 0.5, 1e-12);
    // Beyond the last vertex, at parameter 2, the final span is extended: half a span further
    // gives y = 1.5.
    ASSERT_EQ(bend.CalcParam(2.5, P), 0);
    EXPECT_NEAR(P.x, 1, 1e-12);
    EXPECT_NEAR(P.y, 1.5, 1e-12);
    // Half of the first span and half of the second make 1, and a reversed range gives the same
    // positive length.
    for (const auto& range : { std::pair { 0.5, 1.5 }, std::pair { 1.5, 0.5 } }) {
        double length = 0;
        ASSERT_EQ(bend.GetLength(range.first, range.second, length), 0);
        EXPECT_NEAR(length, 1, 1e-12);
    }
    struct Case {
        double length;
        long status;
        double t;
        Kv3D point;
    };
    // Spans of length 1 make length and parameter equal. 2.5 exceeds the total of 2, so the search
    // fails and t keeps its preset value.
    for (const Case& c : { Case { 1.5, 0, 1.5, { 1, 0.5, 0 } }, Case { 2, 0, 2, { 1, 1, 0 } },
             Case { 2.5, -1, -7, {} } }) {
        double t = -7;
        Kv3D at;
        EXPECT_EQ(bend.FindPointByLength(c.length, t, at), c.status) << c.length;
        EXPECT_NEAR(t, c.t, 1e-12) << c.length;
        if (c.status == 0) {
            EXPECT_NEAR((at - c.point).Norm(), 0, 1e-12) << c.length;
        }
    }

    // A cut inside the first span keeps the piece before it.
    KvDyx cut = Polyline({ { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 } });
    ASSERT_EQ(cut.ResetEnd(0.5), 0);
    ExpectVertices(cut, { { 0, 0, 0 }, { 0.5, 0, 0 } });
    KvDyx front = Polyline({ { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 } });
    // 1.25 lies a quarter into the second span, so the first span disappears and the new start is
    // (1, 0.25).
    ASSERT_EQ(front.ResetStart(1.25), 0);
    ExpectVertices(front, { { 1, 0.25, 0 }, { 1, 1, 0 } });

    // One vertex gives nothing to evaluate.
    const KvDyx single = Polyline({ { 3, 3, 0 } });
    Kv3D untouched(9, 9, 9);
    Kv3D D[3];
    EXPECT_EQ(single.CalcParam(0, untouched), -1);
    EXPECT_EQ(single.CalcParam(0, 2, D), -1);
    EXPECT_EQ(untouched.x, 9);

    KvDyx four = Polyline({ { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 3, 1, 0 } });
    double next = 0;
    // The vertex at 1 is reported although the polyline runs straight through it, so the direction
    // does not matter. From 2.2 no inner vertex is left: the status is 14 and the value is the end
    // parameter 3.
    EXPECT_EQ(four.NextCusp(0.5, next), 0);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(four.NextCusp(2.2, next), 14);
    EXPECT_EQ(next, 3);

    // Nearest point: on a span, else at a vertex.
    Kv3D foot;
    double t = 0;
    double dist = 0;
    ASSERT_EQ(bend.clacBack(Kv3D(0.5, 0.2, 0), foot, t, dist, 1e-9, 1e30), 0);
    EXPECT_NEAR(t, 0.5, 1e-12);
    EXPECT_NEAR(dist, 0.2, 1e-12);
    // (2, -1) lies past the end of the first span and before the start of the second, so the
    // shared vertex at parameter 1 is nearest.
    ASSERT_EQ(bend.clacBack(Kv3D(2, -1, 0), foot, t, dist, 1e-9, 1e30), 0);
    EXPECT_EQ(t, 1);
    EXPECT_NEAR(dist, std::sqrt(2), 1e-12);
}

TEST(PolylineCurve, SlicesHandOverTheLastSpan)
{
    // Must come from new, because the polyline deletes itself when it hands over its last span.
    KvQx* curve = new KvDyx(Polyline({ { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 } }));
    std::vector<std::unique_ptr<KvQx>> slices;
    int index = 0;
    long status = 0;
    do {
        KvQx* slice = nullptr;
        // 0 means more slices follow, and 14 comes together with the last one, so that slice has
        // to be stored too. The curve must not be used after 14.
        status = curve->NextSlice(index, slice);
        ASSERT_TRUE(status == 0 || status == 14);
        slices.emplace_back(slice);
    } while (status == 0);
    // The polyline deleted itself with the last slice (the sanitizer checks it).
    curve = nullptr;
    ASSERT_EQ(slices.size(), 2u);
    Kv3D a;
    Kv3D b;
    for (const auto& slice : slices)
        EXPECT_EQ(slice->Type(), 2);
    slices[1]->GetStartPoint(a);
    slices[1]->GetEndPoint(b);
    EXPECT_NEAR((a - Kv3D(1, 0, 0)).Norm(), 0, 1e-12);
    EXPECT_NEAR((b - Kv3D(1, 1, 0)).Norm(), 0, 1e-12);
}

TEST(PolylineCurve, InterceptProbes)
{
    KvDyx square = Polyline(kSquare);
    KvSx through(Kv3D(5, 5, 0), Kv3D(1, 0, 0));
    int count = 0;
    ASSERT_EQ(square.UpdateIntercepts(&through, count), 0);
    EXPECT_EQ(count, 1);
    // A ray that starts on an edge and runs along it adds no crossing.
    KvSx alongEdge(Kv3D(5, 0, 0), Kv3D(1, 0, 0));
    count = 0;
    ASSERT_EQ(square.UpdateIntercepts(&alongEdge, count), 0);
    EXPECT_EQ(count, 0);

    KvSx ray(Kv3D(-2, 0, 0), Kv3D(1, 0, 0));
    struct Case {
        Kv3D first;
        bool crosses;
    };
    for (const Case& c : { Case { { 0, -1, 0 }, true }, Case { { 0, 0, 0 }, false } }) {
        long status = -1;
        KvLj probe(&ray, status);
        ASSERT_EQ(status, 0);
        double t = -1;
        double w = -1;
        // The first point merely sets where the next segment starts, so it cannot yield an
        // intercept.
        EXPECT_FALSE(probe.FindIntercept(c.first, t, w));
        // The segment from (0, -1) to (0, 1) meets the ray halfway, w = 0.5, at distance 2 from
        // the ray's start at x = -2. A segment that begins on the ray does not count as crossing
        // it.
        EXPECT_EQ(probe.FindIntercept(Kv3D(0, 1, 0), t, w), c.crosses);
        if (c.crosses) {
            EXPECT_NEAR(t, 2, 1e-12);
            EXPECT_NEAR(w, 0.5, 1e-12);
        }
    }
    // A ray without a direction is refused when the probe is built.
    KvSx still { Kv3D(), Kv3D() };
    long status = 0;
    KvLj none(&still, status);
    EXPECT_EQ(status, 2103);

    // The spans cross the X axis at 1.5, 4.5, 1 and -5. On the positive side 1 is nearest and 4.5
    // farthest; on the negative side the single crossing at -5 is both.
    KvDyx zigzag = Polyline({ { 0, -1, 0 }, { 3, 1, 0 }, { 6, -1, 0 }, { -4, 1, 0 }, { -6, -1, 0 } });
    KvUndX axis(Kv3D(), Kv3D(1, 0, 0));
    double nearAfter = 1e30;
    double farAfter = 0;
    double nearBefore = -1e30;
    double farBefore = 0;
    ASSERT_EQ(zigzag.UpdateIntercepts(&axis, 0, &nearAfter, &farAfter, &nearBefore, &farBefore), 0);
    EXPECT_NEAR(nearAfter, 1, 1e-12);
    EXPECT_NEAR(farAfter, 4.5, 1e-12);
    EXPECT_NEAR(nearBefore, -5, 1e-12);
    EXPECT_NEAR(farBefore, -5, 1e-12);
}
