#include "kit/render/OdRenderPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void OdRenderBox::add(const OdRenderBox& other)
{
    if (!other.valid)
        return;
    add(other.minX, other.minY);
    add(other.maxX, other.maxY);
}

OdRenderBox OdRenderBox::intersected(const OdRenderBox& other) const
{
    OdRenderBox result;
    if (!valid || !other.valid)
        return result;
    const double x0 = std::max(minX, other.minX);
    const double y0 = std::max(minY, other.minY);
    const double x1 = std::min(maxX, other.maxX);
    const double y1 = std::min(maxY, other.maxY);
    if (x0 > x1 || y0 > y1)
        return result;
    result.add(x0, y0);
    result.add(x1, y1);
    return result;
}

void OdRenderPath::curveTo(const OdRenderPoint& first, const OdRenderPoint& second, const OdRenderPoint& end)
{
    if (!m_open)
        moveTo(first);
    m_ops.push_back(kCurve);
    m_points.push_back(first);
    m_points.push_back(second);
    m_points.push_back(end);
}

void OdRenderPath::close()
{
    if (!m_open)
        return;
    m_ops.push_back(kClose);
    m_open = false;
}

void OdRenderPath::append(const OdRenderPath& other)
{
    m_ops.insert(m_ops.end(), other.m_ops.begin(), other.m_ops.end());
    m_points.insert(m_points.end(), other.m_points.begin(), other.m_points.end());
    m_open = other.m_open;
    m_start = other.m_start;
}

void OdRenderPath::clear()
{
    m_ops.clear();
    m_points.clear();
    m_open = false;
}

void OdRenderPath::arc(
    const OdRenderPoint& center, const OdRenderPoint& u, const OdRenderPoint& v, double start, double end, bool connect)
{
    const auto at = [&](double a, double b) {
        return OdRenderPoint { center.x + a * u.x + b * v.x, center.y + a * u.y + b * v.y };
    };
    const double sweep = end - start;
    if (!std::isfinite(sweep))
        return;
    // Pieces of at most a quarter turn: the cubic then stays within 3e-4 of the unit circle.
    const int pieces = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / (std::numbers::pi / 2) - 1e-9)), 1, 64);
    const double step = sweep / pieces;
    const double k = 4.0 / 3.0 * std::tan(step / 4.0);
    const OdRenderPoint first = at(std::cos(start), std::sin(start));
    if (connect && m_open)
        lineTo(first);
    else
        moveTo(first);
    for (int i = 0; i < pieces; ++i) {
        const double t0 = start + step * i;
        const double t1 = i + 1 == pieces ? end : start + step * (i + 1);
        const double c0 = std::cos(t0);
        const double s0 = std::sin(t0);
        const double c1 = std::cos(t1);
        const double s1 = std::sin(t1);
        curveTo(at(c0 - k * s0, s0 + k * c0), at(c1 + k * s1, s1 - k * c1), at(c1, s1));
    }
}

OdRenderBox OdRenderPath::bounds() const
{
    OdRenderBox box;
    for (const OdRenderPoint& p : m_points)
        box.add(p.x, p.y);
    return box;
}

bool OdRenderPath::isFinite() const
{
    return std::all_of(m_points.begin(), m_points.end(),
        [](const OdRenderPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

namespace {

double distance(const OdRenderPoint& a, const OdRenderPoint& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

OdRenderPoint midpoint(const OdRenderPoint& a, const OdRenderPoint& b)
{
    return { (a.x + b.x) / 2, (a.y + b.y) / 2 };
}

// The two halves of a cubic at the middle of its parameter: p0 a d m and m e c p3.
struct Halves {
    OdRenderPoint a, c, d, e, m;
};

Halves halves(const OdRenderPoint& p0, const OdRenderPoint& p1, const OdRenderPoint& p2, const OdRenderPoint& p3)
{
    Halves h;
    h.a = midpoint(p0, p1);
    const OdRenderPoint b = midpoint(p1, p2);
    h.c = midpoint(p2, p3);
    h.d = midpoint(h.a, b);
    h.e = midpoint(b, h.c);
    h.m = midpoint(h.d, h.e);
    return h;
}

// The distance from p to the straight piece a-b.
double distanceToPiece(const OdRenderPoint& p, const OdRenderPoint& a, const OdRenderPoint& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double squared = dx * dx + dy * dy;
    const double t = squared > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / squared, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// A cubic lies in the hull of its points: when both control points are within the tolerance of the
// piece between its ends, so is the whole curve, and every point of the piece is as near the curve.
bool straightWithin(
    const OdRenderPoint& p0, const OdRenderPoint& p1, const OdRenderPoint& p2, const OdRenderPoint& p3, double tolerance)
{
    return distanceToPiece(p1, p0, p3) <= tolerance && distanceToPiece(p2, p0, p3) <= tolerance;
}

// Flattens one cubic into straight pieces appended to out (the start point is not appended).
void flattenCubic(const OdRenderPoint& p0, const OdRenderPoint& p1, const OdRenderPoint& p2, const OdRenderPoint& p3,
    double tolerance, int depth, std::vector<OdRenderPoint>& out)
{
    // The control points' distance from the chord bounds the curve's.
    const double dx = p3.x - p0.x;
    const double dy = p3.y - p0.y;
    const double chord = std::hypot(dx, dy);
    double deviation;
    if (chord > 0.0) {
        deviation = std::max(std::fabs((p1.x - p0.x) * dy - (p1.y - p0.y) * dx),
                        std::fabs((p2.x - p0.x) * dy - (p2.y - p0.y) * dx))
            / chord;
    } else {
        deviation = std::max(distance(p0, p1), distance(p0, p2));
    }
    if (depth >= 16 || !(deviation > tolerance)) {
        out.push_back(p3);
        return;
    }
    const Halves h = halves(p0, p1, p2, p3);
    flattenCubic(p0, h.a, h.d, h.m, tolerance, depth + 1, out);
    flattenCubic(h.m, h.e, h.c, p3, tolerance, depth + 1, out);
}

// Walks the path's sub-paths as point runs (curves flattened); closed tells whether the run was
// closed.
template <class Visit> void walkRuns(const OdRenderPath& path, double tolerance, Visit visit)
{
    const auto& ops = path.ops();
    const auto& points = path.points();
    std::vector<OdRenderPoint> run;
    std::size_t at = 0;
    for (OdRenderPath::Op op : ops) {
        switch (op) {
        case OdRenderPath::kMove:
            if (run.size() > 0)
                visit(run, false);
            run.assign(1, points[at++]);
            break;
        case OdRenderPath::kLine:
            run.push_back(points[at++]);
            break;
        case OdRenderPath::kCurve:
            flattenCubic(run.back(), points[at], points[at + 1], points[at + 2], tolerance, 0, run);
            at += 3;
            break;
        case OdRenderPath::kClose:
            visit(run, true);
            run.clear();
            break;
        }
    }
    if (run.size() > 0)
        visit(run, false);
}

// Cuts the segment a-b to the box (Liang-Barsky); false when nothing of it is inside.
bool clipSegment(OdRenderPoint& a, OdRenderPoint& b, const OdRenderBox& box)
{
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double p[4] = { -dx, dx, -dy, dy };
    const double q[4] = { a.x - box.minX, box.maxX - a.x, a.y - box.minY, box.maxY - a.y };
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    const OdRenderPoint start { a.x + t0 * dx, a.y + t0 * dy };
    const OdRenderPoint end { a.x + t1 * dx, a.y + t1 * dy };
    a = start;
    b = end;
    return true;
}

// Cuts a polygon to one side of the box (Sutherland-Hodgman step): side 0 left, 1 right, 2 bottom, 3 top.
std::vector<OdRenderPoint> clipPolygonSide(const std::vector<OdRenderPoint>& polygon, const OdRenderBox& box, int side)
{
    const auto inside = [&](const OdRenderPoint& p) {
        switch (side) {
        case 0:
            return p.x >= box.minX;
        case 1:
            return p.x <= box.maxX;
        case 2:
            return p.y >= box.minY;
        default:
            return p.y <= box.maxY;
        }
    };
    const auto cross = [&](const OdRenderPoint& a, const OdRenderPoint& b) {
        double t;
        switch (side) {
        case 0:
            t = (box.minX - a.x) / (b.x - a.x);
            break;
        case 1:
            t = (box.maxX - a.x) / (b.x - a.x);
            break;
        case 2:
            t = (box.minY - a.y) / (b.y - a.y);
            break;
        default:
            t = (box.maxY - a.y) / (b.y - a.y);
            break;
        }
        return OdRenderPoint { a.x + t * (b.x - a.x), a.y + t * (b.y - a.y) };
    };
    std::vector<OdRenderPoint> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const OdRenderPoint& current = polygon[i];
        const OdRenderPoint& previous = polygon[(i + polygon.size() - 1) % polygon.size()];
        const bool in = inside(current);
        if (in != inside(previous))
            out.push_back(cross(previous, current));
        if (in)
            out.push_back(current);
    }
    return out;
}

} // namespace

double OdRenderPath::length() const
{
    double total = 0.0;
    // Curves measured by a flattening within a thousandth of their chord is close enough for a count.
    const OdRenderBox box = bounds();
    const double tolerance = std::max(1e-9, 1e-3 * std::max(box.width(), box.height()));
    walkRuns(*this, tolerance, [&](const std::vector<OdRenderPoint>& run, bool closed) {
        for (std::size_t i = 1; i < run.size(); ++i)
            total += distance(run[i - 1], run[i]);
        if (closed && run.size() > 1)
            total += distance(run.back(), run.front());
    });
    return total;
}

OdRenderPath OdRenderPath::flattened(double tolerance) const
{
    OdRenderPath out;
    walkRuns(*this, tolerance, [&](const std::vector<OdRenderPoint>& run, bool closed) {
        out.moveTo(run.front());
        for (std::size_t i = 1; i < run.size(); ++i)
            out.lineTo(run[i]);
        if (closed)
            out.close();
    });
    return out;
}

OdRenderPath OdRenderPath::strokeClippedTo(const OdRenderBox& box, double tolerance) const
{
    OdRenderPath out;
    walkRuns(*this, tolerance, [&](std::vector<OdRenderPoint> run, bool closed) {
        if (closed && run.size() > 1)
            run.push_back(run.front());
        bool connected = false;
        for (std::size_t i = 1; i < run.size(); ++i) {
            OdRenderPoint a = run[i - 1];
            OdRenderPoint b = run[i];
            if (!clipSegment(a, b, box)) {
                connected = false;
                continue;
            }
            if (!connected)
                out.moveTo(a);
            out.lineTo(b);
            // The next piece continues from here only when this one was not cut at its end.
            connected = b.x == run[i].x && b.y == run[i].y;
        }
    });
    return out;
}

OdRenderPath OdRenderPath::fillClippedTo(const OdRenderBox& box, double tolerance) const
{
    OdRenderPath out;
    walkRuns(*this, tolerance, [&](std::vector<OdRenderPoint> polygon, bool) {
        for (int side = 0; side < 4 && polygon.size() > 2; ++side)
            polygon = clipPolygonSide(polygon, box, side);
        if (polygon.size() < 3)
            return;
        out.moveTo(polygon.front());
        for (std::size_t i = 1; i < polygon.size(); ++i)
            out.lineTo(polygon[i]);
        out.close();
    });
    return out;
}

int OdRenderPath::straightPieces(const OdRenderPoint& p0, const OdRenderPoint& p1, const OdRenderPoint& p2,
    const OdRenderPoint& p3, double tolerance, OdRenderPoint ends[2])
{
    if (!(tolerance > 0.0))
        return 0;
    if (straightWithin(p0, p1, p2, p3, tolerance)) {
        ends[0] = p3;
        return 1;
    }
    const Halves h = halves(p0, p1, p2, p3);
    if (straightWithin(p0, h.a, h.d, h.m, tolerance) && straightWithin(h.m, h.e, h.c, p3, tolerance)) {
        ends[0] = h.m;
        ends[1] = p3;
        return 2;
    }
    return 0;
}
