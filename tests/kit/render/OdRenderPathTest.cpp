#include "kit/render/OdRenderPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// A cubic goes out as one or two straight pieces only when they stay within the tolerance of it: the
// pieces' ends lie on the curve, and every point of the curve is that near the pieces.
TEST(OdRenderPath, CurvesFollowedByStraightPiecesWithinTheTolerance)
{
    struct Case {
        const char* what;
        OdRenderPoint p0, p1, p2, p3;
        double tolerance;
        int pieces;
    };
    const double k = 0.5522847498; // a quarter circle's control arm, radius 1
    const Case cases[] = {
        { "control points on the chord", { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, 0.01, 1 },
        { "control points off by less than the tolerance", { 0, 0 }, { 1, 0.004 }, { 2, -0.004 }, { 3, 0 }, 0.01, 1 },
        { "a shallow bow: two pieces", { 0, 0 }, { 1, 0.012 }, { 2, 0.012 }, { 3, 0 }, 0.01, 2 },
        { "a quarter circle", { 1, 0 }, { 1, k }, { k, 1 }, { 0, 1 }, 0.01, 0 },
        { "a quarter circle of a tiny radius", { 1e-3, 0 }, { 1e-3, k * 1e-3 }, { k * 1e-3, 1e-3 }, { 0, 1e-3 }, 0.01, 1 },
        { "no tolerance", { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, 0.0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OdRenderPoint ends[2] {};
        const int pieces = OdRenderPath::straightPieces(c.p0, c.p1, c.p2, c.p3, c.tolerance, ends);
        ASSERT_EQ(pieces, c.pieces);
        if (pieces == 0)
            continue;
        EXPECT_EQ(ends[pieces - 1].x, c.p3.x);
        EXPECT_EQ(ends[pieces - 1].y, c.p3.y);
        // Sample the curve: each point within the tolerance of the pieces.
        const OdRenderPoint corners[3] = { c.p0, ends[0], ends[1] };
        for (int i = 0; i <= 100; ++i) {
            const double t = i / 100.0;
            const double s = 1 - t;
            const double x = s * s * s * c.p0.x + 3 * s * s * t * c.p1.x + 3 * s * t * t * c.p2.x + t * t * t * c.p3.x;
            const double y = s * s * s * c.p0.y + 3 * s * s * t * c.p1.y + 3 * s * t * t * c.p2.y + t * t * t * c.p3.y;
            double nearest = 1e300;
            for (int j = 0; j < pieces; ++j) {
                const OdRenderPoint& a = corners[j];
                const OdRenderPoint& b = corners[j + 1];
                const double dx = b.x - a.x;
                const double dy = b.y - a.y;
                const double l = dx * dx + dy * dy;
                const double u = l > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / l, 0.0, 1.0) : 0.0;
                nearest = std::min(nearest, std::hypot(x - a.x - u * dx, y - a.y - u * dy));
            }
            EXPECT_LE(nearest, c.tolerance) << "t=" << t;
        }
    }
}
