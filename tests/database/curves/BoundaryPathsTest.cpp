// Entities turned into paths of planar curves for the boundary search, and paths written back as
// hatch loops.
#include "curvelib/KvFzQx.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvXlLj.h"
#include "curvelib/KvYtx.h"
#include "curvelib/KvZx.h"
#include "database/curves/TbDbHatch.h"
#include "database/curves/TbDbPolyline.h"
#include "database/curves/VUVAZAHelp.h"
#include "database/curves/XXXCDWGToGeo.h"
#include "database/curves/XXXCGeoToDWG.h"
#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbEllipse.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbSpline.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeEllipArc2d.h"
#include "geometry/facade/TbGeNurbCurve2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using PathPtr = std::unique_ptr<KvXlLj>;

void ExpectPoint(const Kv3D& p, double x, double y, double z = 0)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

// A path of one curve of the kind, running from (x0, y0, 0) to (x1, y1, 0).
void ExpectSingleCurve(const std::unique_ptr<KvXlLj>& path, int type, double x0, double y0, double x1, double y1)
{
    ASSERT_EQ(path->count, 1);
    ASSERT_EQ(path->Curve(0)->Type(), type);
    Kv3D s;
    Kv3D e;
    ASSERT_EQ(path->EndPoints(s, e), 0);
    ExpectPoint(s, x0, y0);
    ExpectPoint(e, x1, y1);
}

const KvTyQx* OnlyArc(const PathPtr& path)
{
    EXPECT_NE(path, nullptr);
    if (path == nullptr || path->count != 1 || path->Curve(0)->Type() != 4)
        return nullptr;
    return static_cast<const KvTyQx*>(path->Curve(0));
}

// A clamped cubic through four control points over [0, 1].
std::unique_ptr<KvYtx> ClampedCubic(double x0 = 0)
{
    TbArray<double> knots;
    for (double k : { 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0 })
        knots.append(k);
    TbArray<TbGePoint3d> points;
    for (int i = 0; i < 4; ++i)
        points.append(TbGePoint3d(x0 + i, i % 2 == 0 ? 0 : 2, 0));
    KvYtx* curve = nullptr;
    EXPECT_EQ(VUVAZAHelp::GetSplineFrom_sds(3, knots, points, TbArray<double>(), curve), 0);
    return std::unique_ptr<KvYtx>(curve);
}

// A closed path of segments through the corners.
PathPtr Polygon(std::initializer_list<Kv3D> corners)
{
    auto path = std::make_unique<KvXlLj>();
    const std::vector<Kv3D> p(corners);
    for (std::size_t i = 0; i < p.size(); ++i)
        path->Add(new KvZx(p[i], p[(i + 1) % p.size()]), 1);
    path->WrapUp();
    return path;
}

} // namespace

TEST(BoundaryPaths, LinesArcsCirclesAndEllipsesLieFlatAndTurnCounterClockwise)
{
    XXXCDWGToGeo geo;
    KvXlLj* raw = nullptr;

    TbDbLine line(TbGePoint3d(0, 0, 5), TbGePoint3d(10, 0, 7));
    ASSERT_EQ(geo.ExtractLine(&line, raw), 0);
    PathPtr path(raw);
    ExpectSingleCurve(path, 0, 0, 0, 10, 0);

    struct ArcCase {
        const char* name;
        double start;
        double end;
        double sweep;
    };
    for (const ArcCase& c : { ArcCase { "end below the start", 3 * kPi / 2, kPi / 2, kPi },
             ArcCase { "equal angles", 1.0, 1.0, 6.2831853071796 } }) {
        SCOPED_TRACE(c.name);
        TbDbArc arc(TbGePoint3d(1, 2, 3), 2, c.start, c.end);
        ASSERT_EQ(geo.ExtractArc(&arc, raw), 0);
        path.reset(raw);
        const KvTyQx* curve = OnlyArc(path);
        ASSERT_NE(curve, nullptr);
        EXPECT_NEAR(curve->endAngle - curve->startAngle, c.sweep, 1e-12);
        ExpectPoint(curve->centre, 1, 2);
    }

    TbDbCircle circle(TbGePoint3d(5, 5, 1), TbGeVector3d(0, 0, 1), 3);
    ASSERT_EQ(geo.ExtractCircle(&circle, raw), 0);
    path.reset(raw);
    ASSERT_NE(OnlyArc(path), nullptr);
    EXPECT_NE(dynamic_cast<const KvTy*>(path->Curve(0)), nullptr);
    EXPECT_NE(path->flags & KvXlLj::kClosed, 0);
    EXPECT_DOUBLE_EQ(OnlyArc(path)->endAngle, 6.2831853071796);

    // The minor axis is the major one turned a quarter turn left, scaled by the ratio.
    TbDbEllipse ellipse(TbGePoint3d(0, 0, 4), TbGeVector3d(0, 0, 1), TbGeVector3d(2, 0, 0), 0.5, kPi, kPi / 2);
    ASSERT_EQ(geo.ExtractEllipse(&ellipse, raw), 0);
    path.reset(raw);
    const KvTyQx* elliptical = OnlyArc(path);
    ASSERT_NE(elliptical, nullptr);
    ExpectPoint(elliptical->minorAxis, 0, 1);
    EXPECT_GT(elliptical->endAngle, elliptical->startAngle);
    EXPECT_NEAR(elliptical->endAngle - elliptical->startAngle, 3 * kPi / 2, 1e-9);
}

TEST(BoundaryPaths, AnglesThatCannotBeRaisedLeaveTheEntityOut)
{
    XXXCDWGToGeo geo;
    for (double bad : { kNaN, kInf, -kInf }) {
        SCOPED_TRACE(bad);
        TbDbArc arc(TbGePoint3d(0, 0, 0), 1, 0, 1);
        arc.setStartAngle(bad);
        KvXlLj* raw = reinterpret_cast<KvXlLj*>(1);
        EXPECT_EQ(geo.ExtractArc(&arc, raw), -1);
        EXPECT_EQ(raw, nullptr);
    }
    for (double bad : { kNaN, 1e20, -kInf }) {
        SCOPED_TRACE(bad);
        TbDbEllipse ellipse(TbGePoint3d(0, 0, 0), TbGeVector3d(0, 0, 1), TbGeVector3d(2, 0, 0), 0.5);
        ellipse.setEndAngle(bad);
        KvXlLj* raw = nullptr;
        EXPECT_EQ(geo.ExtractEllipse(&ellipse, raw), -1);
        EXPECT_EQ(raw, nullptr);
    }
}

TEST(BoundaryPaths, PolylinesAndSplines)
{
    XXXCDWGToGeo geo;
    KvXlLj* raw = nullptr;

    struct PolyCase {
        const char* name;
        std::vector<TbGePoint2d> vertices;
        int segments;
    };
    for (const PolyCase& c : { PolyCase { "square", { { 0, 0 }, { 4, 0 }, { 4, 4 }, { 0, 4 } }, 4 },
             PolyCase { "repeated vertex", { { 0, 0 }, { 4, 0 }, { 4, 0 }, { 4, 4 }, { 0, 4 } }, 4 } }) {
        SCOPED_TRACE(c.name);
        TbDbPolyline polyline;
        for (const TbGePoint2d& v : c.vertices)
            polyline.addVertexAt(v);
        polyline.setClosed(true);
        ASSERT_EQ(geo.ExtractPolyline(&polyline, raw), 0);
        PathPtr path(raw);
        EXPECT_EQ(path->count, c.segments);
        EXPECT_NE(path->flags & KvXlLj::kClosed, 0);
        for (int i = 0; i < path->count; ++i)
            EXPECT_EQ(path->Curve(i)->Type(), 0);
    }

    TbDbPolyline bulged;
    bulged.addVertexAt(TbGePoint2d(0, 0), 1.0);
    bulged.addVertexAt(TbGePoint2d(2, 0));
    ASSERT_EQ(geo.ExtractPolyline(&bulged, raw), 0);
    PathPtr half(raw);
    const KvTyQx* arc = OnlyArc(half);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->Radius(), 1, 1e-12);
    EXPECT_NEAR(std::fabs(arc->endAngle - arc->startAngle), kPi, 1e-9);

    TbDbPolyline single;
    single.addVertexAt(TbGePoint2d(1, 1));
    EXPECT_EQ(geo.ExtractPolyline(&single, raw), 2100);
    EXPECT_EQ(raw, nullptr);

    // A clamped spline keeps its ends; control points are taken flat.
    TbDbSpline spline;
    TbArray<TbGePoint3d> points;
    for (int i = 0; i < 4; ++i)
        points.append(TbGePoint3d(i, i % 2 == 0 ? 0 : 2, 9));
    TbArray<double> knots;
    for (double k : { 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0 })
        knots.append(k);
    ASSERT_EQ(spline.setNurbsData(3, false, false, false, points, knots, TbArray<double>(), 1e-10, 1e-10), Kcad::eOk);
    ASSERT_EQ(geo.ExtractSpline(&spline, raw), 0);
    ExpectSingleCurve(PathPtr(raw), 5, 0, 0, 3, 2);

    // Weights are kept apart from the points, which the curve holds multiplied by them.
    TbArray<double> weights;
    for (double w : { 1.0, 2.0, 2.0, 1.0 })
        weights.append(w);
    KvYtx* curve = nullptr;
    ASSERT_EQ(VUVAZAHelp::GetSplineFrom_sds(3, knots, points, weights, curve), 0);
    std::unique_ptr<KvYtx> rational(curve);
    EXPECT_TRUE(rational->Rational());
    ExpectPoint(rational->ControlPointGeom(1), 1, 2, 9);

    TbArray<double> asManyKnots;
    for (int i = 0; i < 4; ++i)
        asManyKnots.append(i);
    struct Bad {
        const char* name;
        int degree;
        const TbArray<double>& knots;
        const TbArray<double>& weights;
    };
    TbArray<double> shortWeights;
    shortWeights.append(1.0);
    for (const Bad& c :
        { Bad { "degree 10", 10, knots, TbArray<double>() }, Bad { "degree 0", 0, knots, TbArray<double>() },
            Bad { "as many knots as points", 3, asManyKnots, TbArray<double>() },
            Bad { "fewer weights than points", 3, knots, shortWeights } }) {
        SCOPED_TRACE(c.name);
        curve = reinterpret_cast<KvYtx*>(1);
        EXPECT_EQ(VUVAZAHelp::GetSplineFrom_sds(c.degree, c.knots, points, c.weights, curve), 2100);
        EXPECT_EQ(curve, nullptr);
    }
    EXPECT_EQ(VUVAZAHelp::GetSplineFrom_sds(3, knots, TbArray<TbGePoint3d>(), TbArray<double>(), curve), 2100);
}

TEST(BoundaryLoops, PolylineLikePathsBecomePolylineLoops)
{
    // A square and two half circles, closed, and two segments left open.
    PathPtr square = Polygon({ { 0, 0, 0 }, { 4, 0, 0 }, { 4, 4, 0 }, { 0, 4, 0 } });
    auto circle = std::make_unique<KvXlLj>();
    long status = 0;
    circle->Add(new KvTyQx(1, Kv3D(0, 0, 0), 0, kPi, status), 1);
    circle->Add(new KvTyQx(1, Kv3D(0, 0, 0), kPi, kPi, status), 1);
    circle->WrapUp();
    auto open = std::make_unique<KvXlLj>();
    open->Add(new KvZx(Kv3D(0, 0, 0), Kv3D(1, 0, 0)), 1);
    open->Add(new KvZx(Kv3D(1, 0, 0), Kv3D(1, 1, 0)), 1);
    open->WrapUp();

    struct Case {
        const char* name;
        KvXlLj* path;
        int closed;
        int hasBulges;
        std::vector<double> bulges;
    };
    for (const Case& c : { Case { "square", square.get(), 1, 0, { 0, 0, 0, 0 } },
             Case { "two half circles", circle.get(), 1, 1, { 1, 1 } },
             Case { "open", open.get(), 0, 0, { 0, 0, 0 } } }) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(IsPathPolyline(c.path));
        std::vector<Kv3D> points;
        std::vector<double> bulges;
        int closed = -1;
        int hasBulges = -1;
        int count = -1;
        ASSERT_EQ(XXXCGeoToDWG::PolylineDataFromPath(c.path, points, bulges, closed, hasBulges, count), 0);
        EXPECT_EQ(closed, c.closed);
        EXPECT_EQ(hasBulges, c.hasBulges);
        ASSERT_EQ(count, static_cast<int>(c.bulges.size()));
        for (std::size_t i = 0; i < bulges.size(); ++i)
            EXPECT_NEAR(bulges[i], c.bulges[i], 1e-9);

        TbDbHatch hatch;
        TbDbHatch* target = &hatch;
        ASSERT_EQ(XXXCGeoToDWG::BhatchFromPath(c.path, 1, target), 0);
        ASSERT_EQ(hatch.numLoops(), 1);
        int type = 0;
        TbArray<TbGePoint2d> vertices;
        TbArray<double> loopBulges;
        ASSERT_EQ(hatch.getLoopAt(0, type, vertices, loopBulges), Kcad::eOk);
        EXPECT_EQ(type, 1 + 2);
        EXPECT_EQ(vertices.length(), count);
    }
    std::vector<Kv3D> points;
    std::vector<double> bulges;
    int closed = 0;
    int hasBulges = 0;
    int count = 0;
    auto ellipse = std::make_unique<KvXlLj>();
    ellipse->Add(new KvTy(Kv3D(0, 0, 0), Kv3D(2, 0, 0), Kv3D(0, 1, 0)), 1);
    EXPECT_EQ(XXXCGeoToDWG::PolylineDataFromPath(ellipse.get(), points, bulges, closed, hasBulges, count), 3100);

    // Ten thousand arcs: the vertex lists grow as they are filled.
    auto many = std::make_unique<KvXlLj>();
    const int n = 10000;
    for (int i = 0; i < n; ++i)
        many->Add(new KvTyQx(5, Kv3D(0, 0, 0), 2 * kPi * i / n, 2 * kPi / n, status), 1);
    many->WrapUp();
    ASSERT_EQ(XXXCGeoToDWG::PolylineDataFromPath(many.get(), points, bulges, closed, hasBulges, count), 0);
    EXPECT_EQ(count, n);
    EXPECT_EQ(closed, 1);
}

TEST(BoundaryLoops, OtherPathsBecomeEdgeLoops)
{
    // A full ellipse: one elliptical edge.
    auto ellipse = std::make_unique<KvXlLj>();
    ellipse->Add(new KvTy(Kv3D(1, 1, 0), Kv3D(3, 1, 0), Kv3D(1, 2, 0)), 1);
    ellipse->WrapUp();
    EXPECT_FALSE(IsPathPolyline(ellipse.get()));
    TbDbHatch hatch;
    TbDbHatch* target = &hatch;
    ASSERT_EQ(XXXCGeoToDWG::BhatchFromPath(ellipse.get(), 5, target), 0);
    int type = 0;
    TbArray<TbGeCurve2d*> edges;
    TbArray<int> edgeTypes;
    ASSERT_EQ(hatch.getLoopAt(0, type, edges, edgeTypes), Kcad::eOk);
    EXPECT_EQ(type, 5);
    ASSERT_EQ(edgeTypes.length(), 1);
    EXPECT_EQ(edgeTypes[0], 3);
    const auto* elliptical = static_cast<const TbGeEllipArc2d*>(edges[0]);
    EXPECT_NEAR(elliptical->center().x, 1, 1e-12);
    EXPECT_NEAR(elliptical->majorAxis().x, 1, 1e-12);

    // A whole spline gives all its knots; a trimmed one the knots of its piece. The arc of an
    // ellipse entity of ratio 1 whose major axis points along +Y is measured from +Y.
    TbDbEllipse round(TbGePoint3d(0, 0, 0), TbGeVector3d(0, 0, 1), TbGeVector3d(0, 2, 0), 1.0, 0, kPi / 2);
    KvXlLj* raw = nullptr;
    ASSERT_EQ(XXXCDWGToGeo().ExtractEllipse(&round, raw), 0);
    PathPtr arcPath(raw);
    auto mixed = std::make_unique<KvXlLj>();
    mixed->Add(ClampedCubic().release(), 1);
    std::unique_ptr<KvYtx> trimmed = ClampedCubic(10);
    ASSERT_EQ(trimmed->SetDomain(0.25, 0.75), 0);
    Kv3D trimmedStart;
    ASSERT_EQ(trimmed->GetStartPoint(trimmedStart), 0);
    mixed->Add(trimmed.release(), 0);
    mixed->Add(arcPath->Curve(0)->Clone(), 0);
    mixed->WrapUp();
    TbDbHatch splines;
    target = &splines;
    ASSERT_EQ(XXXCGeoToDWG::BhatchFromPath(mixed.get(), 0, target), 0);
    edges.setLogicalLength(0);
    edgeTypes.setLogicalLength(0);
    ASSERT_EQ(splines.getLoopAt(0, type, edges, edgeTypes), Kcad::eOk);
    ASSERT_EQ(edgeTypes.length(), 3);
    EXPECT_EQ(edgeTypes[0], 4);
    EXPECT_EQ(edgeTypes[1], 4);
    EXPECT_EQ(edgeTypes[2], 2);
    for (int i = 0; i < 2; ++i) {
        int degree = 0;
        bool rational = true;
        bool periodic = true;
        TbArray<double> knots;
        TbArray<TbGePoint2d> controlPoints;
        TbArray<double> weights;
        double knotTol = 0;
        static_cast<const TbGeNurbCurve2d*>(edges[i])->getDefinitionData(
            degree, rational, periodic, knots, controlPoints, weights, knotTol);
        EXPECT_EQ(degree, 3);
        ASSERT_EQ(knots.length(), 8);
        EXPECT_DOUBLE_EQ(knots[0], i == 0 ? 0.0 : 0.25);
        EXPECT_DOUBLE_EQ(knots[7], i == 0 ? 1.0 : 0.75);
    }
    const TbGePoint2d pieceStart = static_cast<const TbGeNurbCurve2d*>(edges[1])->startPoint();
    EXPECT_NEAR(pieceStart.x, trimmedStart.x, 1e-9);
    EXPECT_NEAR(pieceStart.y, trimmedStart.y, 1e-9);
    const auto* circular = static_cast<const TbGeCircArc2d*>(edges[2]);
    EXPECT_NEAR(circular->refVec().x, 0, 1e-12);
    EXPECT_NEAR(circular->refVec().y, 1, 1e-12);
    EXPECT_NEAR(circular->radius(), 2, 1e-12);

    // A composite curve cannot be written: no loop, and the edges made before it are released.
    auto composite = Polygon({ { 0, 0, 0 }, { 4, 0, 0 }, { 4, 4, 0 } });
    long status = 0;
    auto* joined = new KvFzQx(composite.get(), 0, 1, status);
    ASSERT_EQ(status, 0);
    auto failing = std::make_unique<KvXlLj>();
    failing->Add(new KvTy(Kv3D(1, 1, 0), Kv3D(3, 1, 0), Kv3D(1, 2, 0)), 1);
    failing->Add(joined, 0);
    TbDbHatch untouched;
    target = &untouched;
    EXPECT_EQ(XXXCGeoToDWG::BhatchFromPath(failing.get(), 1, target), -1);
    EXPECT_EQ(untouched.numLoops(), 0);
}
