/*
 * Supplies the point type and the area measures with which the triangulation tests compare the
 * summed triangles against the loop they came from.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace triangulation_test {

struct Pt {
    double x;
    double y;
};

// Signed area of a loop (positive counter-clockwise).
inline double LoopArea(const std::vector<Pt>& loop)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const Pt& p = loop[i];
        // The modulo joins the last point back to the first.
        const Pt& q = loop[(i + 1) % loop.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    return twice / 2.0;
}

inline double TriangleArea(const Pt& a, const Pt& b, const Pt& c)
{
    return std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;
}

} // namespace triangulation_test
