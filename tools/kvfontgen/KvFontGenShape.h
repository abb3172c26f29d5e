#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Shape commands of the generated fonts from polylines in font units: every stroke is reached with
// the pen up (code 2, a code 8 move) and drawn with the pen down as one code 9 run of displacements.
class KvFontGenShape {
public:
    using Point = std::pair<int, int>;

    // Pen up and move to the point, then draw through the points that follow it; repeated points are
    // left out and a stroke of one point is not drawn. The pen ends where the stroke ends.
    void Stroke(const std::vector<Point>& points);
    // Pen up and move to the point.
    void MoveTo(Point point);
    // A full circle (code 10) about the centre, drawn from its rightmost point.
    void Circle(Point centre, int radius);
    // The commands, ended by the end-of-shape byte.
    std::vector<uint8_t> Commands() const;
    size_t Size() const { return bytes.size() + 1; }

private:
    void penUp();
    // The displacement as two signed bytes; throws std::out_of_range when it does not fit.
    void putMove(int dx, int dy);

    std::vector<uint8_t> bytes;
    Point pen { 0, 0 };
    bool penDown = true; // a definition starts with the pen down
};
