/*
 * Keeps the vertex records of a polyline, finds its crossings with lines, arcs and other
 * polylines, and writes and reads its record. The polyline overload of intersectWith turns each
 * own segment into a line or a widened arc and hands it to the other polyline's line or arc
 * overload, so the operands swap roles there. Those overloads walk segments built by
 * GetIntersectSegment and append flat points after the ones the caller already has. CreateData
 * settles which values a vertex carries, and that kind drives the layout used by dwgOutFields and
 * dwgInFields. The temporary curve in the side tables and the kept extents depend on the vertices,
 * so code that edits m_vertices directly has to call modified afterwards.
 */
#include "database/curves/TbDbPolylineImp.h"
#include "database/core/TbDbDwgFiler.h"

#include "curvelib/TbGePolyline2d.h"
#include "database/core/ArxData.h"
#include "database/core/KvToolFunctions.h"
#include "database/curves/VUVAZAHelp.h"
#include "database/curves/XXXCDWGToGeo.h"
#include "database/entities/TbDbEntityIntersetWith.h"
#include "database/entities/TbDbLine.h"
#include "foundation/KvBase.h"
#include "foundation/KvT.h"
#include "geometry/facade/CKvGeometry.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeContext.h"
#include "geometry/facade/TbGeLine2d.h"
#include "geometry/facade/TbGeLineSeg2d.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Appends point unless it repeats the last point this routine appended (from index existing on): a
// crossing at the vertex two segments share is found on both and reported once.
void appendOnce(TbArray<TbGePoint3d>& points, int existing, const TbGePoint3d& point)
{
    // Points before existing belong to the caller and are not compared, so a crossing equal to one
    // of those is still added and still makes the routine report success.
    if (points.length() > existing && points[points.length() - 1].isEqualTo(point, TbGeContext::gTol))
        return;
    points.append(point);
}

// The segment from start to end lengthened at both ends by the intersection tolerance.
TbGeLineSeg2d lengthened(const TbGePoint2d& start, const TbGePoint2d& end)
{
    // The unit direction is scaled to the tolerance, so a crossing that rounding puts just past an
    // end is still found on the bounded segment.
    const TbGeVector2d along = (end - start).normal() * TbDbEntityIntersetWith::s_dIntersectTol;
    return TbGeLineSeg2d(start - along, end + along);
}

// The mode of one segment: end segments extend as asked, the others only the argument.
TbDb::Intersect segmentMode(TbDb::Intersect mode, bool endSegment, bool argumentExtends)
{
    // For example, kExtendBoth on a middle segment with an extendable argument becomes kExtendArg,
    // and with an argument that cannot extend it becomes kOnBothOperands. The callers can then
    // test the returned mode alone.
    switch (mode) {
    case TbDb::kExtendThis:
        return endSegment ? TbDb::kExtendThis : TbDb::kOnBothOperands;
    case TbDb::kExtendArg:
        return argumentExtends ? TbDb::kExtendArg : TbDb::kOnBothOperands;
    case TbDb::kExtendBoth:
        if (endSegment)
            return argumentExtends ? TbDb::kExtendBoth : TbDb::kExtendThis;
        return argumentExtends ? TbDb::kExtendArg : TbDb::kOnBothOperands;
    default:
        return TbDb::kOnBothOperands;
    }
}

// The line routine takes points in space; putting both operands at z 0 makes them cross wherever
// their XY projections do, whatever z the vertices have.
TbGePoint3d flat(const TbGePoint2d& point)
{
    return TbGePoint3d(point.x, point.y, 0.0);
}

} // namespace

TbDbPolylineImp::TbDbPolylineImp(TbDbEntity* entity)
    : TbDbEntityImp(entity)
{
}

// The side table is keyed by this object's address. An entry left behind would leak its curve and
// could be taken for that of a later polyline created at the same address.
TbDbPolylineImp::~TbDbPolylineImp()
{
    FreeAllData();
}

TbDbPolylineImp::stuPoint TbDbPolylineImp::CreateData(
    const TbGePoint3d& point, double bulge, double startWidth, double endWidth)
{
    stuPoint record;
    record.point = point;
    // Widths of at most 1e-5 at both ends are none at all.
    const bool widths = startWidth > 1e-5 || endWidth > 1e-5;
    const bool hasBulge = !KvT::IsEqual(bulge, 0.0, KvBase::kDblEpsilon);
    if (hasBulge)
        record.bulge = bulge;
    if (widths) {
        record.startWidth = std::max(startWidth, 0.0);
        record.endWidth = std::max(endWidth, 0.0);
    }
    // The kind is what hasBulge and hasWidths test later, so it has to agree with the values
    // stored above; changing a bulge or width in place without the kind would lose it when the
    // record is written.
    record.kind = hasBulge ? (widths ? kBulgeWidthPoint : kBulgePoint) : (widths ? kWidthPoint : kPoint);
    return record;
}

// The copy lives on the heap and is independent of m_vertices, so it survives changes to the
// polyline.
TbDbPolylineImp::stuPoint* TbDbPolylineImp::CopyData(const stuPoint* record)
{
    return record != nullptr ? new stuPoint(*record) : nullptr;
}

// Meant for copies from CopyData alone: pointers returned by GetData or GetEndData point into the
// vector, and deleting one would corrupt the heap.
void TbDbPolylineImp::FreeData(stuPoint*& record)
{
    delete record;
    record = nullptr;
}

void TbDbPolylineImp::FreeAllData()
{
    m_vertices.clear();
    modified();
}

// The pointer goes stale once the vector grows or is cleared, so it must not be held across such a
// change. Writing through it leaves the caches as they are until modified is called.
TbDbPolylineImp::stuPoint* TbDbPolylineImp::GetData(unsigned index)
{
    return index < m_vertices.size() ? &m_vertices[index] : nullptr;
}

const TbDbPolylineImp::stuPoint* TbDbPolylineImp::GetData(unsigned index) const
{
    return index < m_vertices.size() ? &m_vertices[index] : nullptr;
}

TbDbPolylineImp::stuPoint* TbDbPolylineImp::GetEndData()
{
    return m_vertices.empty() ? nullptr : &m_vertices.back();
}

TbDbPolylineImp::stuPoint* TbDbPolylineImp::GetDataEx(unsigned index, stuPoint*& previous)
{
    stuPoint* record = GetData(index);
    previous = record != nullptr && index > 0 ? &m_vertices[index - 1] : nullptr;
    return record;
}

void TbDbPolylineImp::modified()
{
    ArxData* arx = ArxData::Instance();
    // Without side tables there is no cached curve to drop, but the extents still have to be
    // forgotten below.
    if (arx->sideTables != nullptr) {
        auto& curves = arx->sideTables->polylineCurves;
        const auto found = curves.find(this);
        if (found != curves.end()) {
            // The table holds plain pointers, so erasing the entry alone would leak the curve. A
            // curve pointer taken from the cache earlier dangles from here on.
            delete found->second;
            curves.erase(found);
        }
    }
    ExtentsCache_discard();
}

void TbDbPolylineImp::ResolveWidths(double& startWidth, double& endWidth) const
{
    const double constant = m_constantWidth;
    if (constant <= 0.0)
        return;
    // The comparison with -1 is exact and each width is resolved on its own: with a constant width
    // of 2, the pair (-1, 0.5) becomes (2, 0.5) and (-1, -1) becomes (2, 2). Without a constant
    // width above 0 the -1 stays.
    if (startWidth == -1.0) {
        startWidth = constant;
        if (endWidth == -1.0)
            endWidth = constant;
    } else if (endWidth == -1.0) {
        endWidth = constant;
    }
}

// Works from distances alone, which is enough only because the point is already known to lie on
// the line through start and end; a point off that line could pass the first test.
bool TbDbPolylineImp::IsAddIntersectPoint(bool isFirst, bool isLast, const TbGePoint2d& point, const TbGePoint2d& start,
    const TbGePoint2d& end, int extendBits, bool forThis)
{
    const double length = start.distanceTo(end);
    const double toStart = point.distanceTo(start);
    const double toEnd = point.distanceTo(end);
    const double tie = KvBase::kDblEpsilon;
    // On a segment from 0 to 10, a point at 4 has distances 4 and 6 and passes. A point at 12 has
    // 12 and 2, fails here, and counts only if the segment is last and its end is open.
    if (toStart <= length + tie && toEnd <= length + tie)
        return true;
    const int startBit = forThis ? 1 : 4;
    const int endBit = forThis ? 2 : 8;
    const bool startOpen = (extendBits & startBit) != 0;
    const bool endOpen = (extendBits & endBit) != 0;
    // A lone segment open at both ends accepts its whole line, so the side on which the point lies
    // no longer matters.
    if (startOpen && endOpen && isFirst && isLast)
        return true;
    // Past the segment, the nearer end tells which side the point lies on.
    if (isFirst && startOpen && toStart < toEnd)
        return true;
    return isLast && endOpen && toStart > toEnd;
}

bool TbDbPolylineImp::IsAddIntersectPoint(bool isFirst, bool isLast, const TbGePoint3d& point, const TbGePoint3d& start,
    const TbGePoint3d& end, int extendBits, bool forThis)
{
    return IsAddIntersectPoint(isFirst, isLast, point.convertXYPlanar2d(), start.convertXYPlanar2d(),
        end.convertXYPlanar2d(), extendBits, forThis);
}

TbGeCircArc2d TbDbPolylineImp::GetIntersetArc(const TbGePoint2d& start, const TbGePoint2d& end, double bulge)
{
    const TbGeCircArc2d arc(start, end, bulge, false);
    double from = 0.0;
    double to = 0.0;
    // The angles come back counter-clockwise whatever the sign of the bulge, so the arc built
    // below runs one way for both turning directions.
    GetArcCcwAngles(arc, from, to);
    // An arc from 350 to 10 degrees becomes 350 to 370, a sweep of 20. Left as it was, the range
    // would run backwards and widening would move its ends the wrong way.
    if (to < from)
        to += 2.0 * std::numbers::pi; // the arc passes angle 0
    const double widen = TbDbEntityIntersetWith::s_dAngIntersectTol;
    return TbGeCircArc2d(arc.center(), arc.radius(), from - widen, to + widen, TbGeVector2d(1.0, 0.0), false);
}

bool TbDbPolylineImp::IsAtVertex(const TbGePoint2d& point, const TbGePoint2d& a, const TbGePoint2d& b)
{
    return point.isEqualTo(a, TbGeContext::gTol) || point.isEqualTo(b, TbGeContext::gTol);
}

TbDbPolylineImp::Segment TbDbPolylineImp::GetIntersectSegment(size_t i, size_t segments) const
{
    Segment segment;
    segment.start = m_vertices[i].point.convertXYPlanar2d();
    // The remainder brings the closing segment back to the first vertex: with four vertices,
    // segment 3 runs from vertex 3 to vertex 0.
    segment.end = m_vertices[(i + 1) % m_vertices.size()].point.convertXYPlanar2d();
    segment.bulge = m_vertices[i].bulge;
    TbGeCircArc2d arc;
    segment.arc = GetSegmentArc(i, arc);
    // A closed polyline has no free ends, so none of its segments is marked first or last and none
    // gets extended, whatever the mode asks.
    const bool open = !getStateFlag(kPolylineClosed);
    segment.first = open && i == 0;
    segment.last = open && i + 1 == segments;
    return segment;
}

Kcad::ErrorStatus TbDbPolylineImp::intersectWith(const TbDbLine* line, TbDb::Intersect mode,
    TbArray<TbGePoint3d>& points, int, int, bool self, bool lineStartOpen, bool lineEndOpen, int extendBits) const
{
    const size_t segments = numSegments();
    // The range test relies on the four modes being consecutive enumerators from kOnBothOperands
    // to kExtendBoth.
    if (line == nullptr || segments < 1 || mode < TbDb::kOnBothOperands || mode > TbDb::kExtendBoth)
        return Kcad::eInvalidInput;
    const int existing = points.length();
    const TbGePoint2d l1 = line->startPoint().convertXYPlanar2d();
    const TbGePoint2d l2 = line->endPoint().convertXYPlanar2d();
    const TbGeTol& tol = TbGeContext::gTol;
    // When the line is an inner segment of another polyline both flags are false, and segmentMode
    // then removes the argument's extension from the mode.
    const bool argumentExtends = lineStartOpen || lineEndOpen;
    const auto forArgument = [&](const TbGePoint2d& x) {
        return IsAddIntersectPoint(lineStartOpen, lineEndOpen, x, l1, l2, extendBits, false);
    };
    for (size_t i = 0; i < segments; ++i) {
        const Segment seg = GetIntersectSegment(i, segments);
        const TbDb::Intersect own = segmentMode(mode, seg.first || seg.last, argumentExtends);
        if (!seg.arc) {
            // Two straight segments sharing a vertex can meet nowhere else unless they overlap, so
            // the pair is skipped whole. This also skips the segment when it is compared with
            // itself.
            if (self && (IsAtVertex(l1, seg.start, seg.end) || IsAtVertex(l2, seg.start, seg.end)))
                continue;
            TbGePoint3d found;
            // The carriers' crossing under the mode; which extensions count is decided below.
            if (!CKvGeometry::intersecLineAndLine(flat(seg.start), flat(seg.end), flat(l1), flat(l2),
                    static_cast<CKvGeometry::Intersect>(own), found, 15))
                continue;
            const TbGePoint2d x = found.convertXYPlanar2d();
            const bool forThis = IsAddIntersectPoint(seg.first, seg.last, x, seg.start, seg.end, extendBits, true);
            // Each extended operand must confirm the point by its own bits: under kExtendBoth, a
            // point beyond the line's closed end is refused even if it lies on this segment. Under
            // kOnBothOperands the line routine has already limited both sides.
            const bool accepted = own == TbDb::kOnBothOperands || (own == TbDb::kExtendThis && forThis)
                || (own == TbDb::kExtendArg && forArgument(x)) || (own == TbDb::kExtendBoth && forArgument(x) && forThis);
            if (accepted)
                appendOnce(points, existing, flat(x));
            continue;
        }
        const TbGeCircArc2d widened = GetIntersetArc(seg.start, seg.end, seg.bulge);
        const TbGeCircArc2d circle(widened.center(), widened.radius());
        // An arc has no straight continuation, so extending it means using its full circle, and
        // only where the bit of its own free end is set.
        const bool extendable = (seg.first && (extendBits & 1) != 0) || (seg.last && (extendBits & 2) != 0);
        const TbGeLineSeg2d bounded = lengthened(l1, l2);
        const TbGeLine2d unbounded(l1, l2);
        int count = 0;
        TbGePoint2d found[2];
        const auto keep = [&](const TbGePoint2d& x) {
            // A line touching an arc at a shared vertex may cross that arc a second time, so only
            // the shared point is dropped and not the whole pair as for straight segments.
            if (!(self && IsAtVertex(x, l1, l2) && IsAtVertex(x, seg.start, seg.end)))
                appendOnce(points, existing, flat(x));
        };
        if (own == TbDb::kExtendThis && extendable) {
            if (circle.intersectWith(bounded, count, found[0], found[1], tol))
                for (int k = 0; k < count && k < 2; ++k)
                    keep(found[k]);
        } else if (own == TbDb::kExtendArg || own == TbDb::kExtendBoth) {
            // The line is unbounded here, so forArgument filters the results down to the ends that
            // are really open. Finding nothing in this branch ends the segment; the fallbacks
            // below serve only the bounded line against the widened arc.
            const TbGeCircArc2d& curve = own == TbDb::kExtendBoth && extendable ? circle : widened;
            if (curve.intersectWith(unbounded, count, found[0], found[1], tol))
                for (int k = 0; k < count && k < 2; ++k)
                    if (forArgument(found[k]))
                        keep(found[k]);
        } else if (widened.intersectWith(bounded, count, found[0], found[1], tol)) {
            for (int k = 0; k < count && k < 2; ++k)
                keep(found[k]);
        } else if (GetArcBlueAngle(TbGeCircArc2d(seg.start, seg.end, seg.bulge, false)) < std::numbers::pi / 180.0) {
            // A tiny arc the curve intersection gave up on: its chord.
            TbGePoint3d x;
            if (CKvGeometry::intersecLineAndLine(flat(seg.start), flat(seg.end), flat(l1), flat(l2),
                    CKvGeometry::kOnBothOperands, x, 15))
                keep(x.convertXYPlanar2d());
        } else if (std::fabs(seg.bulge) < 0.01) {
            // A flat arc: the line with the arc's circle, points on the arc kept at their nearest
            // place on it.
            TbArray<TbGePoint3d> onCircle;
            if (VUVAZAHelp::IntersectWith(l1, l2, widened.center(), widened.radius(), onCircle))
                for (int k = 0; k < onCircle.length(); ++k) {
                    const TbGePoint2d x = onCircle[k].convertXYPlanar2d();
                    const TbGePoint2d nearest = widened.closestPointTo(x);
                    // The circle may be met far from the arc; such a point lies well away from its
                    // nearest place on the arc and is dropped.
                    if (nearest.distanceTo(x) < 1e-6)
                        keep(nearest);
                }
        }
    }
    return points.length() > existing ? Kcad::eOk : Kcad::eInvalidInput;
}

// The argument arc is used as it comes and is not widened here; the polyline overload passes arcs
// that GetIntersetArc has already widened. Whether its full circle is used depends on the mode and
// arcOpen, not on bits 4 and 8.
Kcad::ErrorStatus TbDbPolylineImp::intersectWith(TbGeCircArc2d& arc, TbDb::Intersect mode, TbArray<TbGePoint3d>& points,
    int, int, bool self, bool arcOpen, int extendBits) const
{
    const size_t segments = numSegments();
    if (segments < 1 || mode < TbDb::kOnBothOperands || mode > TbDb::kExtendBoth)
        return Kcad::eInvalidInput;
    const int existing = points.length();
    const TbGePoint2d arcStart = arc.startPoint();
    const TbGePoint2d arcEnd = arc.endPoint();
    const TbGeCircArc2d argumentCircle(arc.center(), arc.radius());
    const TbGeTol& tol = TbGeContext::gTol;
    for (size_t i = 0; i < segments; ++i) {
        const Segment seg = GetIntersectSegment(i, segments);
        const bool endSegment = seg.first || seg.last;
        const bool ownBit = (seg.first && (extendBits & 1) != 0) || (seg.last && (extendBits & 2) != 0);
        // Whether this segment is taken extended (an infinite line, or the arc's full circle where
        // its own end bit is set) and whether the argument is its full circle.
        bool extended = false;
        bool full = false;
        switch (mode) {
        case TbDb::kExtendThis:
            extended = endSegment;
            break;
        case TbDb::kExtendArg:
            full = arcOpen;
            break;
        case TbDb::kExtendBoth:
            extended = endSegment;
            full = arcOpen;
            break;
        default:
            break;
        }
        const TbGeCircArc2d& argument = full ? argumentCircle : arc;
        int count = 0;
        TbGePoint2d found[2];
        bool met = false;
        bool infinite = false;
        if (!seg.arc) {
            infinite = extended;
            // An extended straight segment is intersected as an infinite line even when only one
            // of its ends is open; the test in the loop below then removes the points on a closed
            // side.
            met = infinite ? argument.intersectWith(TbGeLine2d(seg.start, seg.end), count, found[0], found[1], tol)
                           : argument.intersectWith(lengthened(seg.start, seg.end), count, found[0], found[1], tol);
        } else {
            const TbGeCircArc2d widened = GetIntersetArc(seg.start, seg.end, seg.bulge);
            // Points on a circle cannot be sorted into before and after the arc by distance, so
            // the bit is tested before the full circle is chosen instead of point by point
            // afterwards.
            const TbGeCircArc2d own = extended && ownBit ? TbGeCircArc2d(widened.center(), widened.radius()) : widened;
            met = own.intersectWith(argument, count, found[0], found[1], tol);
        }
        if (!met)
            continue;
        for (int k = 0; k < count && k < 2; ++k) {
            const TbGePoint2d& x = found[k];
            if (infinite && !IsAddIntersectPoint(seg.first, seg.last, x, seg.start, seg.end, extendBits, true))
                continue;
            if (self && IsAtVertex(x, arcStart, arcEnd) && IsAtVertex(x, seg.start, seg.end))
                continue;
            appendOnce(points, existing, flat(x));
        }
    }
    return points.length() > existing ? Kcad::eOk : Kcad::eInvalidInput;
}

Kcad::ErrorStatus TbDbPolylineImp::intersectWith(const TbDbPolylineImp* other, TbDb::Intersect mode,
    TbArray<TbGePoint3d>& points, int thisMarker, int otherMarker, int extendBits) const
{
    const size_t segments = numSegments();
    if (other == nullptr || segments < 1)
        return Kcad::eInvalidInput;
    // The other polyline runs the search as "this" and receives this one's segments as arguments.
    // Mode and bits must change sides with them: a request to extend this start, bit 1, has to
    // arrive as the argument's start, bit 4.
    const TbDb::Intersect reversedMode = Kv::ReverseIntersectType(mode);
    const int reversedBits = Kv::ReverseExtendDirection(extendBits);
    const bool self = other == this;
    TbArray<TbGePoint3d> found;
    for (size_t i = 0; i < segments; ++i) {
        const Segment seg = GetIntersectSegment(i, segments);
        if (seg.arc) {
            TbGeCircArc2d arc = GetIntersetArc(seg.start, seg.end, seg.bulge);
            // The status is ignored on purpose of the loop: a segment that meets nothing reports
            // eInvalidInput, which is ordinary here. Success is judged at the end by whether
            // points were added.
            other->intersectWith(
                arc, reversedMode, found, thisMarker, otherMarker, self, seg.first || seg.last, reversedBits);
        } else {
            // Only the polyline's free ends are passed as open, so an inner segment cannot be
            // prolonged through its neighbours.
            const TbDbLine line(flat(seg.start), flat(seg.end));
            other->intersectWith(
                &line, reversedMode, found, thisMarker, otherMarker, self, seg.first, seg.last, reversedBits);
        }
    }
    // A crossing two pairs of segments find (a polyline crossing itself) is reported once.
    const int existing = points.length();
    // In a self-intersection, segments 1 and 4 meet once as (1, 4) and again as (4, 1), far apart
    // in the list. Each point is therefore compared with all those added by this call, not just
    // with the last.
    for (int i = 0; i < found.length(); ++i) {
        bool seen = false;
        for (int k = existing; k < points.length() && !seen; ++k)
            seen = points[k].isEqualTo(found[i], TbGeContext::gTol);
        if (!seen)
            points.append(found[i]);
    }
    return points.length() > existing ? Kcad::eOk : Kcad::eInvalidInput;
}

// The field order here is a contract with dwgInFields. After the first failed write nothing more
// is written and that status is returned.
Kcad::ErrorStatus TbDbPolylineImp::dwgOutFields(TbDbDwgFiler* filer) const
{
    Kcad::ErrorStatus status = filer->writeInt8(getStateFlag(kPolylineClosed) ? 1 : 0);
    if (status == Kcad::eOk)
        status = filer->writeReal(m_constantWidth);
    if (status == Kcad::eOk)
        status = filer->writeReal(m_elevation);
    for (const stuPoint& vertex : m_vertices) {
        if (status != Kcad::eOk)
            return status;
        // The kind goes first because the reader needs it to know how much follows: 25 bytes for a
        // plain point, 33 with a bulge, 41 with widths and 49 with both.
        status = filer->writeInt8(vertex.kind);
        for (const double value : { vertex.point.x, vertex.point.y, vertex.point.z })
            if (status == Kcad::eOk)
                status = filer->writeReal(value);
        if (status == Kcad::eOk && vertex.hasBulge())
            status = filer->writeReal(vertex.bulge);
        if (status == Kcad::eOk && vertex.hasWidths()) {
            status = filer->writeReal(vertex.startWidth);
            if (status == Kcad::eOk)
                status = filer->writeReal(vertex.endWidth);
        }
    }
    // No vertex kind is 0, so a zero byte can end the list without a count being stored.
    if (status == Kcad::eOk)
        status = filer->writeInt8(0);
    // The reader makes the same version test; if the two differed, this integer would be left
    // unread or the next data taken for it.
    if (status == Kcad::eOk && filer->getEntityFileVersion() > 6)
        status = filer->writeInt(m_type);
    return status;
}

Kcad::ErrorStatus TbDbPolylineImp::dwgInFields(TbDbDwgFiler* filer)
{
    // Old vertices and caches go before the first read. If a later read fails, the polyline keeps
    // the vertices read up to then and does not get its former ones back.
    FreeAllData();
    signed char closed = 0;
    double constantWidth = 0.0;
    double elevation = 0.0;
    Kcad::ErrorStatus status = filer->readInt8(&closed);
    if (status == Kcad::eOk)
        status = filer->readReal(&constantWidth);
    if (status == Kcad::eOk)
        status = filer->readReal(&elevation);
    if (status != Kcad::eOk)
        return status;
    setStateFlag(kPolylineClosed, closed == 1);
    // Has to be set before the vertex loop, because ResolveWidths reads it for each vertex.
    m_constantWidth = static_cast<float>(constantWidth);
    m_elevation = static_cast<float>(elevation);
    // Every vertex takes at least 25 bytes of the record, so the stream's end bounds the loop.
    for (;;) {
        signed char kind = 0;
        if ((status = filer->readInt8(&kind)) != Kcad::eOk)
            return status;
        if (kind == 0)
            break;
        TbGePoint3d point;
        double bulge = 0.0;
        // Starting at -1 lets a vertex stored without widths take the constant width: with a
        // constant of 2, a kind 1 vertex becomes a width point of 2 and 2, and would be written
        // back as kind 2.
        double startWidth = -1.0;
        double endWidth = -1.0;
        for (double* value : { &point.x, &point.y, &point.z })
            if ((status = filer->readReal(value)) != Kcad::eOk)
                return status;
        // The kinds match the enum: 3 and 4 carry a bulge, 2 and 4 carry widths. The bulge is read
        // before the widths, as it was written.
        if (kind == 3 || kind == 4)
            if ((status = filer->readReal(&bulge)) != Kcad::eOk)
                return status;
        if (kind == 2 || kind == 4) {
            if ((status = filer->readReal(&startWidth)) != Kcad::eOk
                || (status = filer->readReal(&endWidth)) != Kcad::eOk)
                return status;
        }
        // An unknown kind drops its vertex; reading goes on with the next one.
        if (kind < 1 || kind > 4)
            continue;
        ResolveWidths(startWidth, endWidth);
        m_vertices.push_back(CreateData(point, bulge, startWidth, endWidth));
    }
    // For file versions up to 6 nothing is read and m_type keeps the value it had.
    if (filer->getEntityFileVersion() > 6) {
        int type = 0;
        if ((status = filer->readInt(&type)) != Kcad::eOk)
            return status;
        // Only the low byte is kept, as a signed value: 300 becomes 44 and 255 becomes -1.
        m_type = static_cast<int8_t>(type & 0xFF);
    }
    return Kcad::eOk;
}

