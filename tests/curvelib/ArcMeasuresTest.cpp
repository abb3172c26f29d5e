/*
 * Checks what KvTyQx measures and converts, mostly against values known in closed form. An arc is
 * a centre, two axis vectors and a parameter range, with the point at t being centre + first axis
 * * cos t + second axis * sin t. Results come back through reference or pointer arguments and the
 * return value is a status, 0 for success, so a result counts only once its status has been
 * checked.
 */
#include "curvelib/KvCZSz.h"
#include "curvelib/KvFw.h"
#include "curvelib/KvHC.h"
#include "curvelib/KvSx.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvZx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr double kFull = KvTyQx::kFullTurn;
constexpr double kQuarter = KvTyQx::kQuarterTurn;
constexpr double kHalf = KvTyQx::kHalfTurn;

// Collects a tessellation. The curve asks Started whether a point is already there and, if so,
// leaves out its own first point.
struct Points : KvHC {
    long Accept(const Kv3D& p, double t) override
    {
        points.push_back(p);
        params.push_back(t);
        return 0;
    }
    bool Started() override { return started || !points.empty(); }
    // Lets a test claim an earlier point without storing one.
    bool started = false;
    std::vector<Kv3D> points;
    std::vector<double> params;
};

// Equal axes along X and Y make the parameter the plain angle, running counterclockwise.
KvTyQx Circle(double r, const Kv3D& C = Kv3D(), double s = 0, double e = kFull)
{
    return KvTyQx(C, Kv3D(r, 0, 0), Kv3D(0, r, 0), s, e);
}

} // namespace

TEST(EllipticalArcMeasures, RayCrossings)
{
    KvTyQx unit = Circle(1);
    struct Case {
        Kv3D origin;
        long status;
        int added;
    };
    // From (0, 0.5) the ray leaves the circle once, near x = 0.866. At y = 1 it only touches the
    // circle, and along y = 0 it passes through (1, 0), where the arc starts and ends; both give
    // 14, meaning that this ray cannot decide.
    for (const Case& c : { Case { { 0, 0.5, 0 }, 0, 1 }, Case { { -2, 1, 0 }, 14, 0 }, Case { { -2, 0, 0 }, 14, 0 } }) {
        KvSx ray(c.origin, Kv3D(1, 0, 0));
        int count = 0;
        EXPECT_EQ(unit.UpdateIntercepts(&ray, count), c.status) << c.origin.x << "," << c.origin.y;
        if (c.status == 0) {
            EXPECT_EQ(count, c.added);
        }
    }

    // Parity against the distance from the centre, casting another ray after each 14.
    std::mt19937 random(9);
    std::uniform_real_distribution<double> unitValue(0, 1);
    int tested = 0;
    for (int i = 0; i < 300; ++i) {
        const Kv3D P(4 * unitValue(random) - 2, 4 * unitValue(random) - 2, 0);
        // This close to the circle, rounding could put the point on either side.
        if (std::fabs(P.Norm() - 1) <= 1e-6)
            continue;
        long status = 14;
        int count = 0;
        for (int attempt = 0; attempt < 20 && status == 14; ++attempt) {
            const double angle = kFull * unitValue(random);
            KvSx ray(P, Kv3D(std::cos(angle), std::sin(angle), 0));
            // Reset for each ray, so that crossings from a refused ray are not counted with those
            // of the next.
            count = 0;
            status = unit.UpdateIntercepts(&ray, count);
        }
        ASSERT_EQ(status, 0);
        // An odd number of crossings means inside.
        EXPECT_EQ(count % 2 == 1, P.Norm() < 1) << P.x << "," << P.y;
        ++tested;
    }
    // Guards against a run that passes because nearly all points were skipped.
    EXPECT_GT(tested, 290);
}

TEST(EllipticalArcMeasures, Tessellation)
{
    const KvTyQx circle = Circle(10);
    Points fresh;
    ASSERT_EQ(circle.linearPart(0, kQuarter, 0.01, nullptr, fresh), 0);
    // 25 steps make 26 points. Each step then strays 10 * (1 - cos(kQuarter / 50)), about 0.00493,
    // which is within half the tolerance of 0.01; 24 steps would give about 0.00535.
    ASSERT_EQ(fresh.points.size(), 26u);
    Kv3D last;
    circle.CalcParam(kQuarter, last);
    // The end point must match CalcParam bit for bit, with no error gathered over the steps.
    EXPECT_EQ(std::memcmp(&fresh.points.back(), &last, sizeof last), 0);
    EXPECT_EQ(fresh.params.back(), kQuarter);
    for (size_t i = 1; i < fresh.points.size(); ++i) {
        const double chord = (fresh.points[i] - fresh.points[i - 1]).Norm();
        // The height of the arc over its chord: r - sqrt(r * r - (chord / 2) * (chord / 2)).
        const double sagitta = 10 - std::sqrt(100 - chord * chord / 4);
        EXPECT_LE(sagitta, 0.005 + 1e-12);
        EXPECT_GT(fresh.params[i], fresh.params[i - 1]);
    }
    Points started;
    started.started = true;
    ASSERT_EQ(circle.linearPart(0, kQuarter, 0.01, nullptr, started), 0);
    EXPECT_EQ(started.points.size(), 25u);
    Points coarse;
    ASSERT_EQ(circle.linearPart(0, kQuarter, 20, nullptr, coarse), 0);
    // However coarse the tolerance, both ends are still delivered.
    EXPECT_EQ(coarse.points.size(), 2u);

    // Ranges that no tessellation can cover.
    for (const double end : { 1e12, std::numeric_limits<double>::quiet_NaN() }) {
        Points none;
        EXPECT_EQ(circle.linearPart(0, end, 0.01, nullptr, none), -1);
        // The range is refused before the first point reaches the sink.
        EXPECT_TRUE(none.points.empty());
    }
}

TEST(EllipticalArcMeasures, Extents)
{
    KvTyQx quarter = Circle(1, Kv3D(), 0, kQuarter);
    KvFw box;
    ASSERT_EQ(quarter.getExtents(0, 0, box, nullptr), 0);
    EXPECT_NEAR(box.xmin, 0, 1e-12);
    EXPECT_NEAR(box.ymin, 0, 1e-12);
    EXPECT_NEAR(box.xmax, 1, 1e-12);
    EXPECT_NEAR(box.ymax, 1, 1e-12);

    long status = 0;
    KvTyQx turned(Kv3D(), 2, 1, 30 * M_PI / 180, status);
    KvFw extents;
    ASSERT_EQ(turned.getExtents(0, 0, extents, nullptr), 0);
    // Semi-axes 2 and 1 turned by 30 degrees reach sqrt(4 * 0.75 + 0.25) = sqrt(3.25) in x and
    // sqrt(4 * 0.25 + 0.75) = sqrt(1.75) in y.
    EXPECT_NEAR(extents.xmax, 1.8027756377319946, 1e-12);
    EXPECT_NEAR(-extents.xmin, 1.8027756377319946, 1e-12);
    EXPECT_NEAR(extents.ymax, 1.3228756555322954, 1e-12);
    EXPECT_NEAR(-extents.ymin, 1.3228756555322954, 1e-12);

    // Without its start, the quarter from (1, 0) to (0, 1) reaches x = 1 only through its start.
    KvTyQx small = Circle(1, Kv3D(), 0.2, kQuarter);
    KvFw withoutStart;
    ASSERT_EQ(small.getExtents(0, 1, withoutStart, nullptr), 0);
    // Only the end (0, 1) enters the box, as no axis extreme lies between the two ends.
    EXPECT_NEAR(withoutStart.xmax, 0, 1e-12);
    EXPECT_NEAR(withoutStart.ymax, 1, 1e-12);
    KvFw withStart;
    ASSERT_EQ(small.getExtents(0, 0, withStart, nullptr), 0);
    EXPECT_NEAR(withStart.xmax, std::cos(0.2), 1e-12);
}

TEST(EllipticalArcMeasures, LengthsAndAreas)
{
    KvTyQx arc = Circle(3, Kv3D(), 0.5, 2);
    double length = 0;
    ASSERT_EQ(arc.Length(length), 0);
    // Radius 3 times a sweep of 1.5. Likewise, a distance of 1.5 from the start is 1.5 / 3 = 0.5
    // in angle, which leads from 0.5 to 1.
    EXPECT_NEAR(length, 4.5, 1e-12);
    double t = 0;
    ASSERT_EQ(arc.GetParamAtDist(1.5, t), 0);
    EXPECT_NEAR(t, 1, 1e-12);
    double d = 0;
    ASSERT_EQ(arc.GetDist(1, d), 0);
    EXPECT_NEAR(d, 1.5, 1e-12);

    KvTyQx ellipse(Kv3D(), Kv3D(2, 0, 0), Kv3D(0, 1, 0), 0, kFull);
    ASSERT_EQ(ellipse.Length(length), 0);
    EXPECT_NEAR(length, 9.688448220547675, 1e-8);
    // Finding a parameter by distance works on circles only; a true ellipse answers 14.
    EXPECT_EQ(ellipse.GetParamAtDist(1, t), 14);

    KvTyQx unit = Circle(1);
    KvQx* out = nullptr;
    ASSERT_EQ(unit.ArcLengthCopy(0, 1, out), 0);
    // The caller owns the copy. Its parameter is length, which on a unit circle equals the angle.
    std::unique_ptr<KvQx> byLength(out);
    for (const double s : { 0.0, 0.3, 0.9 }) {
        Kv3D P;
        ASSERT_EQ(byLength->CalcParam(s, P), 0);
        EXPECT_NEAR(P.x, std::cos(s), 1e-12);
        EXPECT_NEAR(P.y, std::sin(s), 1e-12);
    }

    double area = 0;
    ASSERT_EQ(Circle(2, Kv3D(3, 4, 0)).updateAI(area, nullptr), 0);
    // updateAI adds up twice the area: 2 * 4 * pi for radius 2, wherever the centre lies.
    EXPECT_NEAR(area, 8 * M_PI, 1e-9);
    double half = 0;
    Circle(1, Kv3D(), 0, M_PI).updateAI(half, nullptr);
    // The sum is carried on from the half circle, and the chord back to (1, 0) closes the outline.
    // The chord runs through the origin and adds nothing, leaving twice pi / 2.
    KvZx(Kv3D(-1, 0, 0), Kv3D(1, 0, 0)).updateAI(half, nullptr);
    EXPECT_NEAR(half, M_PI, 1e-9);
}

TEST(EllipticalArcMeasures, Conversions)
{
    KvTyQx full = Circle(1);
    Kv3D ends[2];
    double bulge = 0;
    ASSERT_EQ(full.GetArc(ends, &bulge), 0);
    // A bulge is tan(sweep / 4), which has no finite value for a whole turn, so a large finite one
    // is returned.
    EXPECT_EQ(bulge, 1999.9998333475166);

    Kv3D points[2];
    double bulges[2];
    int n = 0;
    ASSERT_EQ(full.GetPolylineEdges(points, bulges, n), 0);
    // A whole turn is split into two half turns with a bulge of about 1 each, so the caller's
    // arrays need room for two edges.
    ASSERT_EQ(n, 2);
    EXPECT_EQ(bulges[0], std::tan(kHalf / 4));
    EXPECT_EQ(bulges[1], bulges[0]);
    EXPECT_NEAR(points[1].x, std::cos(kHalf), 1e-12);
    KvTyQx clockwise(Kv3D(), Kv3D(1, 0, 0), Kv3D(0, -1, 0), 0, kHalf);
    ASSERT_EQ(clockwise.GetPolylineEdges(points, bulges, n), 0);
    EXPECT_EQ(n, 1);
    // The reversed second axis makes the arc run clockwise, which turns the sign of the bulge.
    EXPECT_NEAR(bulges[0], -1, 1e-12);
    KvTyQx ellipse(Kv3D(), Kv3D(2, 0, 0), Kv3D(0, 1, 0), 0, 1);
    EXPECT_EQ(ellipse.GetPolylineEdges(points, bulges, n), -1);

    KvTyQx quarter = Circle(1, Kv3D(), 0, kQuarter);
    KvCZSz* knots = nullptr;
    ASSERT_EQ(quarter.CubicKnots(0.1, knots), 0);
    std::unique_ptr<KvCZSz> owned(knots);
    ASSERT_EQ(knots->count, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((*knots)[i], 0);
    EXPECT_EQ(knots->period, kQuarter);
    EXPECT_EQ(quarter.CubicKnots(0, knots), 2104);
    // A failing call clears the pointer without deleting the earlier knots, which the unique_ptr
    // still owns.
    EXPECT_EQ(knots, nullptr);
}
