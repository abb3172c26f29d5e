/*
 * Copies drawing entities into curve-library paths flattened onto the x-y plane. ExtractEntity
 * opens the object, picks an extractor by exact class and appends the path it hands back to the
 * caller's list. Single-curve entities go through SingleCurvePath, while a polyline fills its path
 * edge by edge; either way the path is wrapped up after its last curve. Arc and ellipse angles are
 * checked first and then put in rising order. An extractor that fails leaves its path null, so the
 * list gains nothing.
 */
#include "database/curves/XXXCDWGToGeo.h"

#include "curvelib/KvTyQx.h"
#include "curvelib/KvXlLj.h"
#include "curvelib/KvYtx.h"
#include "curvelib/KvZx.h"
#include "curvelib/MyGePolyline2d.h"
#include "database/core/KvArx.h"
#include "database/curves/TbDbPolyline.h"
#include "database/curves/VUVAZAHelp.h"
#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbEllipse.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbSpline.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kFullTurn = KvTyQx::kFullTurn;
// The curve library evaluates angles up to this magnitude; an arc beyond it has no points.
constexpr double kLargestAngle = 1000.0;

Kv3D Flat(const TbGePoint3d& p)
{
    return Kv3D(p.x, p.y, 0.0);
}

// The limit is inclusive, so 1000 and -1000 pass. NaN and infinities are refused here, before they
// can reach the floor in RaisedEnd.
bool UsableAngle(double angle)
{
    return std::isfinite(angle) && std::fabs(angle) <= kLargestAngle;
}

// The end angle raised by whole turns until it lies above the start, in one step.
double RaisedEnd(double start, double end)
{
    if (end > start)
        return end;
    // With a full turn of about 6.283, start 10 and end 1 give floor(9 / 6.283) + 1 = 2 turns and
    // an end of 13.566. Equal angles give one whole turn, so they stand for a full ellipse or
    // circle and not an empty arc.
    end += (std::floor((start - end) / kFullTurn) + 1.0) * kFullTurn;
    // Rounding can leave the sum at the start or just below it; one more turn keeps the sweep
    // positive.
    return end > start ? end : end + kFullTurn;
}

// A new path holding the one curve, wrapped up.
KvXlLj* SingleCurvePath(KvQx* curve)
{
    auto* path = new KvXlLj();
    path->Add(curve, 1);
    path->WrapUp();
    return path;
}

} // namespace

long long ObjectId2Geo(TbDbObjectId id)
{
    return id.asOldId();
}

bool XXXCDWGToGeo::IntersectWith(
    TbGePoint2d start, TbGePoint2d end, TbGePoint2d center, double radius, TbArray<TbGePoint3d>& points)
{
    return VUVAZAHelp::IntersectWith(start, end, center, radius, points);
}

long XXXCDWGToGeo::ExtractEntity(TbDbObjectId id, std::list<KvXlLj*>& paths)
{
    TbDbObject* object = nullptr;
    if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead) != Kcad::eOk || object == nullptr)
        return -1;
    // Comparing for the exact class means that each static_cast below matches the object's real
    // type. An entity that meets no branch keeps the -1.
    const TbRxClass* cls = object->isA();
    KvXlLj* path = nullptr;
    long status = -1;
    if (!object->isKindOf(TbDbEntity::desc()))
        status = -1;
    else if (cls == TbDbLine::desc())
        status = ExtractLine(static_cast<TbDbLine*>(object), path);
    else if (cls == TbDbArc::desc())
        status = ExtractArc(static_cast<TbDbArc*>(object), path);
    else if (cls == TbDbCircle::desc())
        status = ExtractCircle(static_cast<TbDbCircle*>(object), path);
    else if (cls == TbDbEllipse::desc())
        status = ExtractEllipse(static_cast<TbDbEllipse*>(object), path);
    else if (cls == TbDbSpline::desc())
        status = ExtractSpline(static_cast<TbDbSpline*>(object), path);
    else if (cls == TbDbPolyline::desc())
        status = ExtractPolyline(static_cast<TbDbPolyline*>(object), path);
    // The path was built from values read out of the entity, so it stays usable after the close.
    object->close();
    if (path != nullptr)
        paths.push_back(path);
    return status;
}

long XXXCDWGToGeo::ExtractLine(TbDbLine* line, KvXlLj*& path)
{
    path = SingleCurvePath(new KvZx(Flat(line->startPoint()), Flat(line->endPoint())));
    return 0;
}

long XXXCDWGToGeo::ExtractCircle(TbDbCircle* circle, KvXlLj*& path)
{
    long status = 0;
    // This circle on the stack is only the source for the heap curve that the path receives.
    const KvTyQx full(Flat(circle->center()), circle->radius(), status);
    path = SingleCurvePath(new KvTy(full));
    return 0;
}

long XXXCDWGToGeo::ExtractArc(TbDbArc* arc, KvXlLj*& path)
{
    path = nullptr;
    const double start = arc->startAngle();
    const double end = arc->endAngle();
    if (!UsableAngle(start) || !UsableAngle(end))
        return -1;
    long status = 0;
    // This constructor takes a sweep and not an end angle: start 3 and end 1 are raised to an end
    // of 7.283, which makes a sweep of 4.283.
    auto curve
        = std::make_unique<KvTyQx>(arc->radius(), Flat(arc->center()), start, RaisedEnd(start, end) - start, status);
    if (status != 0)
        return status;
    // Until this point a failing status frees the arc through the unique_ptr; release hands it on
    // to the path.
    path = SingleCurvePath(curve.release());
    return 0;
}

long XXXCDWGToGeo::ExtractEllipse(TbDbEllipse* ellipse, KvXlLj*& path)
{
    path = nullptr;
    const double start = ellipse->startAngle();
    const double end = ellipse->endAngle();
    const double ratio = ellipse->radiusRatio();
    if (!UsableAngle(start) || !UsableAngle(end) || !std::isfinite(ratio))
        return -1;
    const TbGeVector3d major = ellipse->majorAxis();
    const Kv3D U(major.x, major.y, 0.0);
    // V is U turned a quarter to the left and scaled by the ratio: a major axis of (4, 0) with
    // ratio 0.5 gives V = (0, 2).
    const Kv3D V(-ratio * major.y, ratio * major.x, 0.0);
    // Unlike the circular arc above, this constructor is given the raised end angle itself.
    path = SingleCurvePath(new KvTyQx(Flat(ellipse->center()), U, V, start, RaisedEnd(start, end)));
    return 0;
}

long XXXCDWGToGeo::ExtractSpline(TbDbSpline* spline, KvXlLj*& path)
{
    path = nullptr;
    int degree = 0;
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    TbArray<TbGePoint3d> controlPoints;
    TbArray<double> knots;
    TbArray<double> weights;
    double pointTolerance = 1e-8;
    double knotTolerance = 1e-8;
    if (spline->getNurbsData(
            degree, rational, closed, periodic, controlPoints, knots, weights, pointTolerance, knotTolerance)
        != Kcad::eOk)
        return -1;
    // Flattening the control points flattens the whole spline, because projection onto a plane
    // keeps knots and weights valid as they are.
    for (int i = 0; i < controlPoints.length(); ++i)
        controlPoints[i].z = 0.0;
    KvYtx* curve = nullptr;
    const long status = VUVAZAHelp::GetSplineFrom_sds(degree, knots, controlPoints, weights, curve);
    if (status != 0)
        return status;
    path = SingleCurvePath(curve);
    return 0;
}

long XXXCDWGToGeo::ExtractPolyline(TbDbPolyline* polyline, KvXlLj*& path)
{
    path = nullptr;
    const unsigned n = polyline->numVerts();
    if (n < 2)
        return 2100;
    auto vertex = [polyline](unsigned i) {
        TbGePoint2d p;
        polyline->getPointAt(i, p);
        return Kv3D(p.x, p.y, 0.0);
    };
    auto bulge = [polyline](unsigned i) {
        double b = 0;
        polyline->getBulgeAt(i, b);
        return b;
    };
    path = new KvXlLj();
    // An edge takes the bulge stored at its starting vertex. Four vertices give the edges 0-1, 1-2
    // and 2-3 with bulges 0, 1 and 2.
    for (unsigned i = 1; i < n; ++i) {
        Kv3D from = vertex(i - 1);
        Kv3D to = vertex(i);
        ExtractPolyEdge(from, bulge(i - 1), to, nullptr, path);
    }
    // The closing edge runs from the last vertex back to the first with the last vertex's bulge,
    // which an open polyline leaves unused.
    if (polyline->isClosed()) {
        Kv3D from = vertex(n - 1);
        Kv3D to = vertex(0);
        ExtractPolyEdge(from, bulge(n - 1), to, nullptr, path);
    }
    path->WrapUp();
    return 0;
}

long XXXCDWGToGeo::ExtractPolyEdge(Kv3D& from, double bulge, Kv3D& to, Kv3D* normal, KvXlLj*& path)
{
    MyGePolyline2d::ExtractPolyEdge(from, bulge, to, normal, path);
    return 0;
}
