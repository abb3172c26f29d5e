/*
 * Checks segments, rays, unbounded lines and gaps: their parameters, nearest points, crossing
 * counts, edits and output. Status and outputs are tested together, because several calls still
 * write a useful value when they return a nonzero status, and others must leave their outputs
 * alone. Two recorders stand at the receiving end: linear sends points, rays and skips to one, and
 * Persist sends whole curves to the other. Many cases share one constant segment of length 10 on
 * the X axis, so a parameter is simply x / 10.
 */
#include "curvelib/Kv3X.h"
#include "curvelib/KvCcq.h"
#include "curvelib/KvFw.h"
#include "curvelib/KvGAP.h"
#include "curvelib/KvHC.h"
#include "curvelib/KvRandom.h"
#include "curvelib/KvSx.h"
#include "curvelib/KvUndX.h"
#include "curvelib/KvZx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The tolerance applies to each coordinate by itself, not to the distance between the points.
void ExpectPoint(const Kv3D& p, double x, double y, double z, double tol = 1e-12)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

// Records what a tessellation sends, as text lines.
struct RecordingSink : KvHC {
    long Accept(const Kv3D& p, double t) override
    {
        lines.push_back("point " + Text(p) + " at " + std::to_string(t));
        return 0;
    }
    long Accept(const Kv3D& p, const Kv3D& d) override
    {
        lines.push_back("ray " + Text(p) + " along " + Text(d));
        return 0;
    }
    long SkipTo(const Kv3D& p) override
    {
        lines.push_back("skip " + Text(p));
        return 0;
    }
    // Anything recorded counts as a start, a ray or a skip as well as a point.
    bool Started() override { return !lines.empty(); }
    static std::string Text(const Kv3D& p)
    {
        // std::to_string writes six decimals and keeps the sign of a negative zero, so the
        // expected texts must spell out -0.000000.
        return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
    }
    std::vector<std::string> lines;
};

struct CurveRecorder : KvCcq {
    long AcceptLine(const KvZx* line) override
    {
        // The ends are copied and stay valid after the call, whereas AcceptUnboundedLine below
        // keeps only the pointer, which is good as long as the line lives.
        line->GetEnds(start, end);
        calls.push_back("line");
        return 0;
    }
    long AcceptUnboundedLine(const KvZx* line) override
    {
        unbounded = line;
        calls.push_back("unbounded");
        return 0;
    }
    long AcceptGap(const KvGAP*) override
    {
        calls.push_back("gap");
        return 0;
    }
    std::vector<std::string> calls;
    const KvZx* unbounded = nullptr;
    Kv3D start;
    Kv3D end;
};

// Constant because the tests share it; a test that changes a segment works on a copy.
const KvZx kXAxis(Kv3D(0, 0, 0), Kv3D(10, 0, 0));

} // namespace

TEST(StraightCurves, SegmentParametersAndDistances)
{
    KvZx segment = kXAxis;
    Kv3D P;
    ASSERT_EQ(segment.CalcParam(0.25, P), 0);
    ExpectPoint(P, 2.5, 0, 0);
    double t = 0;
    ASSERT_EQ(segment.GetParamAtDist(5, t), 0);
    EXPECT_DOUBLE_EQ(t, 0.5);
    struct Case {
        double t;
        long status;
        double d;
    };
    // A parameter 1e-13 past the end is clamped: unclamped it would give 10.000000000001, which
    // EXPECT_DOUBLE_EQ rejects. At 1.1 the call fails and d keeps its -7.
    for (const Case& c : { Case { 0.5, 0, 5 }, Case { 1.0000000000001, 0, 10 }, Case { 1.1, -1, -7 } }) {
        double d = -7;
        EXPECT_EQ(segment.GetDist(c.t, d), c.status) << c.t;
        EXPECT_DOUBLE_EQ(d, c.d) << c.t;
    }
    // A ray has no length to measure along.
    KvSx ray(Kv3D(), Kv3D(1, 0, 0));
    double d = 0;
    EXPECT_EQ(ray.GetDist(0.5, d), -1);
    EXPECT_EQ(ray.FindPointByLength(1, t, P), -1);
    EXPECT_EQ(ray.Length(d), -1);
}

TEST(StraightCurves, NearestPointOnSegment)
{
    struct Case {
        Kv3D point;
        double excluded;
        long status;
        double t;
        double dist;
    };
    // An excluded parameter of 1e30 is far from every foot and rules nothing out, while 0.5 rules
    // out the foot at (5, 0). The point at 12 gives t = 1.2, beyond the end. The last point is
    // 5e-9 past the end, which is 5e-10 in the parameter and so under the 1e-9 passed; t becomes
    // 1.
    for (const Case& c : { Case { { 5, 3, 0 }, 1e30, 0, 0.5, 3 }, Case { { 5, 3, 0 }, 0.5, 14, 0.5, -1 },
             Case { { 12, 1, 0 }, 1e30, 14, 1.2, -1 }, Case { { 10 + 5e-9, 1, 0 }, 1e30, 0, 1, 1 } }) {
        Kv3D foot;
        double t = -1;
        double dist = -1;
        EXPECT_EQ(kXAxis.clacBack(c.point, foot, t, dist, 1e-9, c.excluded), c.status) << c.point.x;
        EXPECT_NEAR(t, c.t, 1e-12) << c.point.x;
        // On success t must be exact, so the last case proves the snap to 1. With status 14 the
        // parameter is still reported, but foot and distance are not checked.
        if (c.status == 0) {
            EXPECT_EQ(t, c.t);
            ExpectPoint(foot, c.t * 10, 0, 0);
            EXPECT_NEAR(dist, c.dist, 1e-8);
        }
    }

    KvZx point(Kv3D(1, 2, 0), Kv3D(1, 2, 0));
    Kv3D foot;
    double t = -1;
    double dist = 0;
    // Both ends are the same point, so the foot is that point at t = 0, and the distance from (4,
    // 6) to (1, 2) is 5, from legs 3 and 4.
    EXPECT_EQ(point.clacBack(Kv3D(4, 6, 0), foot, t, dist, 1e-9, 1e30), 0);
    EXPECT_EQ(t, 0);
    ExpectPoint(foot, 1, 2, 0);
    EXPECT_DOUBLE_EQ(dist, 5);
    // A segment without length still has a usable direction, the X axis.
    ExpectPoint(point.Direction(), 1, 0, 0);
    // Starts non-null to show that the failed Offset clears it.
    KvQx* out = &point;
    EXPECT_EQ(point.Offset(1, out, nullptr), 2103);
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(point.Degenerate());
}

TEST(StraightCurves, RayCrossingCounts)
{
    KvSx ray(Kv3D(), Kv3D(1, 0, 0));
    struct Case {
        Kv3D a;
        Kv3D b;
        long status;
        int added;
    };
    // In turn: a crossing ahead of the origin counts 1; an end point on the ray is undecided,
    // status 14; a crossing behind the origin counts 0; a segment parallel to the ray also gives
    // 14. An undecided call leaves the count alone, so a caller can try another ray.
    for (const Case& c : { Case { { 5, -1, 0 }, { 5, 1, 0 }, 0, 1 }, Case { { 5, 0, 0 }, { 5, 2, 0 }, 14, 0 },
             Case { { -5, -1, 0 }, { -5, 1, 0 }, 0, 0 }, Case { { 1, 1, 0 }, { 4, 1, 0 }, 14, 0 } }) {
        KvZx segment(c.a, c.b);
        int count = 0;
        EXPECT_EQ(segment.UpdateIntercepts(&ray, count), c.status) << c.a.x << "," << c.a.y;
        EXPECT_EQ(count, c.added) << c.a.x << "," << c.a.y;
    }

    // Against a test of our own: the segment's end points lie on opposite sides of the ray's line, and
    // the crossing lies ahead of the ray's origin.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-10, 10);
    int decided = 0;
    for (int i = 0; i < 200; ++i) {
        const Kv3D a(coordinate(random), coordinate(random), 0);
        const Kv3D b(coordinate(random), coordinate(random), 0);
        const Kv3D o(coordinate(random), coordinate(random), 0);
        const Kv3D d(coordinate(random), coordinate(random), 0);
        KvZx segment(a, b);
        KvSx probe(o, d);
        int count = 0;
        const long status = segment.UpdateIntercepts(&probe, count);
        if (status == 14)
            continue;
        ASSERT_EQ(status, 0);
        // Cross products with the ray's direction: the sign tells on which side of its line each
        // end lies.
        const double sa = d.x * (a.y - o.y) - d.y * (a.x - o.x);
        const double sb = d.x * (b.y - o.y) - d.y * (b.x - o.x);
        bool crosses = false;
        if ((sa < 0) != (sb < 0)) {
            // Opposite signs keep sa - sb away from zero. With sa = 2 and sb = -6 the crossing
            // lies 2 / 8 = 0.25 of the way from a to b.
            const Kv3D x = a + (b - a) * (sa / (sa - sb));
            crosses = (x - o) * d >= 0;
        }
        EXPECT_EQ(count, crosses ? 1 : 0) << i;
        ++decided;
    }
    // Without this bound, a function that answered 14 every time would pass; at most 9 of the 200
    // cases may be undecided.
    EXPECT_GT(decided, 190);
}

TEST(StraightCurves, ExtendMergeOffsetAndPointTest)
{
    KvZx segment = kXAxis;
    unsigned char side = 9;
    // (15, 2) projects to x = 15, past the end, so the end moves to the projection and not to the
    // point itself. Side 0 goes with growth at the end.
    EXPECT_TRUE(segment.ExtendTo(Kv3D(15, 2, 0), side));
    EXPECT_EQ(side, 0);
    Kv3D end;
    segment.GetEndPoint(end);
    ExpectPoint(end, 15, 0, 0);
    segment = kXAxis;
    side = 9;
    // (5, 2) projects inside the segment: nothing to extend, and neither the side nor the ends are
    // touched.
    EXPECT_FALSE(segment.ExtendTo(Kv3D(5, 2, 0), side));
    EXPECT_EQ(side, 9);
    segment.GetEndPoint(end);
    ExpectPoint(end, 10, 0, 0);
    // Only the added piece is returned, from the projection at -3 up to the old start and in the
    // segment's own direction. The constant segment stays as it is and the caller owns the piece.
    std::unique_ptr<KvZx> piece(kXAxis.GetExtensionCurve(Kv3D(-3, 1, 0), nullptr));
    ASSERT_TRUE(piece);
    Kv3D a;
    Kv3D b;
    piece->GetEnds(a, b);
    ExpectPoint(a, -3, 0, 0);
    ExpectPoint(b, 0, 0, 0);
    EXPECT_EQ(kXAxis.GetExtensionCurve(Kv3D(5, 1, 0), nullptr), nullptr);

    KvZx merged(Kv3D(0, 0, 0), Kv3D(1, 0, 0));
    KvZx follower(Kv3D(1, 0, 0), Kv3D(3, 0, 0));
    EXPECT_TRUE(merged.CoalescedWith(&follower));
    KvZx backwards(Kv3D(1, 0, 0), Kv3D(-2, 0, 0));
    // The ray and the gap both start at (3, 0), where the merged segment now ends, and run the
    // same way, so only their kind can be the reason for the refusal.
    KvSx ray(Kv3D(3, 0, 0), Kv3D(1, 0, 0));
    KvGAP gap(Kv3D(3, 0, 0), Kv3D(4, 0, 0));
    EXPECT_FALSE(merged.CoalescedWith(&backwards));
    EXPECT_FALSE(merged.CoalescedWith(&ray));
    EXPECT_FALSE(merged.CoalescedWith(&gap));
    // The three refusals have left the merged segment at 0 to 3.
    merged.GetEnds(a, b);
    ExpectPoint(a, 0, 0, 0);
    ExpectPoint(b, 3, 0, 0);
    KvGAP gapBefore(Kv3D(2, 0, 0), Kv3D(3, 0, 0));
    EXPECT_FALSE(gapBefore.CoalescedWith(&follower));
    EXPECT_TRUE(gapBefore.CoalescedWith(&gap));

    // A positive distance moves the segment to the left of its direction, here towards +y, and a
    // negative one to the right.
    for (const double d : { 2.0, -2.0 }) {
        KvQx* out = nullptr;
        ASSERT_EQ(kXAxis.Offset(d, out, nullptr), 0);
        std::unique_ptr<KvQx> offset(out);
        offset->GetStartPoint(a);
        offset->GetEndPoint(b);
        ExpectPoint(a, 0, d, 0);
        ExpectPoint(b, 10, d, 0);
    }

    Kv3D x;
    ASSERT_EQ(IntersectLines(Kv3D(), Kv3D(1, 0, 0), Kv3D(2, -1, 0), Kv3D(0, 1, 0), x), 0);
    ExpectPoint(x, 2, 0, 0);
    // Directions (1, 0, 0) and (-3, 0, 0) are parallel although opposite and of different length,
    // so there is no single crossing.
    EXPECT_EQ(IntersectLines(Kv3D(), Kv3D(1, 0, 0), Kv3D(2, -1, 0), Kv3D(-3, 0, 0), x), 14);

    // Seen along a normal: the X-axis segment from above, and a ray above the XY plane seen along Y
    // (its origin mapped as a point, its direction as a vector).
    KvSx high(Kv3D(0, 0, 5), Kv3D(1, 0, 0));
    struct Case {
        KvZx* curve;
        Kv3D point;
        Kv3X normal;
        double tol;
        bool on;
        double t;
    };
    // The offset along the normal is ignored: seen along Y, (3, 10, 5) lies on the ray although it
    // is 10 away. At z = 6 it is 1 off, more than 0.1. The parameter is reported for a miss too.
    // The segment is back at length 10 here, so x = 5 gives 0.5.
    for (const Case& c : { Case { &segment, { 5, 0.0005, 0 }, { 0, 0, 1 }, 0.001, true, 0.5 },
             Case { &segment, { 5, 0.0005, 0 }, { 0, 0, 1 }, 0.0001, false, 0.5 },
             Case { &high, { 3, 10, 5 }, { 0, 1, 0 }, 1e-6, true, 3 },
             Case { &high, { 3, 10, 6 }, { 0, 1, 0 }, 0.1, false, 3 } }) {
        double t = -1;
        EXPECT_EQ(c.curve->pointTest(c.point, c.normal, c.tol, t), c.on) << c.point.x << "," << c.point.z;
        EXPECT_NEAR(t, c.t, 1e-9);
    }
}

TEST(StraightCurves, LinesGapsPackingAndSlices)
{
    KvUndX line(&kXAxis);
    EXPECT_EQ(line.startparam(), 0);
    EXPECT_EQ(line.endParam(), 1);
    EXPECT_EQ(line.SetDomain(-1, 2), 0);
    Kv3D a;
    Kv3D b;
    ASSERT_EQ(line.GetStartPoint(a), 0);
    ExpectPoint(a, -10, 0, 0);
    // An empty domain is refused and the earlier one stays, as the ends -10 and 20 recorded by
    // Persist below confirm.
    EXPECT_EQ(line.SetDomain(1, 1), -1);
    KvUndX unit(&kXAxis);
    // Reversing negates and swaps the domain, 0 to 1 becoming -1 to 0, so the line now runs from
    // (10, 0) to the origin.
    ASSERT_EQ(unit.Reverse(), 0);
    EXPECT_EQ(unit.startparam(), -1);
    EXPECT_EQ(unit.endParam(), 0);
    unit.GetStartPoint(a);
    unit.GetEndPoint(b);
    ExpectPoint(a, 10, 0, 0);
    ExpectPoint(b, 0, 0, 0);

    KvUndX unbounded(Kv3D(1, 2, 0), Kv3D(1, 0, 0));
    EXPECT_EQ(unbounded.GetStartPoint(a), 14);
    EXPECT_EQ(unbounded.GetEndPoint(b), 14);
    double length = 0;
    // The length is set to 1e30 even though the status is not 0.
    EXPECT_EQ(unbounded.Length(length), 14);
    EXPECT_EQ(length, 1e30);
    RecordingSink rays;
    // An unbounded line goes out as two opposite rays from its base point. The second direction is
    // the first negated, which gives the negative zeros.
    ASSERT_EQ(unbounded.linear(0.01, nullptr, rays), 0);
    EXPECT_EQ(rays.lines, (std::vector<std::string> { "ray 1.000000,2.000000,0.000000 along 1.000000,0.000000,0.000000",
                              "ray 1.000000,2.000000,0.000000 along -1.000000,-0.000000,-0.000000" }));
    CurveRecorder recorder;
    ASSERT_EQ(unbounded.Persist(&recorder), 0);
    // The recorder receives the line itself, not a copy.
    EXPECT_EQ(recorder.unbounded, &unbounded);
    ASSERT_EQ(line.Persist(&recorder), 0);
    ExpectPoint(recorder.start, -10, 0, 0);
    ExpectPoint(recorder.end, 20, 0, 0);

    KvGAP gap(Kv3D(), Kv3D(4, 0, 0));
    // A gap counts as no length although its ends are 4 apart, and no nearest point is found on
    // it.
    EXPECT_EQ(gap.Length(length), 0);
    EXPECT_EQ(length, 0);
    Kv3D foot;
    double t = 0;
    double dist = 0;
    EXPECT_EQ(gap.clacBack(Kv3D(2, 1, 0), foot, t, dist, 1e-9, 1e30), 14);
    RecordingSink drawn;
    ASSERT_EQ(gap.linear(0.01, nullptr, drawn), 0);
    EXPECT_EQ(drawn.lines,
        (std::vector<std::string> { "point 0.000000,0.000000,0.000000 at 0.000000", "skip 4.000000,0.000000,0.000000" }));
    ASSERT_EQ(gap.Persist(&recorder), 0);
    EXPECT_EQ(recorder.calls.back(), "gap");

    // A gap has no record (it would come back as a drawn segment); a segment's is its type code and
    // both ends.
    unsigned char buffer[64] = {};
    unsigned char* cursor = buffer;
    EXPECT_EQ(gap.Pack(cursor), -1);
    EXPECT_EQ(cursor, buffer);
    const KvZx segment(Kv3D(1, 2, 3), Kv3D(4, 5, 6));
    // 4 bytes of type code and six doubles of 8 make 52; Pack moves the cursor on by as much.
    ASSERT_EQ(segment.PackingSize(), 52);
    ASSERT_EQ(segment.Pack(cursor), 0);
    EXPECT_EQ(cursor - buffer, 52);
    int32_t code = -1;
    std::memcpy(&code, buffer, 4);
    EXPECT_EQ(code, 0);
    double values[6];
    // The doubles start at offset 4, which need not be aligned for them, so they are copied out
    // instead of read through a pointer.
    std::memcpy(values, buffer + 4, sizeof values);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(values[i], i + 1);
    // The constructor expects the ends only, so the reader has to be past the type code already.
    unsigned char* reader = buffer + 4;
    KvZx copy(reader);
    copy.GetEnds(a, b);
    ExpectPoint(a, 1, 2, 3);
    ExpectPoint(b, 4, 5, 6);

    // A ray keeps its origin and direction where no trimming makes sense.
    KvSx ray(Kv3D(1, 1, 0), Kv3D(0, 2, 0));
    EXPECT_EQ(ray.ResetEnd(3), -1);
    EXPECT_EQ(ray.ResetStart(1e30), 2100);
    ExpectPoint(ray.Origin(), 1, 1, 0);
    // The direction keeps its length of 2; it is not normalized.
    ExpectPoint(ray.Direction(), 0, 2, 0);

    // The segment hands itself over as its carrier line and is gone (the sanitizer checks the delete).
    KvQx* curve = new KvZx(kXAxis);
    KvQx* out = nullptr;
    int index = 0;
    EXPECT_EQ(curve->NextSlice(index, out), 14);
    // The old pointer is dead after NextSlice, so the slice takes its place at once and is then
    // owned by the unique_ptr. Status 14 does not mean that out is empty here.
    curve = out;
    std::unique_ptr<KvQx> slice(curve);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(slice->Type(), 2);
    EXPECT_EQ(slice->startparam(), 0);
    // The carrier line keeps the segment's domain, so the slice still ends at (10, 0).
    EXPECT_EQ(slice->endParam(), 1);
    slice->GetEndPoint(b);
    ExpectPoint(b, 10, 0, 0);
}
