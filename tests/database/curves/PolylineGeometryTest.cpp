// Polyline geometry that follows the arcs: area, extents, point list, sampling, explode, grips,
// transform, mirror and snap points.
#include "database/core/KvArx.h"
#include "database/curves/TbDbPolyline.h"
#include "database/curves/TbDbPolylineImp.h"
#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbLine.h"
#include "foundation/KvBase.h"
#include "geometry/facade/KvTDrawing.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

class PolylineGeometryTest : public ::testing::Test {
protected:
    void SetUp() override { Kv::InitArx(); }
    void TearDown() override { Kv::UnInitArx(); }
};

struct V {
    double x;
    double y;
    double bulge = 0.0;
};

std::unique_ptr<TbDbPolyline> make(const std::vector<V>& vertices, bool closed)
{
    auto polyline = std::make_unique<TbDbPolyline>();
    for (const V& v : vertices)
        polyline->addVertexAt(TbGePoint2d(v.x, v.y), v.bulge);
    polyline->setClosed(closed);
    return polyline;
}

// (0,0) bulge 1, (10,0), (10,10): a half circle below the first side, then two straight sides.
std::unique_ptr<TbDbPolyline> arcCorner(bool closed)
{
    return make({ { 0, 0, 1 }, { 10, 0 }, { 10, 10 } }, closed);
}

void expectPoint(const TbGePoint3d& p, double x, double y, double z = 0.0)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

std::vector<TbGePoint3d> pointsOf(const TbArray<TbGePoint3d>& points)
{
    std::vector<TbGePoint3d> out;
    for (int i = 0; i < points.length(); ++i)
        out.push_back(points[i]);
    return out;
}

} // namespace

TEST_F(PolylineGeometryTest, AreaClosesOpenPolylinesAndDoesNotDependOnPosition)
{
    const double quarter = 12.5 * KvBase::kPI;
    struct Case {
        std::vector<V> vertices;
        bool closed;
        double area;
    };
    const std::vector<Case> cases {
        { { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } }, true, 100.0 },
        { { { 0, 0, 1 }, { 10, 0 }, { 10, 10 }, { 0, 10 } }, true, 100.0 + quarter },
        // An open chain is measured as closed by the chord from its last point to its first.
        { { { 0, 0 }, { 10, 0 }, { 10, 10 } }, false, 50.0 },
        { { { 0, 0 }, { 10, 0 }, { 10, 10 } }, true, 50.0 },
        // A clockwise polygon with an inward arc (bulge -1 on a clockwise ring bends outward).
        { { { 0, 0 }, { 0, 10 }, { 10, 10 }, { 10, 0, -1 } }, true, 100.0 + quarter },
    };
    EXPECT_NEAR(100.0 + quarter, 139.26990816987242, 1e-12);
    for (const Case& c : cases) {
        auto polyline = make(c.vertices, c.closed);
        double area = -1.0;
        ASSERT_EQ(polyline->getArea(area), Kcad::eOk);
        EXPECT_NEAR(area, c.area, 1e-9);
        for (const TbGePoint3d& about : { TbGePoint3d(0, 0, 0), TbGePoint3d(-37.5, 12.25, 0) }) {
            auto turned = make(c.vertices, c.closed);
            turned->transformBy(TbGeMatrix3d::rotation(KvBase::kPI / 6, TbGeVector3d::kZAxis, about));
            double turnedArea = -1.0;
            ASSERT_EQ(turned->getArea(turnedArea), Kcad::eOk);
            EXPECT_NEAR(turnedArea, c.area, 1e-9);
        }
    }
    double area = 7.0;
    EXPECT_EQ(make({ { 1, 1 } }, true)->getArea(area), Kcad::eNotApplicable);
    EXPECT_EQ(area, 0.0);
    EXPECT_EQ(make({ { 1, 1 }, { 1, 1 } }, false)->getArea(area), Kcad::eNotApplicable);
}

TEST_F(PolylineGeometryTest, ExtentsFollowArcsAndAreKeptUntilAChange)
{
    auto square = make({ { 0, 0, 1 }, { 10, 0 }, { 10, 10 }, { 0, 10 } }, true);
    TbDbExtents box;
    ASSERT_EQ(square->getGeomExtents(box, true), Kcad::eOk);
    expectPoint(box.minPoint(), 0, -5);
    expectPoint(box.maxPoint(), 10, 10);
    // The kept box answers a second query (single precision) and is dropped by a change.
    TbDbExtents kept;
    ASSERT_EQ(square->getGeomExtents(kept, true), Kcad::eOk);
    EXPECT_EQ(kept.minPoint().y, static_cast<double>(static_cast<float>(box.minPoint().y)));
    square->setPointAt(2, TbGePoint2d(20, 30));
    ASSERT_EQ(square->getGeomExtents(kept, true), Kcad::eOk);
    expectPoint(kept.maxPoint(), 20, 30);

    // A bulged segment whose ends coincide adds nothing; a closed polyline includes its closing arc.
    auto degenerate = make({ { 0, 0 }, { 4, 0, 2 }, { 4, 0 } }, false);
    ASSERT_EQ(degenerate->getGeomExtents(box), Kcad::eOk);
    expectPoint(box.minPoint(), 0, 0);
    expectPoint(box.maxPoint(), 4, 0);
    auto closing = make({ { 0, 0 }, { 10, 0, 1 } }, true);
    ASSERT_EQ(closing->getGeomExtents(box), Kcad::eOk);
    expectPoint(box.minPoint(), 0, 0);
    expectPoint(box.maxPoint(), 10, 5);

    EXPECT_EQ(make({ { 1, 1 } }, false)->getGeomExtents(box), Kcad::eInvalidInput);
}

TEST_F(PolylineGeometryTest, PointListMergesRepeatsFlattensFlatArcsAndClosesTheRing)
{
    auto polyline = make({ { 0, 0, 0.001 }, { 10, 0, 0.7 }, { 10, 0, 0.5 }, { 20, 0 }, { 20, 5 } }, true);
    TbArray<TbGePoint2d> points;
    TbGeKnotVector bulges;
    ASSERT_TRUE(polyline->polylineImp()->GetData(points, bulges, 0.05235987755983, 0.01));
    ASSERT_EQ(points.length(), 5);
    EXPECT_EQ(bulges[0], 0.0) << "a bulge of 0.001 turns by less than 3 degrees";
    EXPECT_EQ(points[1], TbGePoint2d(10, 0));
    EXPECT_EQ(bulges[1], 0.5) << "the repeated vertex carries the later bulge";
    EXPECT_EQ(points[4], TbGePoint2d(0, 0));
    EXPECT_EQ(bulges[4], 0.0);

    // Without an arc tolerance the flat arc stays.
    TbArray<TbGePoint2d> raw;
    TbGeKnotVector rawBulges;
    ASSERT_TRUE(polyline->polylineImp()->GetData(raw, rawBulges));
    EXPECT_EQ(rawBulges[0], 0.001);

    TbArray<TbGePoint2d> none;
    EXPECT_FALSE(make({ { 3, 3 } }, false)->polylineImp()->GetData(none, rawBulges));
    EXPECT_EQ(none.length(), 0);
}

TEST_F(PolylineGeometryTest, SamplePointsKeepVerticesAndLieOnTheArcs)
{
    auto square = make({ { 0, 0, 1 }, { 10, 0 }, { 10, 10 }, { 0, 10 } }, true);
    TbArray<TbGePoint3d> samples;
    TbArray<double> params;
    ASSERT_EQ(square->getSamplePoints(0.1, samples, params), Kcad::eOk);
    const std::vector<TbGePoint3d> points = pointsOf(samples);
    ASSERT_GT(points.size(), 6u);
    expectPoint(points.front(), 0, 0);
    expectPoint(points.back(), 0, 0);
    EXPECT_EQ(params.length(), 0);
    int onArc = 0;
    for (const TbGePoint3d& p : points) {
        EXPECT_EQ(p.z, 0.0);
        if (p.y < -1e-9) {
            ++onArc;
            EXPECT_NEAR(std::hypot(p.x - 5, p.y), 5.0, 1e-9);
        }
    }
    EXPECT_GT(onArc, 3);
    for (const TbGePoint3d& corner : { TbGePoint3d(10, 0, 0), TbGePoint3d(10, 10, 0), TbGePoint3d(0, 10, 0) })
        EXPECT_EQ(std::count_if(points.begin(), points.end(), [&](const TbGePoint3d& p) { return p == corner; }), 1);
    EXPECT_EQ(make({ { 1, 1 } }, false)->getSamplePoints(0.1, samples, params), Kcad::eNotApplicable);
}

TEST_F(PolylineGeometryTest, ExplodeGivesArcsAndLinesInOrder)
{
    TbArray<void*> pieces;
    pieces.append(nullptr);
    ASSERT_EQ(arcCorner(true)->explode(pieces), Kcad::eOk);
    ASSERT_EQ(pieces.length(), 3) << "the array is emptied first";
    std::unique_ptr<TbDbArc> arc(static_cast<TbDbArc*>(pieces[0]));
    std::unique_ptr<TbDbLine> side(static_cast<TbDbLine*>(pieces[1]));
    std::unique_ptr<TbDbLine> closing(static_cast<TbDbLine*>(pieces[2]));
    ASSERT_TRUE(arc->isKindOf(TbDbArc::desc()));
    ASSERT_TRUE(side->isKindOf(TbDbLine::desc()));
    ASSERT_TRUE(closing->isKindOf(TbDbLine::desc()));
    expectPoint(arc->center(), 5, 0);
    EXPECT_NEAR(arc->radius(), 5.0, 1e-9);
    TbGePoint3d start;
    TbGePoint3d end;
    arc->getStartPoint(start);
    arc->getEndPoint(end);
    expectPoint(start, 0, 0);
    expectPoint(end, 10, 0);
    EXPECT_NEAR(arc->startAngle(), KvBase::kPI, 1e-9) << "counter-clockwise through (5, -5)";
    expectPoint(side->startPoint(), 10, 0);
    expectPoint(side->endPoint(), 10, 10);
    expectPoint(closing->startPoint(), 10, 10);
    expectPoint(closing->endPoint(), 0, 0);

    // A bulged segment of no length is a line of no length.
    pieces.setLogicalLength(0);
    ASSERT_EQ(make({ { 2, 3, 1 }, { 2, 3 } }, false)->explode(pieces), Kcad::eOk);
    ASSERT_EQ(pieces.length(), 1);
    std::unique_ptr<TbDbLine> dot(static_cast<TbDbLine*>(pieces[0]));
    ASSERT_TRUE(dot->isKindOf(TbDbLine::desc()));
    expectPoint(dot->startPoint(), 2, 3);
    expectPoint(dot->endPoint(), 2, 3);

    pieces.setLogicalLength(0);
    EXPECT_EQ(make({ { 2, 3 } }, false)->explode(pieces), Kcad::eInvalidInput);
    EXPECT_EQ(pieces.length(), 0);
}

TEST_F(PolylineGeometryTest, GripsAndGripMovesKeepArcsThroughTheirMiddles)
{
    auto polyline = arcCorner(false);
    TbArray<TbGePoint3d> grips;
    TbArray<int> modes;
    TbArray<int> ids;
    ASSERT_EQ(polyline->getGripPoints(grips, modes, ids), Kcad::eOk);
    ASSERT_EQ(grips.length(), 4);
    expectPoint(grips[0], 0, 0);
    expectPoint(grips[1], 5, -5);
    expectPoint(grips[2], 10, 0);
    expectPoint(grips[3], 10, 10);

    // Vertex 0 moves; its arc still passes through the old middle.
    ASSERT_EQ(polyline->moveGripPointsAt(TbArray<int>().append(0), TbGeVector3d(0, 1, 0)), Kcad::eOk);
    TbGePoint3d first;
    polyline->getPointAt(0, first);
    expectPoint(first, 0, 1);
    double bulge = 0.0;
    polyline->getBulgeAt(0, bulge);
    const TbGeCircArc2d moved(TbGePoint2d(0, 1), TbGePoint2d(10, 0), bulge, false);
    EXPECT_NEAR(moved.center().distanceTo(TbGePoint2d(5, -5)), moved.radius(), 1e-9);

    // The middle grip reshapes its arc through the moved middle.
    auto other = arcCorner(false);
    ASSERT_EQ(other->moveGripPointsAt(TbArray<int>().append(1), TbGeVector3d(0, -1, 0)), Kcad::eOk);
    double expected = 0.0;
    KvT::GetArcBulge(TbGePoint2d(0, 0), TbGePoint2d(5, -6), TbGePoint2d(10, 0), expected);
    other->getBulgeAt(0, bulge);
    EXPECT_NEAR(bulge, expected, 1e-12);

    // An empty list or a zero offset changes nothing.
    auto untouched = arcCorner(false);
    untouched->moveGripPointsAt(TbArray<int>(), TbGeVector3d(1, 1, 0));
    untouched->moveGripPointsAt(TbArray<int>().append(2), TbGeVector3d(0, 0, 0));
    untouched->moveGripPointsAt(TbArray<int>().append(9), TbGeVector3d(1, 1, 0));
    for (unsigned i = 0; i < 3; ++i) {
        TbGePoint3d a;
        TbGePoint3d b;
        untouched->getPointAt(i, a);
        arcCorner(false)->getPointAt(i, b);
        EXPECT_EQ(a, b);
    }
    untouched->getBulgeAt(0, bulge);
    EXPECT_EQ(bulge, 1.0);
}

TEST_F(PolylineGeometryTest, TransformMirrorAndSnapPoints)
{
    auto scaled = make({ { 1, 2, 0.5 }, { 3, 4 } }, false);
    scaled->setPointAt(1, TbGePoint3d(3, 4, 5));
    scaled->setWidthsAt(0, 1, 2);
    ASSERT_EQ(scaled->transformBy(TbGeMatrix3d::scaling(2)), Kcad::eOk);
    TbGePoint3d p;
    scaled->getPointAt(0, p);
    expectPoint(p, 2, 4);
    scaled->getPointAt(1, p);
    expectPoint(p, 6, 8, 10);
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    scaled->getBulgeAt(0, bulge);
    scaled->getWidthsAt(0, startWidth, endWidth);
    EXPECT_EQ(bulge, 0.5);
    EXPECT_EQ(startWidth, 1.0);
    EXPECT_EQ(endWidth, 2.0);

    auto mirrored = arcCorner(false);
    mirrored->setPointAt(2, TbGePoint3d(10, 10, 7));
    mirrored->setWidthsAt(1, 3, 4);
    ASSERT_EQ(mirrored->Mirror(TbGePoint3d(0, 0, 0), TbGePoint3d(0, 1, 0)), Kcad::eOk);
    const std::vector<std::vector<double>> expected { { 0, 0, 0, -1 }, { -10, 0, 0, 0 }, { -10, 10, 7, 0 } };
    for (unsigned i = 0; i < 3; ++i) {
        mirrored->getPointAt(i, p);
        expectPoint(p, expected[i][0], expected[i][1], expected[i][2]);
        mirrored->getBulgeAt(i, bulge);
        EXPECT_NEAR(bulge, expected[i][3], 1e-9) << i;
    }
    mirrored->getWidthsAt(1, startWidth, endWidth);
    EXPECT_EQ(startWidth, 3.0);
    EXPECT_EQ(endWidth, 4.0);
    EXPECT_EQ(mirrored->Mirror(TbGePoint3d(1, 1, 0), TbGePoint3d(1, 1, 0)), Kcad::eInvalidInput);

    const TbGeMatrix3d view;
    const auto snaps = [&](const TbDbPolyline& polyline, TbDb::OsnapMode mode) {
        TbArray<TbGePoint3d> points;
        TbArray<int> ids;
        EXPECT_EQ(polyline.getOsnapPoints(mode, 0, TbGePoint3d(), TbGePoint3d(), view, points, ids), Kcad::eOk);
        return pointsOf(points);
    };
    const std::vector<TbGePoint3d> ends = snaps(*arcCorner(false), TbDb::kOsModeEnd);
    ASSERT_EQ(ends.size(), 3u);
    expectPoint(ends[2], 10, 10);
    const std::vector<TbGePoint3d> open = snaps(*arcCorner(false), TbDb::kOsModeMid);
    ASSERT_EQ(open.size(), 2u);
    expectPoint(open[0], 5, -5);
    expectPoint(open[1], 10, 5);
    const std::vector<TbGePoint3d> closed = snaps(*arcCorner(true), TbDb::kOsModeMid);
    ASSERT_EQ(closed.size(), 3u);
    expectPoint(closed[2], 5, 5);
    EXPECT_TRUE(snaps(*arcCorner(true), TbDb::kOsModeCen).empty());
}
