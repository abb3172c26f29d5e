#include "CurveTestSupport.h"

#include "database/core/KvToolFunctions.h"
#include "database/curves/TbDbPolyline.h"
#include "database/curves/TbDbPolylineImp.h"
#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbEntityIntersetWith.h"
#include "database/entities/TbDbLine.h"
#include "geometry/facade/TbGePlane.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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
