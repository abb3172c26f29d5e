#include "GlyphGeometry.h"

#include "database/text/TriangleVectorizer.h"

#include <gtest/gtest.h>

#include <random>

using namespace KvTTF;
using namespace GlyphGeometry;

namespace {

// A random face: an outer ring around the origin with up to five holes inside it, as the outline points
// and the loop list the vectorizer takes. Simple faces have rings that neither cross nor touch one
// another; the others add slivers folding back onto an edge and vertices lying on other edges.
struct RandomFace {
    std::vector<TbGePoint3d> points;
    std::vector<int> face;
    bool simple = true;
    double area = 0.0;

    void addLoop(const Polygon& ring, bool hole)
    {
        face.push_back(hole ? -int(ring.size()) : int(ring.size()));
        for (const TbGePoint2d& p : ring) {
            face.push_back(int(points.size()));
            points.emplace_back(p.x, p.y, 0.0);
        }
    }
};

// A ring of n points star-shaped about (cx, cy) with radii in [rMin, rMax], counter-clockwise; some
// edges carry collinear runs and some points repeat.
Polygon starRing(std::mt19937& rng, double cx, double cy, double rMin, double rMax, int n)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // One angle in each of n equal sectors, placed in its first 0.4: no two are more than 1.4 sectors
    // apart, under a half turn for n >= 3, so that the ring winds once round its centre.
    Polygon ring;
    for (int i = 0; i < n; ++i) {
        const double a = (i + 0.4 * unit(rng)) / n * 2.0 * std::numbers::pi;
        const double r = rMin + (rMax - rMin) * unit(rng);
        ring.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    Polygon result;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const TbGePoint2d& p = ring[i];
        const TbGePoint2d& q = ring[(i + 1) % ring.size()];
        result.push_back(p);
        const double pick = unit(rng);
        if (pick < 0.1) {
            result.push_back(p); // a repeated point
        } else if (pick < 0.25) {
            // A collinear run along the edge.
            for (int k = 1; k <= 3; ++k)
                result.emplace_back(p.x + (q.x - p.x) * k / 4.0, p.y + (q.y - p.y) * k / 4.0);
        }
    }
    return result;
}

RandomFace randomFace(std::mt19937& rng)
{
    std::uniform_int_distribution<int> outerCount(3, 200);
    std::uniform_int_distribution<int> holeCount(0, 5);
    std::uniform_int_distribution<int> holePoints(3, 20);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    RandomFace result;
    // Rings far from the origin and of any size: the tolerances follow the face's size.
    const double scale = std::pow(10.0, -3.0 + 6.0 * unit(rng));
    const double ox = (unit(rng) - 0.5) * 1000.0 * scale;
    const double oy = (unit(rng) - 0.5) * 1000.0 * scale;
    Polygon outer = starRing(rng, ox, oy, 0.6 * scale, 1.0 * scale, outerCount(rng));
    // The holes lie within 0.42 of the centre: rings whose edges pass nearer get none.
    double clearance = scale;
    for (std::size_t i = 0; i < outer.size(); ++i) {
        const TbGePoint2d& p = outer[i];
        const TbGePoint2d& q = outer[(i + 1) % outer.size()];
        const TbGeVector2d d = q - p;
        const double t = std::clamp(((ox - p.x) * d.x + (oy - p.y) * d.y) / std::max(d.dotProduct(d), 1e-300), 0.0, 1.0);
        clearance = std::min(clearance, std::hypot(p.x + d.x * t - ox, p.y + d.y * t - oy));
    }
    const int holes = clearance > 0.45 * scale ? holeCount(rng) : 0;
    std::vector<Polygon> holeRings;
    for (int h = 0; h < holes; ++h) {
        // Hole centres on a circle of radius 0.3 at least 0.35 apart; radii up to 0.12.
        const double a = 2.0 * std::numbers::pi * h / 5.0;
        Polygon ring = starRing(rng, ox + 0.3 * scale * std::cos(a), oy + 0.3 * scale * std::sin(a),
            0.05 * scale, 0.12 * scale, holePoints(rng));
        // Holes come either way round; the partition orients them.
        if (unit(rng) < 0.5)
            std::reverse(ring.begin(), ring.end());
        holeRings.push_back(ring);
    }
    result.area = std::fabs(signedArea(outer));
    for (const Polygon& ring : holeRings)
        result.area -= std::fabs(signedArea(ring));

    const double kind = unit(rng);
    if (kind < 0.15 && outer.size() > 3) {
        // A sliver: a spike out of a vertex and back to it, of no area.
        const std::size_t at = std::size_t(unit(rng) * double(outer.size()));
        const TbGePoint2d p = outer[at];
        const TbGePoint2d tip(ox + (p.x - ox) * 1.3, oy + (p.y - oy) * 1.3);
        outer.insert(outer.begin() + std::ptrdiff_t(at) + 1, { tip, p });
        result.simple = false;
    } else if (kind < 0.3 && !holeRings.empty()) {
        // A hole vertex moved onto an edge of the outer ring.
        const std::size_t at = std::size_t(unit(rng) * double(outer.size()));
        const TbGePoint2d& p = outer[at];
        const TbGePoint2d& q = outer[(at + 1) % outer.size()];
        holeRings[0][0] = TbGePoint2d((p.x + q.x) / 2.0, (p.y + q.y) / 2.0);
        result.simple = false;
    } else if (kind < 0.4 && outer.size() > 4) {
        // A vertex of the outer ring moved onto another of its edges.
        const std::size_t at = std::size_t(unit(rng) * double(outer.size() - 3));
        const TbGePoint2d& p = outer[at];
        const TbGePoint2d& q = outer[at + 1];
        outer[at + 3 < outer.size() ? at + 3 : 0] = TbGePoint2d((p.x + q.x) / 2.0, (p.y + q.y) / 2.0);
        result.simple = false;
    }
    result.addLoop(outer, false);
    for (const Polygon& ring : holeRings)
        result.addLoop(ring, true);
    return result;
}

} // namespace

TEST(GlyphTrianglesPropertyTest, RandomFacesEndWithTrianglesOverTheirVerticesCoveringTheirArea)
{
    std::mt19937 rng(20261217);
    int simpleFaces = 0;
    for (int run = 0; run < 2000; ++run) {
        const RandomFace f = randomFace(rng);
        std::vector<int> out;
        TriangleVectorizer vectorizer(&out, int(f.points.size()), f.points.data());
        vectorizer.shellFaceOut(int(f.face.size()), f.face.data(), &TbGeVector3d::kZAxis);

        ASSERT_EQ(out.size() % 4, 0u) << run;
        for (std::size_t i = 0; i < out.size(); i += 4) {
            ASSERT_EQ(out[i], 3) << run;
            for (std::size_t j = 1; j < 4; ++j) {
                ASSERT_GE(out[i + j], 0) << run;
                ASSERT_LT(out[i + j], int(f.points.size())) << run;
            }
        }
        if (f.simple) {
            ++simpleFaces;
            EXPECT_NEAR(areaSum(triangles(out, f.points.data())), f.area, f.area * 1e-6) << run;
        }
    }
    EXPECT_GT(simpleFaces, 1000);
}
