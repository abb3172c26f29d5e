#include "display/triangulation/KvTriangulation.h"

#include "TriangulationTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <future>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

using triangulation_test::LoopArea;
using triangulation_test::Pt;
using triangulation_test::TriangleArea;

namespace {

struct Outcome {
    bool ok = false;
    std::vector<Pt> points;
    std::vector<unsigned short> indices;
};

// The answer of a triangulation, its output arrays copied and freed.
template <class P> Outcome Collect(bool ok, P* pts, int ptCount, unsigned short* idx, int idxCount)
{
    Outcome r;
    r.ok = ok;
    for (int k = 0; ok && k < ptCount; ++k)
        r.points.push_back({ pts[k].x, pts[k].y });
    if (ok)
        r.indices.assign(idx, idx + idxCount);
    std::free(pts);
    std::free(idx);
    return r;
}

Outcome RunDo(const std::vector<Pt>& loop)
{
    std::vector<DXY> in;
    for (const Pt& p : loop)
        in.push_back({ p.x, p.y });
    DXY* pts = nullptr;
    unsigned short* idx = nullptr;
    int idxCount = 0;
    int ptCount = 0;
    const bool ok = KvTriangulation::Do(in.data(), int(in.size()), pts, idx, idxCount, ptCount);
    return Collect(ok, pts, ptCount, idx, idxCount);
}

Outcome RunDo2(const std::vector<Pt>& outline, const std::vector<std::vector<Pt>>& holes)
{
    auto convert = [](const std::vector<Pt>& loop) {
        std::vector<Kv2dPoint> out;
        for (const Pt& p : loop)
            out.push_back({ p.x, p.y });
        return out;
    };
    std::vector<Kv2dPoint> in = convert(outline);
    std::vector<std::vector<Kv2dPoint>> holeStore;
    std::vector<Kv2dPoint*> holePointers;
    std::vector<int> holeCounts;
    for (const auto& hole : holes)
        holeStore.push_back(convert(hole));
    for (auto& hole : holeStore) {
        holePointers.push_back(hole.data());
        holeCounts.push_back(int(hole.size()));
    }
    XY* pts = nullptr;
    unsigned short* idx = nullptr;
    XY* poly = nullptr;
    int idxCount = 0;
    int polyCount = 0;
    int ptCount = 0;
    const bool ok = KvTriangulation::Do2(
        in.data(), int(in.size()), holePointers, holeCounts, pts, idx, idxCount, poly, polyCount, &ptCount, true);
    EXPECT_EQ(poly, nullptr);
    return Collect(ok, pts, ptCount, idx, idxCount);
}

// Every index names an output point and the triangles together cover the expected area.
void ExpectCovers(const Outcome& r, double area, const char* what)
{
    ASSERT_EQ(r.indices.size() % 3, 0u) << what;
    double covered = 0;
    for (std::size_t k = 0; k < r.indices.size(); k += 3) {
        for (std::size_t j = 0; j < 3; ++j)
            ASSERT_LT(r.indices[k + j], r.points.size()) << what;
        covered += TriangleArea(r.points[r.indices[k]], r.points[r.indices[k + 1]], r.points[r.indices[k + 2]]);
    }
    EXPECT_NEAR(covered, area, 1e-9 * area) << what;
}

void ExpectValidIndices(const Outcome& r)
{
    ASSERT_EQ(r.indices.size() % 3, 0u);
    for (const unsigned short index : r.indices)
        ASSERT_LT(index, r.points.size());
}

// Runs the case on a thread and fails the process if it has not finished within ten seconds: a hang
// shows as a failure instead of a stuck test run.
void Within10Seconds(const char* what, const std::function<void()>& run)
{
    std::packaged_task<void()> task(run);
    auto done = task.get_future();
    std::thread worker(std::move(task));
    if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        std::fprintf(stderr, "triangulation of %s did not finish within 10 s\n", what);
        std::_Exit(1);
    }
    worker.join();
}

// Coordinates on a 1/64 grid, exact in float, so the float outputs of Do2 measure the same area.
double Snap(double v)
{
    return std::round(v * 64) / 64;
}

// A random star-shaped loop around (cx, cy), counter-clockwise: the k-th of n points at an angle in
// [k, k + 0.8] * 2 pi / n, so no two neighbours are more than 1.8 * 2 pi / n apart (below a quarter
// turn from 8 points on), at a radius in [rMin, rMax]. Snapping can make points coincide; such loops are
// drawn again.
std::vector<Pt> StarLoop(std::mt19937_64& random, int n, double cx, double cy, double rMin, double rMax)
{
    std::uniform_real_distribution<double> unit(0, 1);
    for (;;) {
        std::vector<Pt> loop;
        for (int k = 0; k < n; ++k) {
            const double a = (k + 0.8 * unit(random)) * 2 * M_PI / n;
            const double r = rMin + (rMax - rMin) * unit(random);
            loop.push_back({ Snap(cx + r * std::cos(a)), Snap(cy + r * std::sin(a)) });
        }
        std::set<std::pair<double, double>> seen;
        for (const Pt& p : loop)
            seen.insert({ p.x, p.y });
        if (seen.size() == loop.size() && LoopArea(loop) > 0)
            return loop;
    }
}

int MajorityClockWise(const std::vector<Pt>& loop)
{
    std::vector<DXY> in;
    for (const Pt& p : loop)
        in.push_back({ p.x, p.y });
    return KvTriangulation::ClockWise(in.data(), int(in.size()));
}

TEST(TriangulationRobustness, RepeatedRunsGiveTheSameAnswer)
{
    const std::vector<Pt> notch = { { 0, 0 }, { 4, 0 }, { 5, 3 }, { 6, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };
    const Outcome first = RunDo(notch);
    const Outcome second = RunDo(notch);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.indices, second.indices);
    const std::vector<Pt> square = { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };
    const std::vector<std::vector<Pt>> holes = { { { 2, 2 }, { 2, 4 }, { 4, 4 }, { 4, 2 } },
        { { 6, 5 }, { 6, 8 }, { 8, 8 }, { 8, 5 } } };
    const Outcome withHoles = RunDo2(square, holes);
    ASSERT_TRUE(withHoles.ok);
    EXPECT_EQ(withHoles.indices.size(), 14u * 3);
    ExpectCovers(withHoles, 90, "two holes");
    EXPECT_EQ(RunDo2(square, holes).indices, withHoles.indices);
}

// Random simple polygons of up to 200 points: every triangulation covers exactly the polygon's area
// with valid indices. A loop whose majority of turns disagrees with its area sign is fed the wrong way
// round and may be refused; every other polygon must succeed.
void CheckRandomPolygons(std::uint64_t seed, bool withHoles)
{
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> size(withHoles ? 8 : 3, 200);
    std::uniform_int_distribution<int> holeSize(3, 12);
    std::uniform_int_distribution<int> holeCount(1, 4);
    int succeeded = 0;
    for (int k = 0; k < 500; ++k) {
        const std::vector<Pt> outline = StarLoop(random, size(random), 0, 0, 50, 100);
        std::vector<std::vector<Pt>> holes;
        double area = LoopArea(outline);
        if (withHoles) {
            // Holes of radius below 4 centred on distinct cells of a 10-unit grid within radius 25 of
            // the centre, well inside the outline (its sides stay beyond 35).
            std::vector<std::pair<int, int>> cells = { { -1, -1 }, { -1, 1 }, { 1, -1 }, { 1, 1 }, { 0, 0 }, { 0, 2 },
                { 2, 0 }, { -2, 0 }, { 0, -2 } };
            std::shuffle(cells.begin(), cells.end(), random);
            const int count = holeCount(random);
            for (int h = 0; h < count; ++h) {
                auto hole = StarLoop(random, holeSize(random), cells[std::size_t(h)].first * 10.0,
                    cells[std::size_t(h)].second * 10.0, 1, 4);
                area -= LoopArea(hole);
                if (h % 2 == 0)
                    std::reverse(hole.begin(), hole.end()); // either orientation is accepted
                holes.push_back(hole);
            }
        }
        bool readable = MajorityClockWise(outline) == -1;
        for (const auto& hole : holes)
            readable = readable && MajorityClockWise(hole) == (LoopArea(hole) > 0 ? -1 : 1);
        const Outcome r = withHoles ? RunDo2(outline, holes) : RunDo(outline);
        const std::string what = "polygon " + std::to_string(k) + " of " + std::to_string(outline.size())
            + " points and " + std::to_string(holes.size()) + " holes";
        if (!readable) {
            ExpectValidIndices(r);
            continue;
        }
        ASSERT_TRUE(r.ok) << what;
        ++succeeded;
        ExpectCovers(r, area, what.c_str());
    }
    EXPECT_GT(succeeded, 250);
}

TEST(TriangulationRobustness, RandomOutlinesAreCoveredExactly)
{
    CheckRandomPolygons(2026, false);
}

TEST(TriangulationRobustness, RandomOutlinesWithHolesAreCoveredExactly)
{
    CheckRandomPolygons(2027, true);
}

TEST(TriangulationRobustness, HostileLoopsFailCleanly)
{
    std::vector<std::pair<const char*, std::vector<Pt>>> loops = {
        { "bow tie", { { 0, 0 }, { 10, 10 }, { 10, 0 }, { 0, 10 } } },
        { "star", { { 0, 10 }, { 6, -8 }, { -9.5, 3 }, { 9.5, 3 }, { -6, -8 } } },
        { "collinear run", { { 0, 0 }, { 2, 0 }, { 4, 0 }, { 6, 0 }, { 10, 0 }, { 10, 10 }, { 5, 10 }, { 0, 10 } } },
        { "all collinear", { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } } },
        { "spike", { { 0, 0 }, { 10, 0 }, { 5, 5 }, { 5, 20 }, { 5, 5.0000000001 }, { 0, 10 } } },
        { "huge", { { 0, 0 }, { 1e308, 0 }, { 1e308, 1e308 }, { -1e308, 1e308 }, { 3, -1e308 } } },
        { "tiny", { { 0, 0 }, { 1e-310, 0 }, { 1e-310, 1e-310 }, { 0, 2e-310 } } },
        { "nan", { { 0, 0 }, { 10, 0 }, { std::nan(""), 10 }, { 0, 10 } } },
        { "infinite", { { 0, 0 }, { HUGE_VAL, 0 }, { 10, 10 }, { 0, -HUGE_VAL } } },
    };
    // A loop crossing itself many times: a zigzag folded back over itself.
    std::vector<Pt> folded;
    for (int k = 0; k < 400; ++k)
        folded.push_back({ double(k), (k % 2) * 50.0 + (k % 7) });
    for (int k = 399; k >= 0; --k)
        folded.push_back({ double(k) + 0.5, 25.0 + (k % 3) * 20.0 - (k % 5) });
    loops.push_back({ "folded", folded });
    // A winding spiral that crosses all of its earlier turns.
    std::vector<Pt> spiral;
    for (int k = 0; k < 2000; ++k) {
        const double a = k * 0.37;
        spiral.push_back({ std::cos(a) * (10 + k % 97), std::sin(a) * (10 + k % 89) });
    }
    loops.push_back({ "spiral", spiral });
    for (const auto& [what, loop] : loops) {
        Within10Seconds(what, [&loop = loop]() {
            for (int direction = 0; direction < 2; ++direction) {
                std::vector<Pt> fed = loop;
                if (direction == 1)
                    std::reverse(fed.begin(), fed.end());
                const Outcome r = RunDo(fed);
                if (r.ok)
                    ExpectValidIndices(r);
                const Outcome r2 = RunDo2(fed, { { { 1, 1 }, { 2, 1 }, { 1, 2 } } });
                if (r2.ok)
                    ExpectValidIndices(r2);
            }
        });
    }
    const std::vector<Pt> square = { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };
    const std::vector<std::vector<std::vector<Pt>>> holeSets = {
        { { { 0, 5 }, { 5, 8 }, { 5, 2 } } }, // touches the outline's side
        { { { 1, 1 }, { 9, 9 }, { 9, 1 }, { 1, 9 } } }, // a crossed hole
        { { { 2, 2 }, { 8, 2 }, { 8, 8 }, { 2, 8 } }, { { 4, 4 }, { 6, 4 }, { 6, 6 }, { 4, 6 } } }, // nested
        { { { -5, -5 }, { 15, -5 }, { 15, 15 }, { -5, 15 } } }, // around the outline
    };
    for (const auto& holes : holeSets) {
        Within10Seconds("hole", [&]() {
            const Outcome r = RunDo2(square, holes);
            if (r.ok)
                ExpectValidIndices(r);
        });
    }
}

TEST(TriangulationRobustness, LargeCircleTriangulates)
{
    std::vector<Pt> circle;
    for (int k = 0; k < 20480; ++k) {
        const double a = 2 * M_PI * k / 20480;
        circle.push_back({ 1000 * std::cos(a), 1000 * std::sin(a) });
    }
    Within10Seconds("circle", [&]() {
        const Outcome r = RunDo(circle);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.indices.size(), 3u * 20478);
        ExpectCovers(r, LoopArea(circle), "circle");
    });
}

} // namespace
