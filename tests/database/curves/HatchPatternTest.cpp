// Hatch pattern lines: families cut at the boundary by the even-odd rule, dashes, double hatching,
// text boxes, the output limit and bounded work on hostile boundaries.
#include "database/curves/CHpCreate.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "foundation/KvBase.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using Chains = std::vector<TbArray<TbGePoint2d>>;
using Segments = std::vector<Kv::stuLineSeg>;

TbArray<TbGePoint2d> ring(double x0, double y0, double x1, double y1)
{
    TbArray<TbGePoint2d> points;
    for (const TbGePoint2d& p : { TbGePoint2d(x0, y0), TbGePoint2d(x1, y0), TbGePoint2d(x1, y1), TbGePoint2d(x0, y1),
             TbGePoint2d(x0, y0) })
        points.append(p);
    return points;
}

TbDbHatchImp::stuFillLine line(double angle, double baseX, double baseY, double offsetX, double offsetY,
    std::vector<float> dashes = {})
{
    TbDbHatchImp::stuFillLine out;
    out.angle = static_cast<float>(angle);
    out.baseX = static_cast<float>(baseX);
    out.baseY = static_cast<float>(baseY);
    out.offsetX = static_cast<float>(offsetX);
    out.offsetY = static_cast<float>(offsetY);
    out.dashes = std::move(dashes);
    return out;
}

// Runs the generator over the chains' box.
struct Generated {
    bool ok = false;
    Segments out;
};
Generated generate(Chains chains, const std::vector<TbDbHatchImp::stuFillLine>& lines, Chains blocks = {},
    bool doubleHatch = false, const TbGeMatrix3d* matrix = nullptr, double z = 0.0)
{
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    for (const auto& chain : chains) {
        for (int i = 0; i < chain.length(); ++i) {
            minX = std::min(minX, chain[i].x);
            minY = std::min(minY, chain[i].y);
            maxX = std::max(maxX, chain[i].x);
            maxY = std::max(maxY, chain[i].y);
        }
    }
    const std::vector<GraphUnitOpt::stuLoop> loops(1);
    Generated run;
    run.ok = CHpCreate::Do(loops, chains, blocks, minX, minY, maxX, maxY, &lines, &run.out, matrix, doubleHatch, z);
    return run;
}

double lengthOf(const Kv::stuLineSeg& s)
{
    return std::hypot(s.dEndX - s.dStartX, s.dEndY - s.dStartY);
}

double totalLength(const Segments& segments)
{
    double sum = 0.0;
    for (const Kv::stuLineSeg& s : segments)
        sum += lengthOf(s);
    return sum;
}

// The x extents of the segments on the horizontal line y, in order.
std::vector<std::pair<double, double>> piecesAt(const Segments& segments, double y)
{
    std::vector<std::pair<double, double>> out;
    for (const Kv::stuLineSeg& s : segments) {
        if (std::fabs(s.dStartY - y) < 1e-9 && std::fabs(s.dEndY - y) < 1e-9)
            out.emplace_back(s.dStartX, s.dEndX);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool inside(double x, double y, double x0, double y0, double x1, double y1, double tol)
{
    return x >= x0 - tol && x <= x1 + tol && y >= y0 - tol && y <= y1 + tol;
}

} // namespace

TEST(HatchPattern, FamiliesAreCutAtTheBoundaryByTheEvenOddRule)
{
    const std::vector<TbDbHatchImp::stuFillLine> horizontal { line(0, 0, 0, 0, 1) };
    Generated run = generate({ ring(0, 0, 10, 10) }, horizontal);
    ASSERT_TRUE(run.ok);
    ASSERT_EQ(run.out.size(), 10u);
    for (int y = 0; y < 10; ++y) {
        const auto pieces = piecesAt(run.out, y);
        ASSERT_EQ(pieces.size(), 1u) << y;
        EXPECT_NEAR(pieces[0].first, 0, 1e-9);
        EXPECT_NEAR(pieces[0].second, 10, 1e-9);
    }

    // An island splits the lines through it; the length is the area over the spacing.
    run = generate({ ring(0, 0, 10, 10), ring(4, 4, 6, 6) }, horizontal);
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(piecesAt(run.out, 4).size(), 2u);
    EXPECT_EQ(piecesAt(run.out, 5).size(), 2u);
    EXPECT_EQ(piecesAt(run.out, 6).size(), 1u);
    EXPECT_NEAR(totalLength(run.out), 96.0, 1e-9);

    // At 30 degrees and spacing 0.5 every piece lies in the square and out of the island.
    const double a = KvBase::kPI / 6;
    run = generate({ ring(0, 0, 10, 10), ring(4, 4, 6, 6) }, { line(a, 0, 0, -0.5 * std::sin(a), 0.5 * std::cos(a)) });
    ASSERT_TRUE(run.ok);
    for (const Kv::stuLineSeg& s : run.out) {
        const double mx = (s.dStartX + s.dEndX) / 2;
        const double my = (s.dStartY + s.dEndY) / 2;
        EXPECT_TRUE(inside(s.dStartX, s.dStartY, 0, 0, 10, 10, 1e-6));
        EXPECT_TRUE(inside(s.dEndX, s.dEndY, 0, 0, 10, 10, 1e-6));
        EXPECT_FALSE(inside(mx, my, 4 + 1e-9, 4 + 1e-9, 6 - 1e-9, 6 - 1e-9, 0)) << mx << " " << my;
    }
    EXPECT_NEAR(totalLength(run.out) * 0.5, 96.0, 0.5 * 48);

    // A family whose lines all miss the box fails, and then no turned second pass is made.
    run = generate({ ring(0, 0, 10, 10) }, { line(0, 0, 50, 0, 100) }, {}, true);
    EXPECT_FALSE(run.ok);
    EXPECT_TRUE(run.out.empty());
    // The double flag adds the family turned by 90 degrees about the same base.
    run = generate({ ring(0, 0, 10, 10) }, horizontal, {}, true);
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.out.size(), 20u);
    EXPECT_EQ(std::count_if(run.out.begin(), run.out.end(), [](const Kv::stuLineSeg& s) {
        return std::fabs(s.dStartX - s.dEndX) < 1e-9 && std::fabs(lengthOf(s) - 10) < 1e-9;
    }),
        10);
}

TEST(HatchPattern, DashesRunAlongEachLineFromItsReferencePoint)
{
    struct Case {
        std::vector<float> dashes;
        double width;
        std::vector<std::pair<double, double>> pieces;
    };
    const std::vector<Case> cases {
        { { 5 }, 12, { { 0, 12 } } },
        { { -5 }, 12, { { 0, 12 } } },
        { { 0 }, 12, { { 0, 12 } } },
        { { 5, -5 }, 12, { { 0, 5 }, { 10, 12 } } },
        { { 5, -5 }, 10, { { 0, 5 }, { 10, 10 } } },
        { { 0, -1 }, 2.5, { { 0, 0 }, { 1, 1 }, { 2, 2 } } },
    };
    for (const Case& c : cases) {
        const Generated run = generate({ ring(0, 0, c.width, 1) }, { line(0, 0, 0, 0, 1, c.dashes) });
        ASSERT_TRUE(run.ok);
        const auto pieces = piecesAt(run.out, 0);
        ASSERT_EQ(pieces.size(), c.pieces.size()) << c.dashes.size() << " " << c.width;
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_NEAR(pieces[i].first, c.pieces[i].first, 1e-9);
            EXPECT_NEAR(pieces[i].second, c.pieces[i].second, 1e-9);
        }
    }

    // Dashes of no total length, or only gaps, draw nothing; the other lines still draw.
    for (const std::vector<float>& idle : { std::vector<float> { 0, 0 }, std::vector<float> { -1, -2 } }) {
        const Generated run = generate({ ring(0, 0, 10, 10) }, { line(0, 0, 0, 0, 1, idle), line(0, 0, 0.5, 0, 1) });
        ASSERT_TRUE(run.ok);
        EXPECT_EQ(run.out.size(), 10u);
    }

    // A dash running past the end of a stretch goes on after the island.
    const Generated run = generate({ ring(0, 0, 20, 1), ring(6, 0.25, 9, 0.75) }, { line(0, 0, 0.5, 0, 1, { 10, -2 }) });
    ASSERT_TRUE(run.ok);
    const auto pieces = piecesAt(run.out, 0.5);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_NEAR(pieces[0].second, 6, 1e-9);
    EXPECT_NEAR(pieces[1].first, 9, 1e-9);
    EXPECT_NEAR(pieces[1].second, 10, 1e-9);
    EXPECT_NEAR(pieces[2].first, 12, 1e-9);
}

TEST(HatchPattern, TextBoxesLimitsAndMatrices)
{
    const std::vector<TbDbHatchImp::stuFillLine> horizontal { line(0, 0, 0.5, 0, 1) };
    // A five-point block cuts its rectangle out of the lines it crosses; other block chains are
    // ignored.
    Generated run = generate({ ring(0, 0, 10, 10) }, horizontal, { ring(2, 3, 5, 6) });
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(piecesAt(run.out, 4.5), (std::vector<std::pair<double, double>> { { 0, 2 }, { 5, 10 } }));
    EXPECT_EQ(piecesAt(run.out, 2.5).size(), 1u);
    TbArray<TbGePoint2d> four = ring(2, 3, 5, 6);
    four.removeLast();
    TbArray<TbGePoint2d> six = ring(2, 3, 5, 6);
    six.append(TbGePoint2d(2, 3));
    for (const auto& ignored : { four, six }) {
        run = generate({ ring(0, 0, 10, 10) }, horizontal, { ignored });
        ASSERT_TRUE(run.ok);
        EXPECT_EQ(run.out.size(), 10u);
    }

    // The output refuses the segment after 80,001 and the family fails.
    run = generate({ ring(0, 0, 10, 10) }, { line(0, 0, 0.05, 0, 0.1, { 0.001f, -0.001f }) });
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.out.size(), TbDbHatchImp::kMaxFillLine + 1);

    // With a matrix the segments are the mapped x and y of the points at height z.
    const TbGeMatrix3d matrix = TbGeMatrix3d::translation(TbGeVector3d(5, 0, 1))
        * TbGeMatrix3d::rotation(0.3, TbGeVector3d(1, 1, 0)) * TbGeMatrix3d::scaling(2);
    const Generated plain = generate({ ring(0, 0, 10, 10) }, horizontal);
    run = generate({ ring(0, 0, 10, 10) }, horizontal, {}, false, &matrix, 2.0);
    ASSERT_TRUE(run.ok);
    ASSERT_EQ(run.out.size(), plain.out.size());
    for (size_t i = 0; i < run.out.size(); ++i) {
        TbGePoint3d start(plain.out[i].dStartX, plain.out[i].dStartY, 2.0);
        start.transformBy(matrix);
        EXPECT_NEAR(run.out[i].dStartX, start.x, 1e-9);
        EXPECT_NEAR(run.out[i].dStartY, start.y, 1e-9);
    }
}

TEST(HatchPattern, HostileInputIsRefusedOrBounded)
{
    const std::vector<TbDbHatchImp::stuFillLine> horizontal { line(0, 0, 0, 0, 1) };
    Chains chains { ring(0, 0, 10, 10) };
    Chains blocks;
    const std::vector<GraphUnitOpt::stuLoop> loops(1);
    const std::vector<GraphUnitOpt::stuLoop> noLoops;
    const double inf = std::numeric_limits<double>::infinity();
    const Kv::stuLineSeg marker { 1, 2, 3, 4 };
    struct Case {
        const std::vector<GraphUnitOpt::stuLoop>* loops;
        double maxX;
        float baseX;
    };
    for (const Case& c : { Case { &noLoops, 10, 0 }, Case { &loops, 0, 0 }, Case { &loops, inf, 0 },
             Case { &loops, 10, std::nanf("") } }) {
        Segments out { marker };
        std::vector<TbDbHatchImp::stuFillLine> lines { line(0, c.baseX, 0, 0, 1) };
        EXPECT_FALSE(CHpCreate::Do(*c.loops, chains, blocks, 0, 0, c.maxX, 10, &lines, &out, nullptr, false, 0));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].dEndY, 4.0) << "untouched";
    }
    // A base point so far off that line indexes would not fit 64 bits.
    {
        Segments out { marker };
        std::vector<TbDbHatchImp::stuFillLine> lines { line(0, 0, 3e38f, 0, 1e-30f) };
        EXPECT_FALSE(CHpCreate::Do(loops, chains, blocks, 0, 0, 10, 10, &lines, &out, nullptr, false, 0));
        EXPECT_EQ(out.size(), 1u);
    }

    // A huge box: at most 50,001 lines.
    Generated run = generate({ ring(0, 0, 1e300, 1e300) }, horizontal);
    ASSERT_TRUE(run.ok);
    EXPECT_LE(run.out.size(), 50001u);
    EXPECT_GT(run.out.size(), 1000u);

    // A dense family still covers the whole box, at the coarser spacing.
    run = generate({ ring(0, 0, 1000, 1000) }, { line(0, 0, 0, 0, 0.001) });
    ASSERT_TRUE(run.ok);
    std::vector<double> ys;
    for (const Kv::stuLineSeg& s : run.out)
        ys.push_back(s.dStartY);
    std::sort(ys.begin(), ys.end());
    ASSERT_GE(ys.size(), 50000u);
    EXPECT_NEAR(ys.front(), 0.0, 1e-9);
    EXPECT_GT(ys.back(), 1000 - 0.02 - 1e-6);
    double widest = 0.0;
    for (size_t i = 1; i < ys.size(); ++i)
        widest = std::max(widest, ys[i] - ys[i - 1]);
    EXPECT_LE(widest, 0.02 + 1e-9);

    // A zig-zag of 2,000 edges across 2,500 lines passes the crossing limit and fails.
    TbArray<TbGePoint2d> zigzag;
    for (int i = 0; i <= 2000; ++i)
        zigzag.append(TbGePoint2d(i, i % 2 == 0 ? 0.5 : 2499.5));
    run = generate({ zigzag }, horizontal);
    EXPECT_FALSE(run.ok);
}
