// The region partition: regions and holes of crossing, touching and nested paths, the junction
// graph and the output to the sink.
#include "RegionSink.h"

#include "curvelib/KvHtQy.h"
#include "curvelib/KvJj.h"
#include "curvelib/KvPd.h"
#include "curvelib/KvRandom.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvZx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

using regiontest::ExpectClosedRegions;
using regiontest::P;
using regiontest::RecordingSink;
using regiontest::segment;
using regiontest::square;

namespace {

constexpr double kTol = 1e-6;

KvQx* circle(double cx, double cy, double r)
{
    long status = 0;
    auto* c = new KvTyQx(P(cx, cy), r, status);
    EXPECT_EQ(status, 0);
    return c;
}

// The same circle as the closed ellipse class, which gives way to an arc when it is restricted.
KvQx* fullCircle(double cx, double cy, double r)
{
    return new KvTy(P(cx, cy), P(cx + r, cy), P(cx, cy + r));
}

KvQx* arc(double r, double cx, double cy, double start, double sweep)
{
    long status = 0;
    auto* a = new KvTyQx(r, P(cx, cy), start, sweep, status);
    EXPECT_EQ(status, 0);
    return a;
}

using Path = std::vector<KvQx*>;

// The closed polygon through the points.
Path polygon(const std::vector<std::pair<double, double>>& points)
{
    Path path;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % points.size()];
        path.push_back(segment(a.first, a.second, b.first, b.second));
    }
    return path;
}

void feed(KvZzJj& engine, const Path& path, long long id)
{
    ASSERT_EQ(engine.AddNewPath(0, 0, id), 0);
    for (KvQx* curve : path)
        ASSERT_EQ(engine.AcceptCurve(curve, id), 0);
    ASSERT_EQ(engine.EndPathIn(), 0);
}

// The partition of the paths (ids 1, 2, ...) into the sink; every shape checked.
void partition(const std::vector<Path>& paths, RecordingSink& sink, double tol = kTol)
{
    std::map<long long, std::vector<std::unique_ptr<KvQx>>> inputs;
    KvPd engine(tol, &sink);
    long long id = 0;
    for (const Path& path : paths) {
        ++id;
        for (KvQx* curve : path)
            inputs[id].emplace_back(curve->Clone());
        feed(engine, path, id);
    }
    ASSERT_EQ(engine.Operate(0), 0);
    ASSERT_EQ(engine.WrapUp(), 0);
    ExpectClosedRegions(sink, 1e-6, true, [&](long long from, const Kv3D& point) {
        for (const auto& input : inputs[from]) {
            Kv3D nearest;
            double t = 0;
            double d = 0;
            if (input->closedPoint(point, nearest, t, d, 0) == 0 && d <= 1e-6)
                return true;
        }
        return false;
    });
}

// The area of each shape's outer boundary, in the order sent.
std::vector<double> outerAreas(const RecordingSink& sink)
{
    std::vector<double> areas;
    for (const auto& shape : sink.shapes)
        areas.push_back(shape.paths.at(0).Area());
    return areas;
}

std::vector<double> sorted(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

} // namespace

TEST(RegionPartition, CirclesSquaresAndCrossingLines)
{
    const double pi = std::numbers::pi;
    struct Case {
        const char* name;
        std::vector<Path> paths;
        std::vector<double> areas;
    };
    const double lens = 2 * std::acos(0.5) - 0.5 * std::sqrt(3.0);
    std::vector<Case> cases;
    cases.push_back({ "circle", { { circle(0, 0, 1) } }, { pi } });
    cases.push_back({ "full ellipse class", { { fullCircle(0, 0, 1) } }, { pi } });
    cases.push_back({ "two circles", { { circle(0, 0, 1) }, { circle(1, 0, 1) } }, { lens, pi - lens, pi - lens } });
    cases.push_back({ "identical circles", { { circle(0, 0, 1) }, { circle(0, 0, 1) } }, { pi } });
    cases.push_back({ "square crossed by a line", { square(0, 0, 10), { segment(-5, 4, 15, 4) } }, { 40, 60 } });
    cases.push_back({ "figure of eight", { polygon({ { 0, 0 }, { 10, 10 }, { 10, 0 }, { 0, 10 } }) }, { 25, 25 } });
    cases.push_back({ "squares sharing an edge", { square(0, 0, 10), square(10, 0, 10) }, { 100, 100 } });
    cases.push_back({ "segment dangling into a square", { square(0, 0, 10), { segment(0, 0, 4, 3) } }, { 100 } });
    cases.push_back({ "open arc", { { arc(1, 0, 0, 0, 2) } }, {} });
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        partition(c.paths, sink);
        EXPECT_EQ(sink.shapes.size(), c.areas.size());
        const std::vector<double> areas = sorted(outerAreas(sink));
        const std::vector<double> expected = sorted(c.areas);
        for (size_t i = 0; i < std::min(areas.size(), expected.size()); ++i)
            EXPECT_NEAR(areas[i], expected[i], 1e-6) << i;
        for (const auto& shape : sink.shapes)
            EXPECT_EQ(shape.paths.size(), 1u) << "no holes";
    }
}

TEST(RegionPartition, HolesGoToTheInnermostRegion)
{
    // A square with a square inside: the outer region with the inner square as its hole, and the
    // inner square alone.
    RecordingSink sink;
    partition({ square(0, 0, 10), square(4, 4, 2) }, sink);
    ASSERT_EQ(sink.shapes.size(), 2u);
    std::map<size_t, std::vector<double>> byPaths;
    for (const auto& shape : sink.shapes) {
        std::vector<double> areas;
        for (const auto& path : shape.paths)
            areas.push_back(path.Area());
        byPaths[shape.paths.size()] = areas;
    }
    ASSERT_EQ(byPaths.count(2), 1u);
    EXPECT_NEAR(byPaths[2][0], 100, 1e-9);
    EXPECT_NEAR(byPaths[2][1], -4, 1e-9);
    ASSERT_EQ(byPaths.count(1), 1u);
    EXPECT_NEAR(byPaths[1][0], 4, 1e-9);

    // Three nested squares: the innermost is a hole of the middle region only.
    RecordingSink nested;
    partition({ square(0, 0, 30), square(10, 10, 10), square(14, 14, 2) }, nested);
    ASSERT_EQ(nested.shapes.size(), 3u);
    for (const auto& shape : nested.shapes) {
        const double outer = shape.paths[0].Area();
        std::vector<double> holes;
        for (size_t p = 1; p < shape.paths.size(); ++p)
            holes.push_back(shape.paths[p].Area());
        if (std::fabs(outer - 900) < 1e-9)
            EXPECT_EQ(holes, std::vector<double> { -100 });
        else if (std::fabs(outer - 100) < 1e-9)
            EXPECT_EQ(holes, std::vector<double> { -4 });
        else
            EXPECT_TRUE(holes.empty());
    }
}

TEST(RegionPartition, TheGraphDropsDuplicatesAndDanglingEdges)
{
    // The parts of a line outside a square are removed; no curve point lies outside it.
    RecordingSink crossed;
    partition({ square(0, 0, 10), { segment(-5, 4, 15, 4) } }, crossed);
    for (const auto& shape : crossed.shapes) {
        for (const auto& curve : shape.paths[0].curves) {
            for (const Kv3D& p : { regiontest::startOf(*curve), regiontest::endOf(*curve) }) {
                EXPECT_GE(p.x, -1e-9);
                EXPECT_LE(p.x, 10 + 1e-9);
            }
        }
    }

    // Two coincident copies of one side: one kept.
    RecordingSink doubled;
    Path withCopy = square(0, 0, 10);
    partition({ withCopy, { segment(0, 0, 10, 0) } }, doubled);
    ASSERT_EQ(doubled.shapes.size(), 1u);
    EXPECT_EQ(doubled.shapes[0].paths[0].curves.size(), 4u);
    EXPECT_NEAR(doubled.shapes[0].paths[0].Area(), 100, 1e-9);

    // Two squares sharing an edge: the edge is in both regions.
    RecordingSink pair;
    partition({ square(0, 0, 10), square(10, 0, 10) }, pair);
    ASSERT_EQ(pair.shapes.size(), 2u);
    for (const auto& shape : pair.shapes) {
        bool shared = false;
        for (const auto& curve : shape.paths[0].curves) {
            const Kv3D a = regiontest::startOf(*curve);
            const Kv3D b = regiontest::endOf(*curve);
            shared = shared || (std::fabs(a.x - 10) < 1e-9 && std::fabs(b.x - 10) < 1e-9);
        }
        EXPECT_TRUE(shared);
    }

    // Leaving a junction, the walk takes the sharpest left turn: of two continuations leaving the
    // same way, the one curving more to the left. Going straight back is taken over a left turn only
    // when it bends away from the incoming path, never back along a straight one.
    const std::unique_ptr<KvQx> in(segment(-10, 0, 0, 0));
    const std::unique_ptr<KvQx> straight(segment(0, 0, 10, 0));
    const std::unique_ptr<KvQx> up(arc(5, 0, 5, -std::numbers::pi / 2, std::numbers::pi / 2));
    const std::unique_ptr<KvQx> down(arc(5, 0, -5, std::numbers::pi / 2, -std::numbers::pi / 2));
    const std::unique_ptr<KvQx> left(segment(0, 0, 0, 10));
    const std::unique_ptr<KvQx> back(segment(0, 0, -10, 0));
    EXPECT_TRUE(SharperLeftTurn(in.get(), straight.get(), up.get()));
    EXPECT_FALSE(SharperLeftTurn(in.get(), up.get(), straight.get()));
    EXPECT_TRUE(SharperLeftTurn(in.get(), down.get(), straight.get()));
    EXPECT_TRUE(SharperLeftTurn(in.get(), up.get(), left.get()));
    EXPECT_FALSE(SharperLeftTurn(in.get(), left.get(), back.get()));
    EXPECT_FALSE(SharperLeftTurn(in.get(), back.get(), left.get()));
    const std::unique_ptr<KvQx> backUp(arc(5, 0, 5, -std::numbers::pi / 2, -std::numbers::pi / 2));
    EXPECT_TRUE(SharperLeftTurn(in.get(), left.get(), backUp.get()));
}

TEST(RegionPartition, EndsMeetWithinTheToleranceOnly)
{
    // A triangle whose last side ends 0.5 t, then exactly t, short of its start in x, y and z.
    for (const auto& [gap, regions] : { std::pair { 0.5, 1u }, std::pair { 1.0, 0u } }) {
        const double t = 1e-3;
        RecordingSink sink;
        KvPd engine(t, &sink);
        ASSERT_EQ(engine.AddNewPath(0, 0, 1), 0);
        engine.AcceptCurve(segment(0, 0, 10, 0), 1);
        engine.AcceptCurve(segment(10, 0, 10, 10), 1);
        engine.AcceptCurve(new KvZx(P(10, 10), Kv3D(gap * t, gap * t, gap * t)), 1);
        engine.EndPathIn();
        ASSERT_EQ(engine.Operate(0), 0);
        ASSERT_EQ(engine.WrapUp(), 0);
        EXPECT_EQ(sink.shapes.size(), regions) << gap;
    }
}

TEST(RegionPartition, OutputPointRegionsAndRepeats)
{
    // A sink that refuses the first shape gets no path, and the refusal is answered.
    {
        RecordingSink refusing;
        refusing.newShapeAnswer = 14;
        KvPd engine(kTol, &refusing);
        feed(engine, square(0, 0, 10), 1);
        ASSERT_EQ(engine.Operate(0), 0);
        EXPECT_EQ(engine.WrapUp(), 14);
        EXPECT_EQ(refusing.log, "S");
    }

    // The point variant: the region holding the point, or the outside loops as one shape.
    for (const auto& [at, inner] : { std::pair { P(5, 5), true }, std::pair { P(50, 50), false } }) {
        RecordingSink sink;
        Kv3D point = at;
        KvHtQy engine(kTol, &sink, &point);
        feed(engine, square(0, 0, 10), 1);
        feed(engine, square(4, 4, 2), 2);
        ASSERT_EQ(engine.Operate(0), 0);
        ASSERT_EQ(engine.WrapUp(), 0);
        ASSERT_EQ(sink.shapes.size(), 1u);
        if (inner) {
            ASSERT_EQ(sink.shapes[0].paths.size(), 1u);
            EXPECT_NEAR(sink.shapes[0].paths[0].Area(), 4, 1e-9);
        } else {
            // The outer square's loop seen from outside; the inner one's is a hole.
            ASSERT_EQ(sink.shapes[0].paths.size(), 1u);
            EXPECT_NEAR(sink.shapes[0].paths[0].Area(), -100, 1e-9);
        }
    }

    // The same input twice gives the same output, whatever the process's generator does between.
    const auto run = [] {
        RecordingSink sink;
        partition({ { circle(0, 0, 1) }, { circle(1, 0, 1) }, square(-3, -3, 6), { segment(-4, 0.5, 4, 0.5) } }, sink);
        std::vector<std::pair<long long, double>> trace;
        for (const auto& shape : sink.shapes)
            for (const auto& path : shape.paths)
                for (size_t k = 0; k < path.curves.size(); ++k)
                    trace.emplace_back(path.ids[k], regiontest::startOf(*path.curves[k]).x);
        return std::make_pair(sink.log, trace);
    };
    const auto first = run();
    std::srand(7);
    for (int i = 0; i < 5; ++i)
        std::rand();
    KvRandom::Next();
    EXPECT_EQ(run(), first);
}
