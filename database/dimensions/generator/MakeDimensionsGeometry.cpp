// Plane geometry of the generator: crossings of lines and segments, and where a line crosses the
// box of a text.
#include "database/dimensions/generator/MakeDimensions.h"

#include <cmath>

namespace {

// Whether v lies between a and b, with a little tolerance.
bool within(double v, double a, double b)
{
    // The product is negative between a and b and zero at either, whichever is larger. The
    // tolerance applies to the product, not to a distance: past the end of a range of 1 it allows
    // about 1e-7, past one of 100 about 1e-9.
    return (v - a) * (v - b) <= 1e-7;
}

// Whether the point lies on the segment, tested on the coordinate in which the segment extends more.
bool onSegment(const double* p, const double* a, const double* b)
{
    // The point is taken to be on the line already, so one coordinate is enough. The longer extent
    // is used because a vertical segment has no extent in x to test against.
    if (std::fabs(b[0] - a[0]) >= std::fabs(b[1] - a[1]))
        return within(p[0], a[0], b[0]);
    return within(p[1], a[1], b[1]);
}

// z of the point at x and y on the segment a-b.
double zAlong(const double* p, const double* a, const double* b)
{
    const double dx = b[0] - a[0];
    const double dy = b[1] - a[1];
    // This is the squared length in plan, which suits the division below without a root.
    const double length = dx * dx + dy * dy;
    // A segment with no length in plan has no parameter to compute, so the z of its start is used.
    if (length <= 0.0)
        return a[2];
    // The parameter is not limited to 0..1, so z is carried on beyond the ends. For a = (0, 0, 0),
    // b = (4, 0, 8) and p = (1, 0), t = 4 / 16 = 0.25 and z = 2.
    const double t = ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length;
    return a[2] + t * (b[2] - a[2]);
}

void setPoint(double* out, double x, double y, double z)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

// The corners of the text box (top left, top right, bottom left, bottom right) turned by the angle
// about the centre.
void boxCorners(const double extents[2][3], double angle, const double* centre, double corners[4][3])
{
    // Only the size is taken from extents, with row 0 as the minimum and row 1 as the maximum; the
    // position comes from centre.
    const double halfWidth = (extents[1][0] - extents[0][0]) / 2.0;
    const double halfHeight = (extents[1][1] - extents[0][1]) / 2.0;
    const double local[4][2] = { { -halfWidth, halfHeight }, { halfWidth, halfHeight }, { -halfWidth, -halfHeight },
        { halfWidth, -halfHeight } };
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (int i = 0; i < 4; ++i)
        setPoint(corners[i], centre[0] + local[i][0] * c - local[i][1] * s,
            centre[1] + local[i][0] * s + local[i][1] * c, centre[2]);
}

// Expects the box edge to be the first segment given to xxx_linexline. A test of the lowest bit
// would not do, because -1, the code for parallel lines, has that bit set too.
bool onEdge(int code)
{
    return code == 1 || code == 3;
}

} // namespace

// Crosses two endless lines in plan and returns where the point lies: 1 for on p1-p2, 2 for on
// p3-p4, 3 for both, 0 for neither. Parallel lines give -1 and leave out unwritten. For (0, 0)-(4,
// 0) and (2, -1)-(2, -3) the point is (2, 0) and the code 1.
int MakeDimensions::xxx_linexline(const double* p1, const double* p2, const double* p3, const double* p4, double* out)
{
    // The cross product of the directions. It grows with both lengths, so the limit below is not a
    // pure angle test.
    const double d = (p2[0] - p1[0]) * (p4[1] - p3[1]) - (p2[1] - p1[1]) * (p4[0] - p3[0]);
    if (std::fabs(d) < 1e-10)
        return -1;
    const double t = ((p3[0] - p1[0]) * (p4[1] - p3[1]) - (p3[1] - p1[1]) * (p4[0] - p3[0])) / d;
    const double x = p1[0] + t * (p2[0] - p1[0]);
    double y = 0.0;
    // Taking y from the line with the larger extent in x avoids a division by zero: if both
    // extents were zero the lines would be parallel and have returned above.
    if (std::fabs(p2[0] - p1[0]) >= std::fabs(p4[0] - p3[0]))
        y = p1[1] + (x - p1[0]) * (p2[1] - p1[1]) / (p2[0] - p1[0]);
    else
        y = p3[1] + (x - p3[0]) * (p4[1] - p3[1]) / (p4[0] - p3[0]);
    const double point[3] = { x, y, 0.0 };
    const bool first = onSegment(point, p1, p2);
    const bool second = onSegment(point, p3, p4);
    // z comes from p1-p2 only if the point lies on that segment alone; in the other cases p3-p4
    // decides.
    const double z = first && !second ? zAlong(point, p1, p2) : zAlong(point, p3, p4);
    setPoint(out, x, y, z);
    return (first ? 1 : 0) + (second ? 2 : 0);
}

// Returns kSuccess with the point in out, kFailure when the lines pass each other or the crossing
// is off a segment while segmentsOnly is set, and 0 for parallel or zero-length input. out may
// have been written even when the result is kFailure.
int MakeDimensions::VUVazaIntersect(
    const double* p1, const double* p2, const double* p3, const double* p4, int segmentsOnly, double* out)
{
    const double u[3] = { p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2] };
    const double v[3] = { p4[0] - p3[0], p4[1] - p3[1], p4[2] - p3[2] };
    const double lengthU = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
    const double lengthV = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    // These are squared lengths, so the limit corresponds to a length of 1e-11.
    if (lengthU < 1e-22 || lengthV < 1e-22)
        return 0;
    // The segments meet only in one plane: the triple product of u, v and the offset is zero.
    const double w[3] = { p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2] };
    const double n[3] = { u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0] };
    const double normal = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Dividing by both lengths would give the sine of the angle, so this test does not depend on
    // how long the segments are.
    if (normal <= 1e-11 * std::sqrt(lengthU * lengthV))
        return 0;
    // The triple product divided by the length of the normal is the distance between the two
    // lines.
    if (std::fabs(n[0] * w[0] + n[1] * w[1] + n[2] * w[2]) / normal > 1e-11)
        return kFailure;
    const bool flat
        = std::fabs(p1[2] - p2[2]) <= 1e-11 && std::fabs(p1[2] - p3[2]) <= 1e-11 && std::fabs(p1[2] - p4[2]) <= 1e-11;
    if (flat) {
        const int code = xxx_linexline(p1, p2, p3, p4, out);
        // Still possible after the angle test above, since xxx_linexline compares an absolute
        // product: two segments 1e-6 long at right angles give 1e-12 and count as parallel there.
        if (code < 0)
            return 0;
        if (segmentsOnly != 0 && code != 3)
            return kFailure;
        return kSuccess;
    }
    // In space: the parameter along u where the lines meet.
    const double wxv[3] = { w[1] * v[2] - w[2] * v[1], w[2] * v[0] - w[0] * v[2], w[0] * v[1] - w[1] * v[0] };
    // From p1 + t * u = p3 + s * v, the cross product with v removes s and leaves t * n = w x v.
    const double t = (wxv[0] * n[0] + wxv[1] * n[1] + wxv[2] * n[2]) / (normal * normal);
    const double point[3] = { p1[0] + t * u[0], p1[1] + t * u[1], p1[2] + t * u[2] };
    const double s = ((point[0] - p3[0]) * v[0] + (point[1] - p3[1]) * v[1] + (point[2] - p3[2]) * v[2]) / lengthV;
    if (segmentsOnly != 0 && (t < -1e-10 || t > 1.0 + 1e-10 || s < -1e-10 || s > 1.0 + 1e-10))
        return kFailure;
    setPoint(out, point[0], point[1], point[2]);
    return kSuccess;
}

// Treats the line as endless and looks for a crossing of opposite edges: top and bottom, or left
// and right if the top is missed. The result is 0 when both points lie on their edges, otherwise
// 1, which includes a line that cuts the top and one side.
int MakeDimensions::cmd_getboxintersec(const double extents[2][3], double angle, const double* centre,
    const double* lineStart, const double* lineEnd, double crossings[2][3], double corners[4][3], short* code1,
    short* code2)
{
    boxCorners(extents, angle, centre, corners);
    int first = xxx_linexline(corners[0], corners[1], lineStart, lineEnd, crossings[0]);
    int second = 0;
    if (onEdge(first)) {
        second = xxx_linexline(corners[2], corners[3], lineStart, lineEnd, crossings[1]);
    } else {
        first = xxx_linexline(corners[0], corners[2], lineStart, lineEnd, crossings[0]);
        second = xxx_linexline(corners[1], corners[3], lineStart, lineEnd, crossings[1]);
    }
    if (code1 != nullptr)
        *code1 = static_cast<short>(first);
    if (code2 != nullptr)
        *code2 = static_cast<short>(second);
    return onEdge(first) && onEdge(second) ? 0 : 1;
}

// Works on the segment itself, so a crossing counts only with code 3, and it also finds a cut
// through two adjoining edges. crossings is written only when the result is true.
bool MakeDimensions::cmd_getboxintersecEx(const double extents[2][3], double angle, const double* centre,
    const double* segmentStart, const double* segmentEnd, double crossings[2][3])
{
    double corners[4][3];
    boxCorners(extents, angle, centre, corners);
    // Top, left, right, bottom.
    const int edges[4][2] = { { 0, 1 }, { 0, 2 }, { 1, 3 }, { 2, 3 } };
    double points[4][3];
    bool crossed[4];
    for (int i = 0; i < 4; ++i)
        crossed[i]
            = xxx_linexline(corners[edges[i][0]], corners[edges[i][1]], segmentStart, segmentEnd, points[i]) == 3;
    const int pairs[][2] = { { 0, 1 }, { 0, 2 }, { 0, 3 }, { 1, 2 }, { 1, 3 }, { 2, 3 } };
    // The first pair with both edges crossed wins, so the two points come in the order of the
    // edges, not along the segment.
    for (const auto& pair : pairs) {
        if (crossed[pair[0]] && crossed[pair[1]]) {
            for (int k = 0; k < 3; ++k) {
                crossings[0][k] = points[pair[0]][k];
                crossings[1][k] = points[pair[1]][k];
            }
            return true;
        }
    }
    return false;
}
