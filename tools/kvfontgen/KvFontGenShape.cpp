#include "tools/kvfontgen/KvFontGenShape.h"

#include <stdexcept>

void KvFontGenShape::penUp()
{
    if (penDown) {
        bytes.push_back(2);
        penDown = false;
    }
}

void KvFontGenShape::putMove(int dx, int dy)
{
    if (dx < -127 || dx > 127 || dy < -127 || dy > 127)
        throw std::out_of_range("font generator: a displacement does not fit a signed byte");
    bytes.push_back(uint8_t(int8_t(dx)));
    bytes.push_back(uint8_t(int8_t(dy)));
}

void KvFontGenShape::MoveTo(Point point)
{
    penUp();
    if (point != pen) {
        bytes.push_back(8);
        putMove(point.first - pen.first, point.second - pen.second);
        pen = point;
    }
}

void KvFontGenShape::Stroke(const std::vector<Point>& points)
{
    std::vector<Point> kept;
    for (const Point& p : points)
        if (kept.empty() || kept.back() != p)
            kept.push_back(p);
    if (kept.size() < 2)
        return;
    MoveTo(kept.front());
    bytes.push_back(1);
    penDown = true;
    bytes.push_back(9);
    for (size_t i = 1; i < kept.size(); ++i)
        putMove(kept[i].first - kept[i - 1].first, kept[i].second - kept[i - 1].second);
    bytes.push_back(0);
    bytes.push_back(0);
    pen = kept.back();
}

void KvFontGenShape::Circle(Point centre, int radius)
{
    if (radius < 1 || radius > 255)
        throw std::out_of_range("font generator: a circle radius does not fit a byte");
    MoveTo({ centre.first + radius, centre.second });
    bytes.push_back(1);
    penDown = true;
    // Start octant 0, count 0: the whole circle, ending where it began.
    bytes.push_back(10);
    bytes.push_back(uint8_t(radius));
    bytes.push_back(0);
}

std::vector<uint8_t> KvFontGenShape::Commands() const
{
    std::vector<uint8_t> out = bytes;
    out.push_back(0);
    return out;
}
