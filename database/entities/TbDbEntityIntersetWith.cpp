/*
 * Picks a routine for a pair of entities by comparing their class descriptors, then appends the
 * crossings to the caller's array. Arcs and circles are first turned into 2D circular arcs, either
 * bounded or full, so that the extension type is mostly settled by the shape chosen before the
 * geometry is asked. Pairs with a line and an arc or circle go through the two line-first
 * overloads, which share one helper. Whenever the two operands trade places, the type and the
 * extension bits are reversed with them.
 */
#include "database/entities/TbDbEntityIntersetWith.h"

#include "database/core/KvToolFunctions.h"
#include "database/curves/TbDbPolyline.h"
#include "database/curves/TbDbPolylineImp.h"
#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbLine.h"
#include "foundation/KvBase.h"
#include "geometry/facade/CKvGeometry.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeContext.h"
#include "geometry/facade/TbGeLine2d.h"
#include "geometry/facade/TbGeLineSeg2d.h"

// Both tolerances are plain mutable statics read at each use, so a changed value affects later
// intersections everywhere.
double TbDbEntityIntersetWith::s_dIntersectTol = 1e-7;
double TbDbEntityIntersetWith::s_dAngIntersectTol = 1e-7;

namespace {

TbGeCircArc2d fullCircle(const TbGePoint3d& center, double radius)
{
    return TbGeCircArc2d(center.convertXYPlanar2d(), radius, 0.0, KvBase::k2PI, TbGeVector2d::kXAxis, false);
}

TbGeCircArc2d fullCircle(const TbDbCircle* circle)
{
    return fullCircle(circle->center(), circle->radius());
}

TbGeCircArc2d fullCircle(const TbDbArc* arc)
{
    return fullCircle(arc->center(), arc->radius());
}

// The arc widened by the angle tolerance at both ends, counter-clockwise from the X axis.
TbGeCircArc2d widened(const TbDbArc* arc)
{
    // The margin keeps a crossing that falls right on an end of the arc from being lost to
    // rounding. An arc from 0 to 1 radian becomes -1e-7 to 1 + 1e-7; at radius 1000 that is 0.0001
    // of length at each end.
    const double tol = TbDbEntityIntersetWith::s_dAngIntersectTol;
    return TbGeCircArc2d(arc->center().convertXYPlanar2d(), arc->radius(), arc->startAngle() - tol,
        arc->endAngle() + tol, TbGeVector2d::kXAxis, false);
}

// Up to two points found by the 2D geometry, appended with z 0.
void appendFound(TbArray<TbGePoint3d>& points, int count, const TbGePoint2d& p1, const TbGePoint2d& p2)
{
    if (count > 0)
        points.append(p1.Point3d());
    if (count > 1)
        points.append(p2.Point3d());
}

// Two circular curves; 3 when the geometry answers no point.
Kcad::ErrorStatus roundWithRound(const TbGeCircArc2d& a, const TbGeCircArc2d& b, TbArray<TbGePoint3d>& points)
{
    int count = 0;
    TbGePoint2d p1;
    TbGePoint2d p2;
    // The status follows the answer of the geometry and not count, and nothing is appended when it
    // answers false.
    if (!a.intersectWith(b, count, p1, p2, TbGeContext::gTol))
        return Kcad::eInvalidInput;
    appendFound(points, count, p1, p2);
    return Kcad::eOk;
}

// The line first, against a full circle or an arc: type 0 the segment lengthened at both ends, type 1
// its infinite line with the points its extension bits allow.
Kcad::ErrorStatus lineWithRound(
    const TbDbLine* line, const TbGeCircArc2d& round, int type, TbArray<TbGePoint3d>& points, int flags)
{
    const TbGePoint3d start = line->startPoint();
    const TbGePoint3d end = line->endPoint();
    const TbGePoint2d s = start.convertXYPlanar2d();
    const TbGePoint2d e = end.convertXYPlanar2d();
    int count = 0;
    TbGePoint2d p1;
    TbGePoint2d p2;
    if (type == TbDb::kOnBothOperands) {
        // The direction is scaled to unit length first, so the margin does not depend on the
        // length of the line: (0, 0) to (10, 0) is tested from x = -1e-7 to x = 10 + 1e-7. The
        // extension bits play no part for this type.
        const TbGeVector2d along = (e - s).normal() * TbDbEntityIntersetWith::s_dIntersectTol;
        if (!round.intersectWith(TbGeLineSeg2d(s - along, e + along), count, p1, p2, TbGeContext::gTol))
            return Kcad::eInvalidInput;
        appendFound(points, count, p1, p2);
        return Kcad::eOk;
    }
    // The callers have already folded types 2 and 3 into 0 and 1, because what is asked of the
    // second operand is expressed by the shape in round.
    if (type != TbDb::kExtendThis)
        return Kcad::eInvalidInput;
    if (!round.intersectWith(TbGeLine2d(s, e), count, p1, p2, TbGeContext::gTol))
        return Kcad::eInvalidInput;
    // The caller's array may already hold points, so success is judged by growth. With 3 points on
    // entry and both crossings refused, the length is still 3 and the answer is eInvalidInput.
    const int existing = points.length();
    const TbGePoint2d found[2] = { p1, p2 };
    // The second bound keeps the loop inside found whatever count says.
    for (int i = 0; i < count && i < 2; ++i) {
        if (CKvGeometry::IsAddIntersectPoint(start, end, found[i].Point3d(), flags))
            points.append(found[i].Point3d());
    }
    return points.length() > existing ? Kcad::eOk : Kcad::eInvalidInput;
}

Kcad::ErrorStatus swapped(const TbDbEntity* a, const TbDbEntity* b, TbDb::Intersect type, TbArray<TbGePoint3d>& points,
    int aMarker, int bMarker, int flags)
{
    // The call is made on b, so a becomes the argument; type and bits are reversed so that an
    // extension asked for a still applies to a.
    return b->intersectWith(
        a, Kv::ReverseIntersectType(type), points, aMarker, bMarker, Kv::ReverseExtendDirection(flags));
}

} // namespace

Kcad::ErrorStatus TbDbEntityIntersetWith::intersectWith(const TbDbEntity* a, const TbDbEntity* b, TbDb::Intersect type,
    TbArray<TbGePoint3d>& points, int aMarker, int bMarker, int flags)
{
    if (a == nullptr || b == nullptr)
        return Kcad::eInvalidInput;
    // Descriptors are compared by address, so an object of a derived class does not match its base
    // here. As the second entity it leads to the swapped call, as the first to eInvalidInput at
    // the end.
    const TbRxClass* first = a->isA();
    const TbRxClass* second = b->isA();
    const TbRxClass* line = TbDbLine::desc();
    const TbRxClass* arc = TbDbArc::desc();
    const TbRxClass* circle = TbDbCircle::desc();
    const TbRxClass* polyline = TbDbPolyline::desc();

    if (first == line) {
        if (second != line)
            return swapped(a, b, type, points, aMarker, bMarker, flags);
        const auto* l1 = static_cast<const TbDbLine*>(a);
        const auto* l2 = static_cast<const TbDbLine*>(b);
        TbGePoint3d crossing;
        // The cast relies on both Intersect enumerations using the same numbers, so a change to
        // one must be made in the other.
        if (!CKvGeometry::intersecLineAndLine(l1->startPoint(), l1->endPoint(), l2->startPoint(), l2->endPoint(),
                static_cast<CKvGeometry::Intersect>(type), crossing, flags))
            return Kcad::eInvalidInput;
        points.append(crossing);
        return Kcad::eOk;
    }

    if (first == arc) {
        const auto* self = static_cast<const TbDbArc*>(a);
        // The overload wants the line first, so the arc's view of the request is turned round:
        // "extend this" meant the arc, which is the argument there.
        if (second == line)
            return intersectWith(static_cast<const TbDbLine*>(b), self, Kv::ReverseIntersectType(type), points,
                Kv::ReverseExtendDirection(flags));
        if (second != arc)
            return swapped(a, b, type, points, aMarker, bMarker, flags);
        const auto* other = static_cast<const TbDbArc*>(b);
        switch (type) {
        case TbDb::kOnBothOperands:
            return roundWithRound(widened(self), widened(other), points);
        case TbDb::kExtendThis:
            return roundWithRound(fullCircle(self), widened(other), points);
        case TbDb::kExtendArg:
            // The full circle belongs to the argument this time, while this arc stays bounded by
            // its widened ends.
            return roundWithRound(fullCircle(other), widened(self), points);
        case TbDb::kExtendBoth:
            return roundWithRound(fullCircle(self), fullCircle(other), points);
        default:
            return Kcad::eInvalidInput;
        }
    }

    if (first == circle) {
        const auto* self = static_cast<const TbDbCircle*>(a);
        // The type is not looked at, because both operands are whole circles already.
        if (second == circle)
            return roundWithRound(fullCircle(self), fullCircle(static_cast<const TbDbCircle*>(b)), points);
        if (second == line)
            return intersectWith(static_cast<const TbDbLine*>(b), self, Kv::ReverseIntersectType(type), points,
                Kv::ReverseExtendDirection(flags));
        if (second != arc)
            return swapped(a, b, type, points, aMarker, bMarker, flags);
        const auto* other = static_cast<const TbDbArc*>(b);
        // A circle has nothing to extend, so the four types collapse into two cases that differ in
        // whether the arc is bounded or full.
        switch (type) {
        case TbDb::kOnBothOperands:
        case TbDb::kExtendThis:
            return roundWithRound(fullCircle(self), widened(other), points);
        case TbDb::kExtendArg:
        case TbDb::kExtendBoth:
            return roundWithRound(fullCircle(self), fullCircle(other), points);
        default:
            return Kcad::eInvalidInput;
        }
    }

    if (first == polyline) {
        // The polyline stays the first operand in its own routines, so type and flags are passed
        // on without reversal.
        const TbDbPolylineImp* self = static_cast<const TbDbPolyline*>(a)->polylineImp();
        if (second == polyline)
            return self->intersectWith(
                static_cast<const TbDbPolyline*>(b)->polylineImp(), type, points, aMarker, bMarker, flags);
        if (second == line)
            return self->intersectWith(
                static_cast<const TbDbLine*>(b), type, points, aMarker, bMarker, false, true, true, flags);
        if (second == arc) {
            // The widened arc is handed over for every type; the request to extend it travels in
            // type alone.
            TbGeCircArc2d round = widened(static_cast<const TbDbArc*>(b));
            return self->intersectWith(round, type, points, aMarker, bMarker, false, true, flags);
        }
        if (second == circle) {
            TbGeCircArc2d round = fullCircle(static_cast<const TbDbCircle*>(b));
            return self->intersectWith(round, type, points, aMarker, bMarker, false, true, flags);
        }
        return swapped(a, b, type, points, aMarker, bMarker, flags);
    }
    return Kcad::eInvalidInput;
}

Kcad::ErrorStatus TbDbEntityIntersetWith::intersectWith(
    const TbDbLine* line, const TbDbCircle* circle, TbDb::Intersect type, TbArray<TbGePoint3d>& points, int flags)
{
    if (line == nullptr || circle == nullptr || type < TbDb::kOnBothOperands || type > TbDb::kExtendBoth)
        return Kcad::eInvalidInput;
    // Clearing bit 2 maps the types 0, 1, 2, 3 to 0, 1, 0, 1, which leaves just the question
    // whether the line is extended.
    return lineWithRound(line, fullCircle(circle), type & ~TbDb::kExtendArg, points, flags);
}

Kcad::ErrorStatus TbDbEntityIntersetWith::intersectWith(
    const TbDbLine* line, const TbDbArc* arc, TbDb::Intersect type, TbArray<TbGePoint3d>& points, int flags)
{
    if (line == nullptr || arc == nullptr)
        return Kcad::eInvalidInput;
    switch (type) {
    case TbDb::kOnBothOperands:
    case TbDb::kExtendThis:
        // For these two types the arc stays bounded, and the value already says what to do with
        // the line.
        return lineWithRound(line, widened(arc), type, points, flags);
    case TbDb::kExtendArg:
        // The arc extended is its full circle; the line stays bounded.
        return lineWithRound(line, fullCircle(arc), TbDb::kOnBothOperands, points, flags);
    case TbDb::kExtendBoth:
        // The full circle covers the arc's half of the request, so what remains is to extend the
        // line.
        return lineWithRound(line, fullCircle(arc), TbDb::kExtendThis, points, flags);
    default:
        return Kcad::eInvalidInput;
    }
}
