#include "RecordingFiler.h"

#include "curvelib/TbGePolyline2d.h"
#include "database/core/ArxData.h"
#include "database/core/KvArx.h"
#include "database/core/TbDbDwgCopyFiler.h"
#include "database/curves/TbDbPolyline.h"
#include "database/curves/TbDbPolylineImp.h"
#include "database/curves/TbDbPolylineTempBufferImp.h"
#include "database/entities/TbDbExtents.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class PolylineTest : public ::testing::Test {
protected:
    void SetUp() override { Kv::InitArx(); }
    void TearDown() override { Kv::UnInitArx(); }
};

std::vector<TbGePoint3d> verticesOf(const TbDbPolyline& polyline)
{
    std::vector<TbGePoint3d> points;
    for (unsigned i = 0; i < polyline.numVerts(); ++i) {
        TbGePoint3d point;
        EXPECT_EQ(polyline.getPointAt(i, point), Kcad::eOk);
        points.push_back(point);
    }
    return points;
}

std::vector<std::unique_ptr<TbDbPolyline>> piecesOf(TbArray<void*>& pieces)
{
    std::vector<std::unique_ptr<TbDbPolyline>> taken;
    for (int i = 0; i < pieces.length(); ++i)
        taken.emplace_back(static_cast<TbDbPolyline*>(pieces[i]));
    return taken;
}

// (0, 0, 1) -> (10, 0, 2) -> (10, 10, 3): two straight segments of length 10.
void fillCorner(TbDbPolyline& polyline)
{
    polyline.addVertexAt(TbGePoint3d(0, 0, 1));
    polyline.addVertexAt(TbGePoint3d(10, 0, 2), 0.5);
    polyline.addVertexAt(TbGePoint3d(10, 10, 3));
}

} // namespace

TEST_F(PolylineTest, VerticesBulgesAndWidths)
{
    TbDbPolyline polyline;
    EXPECT_EQ(polyline.numVerts(), 0u);
    EXPECT_EQ(polyline.isA(), TbDbPolyline::desc());
    EXPECT_EQ(TbDbPolyline::desc()->name(), "TbDbPolyline");
    EXPECT_EQ(polyline.addVertexAt(TbGePoint3d(1, 2, 3), 1e-11, 0, 0), Kcad::eOk);
    EXPECT_EQ(polyline.addVertexAt(TbGePoint3d(4, 5, 6), 0.5, 2, -3), Kcad::eOk);
    EXPECT_EQ(polyline.addVertexAt(TbGePoint3d(7, 8, 9), 0, 1e-6, 2e-6), Kcad::eOk);
    ASSERT_EQ(polyline.numVerts(), 3u);

    struct Expect {
        double bulge;
        double start;
        double end;
    };
    const Expect expected[] = { { 0, 0, 0 }, { 0.5, 2, 0 }, { 0, 0, 0 } };
    for (unsigned i = 0; i < 3; ++i) {
        double bulge = -1;
        double start = -1;
        double end = -1;
        EXPECT_EQ(polyline.getBulgeAt(i, bulge), Kcad::eOk);
        EXPECT_EQ(polyline.getWidthsAt(i, start, end), Kcad::eOk);
        EXPECT_EQ(bulge, expected[i].bulge) << i;
        EXPECT_EQ(start, expected[i].start) << i;
        EXPECT_EQ(end, expected[i].end) << i;
    }

    TbGePoint3d point(9, 9, 9);
    double value = -1;
    EXPECT_EQ(polyline.getPointAt(3, point), Kcad::eInvalidIndex);
    EXPECT_EQ(point, TbGePoint3d(9, 9, 9));
    EXPECT_EQ(polyline.setPointAt(3, point), Kcad::eInvalidIndex);
    EXPECT_EQ(polyline.getBulgeAt(3, value), Kcad::eInvalidInput);
    EXPECT_EQ(polyline.setBulgeAt(3, 1), Kcad::eInvalidIndex);
    EXPECT_EQ(polyline.setPointAt(2, TbGePoint3d(0, 0, 1)), Kcad::eOk);
    EXPECT_EQ(verticesOf(polyline)[2], TbGePoint3d(0, 0, 1));
    EXPECT_EQ(polyline.setBulgeAt(0, -1), Kcad::eOk);
    EXPECT_EQ(polyline.getBulgeAt(0, value), Kcad::eOk);
    EXPECT_EQ(value, -1.0);

    EXPECT_EQ(polyline.sclaeWidth(1e-8), Kcad::eInvalidInput);
    EXPECT_EQ(polyline.sclaeWidth(2), Kcad::eOk);
    double start = 0;
    double end = 0;
    polyline.getWidthsAt(1, start, end);
    EXPECT_EQ(start, 4.0);
}

TEST_F(PolylineTest, DistanceAndClosestPointAlongStraightSegments)
{
    TbDbPolyline polyline;
    fillCorner(polyline);
    polyline.setBulgeAt(1, 0.0);
    struct Case {
        double dist;
        Kcad::ErrorStatus status;
        TbGePoint3d point;
    };
    for (const Case& c : { Case { 0, Kcad::eOk, { 0, 0, 0 } }, Case { 15, Kcad::eOk, { 10, 5, 0 } },
             Case { 20, Kcad::eOk, { 10, 10, 0 } }, Case { 20.5, Kcad::eInvalidInput, { 9, 9, 9 } },
             Case { -1, Kcad::eInvalidInput, { 9, 9, 9 } } }) {
        TbGePoint3d point(9, 9, 9);
        EXPECT_EQ(polyline.getPointAtDist(c.dist, point), c.status) << c.dist;
        EXPECT_EQ(point, c.point) << c.dist;
    }

    TbGePoint3d closest(0, 0, 7);
    EXPECT_EQ(polyline.getClosestPointTo(TbGePoint3d(12, 4, 0), closest), Kcad::eOk);
    EXPECT_EQ(closest, TbGePoint3d(10, 4, 7));
    EXPECT_EQ(polyline.getClosestPointTo(TbGePoint3d(-5, 1, 0), closest, false), Kcad::eOk);
    EXPECT_EQ(closest, TbGePoint3d(0, 0, 7));
    // Extended, the end segments run on far along their lines (measured to the precision that
    // length leaves).
    EXPECT_EQ(polyline.getClosestPointTo(TbGePoint3d(-5, 1, 0), closest, true), Kcad::eOk);
    EXPECT_LT(closest.distanceTo(TbGePoint3d(-5, 0, 7)), 1e-5) << "the first segment runs on before the start";
    EXPECT_EQ(polyline.getClosestPointTo(TbGePoint3d(9, 30, 0), closest, true), Kcad::eOk);
    EXPECT_LT(closest.distanceTo(TbGePoint3d(10, 30, 7)), 1e-5);

    TbDbPolyline lone;
    lone.addVertexAt(TbGePoint3d(1, 1, 0));
    EXPECT_EQ(lone.getClosestPointTo(TbGePoint3d(0, 0, 0), closest), Kcad::eInvalidInput);
    EXPECT_EQ(lone.getPointAtDist(0, closest), Kcad::eInvalidInput);
}

TEST_F(PolylineTest, SplitsGivePiecesMeetingAtTheCuts)
{
    TbDbPolyline polyline;
    fillCorner(polyline);
    polyline.setBulgeAt(1, 0.0);

    TbArray<TbGePoint3d> at;
    at.append(TbGePoint3d(10, 4, 5));
    TbArray<void*> pieces;
    ASSERT_EQ(polyline.getSplitCurves(at, pieces), Kcad::eOk);
    auto split = piecesOf(pieces);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(verticesOf(*split[0]), (std::vector<TbGePoint3d> { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 4, 0 } }));
    EXPECT_EQ(verticesOf(*split[1]), (std::vector<TbGePoint3d> { { 10, 4, 0 }, { 10, 10, 0 } }));

    // Parameters in any order, one at a vertex.
    TbArray<double> params;
    for (const double p : { 1.5, 0.5, 1.0 })
        params.append(p);
    TbArray<void*> more;
    ASSERT_EQ(polyline.getSplitCurves(params, more), Kcad::eOk);
    auto cut = piecesOf(more);
    ASSERT_EQ(cut.size(), 4u);
    EXPECT_EQ(verticesOf(*cut[0]), (std::vector<TbGePoint3d> { { 0, 0, 0 }, { 5, 0, 0 } }));
    EXPECT_EQ(verticesOf(*cut[1]), (std::vector<TbGePoint3d> { { 5, 0, 0 }, { 10, 0, 0 } }));
    EXPECT_EQ(verticesOf(*cut[2]), (std::vector<TbGePoint3d> { { 10, 0, 0 }, { 10, 5, 0 } }));
    EXPECT_EQ(verticesOf(*cut[3]), (std::vector<TbGePoint3d> { { 10, 5, 0 }, { 10, 10, 0 } }));

    TbArray<void*> whole;
    ASSERT_EQ(polyline.getSplitCurves(TbArray<double>(), whole), Kcad::eOk);
    EXPECT_EQ(verticesOf(*piecesOf(whole).at(0)).size(), 3u);

    TbDbPolyline empty;
    TbArray<void*> none;
    EXPECT_EQ(empty.getSplitCurves(params, none), Kcad::eInvalidInput);
    params.append(7.0);
    EXPECT_EQ(polyline.getSplitCurves(params, none), Kcad::eInvalidInput) << "beyond the end";
    EXPECT_EQ(none.length(), 0);
}

// Widths of -1 take the constant width above 0; the constant width rewrites every vertex.
TEST_F(PolylineTest, ConstantWidthAndTheMinusOneRule)
{
    TbDbPolyline polyline;
    polyline.addVertexAt(TbGePoint3d(0, 0, 0), 0.0, -1, -1);
    ASSERT_EQ(polyline.setConstantWidth(0.5), Kcad::eOk);
    struct Case {
        double startWidth, endWidth, expectedStart, expectedEnd;
    };
    const Case cases[] = {
        { -1, -1, 0.5, 0.5 },
        { -1, 2, 0.5, 2 },
        { 1, -1, 1, 0.5 },
        { 0, 2, 0, 2 },
        { -3, -2, 0, 0 },
    };
    for (const Case& c : cases)
        polyline.addVertexAt(TbGePoint2d(1, 1), 0.25, c.startWidth, c.endWidth);
    for (unsigned i = 0; i < std::size(cases); ++i) {
        double start = -9;
        double end = -9;
        ASSERT_EQ(polyline.getWidthsAt(i + 1, start, end), Kcad::eOk);
        EXPECT_EQ(start, cases[i].expectedStart) << i;
        EXPECT_EQ(end, cases[i].expectedEnd) << i;
    }
    double start = 0;
    double end = 0;
    polyline.getWidthsAt(0, start, end);
    EXPECT_EQ(start, 0.5);
    EXPECT_EQ(end, 0.5);

    // A width of 0 or below drops every vertex's widths; the bulges stay.
    polyline.setConstantWidth(0);
    std::vector<TbGePoint3d> points;
    std::vector<double> bulges, starts, ends;
    EXPECT_TRUE(polyline.getAllData(points, bulges, starts, ends));
    ASSERT_EQ(points.size(), std::size(cases) + 1);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(starts[i], 0.0) << i;
        EXPECT_EQ(ends[i], 0.0) << i;
        EXPECT_EQ(bulges[i], i == 0 ? 0.0 : 0.25) << i;
    }
    double width = -1;
    polyline.getConstantWidth(width);
    EXPECT_EQ(width, 0.0);
}

TEST_F(PolylineTest, InsertionClosedFlagAndType)
{
    TbDbPolyline polyline;
    EXPECT_FALSE(polyline.isClosed());
    EXPECT_EQ(polyline.getType(), TbDbPolyline::kLightweightPoly);
    EXPECT_EQ(polyline.addVertexAt(1u, TbGePoint2d(5, 5), 0, -1, -1), Kcad::eInvalidIndex);
    polyline.addVertexAt(0u, TbGePoint3d(2, 0, 7), 0, -1, -1);
    polyline.addVertexAt(0u, TbGePoint2d(1, 0), 0, -1, -1);
    polyline.addVertexAt(2u, TbGePoint2d(3, 0), 0, -1, -1);
    EXPECT_EQ(polyline.addVertexAt(4u, TbGePoint2d(9, 9), 0, -1, -1), Kcad::eInvalidIndex);
    const std::vector<TbGePoint3d> points = verticesOf(polyline);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].x, 1.0);
    EXPECT_EQ(points[1].z, 7.0);
    EXPECT_EQ(points[2].x, 3.0);
    TbGePoint2d flat;
    EXPECT_EQ(polyline.getPointAt(1u, flat), Kcad::eOk);
    EXPECT_EQ(flat.x, 2.0);
    EXPECT_EQ(polyline.getPointAt(3u, flat), Kcad::eInvalidIndex);
    EXPECT_EQ(flat.x, 0.0);
    polyline.setClosed(true);
    polyline.setType(TbDbPolyline::k3dPoly);
    EXPECT_TRUE(polyline.isClosed());
    EXPECT_EQ(polyline.getType(), TbDbPolyline::k3dPoly);
    polyline.setClosed(false);
    EXPECT_FALSE(polyline.isClosed());
}

namespace {

// The record keeps every vertex kind, the closed flag and the type; a plain vertex of a polyline with
// a constant width comes back carrying that width.
TEST_F(PolylineTest, RecordRoundTrip)
{
    TbDbPolyline source;
    source.setConstantWidth(1.0);
    source.addVertexAt(TbGePoint3d(0, 0, 2), 0.0, 0.0, 0.0);
    source.addVertexAt(TbGePoint3d(10, 0, 2), 0.5, 0.0, 0.0);
    source.addVertexAt(TbGePoint3d(10, 5, 2), 0.25, 3.0, 4.0);
    source.addVertexAt(TbGePoint3d(0, 5, 2), 0.0, 2.0, 0.0);
    source.setClosed(true);
    source.setType(TbDbPolyline::k3dPoly);
    TbDbDwgCopyFiler filer;
    ASSERT_EQ(source.dwgOutFields(&filer), Kcad::eOk);

    filer.seek(0, 0);
    TbDbPolyline read;
    ASSERT_EQ(read.dwgInFields(&filer), Kcad::eOk);
    EXPECT_TRUE(read.isClosed());
    EXPECT_EQ(read.getType(), TbDbPolyline::k3dPoly);
    ASSERT_EQ(read.numVerts(), 4u);
    std::vector<TbGePoint3d> points, expectedPoints;
    std::vector<double> bulges, starts, ends, expectedBulges, expectedStarts, expectedEnds;
    source.getAllData(expectedPoints, expectedBulges, expectedStarts, expectedEnds);
    read.getAllData(points, bulges, starts, ends);
    // The two vertices stored without widths take the constant width on reading.
    expectedStarts[0] = expectedEnds[0] = expectedStarts[1] = expectedEnds[1] = 1.0;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(points[i], expectedPoints[i]) << i;
        EXPECT_EQ(bulges[i], expectedBulges[i]) << i;
        EXPECT_EQ(starts[i], expectedStarts[i]) << i;
        EXPECT_EQ(ends[i], expectedEnds[i]) << i;
    }
}

} // namespace

TEST_F(PolylineTest, TransformMovesVerticesAndKeepsBulgesAndWidths)
{
    TbDbPolyline polyline;
    fillCorner(polyline);
    polyline.setConstantWidth(0.5);
    EXPECT_EQ(polyline.transformBy(TbGeMatrix3d::translation(TbGeVector3d(1, 2, 3)) * TbGeMatrix3d::scaling(2.0)),
        Kcad::eOk);
    EXPECT_EQ(verticesOf(polyline),
        (std::vector<TbGePoint3d> { TbGePoint3d(1, 2, 5), TbGePoint3d(21, 2, 7), TbGePoint3d(21, 22, 9) }));
    double bulge = 0.0;
    double start = 0.0;
    double end = 0.0;
    polyline.getBulgeAt(1, bulge);
    polyline.getWidthsAt(1, start, end);
    EXPECT_EQ(bulge, 0.5);
    EXPECT_EQ(start, 0.5);
    EXPECT_EQ(end, 0.5);
}

namespace {

struct Vertex {
    int kind;
    double bulge;
    double start;
    double end;
};

Vertex vertexAt(const TbDbPolyline& polyline, unsigned index)
{
    const TbDbPolylineImp::stuPoint* record = polyline.polylineImp()->GetData(index);
    if (record == nullptr)
        return { 0, 0, 0, 0 };
    Vertex vertex { record->kind, 0, 0, 0 };
    EXPECT_EQ(polyline.getBulgeAt(index, vertex.bulge), Kcad::eOk);
    EXPECT_EQ(polyline.getWidthsAt(index, vertex.start, vertex.end), Kcad::eOk);
    return vertex;
}

void expectVertex(const TbDbPolyline& polyline, unsigned index, const Vertex& expected)
{
    const Vertex vertex = vertexAt(polyline, index);
    EXPECT_EQ(vertex.kind, expected.kind) << index;
    EXPECT_EQ(vertex.bulge, expected.bulge) << index;
    EXPECT_EQ(vertex.start, expected.start) << index;
    EXPECT_EQ(vertex.end, expected.end) << index;
}

} // namespace

// A vertex's kind follows its values: a bulge within 1e-10 and widths both within 1e-5 are none,
// widths of -1 stand for a constant width above 0, other negative widths are 0.
TEST_F(PolylineTest, VertexKindFollowsItsValues)
{
    struct Case {
        double constant, bulge, start, end;
        Vertex expected;
    };
    const Case cases[] = {
        { 0, 1e-11, 0, 0, { 1, 0, 0, 0 } },
        { 0, 0.5, 1e-6, 2e-6, { 3, 0.5, 0, 0 } },
        { 0, 0, 2, -3, { 2, 0, 2, 0 } },
        { 2, 0, -1, -1, { 2, 0, 2, 2 } },
        { 2, 0, -1, 5, { 2, 0, 2, 5 } },
        { 2, 0, 3, -1, { 2, 0, 3, 2 } },
        { 0, 0, -1, -1, { 1, 0, 0, 0 } },
        { 0, 0, -1, 5, { 2, 0, 0, 5 } },
        { 0, 0, 3, -1, { 2, 0, 3, 0 } },
        { 0, -0.25, 1, 2, { 4, -0.25, 1, 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.constant << " " << c.bulge << " " << c.start << " " << c.end);
        TbDbPolyline polyline;
        polyline.setConstantWidth(c.constant);
        ASSERT_EQ(polyline.addVertexAt(TbGePoint2d(1, 2), c.bulge, c.start, c.end), Kcad::eOk);
        expectVertex(polyline, 0, c.expected);
    }
}

TEST_F(PolylineTest, VertexIndexesAndTheTemporaryBuffer)
{
    TbDbPolyline polyline;
    EXPECT_EQ(polyline.addVertexAt(1u, TbGePoint2d(5, 5), 0, -1, -1), Kcad::eInvalidIndex);
    EXPECT_EQ(polyline.removeVertexAt(0), Kcad::eInvalidIndex);
    EXPECT_EQ(polyline.addVertexAt(0u, TbGePoint2d(0, 0), 0, -1, -1), Kcad::eOk);
    polyline.addVertexAt(TbGePoint2d(1, 0));
    polyline.addVertexAt(TbGePoint2d(2, 0));
    EXPECT_EQ(polyline.addVertexAt(4u, TbGePoint2d(9, 9), 0, -1, -1), Kcad::eInvalidIndex);
    EXPECT_EQ(polyline.addVertexAt(3u, TbGePoint2d(3, 0), 0, -1, -1), Kcad::eOk);
    polyline.addVertexAt(TbGePoint3d(4, 0, 1));
    ASSERT_EQ(polyline.numVerts(), 5u);

    // Past the last vertex: 24 for the points, 3 for bulge and widths, outputs untouched but the
    // 2D point, which becomes (0, 0).
    TbGePoint3d point(9, 9, 9);
    TbGePoint2d flat(9, 9);
    double value = 7;
    double other = 7;
    EXPECT_EQ(polyline.getPointAt(5, point), Kcad::eInvalidIndex);
    EXPECT_EQ(point, TbGePoint3d(9, 9, 9));
    EXPECT_EQ(polyline.getPointAt(5, flat), Kcad::eInvalidIndex);
    EXPECT_EQ(flat, TbGePoint2d(0, 0));
    EXPECT_EQ(polyline.getBulgeAt(5, value), Kcad::eInvalidInput);
    EXPECT_EQ(polyline.getWidthsAt(5, value, other), Kcad::eInvalidInput);
    EXPECT_EQ(value, 7.0);
    EXPECT_EQ(polyline.setPointAt(5, TbGePoint2d(1, 1)), Kcad::eInvalidIndex);
    EXPECT_EQ(polyline.setBulgeAt(5, 1), Kcad::eInvalidIndex);
    EXPECT_EQ(polyline.setWidthsAt(5, 1, 1), Kcad::eInvalidIndex);
    EXPECT_EQ(polyline.removeVertexAt(5), Kcad::eInvalidIndex);

    // After the last vertex is removed an append follows the new last one.
    EXPECT_EQ(polyline.removeVertexAt(4), Kcad::eOk);
    polyline.addVertexAt(TbGePoint2d(8, 8));
    EXPECT_EQ(verticesOf(polyline),
        (std::vector<TbGePoint3d> { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 }, { 8, 8, 0 } }));

    // The 2D setter clears z; widths are set as given, negatives as 0, without the -1 rule.
    polyline.setPointAt(1, TbGePoint3d(1, 1, 5));
    EXPECT_EQ(polyline.setPointAt(1, TbGePoint2d(6, 7)), Kcad::eOk);
    polyline.getPointAt(1, point);
    EXPECT_EQ(point, TbGePoint3d(6, 7, 0));
    polyline.setConstantWidth(4);
    polyline.setBulgeAt(2, 0.5);
    EXPECT_EQ(polyline.setWidthsAt(2, -2, 3), Kcad::eOk);
    expectVertex(polyline, 2, { 4, 0.5, 0, 3 });
    EXPECT_EQ(polyline.setWidthsAt(2, -1, -1), Kcad::eOk);
    expectVertex(polyline, 2, { 3, 0.5, 0, 0 });

    // The buffer answers what the list answers, with and without its snapshot.
    TbDbPolylineImp* imp = polyline.polylineImp();
    TbDbPolylineTempBufferImp buffer(imp);
    for (const bool buffered : { true, false }) {
        SCOPED_TRACE(buffered ? "buffered" : "walking");
        if (!buffered)
            buffer.EndBuffer();
        ASSERT_EQ(buffer.numVerts(), 5u);
        for (unsigned i = 0; i < 5; ++i) {
            TbGePoint3d expected;
            TbGePoint3d got;
            polyline.getPointAt(i, expected);
            EXPECT_EQ(buffer.getPointAt(i, got), Kcad::eOk);
            EXPECT_EQ(got, expected) << i;
            EXPECT_EQ(buffer.GetData(i), imp->GetData(i)) << i;
        }
        EXPECT_EQ(buffer.GetData(5), nullptr);
        TbGePoint3d untouched(9, 9, 9);
        EXPECT_EQ(buffer.getPointAt(5, untouched), Kcad::eInvalidIndex);
        EXPECT_EQ(untouched, TbGePoint3d(9, 9, 9));
        EXPECT_EQ(buffer.setPointAt(5, untouched), Kcad::eInvalidIndex);
    }
    buffer.BeginBuffer();
    EXPECT_EQ(buffer.setPointAt(4, TbGePoint3d(1, 2, 3)), Kcad::eOk);
    polyline.getPointAt(4, point);
    EXPECT_EQ(point, TbGePoint3d(1, 2, 3));

    TbDbPolylineImp::stuPoint* previous = nullptr;
    EXPECT_EQ(imp->GetDataEx(3, previous), imp->GetData(3));
    EXPECT_EQ(previous, imp->GetData(2));
    EXPECT_EQ(imp->GetDataEx(0, previous), imp->GetData(0));
    EXPECT_EQ(previous, nullptr);
    EXPECT_EQ(imp->GetEndData(), imp->GetData(4));
    TbDbPolylineImp::stuPoint* copy = TbDbPolylineImp::CopyData(imp->GetData(2));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind, imp->GetData(2)->kind);
    TbDbPolylineImp::FreeData(copy);
    EXPECT_EQ(copy, nullptr);
    imp->FreeAllData();
    EXPECT_EQ(imp->GetEndData(), nullptr);
}

TEST_F(PolylineTest, ConstantWidthRebuildsKindsAndScalesInFloat)
{
    TbDbPolyline polyline;
    polyline.addVertexAt(TbGePoint2d(0, 0), 1.0, 0, 0);
    polyline.setConstantWidth(0.5);
    expectVertex(polyline, 0, { 4, 1, 0.5, 0.5 });
    polyline.setConstantWidth(0);
    expectVertex(polyline, 0, { 3, 1, 0, 0 });

    polyline.addVertexAt(TbGePoint2d(1, 0), 0.0, 2, 3);
    polyline.setConstantWidth(0.1);
    double width = 0;
    polyline.getConstantWidth(width);
    EXPECT_EQ(width, static_cast<double>(0.1f));
    const double cw = static_cast<double>(0.1f);
    expectVertex(polyline, 0, { 4, 1, cw, cw });
    expectVertex(polyline, 1, { 2, 0, cw, cw });

    EXPECT_EQ(polyline.sclaeWidth(1e-8), Kcad::eInvalidInput);
    polyline.getConstantWidth(width);
    EXPECT_EQ(width, cw);
    expectVertex(polyline, 1, { 2, 0, cw, cw });
    EXPECT_EQ(polyline.sclaeWidth(2), Kcad::eOk);
    polyline.getConstantWidth(width);
    EXPECT_EQ(width, static_cast<double>(0.1f * 2.0f));
    expectVertex(polyline, 0, { 4, 1, cw * 2, cw * 2 });
    expectVertex(polyline, 1, { 2, 0, cw * 2, cw * 2 });
}

// The record, value by value: closed flag, constant width, elevation, each vertex as its kind with
// the kind's values, a 0 and, from entity file version 7 on, the type.
TEST_F(PolylineTest, RecordWritesKindsAndTheTypeByVersion)
{
    TbDbPolyline polyline;
    polyline.setClosed(true);
    polyline.setConstantWidth(1);
    polyline.polylineImp()->setElevation(2);
    polyline.setType(TbDbPolyline::k3dPoly);
    polyline.addVertexAt(TbGePoint3d(1, 2, 3), 0, 0, 0);
    polyline.addVertexAt(TbGePoint3d(4, 5, 6), 0, 2, 3);
    polyline.addVertexAt(TbGePoint3d(7, 8, 9), 0.5, 0, 0);
    polyline.addVertexAt(TbGePoint3d(10, 11, 12), 0.25, 4, 5);
    const std::vector<std::string> vertices = { "Int8 1", "Real 1", "Real 2", "Int8 1", "Real 1", "Real 2",
        "Real 3", "Int8 2", "Real 4", "Real 5", "Real 6", "Real 2", "Real 3", "Int8 3", "Real 7", "Real 8", "Real 9",
        "Real 0.5", "Int8 4", "Real 10", "Real 11", "Real 12", "Real 0.25", "Real 4", "Real 5", "Int8 0" };
    for (const int version : { 6, 7 }) {
        SCOPED_TRACE(version);
        RecordingFiler filer(version);
        ASSERT_EQ(polyline.polylineImp()->dwgOutFields(&filer), Kcad::eOk);
        std::vector<std::string> expected = vertices;
        if (version > 6)
            expected.push_back("Int 2");
        EXPECT_EQ(filer.calls, expected);

        // Read back: the plain vertex takes the constant width; version 6 leaves the type alone.
        filer.seek(0, 0);
        TbDbPolyline read;
        ASSERT_EQ(read.polylineImp()->dwgInFields(&filer), Kcad::eOk);
        EXPECT_TRUE(read.isClosed());
        EXPECT_EQ(read.polylineImp()->elevation(), 2.0);
        EXPECT_EQ(read.getType(), version > 6 ? TbDbPolyline::k3dPoly : TbDbPolyline::kLightweightPoly);
        ASSERT_EQ(read.numVerts(), 4u);
        expectVertex(read, 0, { 2, 0, 1, 1 });
        expectVertex(read, 1, { 2, 0, 2, 3 });
        expectVertex(read, 2, { 4, 0.5, 1, 1 });
        expectVertex(read, 3, { 4, 0.25, 4, 5 });
    }

    // An unknown kind drops its vertex (its point read) and reading goes on; a closed byte of 2 is open.
    RecordingFiler filer;
    filer.writeInt8(2);
    filer.writeReal(0);
    filer.writeReal(0);
    for (const signed char kind : { 7, 1 }) {
        filer.writeInt8(kind);
        filer.writeReal(kind);
        filer.writeReal(kind);
        filer.writeReal(kind);
    }
    filer.writeInt8(0);
    filer.writeInt(0);
    filer.seek(0, 0);
    TbDbPolyline read;
    ASSERT_EQ(read.polylineImp()->dwgInFields(&filer), Kcad::eOk);
    EXPECT_FALSE(read.isClosed());
    EXPECT_EQ(verticesOf(read), (std::vector<TbGePoint3d> { { 1, 1, 1 } }));
}

// A change drops the polyline's temporary curve and its kept extents.
TEST_F(PolylineTest, WritesInvalidateTheCaches)
{
    TbDbPolyline polyline;
    polyline.addVertexAt(TbGePoint2d(0, 0));
    polyline.addVertexAt(TbGePoint2d(4, 3));
    TbDbPolylineImp* imp = polyline.polylineImp();
    auto& curves = ArxData::Instance()->sideTables->polylineCurves;
    int computed = 0;
    const auto compute = [&](TbDbExtents& box) {
        ++computed;
        box = TbDbExtents(TbGePoint3d(0, 0, 0), TbGePoint3d(4, 3, 0));
        return Kcad::eOk;
    };
    for (const std::function<void()>& change : std::vector<std::function<void()>> {
             [&] { polyline.setPointAt(1, TbGePoint2d(5, 5)); },
             [&] { polyline.setBulgeAt(0, 0.5); },
             [&] { imp->FreeAllData(); },
         }) {
        curves[imp] = new TbGePolyline2d();
        TbDbExtents box;
        imp->ExtentsCache_discard();
        computed = 0;
        ASSERT_EQ(imp->ExtentsCache_getGeomExtents(box, true, compute), Kcad::eOk);
        ASSERT_EQ(imp->ExtentsCache_getGeomExtents(box, true, compute), Kcad::eOk);
        EXPECT_EQ(computed, 1) << "the second query answers the kept box";
        change();
        EXPECT_EQ(curves.count(imp), 0u);
        EXPECT_FALSE(imp->ExtentsCache_isValid());
        imp->ExtentsCache_getGeomExtents(box, true, compute);
        EXPECT_EQ(computed, 2);
    }
    // A polyline destroyed with a temporary curve takes it along.
    curves[imp] = new TbGePolyline2d();
}

TEST_F(PolylineTest, Registration)
{
    TbRxClass* cls = TbDbPolyline::desc();
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->name(), "TbDbPolyline");
    ASSERT_NE(cls->GetParent(), nullptr);
    EXPECT_EQ(cls->GetParent()->name(), "TbDbCurve");
    EXPECT_EQ(cls->DXF0(), "LWPOLYLINE");
    EXPECT_EQ(cls->GetFileId(), 36);
    std::unique_ptr<TbRxObject> made(cls->create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), cls);
}
