// Plane geometry of the angular layout: distances from points to segments, arcs and circles, the
// box of an arc, and where lines, arcs and circles meet. Points are three doubles; the crossings
// are found in x and y and carry a z along.
#include "database/dimensions/generator/MakeDimensions.h"
#include "database/dimensions/generator/VuvAzaCode.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;

void setPoint(double* out, double x, double y, double z)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

void copyPoint(double* out, const double* p)
{
    setPoint(out, p[0], p[1], p[2]);
}

double distance3(const double* p, const double* q)
{
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

double distance2(const double* p, const double* q)
{
    return std::hypot(p[0] - q[0], p[1] - q[1]);
}

// Whether the direction of p from the centre lies within the arc from start to end
// (counter-clockwise).
bool withinArc(const double* p, const double* centre, double start, double end)
{
    VuvAzaCode::xxx_normang(start, &end);
    double angle = VuvAzaCode::xxx_angle(p[0] - centre[0], p[1] - centre[1]);
    VuvAzaCode::xxx_normang(angle);
    // Lifts the angle by whole turns to the first value not below start, so an arc running past
    // the zero direction needs no special case. With start 5.5 and end 7.0, an angle of 0.5
    // becomes about 6.78 and lies inside.
    while (angle < start)
        angle += kTwoPi;
    return angle <= end;
}

// Piece types are 0 segment, 1 arc, 2 circle, 3 ray and 4 endless line. For a curved piece, a is
// the centre and b holds the radius, start angle and end angle instead of a second point; the
// angles are read for an arc only.
bool isCurved(int type)
{
    return type == 1 || type == 2;
}

// The start and end angles of a curved piece; a circle runs a whole turn.
void arcAngles(int type, const double* b, double& start, double& end)
{
    start = type == 1 ? b[1] : 0.0;
    end = type == 1 ? b[2] : kTwoPi;
}

// The parameter of a point of the line through a and b.
double parameterOf(const double* p, const double* a, const double* b)
{
    const double dx = b[0] - a[0];
    const double dy = b[1] - a[1];
    const double length = dx * dx + dy * dy;
    return length > 0.0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length : 0.0;
}

// Whether the parameter lies on a straight piece: a segment, a ray or a line.
bool onStraight(int type, double t)
{
    if (type == 4)
        return true;
    if (type == 3)
        return t > -1e-10;
    return t > -1e-10 && t < 1.0000000001;
}

// The distance from p to a piece of any type.
double distanceToPiece(const double* p, const double* a, const double* b, int type)
{
    double dist = 0.0;
    double nearest[3];
    // xxx_segdist handles types 0 to 2 only; for a ray or line it would read b[0] as a radius.
    // Those two are measured against the endless line instead.
    if (type <= 2) {
        MakeDimensions::xxx_segdist(p, a, b, type, &dist, nearest);
        return dist;
    }
    const int inside = MakeDimensions::xxx_ptlndist(p, a, b, &dist, nearest);
    // A foot behind the start of a ray is not on it, so the start itself is nearest. A negative
    // result is left alone, because for coinciding points the distance is already the one to a.
    if (type == 3 && inside >= 0 && parameterOf(nearest, a, b) < 0.0)
        return distance3(p, a);
    return dist;
}

// Gives the exact box only for types 0 to 2. For a ray or line it would cover just the stretch
// between the two defining points, so xxx_segxseg does not ask for it there.
void boxOf(const double* a, const double* b, int type, double* low, double* high)
{
    if (type == 1) {
        MakeDimensions::xxx_arcextent(a, b[0], b[1], b[2], low, high);
    } else if (type == 2) {
        const double r = std::fabs(b[0]);
        setPoint(low, a[0] - r, a[1] - r, a[2]);
        setPoint(high, a[0] + r, a[1] + r, a[2]);
    } else {
        setPoint(low, std::min(a[0], b[0]), std::min(a[1], b[1]), std::min(a[2], b[2]));
        setPoint(high, std::max(a[0], b[0]), std::max(a[1], b[1]), std::max(a[2], b[2]));
    }
}

} // namespace

// Drops a perpendicular on the endless line through a and b, in three dimensions. Returns 1 if the
// foot lies between a and b, ends included, 0 if it lies beyond them, -1 if a and b coincide (the
// foot is then a) and -2 for a null pointer, with nothing written.
int MakeDimensions::xxx_ptlndist(const double* p, const double* a, const double* b, double* dist, double* foot)
{
    if (p == nullptr || a == nullptr || b == nullptr || dist == nullptr || foot == nullptr)
        return -2;
    const double d[3] = { b[0] - a[0], b[1] - a[1], b[2] - a[2] };
    const double length2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (std::sqrt(length2) <= 1e-11) {
        copyPoint(foot, a);
        *dist = distance3(p, a);
        return -1;
    }
    const double t = ((p[0] - a[0]) * d[0] + (p[1] - a[1]) * d[1] + (p[2] - a[2]) * d[2]) / length2;
    setPoint(foot, a[0] + t * d[0], a[1] + t * d[1], a[2] + t * d[2]);
    *dist = distance3(p, foot);
    // The foot is compared along the axis where a and b differ most. On an axis where they are
    // equal the product would be zero and any foot would pass: for (0,0,0) to (10,0,0) and a foot
    // at (12,0,0), y gives 0, while x gives 12 * 2 = 24 and rightly reports the foot as outside.
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(d[i]) > std::fabs(d[axis]))
            axis = i;
    return (foot[axis] - a[axis]) * (foot[axis] - b[axis]) <= 0.0 ? 1 : 0;
}

// The box is spanned by the two end points, then pushed out to the full radius on each side whose
// axis direction the arc passes. With start 5.0 and end 8.0, the arc passes 2 pi (right) and pi/2
// a turn later at 7.85 (top), but not pi at 9.42 or 3 pi/2 at 11.0, so left and bottom come from
// the end points.
void MakeDimensions::xxx_arcextent(const double* centre, double r, double start, double end, double* low, double* high)
{
    r = std::fabs(r);
    VuvAzaCode::xxx_normang(start, &end);
    const double p1[2] = { centre[0] + r * std::cos(start), centre[1] + r * std::sin(start) };
    const double p2[2] = { centre[0] + r * std::cos(end), centre[1] + r * std::sin(end) };
    // Whether the arc passes the angle (given for a start below it; a turn later otherwise).
    const auto passes = [&](double angle, double from) {
        const double at = start > from ? angle + kTwoPi : angle;
        return start <= at && at <= end;
    };
    // The right side is reached at a whole turn. An arc ending exactly there needs no extra case,
    // since its end point is already the extreme.
    high[0] = end > kTwoPi ? centre[0] + r : std::max(p1[0], p2[0]);
    high[1] = passes(kHalfPi, kHalfPi) ? centre[1] + r : std::max(p1[1], p2[1]);
    low[0] = passes(kPi, kPi) ? centre[0] - r : std::min(p1[0], p2[0]);
    low[1] = passes(3.0 * kHalfPi, 3.0 * kHalfPi) ? centre[1] - r : std::min(p1[1], p2[1]);
    low[2] = high[2] = centre[2];
}

void MakeDimensions::xxx_segdist(
    const double* p, const double* a, const double* b, int type, double* dist, double* nearest)
{
    if (type == 0) {
        const int inside = xxx_ptlndist(p, a, b, dist, nearest);
        // Otherwise the foot is beyond an end, or the segment has no length, and the nearer end
        // replaces what xxx_ptlndist wrote. On a tie b is taken.
        if (inside == 1)
            return;
        const double toA = distance3(p, a);
        const double toB = distance3(p, b);
        copyPoint(nearest, toA < toB ? a : b);
        *dist = std::min(toA, toB);
        return;
    }
    const double radius = b[0];
    double start = 0.0;
    double end = 0.0;
    arcAngles(type, b, start, end);
    const double fromCentre = distance2(p, a);
    // From the centre all points of the curve are equally far and there is no direction to scale,
    // so the start point is given as the nearest.
    if (fromCentre <= 1e-11) {
        *dist = std::fabs(radius);
        setPoint(nearest, a[0] + radius * std::cos(start), a[1] + radius * std::sin(start), a[2]);
        return;
    }
    if (type == 2 || withinArc(p, a, start, end)) {
        *dist = std::fabs(radius - fromCentre);
        // Scales the offset from the centre to the radius. For radius 5 about the origin and p at
        // (6,8), the distance from the centre is 10, k is 0.5, and the nearest point is (3,4) at
        // distance 5. Here z plays no part in the distance, unlike in the end point case below.
        const double k = radius / fromCentre;
        setPoint(nearest, a[0] + (p[0] - a[0]) * k, a[1] + (p[1] - a[1]) * k, a[2]);
        return;
    }
    const double e1[3] = { a[0] + radius * std::cos(start), a[1] + radius * std::sin(start), a[2] };
    const double e2[3] = { a[0] + radius * std::cos(end), a[1] + radius * std::sin(end), a[2] };
    const double toStart = distance3(p, e1);
    const double toEnd = distance3(p, e2);
    copyPoint(nearest, toStart < toEnd ? e1 : e2);
    *dist = std::min(toStart, toEnd);
}

// Crosses the endless line through a and b with the whole circle, then reports where the points
// fall: bit 1 is i1 on the segment, 2 is i1 in the arc, 4 is i2 on the segment, 8 is i2 in the
// arc. So 0 means crossings outside both pieces, while -1 means no crossing, or a line with no
// length in plan, and leaves i1 and i2 unwritten.
int MakeDimensions::xxx_linexarc(
    const double* a, const double* b, const double* centre, double r, double start, double end, double* i1, double* i2)
{
    const double dx = b[0] - a[0];
    const double dy = b[1] - a[1];
    const double dz = b[2] - a[2];
    if (std::fabs(dx) <= 1e-11 && std::fabs(dy) <= 1e-11)
        return -1;
    const double length2 = dx * dx + dy * dy;
    const double t0 = ((centre[0] - a[0]) * dx + (centre[1] - a[1]) * dy) / length2;
    const double foot[3] = { a[0] + t0 * dx, a[1] + t0 * dy, a[2] + t0 * dz };
    const double d = distance2(centre, foot);
    // Compares squares, so a line passing just outside the circle still counts as touching it
    // instead of being turned away below.
    const bool tangent = std::fabs(r * r - d * d) <= 1e-10;
    if (d > r && !tangent)
        return -1;
    // The parameter of a point measured on x, or on y for an upright line.
    const auto onAxis
        = [&](const double* p) { return std::fabs(dx) > 1e-11 ? (p[0] - a[0]) / dx : (p[1] - a[1]) / dy; };
    const auto bitsOf = [&](const double* p, double t, int onSegmentBit, int inArcBit) {
        int bits = 0;
        if (t > -1e-10 && t < 1.0000000001)
            bits |= onSegmentBit;
        if (withinArc(p, centre, start, end))
            bits |= inArcBit;
        return bits;
    };
    // One touching point goes into both outputs, with only bits 1 and 2 set. xxx_segxseg
    // recognises a tangent by this exact equality.
    if (tangent) {
        copyPoint(i1, foot);
        copyPoint(i2, foot);
        return bitsOf(i1, onAxis(i1), 1, 2);
    }
    double t1 = 0.0;
    double t2 = 0.0;
    // The line runs through the centre, so the points lie one radius either way along it. Past the
    // tangent test r is clearly above zero, so the division holds. As in the other branch, i1
    // comes first going from a to b.
    if (d / r <= 1e-10) {
        const double length = std::sqrt(length2);
        const double ux = dx / length;
        const double uy = dy / length;
        setPoint(i1, centre[0] - r * ux, centre[1] - r * uy, centre[2]);
        setPoint(i2, centre[0] + r * ux, centre[1] + r * uy, centre[2]);
        t1 = onAxis(i1);
        t2 = onAxis(i2);
        i1[2] = a[2] + t1 * dz;
        i2[2] = a[2] + t2 * dz;
    } else {
        // Puts a + t * d into the circle's equation and solves for t. For (0,3) to (10,3) and
        // radius 5 about (5,0), qb is -100, qc is 9 and the root is 80, so t is 0.1 and 0.9 and
        // the points are (1,3) and (9,3). The clamp to zero keeps rounding from giving the square
        // root a negative value.
        const double ex = a[0] - centre[0];
        const double ey = a[1] - centre[1];
        const double qb = 2.0 * (dx * ex + dy * ey);
        const double qc = ex * ex + ey * ey - r * r;
        const double root = std::sqrt(std::max(0.0, qb * qb - 4.0 * length2 * qc));
        t1 = (-qb - root) / (2.0 * length2);
        t2 = (-qb + root) / (2.0 * length2);
        setPoint(i1, a[0] + t1 * dx, a[1] + t1 * dy, a[2] + t1 * dz);
        setPoint(i2, a[0] + t2 * dx, a[1] + t2 * dy, a[2] + t2 * dz);
    }
    return bitsOf(i1, t1, 1, 2) | bitsOf(i2, t2, 4, 8);
}

// Crosses the two full circles, then sets bit 1 for i1 in the first arc, 2 for i1 in the second,
// and 4 and 8 likewise for i2. Returns -1, writing no point, for a radius below 1e-10, a shared
// centre, or circles too far apart or one inside the other.
int MakeDimensions::xxx_arcxarc(const double* c1, double r1, double s1, double e1, const double* c2, double r2,
    double s2, double e2, double* i1, double* i2)
{
    const double d = distance2(c1, c2);
    if (r1 < 1e-10 || r2 < 1e-10 || d < 1e-10 || r1 + r2 < d - 1e-10 || std::fabs(r1 - r2) > d + 1e-10)
        return -1;
    // The law of cosines gives the angle at c1 between the line of centres and a crossing. With
    // both radii 5 and centres (0,0) and (6,0), the cosine is 0.6 and the points are (3,4) and
    // (3,-4). The clamp keeps a value a hair beyond 1 from making acos return NaN.
    const double cosine = (r1 * r1 + d * d - r2 * r2) / (2.0 * r1 * d);
    if (std::fabs(cosine) > 1.0000000001)
        return -1;
    const double alpha = std::acos(std::clamp(cosine, -1.0, 1.0));
    const double base = std::atan2(c2[1] - c1[1], c2[0] - c1[0]);
    setPoint(i1, c1[0] + r1 * std::cos(base + alpha), c1[1] + r1 * std::sin(base + alpha), c2[2]);
    setPoint(i2, c1[0] + r1 * std::cos(base - alpha), c1[1] + r1 * std::sin(base - alpha), c2[2]);
    int bits = 0;
    if (withinArc(i1, c1, s1, e1))
        bits |= 1;
    if (withinArc(i1, c2, s2, e2))
        bits |= 2;
    if (withinArc(i2, c1, s1, e1))
        bits |= 4;
    if (withinArc(i2, c2, s2, e2))
        bits |= 8;
    return bits;
}

// Gathers up to four candidate points and returns how many of them, at most two, lie on both
// pieces; i1 and i2 are written only as far as that count. With a tolerance of zero only the
// crossing tests decide; a positive one also admits points that near to both pieces. An unknown
// type gives 0.
int MakeDimensions::xxx_segxseg(const double* a1, const double* b1, int type1, const double* a2, const double* b2,
    int type2, double tolerance, double* i1, double* i2)
{
    if (type1 < 0 || type1 > 4 || type2 < 0 || type2 > 4)
        return 0;
    // Bounded pieces whose boxes are further apart than the tolerance in x or y cannot meet. Rays
    // and lines skip the test, having no finite box.
    if (type1 <= 2 && type2 <= 2) {
        double low1[3], high1[3], low2[3], high2[3];
        boxOf(a1, b1, type1, low1, high1);
        boxOf(a2, b2, type2, low2, high2);
        for (int axis = 0; axis < 2; ++axis)
            if (low1[axis] - tolerance > high2[axis] || low2[axis] - tolerance > high1[axis])
                return 0;
    }
    // Candidates with whether their bits already place them on both pieces.
    double candidates[4][3];
    bool onBoth[4] = {};
    int found = 0;
    const auto add = [&](const double* p, bool both) {
        if (found < 4) {
            copyPoint(candidates[found], p);
            onBoth[found++] = both;
        }
    };
    double p[3];
    double q[3];
    if (isCurved(type1) != isCurved(type2)) {
        const bool firstCurved = isCurved(type1);
        const double* la = firstCurved ? a2 : a1;
        const double* lb = firstCurved ? b2 : b1;
        const int lineType = firstCurved ? type2 : type1;
        const double* centre = firstCurved ? a1 : a2;
        const double* arc = firstCurved ? b1 : b2;
        const int arcType = firstCurved ? type1 : type2;
        double start = 0.0;
        double end = 0.0;
        arcAngles(arcType, arc, start, end);
        const int bits = xxx_linexarc(la, lb, centre, arc[0], start, end, p, q);
        if (bits >= 0) {
            const bool tangent = p[0] == q[0] && p[1] == q[1];
            // The bits from xxx_linexarc speak of the stretch from a to b, which settles a segment
            // only. A ray or line may be hit beyond b, so its own parameter is tested.
            const bool pOnLine = lineType == 0 ? (bits & 1) != 0 : onStraight(lineType, parameterOf(p, la, lb));
            add(p, pOnLine && (bits & 2) != 0);
            if (!tangent) {
                const bool qOnLine = lineType == 0 ? (bits & 4) != 0 : onStraight(lineType, parameterOf(q, la, lb));
                add(q, qOnLine && (bits & 8) != 0);
            }
        }
    } else if (isCurved(type1)) {
        double s1 = 0.0, e1 = 0.0, s2 = 0.0, e2 = 0.0;
        arcAngles(type1, b1, s1, e1);
        arcAngles(type2, b2, s2, e2);
        const int bits = xxx_arcxarc(a1, b1[0], s1, e1, a2, b2[0], s2, e2, p, q);
        if (bits >= 0) {
            // Both bits of a pair are needed: 3 is i1 in both arcs, 12 is i2 in both.
            add(p, (bits & 3) == 3);
            add(q, (bits & 12) == 12);
        } else if (tolerance > 0.0) {
            // Circles that only touch: an end point of one arc on the other.
            for (int piece = 0; piece < 2; ++piece) {
                const int type = piece == 0 ? type1 : type2;
                // A full circle has no end points to offer.
                if (type != 1)
                    continue;
                const double* centre = piece == 0 ? a1 : a2;
                const double* arc = piece == 0 ? b1 : b2;
                for (const double angle : { arc[1], arc[2] }) {
                    setPoint(p, centre[0] + arc[0] * std::cos(angle), centre[1] + arc[0] * std::sin(angle), centre[2]);
                    // Added as unproven, so the distance check at the end decides. Two arcs along
                    // the same circle also come this way, as xxx_arcxarc refuses a shared centre.
                    add(p, false);
                }
            }
        }
    } else {
        const int crossing = xxx_linexline(a1, b1, a2, b2, p);
        if (crossing >= 0) {
            // The crossing belongs to the endless lines, so it must still fall within each piece.
            add(p, onStraight(type1, parameterOf(p, a1, b1)) && onStraight(type2, parameterOf(p, a2, b2)));
        } else if (tolerance > 0.0) {
            // Parallel pieces meet where an end of one lies on the other.
            if (type1 != 4)
                add(a1, false);
            if (type1 == 0)
                add(b1, false);
            if (type2 != 4)
                add(a2, false);
            if (type2 == 0)
                add(b2, false);
        }
    }
    int count = 0;
    // Candidates are taken in the order they were added, and the search stops at two. Equal points
    // are not merged, so a count of 2 may name the same place twice.
    for (int i = 0; i < found && count < 2; ++i) {
        const bool counts = onBoth[i]
            || (tolerance > 0.0 && distanceToPiece(candidates[i], a1, b1, type1) <= tolerance
                && distanceToPiece(candidates[i], a2, b2, type2) <= tolerance);
        if (counts)
            copyPoint(count++ == 0 ? i1 : i2, candidates[i]);
    }
    return count;
}
