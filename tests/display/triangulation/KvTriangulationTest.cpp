/*
 * Tests the triangulation front end, with its entry points for a single loop and for an outline
 * with holes, and the removal of repeated points. The helpers pass mutable copies of the input,
 * collect the returned arrays and release them with std::free. Do leaves its outputs alone when it
 * refuses a loop, whereas Do2 clears them, and the helpers are set up to tell the two apart. Float
 * and double points run through the same tables where both are supported. The repeat removal is
 * also compared with a plain scan on random points.
 */
#include "display/triangulation/KvDelRepeatPoint.h"
#include "display/triangulation/KvTriangulation.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// Returns a malloc'ed array, since the tests hand it to KvDelRepeatPoint::Do and then release the
// pointer they hold with std::free. The bytes are copied raw, so P must be trivially copyable.
template <class P>
P* Copy(const std::vector<P>& points)
{
    // An empty input still allocates one element, because malloc(0) may return null or a unique
    // pointer depending on the library.
    auto* out = static_cast<P*>(std::malloc(sizeof(P) * (points.empty() ? 1 : points.size())));
    if (!points.empty())
        std::memcpy(out, points.data(), sizeof(P) * points.size());
    return out;
}

// Coordinates are widened to double and indices to int, so results for XY and DXY can be compared
// with the same expected values.
template <class P>
struct Result {
    bool ok = false;
    std::vector<std::pair<double, double>> points;
    std::vector<int> indices;
};

// Takes the loop by value because Do is given a mutable pointer. On success the two arrays belong
// to the caller: they are copied into the result and freed here.
template <class P>
Result<P> RunDo(std::vector<P> loop)
{
    Result<P> r;
    P* outPts = nullptr;
    unsigned short* outIdx = nullptr;
    // A count of -1 cannot come from a successful run, so finding it after a refusal shows that Do
    // did not write to the output.
    int idxCount = -1;
    int ptCount = -1;
    r.ok = KvTriangulation::Do(loop.data(), int(loop.size()), outPts, outIdx, idxCount, ptCount);
    if (!r.ok) {
        EXPECT_EQ(outPts, nullptr);
        EXPECT_EQ(outIdx, nullptr);
        EXPECT_EQ(idxCount, -1);
        EXPECT_EQ(ptCount, -1);
        return r;
    }
    for (int k = 0; k < ptCount; ++k)
        r.points.emplace_back(outPts[k].x, outPts[k].y);
    r.indices.assign(outIdx, outIdx + idxCount);
    std::free(outPts);
    std::free(outIdx);
    return r;
}

using Points = std::vector<std::pair<double, double>>;
using Indices = std::vector<int>;

TEST(KvTriangulation, DoFeedsTheLoopCounterClockwise)
{
    struct Case {
        std::vector<DXY> loop;
        bool ok;
        Points points;
        Indices indices;
    };
    // Indices count from 0, one below the polygon's point ids: the square's triangles 1, 3, 4 and
    // 2, 1, 3 become 0, 2, 3 and 1, 0, 2. A clockwise loop is returned reversed, so the second
    // case starts at (10, 0) and its indices refer to that new order.
    const Case cases[] = {
        { { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } }, true, { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } },
            { 0, 2, 3, 1, 0, 2 } },
        { { { 0, 0 }, { 0, 10 }, { 10, 10 }, { 10, 0 } }, true, { { 10, 0 }, { 10, 10 }, { 0, 10 }, { 0, 0 } },
            { 3, 1, 2, 0, 3, 1 } },
        { { { 0, 0 }, { 10, 0 }, { 5, 10 } }, true, { { 0, 0 }, { 10, 0 }, { 5, 10 } }, { 1, 0, 2 } },
        { { { 0, 0 }, { 10, 0 } }, false, {}, {} },
        // More reflex than convex turns: the majority of turns reads it clockwise, either way round.
        { { { 0, 0 }, { 40, 20 }, { 60, 20 }, { 100, 0 }, { 70, 30 }, { 60, 50 }, { 50, 100 }, { 45, 50 }, { 30, 30 } },
            false, {}, {} },
        { { { 30, 30 }, { 45, 50 }, { 50, 100 }, { 60, 50 }, { 70, 30 }, { 100, 0 }, { 60, 20 }, { 40, 20 }, { 0, 0 } },
            false, {}, {} },
        // An exactly repeated point cannot close the path.
        { { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 10, 0 }, { 0, 10 } }, false, {}, {} },
    };
    for (const Case& c : cases) {
        const auto r = RunDo(c.loop);
        ASSERT_EQ(r.ok, c.ok) << c.loop.size();
        EXPECT_EQ(r.points, c.points);
        EXPECT_EQ(r.indices, c.indices);
        // The coordinates are small whole numbers that float holds exactly, so the float run must
        // match the same points and indices without a tolerance.
        std::vector<XY> narrow;
        for (const DXY& p : c.loop)
            narrow.push_back({ float(p.x), float(p.y) });
        const auto f = RunDo(narrow);
        EXPECT_EQ(f.ok, c.ok);
        EXPECT_EQ(f.points, c.points);
        EXPECT_EQ(f.indices, c.indices);
    }
}

TEST(KvTriangulation, DoRefusesNonFiniteAndOversizedLoops)
{
    const double bad[] = { std::nan(""), HUGE_VAL, -HUGE_VAL };
    for (const double v : bad) {
        EXPECT_FALSE(RunDo(std::vector<DXY> { { 0, 0 }, { 10, 0 }, { v, 10 } }).ok);
        EXPECT_FALSE(RunDo(std::vector<XY> { { 0, 0 }, { float(v), 0 }, { 5, 10 } }).ok);
    }
    // 65,537 points do not fit 16-bit indices.
    std::vector<DXY> circle(65537);
    // The points are distinct and form a convex counter-clockwise loop, which leaves their number
    // as the reason to refuse: the last index would be 65,536, one above the 16-bit maximum.
    for (std::size_t k = 0; k < circle.size(); ++k) {
        const double a = 2 * M_PI * double(k) / double(circle.size());
        circle[k] = { 1000 * std::cos(a), 1000 * std::sin(a) };
    }
    EXPECT_FALSE(RunDo(circle).ok);
}

TEST(KvTriangulation, OrientationAndConvexity)
{
    std::vector<XY> square = { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };
    std::vector<XY> reflex = { { 0, 0 }, { 40, 20 }, { 60, 20 }, { 100, 0 }, { 70, 30 }, { 60, 50 }, { 50, 100 },
        { 45, 50 }, { 30, 30 } };
    std::vector<XY> collinear = { { 0, 0 }, { 1, 1 }, { 3, 3 } };
    // ClockWise gives -1 for counter-clockwise, 1 for clockwise, and 0 when there is no turn to
    // count or there are fewer than three points.
    EXPECT_EQ(KvTriangulation::ClockWise(square.data(), 4), -1);
    // The majority of turns decides: six of the nine corners turn right and three turn left, so
    // the answer is 1.
    EXPECT_EQ(KvTriangulation::ClockWise(reflex.data(), 9), 1);
    EXPECT_EQ(KvTriangulation::ClockWise(collinear.data(), 3), 0);
    EXPECT_EQ(KvTriangulation::ClockWise(square.data(), 2), 0);
    EXPECT_EQ(KvTriangulation::Convex(square.data(), 4), 1);
    EXPECT_EQ(KvTriangulation::Convex(reflex.data(), 9), -1);
    EXPECT_EQ(KvTriangulation::Convex(collinear.data(), 3), 0);
    std::vector<DXY> clockwise = { { 0, 0 }, { 0, 10 }, { 10, 10 }, { 10, 0 } };
    EXPECT_EQ(KvTriangulation::ClockWise(clockwise.data(), 4), 1);
    // Convexity does not depend on direction; what counts is that all corners turn the same way.
    EXPECT_EQ(KvTriangulation::Convex(clockwise.data(), 4), 1);
}

// Owns the arrays Do2 hands back and frees them at the end of the scope; std::free accepts the
// pointers that stay null. Pass it by reference, since a copy would free the same arrays a second
// time.
struct Do2Out {
    bool ok = false;
    XY* pts = nullptr;
    unsigned short* idx = nullptr;
    int idxCount = -1;
    XY* poly = nullptr;
    int polyCount = -1;
    int ptCount = -1;
    ~Do2Out()
    {
        std::free(pts);
        std::free(idx);
        std::free(poly);
    }
};

// The by-value parameters give Do2 mutable storage of its own, and the hole pointers refer into
// them, so they stay valid for the whole call.
void RunDo2(Do2Out& out, std::vector<Kv2dPoint> outline, std::vector<std::vector<Kv2dPoint>> holes, bool wantTriangle)
{
    std::vector<Kv2dPoint*> holePointers;
    std::vector<int> holeCounts;
    for (auto& hole : holes) {
        holePointers.push_back(hole.data());
        holeCounts.push_back(int(hole.size()));
    }
    out.ok = KvTriangulation::Do2(outline.data(), int(outline.size()), holePointers, holeCounts, out.pts, out.idx,
        out.idxCount, out.poly, out.polyCount, &out.ptCount, wantTriangle);
}

// Takes the absolute value for each triangle, so the winding does not matter and areas cannot
// cancel out. The products are computed in double to keep float rounding out of the sum.
double Area(const XY* pts, const unsigned short* idx, int idxCount)
{
    double area = 0;
    // The bound stops before an incomplete last triple, and a count of zero gives an area of zero.
    for (int k = 0; k + 2 < idxCount; k += 3) {
        const XY& a = pts[idx[k]];
        const XY& b = pts[idx[k + 1]];
        const XY& c = pts[idx[k + 2]];
        area += std::fabs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x)) / 2;
    }
    return area;
}

const std::vector<Kv2dPoint> kSquare = { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };

TEST(KvTriangulation, Do2ShortcutsForTrianglesAndConvexOutlines)
{
    {
        Do2Out out;
        // A convex outline without wantTriangle comes back as poly in its given order, with no
        // triangles. The index count is set to 0, but the point count keeps its initial -1.
        RunDo2(out, { { 0, 0 }, { 10, 0 }, { 12, 6 }, { 5, 10 }, { -2, 6 } }, {}, false);
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.polyCount, 5);
        EXPECT_EQ(out.poly[3].x, 5.0f);
        EXPECT_EQ(out.idx, nullptr);
        EXPECT_EQ(out.pts, nullptr);
        EXPECT_EQ(out.idxCount, 0);
        EXPECT_EQ(out.ptCount, -1);
    }
    {
        Do2Out out;
        // A three-point outline needs no sweep, so its indices are simply 0, 1, 2 in input order.
        RunDo2(out, { { 0, 0 }, { 10, 0 }, { 5, 10 } }, {}, true);
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.idxCount, 3);
        EXPECT_EQ(out.ptCount, 3);
        EXPECT_EQ(std::vector<int>(out.idx, out.idx + 3), (std::vector<int> { 0, 1, 2 }));
        EXPECT_EQ(out.poly, nullptr);
    }
    {
        // A repeated point is dropped first; a concave outline is triangulated even without wantTriangle.
        Do2Out out;
        // Dropping the second (10, 0) leaves six points, hence 6 - 2 = 4 triangles and 12 indices.
        // The area is 10 x 5 + 5 x 5 = 75.
        RunDo2(out, { { 0, 0 }, { 10, 0 }, { 10, 0 }, { 10, 5 }, { 5, 5 }, { 5, 10 }, { 0, 10 } }, {}, false);
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.ptCount, 6);
        EXPECT_EQ(out.idxCount, 12);
        EXPECT_DOUBLE_EQ(Area(out.pts, out.idx, out.idxCount), 75);
    }
}

TEST(KvTriangulation, Do2CutsHolesTurnedClockwise)
{
    Do2Out out;
    RunDo2(out, kSquare, { { { 3, 3 }, { 7, 3 }, { 7, 7 }, { 3, 7 } } }, true);
    ASSERT_TRUE(out.ok);
    ASSERT_EQ(out.ptCount, 8);
    // Hole points follow the outline's four. This hole was given counter-clockwise, so it appears
    // reversed, from (3, 7) back to (3, 3).
    const float want[8][2] = { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 }, { 3, 7 }, { 7, 7 }, { 7, 3 }, { 3, 3 } };
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(out.pts[k].x, want[k][0]) << k;
        EXPECT_EQ(out.pts[k].y, want[k][1]) << k;
    }
    // Eight points and one hole give 8 + 2 - 2 = 8 triangles, or 24 indices, covering 100 - 16 =
    // 84.
    EXPECT_EQ(out.idxCount, 24);
    EXPECT_DOUBLE_EQ(Area(out.pts, out.idx, out.idxCount), 84);
    EXPECT_EQ(out.poly, nullptr);

    // A hole of fewer than three distinct points is skipped.
    Do2Out skipped;
    RunDo2(skipped, kSquare, { { { 3, 3 }, { 3, 3 }, { 5, 5 } } }, true);
    ASSERT_TRUE(skipped.ok);
    EXPECT_EQ(skipped.ptCount, 4);
}

TEST(KvTriangulation, Do2RefusesWithOutputsCleared)
{
    const std::vector<std::pair<std::vector<Kv2dPoint>, std::vector<std::vector<Kv2dPoint>>>> cases = {
        { kSquare, { { { 0, 0 }, { 5, 3 }, { 3, 5 } } } }, // hole point on an outline point
        { kSquare, { { { 3, 3 }, { 7, 3 }, { 7, 7 } }, { { 7, 7 }, { 8, 9 }, { 6, 9 } } } }, // holes share a point
        { { { 0, 0 }, { 10, 0 }, { 0, 0 } }, {} }, // two distinct points
        { { { 0, 0 }, { 1e300, 0 }, { 5, 10 } }, {} }, // beyond float range
        { { { 0, 0 }, { 10, 0 }, { 5, std::nan("") } }, {} },
        { kSquare, { { { 3, 3 }, { HUGE_VAL, 3 }, { 7, 7 } } } },
    };
    for (const auto& [outline, holes] : cases) {
        // The outputs start out pointing at local arrays, so a null afterwards proves that Do2
        // cleared them. These arrays are not heap memory, so neither Do2 nor the destructor may
        // free them.
        XY stale[1] = {};
        unsigned short staleIndex[1] = {};
        Do2Out out;
        out.pts = out.poly = stale;
        out.idx = staleIndex;
        RunDo2(out, outline, holes, true);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.pts, nullptr);
        EXPECT_EQ(out.idx, nullptr);
        EXPECT_EQ(out.poly, nullptr);
        EXPECT_EQ(out.idxCount, 0);
        EXPECT_EQ(out.polyCount, 0);
        out.pts = out.poly = nullptr; // nothing of ours to free, whatever Do2 left
        out.idx = nullptr;
    }
}

TEST(KvDelRepeatPoint, ComparesWithinItsTolerances)
{
    // For doubles the tolerance lies between 5e-16 and 2e-15. For floats 1e-11 still counts as
    // zero, while the next float after 1, about 1.2e-7 away, is a different value.
    EXPECT_TRUE(KvDelRepeatPoint::IsEqual(0.0, 5e-16));
    EXPECT_FALSE(KvDelRepeatPoint::IsEqual(0.0, 2e-15));
    EXPECT_FALSE(KvDelRepeatPoint::IsEqual(1.0f, std::nextafter(1.0f, 2.0f)));
    EXPECT_TRUE(KvDelRepeatPoint::IsEqual(1e-11f, 0.0f));
    EXPECT_TRUE(KvDelRepeatPoint::IsExist(std::vector<DXY> { { 1, 2 }, { 3, 4 } }, DXY { 3, 4 + 1e-16 }));
    // Both coordinates must match the same stored point; here x comes from the second and y from
    // the first.
    EXPECT_FALSE(KvDelRepeatPoint::IsExist(std::vector<XY> { { 1, 2 }, { 3, 4 } }, XY { 3, 2 }));
}

TEST(KvDelRepeatPoint, DropsEveryPointMetBefore)
{
    // A repeat is dropped wherever it occurs, not just next to its twin: the final (0, 0) goes as
    // well as the second (10, 0). The first occurrences keep their order, which leaves (10, 10) at
    // index 2.
    DXY* loop = Copy<DXY>({ { 0, 0 }, { 10, 0 }, { 10, 0 }, { 10, 10 }, { 0, 0 } });
    int n = 5;
    KvDelRepeatPoint::Do(loop, n);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(loop[2].y, 10.0);
    std::free(loop);

    XY* clean = Copy<XY>({ { 0, 0 }, { 10, 0 }, { 10, 10 } });
    XY* const before = clean;
    n = 3;
    KvDelRepeatPoint::Do(clean, n);
    // With nothing to drop, the array must stay the same one, not be replaced by an equal copy.
    EXPECT_EQ(clean, before);
    EXPECT_EQ(n, 3);
    std::free(clean);
}

// The indexed search keeps exactly the points the plain scan over all kept points keeps, in order,
// including points that lie within the tolerance of each other, zeros of both signs and non-finite ones.
template <class P, class V>
void CompareWithPlainScan(V unit, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> grid(-3, 3);
    std::uniform_int_distribution<int> pick(0, 20);
    // The grid has 7 x 7 = 49 places for 150 points, so each round is bound to contain many
    // repeats.
    for (int round = 0; round < 200; ++round) {
        std::vector<P> points;
        for (int k = 0; k < 150; ++k) {
            const int kind = pick(random);
            V x = V(grid(random)) * unit;
            V y = V(grid(random)) * unit;
            // Four of the 21 kinds plant special values. The last places x around 5, where 4
            // epsilon is exactly the distance between neighbouring representable values.
            if (kind == 0)
                x = -V(0);
            else if (kind == 1)
                y = std::numeric_limits<V>::infinity();
            else if (kind == 2)
                x = std::numeric_limits<V>::quiet_NaN();
            else if (kind == 3)
                x = V(5) + V(grid(random)) * std::numeric_limits<V>::epsilon() * 4;
            points.push_back({ x, y });
        }
        // The expected result: a point is kept if none of the points kept so far equals it.
        // Dropped points are not compared against, which matters because closeness does not carry
        // over from one pair to the next.
        std::vector<P> kept;
        for (const P& p : points) {
            if (!KvDelRepeatPoint::IsExist(kept, p))
                kept.push_back(p);
        }
        P* array = Copy(points);
        int n = int(points.size());
        KvDelRepeatPoint::Do(array, n);
        ASSERT_EQ(std::size_t(n), kept.size()) << round;
        for (int k = 0; k < n; ++k) {
            // Compares bytes because == would reject a kept NaN and would not tell -0 from +0,
            // hiding which of the two was kept.
            EXPECT_EQ(std::memcmp(&array[k], &kept[std::size_t(k)], sizeof(P)), 0) << round << " " << k;
        }
        std::free(array);
    }
}

TEST(KvDelRepeatPoint, KeepsWhatThePlainScanKeeps)
{
    // With a unit of 4e-16, points one grid step apart count as equal while points six steps apart
    // (2.4e-15) do not, so the outcome depends on the order of the points. The larger units test
    // plain repeats, and the fixed seeds let a failing round be repeated.
    CompareWithPlainScan<DXY, double>(4e-16, 1);
    CompareWithPlainScan<DXY, double>(1.0, 2);
    CompareWithPlainScan<XY, float>(4e-11f, 3);
    CompareWithPlainScan<XY, float>(0.5f, 4);
}

} // namespace
