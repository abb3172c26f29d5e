// Geometry of the lightweight polyline that follows its arcs: the point list, extents, sampling,
// area, explode, grips, mirror and snap points. Everything works in the polyline's own plane on the
// x and y of the vertices; results carry z 0 unless said otherwise.
#include "curvelib/TbGePolyline2d.h"
#include "database/curves/TbDbPolyline.h"
#include "database/curves/TbDbPolylineImp.h"

#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbLine.h"
#include "foundation/KvBase.h"
#include "foundation/KvT.h"
#include "geometry/facade/KvTDrawing.h"
#include "geometry/facade/TbGeBoundBlock2d.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeContext.h"
#include "geometry/facade/TbGeInterval.h"
#include "geometry/facade/TbGeLine2d.h"
#include "geometry/facade/TbGeMatrix2d.h"

#include <cmath>
#include <memory>

namespace {

// Answers geometric questions about a polyline and edits its shape, where each vertex carries the
// bulge of the segment leaving it: the tangent of a quarter of the arc's sweep, 0 for a straight
// one. The public methods check read or write access, then forward to the implementation, which
// works on the shared vertex list and the closed flag. Area, sampling and middle snaps go through
// GetData, which merges repeated points; extents and explode walk the raw vertices with
// numSegments and GetSegmentArc. Grip moves and Mirror write to the vertices and refit bulges
// through three points of the arc.
constexpr double kTol = KvBase::kDblEpsilon;

bool sameXY(const TbGePoint2d& a, const TbGePoint2d& b)
{
    return KvT::IsEqual(a.x, b.x, kTol) && KvT::IsEqual(a.y, b.y, kTol);
}

TbGePoint3d flat(const TbGePoint2d& point)
{
    return TbGePoint3d(point.x, point.y, 0.0);
}

// An angle brought into [0, 2pi]: a value above 2pi is reduced, a negative one turned up.
double intoTurn(double angle)
{
    // The test is strict, so exactly 2pi stays 2pi and a full circle from 0 to 2pi does not shrink
    // to nothing. 5pi/2 becomes pi/2.
    if (angle > KvBase::k2PI)
        return std::fmod(angle, KvBase::k2PI);
    // fmod keeps the sign of its first argument, so the remainder is in (-2pi, 0] and adding a
    // turn brings it into range: -pi/2 becomes 3pi/2.
    if (angle < 0.0)
        return KvBase::k2PI + std::fmod(angle, KvBase::k2PI);
    return angle;
}

// The arc's point at the middle of its parameter interval.
TbGePoint2d arcMiddle(const TbGeCircArc2d& arc)
{
    TbGeInterval interval;
    arc.getInterval(interval);
    return arc.evalPoint((interval.lowerBound + interval.upperBound) * 0.5);
}

} // namespace

// ---- The implementation's geometry --------------------------------------------------------------

void TbDbPolylineImp::GetData_AddPoint(
    TbArray<TbGePoint2d>& points, TbGeKnotVector& bulges, const TbGePoint2d& point, double bulge, double pointTolerance)
{
    // A tolerance of 1e-8 or less counts as not given and leaves the default TbGeTol in force.
    TbGeTol tol;
    if (pointTolerance > 1e-8) {
        tol.equalPoint = pointTolerance;
        tol.equalVector = pointTolerance;
    }
    const int count = points.length();
    // A repeated point keeps the position already stored but takes the newer bulge, because the
    // segment that leaves the merged point is the one of the later vertex. With (0,0), then (0,0)
    // with bulge 1, then (2,0), the list holds (0,0) with bulge 1 and (2,0).
    if (count > 0 && point.isEqualTo(points[count - 1], tol)) {
        bulges[count - 1] = bulge;
        return;
    }
    points.append(point);
    bulges.append(bulge);
}

// Appends to the caller's lists without clearing them, keeping one bulge for each point. False
// means that fewer than two points were added; a lone point may still have been appended when all
// vertices merged into one.
bool TbDbPolylineImp::GetData(
    TbArray<TbGePoint2d>& points, TbGeKnotVector& bulges, double arcTolerance, double pointTolerance) const
{
    const size_t count = m_vertices.size();
    if (count < 2)
        return false;
    const bool closed = getStateFlag(kPolylineClosed);
    const int first = points.length();
    for (size_t i = 0; i < count; ++i) {
        const stuPoint& vertex = m_vertices[i];
        const TbGePoint2d point = vertex.point.convertXYPlanar2d();
        // The last vertex of an open polyline has no segment after it, so a bulge stored there is
        // dropped.
        const bool hasNext = i + 1 < count || closed;
        double bulge = 0.0;
        if (vertex.hasBulge() && hasNext
            && !sameXY(point, m_vertices[(i + 1) % count].point.convertXYPlanar2d()))
            bulge = vertex.bulge;
        GetData_AddPoint(points, bulges, point, bulge, pointTolerance);
    }
    // Repeating the first vertex turns the closing segment into an ordinary pair, so callers can
    // run from i to i + 1 without wrapping. If the last vertex already lies on the first, the two
    // merge and no pair of zero length is added.
    if (closed)
        GetData_AddPoint(points, bulges, m_vertices.front().point.convertXYPlanar2d(), 0.0, pointTolerance);

    // Flattening waits until all points are merged, because each arc is rebuilt from the final
    // neighbours. Counting from first leaves alone what the caller had in the lists before.
    if (arcTolerance > 1e-7 && points.length() - first >= 2) {
        for (int i = first; i + 1 < points.length(); ++i) {
            if (KvT::IsEqual(bulges[i], 0.0, kTol))
                continue;
            const TbGeCircArc2d arc(points[i], points[i + 1], bulges[i], false);
            // The tolerance is compared with an angle in radians, not with a length. Clearing the
            // bulge turns the arc into its chord.
            if (arcTolerance > GetArcBlueAngle(arc))
                bulges[i] = 0.0;
        }
    }
    return points.length() - first > 1;
}

// Gives the arc's end directions as angles from the x axis, in counterclockwise order whatever way
// the arc runs. Since both are brought into one turn separately, from may exceed to: 7pi/4 and
// 9pi/4 come out as 7pi/4 and pi/4.
void TbDbPolylineImp::GetArcCcwAngles(const TbGeCircArc2d& arc, double& from, double& to)
{
    const double reference = arc.refVec().angle();
    // A clockwise arc's own angles grow the other way from its reference vector, so they are
    // subtracted and the ends change places. With the reference at pi/2 and the arc running from 0
    // to pi/2, from is 0 and to is pi/2.
    if (arc.isClockWise()) {
        from = reference - arc.endAng();
        to = reference - arc.startAng();
    } else {
        from = arc.startAng() + reference;
        to = arc.endAng() + reference;
    }
    from = intoTurn(from);
    to = intoTurn(to);
}

double TbDbPolylineImp::GetArcBlueAngle(const TbGeCircArc2d& arc)
{
    double from = 0.0;
    double to = 0.0;
    GetArcCcwAngles(arc, from, to);
    return std::fabs(to - from);
}

size_t TbDbPolylineImp::numSegments() const
{
    const size_t count = m_vertices.size();
    if (count < 2)
        return 0;
    // Closing adds the segment from the last vertex to the first: four vertices make three
    // segments open and four closed.
    return getStateFlag(kPolylineClosed) ? count : count - 1;
}

// False has two meanings, a straight segment or a bulged one whose ends coincide, and arc is then
// left unchanged. The index wraps from the last vertex to the first without looking at the closed
// flag, so callers must keep i below numSegments.
bool TbDbPolylineImp::GetSegmentArc(size_t i, TbGeCircArc2d& arc) const
{
    const stuPoint& vertex = m_vertices[i];
    if (!vertex.hasBulge())
        return false;
    const TbGePoint2d start = vertex.point.convertXYPlanar2d();
    const TbGePoint2d end = m_vertices[(i + 1) % m_vertices.size()].point.convertXYPlanar2d();
    if (sameXY(start, end))
        return false;
    arc = TbGeCircArc2d(start, end, vertex.bulge, false);
    return true;
}

Kcad::ErrorStatus TbDbPolylineImp::getGeomExtents(TbDbExtents& box) const
{
    const size_t segments = numSegments();
    if (segments == 0)
        return Kcad::eInvalidInput;
    // Starting from the first vertex lets each straight segment add only its end.
    TbDbExtents result(flat(m_vertices.front().point.convertXYPlanar2d()), flat(m_vertices.front().point.convertXYPlanar2d()));
    for (size_t i = 0; i < segments; ++i) {
        TbGeCircArc2d arc;
        if (GetSegmentArc(i, arc)) {
            // An arc can reach beyond its chord, so its own bounds are needed: from (0,0) to (2,0)
            // with bulge 1 it passes through (1,-1), which neither vertex shows. A bulged segment
            // with coincident ends adds nothing, as its point is already in the box.
            const TbGeBoundBlock2d block = arc.orthoBoundBlock();
            result.addPoint(TbGePoint3d(block.minX(), block.minY(), 0.0));
            result.addPoint(TbGePoint3d(block.maxX(), block.maxY(), 0.0));
        } else if (!m_vertices[i].hasBulge()) {
            result.addPoint(flat(m_vertices[(i + 1) % m_vertices.size()].point.convertXYPlanar2d()));
        }
    }
    // The box is assigned only on success, so a failed call leaves the caller's value as it was.
    box = result;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPolylineImp::getSamplePoints(double approx, TbArray<TbGePoint3d>& out, TbArray<double>&) const
{
    TbArray<TbGePoint2d> points;
    TbGeKnotVector bulges;
    if (!GetData(points, bulges))
        return Kcad::eNotApplicable;
    const int count = points.length();
    for (int i = 0; i < count; ++i) {
        // Each segment contributes its start and leaves its end to the next one, so joints are not
        // doubled; the last point is added by itself. Testing for the last index first also keeps
        // points[i + 1] within the list.
        if (i == count - 1 || KvT::IsEqual(bulges[i], 0.0, kTol)) {
            out.append(flat(points[i]));
            continue;
        }
        if (sameXY(points[i], points[i + 1]))
            continue;
        const TbGeCircArc2d arc(points[i], points[i + 1], bulges[i], false);
        TbArray<TbGePoint2d> samples;
        TbArray<double> params;
        arc.getSamplePoints(approx, samples, params);
        const int n = samples.length();
        if (n < 2)
            continue;
        // The arc may deliver its samples from either end. If they do not begin at this segment's
        // start they are read backwards, and in both cases the sample at the segment's end is left
        // out.
        if (samples[0].isEqualTo(points[i])) {
            for (int k = 0; k + 1 < n; ++k)
                out.append(flat(samples[k]));
        } else {
            for (int k = n - 1; k >= 1; --k)
                out.append(flat(samples[k]));
        }
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPolylineImp::getArea(double& area) const
{
    area = 0.0;
    TbArray<TbGePoint2d> points;
    TbGeKnotVector bulges;
    if (!GetData(points, bulges) || points.length() <= 1)
        return Kcad::eNotApplicable;
    const TbGePoint2d origin = points[0];
    // Trapezoids against the horizontal through the first point, less each arc's segment between arc
    // and chord (signed with the bulge).
    double sum = 0.0;
    const int count = points.length();
    for (int i = 1; i < count; ++i) {
        const TbGePoint2d& a = points[i - 1];
        const TbGePoint2d& b = points[i];
        // Heights are taken from the first point, so the sum is signed by direction and loops
        // running opposite ways cancel.
        sum += (b.x - a.x) * 0.5 * ((a.y - origin.y) + (b.y - origin.y));
        const double bulge = bulges[i - 1];
        if (!KvT::IsEqual(bulge, 0.0, kTol)) {
            const double chord = a.distanceTo(b);
            // For bulge 1 and chord 2 the radius is (1 + 1) * 2 / 4 = 1 and the sweep is pi, so
            // pi/2 is subtracted, the area of the half disc. A negative bulge makes the sweep
            // negative and the term changes sign, while the radius enters only as a square.
            const double radius = (1.0 / bulge + bulge) * chord * 0.25;
            const double sweep = 4.0 * std::atan(bulge);
            sum -= (radius * 0.5 * radius) * (sweep - std::sin(sweep));
        }
    }
    // An open polyline is closed by the straight chord back to its first point, so that the area does
    // not depend on where the polyline lies.
    const TbGePoint2d& last = points[count - 1];
    // The first point has height 0, so only the last point's height appears. For (0,0), (2,0),
    // (2,2) this term is -2 and the area 2; for a closed polyline the last point is already back
    // at the start and the term vanishes.
    sum += (origin.x - last.x) * 0.5 * (last.y - origin.y);
    area = std::fabs(sum);
    return Kcad::eOk;
}

// Fills the array with newly allocated TbDbArc and TbDbLine objects as untyped pointers, which the
// caller has to take over. Earlier entries are dropped from the array, not deleted.
Kcad::ErrorStatus TbDbPolylineImp::explode(TbArray<void*>& entities) const
{
    entities.setLogicalLength(0);
    const size_t segments = numSegments();
    for (size_t i = 0; i < segments; ++i) {
        TbGeCircArc2d arc;
        if (GetSegmentArc(i, arc)) {
            double from = 0.0;
            double to = 0.0;
            // TbDbArc is given two angles and no direction, so a clockwise segment must be passed
            // with its ends exchanged.
            GetArcCcwAngles(arc, from, to);
            entities.append(new TbDbArc(flat(arc.center()), arc.radius(), from, to));
        } else {
            // A bulged segment whose ends coincide also arrives here and becomes a line of zero
            // length.
            entities.append(new TbDbLine(flat(m_vertices[i].point.convertXYPlanar2d()),
                flat(m_vertices[(i + 1) % m_vertices.size()].point.convertXYPlanar2d())));
        }
    }
    return entities.isEmpty() ? Kcad::eInvalidInput : Kcad::eOk;
}

// The order is the contract with moveGripPointsAt: the first vertex, then for each later vertex
// the middle of the arc leading to it, if there is one, and the vertex itself. With three vertices
// and an arc first, grip 1 is the arc's middle and grip 2 the second vertex.
Kcad::ErrorStatus TbDbPolylineImp::getGripPoints(TbArray<TbGePoint3d>& points) const
{
    if (m_vertices.size() < 2)
        return Kcad::eOk;
    points.append(flat(m_vertices.front().point.convertXYPlanar2d()));
    for (size_t i = 1; i < m_vertices.size(); ++i) {
        const stuPoint& previous = m_vertices[i - 1];
        const TbGePoint2d point = m_vertices[i].point.convertXYPlanar2d();
        if (previous.hasBulge()) {
            TbGePoint2d middle;
            KvT::GetAtArcCenPt(previous.point.convertXYPlanar2d(), point, previous.bulge, middle);
            points.append(flat(middle));
        }
        points.append(flat(point));
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPolylineImp::moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset)
{
    const size_t count = m_vertices.size();
    if (count < 2 || indices.isEmpty() || offset.isZeroLength(TbGeContext::gTol))
        return Kcad::eOk;
    const TbGeVector2d move(offset.x, offset.y);
    // Reads the live vertices, so a middle has to be computed before the vertex next to it is
    // moved.
    const auto at = [this](size_t i) { return m_vertices[i].point.convertXYPlanar2d(); };
    const auto middleOf = [&](size_t i) {
        TbGePoint2d middle;
        KvT::GetAtArcCenPt(at(i), at(i + 1), m_vertices[i].bulge, middle);
        return middle;
    };
    const auto setBulge = [this](size_t i, double bulge) {
        stuPoint& vertex = m_vertices[i];
        vertex = CreateData(vertex.point, bulge, vertex.startWidth, vertex.endWidth);
    };

    // Walk the grips in the order getGripPoints lists them.
    int grip = indices[0];
    if (grip < 0)
        return Kcad::eOk;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && m_vertices[i - 1].hasBulge()) {
            if (grip == 0) {
                double bulge = 0.0;
                // Dragging the middle keeps both ends and changes only the bulge. Between (0,0)
                // and (2,0), moving the middle from (1,-1) to (1,-0.5) takes the bulge from 1 to
                // 0.5.
                KvT::GetArcBulge(at(i - 1), middleOf(i - 1) + move, at(i), bulge);
                setBulge(i - 1, bulge);
                return Kcad::eOk;
            }
            --grip;
        }
        if (grip == 0) {
            const TbGePoint2d moved = at(i) + move;
            // The arcs on both sides are refitted through their old middles and the moved vertex,
            // so they bend to follow it while their middle grips stay on the curve.
            if (i > 0 && m_vertices[i - 1].hasBulge()) {
                double bulge = 0.0;
                KvT::GetArcBulge(at(i - 1), middleOf(i - 1), moved, bulge);
                setBulge(i - 1, bulge);
            }
            if (i + 1 < count && m_vertices[i].hasBulge()) {
                double bulge = 0.0;
                KvT::GetArcBulge(moved, middleOf(i), at(i + 1), bulge);
                setBulge(i, bulge);
            }
            // The position is written last, because both refits above still need the old one.
            m_vertices[i].point.x = moved.x;
            m_vertices[i].point.y = moved.y;
            return Kcad::eOk;
        }
        --grip;
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPolylineImp::Mirror(const TbGePoint3d& a, const TbGePoint3d& b)
{
    const size_t count = m_vertices.size();
    if (count < 2 || a.isEqualTo(b, TbGeContext::gTol))
        return Kcad::eInvalidInput;
    const TbGeMatrix2d mirror = TbGeMatrix2d::mirroring(TbGeLine2d(a.convertXYPlanar2d(), b.convertXYPlanar2d()));
    // Each arc runs to the next vertex as it was before mirroring; the last vertex's arc runs to the
    // first vertex whether or not the polyline is closed.
    const std::vector<stuPoint> original = m_vertices;
    // The copy matters most for the last vertex, whose arc ends at vertex 0, already mirrored by
    // then.
    for (size_t i = 0; i < count; ++i) {
        stuPoint& vertex = m_vertices[i];
        const TbGePoint2d start = original[i].point.convertXYPlanar2d();
        const TbGePoint2d end = original[(i + 1) % count].point.convertXYPlanar2d();
        if (vertex.hasBulge() && !sameXY(start, end)) {
            TbGePoint2d middle;
            KvT::GetAtArcCenPt(start, end, vertex.bulge, middle);
            double bulge = 0.0;
            // Reflection reverses the sense of an arc, so the bulge is fitted again from the
            // mirrored points. An arc from (0,0) to (2,0) through (1,-1), mirrored in the x axis,
            // passes through (1,1) and its bulge goes from 1 to -1.
            KvT::GetArcBulge(mirror * start, mirror * middle, mirror * end, bulge);
            vertex = CreateData(vertex.point, bulge, vertex.startWidth, vertex.endWidth);
        }
        const TbGePoint2d mirrored = mirror * start;
        vertex.point.x = mirrored.x;
        vertex.point.y = mirrored.y;
    }
    return Kcad::eOk;
}

// Appends the snap points for one mode. Finding none, or getting a mode not handled here, still
// returns eOk, so callers must look at the array.
Kcad::ErrorStatus TbDbPolylineImp::getOsnapPoints(
    int mode, const TbGePoint3d& pick, const TbGePoint3d& last, TbArray<TbGePoint3d>& out) const
{
    if (mode == TbDb::kOsModeEnd) {
        for (const stuPoint& vertex : m_vertices)
            out.append(flat(vertex.point.convertXYPlanar2d()));
    } else if (mode == TbDb::kOsModeMid) {
        TbArray<TbGePoint2d> points;
        TbGeKnotVector bulges;
        // The result can be ignored: on failure the list holds at most one point and the loop does
        // not run.
        GetData(points, bulges);
        for (int i = 0; i + 1 < points.length(); ++i) {
            const TbGePoint2d& a = points[i];
            const TbGePoint2d& b = points[i + 1];
            if (KvT::IsEqual(bulges[i], 0.0, kTol) || sameXY(a, b))
                out.append(TbGePoint3d((a.x + b.x) * 0.5, (a.y + b.y) * 0.5, 0.0));
            else
                out.append(flat(arcMiddle(TbGeCircArc2d(a, b, bulges[i], false))));
        }
    } else if (mode == TbDb::kOsModeNear) {
        TbGePoint3d nearest;
        if (getClosestPointTo(pick, nearest, false) == Kcad::eOk)
            out.append(nearest);
    } else if (mode == TbDb::kOsModePerp) {
        // The foot counts when the line from it to the last point is square to the curve there.
        TbGePoint3d foot;
        double param = 0.0;
        // Declared outside the call so that whatever it comes to hold lives as long as curve is
        // used.
        std::unique_ptr<TbGePolyline2d> own;
        const TbGePolyline2d* curve = GetTempTbGeObject(own);
        if (curve == nullptr || getClosestPointTo(last, foot, false) != Kcad::eOk || !paramAtPoint(foot, param))
            return Kcad::eOk;
        bool ok = false;
        const TbGeVector2d tangent = curve->getFirstDeriv(param, &ok);
        const TbGeVector2d toLast = last.convertXYPlanar2d() - foot.convertXYPlanar2d();
        // The nearest point can be an end or a corner, where the connecting line need not be
        // square. On the line (0,0) to (2,0), the last point (1,1) gives the foot (1,0) at a right
        // angle, while (3,1) gives (2,0) at 45 degrees and no snap. A last point on the curve has
        // no direction to test and is rejected.
        if (ok && !tangent.isZeroLength() && !toLast.isZeroLength()
            && KvT::IsEqual(tangent.angleTo(toLast), KvBase::kPIDiv2, kTol))
            out.append(foot);
    }
    return Kcad::eOk;
}

// ---- The public operations ------------------------------------------------------------------------

Kcad::ErrorStatus TbDbPolyline::getGeomExtents(TbDbExtents& box, bool useCache) const
{
    assertReadEnabled();
    TbDbPolylineImp* imp = polylineImp();
    // The computation is handed over as a callback, so the cache helper stands between the caller
    // and the walk over the segments.
    return imp->ExtentsCache_getGeomExtents(
        box, useCache, [imp](TbDbExtents& result) { return imp->getGeomExtents(result); });
}

Kcad::ErrorStatus TbDbPolyline::getArea(double& area) const
{
    assertReadEnabled();
    return polylineImp()->getArea(area);
}

Kcad::ErrorStatus TbDbPolyline::getSamplePoints(
    double approxEps, TbArray<TbGePoint3d>& points, TbArray<double>& params) const
{
    assertReadEnabled();
    return polylineImp()->getSamplePoints(approxEps, points, params);
}

Kcad::ErrorStatus TbDbPolyline::explode(TbArray<void*>& pieces) const
{
    assertReadEnabled();
    return polylineImp()->explode(pieces);
}

Kcad::ErrorStatus TbDbPolyline::getGripPoints(TbArray<TbGePoint3d>& points, TbArray<int>&, TbArray<int>&) const
{
    assertReadEnabled();
    return polylineImp()->getGripPoints(points);
}

Kcad::ErrorStatus TbDbPolyline::moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset)
{
    // Write access is demanded before the arguments are examined, so even a zero offset needs the
    // object open for writing.
    assertWriteEnabled();
    return polylineImp()->moveGripPointsAt(indices, offset);
}

Kcad::ErrorStatus TbDbPolyline::Mirror(TbGePoint3d first, TbGePoint3d second)
{
    assertWriteEnabled();
    return polylineImp()->Mirror(first, second);
}

Kcad::ErrorStatus TbDbPolyline::getOsnapPoints(TbDb::OsnapMode mode, int, const TbGePoint3d& pickPoint,
    const TbGePoint3d& lastPoint, const TbGeMatrix3d&, TbArray<TbGePoint3d>& snapPoints, TbArray<int>&) const
{
    assertReadEnabled();
    // The mode is passed on as a plain int and compared there with the TbDb enumerators; the
    // unnamed parameters play no part in the result.
    return polylineImp()->getOsnapPoints(static_cast<int>(mode), pickPoint, lastPoint, snapPoints);
}
