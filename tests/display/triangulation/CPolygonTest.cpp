/*
 * Exercises the polygon triangulator and the parts it rests on: point and edge numbering, edge
 * keys and the ordered tree of status edges. A polygon is filled path by path, closed with AllEnd,
 * classified by initializate and then cut by triangulation, and the calls must come in that order.
 * Points and edges are numbered from 1 in adding order, and the expected triangles and pieces name
 * points by these ids. Edge ids come from the global counter l_id, so tests reset it through
 * CPolygon::InitStatus.
 */
#include "display/triangulation/CPolygon.h"

#include "TriangulationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using triangulation_test::Pt;

namespace {

// Builds a polygon of the given paths as they stand (outline counter-clockwise, holes clockwise).
void Build(CPolygon& polygon, const std::vector<std::vector<Pt>>& paths)
{
    // Edge ids continue from a counter shared by all polygons; without the reset the first edge
    // would not get id 1 and would no longer match its start point's id.
    CPolygon::InitStatus();
    polygon.Init();
    for (const auto& path : paths) {
        // The announced size has to match the number of points accepted before EndAddPath, or the
        // path is not closed.
        polygon.BeginAddPath(int(path.size()));
        for (const Pt& p : path)
            ASSERT_TRUE(polygon.AddPoint(p.x, p.y));
        ASSERT_TRUE(polygon.EndAddPath());
    }
    polygon.AllEnd();
}

// Looks up each triangle's corners by point id and adds up the areas. Used along with the triangle
// count, it shows triangles that overlap or spill into a hole, since these push the sum away from
// the expected area.
double CoveredArea(const CPolygon& polygon)
{
    double area = 0.0;
    for (const auto& t : polygon.triangles) {
        const Pointbase* a = polygon.points.at(t[0]);
        const Pointbase* b = polygon.points.at(t[1]);
        const Pointbase* c = polygon.points.at(t[2]);
        area += triangulation_test::TriangleArea({ a->x, a->y }, { b->x, b->y }, { c->x, c->y });
    }
    return area;
}

// Copies the triangles in the order they are stored, so a comparison fixes both the order of the
// triangles and the order of the ids within each.
std::vector<std::vector<unsigned int>> Triangles(const CPolygon& polygon)
{
    return { polygon.triangles.begin(), polygon.triangles.end() };
}

TEST(BDMFile, PathsNumberPointsAndEdgesInAddingOrder)
{
    CPolygon polygon;
    CPolygon::InitStatus();
    polygon.Init();
    // A path of no points must leave no trace, neither a contour end nor a point count.
    polygon.BeginAddPath(0);
    EXPECT_TRUE(polygon.contourEnds.empty());
    EXPECT_EQ(polygon.pathPointCount, 0u);

    const std::vector<std::vector<Pt>> paths = {
        { { 0, 0 }, { 20, 0 }, { 20, 20 }, { 0, 20 } },
        { { 2, 2 }, { 2, 4 }, { 4, 4 } },
        { { 10, 10 }, { 10, 12 }, { 12, 12 }, { 13, 11 }, { 12, 10 } },
    };
    for (const auto& path : paths) {
        polygon.BeginAddPath(int(path.size()));
        for (const Pt& p : path)
            ASSERT_TRUE(polygon.AddPoint(p.x, p.y));
        ASSERT_TRUE(polygon.EndAddPath());
    }
    EXPECT_FALSE(polygon.AddPoint(2, 4)); // a hole point equal to a stored point
    EXPECT_TRUE(polygon.is_exist(20, 20));
    polygon.AllEnd();
    EXPECT_EQ(polygon.contourCount, 3u);
    // Each entry is the id of a contour's last point, a running total: 4, then 4 + 3 = 7, then 7 +
    // 5 = 12.
    EXPECT_EQ(polygon.contourEnds, (std::vector<unsigned int> { 4, 7, 12 }));
    // Stepping wraps inside a contour: the second one holds ids 5 to 7, so 7 is followed by 5 and
    // 5 is preceded by 7. An id past the last point, such as 13, gives 0.
    EXPECT_EQ(polygon.next(7), 5u);
    EXPECT_EQ(polygon.prev(5), 7u);
    EXPECT_EQ(polygon.next(12), 8u);
    EXPECT_EQ(polygon.prev(1), 4u);
    EXPECT_EQ(polygon.next(4), 1u);
    EXPECT_EQ(polygon.next(13), 0u);
    ASSERT_EQ(polygon.edges.size(), 12u);
    // An edge has the id of the point it starts from, so edge 7 is the one that closes the second
    // contour, running from 7 back to 5.
    const Linebase* edge7 = polygon.edges.at(7);
    EXPECT_EQ(edge7->endpoints[0]->id, 7u);
    EXPECT_EQ(edge7->endpoints[1]->id, 5u);
    EXPECT_EQ(edge7->type, BOUNDARY);
    for (const auto& [id, edge] : polygon.edges)
        EXPECT_EQ(edge->endpoints[0]->id, id);
}

TEST(BDMFile, RepeatedPointLeavesThePathOpen)
{
    CPolygon polygon;
    CPolygon::InitStatus();
    polygon.Init();
    polygon.BeginAddPath(3);
    EXPECT_TRUE(polygon.AddPoint(1, 2));
    EXPECT_FALSE(polygon.AddPoint(1, 2));
    EXPECT_TRUE(polygon.AddPoint(3, 4));
    // The refused repeat is not counted, so two points stand against the three announced and
    // EndAddPath fails. The accepted points stay stored all the same.
    EXPECT_EQ(polygon.pathPointCount, 2u);
    EXPECT_FALSE(polygon.EndAddPath());
    EXPECT_EQ(polygon.contourCount, 0u);
    EXPECT_EQ(polygon.points.size(), 2u);
    EXPECT_TRUE(polygon.AddPoint(-0.0, 7));
    EXPECT_FALSE(polygon.AddPoint(0.0, 7)); // -0 and +0 are the same coordinate
}

TEST(Linebase, KeyIsTheXAtTheSweepHeight)
{
    Pointbase a { 1, 0, 0 };
    Pointbase b { 2, 10, 10 };
    Pointbase c { 3, 4, 3 };
    Pointbase d { 4, 1, 3 };
    // The constructor raises the counter first and then takes its value, so 41 leads to ids 42 and
    // 43.
    l_id = 41;
    Linebase slanted(&a, &b, BOUNDARY);
    Linebase flat(&c, &d, BOUNDARY);
    EXPECT_EQ(slanted.id, 42u);
    EXPECT_EQ(flat.id, 43u);
    // The slanted edge runs from (0, 0) to (10, 10), so at height 5 its x is 5. A horizontal edge
    // has no single x at a height; its key here is 1, the x of its left end, even for a height of
    // -100.
    slanted.setKeyValue(5);
    flat.setKeyValue(-100);
    EXPECT_EQ(slanted.key, 5.0);
    EXPECT_EQ(flat.key, 1.0);
    flat.reverse();
    EXPECT_EQ(flat.endpoints[0], &d);
    EXPECT_EQ(flat.endpoints[1], &c);
    // Puts the counter back so that the 41 set above does not shift the edge ids of later tests.
    CPolygon::InitStatus();
    EXPECT_EQ(l_id, 0u);
}

TEST(CPolygon, ClassifiesAndTriangulatesSimpleOutlines)
{
    struct Case {
        std::vector<Pt> outline;
        std::vector<std::vector<unsigned int>> triangles; // empty: only the count and area are checked
        std::size_t triangleCount;
        std::size_t diagonals;
        double area;
    };
    // A simple outline of n points gives n - 2 triangles, so the six-point shape gives 4. Its area
    // is 10 x 5 + 5 x 5 = 75. The diagonals counted are those that split the outline into monotone
    // pieces; the cut inside a square is not among them, so two triangles go with zero diagonals.
    const Case cases[] = {
        { { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } }, { { 1, 3, 4 }, { 2, 1, 3 } }, 2, 0, 100 },
        { { { 0, 0 }, { 10, 0 }, { 5, 10 } }, { { 2, 1, 3 } }, 1, 0, 50 },
        // Already y-monotone: no diagonal.
        { { { 0, 0 }, { 10, 0 }, { 10, 5 }, { 5, 5 }, { 5, 10 }, { 0, 10 } }, {}, 4, 0, 75 },
    };
    for (const Case& c : cases) {
        CPolygon polygon;
        Build(polygon, { c.outline });
        polygon.initializate();
        ASSERT_TRUE(polygon.triangulation()) << c.outline.size();
        if (!c.triangles.empty()) {
            EXPECT_EQ(Triangles(polygon), c.triangles);
        }
        EXPECT_EQ(polygon.triangles.size(), c.triangleCount);
        EXPECT_EQ(polygon.diagonals.size(), c.diagonals);
        EXPECT_DOUBLE_EQ(CoveredArea(polygon), c.area);
    }

    CPolygon square;
    Build(square, { { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } } });
    square.initializate();
    // The sweep goes from high y to low y, and at equal height the smaller x comes first. So (0,
    // 10) is the start, ahead of (10, 10), and (10, 0) is the end, after (0, 0).
    EXPECT_EQ(square.points.at(1)->type, REGULAR_DOWN);
    EXPECT_EQ(square.points.at(2)->type, END);
    EXPECT_EQ(square.points.at(3)->type, REGULAR_UP);
    EXPECT_EQ(square.points.at(4)->type, START);
    ASSERT_TRUE(square.triangulation());
    EXPECT_EQ(square.monotonePieces, (std::list<std::list<unsigned int>> { { 1, 2, 3, 4 } }));
}

TEST(CPolygon, SplitVertexGetsADiagonalAndTwoPieces)
{
    CPolygon polygon;
    // Point 3 at (5, 3) is the tip of a notch cut into the bottom side: both neighbours lie below
    // it and the interior above, so the sweep has to split there.
    Build(polygon, { { { 0, 0 }, { 4, 0 }, { 5, 3 }, { 6, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } } });
    polygon.initializate();
    EXPECT_EQ(polygon.points.at(3)->type, SPLIT);
    ASSERT_TRUE(polygon.triangulation());
    ASSERT_EQ(polygon.diagonals.size(), 1u);
    // Diagonals are numbered on from the boundary edges; seven edges make this one 8. Its
    // direction is left open, so both orders of the ends are accepted below.
    const Linebase* diagonal = polygon.diagonals.at(8);
    EXPECT_EQ(diagonal->type, DIAGONAL);
    const unsigned int ends[2] = { diagonal->endpoints[0]->id, diagonal->endpoints[1]->id };
    EXPECT_TRUE((ends[0] == 3 && ends[1] == 6) || (ends[0] == 6 && ends[1] == 3));
    EXPECT_EQ(polygon.monotonePieces, (std::list<std::list<unsigned int>> { { 1, 2, 3, 6, 7 }, { 3, 4, 5, 6 } }));
    // The pieces have 5 and 4 corners and give 3 + 2 triangles. The notch has base 2 and height 3,
    // which takes 3 from the area of 100.
    EXPECT_EQ(polygon.triangles.size(), 5u);
    EXPECT_DOUBLE_EQ(CoveredArea(polygon), 97.0);
}

TEST(CPolygon, HolesAreCutOutOfTheOutline)
{
    const std::vector<Pt> square = { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };
    struct Case {
        std::vector<std::vector<Pt>> holes;
        std::size_t triangles;
        std::size_t diagonals;
        double area;
    };
    // With h holes and n points in total there are n + 2h - 2 triangles: 8 + 2 - 2 = 8 for one
    // hole and 12 + 4 - 2 = 14 for two. The areas are 100 - 16 and 100 - 4 - 6.
    const Case cases[] = {
        { { { { 3, 3 }, { 3, 7 }, { 7, 7 }, { 7, 3 } } }, 8, 2, 84 },
        { { { { 2, 2 }, { 2, 4 }, { 4, 4 }, { 4, 2 } }, { { 6, 5 }, { 6, 8 }, { 8, 8 }, { 8, 5 } } }, 14, 3, 90 },
    };
    for (const Case& c : cases) {
        std::vector<std::vector<Pt>> paths { square };
        paths.insert(paths.end(), c.holes.begin(), c.holes.end());
        CPolygon polygon;
        Build(polygon, paths);
        polygon.initializate();
        ASSERT_TRUE(polygon.triangulation());
        EXPECT_EQ(polygon.triangles.size(), c.triangles);
        EXPECT_EQ(polygon.diagonals.size(), c.diagonals);
        EXPECT_DOUBLE_EQ(CoveredArea(polygon), c.area);
    }
}

TEST(CPolygon, ClockwiseOutlineIsRefused)
{
    CPolygon polygon;
    Build(polygon, { { { 0, 0 }, { 0, 10 }, { 10, 10 }, { 10, 0 } } });
    polygon.initializate();
    // The topmost point, which is START in the counter-clockwise square, is read as a reflex
    // corner when the outline runs the other way.
    EXPECT_EQ(polygon.points.at(2)->type, SPLIT);
    EXPECT_FALSE(polygon.triangulation());
    EXPECT_TRUE(polygon.triangles.empty());
}

// Two status edges with equal keys are both kept, the later moved up by the first step that shows.
TEST(SplayTree, EqualKeysAreNudgedApart)
{
    struct Case {
        double key;
        double minStep;
        double maxStep;
    };
    // The usual step is 1e-7. At 1e12 neighbouring doubles lie about 1.2e-4 apart, so a step of
    // 1e-7 would vanish in rounding and has to grow until the key changes. A negative key must
    // also move up, not away from zero.
    const Case cases[] = { { 5.0, 1e-7, 1e-7 * 1.0001 }, { 1e12, 1e-4, 2e-4 }, { -3.0, 1e-7 * 0.9999, 1e-7 * 1.0001 } };
    for (const Case& c : cases) {
        Pointbase p { 1, 0, 0 };
        // The edges start and end at the same point because the tree looks at their keys alone.
        Linebase first(&p, &p, BOUNDARY);
        Linebase second(&p, &p, BOUNDARY);
        Linebase third(&p, &p, BOUNDARY);
        first.key = second.key = third.key = c.key;
        SplayTree<Linebase*, double> tree;
        ASSERT_TRUE(tree.Insert(&first));
        ASSERT_TRUE(tree.Insert(&second));
        ASSERT_TRUE(tree.Insert(&third));
        EXPECT_EQ(tree.Size(), 3u);
        EXPECT_EQ(first.key, c.key);
        EXPECT_GE(second.key - c.key, c.minStep) << c.key;
        EXPECT_LE(second.key - c.key, c.maxStep) << c.key;
        EXPECT_GT(third.key, second.key);
        // MaxBelow looks strictly below the given key, so the edge holding that key is not its own
        // answer.
        EXPECT_EQ(tree.MaxBelow(second.key)->data, &first);
        tree.Remove(second.key);
        EXPECT_EQ(tree.Size(), 2u);
        EXPECT_EQ(tree.MaxBelow(third.key)->data, &first);
    }
    CPolygon::InitStatus();
}

// NaN has no place in an order, and adding a step to infinity leaves it unchanged, so equal
// infinite keys could not be nudged apart. A refused insert must leave the tree's size as it was.
TEST(SplayTree, NonFiniteKeysAreRefused)
{
    Pointbase p { 1, 0, 0 };
    Linebase finite(&p, &p, BOUNDARY);
    Linebase infinite(&p, &p, BOUNDARY);
    Linebase notANumber(&p, &p, BOUNDARY);
    finite.key = 1;
    infinite.key = HUGE_VAL;
    notANumber.key = std::nan("");
    SplayTree<Linebase*, double> tree;
    ASSERT_TRUE(tree.Insert(&finite));
    EXPECT_FALSE(tree.Insert(&infinite));
    EXPECT_FALSE(tree.Insert(&notANumber));
    EXPECT_EQ(tree.Size(), 1u);
    CPolygon::InitStatus();
}

} // namespace
