#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// A point on the page: device units, y up.
struct OdRenderPoint {
    double x = 0.0;
    double y = 0.0;
};

// A box on the page; empty until a point is added.
struct OdRenderBox {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    bool valid = false;

    void add(double x, double y)
    {
        if (!valid) {
            minX = maxX = x;
            minY = maxY = y;
            valid = true;
            return;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    void add(const OdRenderBox& other);
    // The part of this box inside the other (empty when they do not meet).
    OdRenderBox intersected(const OdRenderBox& other) const;
    double width() const { return valid ? maxX - minX : 0.0; }
    double height() const { return valid ? maxY - minY : 0.0; }
};

// A path on the page as it is stroked or filled: sub-paths of straight and cubic Bezier pieces.
class OdRenderPath {
public:
    enum Op : std::uint8_t { kMove, kLine, kCurve, kClose };

    void moveTo(const OdRenderPoint& point)
    {
        m_ops.push_back(kMove);
        m_points.push_back(point);
        m_start = point;
        m_open = true;
    }
    void lineTo(const OdRenderPoint& point)
    {
        if (!m_open) {
            moveTo(point);
            return;
        }
        m_ops.push_back(kLine);
        m_points.push_back(point);
    }
    void curveTo(const OdRenderPoint& first, const OdRenderPoint& second, const OdRenderPoint& end);
    void close();
    // Appends the other path's pieces.
    void append(const OdRenderPath& other);

    // The elliptical arc center + cos(t) u + sin(t) v for t from start to end (either way round), as
    // cubic pieces of at most a quarter turn each; it starts a new sub-path unless connect is set and a
    // sub-path is open.
    void arc(const OdRenderPoint& center, const OdRenderPoint& u, const OdRenderPoint& v, double start, double end,
        bool connect = false);

    bool isEmpty() const { return m_ops.empty(); }
    void clear();
    const std::vector<Op>& ops() const { return m_ops; }
    const std::vector<OdRenderPoint>& points() const { return m_points; }
    bool hasCurrentPoint() const { return m_open; }
    OdRenderPoint currentPoint() const { return m_points.empty() ? OdRenderPoint() : m_points.back(); }

    // The box of every point of the path, control points included (it holds the path).
    OdRenderBox bounds() const;
    // The length of the path along its pieces (curves by their flattened form).
    double length() const;
    // True when every point is finite.
    bool isFinite() const;

    // The path as straight pieces within the tolerance (curves flattened).
    OdRenderPath flattened(double tolerance) const;
    // The stroke of the path kept inside the box: straight pieces cut at its edges.
    OdRenderPath strokeClippedTo(const OdRenderBox& box, double tolerance) const;
    // The filled area of the path kept inside the box: each closed sub-path cut to the box.
    OdRenderPath fillClippedTo(const OdRenderBox& box, double tolerance) const;

    // The cubic from p0 (control points p1 and p2) to p3 as one or two straight pieces when they stay
    // within the tolerance of it: their ends in ends (the last is p3) and their count; 0 when it takes
    // more.
    static int straightPieces(const OdRenderPoint& p0, const OdRenderPoint& p1, const OdRenderPoint& p2,
        const OdRenderPoint& p3, double tolerance, OdRenderPoint ends[2]);

private:
    std::vector<Op> m_ops;
    std::vector<OdRenderPoint> m_points;
    OdRenderPoint m_start;
    bool m_open = false;
};
