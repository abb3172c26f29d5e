/*
 * Turns a path of curve-library curves into one hatch loop and copies points into the database's
 * value types. BhatchFromPath first asks IsPathPolyline: a path that qualifies is reduced to
 * vertices and bulges by PolylineDataFromPath, and any other is walked curve by curve through
 * EdgeOf, which picks a converter by the curve's type number. The edges are heap objects gathered
 * in an array. They are deleted here when a curve cannot be converted or the hatch refuses the
 * loop, and left to the hatch once it accepts them.
 */
#include "database/curves/XXXCGeoToDWG.h"

#include "curvelib/DorozHelp.h"
#include "curvelib/KvCZSz.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvXlLj.h"
#include "curvelib/KvYtx.h"
#include "curvelib/MyGePolyline2d.h"
#include "database/curves/TbDbHatch.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeEllipArc2d.h"
#include "geometry/facade/TbGeLineSeg2d.h"
#include "geometry/facade/TbGeNurbCurve2d.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector2d.h"

#include <cmath>
#include <memory>

namespace {

TbGePoint2d Point2(const Kv3D& p)
{
    return TbGePoint2d(p.x, p.y);
}

// The x-y of v made a unit vector; false when it is too short to give a direction.
bool Direction2(const Kv3D& v, TbGeVector2d& out)
{
    const double length = std::hypot(v.x, v.y);
    // Written as a negation so that a NaN length is refused too; a plain test for length <= 1e-6
    // would let it through.
    if (!(length > 1e-6))
        return false;
    out = TbGeVector2d(v.x / length, v.y / length);
    return true;
}

long LineEdge(KvQx* curve, TbGeCurve2d*& edge)
{
    Kv3D start;
    Kv3D end;
    if (curve->GetStartPoint(start) != 0 || curve->GetEndPoint(end) != 0)
        return -1;
    edge = new TbGeLineSeg2d(Point2(start), Point2(end));
    return 0;
}

long ArcEdge(const KvTyQx* arc, TbGeCurve2d*& edge, int& type)
{
    // The sign of the cross product gives the sense of rotation: axes (1, 0) and (0, 1) give 1,
    // counter-clockwise, while (1, 0) and (0, -1) give -1, clockwise.
    const double turn = (arc->majorAxis ^ arc->minorAxis).z;
    double r = 0;
    if (arc->IsCircular(r)) {
        TbGeVector2d reference;
        if (!Direction2(arc->majorAxis, reference))
            return -1;
        // The angles go over unchanged because the major axis goes with them as the direction they
        // are measured from.
        edge = new TbGeCircArc2d(Point2(arc->centre), r, arc->startAngle, arc->endAngle, reference, turn <= 0);
        type = 2;
        return 0;
    }
    const double majorRadius = arc->majorAxis.Norm();
    const double minorRadius = arc->minorAxis.Norm();
    TbGeVector2d major;
    if (!(majorRadius > 1e-6) || !(minorRadius > 1e-6) || !Direction2(arc->majorAxis, major))
        return -1;
    const double start = arc->startAngle;
    // Only an end below the start is raised, so equal angles stay equal here. Start 7 and end 1
    // give ceil(6 / 6.283) = 1 turn and an end of 7.283.
    double end = arc->endAngle;
    if (!std::isfinite(start) || !std::isfinite(end))
        return -1;
    // Raised by the whole turns it needs at once: a far end angle must not cost a turn per step.
    if (end < start)
        end += std::ceil((start - end) / KvTyQx::kFullTurn) * KvTyQx::kFullTurn;
    // The minor direction is rebuilt from the major one, which makes the two exactly
    // perpendicular. For major (1, 0) it is (0, 1), or (0, -1) when the arc runs clockwise.
    TbGeVector2d minor(-major.y, major.x);
    if (turn <= 0)
        minor = TbGeVector2d(-minor.x, -minor.y);
    edge = new TbGeEllipArc2d(Point2(arc->centre), major, minor, majorRadius, minorRadius, start, end);
    type = 3;
    return 0;
}

long SplineEdge(const KvYtx* spline, TbGeCurve2d*& edge)
{
    if (spline->knots == nullptr || spline->points == nullptr)
        return -1;
    std::unique_ptr<KvQx> piece;
    const KvYtx* source = spline;
    const int degree = spline->Degree();
    const int n = spline->ControlPointCount();
    // A spline of n control points has n + degree + 1 knots, so the last index is n + degree: 7
    // for four points of degree 3. When the parameter range does not span all the knots, the piece
    // in use is cut out first, since the new edge is given knots and no separate range.
    if (std::fabs(spline->startparam() - spline->knots->Knot(0)) > 1e-11
        || std::fabs(spline->endParam() - spline->knots->Knot(n + degree)) > 1e-11) {
        KvQx* cut = nullptr;
        const long status = spline->Subset(spline->startparam(), spline->endParam(), cut);
        // Taking ownership before the status is looked at frees the cut on each return below. The
        // piece must also outlive the copying, because source points into it.
        piece.reset(cut);
        if (status != 0)
            return status;
        // Type 5 is the number under which EdgeOf casts to KvYtx, so this check is what makes the
        // cast below valid.
        if (cut == nullptr || cut->Type() != 5)
            return -1;
        source = static_cast<const KvYtx*>(cut);
    }
    const int sourceDegree = source->Degree();
    const int sourceCount = source->ControlPointCount();
    TbArray<double> knots;
    for (int i = 0; i <= sourceCount + sourceDegree; ++i)
        knots.append(source->knots->Knot(i));
    TbArray<TbGePoint2d> controlPoints;
    // Stays empty for a spline that is not rational.
    TbArray<double> weights;
    for (int i = 0; i < sourceCount; ++i) {
        controlPoints.append(Point2(source->ControlPointGeom(i)));
        if (source->Rational())
            weights.append(source->Weight(i));
    }
    auto* nurbs = new TbGeNurbCurve2d();
    nurbs->set(sourceDegree, knots, controlPoints, weights, false);
    edge = nurbs;
    return 0;
}

// The edge of one curve of an edge loop; -1 for a kind a loop cannot take.
long EdgeOf(KvQx* curve, TbGeCurve2d*& edge, int& type)
{
    // A null edge lets the caller delete it after a failure, whether or not a converter got as far
    // as making one.
    edge = nullptr;
    switch (curve->Type()) {
    case 0:
    case 1:
    case 2:
        type = 1;
        return LineEdge(curve, edge);
    // ArcEdge sets the type itself, 2 for a circular and 3 for an elliptical arc, because only it
    // finds out which one the curve is. Lines are 1 and splines 4.
    case 4:
        return ArcEdge(static_cast<const KvTyQx*>(curve), edge, type);
    case 5:
        type = 4;
        return SplineEdge(static_cast<const KvYtx*>(curve), edge);
    default:
        return -1;
    }
}

void DeleteEdges(TbArray<TbGeCurve2d*>& edges)
{
    for (int i = 0; i < edges.length(); ++i)
        delete edges[i];
    edges.setLogicalLength(0);
}

} // namespace

bool IsPathPolyline(KvXlLj* path)
{
    return path != nullptr && MyGePolyline2d::IsPathPolyline(path);
}

long XXXCGeoToDWG::PolylineDataFromPath(
    KvXlLj* path, std::vector<Kv3D>& points, std::vector<double>& bulges, int& closed, int& hasBulges, int& count)
{
    if (!IsPathPolyline(path))
        return 3100;
    closed = (path->flags & KvXlLj::kClosed) != 0 ? 1 : 0;
    long status = 0;
    for (int i = 0; i < path->count; ++i) {
        Kv3D edgePoints[2];
        double edgeBulges[2] = { 0, 0 };
        int edges = 0;
        status = path->Curve(i)->GetPolylineEdges(edgePoints, edgeBulges, edges);
        // The failure ends only the walk: the steps below still run on what was gathered, so a
        // caller must look at the status before using the vertices.
        if (status != 0)
            break;
        for (int k = 0; k < edges && k < 2; ++k) {
            points.push_back(edgePoints[k]);
            bulges.push_back(edgeBulges[k]);
        }
    }
    // In a closed path the last edge ends at the first vertex. Three curves of one edge each
    // therefore give three vertices when closed and four when open.
    if (closed == 0 && path->count > 0) {
        Kv3D end;
        path->Curve(path->count - 1)->GetEndPoint(end);
        points.push_back(end);
        bulges.push_back(0);
    }
    // The count, like the bulge test below, covers the whole vectors, including whatever they held
    // on entry.
    count = static_cast<int>(points.size());
    hasBulges = 0;
    for (double b : bulges)
        if (std::fabs(b) > 1e-11)
            hasBulges = 1;
    return status;
}

long XXXCGeoToDWG::BhatchFromPath(KvXlLj* path, int loopFlags, TbDbHatch*& hatch)
{
    if (path == nullptr || hatch == nullptr)
        return -1;
    if (IsPathPolyline(path)) {
        std::vector<Kv3D> points;
        std::vector<double> bulges;
        int closed = 0;
        int hasBulges = 0;
        int count = 0;
        // A curve that cannot give its edges would leave a loop with a piece missing.
        const long status = PolylineDataFromPath(path, points, bulges, closed, hasBulges, count);
        if (status != 0)
            return status;
        TbArray<TbGePoint2d> vertices(0, 8);
        TbArray<double> loopBulges(0, 8);
        for (std::size_t i = 0; i < points.size(); ++i) {
            vertices.append(Point2(points[i]));
            loopBulges.append(bulges[i]);
        }
        // The flag is added and not or-ed in, so loopFlags must come without it: 1 becomes 3, but
        // a 2 would become 4.
        return hatch->appendLoop(loopFlags + 2, vertices, loopBulges);
    }
    TbArray<TbGeCurve2d*> edges;
    TbArray<int> types;
    for (int i = 0; i < path->count; ++i) {
        TbGeCurve2d* edge = nullptr;
        int type = 0;
        const long status = EdgeOf(path->Curve(i), edge, type);
        if (status != 0) {
            // This edge has not joined the array yet, so it is deleted apart from the ones
            // gathered before it.
            delete edge;
            DeleteEdges(edges);
            return status;
        }
        edges.append(edge);
        types.append(type);
    }
    if (edges.isEmpty())
        return 0;
    const long status = hatch->appendLoop(loopFlags, edges, types);
    // A refused loop leaves the edges with this function, which has to free them.
    if (status != 0)
        DeleteEdges(edges);
    return status;
}

void RptToSds(Kv3D& point, double* xyz)
{
    DorozHelp::RptToSds(point, xyz);
}

// The point is only read, but the non-const reference means a caller must pass a named object, not
// a temporary.
void RptToSds(Kv3D& point, TbGePoint3d& out)
{
    out = TbGePoint3d(point.x, point.y, point.z);
}

void RptToSds(Kv3D& point, TbGePoint2d& out)
{
    out = TbGePoint2d(point.x, point.y);
}

void RptToSds(Kv3D& point, TbGeVector2d& out)
{
    out = TbGeVector2d(point.x, point.y);
}
