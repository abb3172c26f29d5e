/*
 * Exercises paths assembled from heap-allocated curves: building and closing, copying, joining,
 * hit tests, distances, intercepts, flattening to points and splitting at corners. The helpers add
 * straight segments and finish with WrapUp, which settles the closed flag and the end parameter
 * that later queries rely on. Flattened output goes into a sink that stores the points, so the
 * tests can look at its first and last entries. Outputs are often preset to odd values, which
 * shows whether a failing call wrote to them.
 */
#include "tools/fixtures/TestCurves.h"

#include "curvelib/KvDSz.h"
#include "curvelib/KvDyx.h"
#include "curvelib/KvFS.h"
#include "curvelib/KvFw.h"
#include "curvelib/KvHC.h"
#include "curvelib/KvSx.h"
#include "curvelib/KvUndX.h"
#include "curvelib/KvXlLj.h"
#include "curvelib/KvZx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Stores the delivered points in order and returns 0, the status the tests take as success.
// Overriding one Accept hides the base's other overloads, so the using declaration brings them
// back into scope.
struct PointSink : KvHC {
    std::vector<Kv3D> points;
    long Accept(const Kv3D& point, double) override
    {
        points.push_back(point);
        return 0;
    }
    using KvHC::Accept;
    bool Started() override { return !points.empty(); }
};

// The closed polygon through the corners, one segment per side.
void AddPolygon(KvXlLj& path, const std::vector<Kv3D>& corners)
{
    // The modulo joins the last corner to the first: with four corners, i = 3 gives a segment from
    // corner 3 to corner (3 + 1) % 4 = 0. Callers must not repeat the first corner at the end, or
    // a zero-length side results.
    for (size_t i = 0; i < corners.size(); ++i)
        path.Add(new KvZx(corners[i], corners[(i + 1) % corners.size()]), 1);
    path.WrapUp();
}

void AddUnitSquare(KvXlLj& path, double x0)
{
    // Corners run counterclockwise from (x0, 0). Squares at x0 = 0 and x0 = 4 cover x from 0 to 1
    // and from 4 to 5, leaving a gap of 3.
    AddPolygon(path, { Kv3D(x0, 0, 0), Kv3D(x0 + 1, 0, 0), Kv3D(x0 + 1, 1, 0), Kv3D(x0, 1, 0) });
}

} // namespace

TEST(KvXlLj, BuildingFlagsAndWrapUp)
{
    KvXlLj circle;
    circle.Add(testcurves::Circle(1).Clone(), 1);
    // Adding a closed curve does not mark the path closed; the flag appears with WrapUp, which
    // also leaves endParam at the circle's full turn.
    EXPECT_EQ(circle.flags, 0);
    ASSERT_EQ(circle.WrapUp(), 0);
    EXPECT_TRUE(circle.flags & KvXlLj::kClosed);
    EXPECT_EQ(circle.endParam, testcurves::kTwoPi);

    KvXlLj open;
    open.Add(new KvZx(Kv3D(0, 0, 0), Kv3D(1, 0, 0)), 1);
    // The 0 marks this segment as a gap, and it stops 1e-6 short of the path's start. The closed
    // flag set by hand below therefore does not survive: WrapUp works it out again from the
    // curves.
    open.Add(new KvZx(Kv3D(1, 0, 0), Kv3D(1e-6, 0, 0)), 0);
    EXPECT_TRUE(open.HasGaps());
    open.SetProperty(KvXlLj::kClosed, 1);
    ASSERT_EQ(open.WrapUp(), 0);
    EXPECT_FALSE(open.flags & KvXlLj::kClosed);

    KvXlLj empty;
    EXPECT_EQ(empty.WrapUp(), 14);
    // The preset point shows that the end point getters leave their output alone when they return
    // -1.
    Kv3D point(7, 7, 7);
    EXPECT_EQ(empty.GetStartPoint(point), -1);
    EXPECT_EQ(empty.GetEndPoint(point), -1);
    EXPECT_EQ(point, Kv3D(7, 7, 7));
    KvXlLj alsoEmpty;
    EXPECT_EQ(empty.Append(alsoEmpty), -1);
    EXPECT_EQ(empty.Curve(0), nullptr);

    KvXlLj props;
    // 0x05 is 0x01 | 0x04. Clearing 0x01 afterwards makes the path fillable again while it stays
    // hidden, so the two bits act independently.
    props.SetProperty(0x05, 1);
    EXPECT_TRUE(props.Hidden());
    EXPECT_FALSE(props.Fillable());
    props.SetProperty(0x01, 0);
    EXPECT_TRUE(props.Fillable());
    EXPECT_TRUE(props.Hidden());
    EXPECT_TRUE(props.ShowBorder());
    EXPECT_TRUE(props.Snappable());

    EXPECT_EQ(open.Curve(-1), nullptr);
    EXPECT_EQ(open.Curve(open.count), nullptr);
}

TEST(KvXlLj, CopyAssignAppendAndReverse)
{
    KvXlLj square;
    AddUnitSquare(square, 0);
    // Preset to a value other than 0, so the check fails unless the copy constructor reports its
    // status.
    long status = -5;
    KvXlLj copy(square, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(copy.count, 4);
    // Different pointers prove that the curves themselves were cloned and the two paths can be
    // destroyed separately.
    EXPECT_NE(copy.Curve(0), square.Curve(0));
    EXPECT_EQ(copy.flags, square.flags);

    // Assignment onto a path holding curves frees them (the leak checker sees any left behind).
    KvXlLj target;
    target.Add(new KvZx(Kv3D(), Kv3D(5, 5, 0)), 1);
    target = square;
    ASSERT_EQ(target.count, 4);
    Kv3D start;
    ASSERT_EQ(target.GetStartPoint(start), 0);
    EXPECT_EQ(start, Kv3D(0, 0, 0));

    // The tail begins where the square ends, at the origin. Append moves its curve over rather
    // than copying it: the tail drops to 0 curves, the target grows from 4 to 5 and takes over the
    // tail's end parameter.
    KvXlLj tail;
    tail.Add(new KvZx(Kv3D(0, 0, 0), Kv3D(0, -2, 0)), 1);
    ASSERT_EQ(target.Append(tail), 0);
    EXPECT_EQ(tail.count, 0);
    EXPECT_EQ(target.count, 5);
    EXPECT_EQ(target.endParam, 1);

    ASSERT_EQ(target.Reverse(), 0);
    Kv3D end;
    ASSERT_EQ(target.EndPoints(start, end), 0);
    EXPECT_EQ(start, Kv3D(0, -2, 0));
    EXPECT_EQ(end, Kv3D(0, 0, 0));
    double length = 0;
    ASSERT_EQ(target.Length(length), 0);
    // Four unit sides plus the tail of length 2.
    EXPECT_NEAR(length, 6, 1e-12);
    EXPECT_EQ(target.intricate(), 5);
}

TEST(KvXlLj, PointTestNearestPointAndDistance)
{
    KvXlLj path;
    path.Add(new KvZx(Kv3D(0, 0, 0), Kv3D(10, 0, 0)), 1);
    path.Add(new KvZx(Kv3D(10, 0, 0), Kv3D(10, 10, 0)), 1);
    path.WrapUp();
    // The start point is hit at exactly tol, a curve's end only strictly inside it.
    EXPECT_EQ(path.pointTest(Kv3D(-0.5, 0, 0), 0.5), 1);
    EXPECT_EQ(path.pointTest(Kv3D(10, 10.5, 0), 0.5), 0);
    KvXlLj empty;
    EXPECT_EQ(empty.pointTest(Kv3D(), 1), 0);

    // (11, -1) is equally far from the corner on both curves: the earlier one reports it.
    Kv3D nearest;
    double distance = 0;
    KvQx* curve = nullptr;
    // Starts at -2 because -1 is the real answer for a path without curves, as the empty case
    // below shows.
    int index = -2;
    double param = -1;
    path.closedPoint(Kv3D(11, -1, 0), &nearest, &distance, &curve, &param, &index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(curve, path.Curve(0));
    EXPECT_NEAR(distance, std::sqrt(2.0), 1e-9);
    EXPECT_EQ(nearest, Kv3D(10, 0, 0));
    empty.closedPoint(Kv3D(), &nearest, &distance, &curve, nullptr, &index);
    EXPECT_EQ(distance, 1e30);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(curve, nullptr);

    KvXlLj a;
    KvXlLj b;
    AddUnitSquare(a, 0);
    AddUnitSquare(b, 4);
    double d = 0;
    ASSERT_EQ(Pathdist(&a, &b, d, 1e-9), 0);
    EXPECT_NEAR(d, 3, 1e-9);
    // An empty path is not an error here: the status is 0 and the distance is 1e30, which stands
    // for nothing found.
    ASSERT_EQ(Pathdist(&a, &empty, d, 1e-9), 0);
    EXPECT_EQ(d, 1e30);
}

TEST(KvXlLj, InterceptsFollowVisibilityAndFilling)
{
    KvXlLj square;
    AddPolygon(square, { Kv3D(0, 0, 0), Kv3D(4, 0, 0), Kv3D(4, 4, 0), Kv3D(0, 4, 0) });
    // A path that is not fillable drops out of the ray count but still meets the line; a hidden
    // one takes part in neither.
    struct Case {
        unsigned char mask;
        int crossings;
        bool lineCrossings;
    } cases[] = { { 0, 1, true }, { KvXlLj::kNotFillable, 0, true }, { KvXlLj::kHidden, 0, false } };
    for (const Case& c : cases) {
        // Overwrites the whole flag byte, so bits left by WrapUp or by the previous case do not
        // carry over.
        square.flags = c.mask;
        KvSx ray(Kv3D(1, 1.5, 0), Kv3D(1, 0.1, 0));
        int count = 0;
        ASSERT_EQ(square.UpdateIntercepts(&ray, count), 0);
        EXPECT_EQ(count, c.crossings) << int(c.mask);
        // Along (1, 0.1) the line leaves through x = 4 at parameter (4 - 1) / 1 = 3 and,
        // backwards, through x = 0 at -1. The ray sees just the forward one. The slope keeps both
        // hits away from the corners.
        KvUndX line(Kv3D(1, 1.5, 0), Kv3D(1, 0.1, 0));
        // The limits start at the far extremes so that a found intercept replaces them; an
        // unchanged 1e30 means there was none.
        double nearPos = 1e30;
        double nearNeg = -1e30;
        ASSERT_EQ(square.UpdateIntercepts(&line, 0, &nearPos, nullptr, &nearNeg, nullptr), 0);
        EXPECT_EQ(nearPos != 1e30, c.lineCrossings) << int(c.mask);
        if (c.lineCrossings) {
            EXPECT_NEAR(nearPos, 3, 1e-9);
            EXPECT_NEAR(nearNeg, -1, 1e-9);
        }
    }
}

TEST(KvXlLj, LinearRestrictsTheEndCurvesOnly)
{
    KvXlLj path;
    path.Add(new KvZx(Kv3D(0, 0, 0), Kv3D(10, 0, 0)), 1);
    path.Add(new KvZx(Kv3D(10, 0, 0), Kv3D(10, 10, 0)), 1);
    path.Add(new KvZx(Kv3D(10, 10, 0), Kv3D(0, 10, 0)), 1);
    path.WrapUp();
    // The start parameter applies to the first curve and the end parameter to the last: 0.5 on the
    // first gives (5, 0), and 0.25 on the third, which runs from x = 10 down to 0, gives (7.5,
    // 10).
    path.startParam = 0.5;
    path.endParam = 0.25;
    PointSink sink;
    ASSERT_EQ(path.linear(1e-3, nullptr, nullptr, &sink), 0);
    ASSERT_FALSE(sink.points.empty());
    EXPECT_EQ(sink.points.front(), Kv3D(5, 0, 0));
    EXPECT_EQ(sink.points.back(), Kv3D(7.5, 10, 0));
    // The cut-off part of the first curve has x + y below 5, so a point from it would show up
    // here.
    for (const Kv3D& p : sink.points)
        EXPECT_GE(p.x + p.y, 5 - 1e-9);

    // Through a transform every point is mapped.
    KvFS shift;
    shift.SetMove(Kv3D(0, 0, 3));
    PointSink moved;
    ASSERT_EQ(path.linear(1e-3, nullptr, &shift, &moved), 0);
    ASSERT_EQ(moved.points.size(), sink.points.size());
    EXPECT_EQ(moved.points.front(), Kv3D(5, 0, 3));

    KvFw box;
    ASSERT_EQ(path.getExtents(1, box, nullptr), 0);
    // The box reaches back to x = 0 although the restricted path starts at x = 5, so the extents
    // also cover the cut-off parts of the end curves.
    EXPECT_TRUE(box.Contain(KvFw(0, 10, 0, 10, 0, 0), true));
}

TEST(KvXlLj, SplitAtCuspsReplacesCurvesBySlices)
{
    KvXlLj path;
    path.Add(new KvZx(Kv3D(-1, 0, 0), Kv3D(0, 0, 0)), 1);
    KvDSz vertices;
    vertices.Add(Kv3D(0, 0, 0));
    vertices.Add(Kv3D(1, 0, 0));
    vertices.Add(Kv3D(1, 1, 0));
    long status = 0;
    path.Add(new KvDyx(vertices, status), 1);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(path.SplitAtCusps(), 0);
    // The single segment stays and the three-vertex polyline becomes two segments, 1 + 2 = 3, in
    // their original order.
    ASSERT_EQ(path.count, 3);
    const Kv3D starts[] = { Kv3D(-1, 0, 0), Kv3D(0, 0, 0), Kv3D(1, 0, 0) };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(path.Curve(i)->Type(), 2) << i;
        Kv3D start;
        ASSERT_EQ(path.Curve(i)->GetStartPoint(start), 0);
        EXPECT_EQ(start, starts[i]) << i;
    }

    // Moving both ends to one point closes the path, and the flag is set without another WrapUp.
    ASSERT_EQ(path.SnapEnds(Kv3D(-1, 0.5, 0), Kv3D(-1, 0.5, 0)), 0);
    EXPECT_TRUE(path.flags & KvXlLj::kClosed);
    KvXlLj empty;
    EXPECT_EQ(empty.SnapEnds(Kv3D(), Kv3D()), 2100);
}
