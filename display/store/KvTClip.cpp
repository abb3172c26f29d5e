#include "display/store/KvTClip.h"

#include "geometry/facade/TbGePoint2d.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned kAbove = 1;
constexpr unsigned kBelow = 2;
constexpr unsigned kLeft = 4;
constexpr unsigned kRight = 8;

unsigned rectCode(double x, double y, double minX, double minY, double maxX, double maxY)
{
    unsigned code = 0;
    if (y < minY)
        code |= kBelow;
    else if (y > maxY)
        code |= kAbove;
    if (x < minX)
        code |= kLeft;
    else if (x > maxX)
        code |= kRight;
    return code;
}

// Length of the perpendicular from p to the line through a and b (the distance to a when they
// coincide).
double heightOver(double ax, double ay, double bx, double by, double px, double py)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    if (length2 == 0.0)
        return std::hypot(px - ax, py - ay);
    const double t = ((px - ax) * dx + (py - ay) * dy) / length2;
    return std::hypot(ax + t * dx - px, ay + t * dy - py);
}

// One pass of Sutherland-Hodgman: keeps the part of the closed polygon on the inner side of one
// border. inside tells a point's side; cross gives where an edge meets the border.
template <class Inside, class Cross>
std::vector<TbGePoint2d> clipEdge(const std::vector<TbGePoint2d>& in, Inside inside, Cross cross)
{
    std::vector<TbGePoint2d> out;
    out.reserve(in.size() + 4);
    for (size_t i = 0; i < in.size(); ++i) {
        const TbGePoint2d& current = in[i];
        const TbGePoint2d& previous = in[(i + in.size() - 1) % in.size()];
        const bool currentIn = inside(current);
        const bool previousIn = inside(previous);
        if (currentIn) {
            if (!previousIn)
                out.push_back(cross(previous, current));
            out.push_back(current);
        } else if (previousIn) {
            out.push_back(cross(previous, current));
        }
    }
    return out;
}

} // namespace

namespace KvT {

bool Clip(double minX, double minY, double maxX, double maxY, double x1, double y1, double x2, double y2,
    double& ox1, double& oy1, double& ox2, double& oy2)
{
    if (!(std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2)))
        return false;
    unsigned c1 = rectCode(x1, y1, minX, minY, maxX, maxY);
    unsigned c2 = rectCode(x2, y2, minX, minY, maxX, maxY);
    // Each move puts one end on a border; a few moves settle any segment.
    for (int move = 0; move < 16; ++move) {
        if ((c1 | c2) == 0) {
            ox1 = x1;
            oy1 = y1;
            ox2 = x2;
            oy2 = y2;
            return true;
        }
        if ((c1 & c2) != 0)
            return false;
        const bool first = c1 != 0;
        const unsigned code = first ? c1 : c2;
        double x = 0.0;
        double y = 0.0;
        if ((code & kBelow) != 0) {
            y = minY;
            x = x1 + (minY - y1) * (x2 - x1) / (y2 - y1);
        } else if ((code & kAbove) != 0) {
            y = maxY;
            x = x1 + (maxY - y1) * (x2 - x1) / (y2 - y1);
        } else if ((code & kRight) != 0) {
            x = maxX;
            y = y1 + (maxX - x1) * (y2 - y1) / (x2 - x1);
        } else {
            x = minX;
            y = y1 + (minX - x1) * (y2 - y1) / (x2 - x1);
        }
        if (first) {
            x1 = x;
            y1 = y;
            c1 = rectCode(x1, y1, minX, minY, maxX, maxY);
        } else {
            x2 = x;
            y2 = y;
            c2 = rectCode(x2, y2, minX, minY, maxX, maxY);
        }
    }
    return false;
}

bool PointOnLine(double x1, double y1, double x2, double y2, double px, double py, double tolerance)
{
    if (px < std::min(x1, x2) - tolerance || px > std::max(x1, x2) + tolerance)
        return false;
    if (py < std::min(y1, y2) - tolerance || py > std::max(y1, y2) + tolerance)
        return false;
    const double ab = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
    const double pb = (x2 - px) * (x2 - px) + (y2 - py) * (y2 - py);
    const double pa = (x1 - px) * (x1 - px) + (y1 - py) * (y1 - py);
    // The height over the longest side of the triangle is its smallest one.
    double distance = 0.0;
    if (pb <= ab && ab >= pa)
        distance = heightOver(x1, y1, x2, y2, px, py);
    else if (pb >= pa)
        distance = heightOver(px, py, x2, y2, x1, y1);
    else
        distance = heightOver(px, py, x1, y1, x2, y2);
    return distance <= tolerance;
}

bool RegionClip(std::vector<TbGePoint2d>& polygon, double minX, double minY, double maxX, double maxY)
{
    if (polygon.size() < 3)
        return false;
    auto atX = [](const TbGePoint2d& a, const TbGePoint2d& b, double x) {
        return TbGePoint2d(x, a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x));
    };
    auto atY = [](const TbGePoint2d& a, const TbGePoint2d& b, double y) {
        return TbGePoint2d(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y), y);
    };
    std::vector<TbGePoint2d> clipped = polygon;
    clipped = clipEdge(
        clipped, [&](const TbGePoint2d& p) { return p.x >= minX; },
        [&](const TbGePoint2d& a, const TbGePoint2d& b) { return atX(a, b, minX); });
    clipped = clipEdge(
        clipped, [&](const TbGePoint2d& p) { return p.x <= maxX; },
        [&](const TbGePoint2d& a, const TbGePoint2d& b) { return atX(a, b, maxX); });
    clipped = clipEdge(
        clipped, [&](const TbGePoint2d& p) { return p.y >= minY; },
        [&](const TbGePoint2d& a, const TbGePoint2d& b) { return atY(a, b, minY); });
    clipped = clipEdge(
        clipped, [&](const TbGePoint2d& p) { return p.y <= maxY; },
        [&](const TbGePoint2d& a, const TbGePoint2d& b) { return atY(a, b, maxY); });
    if (clipped.size() < 3)
        return false;
    polygon = std::move(clipped);
    return true;
}

} // namespace KvT
