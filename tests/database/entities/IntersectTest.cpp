#include "CurveTestSupport.h"

#include "database/core/KvToolFunctions.h"
#include "database/curves/TbDbPolyline.h"
#include "database/curves/TbDbPolylineImp.h"
#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbEntityIntersetWith.h"
#include "database/entities/TbDbLine.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeLineSeg2d.h"
#include "geometry/facade/TbGePlane.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

using IntersectTest = CurveTest;

constexpr double kPi = std::numbers::pi;

const TbGePoint3d kOrigin(0, 0, 0);

struct Found {
    Kcad::ErrorStatus status;
    std::vector<TbGePoint3d> points;
};

Found intersect(const TbDbEntity& a, const TbDbEntity& b, TbDb::Intersect type, int flags = 0)
{
    TbArray<TbGePoint3d> points;
    const Kcad::ErrorStatus status = a.intersectWith(&b, type, points, 0, 0, flags);
    return { status, pointsOf(points) };
}

// The points in a fixed order (by x, then y), for pairs whose order the geometry decides.
std::vector<TbGePoint3d> sorted(std::vector<TbGePoint3d> points)
{
    std::sort(points.begin(), points.end(),
        [](const TbGePoint3d& a, const TbGePoint3d& b) { return a.x < b.x - 1e-9 || (a.x < b.x + 1e-9 && a.y < b.y); });
    return points;
}

} // namespace

TEST_F(IntersectTest, LinesMeetLines)
{
    const TbDbLine a(TbGePoint3d(0, 0, 0), TbGePoint3d(10, 0, 0));
    const TbDbLine b(TbGePoint3d(5, -5, 0), TbGePoint3d(5, 5, 0));
    const Found crossing = intersect(a, b, TbDb::kOnBothOperands);
    EXPECT_EQ(crossing.status, Kcad::eOk);
    EXPECT_EQ(crossing.points, (std::vector<TbGePoint3d> { { 5, 0, 0 } }));

    const TbDbLine raised(TbGePoint3d(10, 0, 0), TbGePoint3d(10, 9, 4));
    EXPECT_EQ(intersect(a, raised, TbDb::kOnBothOperands).points, (std::vector<TbGePoint3d> { { 10, 0, 0 } }))
        << "a shared end keeps its coordinates";

    const TbDbLine parallel(TbGePoint3d(0, 1, 0), TbGePoint3d(10, 1, 0));
    const Found none = intersect(a, parallel, TbDb::kExtendBoth, 15);
    EXPECT_EQ(none.status, Kcad::eInvalidInput);
    EXPECT_TRUE(none.points.empty());

    const TbDbLine short_(TbGePoint3d(5, 1, 0), TbGePoint3d(5, 5, 0));
    EXPECT_EQ(intersect(a, short_, TbDb::kOnBothOperands).status, Kcad::eInvalidInput);
    EXPECT_EQ(intersect(a, short_, TbDb::kExtendArg, 4).points, (std::vector<TbGePoint3d> { { 5, 0, 0 } }));
}

TEST_F(IntersectTest, LinesMeetCirclesWithinTheTolerance)
{
    const TbDbCircle circle;
    // The line runs from the center along the X axis and ends short of (1, 0); extended, its line
    // meets the circle beyond its end at (1, 0) and before its start at (-1, 0).
    const TbGePoint3d right(1, 0, 0);
    const TbGePoint3d left(-1, 0, 0);
    struct Case {
        double gap;
        TbDb::Intersect type;
        int flags;
        std::vector<TbGePoint3d> points;
    };
    const Case cases[] = {
        { 5e-8, TbDb::kOnBothOperands, 0, { right } },
        { 1e-6, TbDb::kOnBothOperands, 0, {} },
        { 1e-6, TbDb::kExtendThis, 0, {} },
        { 1e-6, TbDb::kExtendThis, 2, { right } },
        { 1e-6, TbDb::kExtendThis, 1, { left } },
        { 1e-6, TbDb::kExtendBoth, 2, { right } },
        { 1e-6, TbDb::kExtendArg, 3, {} },
    };
    for (const Case& c : cases) {
        const TbDbLine line(TbGePoint3d(0, 0, 0), TbGePoint3d(1 - c.gap, 0, 0));
        const Found found = intersect(line, circle, c.type, c.flags);
        SCOPED_TRACE(testing::Message() << c.gap << " type " << c.type << " flags " << c.flags);
        EXPECT_EQ(found.status, c.points.empty() ? Kcad::eInvalidInput : Kcad::eOk);
        EXPECT_EQ(found.points, c.points);
        // The same question asked of the circle gives the same answer.
        const Found reversed
            = intersect(circle, line, Kv::ReverseIntersectType(c.type), Kv::ReverseExtendDirection(c.flags));
        EXPECT_EQ(reversed.status, found.status);
        EXPECT_EQ(reversed.points, found.points);
    }
}

TEST_F(IntersectTest, LinesMeetArcs)
{
    const TbDbArc quarter; // 0 to pi/2 of the unit circle
    const TbDbLine across(TbGePoint3d(-2, -0.5, 0), TbGePoint3d(2, -0.5, 0));
    EXPECT_EQ(intersect(across, quarter, TbDb::kOnBothOperands).status, Kcad::eInvalidInput) << "below the arc";
    const Found circleToo = intersect(across, quarter, TbDb::kExtendArg);
    EXPECT_EQ(circleToo.status, Kcad::eOk);
    EXPECT_EQ(sorted(circleToo.points),
        (std::vector<TbGePoint3d> { { -std::sqrt(0.75), -0.5, 0 }, { std::sqrt(0.75), -0.5, 0 } }));

    // Extended both ways, the line keeps only what its bits allow.
    const TbDbLine stub(TbGePoint3d(0, -0.5, 0), TbGePoint3d(0.1, -0.5, 0));
    EXPECT_EQ(intersect(stub, quarter, TbDb::kExtendBoth, 2).points,
        (std::vector<TbGePoint3d> { { std::sqrt(0.75), -0.5, 0 } }));
    EXPECT_EQ(intersect(stub, quarter, TbDb::kExtendBoth, 1).points,
        (std::vector<TbGePoint3d> { { -std::sqrt(0.75), -0.5, 0 } }));
    EXPECT_EQ(intersect(quarter, stub, TbDb::kExtendBoth, 4).points,
        (std::vector<TbGePoint3d> { { -std::sqrt(0.75), -0.5, 0 } }))
        << "the arc first: the line's bits are the upper pair";
}

TEST_F(IntersectTest, CirclesAndArcs)
{
    // The circles of a and b cross at (0, 1) and (1, 0); the arcs share only their ends at (0, 1).
    const TbDbArc a(kOrigin, 1, 0, kPi / 2);
    const TbDbArc b(TbGePoint3d(1, 1, 0), 1, kPi, 5 * kPi / 4);
    const Found touching = intersect(a, b, TbDb::kOnBothOperands);
    EXPECT_EQ(touching.status, Kcad::eOk) << "the widened ends keep the shared end point";
    EXPECT_EQ(touching.points, (std::vector<TbGePoint3d> { { 0, 1, 0 } }));

    // Circle and arc: type 1 as type 0, type 2 with the arc's full circle.
    const TbDbCircle circle(TbGePoint3d(1, 0, 3), TbGeVector3d::kZAxis, 1);
    const TbDbArc upper(kOrigin, 1, 0, kPi);
    const std::vector<TbGePoint3d> top { { 0.5, std::sqrt(0.75), 0 } };
    EXPECT_EQ(sorted(intersect(circle, upper, TbDb::kOnBothOperands).points), top) << "z 0 whatever the elevation";
    EXPECT_EQ(sorted(intersect(circle, upper, TbDb::kExtendThis).points), top);
    const std::vector<TbGePoint3d> both { { 0.5, -std::sqrt(0.75), 0 }, { 0.5, std::sqrt(0.75), 0 } };
    EXPECT_EQ(sorted(intersect(circle, upper, TbDb::kExtendArg).points), both);
    EXPECT_EQ(sorted(intersect(upper, circle, TbDb::kExtendThis).points), both) << "the same pair reversed";

    // Arc a with arc b: type 2 is a against b's full circle.
    const TbDbArc lower(TbGePoint3d(1, 0, 0), 1, kPi, 3 * kPi / 2);
    EXPECT_EQ(intersect(upper, lower, TbDb::kOnBothOperands).status, Kcad::eInvalidInput);
    EXPECT_EQ(sorted(intersect(upper, lower, TbDb::kExtendArg).points), top);
    EXPECT_EQ(sorted(intersect(upper, lower, TbDb::kExtendThis).points),
        (std::vector<TbGePoint3d> { { 0.5, -std::sqrt(0.75), 0 } }));
    EXPECT_EQ(sorted(intersect(upper, lower, TbDb::kExtendBoth).points), both);

    const TbDbCircle far(TbGePoint3d(5, 0, 0), TbGeVector3d::kZAxis, 1);
    EXPECT_EQ(intersect(circle, far, TbDb::kOnBothOperands).status, Kcad::eInvalidInput);
}

TEST_F(IntersectTest, PointsAppendAndOtherKindsAnswerThree)
{
    const TbDbCircle circle;
    const TbDbLine line(TbGePoint3d(-2, 0, 0), TbGePoint3d(2, 0, 0));
    TbArray<TbGePoint3d> points;
    points.append(TbGePoint3d(7, 7, 7));
    EXPECT_EQ(line.intersectWith(&circle, TbDb::kOnBothOperands, points), Kcad::eOk);
    ASSERT_EQ(points.length(), 3);
    EXPECT_EQ(points[0], TbGePoint3d(7, 7, 7)) << "the caller's points stay in front";

    // Another kind answers 3 after one swap of roles; so does a missing entity.
    const TbDbEntity other;
    TbArray<TbGePoint3d> none;
    EXPECT_EQ(circle.intersectWith(&other, TbDb::kOnBothOperands, none), Kcad::eInvalidInput);
    EXPECT_EQ(other.intersectWith(&circle, TbDb::kOnBothOperands, none), Kcad::eInvalidInput);
    EXPECT_EQ(circle.intersectWith(nullptr, TbDb::kOnBothOperands, none), Kcad::eInvalidInput);
    EXPECT_EQ(none.length(), 0);

    // The projected form gives the plain form's points.
    TbArray<TbGePoint3d> projected;
    EXPECT_EQ(line.intersectWith(&circle, TbDb::kOnBothOperands, TbGePlane::kXYPlane, projected), Kcad::eOk);
    EXPECT_EQ(projected.length(), 2);
}

TEST_F(IntersectTest, PolylinesMeetThroughTheirOwnRoutines)
{
    TbDbPolyline polyline;
    polyline.addVertexAt(TbGePoint3d(0, 0, 0));
    polyline.addVertexAt(TbGePoint3d(10, 0, 0));
    polyline.addVertexAt(TbGePoint3d(10, 10, 0));

    const TbDbLine line(TbGePoint3d(5, -5, 3), TbGePoint3d(5, 5, 3));
    EXPECT_EQ(intersect(polyline, line, TbDb::kOnBothOperands).points, (std::vector<TbGePoint3d> { { 5, 0, 0 } }));
    EXPECT_EQ(intersect(line, polyline, TbDb::kOnBothOperands).points, (std::vector<TbGePoint3d> { { 5, 0, 0 } }));
    const TbDbLine throughCorner(TbGePoint3d(5, -5, 0), TbGePoint3d(15, 5, 0));
    EXPECT_EQ(
        intersect(polyline, throughCorner, TbDb::kOnBothOperands).points, (std::vector<TbGePoint3d> { { 10, 0, 0 } }))
        << "found on both segments at their shared vertex, reported once";

    const TbDbCircle circle(TbGePoint3d(10, 5, 0), TbGeVector3d::kZAxis, 2);
    EXPECT_EQ(sorted(intersect(polyline, circle, TbDb::kOnBothOperands).points),
        (std::vector<TbGePoint3d> { { 10, 3, 0 }, { 10, 7, 0 } }));
    const TbDbArc arc(TbGePoint3d(10, 5, 0), 2, kPi / 2, 3 * kPi / 2);
    EXPECT_EQ(sorted(intersect(arc, polyline, TbDb::kOnBothOperands).points),
        (std::vector<TbGePoint3d> { { 10, 3, 0 }, { 10, 7, 0 } }));

    // Two polylines crossing twice, and a polyline against itself: its shared vertex is not a
    // crossing.
    TbDbPolyline zigzag;
    zigzag.addVertexAt(TbGePoint3d(2, -1, 0));
    zigzag.addVertexAt(TbGePoint3d(2, 1, 0));
    zigzag.addVertexAt(TbGePoint3d(12, 1, 0));
    EXPECT_EQ(intersect(polyline, zigzag, TbDb::kOnBothOperands).points,
        (std::vector<TbGePoint3d> { { 2, 0, 0 }, { 10, 1, 0 } }));
    EXPECT_EQ(intersect(polyline, polyline, TbDb::kOnBothOperands).status, Kcad::eInvalidInput);
}

TEST_F(IntersectTest, PolylineEndSegmentsExtendAsTheBitsAllow)
{
    TbDbPolyline polyline;
    polyline.addVertexAt(TbGePoint3d(0, 0, 0));
    polyline.addVertexAt(TbGePoint3d(10, 0, 0));
    polyline.addVertexAt(TbGePoint3d(20, 10, 0));
    const TbDbPolylineImp* imp = polyline.polylineImp();
    // A vertical line left of the start and one right of the first segment's end (on its line).
    const TbDbLine before(TbGePoint3d(-5, -1, 0), TbGePoint3d(-5, 1, 0));
    const TbDbLine beyond(TbGePoint3d(15, -1, 0), TbGePoint3d(15, 1, 0));
    struct Case {
        const TbDbLine* line;
        int bits;
        size_t found;
    };
    for (const Case& c :
        { Case { &before, 1, 1 }, Case { &before, 2, 0 }, Case { &beyond, 1, 0 }, Case { &beyond, 3, 0 } }) {
        TbArray<TbGePoint3d> points;
        imp->intersectWith(c.line, TbDb::kExtendThis, points, 0, 0, false, false, false, c.bits);
        EXPECT_EQ(static_cast<size_t>(points.length()), c.found) << c.line->startPoint().x << " bits " << c.bits;
    }

    // A single segment is both first and last: with both bits its whole line counts.
    TbDbPolyline single;
    single.addVertexAt(TbGePoint3d(0, 0, 0));
    single.addVertexAt(TbGePoint3d(10, 0, 0));
    TbArray<TbGePoint3d> points;
    EXPECT_EQ(single.polylineImp()->intersectWith(&beyond, TbDb::kExtendThis, points, 0, 0, false, false, false, 3),
        Kcad::eOk);
    EXPECT_EQ(pointsOf(points), (std::vector<TbGePoint3d> { { 15, 0, 0 } }));
}

namespace {

void makePolyline(TbDbPolyline& polyline, std::initializer_list<std::pair<TbGePoint2d, double>> vertices,
    bool closed = false)
{
    for (const auto& [point, bulge] : vertices)
        polyline.addVertexAt(point, bulge);
    polyline.setClosed(closed);
}

bool contains(const TbArray<TbGePoint3d>& points, const TbGePoint3d& point)
{
    for (int i = 0; i < points.length(); ++i)
        if (points[i].isEqualTo(point, TbGeTol(1e-6, 1e-6)))
            return true;
    return false;
}

// The distance from the point to the nearest segment of the polyline, arcs as arcs.
double distanceToPolyline(const TbDbPolyline& polyline, const TbGePoint2d& point)
{
    const TbDbPolylineImp* imp = polyline.polylineImp();
    double nearest = 1e300;
    for (size_t i = 0; i < imp->numSegments(); ++i) {
        const TbGePoint2d s = imp->m_vertices[i].point.convertXYPlanar2d();
        const TbGePoint2d e = imp->m_vertices[(i + 1) % imp->m_vertices.size()].point.convertXYPlanar2d();
        TbGeCircArc2d arc;
        const double d = imp->GetSegmentArc(i, arc) ? arc.closestPointTo(point).distanceTo(point)
                                                   : TbGeLineSeg2d(s, e).closestPointTo(point).distanceTo(point);
        nearest = std::min(nearest, d);
    }
    return nearest;
}

} // namespace

// Squares overlapping at a corner cross twice; a bowtie crosses itself once and none of its vertices
// count; a closed polyline is never extended; arcs meet lines, arcs and circles on both curves; an
// arc of under a degree that a line crosses only between its chord and the arc is met at the chord.
TEST_F(IntersectTest, PolylineSegmentsArcsAndClosure)
{
    TbDbPolyline a;
    TbDbPolyline b;
    makePolyline(a, { { { 0, 0 }, 0 }, { { 10, 0 }, 0 }, { { 10, 10 }, 0 }, { { 0, 10 }, 0 } }, true);
    makePolyline(b, { { { 5, 5 }, 0 }, { { 15, 5 }, 0 }, { { 15, 15 }, 0 }, { { 5, 15 }, 0 } }, true);
    EXPECT_EQ(sorted(intersect(a, b, TbDb::kOnBothOperands).points),
        (std::vector<TbGePoint3d> { { 5, 10, 0 }, { 10, 5, 0 } }));

    TbDbPolyline bowtie;
    makePolyline(bowtie, { { { 0, 0 }, 0 }, { { 10, 10 }, 0 }, { { 10, 0 }, 0 }, { { 0, 10 }, 0 } }, true);
    EXPECT_EQ(intersect(bowtie, bowtie, TbDb::kOnBothOperands).points, (std::vector<TbGePoint3d> { { 5, 5, 0 } }));

    // A line on the extension of the square's bottom edge beyond its corner, and one through the
    // square: a closed polyline extended gives what it gives unextended.
    const TbDbLine outside(TbGePoint3d(15, -1, 0), TbGePoint3d(15, 1, 0));
    const TbDbLine through(TbGePoint3d(5, -1, 0), TbGePoint3d(5, 1, 0));
    TbArray<TbGePoint3d> points;
    EXPECT_EQ(a.polylineImp()->intersectWith(&outside, TbDb::kExtendThis, points, 0, 0, false, false, false, 3),
        Kcad::eInvalidInput);
    EXPECT_EQ(intersect(a, through, TbDb::kExtendThis, 3).points, intersect(a, through, TbDb::kOnBothOperands).points);

    TbDbPolyline arcs;
    makePolyline(arcs, { { { 0, 0 }, 0.5 }, { { 10, 0 }, -1 }, { { 20, 0 }, 0 }, { { 20, 10 }, 0 } });
    const TbDbLine line(TbGePoint3d(-5, -3, 0), TbGePoint3d(25, 4, 0));
    const TbDbArc arc(TbGePoint3d(10, 0, 0), 6, 0.2, kPi + 0.3);
    const TbDbCircle circle(TbGePoint3d(15, 1, 0), TbGeVector3d::kZAxis, 5);
    const TbGeCircArc2d arcCurve(TbGePoint2d(10, 0), 6, 0.2, kPi + 0.3, TbGeVector2d(1, 0), false);
    const TbGeCircArc2d circleCurve(TbGePoint2d(15, 1), 5);
    const TbGeLineSeg2d lineCurve(TbGePoint2d(-5, -3), TbGePoint2d(25, 4));
    const std::pair<const TbDbEntity*, const TbGeCurve2d*> others[] = { { &line, &lineCurve }, { &arc, &arcCurve },
        { &circle, &circleCurve } };
    for (const auto& [other, curve] : others) {
        const Found found = intersect(arcs, *other, TbDb::kOnBothOperands);
        EXPECT_FALSE(found.points.empty());
        for (const TbGePoint3d& p : found.points) {
            const TbGePoint2d flat(p.x, p.y);
            EXPECT_LT(distanceToPolyline(arcs, flat), 1e-6) << p.x << ", " << p.y;
            EXPECT_LT(curve->closestPointTo(flat).distanceTo(flat), 1e-6) << p.x << ", " << p.y;
        }
    }

    TbDbPolyline flat;
    makePolyline(flat, { { { 0, 0 }, 0.002 }, { { 10, 0 }, 0 } });
    const TbDbLine short_(TbGePoint3d(5, 1, 0), TbGePoint3d(5, -0.005, 0));
    EXPECT_EQ(intersect(flat, short_, TbDb::kOnBothOperands).points, (std::vector<TbGePoint3d> { { 5, 0, 0 } }));
}

// The mode tables: for each requested mode, segment (first, middle or last of an open polyline, or of
// a closed one) and argument (a line or an arc, extendable or not), a crossing that lies only beyond
// the segment's end counts exactly when the segment is extended, one that lies only beyond the
// argument's end exactly when the argument is.
TEST_F(IntersectTest, PolylineModeTables)
{
    TbDbPolyline open;
    makePolyline(open, { { { 0, 0 }, 0 }, { { 10, 0 }, 0 }, { { 10, 10 }, 0 }, { { 20, 10 }, 0 } });
    TbDbPolyline closed;
    makePolyline(closed, { { { 0, 0 }, 0 }, { { 10, 0 }, 0 }, { { 10, 10 }, 0 }, { { 0, 10 }, 0 } }, true);
    struct Place {
        const char* name;
        const TbDbPolyline* polyline;
        bool endSegment;
        // Beyond the segment's open end: the line argument's ends, an arc argument's centre, the point.
        TbGePoint3d lineStart, lineEnd;
        TbGePoint2d arcCentre;
        TbGePoint3d beyondSegment;
        // On the segment, beyond the argument's end: the same.
        TbGePoint3d shortStart, shortEnd;
        TbGePoint2d shortCentre;
        TbGePoint3d beyondArgument;
    };
    // Arcs of radius 1, the half of a circle that faces up (right of the vertical segment): beyond
    // the segment centred 0.5 below (left of) its line, so that the arc crosses it; short of it
    // centred 0.5 above (right of) it, so that only the full circle does.
    const Place places[] = {
        { "first", &open, true, { -5, -1, 0 }, { -5, 1, 0 }, { -5, -0.5 }, { -5, 0, 0 }, { 5, 2, 0 }, { 5, 1, 0 },
            { 5, 0.5 }, { 5, 0, 0 } },
        { "middle", &open, false, { 9, 15, 0 }, { 11, 15, 0 }, { 9.5, 15 }, { 10, 15, 0 }, { 12, 5, 0 },
            { 11, 5, 0 }, { 10.5, 5 }, { 10, 5, 0 } },
        { "last", &open, true, { 25, 9, 0 }, { 25, 11, 0 }, { 25, 9.5 }, { 25, 10, 0 }, { 15, 12, 0 },
            { 15, 11, 0 }, { 15, 10.5 }, { 15, 10, 0 } },
        { "closed", &closed, false, { 15, -1, 0 }, { 15, 1, 0 }, { 15, -0.5 }, { 15, 0, 0 }, { 5, -2, 0 },
            { 5, -1, 0 }, { 5, 0.5 }, { 5, 0, 0 } },
    };
    for (const Place& place : places) {
        for (int mode = 0; mode < 4; ++mode) {
            for (bool extendable : { false, true }) {
                for (bool arcArgument : { false, true }) {
                    SCOPED_TRACE(std::string(place.name) + " mode " + std::to_string(mode)
                        + (extendable ? " extendable" : " fixed") + (arcArgument ? " arc" : " line"));
                    const auto type = static_cast<TbDb::Intersect>(mode);
                    const bool argumentExtended = (mode == 2 || mode == 3) && extendable;
                    const bool segmentExtended = (mode == 1 || mode == 3) && place.endSegment;
                    const TbDbPolylineImp* imp = place.polyline->polylineImp();
                    const auto run = [&](const TbGePoint3d& s, const TbGePoint3d& e, const TbGePoint2d& centre) {
                        TbArray<TbGePoint3d> points;
                        if (arcArgument) {
                            const bool vertical = std::string(place.name) == "middle";
                            const double from = vertical ? -kPi / 2 : 0.0;
                            TbGeCircArc2d arc(centre, 1, from, from + kPi, TbGeVector2d(1, 0), false);
                            imp->intersectWith(arc, type, points, 0, 0, false, extendable, 15);
                        } else {
                            const TbDbLine line(s, e);
                            imp->intersectWith(&line, type, points, 0, 0, false, extendable, extendable, 15);
                        }
                        return points;
                    };
                    if (!arcArgument) {
                        EXPECT_EQ(contains(run(place.lineStart, place.lineEnd, {}), place.beyondSegment),
                            segmentExtended);
                        EXPECT_EQ(contains(run(place.shortStart, place.shortEnd, {}), place.beyondArgument),
                            argumentExtended);
                    } else {
                        // The arc beyond the segment crosses its line at 0.866 either side of the point.
                        const TbArray<TbGePoint3d> beyond = run({}, {}, place.arcCentre);
                        EXPECT_EQ(!beyond.isEmpty(), segmentExtended);
                        const TbArray<TbGePoint3d> shortOf = run({}, {}, place.shortCentre);
                        EXPECT_EQ(!shortOf.isEmpty(), argumentExtended);
                    }
                }
            }
        }
    }
}
