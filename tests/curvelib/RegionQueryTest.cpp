// The region: where points lie, nearest points, distances, inclusion and proximity of regions, and
// the probe sink.
#include "RegionSink.h"

#include "curvelib/KvCfTcq.h"
#include "curvelib/KvFS.h"
#include "curvelib/Kv3X.h"
#include "curvelib/KvFw.h"
#include "curvelib/KvQy.h"
#include "curvelib/KvSufe.h"
#include "curvelib/KvSx.h"
#include "curvelib/KvXlLj.h"
#include "curvelib/KvZx.h"
#include "curvelib/KvZzJj.h"
#include "curvelib/KvZzJjPath.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using regiontest::P;
using regiontest::segment;
using regiontest::square;

namespace {

// A path of the curves, closed when its ends meet, with extra flags.
KvXlLj* path(const std::vector<KvQx*>& curves, unsigned char flags = 0)
{
    // Add comes before WrapUp, and the flags are set last, on the finished path. The callers hand
    // the result straight to KvQy::Add and never delete it.
    auto* made = new KvXlLj;
    for (KvQx* curve : curves)
        made->Add(curve, 1);
    made->WrapUp();
    made->SetProperty(flags, 1);
    return made;
}

// The square of side 10 at the origin with a hole of side 2 in its middle.
void squareWithHole(KvQy& region)
{
    region.Add(path(square(0, 0, 10)));
    // The hole runs clockwise, against the direction of square(). It becomes path 1, after the
    // outer path 0.
    region.Add(path({ segment(4, 4, 4, 6), segment(4, 6, 6, 6), segment(6, 6, 6, 4), segment(6, 4, 4, 4) }));
}

// The answers are 0 for outside, 1 for on the boundary and 2 for inside. Starting at -1 makes an
// output that was never written differ from all three.
int where(const KvQy& region, const Kv3D& p, double tol = 0)
{
    int at = -1;
    EXPECT_EQ(region.pointTest(p, tol, at), 0);
    return at;
}

// A curve of no extent in its parameter: no random point can be had on it.
class PointCurve : public KvZx {
public:
    using KvZx::KvZx;
    // A clone stays a PointCurve, so code that works on a copy meets the zero end parameter too.
    KvQx* Clone() const override { return new PointCurve(*this); }
    double endParam() const override { return 0.0; }
};

// Overrides just Clone and Type, so the other calls made on it below run the defaults of KvSufe.
class BareSurface : public KvSufe {
public:
    KvSufe* Clone() const override { return new BareSurface; }
    int Type() const override { return 0; }
};

} // namespace

TEST(RegionQuery, PointsInsideOnAndOutside)
{
    KvQy region;
    squareWithHole(region);
    // A ray from (5, 5) that misses the corners crosses one hole side and one outer side, an even
    // count, so the point is outside although the outer square surrounds it.
    EXPECT_EQ(where(region, P(5, 5)), 0) << "in the hole";
    EXPECT_EQ(where(region, P(2, 2)), 2);
    EXPECT_EQ(where(region, P(20, 2)), 0);
    // The point is 1e-7 inside the left side, so boundary and inside are both accepted and only
    // outside fails.
    const int nearEdge = where(region, P(1e-7, 5));
    EXPECT_TRUE(nearEdge == 1 || nearEdge == 2) << "the tolerance is raised to 1e-6";
    EXPECT_EQ(where(region, P(2, 2)), 2) << "the same answer again";
    EXPECT_NE(where(region, P(4, 5)), 0) << "on the hole's side";
    // With a last argument of 0 the interior counts as a hit; with 1 only the boundary does, so
    // the same point turns from 1 to 0.
    EXPECT_EQ(region.QuickHitTest(P(2, 2), 0, 0), 1);
    EXPECT_EQ(region.QuickHitTest(P(2, 2), 0, 1), 0) << "boundary only";
    EXPECT_EQ(region.QuickHitTest(P(10, 1e-7), 0, 1), 1) << "at a corner";

    unsigned char inside = 7;
    // This call answers -1 with a tolerance of 0, which pointTest and QuickHitTest accept above.
    EXPECT_EQ(region.TestIfContained(P(2, 2), 0, inside), -1);

    // A region without paths.
    const KvQy none;
    EXPECT_EQ(none.TestIfContained(P(0, 0), 5, inside), 0);
    EXPECT_EQ(inside, 0);
    Kv3D nearest;
    // Without paths there is no nearest point and the answer is 14, while pointTest still succeeds
    // and says outside. The outputs that are not wanted may be null.
    EXPECT_EQ(none.closedPoint(0, P(0, 0), nearest, nullptr, nullptr, nullptr, nullptr, nullptr), 14);
    EXPECT_EQ(where(none, P(0, 0)), 0);

    // A hidden path takes no part; a path that is not fillable is a boundary without crossings.
    KvQy hidden;
    hidden.Add(path(square(0, 0, 10), KvXlLj::kHidden));
    EXPECT_EQ(where(hidden, P(2, 2)), 0);
    EXPECT_EQ(where(hidden, P(0, 5)), 0);
    EXPECT_EQ(hidden.QuickHitTest(P(0, 5), 0, 0), 0);
    KvFw box;
    // Success does not mean that the box is usable: with nothing visible it stays inverted, so a
    // caller has to compare xmin with xmax first.
    EXPECT_EQ(hidden.getExtents(0, box, nullptr), 0);
    EXPECT_GT(box.xmin, box.xmax) << "nothing widened the box";
    KvQy unfilled;
    unfilled.Add(path(square(0, 0, 10), KvXlLj::kNotFillable));
    EXPECT_EQ(where(unfilled, P(2, 2)), 0);
    EXPECT_EQ(where(unfilled, P(0, 5)), 1);

    // The nearest point over the paths.
    double distance = 0;
    int pathIndex = -1;
    // (5, 4.5) is 0.5 above the hole's lower side and 4.5 above the outer one, so the hole wins
    // with index 1.
    ASSERT_EQ(region.closedPoint(0, P(5, 4.5), nearest, &distance, nullptr, nullptr, &pathIndex, nullptr), 0);
    EXPECT_NEAR(distance, 0.5, 1e-9);
    EXPECT_EQ(pathIndex, 1);
    double length = 0;
    ASSERT_EQ(region.Length(length), 0);
    // 40 for the outer square plus 8 for the hole: the boundaries add up, whatever their
    // direction.
    EXPECT_NEAR(length, 48, 1e-9);
}

TEST(RegionQuery, DistancesInclusionAndProximity)
{
    KvQy left;
    left.Add(path(square(0, 0, 10)));
    KvQy right;
    right.Add(path(square(13, 0, 10)));
    KvQy small;
    small.Add(path(square(4, 4, 2)));
    double distance = 0;
    ASSERT_EQ(Regionsdist(&left, &right, distance), 0);
    EXPECT_NEAR(distance, 3, 1e-9);
    // The boundaries are 4 apart, but a region inside another one is at distance 0.
    ASSERT_EQ(Regionsdist(&small, &left, distance), 0);
    EXPECT_EQ(distance, 0);

    // Each output starts at a value other than the one expected from the first call, so a missing
    // write is noticed.
    unsigned char included = 0;
    unsigned char empty = 7;
    unsigned char fillable = 0;
    ASSERT_EQ(TestIfIncluded(&small, &left, included, &empty, &fillable), 0);
    EXPECT_EQ(included, 1);
    EXPECT_EQ(empty, 0);
    EXPECT_EQ(fillable, 1);
    ASSERT_EQ(TestIfIncluded(&left, &small, included, &empty, &fillable), 0);
    EXPECT_EQ(included, 0);
    // A path no sample can be taken from leaves inclusion undecided: not included, and said so.
    KvQy point;
    // (5, 5) lies inside the left square, so the position alone would not explain the nonzero
    // status.
    point.Add(path({ new PointCurve(P(5, 5), P(5, 5)) }));
    EXPECT_NE(TestIfIncluded(&point, &left, included, &empty, &fillable), 0);
    EXPECT_EQ(included, 0);

    // Proximity.
    struct Case {
        const char* name;
        double x;
        double y;
        double side;
        short code;
    } cases[] = {
        { "overlapping", 5, 5, 10, 0x102 },
        { "sharing an edge", 10, 0, 10, 1 },
        { "inside", 4, 4, 2, 0x110 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvQy a;
        a.Add(path(square(c.x, c.y, c.side)));
        KvQy b;
        b.Add(path(square(0, 0, 10)));
        unsigned char near = 0;
        short code = -1;
        // The side 2 square is passed first when it is the inner one; in the other cases the
        // square at the origin is first. The expected codes belong to this order.
        ASSERT_EQ(TestProximity(c.side == 2 ? &a : &b, c.side == 2 ? &b : &a, 0, near, &code), 0);
        EXPECT_EQ(near, 1);
        EXPECT_EQ(code, c.code);
    }
}

TEST(RegionQuery, SubmittedPathsProbeSinkAndSurfaceBase)
{
    // Only closed fillable paths reach the boolean engine.
    KvQy region;
    region.Add(path(square(0, 0, 10)));
    region.Add(path({ segment(20, 0, 30, 0) }));
    region.Add(path(square(40, 0, 10), KvXlLj::kNotFillable));
    // The engine has no sink and is never operated; the test looks only at the list that
    // SubmitRegion fills.
    KvZzJj engine(3, 1e-6, nullptr);
    ASSERT_EQ(SubmitRegion(&region, engine), 0);
    ASSERT_EQ(engine.firstList.count, 1);
    EXPECT_EQ(engine.firstList.Path(0)->Count(), 4);

    KvCfTcq probe;
    // Refusing the shape with 14 is what ends the output of KvPd in RegionPartitionTest. The later
    // calls answer -1.
    EXPECT_EQ(probe.NewShape(), 14);
    EXPECT_EQ(probe.NewPath(1), -1);
    EXPECT_EQ(probe.WrapUpPath(), -1);
    EXPECT_EQ(probe.WrapUpShape(0, 0, 0), -1);
    KvZx line(P(0, 0), P(1, 0));
    EXPECT_EQ(probe.AcceptCurve(&line, 0), -1);

    BareSurface surface;
    Kv3D p;
    double u = 0;
    double v = 0;
    double d = 0;
    // Starts non-null to show that the failed TransformCopy clears it.
    KvSufe* copy = &surface;
    KvFS identity;
    EXPECT_EQ(surface.transform(identity), -1);
    EXPECT_EQ(surface.TransformCopy(identity, copy), -1);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(surface.CalcParam(0, 0, p), -1);
    EXPECT_EQ(surface.closedPoint(p, p, u, v, d), -1);
    EXPECT_FALSE(surface.pointTest(KvSx(P(0, 0), P(1, 0)), d));
    EXPECT_FALSE(surface.equal(surface));
    // The failure comes back in place of the distance, so a negative value must not be used as
    // one.
    EXPECT_EQ(surface.distTo(p), -1.0);
    Kv3X direction;
    EXPECT_EQ(surface.ProjectPoint(p, direction, p, false), -1);
    EXPECT_EQ(surface.ProjectVector(direction, direction, direction, false), -1);
}
