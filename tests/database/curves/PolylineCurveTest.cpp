// The polyline as a curve: queries along its arcs, the closest point with extension, the snaps
// that use it, offset, split and z values.
#include "curvelib/TbGePolyline2d.h"
#include "database/core/ArxData.h"
#include "database/core/CKvSysVar.h"
#include "database/core/KvArx.h"
#include "database/curves/TbDbPolyline.h"
#include "database/curves/TbDbPolylineImp.h"
#include "foundation/KvBase.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGeVector3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <tuple>
#include <vector>

namespace {

// Used for arc lengths: the half circle of radius 5 in these tests is 5 * kPi long, and half of it
// 2.5 * kPi.
constexpr double kPi = std::numbers::pi;

// ArxData and its side tables are read through a global instance, so the bodies run between
// InitArx and UnInitArx. Polylines are locals of the test bodies and are therefore destroyed
// before TearDown takes the environment down.
class PolylineCurveTest : public ::testing::Test {
protected:
    void SetUp() override { Kv::InitArx(); }
    void TearDown() override { Kv::UnInitArx(); }
};

// The bulge belongs to the segment that starts at this vertex, and 0 makes it straight. Because z
// comes after bulge, a raised vertex has to spell out both: { 10, 0, 0, 10 } is a straight start
// at height 10.
struct V {
    double x;
    double y;
    double bulge = 0.0;
    double z = 0.0;
};

std::unique_ptr<TbDbPolyline> make(const std::vector<V>& vertices, bool closed = false)
{
    auto polyline = std::make_unique<TbDbPolyline>();
    for (const V& v : vertices)
        polyline->addVertexAt(TbGePoint3d(v.x, v.y, v.z), v.bulge);
    polyline->setClosed(closed);
    return polyline;
}

// Offsets and splits hand back heap polylines as bare void pointers, and this gives each of them
// an owner. The cast holds only for arrays filled with TbDbPolyline objects.
std::vector<std::unique_ptr<TbDbPolyline>> take(TbArray<void*>& curves)
{
    std::vector<std::unique_ptr<TbDbPolyline>> taken;
    for (int i = 0; i < curves.length(); ++i)
        taken.emplace_back(static_cast<TbDbPolyline*>(curves[i]));
    // Emptying the array drops the pointers that the unique_ptrs now own, so the caller can pass
    // the same array to the next query without meeting them again.
    curves.setLogicalLength(0);
    return taken;
}

std::vector<TbGePoint3d> verticesOf(const TbDbPolyline& polyline)
{
    std::vector<TbGePoint3d> points;
    for (unsigned i = 0; i < polyline.numVerts(); ++i) {
        TbGePoint3d point;
        polyline.getPointAt(i, point);
        points.push_back(point);
    }
    return points;
}

void expectNear(const TbGePoint3d& p, const TbGePoint3d& q, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, q.x, tol);
    EXPECT_NEAR(p.y, q.y, tol);
    EXPECT_NEAR(p.z, q.z, tol);
}

// The length is the distance at the end parameter. It starts at -1 so that a query which fails
// without writing gives a length no curve can have, and the caller's comparison fails too.
double lengthOf(const TbDbPolyline& polyline)
{
    double end = 0.0;
    double length = -1.0;
    EXPECT_EQ(polyline.getEndParam(end), Kcad::eOk);
    EXPECT_EQ(polyline.getDistAtParam(end, length), Kcad::eOk);
    return length;
}

// The open polyline (0,0), (10,0) bulge 1, (10,10): a side of 10, then a half circle of radius 5
// bulging to x = 15.
std::unique_ptr<TbDbPolyline> lineAndHalfCircle()
{
    // A bulge is the tangent of a quarter of the arc's angle, so 1 = tan 45° means 180°. A
    // positive bulge turns counterclockwise: from (10,0) to (10,10) the arc has its centre at
    // (10,5) and passes through (15,5).
    return make({ { 0, 0 }, { 10, 0, 1 }, { 10, 10 } });
}

std::unique_ptr<TbDbPolyline> square(double side = 10)
{
    // The corners run counterclockwise and the closed flag supplies the fourth side, so the first
    // corner is not repeated at the end.
    return make({ { 0, 0 }, { side, 0 }, { side, side }, { 0, side } }, true);
}

// Whether the segments ab and cd cross at a point inside both.
bool cross(const TbGePoint2d& a, const TbGePoint2d& b, const TbGePoint2d& c, const TbGePoint2d& d)
{
    // Twice the signed area of the triangle pqr: positive when r lies left of the line from p to
    // q, negative on the right and 0 on the line.
    const auto side = [](const TbGePoint2d& p, const TbGePoint2d& q, const TbGePoint2d& r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    const double d1 = side(a, b, c);
    const double d2 = side(a, b, d);
    const double d3 = side(c, d, a);
    const double d4 = side(c, d, b);
    // The ends of each segment must lie strictly on opposite sides of the other. For (0,0)-(2,2)
    // against (0,2)-(2,0) the four values are 4, -4, -4 and 4, a crossing. Chords that only share
    // an end point give a 0 and do not count, which is what lets neighbouring chords of one
    // outline pass.
    return ((d1 > 1e-9 && d2 < -1e-9) || (d1 < -1e-9 && d2 > 1e-9))
        && ((d3 > 1e-9 && d4 < -1e-9) || (d3 < -1e-9 && d4 > 1e-9));
}

// A test implementation whose single offset tries are recorded; each try fails unless it is the
// one numbered succeedAt, and a failing try leaves a polyline behind in its scratch array. With
// flipSide every try offsets to the side opposite the one it is asked for.
class SpyImp : public TbDbPolylineImp {
public:
    using TbDbPolylineImp::TbDbPolylineImp;

    Kcad::ErrorStatus getOffsetCurvesExHelp(double distance, TbArray<void*>& curves, const TbGePoint3d& side,
        bool otherSide, double arcTolerance, double pointTolerance, bool reverse) const override
    {
        // The try is recorded before its outcome is chosen, so tries.size() - 1 in the next
        // condition is the zero-based number of this very try.
        tries.emplace_back(reverse, arcTolerance, pointTolerance);
        // With succeedAt at -1 no number matches and the try fails. flipSide lets each try through
        // whatever its number, and otherSide != flipSide then inverts the side asked for; without
        // flipSide the side passes unchanged.
        if (flipSide || static_cast<int>(tries.size()) - 1 == succeedAt)
            return TbDbPolylineImp::getOffsetCurvesExHelp(
                distance, curves, side, otherSide != flipSide, arcTolerance, pointTolerance, reverse);
        // The stray polyline stands for a partial result. A caller that copied its scratch array
        // out after a failure would show it in the curves the tests check for emptiness.
        curves.append(new TbDbPolyline());
        return Kcad::eInvalidInput;
    }

    // Mutable because the overridden method is const and still has to record. Entries pile up over
    // calls until a test clears them, and succeedAt counts from the last clearing.
    mutable std::vector<std::tuple<bool, double, double>> tries;
    int succeedAt = -1;
    bool flipSide = false;
};

class SpyPolyline : public TbDbPolyline {
public:
    // The spy is handed to the base constructor, so calls on the public polyline reach the
    // overridden offset try, and the cast in spy() holds for the type installed here.
    SpyPolyline()
        : TbDbPolyline(new SpyImp(this))
    {
    }
    SpyImp* spy() const { return static_cast<SpyImp*>(polylineImp()); }
};

} // namespace

// The same point, (15,5), is reached by distance, by point and by parameter, so the queries are
// checked against one another as well as against the geometry.
TEST_F(PolylineCurveTest, QueriesFollowTheArcs)
{
    const auto polyline = lineAndHalfCircle();
    double start = -1.0;
    double end = -1.0;
    ASSERT_EQ(polyline->getStartParam(start), Kcad::eOk);
    ASSERT_EQ(polyline->getEndParam(end), Kcad::eOk);
    EXPECT_EQ(start, 0.0);
    double length = 0.0;
    ASSERT_EQ(polyline->getDistAtParam(end, length), Kcad::eOk);
    EXPECT_NEAR(length, 10 + 5 * kPi, 1e-9);

    TbGePoint3d point(7, 7, 7);
    // The straight side takes up 10, and the remaining 2.5 * pi is a quarter of the circle of
    // radius 5, which ends at the right-most point (15,5). The z of 7 set beforehand must come
    // back as 0.
    ASSERT_EQ(polyline->getPointAtDist(10 + 2.5 * kPi, point), Kcad::eOk);
    expectNear(point, TbGePoint3d(15, 5, 0));
    double dist = 0.0;
    ASSERT_EQ(polyline->getDistAtPoint(TbGePoint3d(15, 5, 0), dist), Kcad::eOk);
    EXPECT_NEAR(dist, 10 + 2.5 * kPi, 1e-9);
    double param = 0.0;
    // The parameter is only fed back into getPointAtParam and not compared with a number, so the
    // test does not depend on how parameters are spread over the segments.
    ASSERT_EQ(polyline->getParamAtDist(10 + 2.5 * kPi, param), Kcad::eOk);
    TbGePoint3d atParam;
    ASSERT_EQ(polyline->getPointAtParam(param, atParam), Kcad::eOk);
    expectNear(atParam, TbGePoint3d(15, 5, 0));
    TbGeVector3d deriv(0, 0, 0);
    ASSERT_EQ(polyline->getFirstDeriv(TbGePoint3d(15, 5, 0), deriv), Kcad::eOk);
    // Only the direction is checked, since the length of the derivative depends on the
    // parametrization.
    EXPECT_NEAR(deriv.x, 0.0, 1e-9);
    EXPECT_GT(deriv.y, 0.0) << "the arc runs up at its right-most point";
    // The z of 1 is still there afterwards: the start and end queries fill in x and y and leave
    // the z of the point passed in, unlike getPointAtDist above, which sets it to 0.
    TbGePoint3d startPoint(1, 1, 1);
    TbGePoint3d endPoint(1, 1, 1);
    ASSERT_EQ(polyline->getStartPoint(startPoint), Kcad::eOk);
    ASSERT_EQ(polyline->getEndPoint(endPoint), Kcad::eOk);
    expectNear(startPoint, TbGePoint3d(0, 0, 1));
    expectNear(endPoint, TbGePoint3d(10, 10, 1));

    // A parameter found for a point on the curve gives the point back.
    const double r = 5.0;
    // The points are the start, the inside of the line, the joint, the inside of the arc and the
    // end. The fourth lies one radian along the arc from (10,0), at about (14.21, 2.30).
    for (const TbGePoint3d& p : { TbGePoint3d(0, 0, 0), TbGePoint3d(3.5, 0, 0), TbGePoint3d(10, 0, 0),
             TbGePoint3d(10 + r * std::sin(1.0), 5 - r * std::cos(1.0), 0), TbGePoint3d(10, 10, 0) }) {
        ASSERT_EQ(polyline->getParamAtPoint(p, param), Kcad::eOk) << p.x << ", " << p.y;
        ASSERT_EQ(polyline->getPointAtParam(param, point), Kcad::eOk);
        expectNear(point, p);
    }
    EXPECT_EQ(polyline->getParamAtPoint(TbGePoint3d(5, 1, 0), param), Kcad::eInvalidInput) << "off the curve";
    EXPECT_EQ(polyline->getPointAtDist(length + 1, point), Kcad::eInvalidInput);

    // One vertex: no curve to ask.
    const auto lone = make({ { 1, 1 } });
    TbGeVector3d vector;
    TbArray<void*> curves;
    // The calls run while the list is built, before the first status is compared. A single vertex
    // has no segment, so even a distance or parameter of 0 must be refused.
    for (const Kcad::ErrorStatus status : { lone->getStartParam(param), lone->getEndParam(param),
             lone->getStartPoint(point), lone->getEndPoint(point), lone->getPointAtParam(0, point),
             lone->getParamAtPoint(TbGePoint3d(1, 1, 0), param), lone->getDistAtParam(0, dist),
             lone->getParamAtDist(0, param), lone->getDistAtPoint(point, dist), lone->getPointAtDist(0, point),
             lone->getFirstDeriv(0.0, vector), lone->getFirstDeriv(point, vector),
             lone->getClosestPointTo(point, point, false), lone->getOffsetCurvesEx(1, curves, point),
             lone->getSplitCurves(TbArray<double>(), curves) })
        EXPECT_EQ(status, Kcad::eInvalidInput);
    // Offset and split shared this array, so one check shows that neither appended anything before
    // refusing.
    EXPECT_TRUE(curves.isEmpty());
}

TEST_F(PolylineCurveTest, ClosestPointExtensionAndTheCachedCurve)
{
    const auto straight = make({ { 0, 0 }, { 10, 0 } });
    // The result's z of 3 is expected back below, while the query's z of 7 plays no part: the
    // search works in x and y and leaves the height of the point passed in.
    TbGePoint3d result(1, 1, 3);
    ASSERT_EQ(straight->getClosestPointTo(TbGePoint3d(15, 1, 7), result, true), Kcad::eOk);
    // The end runs on 1e10 along its line, which leaves about 1e-6 of precision.
    expectNear(result, TbGePoint3d(15, 0, 3), 1e-5);
    TbGePoint3d end;
    ASSERT_EQ(straight->getEndPoint(end), Kcad::eOk);
    expectNear(end, TbGePoint3d(10, 0, 0)); // the extended curve is not the cached one
    // Without extension the curve stops at x = 10, so the nearest point to (15,1) is the end
    // vertex itself.
    ASSERT_EQ(straight->getClosestPointTo(TbGePoint3d(15, 1, 7), result, false), Kcad::eOk);
    expectNear(result, TbGePoint3d(10, 0, 3));

    // An arc end runs on round its circle: the half circle's end extended reaches its other half.
    const auto arcs = lineAndHalfCircle();
    // The point lies 6 left of the centre (10,5). Extended, the circle's left-most point (5,5) is
    // only 1 away. Without extension the nearest is (4,0) on the straight side at distance 5, as
    // the arc's own ends are about 7.8 away.
    ASSERT_EQ(arcs->getClosestPointTo(TbGePoint3d(4, 5, 0), result, true), Kcad::eOk);
    expectNear(result, TbGePoint3d(5, 5, 3));
    ASSERT_EQ(arcs->getClosestPointTo(TbGePoint3d(4, 5, 0), result, false), Kcad::eOk);
    expectNear(result, TbGePoint3d(4, 0, 3));

    // Default queries build the curve once; a change drops it and the next query sees the change.
    const auto& cache = ArxData::Instance()->sideTables->polylineCurves;
    const auto polyline = make({ { 0, 0 }, { 10, 0 } });
    // Taken after the polyline exists but before its first query, so the growth by one further
    // down comes from building its curve and not from adding vertices.
    const size_t before = cache.size();
    polyline->getEndPoint(end);
    // The table is keyed by the implementation's address. at() throws when there is no entry, so
    // this also checks that the end point query stored a curve.
    const TbGePolyline2d* first = cache.at(polyline->polylineImp());
    polyline->getClosestPointTo(TbGePoint3d(3, 3, 0), result, false);
    EXPECT_EQ(cache.size(), before + 1);
    EXPECT_EQ(cache.at(polyline->polylineImp()), first);
    polyline->getClosestPointTo(TbGePoint3d(30, 3, 0), result, true);
    EXPECT_EQ(cache.at(polyline->polylineImp()), first) << "an extended query does not replace it";
    // This change drops the cached curve, so the pointer kept in first must not be followed any
    // more. The new end point is the proof of a rebuild, since a new curve could land at the old
    // address.
    polyline->setPointAt(1, TbGePoint3d(0, 20, 0));
    ASSERT_EQ(polyline->getEndPoint(end), Kcad::eOk);
    expectNear(end, TbGePoint3d(0, 20, 0));

    // Nearest and perpendicular snaps.
    const TbGeMatrix3d view;
    TbArray<TbGePoint3d> snaps;
    TbArray<int> ids;
    // The nearest snap works from the first point passed, (3,1), and the perpendicular snap below
    // from the second, (5,3). The point the mode does not use is left at its default.
    ASSERT_EQ(straight->getOsnapPoints(TbDb::kOsModeNear, 0, TbGePoint3d(3, 1, 0), TbGePoint3d(), view, snaps, ids),
        Kcad::eOk);
    ASSERT_EQ(snaps.length(), 1);
    expectNear(snaps[0], TbGePoint3d(3, 0, 0));
    // Emptied so that the length checked next counts only the points of the following call.
    snaps.setLogicalLength(0);
    ASSERT_EQ(straight->getOsnapPoints(TbDb::kOsModePerp, 0, TbGePoint3d(), TbGePoint3d(5, 3, 0), view, snaps, ids),
        Kcad::eOk);
    ASSERT_EQ(snaps.length(), 1);
    expectNear(snaps[0], TbGePoint3d(5, 0, 0));
    snaps.setLogicalLength(0);
    // Beyond the end the nearest point is the end vertex, where the line to it is not square.
    straight->getOsnapPoints(TbDb::kOsModePerp, 0, TbGePoint3d(), TbGePoint3d(15, 3, 0), view, snaps, ids);
    // The nearest point to (15,3) is (10,0). The line between them, (5,3), has a product of 50
    // with the segment's direction (10,0), so it is not perpendicular and no snap is given.
    EXPECT_TRUE(snaps.isEmpty());
}

TEST_F(PolylineCurveTest, OffsetsOfSquaresAndFarSidePoints)
{
    // The side point chooses between growing and shrinking. Offsetting the square of 10 by 1 gives
    // sides of 12 and area 144 outside, or sides of 8 and area 64 inside.
    struct Case {
        TbGePoint3d side;
        std::vector<TbGePoint3d> corners;
        double area;
    } cases[] = {
        { { -5, 5, 0 }, { { -1, -1, 0 }, { 11, -1, 0 }, { 11, 11, 0 }, { -1, 11, 0 } }, 144 },
        { { 5, 5, 0 }, { { 1, 1, 0 }, { 9, 1, 0 }, { 9, 9, 0 }, { 1, 9, 0 } }, 64 },
    };
    const auto source = square();
    for (const Case& c : cases) {
        TbArray<void*> curves;
        ASSERT_EQ(source->getOffsetCurvesEx(1, curves, c.side), Kcad::eOk);
        const auto results = take(curves);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(results[0]->isClosed());
        double area = 0.0;
        ASSERT_EQ(results[0]->getArea(area), Kcad::eOk);
        EXPECT_NEAR(area, c.area, 1e-9);
        const std::vector<TbGePoint3d> vertices = verticesOf(*results[0]);
        ASSERT_EQ(vertices.size(), 4u);
        // Corners are looked up in any order, because the result may start at another corner or
        // run the other way round. With four vertices and four distinct corners to find, none can
        // be missing or doubled.
        for (const TbGePoint3d& corner : c.corners) {
            bool found = false;
            for (const TbGePoint3d& v : vertices)
                found = found || v.distanceTo(corner) < 1e-9;
            EXPECT_TRUE(found) << corner.x << ", " << corner.y;
        }
        // Both start at -1, so widths that were never written add up to -2 and fail the check,
        // just as a width carried over from the source would.
        double width = -1;
        double endWidth = -1;
        results[0]->getWidthsAt(0, width, endWidth);
        EXPECT_EQ(width + endWidth, 0.0);
    }

    TbArray<void*> curves;
    // The null entry marks what the caller already had in the array. A refused offset must neither
    // add to it nor clear it, so the length stays 1.
    curves.append(nullptr);
    EXPECT_EQ(source->getOffsetCurvesEx(1, curves, TbGePoint3d(1e6, 5, 0)), Kcad::eInvalidInput);
    EXPECT_EQ(curves.length(), 1) << "nothing added";
}

TEST_F(PolylineCurveTest, OffsetsKeepTheirDistanceAndDoNotCrossThemselves)
{
    std::vector<V> decagon;
    // Corners on a circle of radius 6, one for every 36°. The sides are about 5.7 from the centre,
    // so an inward offset of 3 still leaves a decagon.
    for (int k = 0; k < 10; ++k)
        decagon.push_back({ 6 * std::cos(k * kPi / 5), 6 * std::sin(k * kPi / 5) });
    // The turns alternate between right and left, so an offset to either side meets both inner and
    // outer corners.
    const std::vector<V> zigZag { { 0, 0 }, { 10, 5 }, { 20, 0 }, { 30, 5 }, { 40, 0 } };
    struct Case {
        const char* name;
        std::unique_ptr<TbDbPolyline> source;
        std::vector<TbGePoint3d> sides;
    };
    std::vector<Case> cases;
    cases.push_back({ "square", square(), { { -5, 5, 0 }, { 5, 5, 0 } } });
    cases.push_back({ "decagon", make(decagon, true), { { 20, 0, 0 }, { 0.5, 0, 0 } } });
    cases.push_back({ "zig-zag", make(zigZag), { { 20, 10, 0 }, { 20, -10, 0 } } });
    // The bulge of 0.3 on a side of 10 gives an arc 1.5 high. The corners run counterclockwise, so
    // these two sides bow outward, to y = -1.5 and y = 11.5.
    cases.push_back(
        { "bulged sides", make({ { 0, 0, 0.3 }, { 10, 0 }, { 10, 10, 0.3 }, { 0, 10 } }, true), { { 5, 5, 0 }, { 5, 30, 0 } } });
    for (const Case& c : cases) {
        for (const TbGePoint3d& side : c.sides) {
            for (const double d : { 1.0, 3.0 }) {
                SCOPED_TRACE(::testing::Message() << c.name << " toward " << side.x << ", " << side.y << " by " << d);
                TbArray<void*> curves;
                ASSERT_EQ(c.source->getOffsetCurvesEx(d, curves, side), Kcad::eOk);
                const auto results = take(curves);
                ASSERT_FALSE(results.empty());
                // Chords from all the resulting pieces go into one list, so two pieces that cross
                // each other are found as well as one that crosses itself.
                std::vector<std::pair<TbGePoint2d, TbGePoint2d>> chords;
                for (const auto& result : results) {
                    EXPECT_EQ(result->isClosed(), c.source->isClosed());
                    TbArray<TbGePoint3d> probes;
                    TbArray<int> ids;
                    const TbGeMatrix3d view;
                    // The end and middle snaps serve as probe points on the offset. Both calls use
                    // the same array, and the loop below measures whatever it holds.
                    result->getOsnapPoints(TbDb::kOsModeEnd, 0, side, side, view, probes, ids);
                    result->getOsnapPoints(TbDb::kOsModeMid, 0, side, side, view, probes, ids);
                    for (int i = 0; i < probes.length(); ++i) {
                        TbGePoint3d nearest;
                        ASSERT_EQ(c.source->getClosestPointTo(probes[i], nearest, false), Kcad::eOk);
                        // Only a lower limit holds for the distance. A mitred outer corner lies
                        // farther away than d: the square's corner (-1,-1) is about 1.41 from
                        // (0,0) for an offset of 1.
                        EXPECT_GE(nearest.distanceTo(probes[i]), d - 1e-3) << probes[i].x << ", " << probes[i].y;
                    }
                    TbArray<TbGePoint3d> samples;
                    TbArray<double> params;
                    // Sampling replaces arcs by runs of straight chords, which is the only form
                    // cross() can test.
                    ASSERT_EQ(result->getSamplePoints(0.01, samples, params), Kcad::eOk);
                    for (int i = 0; i + 1 < samples.length(); ++i)
                        chords.emplace_back(samples[i].convertXYPlanar2d(), samples[i + 1].convertXYPlanar2d());
                }
                // Each pair is tested once, with j starting after i, so no chord is tested against
                // itself.
                for (size_t i = 0; i < chords.size(); ++i)
                    for (size_t j = i + 1; j < chords.size(); ++j)
                        EXPECT_FALSE(cross(chords[i].first, chords[i].second, chords[j].first, chords[j].second))
                            << "chords " << i << " and " << j;
            }
        }
    }
}

TEST_F(PolylineCurveTest, OffsetTriesAndTheSideCheck)
{
    // Every try fails: four tries in order, nothing left behind.
    SpyPolyline failing;
    for (const TbGePoint2d& p : { TbGePoint2d(0, 0), TbGePoint2d(10, 0), TbGePoint2d(10, 10) })
        failing.addVertexAt(p);
    TbArray<void*> curves;
    EXPECT_EQ(failing.getOffsetCurvesEx(1, curves, TbGePoint3d(5, 5, 0)), Kcad::eInvalidInput);
    EXPECT_TRUE(curves.isEmpty());
    // The plain try comes first, then the one with tolerances, then the same two with the reverse
    // flag set. Changing this order changes which result is returned when more than one try would
    // succeed.
    const std::vector<std::tuple<bool, double, double>> order { { false, 0.0, 0.0 },
        { false, 0.05235987755983, 0.01 }, { true, 0.0, 0.0 }, { true, 0.05235987755983, 0.01 } };
    // The public call may run the implementation again for the other side, so there can be more
    // than four tries. The assertion also keeps begin() + 4 within the vector in the next line.
    ASSERT_GE(failing.spy()->tries.size(), 4u);
    EXPECT_EQ(std::vector(failing.spy()->tries.begin(), failing.spy()->tries.begin() + 4), order)
        << "the public call runs the implementation for one side first";

    // The third try succeeds: the tries stop there.
    failing.spy()->tries.clear();
    // Tries are numbered from 0 after the clearing, so 2 is the third one, reversed and without
    // tolerances.
    failing.spy()->succeedAt = 2;
    // Called on the implementation, so the public side check adds no second run and the count of
    // three is exact.
    ASSERT_EQ(failing.polylineImp()->getOffsetCurvesEx(1, curves, TbGePoint3d(5, 5, 0), false, false), Kcad::eOk);
    EXPECT_EQ(failing.spy()->tries.size(), 3u);
    EXPECT_FALSE(take(curves).empty());

    // An offset that comes out on the wrong side is taken again on the other side.
    SpyPolyline flipped;
    flipped.addVertexAt(TbGePoint2d(0, 0));
    flipped.addVertexAt(TbGePoint2d(10, 0));
    flipped.spy()->flipSide = true;
    // The side point is above the line. The first run asks for that side and the spy returns y =
    // -2. The public call finds this on the wrong side and asks for the other one, which the spy
    // turns back into y = 2.
    ASSERT_EQ(flipped.getOffsetCurvesEx(2, curves, TbGePoint3d(5, 4, 0)), Kcad::eOk);
    auto results = take(curves);
    ASSERT_EQ(results.size(), 1u);
    for (const TbGePoint3d& v : verticesOf(*results[0]))
        EXPECT_NEAR(v.y, 2.0, 1e-9);
    ASSERT_EQ(flipped.getOffsetCurvesEx(2, curves, TbGePoint3d(5, -4, 0)), Kcad::eOk);
    results = take(curves);
    ASSERT_EQ(results.size(), 1u);
    for (const TbGePoint3d& v : verticesOf(*results[0]))
        EXPECT_NEAR(v.y, -2.0, 1e-9);
}

TEST_F(PolylineCurveTest, SplitByParametersAndPoints)
{
    const auto corner = make({ { 0, 0 }, { 10, 0 }, { 10, 10 } });
    double param = 0.0;
    // The cut parameter is looked up from the point, so the test assumes nothing about the
    // parameter values along the second side.
    ASSERT_EQ(corner->getParamAtPoint(TbGePoint3d(10, 5, 0), param), Kcad::eOk);
    TbArray<double> params;
    params.append(param);
    TbArray<void*> curves;
    ASSERT_EQ(corner->getSplitCurves(params, curves), Kcad::eOk);
    auto pieces = take(curves);
    ASSERT_EQ(pieces.size(), 2u);
    // The cut point ends the first piece and starts the second, so the two join without a gap:
    // lengths 15 and 5 add up to the source's 20.
    EXPECT_EQ(verticesOf(*pieces[0]), (std::vector<TbGePoint3d> { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 5, 0 } }));
    EXPECT_EQ(verticesOf(*pieces[1]), (std::vector<TbGePoint3d> { { 10, 5, 0 }, { 10, 10, 0 } }));
    EXPECT_NEAR(lengthOf(*pieces[0]) + lengthOf(*pieces[1]), 20.0, 1e-9);

    // Pieces keep their arcs and leave the widths behind.
    const auto wide = lineAndHalfCircle();
    wide->setConstantWidth(2);
    TbArray<TbGePoint3d> at;
    at.append(TbGePoint3d(15, 5, 0));
    ASSERT_EQ(wide->getSplitCurves(at, curves), Kcad::eOk);
    pieces = take(curves);
    ASSERT_EQ(pieces.size(), 2u);
    // The cut at (15,5) halves the arc. The first piece keeps the side of 10 and a quarter circle,
    // the second is the other quarter circle; pieces made of chords would come out shorter.
    EXPECT_NEAR(lengthOf(*pieces[0]), 10 + 2.5 * kPi, 1e-9);
    EXPECT_NEAR(lengthOf(*pieces[1]), 2.5 * kPi, 1e-9);
    for (const auto& piece : pieces) {
        double width = -1;
        piece->getConstantWidth(width);
        EXPECT_EQ(width, 0.0);
        for (unsigned i = 0; i < piece->numVerts(); ++i) {
            double startWidth = -1;
            double endWidth = -1;
            piece->getWidthsAt(i, startWidth, endWidth);
            EXPECT_EQ(startWidth + endWidth, 0.0);
        }
    }

    // A point off the curve or a parameter beyond it splits nothing.
    at.append(TbGePoint3d(3, 3, 0));
    // The array still holds the good point (15,5) beside the bad one. A single point off the curve
    // makes the whole split fail, without pieces from the good one.
    EXPECT_EQ(wide->getSplitCurves(at, curves), Kcad::eInvalidInput);
    // The valid parameter stays in front of the 99, so here too one bad entry refuses the whole
    // list. The emptiness check covers both refusals.
    params.append(99);
    EXPECT_EQ(corner->getSplitCurves(params, curves), Kcad::eInvalidInput);
    EXPECT_TRUE(curves.isEmpty());
}

TEST_F(PolylineCurveTest, ZValuesThroughTheForwarders)
{
    const auto raised = make({ { 0, 0, 0, 0 }, { 10, 0, 0, 10 }, { 10, 10, 0, 0 } });
    // The vertices carry z values already; the type is set before calcZValue is asked for heights
    // between them.
    raised->setType(TbDbPolyline::k3dPoly);
    const TbDbPolylineImp* imp = raised->polylineImp();
    // Halfway along the second side z has fallen from 10 to 5. The z of 0 in the query point is
    // not used, as (10,0,0) gives the vertex height 10.
    EXPECT_NEAR(imp->calcZValue(TbGePoint3d(10, 5, 0)), 5.0, 1e-9);
    EXPECT_NEAR(imp->calcZValue(TbGePoint3d(3, 0, 0)), 3.0, 1e-9);
    EXPECT_NEAR(imp->calcZValue(TbGePoint3d(10, 0, 0)), 10.0, 1e-9);

    TbArray<TbGePoint3d> at;
    at.append(TbGePoint3d(5, 0, 0));
    TbArray<void*> curves;
    // The cut at x = 5 is halfway from z 0 to z 10, so both pieces must have 5 at the shared
    // point.
    ASSERT_EQ(Kv::getSplitCurvesSupportZValue(raised.get(), at, curves), Kcad::eOk);
    auto pieces = take(curves);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(verticesOf(*pieces[0]).back(), TbGePoint3d(5, 0, 5));
    EXPECT_EQ(verticesOf(*pieces[1]), (std::vector<TbGePoint3d> { { 5, 0, 5 }, { 10, 0, 10 }, { 10, 10, 0 } }));
    // The public split leaves z at 0.
    ASSERT_EQ(raised->getSplitCurves(at, curves), Kcad::eOk);
    // The taken pieces live only until the end of this statement, so their vertices have to be
    // read within it.
    EXPECT_EQ(verticesOf(*take(curves)[0]).back(), TbGePoint3d(5, 0, 0));

    // An offset keeps a common z.
    const auto level = make({ { 0, 0, 0, 5 }, { 10, 0, 0, 5 }, { 10, 10, 0, 5 } });
    // The side point has z 0, so the 5 expected below can only come from the source's vertices.
    ASSERT_EQ(Kv::getOffsetCurvesExSupportZValue(level.get(), 1, curves, TbGePoint3d(20, -5, 0)), Kcad::eOk);
    pieces = take(curves);
    ASSERT_FALSE(pieces.empty());
    for (const auto& piece : pieces)
        for (const TbGePoint3d& v : verticesOf(*piece))
            EXPECT_EQ(v.z, 5.0);

    // The forwarder runs the implementation for the side asked, without the public side check.
    SpyPolyline flipped;
    flipped.addVertexAt(TbGePoint3d(0, 0, 2));
    flipped.addVertexAt(TbGePoint3d(10, 0, 4));
    flipped.spy()->flipSide = true;
    // The same spy and side point as in the side check test, but here the result stays at y = -2
    // and a single try is recorded: no second run corrects the side.
    ASSERT_EQ(Kv::getOffsetCurvesExSupportZValue(&flipped, 2, curves, TbGePoint3d(5, 4, 0)), Kcad::eOk);
    pieces = take(curves);
    ASSERT_EQ(pieces.size(), 1u);
    ASSERT_EQ(flipped.spy()->tries.size(), 1u);
    const std::vector<TbGePoint3d> offset = verticesOf(*pieces[0]);
    ASSERT_EQ(offset.size(), 2u);
    EXPECT_NEAR(offset[0].y, -2.0, 1e-9) << "otherSide false, taken as it came";
    // The offset's ends lie straight across from the source's ends, so the interpolated heights
    // are the vertex heights 2 and 4.
    EXPECT_NEAR(offset[0].z, 2.0, 1e-9);
    EXPECT_NEAR(offset[1].z, 4.0, 1e-9) << "z interpolated at the nearest point of the source";
}
