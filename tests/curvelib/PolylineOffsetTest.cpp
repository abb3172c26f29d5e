#include "tools/fixtures/TestCurves.h"

#include "curvelib/DorozOffset.h"
#include "curvelib/KvFw.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvXlLj.h"
#include "curvelib/KvZx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A path of segments through the points (closed back to the first when asked).
KvXlLj* Polyline(const std::vector<Kv3D>& points, bool closed)
{
    auto* path = new KvXlLj;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        path->Add(new KvZx(points[i], points[i + 1]), 1);
    if (closed)
        path->Add(new KvZx(points.back(), points.front()), 1);
    path->WrapUp();
    return path;
}

// The offset with its results owned by the test.
struct Offset {
    long status = 0;
    std::vector<KvXlLj*> results;
    std::unique_ptr<KvXlLj> input;

    Offset(KvXlLj* path, double distance, const Kv3D& side, int mode = 0, bool flip = false)
    {
        status = DorozOffset::offset_pline_ppath(path, distance, side, mode, results, flip);
        input.reset(path);
    }
    ~Offset()
    {
        for (KvXlLj* path : results)
            delete path;
    }
};

Kv3D Start(const KvQx* c)
{
    Kv3D P;
    c->GetStartPoint(P);
    return P;
}

Kv3D End(const KvQx* c)
{
    Kv3D P;
    c->GetEndPoint(P);
    return P;
}

void ExpectNear(const Kv3D& p, const Kv3D& q, double tol = 1e-9)
{
    EXPECT_LT(Pointdist(p, q), tol) << "(" << p.x << ", " << p.y << ") against (" << q.x << ", " << q.y << ")";
}

// Every result keeps the distance from the input, and its curves run end to start.
void ExpectCleanOffset(const Offset& offset, double distance)
{
    for (const KvXlLj* path : offset.results) {
        for (int i = 0; i < path->count; ++i) {
            const KvQx* curve = path->Curve(i);
            for (int k = 0; k <= 20; ++k) {
                Kv3D P;
                curve->CalcParam(curve->startparam() + k * (curve->endParam() - curve->startparam()) / 20, P);
                double d = 1e30;
                offset.input->closedPoint(P, nullptr, &d, nullptr, nullptr, nullptr);
                EXPECT_GE(d, distance - 0.001) << i << " " << k;
            }
            if (i > 0)
                ExpectNear(End(path->Curve(i - 1)), Start(curve), 1e-6);
        }
    }
}

} // namespace

TEST(DorozOffset, SegmentsAndSquares)
{
    for (const bool flip : { false, true }) {
        Offset one(Polyline({ Kv3D(0, 0, 0), Kv3D(10, 0, 0) }, false), 1, Kv3D(5, 3, 0), 0, flip);
        ASSERT_EQ(one.status, 0);
        ASSERT_EQ(one.results.size(), 1u);
        ASSERT_EQ(one.results[0]->count, 1);
        const double y = flip ? -1 : 1;
        ExpectNear(Start(one.results[0]->Curve(0)), Kv3D(0, y, 0));
        ExpectNear(End(one.results[0]->Curve(0)), Kv3D(10, y, 0));
    }

    struct Case {
        Kv3D side;
        std::vector<Kv3D> corners;
    } cases[] = {
        { Kv3D(20, 5, 0), { Kv3D(-1, -1, 0), Kv3D(11, -1, 0), Kv3D(11, 11, 0), Kv3D(-1, 11, 0) } },
        { Kv3D(5, 5, 0), { Kv3D(1, 1, 0), Kv3D(9, 1, 0), Kv3D(9, 9, 0), Kv3D(1, 9, 0) } },
    };
    for (const Case& c : cases) {
        Offset square(Polyline({ Kv3D(0, 0, 0), Kv3D(10, 0, 0), Kv3D(10, 10, 0), Kv3D(0, 10, 0) }, true), 1, c.side);
        ASSERT_EQ(square.status, 0);
        ASSERT_EQ(square.results.size(), 1u);
        const KvXlLj* path = square.results[0];
        EXPECT_TRUE(path->flags & KvXlLj::kClosed);
        ASSERT_EQ(path->count, 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(path->Curve(i)->Type(), 0);
            bool found = false;
            for (const Kv3D& corner : c.corners)
                found = found || Pointdist(Start(path->Curve(i)), corner) < 1e-9;
            EXPECT_TRUE(found) << i;
        }
    }
}

TEST(DorozOffset, FailuresAndTheSidePointsDistance)
{
    Offset far(Polyline({ Kv3D(0, 0, 0), Kv3D(10, 0, 0) }, false), 1, Kv3D(5, 100000, 0));
    EXPECT_EQ(far.status, -5001);
    auto* curved = new KvXlLj;
    curved->Add(testcurves::Cubic().Clone(), 1);
    Offset other(curved, 1, Kv3D(1, 1, 0));
    EXPECT_EQ(other.status, -5001);
    KvXlLj* none = nullptr;
    std::vector<KvXlLj*> results;
    EXPECT_EQ(DorozOffset::offset_pline_ppath(none, 1, Kv3D(), 0, results, false), -5001);

    // Mode 1 takes the side point's own distance.
    Offset byPoint(Polyline({ Kv3D(0, 0, 0), Kv3D(10, 0, 0) }, false), 7, Kv3D(5, 2.5, 0), 1);
    ASSERT_EQ(byPoint.status, 0);
    ASSERT_EQ(byPoint.results.size(), 1u);
    ExpectNear(Start(byPoint.results[0]->Curve(0)), Kv3D(0, 2.5, 0));
}

TEST(DorozOffset, SimplificationAndCoincidence)
{
    // A piece shorter than 0.01 goes; a 180 degree turn counts as straight and extends the run.
    std::unique_ptr<KvXlLj> path(
        Polyline({ Kv3D(0, 0, 0), Kv3D(5, 0, 0), Kv3D(5.005, 0.005, 0), Kv3D(5.005, 10, 0) }, false));
    std::unique_ptr<KvXlLj> simple(DorozOffset::SimplifyOffsetPath(path.get(), 0.01, -1));
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(simple->count, 2);
    std::unique_ptr<KvXlLj> back(Polyline({ Kv3D(0, 0, 0), Kv3D(5, 0, 0), Kv3D(3, 0, 0) }, false));
    std::unique_ptr<KvXlLj> merged(DorozOffset::SimplifyOffsetPath(back.get(), 0.01, -1));
    ASSERT_EQ(merged->count, 1);
    ExpectNear(End(merged->Curve(0)), Kv3D(3, 0, 0));
    KvXlLj empty;
    EXPECT_EQ(DorozOffset::SimplifyOffsetPath(&empty, 0.01, -1), nullptr);

    // Two straight offsets continuing each other across a small gap meet at its middle.
    KvZx a(Kv3D(0, 0, 0), Kv3D(1, 0, 0));
    KvZx b(Kv3D(1 + 1e-5, 0, 0), Kv3D(2, 0, 0));
    EXPECT_TRUE(DorozOffset::areCoincident(&a, &b));
    ExpectNear(End(&a), Kv3D(1 + 5e-6, 0, 0), 1e-12);
    ExpectNear(Start(&b), Kv3D(1 + 5e-6, 0, 0), 1e-12);
    KvZx up(Kv3D(2, 0, 0), Kv3D(2, 1, 0));
    EXPECT_FALSE(DorozOffset::areCoincident(&b, &up));

    EXPECT_EQ(DorozOffset::get_IntType(&b, &up), kEndToStart);
    EXPECT_EQ(DorozOffset::get_IntType(&up, &b), kStartToEnd);
    KvZx away(Kv3D(7, 7, 0), Kv3D(8, 8, 0));
    EXPECT_EQ(DorozOffset::get_IntType(&a, &away), kUnconnected);
}

TEST(DorozOffset, ArcsVanishingAndCusps)
{
    // A quarter arc of radius 2 between two segments, offset by 3 toward its centre: its offset would
    // pass through zero, so the arc leaves the input and its neighbours' offsets meet.
    long status = 0;
    auto* path = new KvXlLj;
    path->Add(new KvZx(Kv3D(0, 0, 0), Kv3D(10, 0, 0)), 1);
    path->Add(new KvTyQx(2, Kv3D(10, 2, 0), -kPi / 2, kPi / 2, status), 1);
    path->Add(new KvZx(Kv3D(12, 2, 0), Kv3D(12, 12, 0)), 1);
    path->WrapUp();
    Offset inside(path, 3, Kv3D(5, 1, 0));
    ASSERT_EQ(inside.status, 0);
    EXPECT_EQ(inside.input->count, 2);
    ASSERT_EQ(inside.results.size(), 1u);
    ASSERT_EQ(inside.results[0]->count, 2);
    ExpectNear(End(inside.results[0]->Curve(0)), Kv3D(9, 3, 0));
    ExpectNear(Start(inside.results[0]->Curve(1)), Kv3D(9, 3, 0));

    // A segment running into an arc that turns back gets a cusp arc of the offset's radius.
    path = new KvXlLj;
    path->Add(new KvZx(Kv3D(0, 0, 0), Kv3D(10, 0, 0)), 1);
    const double end = 200 * kPi / 180;
    path->Add(new KvTyQx(2, Kv3D(10, -2, 0), kPi / 2, end - kPi / 2, status), 1);
    const Kv3D tip(10 + 2 * std::cos(end), -2 + 2 * std::sin(end), 0);
    path->Add(new KvZx(tip, tip + Kv3D(-5, -5, 0)), 1);
    path->WrapUp();
    Offset cusp(path, 1, Kv3D(5, 0.5, 0));
    ASSERT_EQ(cusp.status, 0);
    ExpectCleanOffset(cusp, 1);
    bool found = false;
    for (const KvXlLj* result : cusp.results) {
        for (int i = 0; i < result->count; ++i) {
            const KvQx* c = result->Curve(i);
            if (c->Type() != 4 || std::fabs(static_cast<const KvTyQx*>(c)->Radius() - 1) > 1e-9
                || Pointdist(Start(c), Kv3D(10, 1, 0)) > 1e-6)
                continue;
            found = true;
            ExpectNear(End(c), Kv3D(10, -1, 0), 1e-6);
            EXPECT_LE(c->endParam() - c->startparam(), kPi + 1e-9);
        }
    }
    EXPECT_TRUE(found);
}

TEST(DorozOffset, ZigZagLoopsAreCutAway)
{
    for (const double distance : { 1.5, 3.0 }) {
        Offset zigzag(Polyline({ Kv3D(0, 0, 0), Kv3D(2, 2, 0), Kv3D(4, 0, 0), Kv3D(6, 2, 0), Kv3D(8, 0, 0),
                                   Kv3D(10, 2, 0), Kv3D(12, 0, 0) },
                          false),
            distance, Kv3D(6, 10, 0));
        ASSERT_EQ(zigzag.status, 0) << distance;
        ASSERT_FALSE(zigzag.results.empty()) << distance;
        ExpectCleanOffset(zigzag, distance);
    }
}

TEST(DorozOffset, EachOffsetJoinedOnceAndTheRightInputDropped)
{
    // The short middle piece's offset lies beyond the join of its neighbours' offsets: it is dropped,
    // and the first offset is trimmed against the third, each appearing once.
    Offset dropped(Polyline({ Kv3D(0, 0, 0), Kv3D(10, 0, 0), Kv3D(10, 0.5, 0), Kv3D(20, 5.5, 0) }, false), 2,
        Kv3D(5, 1, 0));
    ASSERT_EQ(dropped.status, 0);
    EXPECT_EQ(dropped.input->count, 2);
    ASSERT_EQ(dropped.results.size(), 1u);
    const KvXlLj* joined = dropped.results[0];
    ASSERT_EQ(joined->count, 2);
    // The third offset's line, from (10, 0.5) moved 2 along the left normal of (2, 1), at y = 2.
    const Kv3D n = Kv3D(-1, 2, 0) * (2 / std::sqrt(5.0));
    const Kv3D from = Kv3D(10, 0.5, 0) + n;
    const Kv3D meet(from.x + (2 - from.y) * 2, 2, 0);
    ExpectNear(Start(joined->Curve(0)), Kv3D(0, 2, 0));
    ExpectNear(End(joined->Curve(0)), meet, 1e-9);
    ExpectNear(Start(joined->Curve(1)), meet, 1e-9);
}

TEST(DorozOffset, TheClosingJoinDropsTheInputCurveItsOffsetCameFrom)
{
    // A thin rectangle offset inward by more than half its height: the right side's offset is dropped
    // while joining, then the closing join drops the left side's offset. The input keeps the bottom and
    // the top.
    Offset thin(Polyline({ Kv3D(0, 0, 0), Kv3D(20, 0, 0), Kv3D(20, 3, 0), Kv3D(0, 3, 0) }, true), 2, Kv3D(10, 1.4, 0));
    ASSERT_EQ(thin.status, 0);
    ASSERT_EQ(thin.input->count, 2);
    EXPECT_EQ(Start(thin.input->Curve(0)).y, 0);
    EXPECT_EQ(Start(thin.input->Curve(1)), Kv3D(20, 3, 0));
    EXPECT_EQ(End(thin.input->Curve(1)), Kv3D(0, 3, 0));
}

TEST(DorozOffset, AFailingIntersectionEndsTheScan)
{
    // A curve whose seeds cannot be had makes its intersection search fail.
    struct Failing : testcurves::Segment {
        using Segment::Segment;
        KvQx* Clone() const override { return new Failing(*this); }
        long Seeds(KvSxXz&, double*, double*) const override { return 77; }
        long getExtents(unsigned char, unsigned char, KvFw& box, KvFS*) override
        {
            box.Update(Kv3D(2, -2, 0));
            box.Update(Kv3D(4, 4, 0));
            return 0;
        }
    };
    auto* joined = new KvXlLj;
    joined->Add(new KvZx(Kv3D(0, 0, 0), Kv3D(4, 0, 0)), 1);
    joined->Add(new KvZx(Kv3D(4, 0, 0), Kv3D(4, 4, 0)), 1);
    joined->Add(new Failing(Kv3D(4, 4, 0), Kv3D(2, -2, 0)), 1);
    joined->WrapUp();
    KvXlLj input;
    input.Add(new KvZx(Kv3D(0, -1, 0), Kv3D(4, -1, 0)), 1);
    std::vector<KvXlLj*> results { new KvXlLj };
    EXPECT_EQ(DorozOffset::CutAtSelfIntersections(joined, &input, 1, results), 77);
    ASSERT_EQ(results.size(), 1u);
    delete results[0];
}

TEST(DorozOffset, LongNearlyStraightRunsAreSimplifiedFirst)
{
    for (const int n : { 100, 1000 }) {
        std::vector<Kv3D> points;
        for (int i = 0; i <= n; ++i)
            points.emplace_back(i * 0.1, 1e-5 * std::sin(i * 0.7), 0);
        Offset run(Polyline(points, false), 1, Kv3D(5, 5, 0));
        ASSERT_EQ(run.status, 0) << n;
        // Only beyond 200 curves does the chord tolerance merge the wave into one segment.
        if (n > 200)
            EXPECT_EQ(run.input->count, 1);
        else
            EXPECT_GT(run.input->count, 10);
        ASSERT_EQ(run.results.size(), 1u);
    }
}
