// The lightweight polyline as a curve: every query goes through a temporary 2D curve of the curve
// library built from the point list, so arcs are followed everywhere.
#include "curvelib/TbGePolyline2d.h"
#include "database/core/ArxData.h"
#include "database/core/KvTbut.h"
#include "database/curves/TbDbPolyline.h"
#include "database/curves/TbDbPolylineImp.h"
#include "foundation/KvBase.h"
#include "foundation/KvT.h"
#include "geometry/facade/KvTDrawing.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeContext.h"
#include "geometry/facade/TbGeInterval.h"
#include "geometry/facade/TbGeVector3d.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// kTol compares single numbers here: bulges against 0 and z values against each other. Whether two
// points coincide is left to the point tests of the geometry classes, which work with their own
// tolerance or with TbGeContext::gTol.
constexpr double kTol = KvBase::kDblEpsilon;
// How far a straight end runs on when the curve is extended.
constexpr double kExtension = 1e10;
// The second try at an offset straightens arcs flatter than 3 degrees and merges points 0.01 apart.
constexpr double kOffsetArcTolerance = 0.05235987755983;
constexpr double kOffsetPointTolerance = 0.01;

// The bulge of the arc that completes the arc from start to end (of bulge) to its whole circle,
// running from end through the point opposite the arc's middle back to start.
bool completingBulge(const TbGePoint2d& start, const TbGePoint2d& end, double bulge, double& completing)
{
    // The opposite point is the arc's middle mirrored through the centre. A semicircle from (1, 0)
    // to (-1, 0) of bulge 1 has its centre at (0, 0) and its middle at (0, 1), so opposite becomes
    // (0, -1) and the completing arc is the lower semicircle.
    TbGePoint2d middle;
    if (!KvT::GetAtArcCenPt(start, end, bulge, middle))
        return false;
    const TbGeCircArc2d arc(start, end, bulge, false);
    const TbGePoint2d centre = arc.center();
    const TbGeVector2d away = centre - middle;
    const double length = away.length();
    // The negated comparison turns away a NaN length as well as a zero one; neither gives a
    // direction to mirror along.
    if (!(length > 0.0))
        return false;
    const TbGePoint2d opposite = centre + away * (arc.radius() / length);
    // The points go in by order of travel, because a bulge's sign carries the turning direction. A
    // quarter circle of bulge tan(22.5°) = 0.414 is completed by three quarters, of bulge
    // tan(67.5°) = 2.414.
    return Kv::tbutCalcBulge(end, opposite, start, completing);
}

// Runs the open point list on at both ends: straight ends far along their lines, arc ends round to
// their whole circles.
void extendEnds(TbArray<TbGePoint2d>& points, TbGeKnotVector& bulges)
{
    // Both ends are read without a length check, so the list must hold at least two points. The
    // flag tells the second half whether the start has already grown by one point.
    bool inserted = false;
    if (KvT::IsEqual(bulges[0], 0.0, kTol)) {
        // The vector points out of the curve, from the second point to the first. For (0, 0) and
        // (2, 0) it is (-2, 0), and the start moves to (-1e10, 0).
        const TbGeVector2d back = points[0] - points[1];
        const double length = back.length();
        if (length > 0.0)
            points[0] = points[0] + back * (kExtension / length);
    } else if (!points[0].isEqualTo(points[1])) {
        double bulge = 0.0;
        if (completingBulge(points[0], points[1], bulges[0], bulge)) {
            // Copied out first, since the insertion shifts the element it is taken from. The curve
            // now begins at the old second point, runs round to the old first one and then follows
            // the original arc.
            const TbGePoint2d second = points[1];
            points.insertAt(0, second);
            TbArray<double> knots = bulges.knots();
            // Bulge i belongs to the segment from point i to point i + 1, so the new segment's
            // bulge goes to index 0 and the others move up together with their points.
            knots.insertAt(0, bulge);
            bulges = TbGeKnotVector(knots, 0.0);
            inserted = true;
        }
    }
    // Counted only now, because a point inserted at the start moves the indices of the last
    // segment.
    const int n = points.length();
    if (KvT::IsEqual(bulges[n - 2], 0.0, kTol)) {
        const TbGeVector2d on = points[n - 1] - points[n - 2];
        const double length = on.length();
        if (length > 0.0)
            points[n - 1] = points[n - 1] + on * (kExtension / length);
    } else if (!points[n - 2].isEqualTo(points[n - 1]) && n > (inserted ? 3 : 2)) {
        // A lone arc is first and last segment at once. Once completed at the start it has three
        // points, which the limit of 3 keeps out, so the same circle is not added a second time.
        double bulge = 0.0;
        if (completingBulge(points[n - 2], points[n - 1], bulges[n - 2], bulge)) {
            const TbGePoint2d before = points[n - 2];
            points.append(before);
            // The old last point had no outgoing segment. Its slot takes the bulge of the arc back
            // to the point before it, and the new last point gets an unused 0.
            bulges[n - 1] = bulge;
            bulges.append(0.0);
        }
    }
}

// A new polyline of the piece's points and bulges (0 beyond its bulges), without widths.
TbDbPolyline* polylineOf(const TbGePolyline2d& piece)
{
    TbArray<TbGePoint2d> points;
    TbArray<double> bulges;
    piece.GetData(points, bulges);
    // The new object belongs to the caller, and so does piece, which is only read here.
    auto* polyline = new TbDbPolyline();
    for (int i = 0; i < points.length(); ++i)
        polyline->addVertexAt(points[i], i < bulges.length() ? bulges[i] : 0.0, -1.0, -1.0);
    return polyline;
}

// The cast back is needed because deleting through void* would not run the destructor. Every entry
// must therefore have been stored as a TbDbPolyline pointer, as polylineOf returns it.
void deleteAll(TbArray<void*>& curves)
{
    for (int i = 0; i < curves.length(); ++i)
        delete static_cast<TbDbPolyline*>(curves[i]);
    curves.setLogicalLength(0);
}

// Serves the failure paths only; the loops that convert pieces delete each one as soon as its
// polyline exists.
void deleteAll(std::vector<TbGePolyline2d*>& pieces)
{
    for (TbGePolyline2d* piece : pieces)
        delete piece;
    pieces.clear();
}

// Sets the z of every vertex of every polyline from index first on.
template <class ZOf> void setZ(TbArray<void*>& curves, int first, const ZOf& zOf)
{
    for (int i = first; i < curves.length(); ++i) {
        auto* polyline = static_cast<TbDbPolyline*>(curves[i]);
        for (unsigned k = 0; k < polyline->numVerts(); ++k) {
            TbGePoint3d point;
            polyline->getPointAt(k, point);
            point.z = zOf(point);
            polyline->setPointAt(k, point);
        }
    }
}

Kcad::ErrorStatus statusOf(bool ok)
{
    return ok ? Kcad::eOk : Kcad::eInvalidInput;
}

} // namespace

// ---- The implementation ------------------------------------------------------------------------------

const TbGePolyline2d* TbDbPolylineImp::GetTempTbGeObject(
    std::unique_ptr<TbGePolyline2d>& own, bool extend, double arcTolerance, double pointTolerance, bool reverse) const
{
    // The result is owned either by the side table or by own. A caller must keep own alive while
    // it uses the pointer and must not delete the pointer itself; with a cached curve own stays
    // empty.
    own.reset();
    // The table is keyed by the polyline alone, so only the unmodified curve may go into it. A
    // reversed or extended one would be handed to later callers that asked for the plain curve.
    const bool defaults = !extend && arcTolerance == 0.0 && pointTolerance == 0.0 && !reverse;
    ArxSideTables* tables = ArxData::Instance()->sideTables;
    if (defaults && tables != nullptr) {
        // A hit is returned without comparing it with the vertices, so the entry has to be dropped
        // whenever they change or the polyline goes away.
        const auto found = tables->polylineCurves.find(this);
        if (found != tables->polylineCurves.end())
            return found->second;
    }
    TbArray<TbGePoint2d> points;
    TbGeKnotVector bulges;
    if (!GetData(points, bulges, arcTolerance, pointTolerance))
        return nullptr;
    const int n = points.length();
    if (reverse) {
        TbArray<TbGePoint2d> reversedPoints;
        TbGeKnotVector reversedBulges;
        // A segment's bulge sits at its start point, so reversal moves it to the other end and
        // flips its sign. Points A, B, C with bulges 0.5, 0.2, 0 become C, B, A with -0.2, -0.5,
        // 0.
        for (int i = n - 1; i >= 0; --i) {
            reversedPoints.append(points[i]);
            reversedBulges.append(i > 0 ? -bulges[i - 1] : 0.0);
        }
        points = reversedPoints;
        bulges = reversedBulges;
    }
    if (extend && !getStateFlag(kPolylineClosed))
        extendEnds(points, bulges);
    auto curve = std::make_unique<TbGePolyline2d>(bulges, points);
    if (defaults && tables != nullptr) {
        // Ownership moves from the unique_ptr to the table, which holds a raw pointer.
        TbGePolyline2d* cached = curve.release();
        tables->polylineCurves[this] = cached;
        return cached;
    }
    own = std::move(curve);
    return own.get();
}

// Works in plan, ignoring the point's z, and leaves param alone on failure. The parameter found is
// evaluated again and must lead back to the point within gTol, which turns away points beside the
// curve.
bool TbDbPolylineImp::paramAtPoint(const TbGePoint3d& point, double& param) const
{
    std::unique_ptr<TbGePolyline2d> own;
    const TbGePolyline2d* curve = GetTempTbGeObject(own);
    if (curve == nullptr)
        return false;
    bool ok = false;
    const TbGePoint2d at = point.convertXYPlanar2d();
    const double found = curve->paramOf(at, TbGeContext::gTol, &ok);
    if (!ok)
        return false;
    const TbGePoint2d foot = curve->evalPoint(found, &ok);
    if (!ok || !foot.isEqualTo(at, TbGeContext::gTol))
        return false;
    param = found;
    return true;
}

// Sets only x and y of result, so z keeps what the caller put there. The side check in
// getOffsetCurvesEx relies on this to compare points in one plane.
Kcad::ErrorStatus TbDbPolylineImp::getClosestPointTo(const TbGePoint3d& p, TbGePoint3d& result, bool extend) const
{
    std::unique_ptr<TbGePolyline2d> own;
    const TbGePolyline2d* curve = GetTempTbGeObject(own, extend);
    if (curve == nullptr)
        return Kcad::eInvalidInput;
    bool found = false;
    double best = 0.0;
    TbGePoint3d nearest;
    const auto offer = [&](const TbGePoint2d& candidate) {
        // Candidates all get z 0, so p's own height adds the same amount to each squared distance
        // and the ranking is the one in plan.
        const TbGePoint3d point(candidate.x, candidate.y, 0.0);
        const double distance = point.distanceTo(p);
        if (!found || distance < best) {
            found = true;
            best = distance;
            nearest = point;
        }
    };
    bool ok = false;
    const TbGePoint2d onCurve = curve->closestPointTo(p.convertXYPlanar2d(), TbGeContext::gTol, &ok);
    if (ok)
        offer(onCurve);
    // The vertices compete too, so there is still an answer when the library finds no closest
    // point. On a tie the curve's point stays, having been offered first.
    for (const stuPoint& vertex : m_vertices)
        offer(vertex.point.convertXYPlanar2d());
    if (!found)
        return Kcad::eInvalidInput;
    result.x = nearest.x;
    result.y = nearest.y;
    return Kcad::eOk;
}

// One attempt at the offset. It tests the whole output array for emptiness at the end, so it must
// be given an empty one; getOffsetCurvesEx passes a fresh array each time.
Kcad::ErrorStatus TbDbPolylineImp::getOffsetCurvesExHelp(double distance, TbArray<void*>& curves,
    const TbGePoint3d& side, bool otherSide, double arcTolerance, double pointTolerance, bool reverse) const
{
    std::unique_ptr<TbGePolyline2d> own;
    const TbGePolyline2d* curve = GetTempTbGeObject(own, false, arcTolerance, pointTolerance, reverse);
    if (curve == nullptr)
        return Kcad::eInvalidInput;
    // The library's offset is not const; it works on a copy of the (possibly cached) curve.
    TbGePolyline2d source(*curve);
    std::vector<TbGePolyline2d*> pieces;
    if (!source.GetOffsetCurves(distance, side, pieces, otherSide)) {
        deleteAll(pieces);
        return Kcad::eInvalidInput;
    }
    const bool closed = getStateFlag(kPolylineClosed);
    for (TbGePolyline2d* piece : pieces) {
        TbDbPolyline* polyline = polylineOf(*piece);
        delete piece;
        // The offset of a closed polyline whose ends meet is closed itself.
        const unsigned count = polyline->numVerts();
        TbGePoint2d first;
        TbGePoint2d last;
        polyline->getPointAt(0, first);
        polyline->getPointAt(count - 1, last);
        // A square coming back as five points, the fifth on the first, becomes four vertices with
        // the closed flag. Keeping the fifth would leave a closing segment of no length.
        if (closed && count > 2 && first.isEqualTo(last)) {
            polyline->removeVertexAt(count - 1);
            polyline->setClosed(true);
        }
        curves.append(polyline);
    }
    return curves.isEmpty() ? Kcad::eInvalidInput : Kcad::eOk;
}

Kcad::ErrorStatus TbDbPolylineImp::getOffsetCurvesEx(
    double distance, TbArray<void*>& curves, const TbGePoint3d& side, bool otherSide, bool keepZ) const
{
    struct Attempt {
        bool reverse;
        double arcTolerance;
        double pointTolerance;
    };
    // The order is a preference: the exact curve before the simplified one, and both in the
    // original direction before the reversed list is tried. The first attempt that succeeds ends
    // the loop.
    static constexpr Attempt kAttempts[] = { { false, 0.0, 0.0 }, { false, kOffsetArcTolerance, kOffsetPointTolerance },
        { true, 0.0, 0.0 }, { true, kOffsetArcTolerance, kOffsetPointTolerance } };
    const int first = curves.length();
    bool made = false;
    for (const Attempt& attempt : kAttempts) {
        // A separate array for each attempt keeps the leavings of a failed one out of the caller's
        // curves.
        TbArray<void*> pieces;
        if (getOffsetCurvesExHelp(
                distance, pieces, side, otherSide, attempt.arcTolerance, attempt.pointTolerance, attempt.reverse)
            == Kcad::eOk) {
            curves.append(pieces);
            made = true;
            break;
        }
        deleteAll(pieces);
    }
    if (!made)
        return Kcad::eInvalidInput;
    if (keepZ && !m_vertices.empty()) {
        const double z = m_vertices.front().point.z;
        bool common = true;
        for (const stuPoint& vertex : m_vertices)
            common = common && KvT::IsEqual(vertex.point.z, z, kTol);
        // With one height for all vertices that height is used directly. Otherwise an offset
        // vertex, which lies beside this polyline, is first projected onto it, because calcZValue
        // measures along the curve.
        setZ(curves, first, [&](const TbGePoint3d& point) {
            if (common)
                return z;
            TbGePoint3d nearest;
            if (getClosestPointTo(point, nearest, false) != Kcad::eOk)
                return z;
            return calcZValue(nearest);
        });
    }
    return Kcad::eOk;
}

// The parameters go to the library as given, neither sorted nor checked here. Polylines are
// appended behind what curves already holds, and getting none counts as failure.
Kcad::ErrorStatus TbDbPolylineImp::getSplitCurves(const TbArray<double>& params, TbArray<void*>& curves, bool keepZ) const
{
    std::unique_ptr<TbGePolyline2d> own;
    const TbGePolyline2d* curve = GetTempTbGeObject(own);
    if (curve == nullptr)
        return Kcad::eInvalidInput;
    std::vector<TbGePolyline2d*> pieces;
    if (!curve->GetSplitCurves(params, pieces)) {
        deleteAll(pieces);
        return Kcad::eInvalidInput;
    }
    const int first = curves.length();
    for (TbGePolyline2d* piece : pieces) {
        curves.append(polylineOf(*piece));
        delete piece;
    }
    // Split pieces lie on this curve, so their vertices need no projection before the height is
    // looked up, unlike those of an offset.
    if (keepZ)
        setZ(curves, first, [this](const TbGePoint3d& point) { return calcZValue(point); });
    return curves.length() > first ? Kcad::eOk : Kcad::eInvalidInput;
}

Kcad::ErrorStatus TbDbPolylineImp::getSplitCurves(
    const TbArray<TbGePoint3d>& points, TbArray<void*>& curves, bool keepZ) const
{
    // All points are converted before anything is split, so one point off the curve fails the call
    // with curves untouched.
    TbArray<double> params;
    for (int i = 0; i < points.length(); ++i) {
        double param = 0.0;
        if (!paramAtPoint(points[i], param))
            return Kcad::eInvalidInput;
        params.append(param);
    }
    return getSplitCurves(params, curves, keepZ);
}

// Interpolates z by length along the curve between the vertices around p. With vertices at
// distances 0 and 10 and heights 0 and 5, a point at distance 4 gets 0 + 5 * 4 / 10 = 2. The
// elevation stands in when distances cannot be measured.
double TbDbPolylineImp::calcZValue(const TbGePoint3d& p) const
{
    const double fallback = elevation();
    std::unique_ptr<TbGePolyline2d> own;
    const TbGePolyline2d* curve = GetTempTbGeObject(own);
    if (curve == nullptr)
        return fallback;
    bool ok = false;
    const double d = curve->distanceTo(p.convertXYPlanar2d(), TbGeContext::gTol, &ok);
    if (!ok)
        return fallback;
    bool havePrevious = false;
    double previousDistance = 0.0;
    double previousZ = 0.0;
    for (size_t j = 0; j < m_vertices.size(); ++j) {
        const TbGePoint3d& vertex = m_vertices[j].point;
        const double dj = curve->distanceTo(vertex.convertXYPlanar2d(), TbGeContext::gTol, &ok);
        if (!ok) {
            if (j + 1 == m_vertices.size())
                return fallback;
            continue;
        }
        // A point at a vertex takes that vertex's height exactly, without rounding from the
        // interpolation.
        if (std::fabs(d - dj) <= 1e-6)
            return vertex.z;
        if (d < dj) {
            if (!havePrevious)
                return vertex.z;
            if (std::fabs(dj - previousDistance) > 1e-6)
                return previousZ + (vertex.z - previousZ) * (d - previousDistance) / (dj - previousDistance);
            continue;
        }
        // Reached only when p lies beyond this vertex, so the stored vertex is the last measured
        // one before p.
        havePrevious = true;
        previousDistance = dj;
        previousZ = vertex.z;
    }
    return m_vertices.empty() ? fallback : m_vertices.back().point.z;
}

// ---- The public curve queries ------------------------------------------------------------------------

namespace {

// Runs query on the default temporary curve; 3 without one or when the query fails.
template <class Query> Kcad::ErrorStatus onCurve(const TbDbPolylineImp* imp, const Query& query)
{
    // Lives until the query has returned, so a query must copy its results out and not keep the
    // curve.
    std::unique_ptr<TbGePolyline2d> own;
    const TbGePolyline2d* curve = imp->GetTempTbGeObject(own);
    return statusOf(curve != nullptr && query(*curve));
}

// x and y of the curve's start or end point into point.
bool endOf(const TbGePolyline2d& curve, bool start, TbGePoint3d& point)
{
    // Only x and y are written; the caller's z survives, and on failure the whole point does.
    TbGePoint2d found;
    if (!(start ? curve.hasStartPoint(found) : curve.hasEndPoint(found)))
        return false;
    point.x = found.x;
    point.y = found.y;
    return true;
}

} // namespace

Kcad::ErrorStatus TbDbPolyline::getStartParam(double& param) const
{
    assertReadEnabled();
    return onCurve(polylineImp(), [&](const TbGePolyline2d& curve) {
        TbGeInterval interval;
        curve.getInterval(interval);
        param = interval.lowerBound;
        return true;
    });
}

Kcad::ErrorStatus TbDbPolyline::getEndParam(double& param) const
{
    assertReadEnabled();
    return onCurve(polylineImp(), [&](const TbGePolyline2d& curve) {
        TbGeInterval interval;
        curve.getInterval(interval);
        param = interval.upperBound;
        return true;
    });
}

Kcad::ErrorStatus TbDbPolyline::getStartPoint(TbGePoint3d& point) const
{
    assertReadEnabled();
    return onCurve(polylineImp(), [&](const TbGePolyline2d& curve) { return endOf(curve, true, point); });
}

Kcad::ErrorStatus TbDbPolyline::getEndPoint(TbGePoint3d& point) const
{
    assertReadEnabled();
    return onCurve(polylineImp(), [&](const TbGePolyline2d& curve) { return endOf(curve, false, point); });
}

Kcad::ErrorStatus TbDbPolyline::getPointAtParam(double param, TbGePoint3d& point) const
{
    assertReadEnabled();
    return onCurve(polylineImp(), [&](const TbGePolyline2d& curve) {
        bool ok = false;
        const TbGePoint2d found = curve.evalPoint(param, &ok);
        // Replaces the whole point, z included, unlike getStartPoint and getEndPoint.
        if (ok)
            point = found.Point3d();
        return ok;
    });
}

Kcad::ErrorStatus TbDbPolyline::getParamAtPoint(const TbGePoint3d& point, double& param) const
{
    assertReadEnabled();
    return statusOf(polylineImp()->paramAtPoint(point, param));
}

Kcad::ErrorStatus TbDbPolyline::getDistAtParam(double param, double& dist) const
{
    assertReadEnabled();
    return onCurve(polylineImp(), [&](const TbGePolyline2d& curve) {
        bool ok = false;
        const double found = curve.distanceOfParam(param, &ok);
        if (ok)
            dist = found;
        return ok;
    });
}

Kcad::ErrorStatus TbDbPolyline::getParamAtDist(double dist, double& param) const
{
    assertReadEnabled();
    return onCurve(polylineImp(), [&](const TbGePolyline2d& curve) {
        bool ok = false;
        const double found = curve.paramOfDis(dist, &ok);
        if (ok)
            param = found;
        return ok;
    });
}

Kcad::ErrorStatus TbDbPolyline::getDistAtPoint(const TbGePoint3d& point, double& dist) const
{
    assertReadEnabled();
    return onCurve(polylineImp(), [&](const TbGePolyline2d& curve) {
        bool ok = false;
        const double found = curve.distanceTo(point.convertXYPlanar2d(), TbGeContext::gTol, &ok);
        if (ok)
            dist = found;
        return ok;
    });
}

Kcad::ErrorStatus TbDbPolyline::getPointAtDist(double dist, TbGePoint3d& point) const
{
    assertReadEnabled();
    return onCurve(polylineImp(), [&](const TbGePolyline2d& curve) {
        bool ok = false;
        // Goes by way of the parameter, distance to parameter to point, and either step can fail.
        // The output is written only after the second succeeds.
        const double param = curve.paramOfDis(dist, &ok);
        if (!ok)
            return false;
        const TbGePoint2d found = curve.evalPoint(param, &ok);
        if (ok)
            point = found.Point3d();
        return ok;
    });
}

Kcad::ErrorStatus TbDbPolyline::getFirstDeriv(double param, TbGeVector3d& deriv) const
{
    assertReadEnabled();
    return onCurve(polylineImp(), [&](const TbGePolyline2d& curve) {
        bool ok = false;
        const TbGeVector2d found = curve.getFirstDeriv(param, &ok);
        // The derivative is planar, so deriv.z keeps the caller's value.
        if (ok) {
            deriv.x = found.x;
            deriv.y = found.y;
        }
        return ok;
    });
}

Kcad::ErrorStatus TbDbPolyline::getFirstDeriv(const TbGePoint3d& point, TbGeVector3d& deriv) const
{
    assertReadEnabled();
    double param = 0.0;
    // The point must lie on the curve; paramAtPoint rejects others before a derivative is taken.
    if (!polylineImp()->paramAtPoint(point, param))
        return Kcad::eInvalidInput;
    return getFirstDeriv(param, deriv);
}

Kcad::ErrorStatus TbDbPolyline::getClosestPointTo(const TbGePoint3d& given, TbGePoint3d& closest, bool extend) const
{
    assertReadEnabled();
    return polylineImp()->getClosestPointTo(given, closest, extend);
}

Kcad::ErrorStatus TbDbPolyline::getOffsetCurvesEx(double dist, TbArray<void*>& curves, TbGePoint3d side) const
{
    assertReadEnabled();
    const TbDbPolylineImp* imp = polylineImp();
    // The side the library offset toward is checked against the side point: the result nearest to
    // it must lie on its side of this polyline, seen from this polyline's point nearest to it. Where
    // that cannot be told (no nearest point), the answer is undecided.
    const auto onSide = [&](TbArray<void*>& results, bool undecided) {
        // Both c and nearest start as copies of side and get only x and y replaced, so the z
        // differences are 0 and the test below is planar.
        TbGePoint3d c = side;
        if (imp->getClosestPointTo(side, c, false) != Kcad::eOk)
            return undecided;
        bool found = false;
        double best = 0.0;
        TbGePoint3d q;
        for (int i = 0; i < results.length(); ++i) {
            TbGePoint3d nearest = side;
            if (static_cast<TbDbPolyline*>(results[i])->getClosestPointTo(side, nearest, false) != Kcad::eOk)
                continue;
            const double distance = nearest.distanceTo(side);
            if (!found || distance < best) {
                found = true;
                best = distance;
                q = nearest;
            }
        }
        // For a polyline along the x axis and side (5, 3), c is (5, 0). A result passing (5, 2)
        // gives 3 * 2 = 6 and is accepted; one passing (5, -2) gives -6 and is not.
        return found ? (side - c).dotProduct(q - c) >= 0.0 : undecided;
    };
    TbArray<void*> scratch;
    // The library's own choice of side comes first. An undecided check accepts it here, but
    // rejects the other side further down, where that result is only a substitute for a failed
    // offset.
    if (imp->getOffsetCurvesEx(dist, scratch, side, false, false) == Kcad::eOk) {
        if (onSide(scratch, true)) {
            curves.append(scratch);
            return Kcad::eOk;
        }
        deleteAll(scratch);
        // The first result was on the wrong side, so the opposite one is taken without a further
        // check.
        return imp->getOffsetCurvesEx(dist, curves, side, true, false);
    }
    deleteAll(scratch);
    if (imp->getOffsetCurvesEx(dist, scratch, side, true, false) == Kcad::eOk && onSide(scratch, false)) {
        curves.append(scratch);
        return Kcad::eOk;
    }
    deleteAll(scratch);
    return Kcad::eInvalidInput;
}

Kcad::ErrorStatus TbDbPolyline::getSplitCurves(const TbArray<double>& params, TbArray<void*>& curves) const
{
    assertReadEnabled();
    // The last argument leaves out the height lookup along this polyline.
    return polylineImp()->getSplitCurves(params, curves, false);
}

Kcad::ErrorStatus TbDbPolyline::getSplitCurves(const TbArray<TbGePoint3d>& points, TbArray<void*>& curves) const
{
    assertReadEnabled();
    return polylineImp()->getSplitCurves(points, curves, false);
}
