#include "curvelib/TbGePolyline2d.h"
#include "curvelib/DorozGeo.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvXlLj.h"
#include "curvelib/MyGeCurve2d.h"
#include "curvelib/MyGePolyline2d.h"
#include "geometry/facade/TbGeKnotVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

void expectNear(const TbGePoint2d& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

// A shared drawing, or an empty string when the drawings are absent.
std::string corpusPath(const char* name)
{
    const char* env = std::getenv("KV_CORPUS_DIR");
    const std::string root = env != nullptr && env[0] != '\0' ? env : KV_CORPUS_DIR;
    const std::string path = root + "/" + name;
    return !root.empty() && std::ifstream(path).good() ? path : std::string();
}

// The vertices, bulges and closed flag of the first LWPOLYLINE of a DXF file, read straight from its
// group codes.
bool readLwPolyline(const std::string& file, TbArray<TbGePoint2d>& points, TbArray<double>& bulges, bool& closed)
{
    std::ifstream in(file);
    std::string code;
    std::string value;
    bool inside = false;
    const auto trim = [](std::string s) {
        s.erase(0, s.find_first_not_of(" \t\r"));
        s.erase(s.find_last_not_of(" \t\r") + 1);
        return s;
    };
    while (std::getline(in, code) && std::getline(in, value)) {
        const int group = std::atoi(trim(code).c_str());
        value = trim(value);
        if (group == 0) {
            if (inside)
                return points.length() > 1;
            inside = value == "LWPOLYLINE";
            continue;
        }
        if (!inside)
            continue;
        if (group == 70)
            closed = (std::atoi(value.c_str()) & 1) != 0;
        else if (group == 10) {
            points.append(TbGePoint2d(std::atof(value.c_str()), 0));
            bulges.append(0);
        } else if (group == 20 && points.length() > 0)
            points[points.length() - 1].y = std::atof(value.c_str());
        else if (group == 42 && bulges.length() > 0)
            bulges[bulges.length() - 1] = std::atof(value.c_str());
    }
    return false;
}

TbArray<TbGePoint2d> pointsOf(std::initializer_list<TbGePoint2d> list)
{
    TbArray<TbGePoint2d> points;
    for (const TbGePoint2d& p : list)
        points.append(p);
    return points;
}

void expectPoints(const TbArray<TbGePoint2d>& points, std::initializer_list<TbGePoint2d> want)
{
    ASSERT_EQ(points.length(), int(want.size()));
    int i = 0;
    for (const TbGePoint2d& p : want) {
        EXPECT_EQ(points[i].x, p.x) << i;
        EXPECT_EQ(points[i].y, p.y) << i;
        ++i;
    }
}

} // namespace

TEST(TbGePolyline2d, DataAndCopies)
{
    const TbGePolyline2d plain(pointsOf({ { 0, 0 }, { 1, 0 }, { 1, 1 } }));
    TbArray<TbGePoint2d> points = pointsOf({ { 9, 9 } });
    TbArray<double> bulges;
    bulges.append(5);
    plain.GetData(points, bulges);
    expectPoints(points, { { 0, 0 }, { 1, 0 }, { 1, 1 } });
    EXPECT_EQ(bulges.length(), 0);

    TbGeKnotVector knots;
    knots.append(0.5).append(0).append(-1);
    TbGePolyline2d bulged(knots, pointsOf({ { 0, 0 }, { 2, 0 }, { 2, 2 } }));
    bulged.GetData(points, bulges);
    ASSERT_EQ(bulges.length(), 3);
    EXPECT_EQ(bulges[0], 0.5);
    EXPECT_EQ(bulges[2], -1);

    // Copies and assignments own their data; each polyline is released once (address sanitizer).
    TbGePolyline2d copy(bulged);
    TbGePolyline2d* assigned = new TbGePolyline2d();
    *assigned = bulged;
    *assigned = *assigned;
    bulged = plain;
    bulged.GetData(points, bulges);
    EXPECT_EQ(bulges.length(), 0);
    copy.GetData(points, bulges);
    EXPECT_EQ(bulges.length(), 3);
    assigned->GetData(points, bulges);
    expectPoints(points, { { 0, 0 }, { 2, 0 }, { 2, 2 } });
    EXPECT_EQ(bulges.length(), 3);
    delete assigned;

    // The library polyline keeps its base data through copies; its own arrays are left alone by GetData.
    MyGePolyline2d library(pointsOf({ { 3, 4 } }), TbArray<double>());
    library.tag = 7;
    library.projected2D = 1;
    const MyGePolyline2d libraryCopy(library);
    EXPECT_EQ(libraryCopy.tag, 7);
    EXPECT_EQ(libraryCopy.projected2D, 1);
}

TEST(TbGePolyline2d, LineAndHalfCircleMeasure)
{
    // (0,0) to (10,0) straight, then a half circle to (10,10) about (10,5), bulging to x = 15.
    TbArray<double> bulgeList;
    bulgeList.append(0);
    bulgeList.append(1);
    const TbGePolyline2d polyline(TbGeKnotVector(bulgeList, 0), pointsOf({ { 0, 0 }, { 10, 0 }, { 10, 10 } }));
    const MyGePolyline2d& curve = polyline.polyline();
    EXPECT_NEAR(curve.endParam(), 1 + kPi, 1e-12);
    TbGeInterval interval;
    polyline.getInterval(interval);
    EXPECT_EQ(interval.lowerBound, 0);
    EXPECT_NEAR(interval.upperBound, 1 + kPi, 1e-12);

    bool ok = false;
    expectNear(polyline.evalPoint(0.5, &ok), 5, 0);
    EXPECT_TRUE(ok);
    expectNear(polyline.evalPoint(1, &ok), 10, 0);
    expectNear(polyline.evalPoint(1 + kPi / 2, &ok), 15, 5);
    const TbGeVector2d up = polyline.getFirstDeriv(1 + kPi / 2, &ok);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(up.x, 0, 1e-9);
    EXPECT_NEAR(up.y, 5, 1e-9);
    // Past the end by more than 1e-10 there is no point; at a vertex within 1e-10 the earlier segment
    // answers.
    Kv3D P;
    Kv3D D;
    EXPECT_EQ(curve.CalcParam(1 + kPi + 1e-9, P), 1);
    ASSERT_EQ(curve.CalcParam(1 + 5e-11, P, D), 0);
    EXPECT_NEAR(D.x, 10, 1e-9);

    EXPECT_NEAR(polyline.distanceOfParam(1 + kPi, &ok), 10 + 5 * kPi, 1e-9);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(polyline.paramOfDis(10 + 2.5 * kPi, &ok), 1 + kPi / 2, 1e-9);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(polyline.paramOfDis(4, &ok), 0.4, 1e-12);
    polyline.paramOfDis(100, &ok);
    EXPECT_FALSE(ok);
    EXPECT_NEAR(polyline.distanceTo(TbGePoint2d(5, 1), TbGeContext::gTol, &ok), 5, 1e-9);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(polyline.distanceTo(TbGePoint2d(16, 5), TbGeContext::gTol, &ok), 10 + 2.5 * kPi, 1e-9);
    // Beyond the arc's end the last vertex is nearest, not the first segment's foot.
    EXPECT_NEAR(polyline.distanceTo(TbGePoint2d(9, 11), TbGeContext::gTol, &ok), 10 + 5 * kPi, 1e-9);
    EXPECT_TRUE(ok);
    expectNear(polyline.closestPointTo(TbGePoint2d(20, 5), TbGeContext::gTol, &ok), 15, 5);
    EXPECT_TRUE(ok);
    TbGePoint2d end;
    ASSERT_TRUE(polyline.hasEndPoint(end));
    expectNear(end, 10, 10);

    // A point on a vertex: the first segment reaching it reports its end.
    Kv3D nearest;
    double t = -1;
    double dist = -1;
    ASSERT_EQ(curve.clacBack(Kv3D(10, 0, 0), nearest, t, dist, 1e-9, 1e30), 0);
    EXPECT_NEAR(t, 1, 1e-12);
    // The vertices are tried after the segments, the first one only without skipStart.
    ASSERT_EQ(curve.NearestPoint(Kv3D(-1, -1, 0), nearest, t, dist, 1), 0);
    EXPECT_EQ(nearest, Kv3D(10, 0, 0));
    EXPECT_NEAR(t, 1, 1e-12);
    ASSERT_EQ(curve.NearestPoint(Kv3D(-1, -1, 0), nearest, t, dist, 0), 0);
    EXPECT_NEAR(dist, std::sqrt(2.0), 1e-12);
    EXPECT_EQ(t, 0);
}

TEST(TbGePolyline2d, DegenerateSegmentsAndFewVertices)
{
    // A bulged segment between coincident vertices is a straight segment of span 1 and length 0.
    TbArray<double> bulgeList;
    bulgeList.append(0.5);
    bulgeList.append(0);
    const MyGePolyline2d twice(pointsOf({ { 1, 1 }, { 1, 1 }, { 4, 5 } }), bulgeList);
    EXPECT_NEAR(twice.endParam(), 2, 1e-12);
    double length = -1;
    MyGePolyline2d copy(twice);
    ASSERT_EQ(copy.GetDist(2, length), 0);
    EXPECT_NEAR(length, 5, 1e-12);

    const MyGePolyline2d single(pointsOf({ { 1, 1 } }), TbArray<double>());
    Kv3D P;
    EXPECT_EQ(single.CalcParam(0, P), 1);
    EXPECT_EQ(single.endParam(), 0);
    Kv3D nearest;
    double t = 0;
    double d = 0;
    EXPECT_EQ(single.clacBack(P, nearest, t, d, 1e-9, 1e30), 1);
    KvXlLj path;
    EXPECT_EQ(single.ToPathList(&path), -1);
}

TEST(TbGePolyline2d, SplittingIntoPieces)
{
    TbArray<double> bulgeList;
    bulgeList.append(0);
    bulgeList.append(1);
    const TbGePolyline2d polyline(TbGeKnotVector(bulgeList, 0), pointsOf({ { 0, 0 }, { 10, 0 }, { 10, 10 } }));
    std::vector<TbGePolyline2d*> pieces;
    ASSERT_TRUE(polyline.GetSplitCurves(TbArray<double>(), pieces));
    ASSERT_EQ(pieces.size(), 1u);
    delete pieces[0];
    pieces.clear();

    TbArray<double> beyond;
    beyond.append(1 + kPi + 1);
    EXPECT_FALSE(polyline.GetSplitCurves(beyond, pieces));
    EXPECT_TRUE(pieces.empty());

    TbArray<double> middle;
    middle.append(1 + kPi / 2);
    ASSERT_TRUE(polyline.GetSplitCurves(middle, pieces));
    ASSERT_EQ(pieces.size(), 2u);
    TbArray<TbGePoint2d> points;
    TbArray<double> bulges;
    pieces[0]->GetData(points, bulges);
    ASSERT_EQ(points.length(), 3);
    expectNear(points[2], 15, 5);
    EXPECT_EQ(bulges[0], 0);
    EXPECT_NEAR(bulges[1], std::tan(kPi / 8), 1e-9);
    pieces[1]->GetData(points, bulges);
    ASSERT_EQ(points.length(), 2);
    expectNear(points[0], 15, 5);
    expectNear(points[1], 10, 10);
    EXPECT_NEAR(bulges[0], std::tan(kPi / 8), 1e-9);
    for (TbGePolyline2d* piece : pieces)
        delete piece;
    pieces.clear();

    // The parameters are sorted first.
    TbArray<double> unsorted;
    unsorted.append(2);
    unsorted.append(1);
    ASSERT_TRUE(polyline.GetSplitCurves(unsorted, pieces));
    ASSERT_EQ(pieces.size(), 3u);
    pieces[0]->GetData(points, bulges);
    ASSERT_EQ(points.length(), 2);
    expectNear(points[1], 10, 0);
    for (TbGePolyline2d* piece : pieces)
        delete piece;

    double bulge = 9;
    EXPECT_TRUE(MyGePolyline2d::GetArcBulge(TbGePoint2d(0, 0), TbGePoint2d(1, -1), TbGePoint2d(2, 0), bulge));
    EXPECT_NEAR(bulge, 1, 1e-12);
    EXPECT_TRUE(MyGePolyline2d::GetArcBulge(TbGePoint2d(0, 0), TbGePoint2d(1, 1), TbGePoint2d(2, 0), bulge));
    EXPECT_NEAR(bulge, -1, 1e-12);
    EXPECT_FALSE(MyGePolyline2d::GetArcBulge(TbGePoint2d(0, 0), TbGePoint2d(0, 0), TbGePoint2d(2, 0), bulge));
    EXPECT_EQ(bulge, 0);
}

TEST(TbGePolyline2d, PathsBothWays)
{
    const MyGePolyline2d triangle(pointsOf({ { 0, 0 }, { 4, 0 }, { 4, 0 }, { 0, 3 }, { 0, 0 } }), TbArray<double>());
    KvXlLj path;
    ASSERT_EQ(triangle.ToPathList(&path), 0);
    EXPECT_EQ(path.count, 3);
    EXPECT_TRUE(path.flags & KvXlLj::kClosed);
    std::vector<TbGePolyline2d*> curves;
    ASSERT_EQ(MyGePolyline2d::LWPolylineFromPath(&path, curves), 0);
    ASSERT_EQ(curves.size(), 1u);
    TbArray<TbGePoint2d> points;
    TbArray<double> bulges;
    curves[0]->GetData(points, bulges);
    expectPoints(points, { { 0, 0 }, { 4, 0 }, { 0, 3 }, { 0, 0 } });
    EXPECT_EQ(bulges[3], 0);
    delete curves[0];
    curves.clear();

    KvXlLj ellipse;
    ellipse.Add(new KvTyQx(Kv3D(), Kv3D(3, 0, 0), Kv3D(0, 1, 0), 0, 1), 1);
    EXPECT_EQ(MyGePolyline2d::LWPolylineFromPath(&ellipse, curves), -1);
    EXPECT_TRUE(curves.empty());
}

TEST(TbGePolyline2d, OffsetThroughTheFacade)
{
    TbGePolyline2d square(pointsOf({ { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 }, { 0, 0 } }));
    std::vector<TbGePolyline2d*> curves;
    ASSERT_TRUE(square.GetOffsetCurves(1, TbGePoint3d(20, 5, 0), curves, false));
    ASSERT_EQ(curves.size(), 1u);
    TbArray<TbGePoint2d> points;
    TbArray<double> bulges;
    curves[0]->GetData(points, bulges);
    ASSERT_EQ(points.length(), 5);
    ASSERT_EQ(bulges.length(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bulges[i], 0) << i;
    expectNear(points[0], points[4].x, points[4].y);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(std::fabs(points[i].x - 5), 6, 1e-9) << i;
    delete curves[0];
    curves.clear();

    // A failing offset leaves nothing behind, also of what the vector held.
    curves.push_back(new TbGePolyline2d(square));
    EXPECT_FALSE(square.GetOffsetCurves(1, TbGePoint3d(5, 200000, 0), curves, false));
    EXPECT_TRUE(curves.empty());

    // The facade conversion of a polyline: an adapter over a copy.
    TbArray<double> bulgeList;
    bulgeList.append(0);
    bulgeList.append(1);
    const TbGePolyline2d bent(TbGeKnotVector(bulgeList, 0), pointsOf({ { 0, 0 }, { 10, 0 }, { 10, 10 } }));
    const std::unique_ptr<MyGeCurve2d> adapter(DorozGeo::TbGeCurve2dToMyGe(&bent));
    ASSERT_NE(adapter, nullptr);
    EXPECT_NE(adapter->curve, &bent.polyline());
    bool ok = false;
    EXPECT_NEAR(adapter->distanceTo(TbGePoint2d(16, 5), ok, TbGeContext::gTol), 10 + 2.5 * kPi, 1e-9);
    EXPECT_TRUE(ok);
}

TEST(TbGePolyline2d, RealPolylinesMeasureTheirLength)
{
    struct Case {
        const char* file;
        double length;
    } cases[] = { { "libredwg/2007/Donut.dxf", 15.708 }, { "libredwg/2007/Polyline.dxf", 32.2673 } };
    for (const Case& c : cases) {
        const std::string path = corpusPath(c.file);
        if (path.empty())
            GTEST_SKIP() << "shared drawings absent";
        TbArray<TbGePoint2d> points;
        TbArray<double> bulges;
        bool closed = false;
        ASSERT_TRUE(readLwPolyline(path, points, bulges, closed)) << c.file;
        if (closed) {
            points.append(points[0]);
            bulges.append(0);
        }
        const TbGePolyline2d polyline(TbGeKnotVector(bulges, 0), points);
        TbGeInterval interval;
        polyline.getInterval(interval);
        bool ok = false;
        EXPECT_NEAR(polyline.distanceOfParam(interval.upperBound, &ok), c.length, 1e-3) << c.file;
        EXPECT_TRUE(ok);
    }
}
