#include "GlyphGeometry.h"

#include "database/text/Contour.h"
#include "database/text/OptimizedHolderMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace KvTTF;
using GlyphGeometry::Polygon;

namespace {

// One face over one buffer of (x, y) pairs: the outer ring, then the holes, as given.
class Face {
public:
    explicit Face(const std::vector<Polygon>& rings)
    {
        for (const Polygon& ring : rings) {
            for (const TbGePoint2d& p : ring) {
                coords.push_back(p.x);
                coords.push_back(p.y);
            }
        }
        int index = 0;
        Contour* last = nullptr;
        for (const Polygon& ring : rings) {
            Contour* contour = Contour::create(coords.data(), &memory);
            for (std::size_t i = 0; i < ring.size(); ++i)
                contour->addVertex(index++, 0);
            (last ? last->next : outer) = contour;
            last = contour;
        }
        outer->calcMaxCoordValue(D);
        outer->tolerance = D * 1e-9;
    }

    TbGePoint2d point(int index) const { return { coords[2 * index], coords[2 * index + 1] }; }

    static std::vector<int> indexes(const Contour* ring)
    {
        std::vector<int> result;
        if (const Vertex* v = ring->head) {
            do {
                result.push_back(v->index);
                v = v->next;
            } while (v != ring->head);
        }
        return result;
    }

    Polygon polygon(const Contour* ring) const
    {
        Polygon result;
        for (int i : indexes(ring))
            result.push_back(point(i));
        return result;
    }

    std::vector<const Contour*> rings() const
    {
        std::vector<const Contour*> result;
        for (const Contour* c = outer; c != nullptr; c = c->next)
            result.push_back(c);
        return result;
    }

    // Every piece turns left or runs straight at each corner.
    bool piecesAreConvex() const
    {
        for (const Contour* c : rings()) {
            const Polygon p = polygon(c);
            for (std::size_t i = 0; p.size() > 3 && i < p.size(); ++i) {
                const TbGePoint2d& a = p[(i + p.size() - 1) % p.size()];
                const TbGePoint2d& b = p[i];
                const TbGePoint2d& d = p[(i + 1) % p.size()];
                const double turn = (b.x - a.x) * (d.y - b.y) - (b.y - a.y) * (d.x - b.x);
                if (turn < -1e-9 * D * D)
                    return false;
            }
        }
        return true;
    }

    double piecesArea() const
    {
        double sum = 0.0;
        for (const Contour* c : rings())
            sum += std::fabs(GlyphGeometry::signedArea(polygon(c)));
        return sum;
    }

    std::vector<double> coords;
    OptimizedHolderMemory memory { 8, 4 };
    Contour* outer = nullptr;
    double D = 0.0;
};

const Polygon kOuter = GlyphGeometry::square(0, 0, 10);
const Polygon kHole = GlyphGeometry::square(3, 3, 4, true);

} // namespace

TEST(ContourTest, SquareWithHoleIsBridgedFromAHoleCornerAlongItsBisector)
{
    Face face({ kOuter, kHole });
    ASSERT_TRUE(face.outer->normalize(face.D, 0.0));
    ASSERT_EQ(face.outer->next, nullptr);

    // One ring of 4 + 4 vertices and the two bridge ends repeated.
    const std::vector<int> ring = Face::indexes(face.outer);
    ASSERT_EQ(ring.size(), 10u);
    std::map<int, int> seen;
    for (int i : ring)
        ++seen[i];
    std::vector<int> twice;
    for (const auto& [index, count] : seen) {
        EXPECT_GE(count, 1);
        if (count == 2)
            twice.push_back(index);
    }
    ASSERT_EQ(twice.size(), 2u);
    const int outerEnd = twice[0];
    const int holeEnd = twice[1];
    EXPECT_LT(outerEnd, 4);
    EXPECT_GE(holeEnd, 4);
    // The bridge runs from the hole corner along its bisector, away from the hole, to the outer corner.
    const TbGeVector2d bridge = face.point(outerEnd) - face.point(holeEnd);
    const TbGeVector2d fromCentre = face.point(holeEnd) - TbGePoint2d(5, 5);
    EXPECT_NEAR(std::fabs(bridge.x), std::fabs(bridge.y), 1e-12);
    EXPECT_GT(bridge.x * fromCentre.x, 0.0);
    EXPECT_GT(bridge.y * fromCentre.y, 0.0);
    EXPECT_NEAR(face.outer->squareValue(false), 100.0 - 16.0, 1e-12);
}

TEST(ContourTest, SquareWithHoleBreaksIntoConvexPiecesOutsideTheHole)
{
    Face face({ kOuter, kHole });
    ASSERT_TRUE(face.outer->normalize(face.D, 0.0));
    face.outer->breakToConvex2(face.D);

    EXPECT_GT(face.rings().size(), 1u);
    EXPECT_TRUE(face.piecesAreConvex());
    EXPECT_NEAR(face.piecesArea(), 84.0, 84.0 * 1e-9);
    for (const Contour* piece : face.rings()) {
        const Polygon p = face.polygon(piece);
        TbGePoint2d centre(0, 0);
        for (const TbGePoint2d& q : p)
            centre.set(centre.x + q.x / double(p.size()), centre.y + q.y / double(p.size()));
        if (std::fabs(GlyphGeometry::signedArea(p)) > 0.0) {
            EXPECT_FALSE(GlyphGeometry::inside(GlyphGeometry::square(3, 3, 4), centre));
        }
    }
}

TEST(ContourTest, RingsAreOrientedOuterCounterClockwiseAndHolesClockwise)
{
    struct Case {
        bool outerCw;
        bool holeCw;
    };
    for (const Case c : { Case { false, true }, Case { true, true }, Case { false, false }, Case { true, false } }) {
        Face face({ GlyphGeometry::square(0, 0, 10, c.outerCw), GlyphGeometry::square(3, 3, 4, c.holeCw) });
        ASSERT_TRUE(face.outer->normalize(face.D, 0.0));
        // The bridged ring keeps the outer area less the hole's only when each ran its own way.
        EXPECT_EQ(face.outer->next, nullptr);
        EXPECT_NEAR(face.outer->squareValue(false), 84.0, 1e-12) << c.outerCw << c.holeCw;
        EXPECT_TRUE(face.outer->flags & Contour::kCounterClockwise);
    }
}

TEST(ContourTest, AHoleMetByTheRayOfAnotherIsMergedIntoItFirst)
{
    // The ray from the corner (4, 4) of the first hole runs along its bisector to the corner (3, 3) of
    // the second.
    Face face({ GlyphGeometry::square(0, 0, 20), GlyphGeometry::square(4, 4, 2, true),
        GlyphGeometry::square(1, 1, 2, true) });
    ASSERT_TRUE(face.outer->normalize(face.D, 0.0));
    ASSERT_EQ(face.outer->next, nullptr);
    EXPECT_NEAR(face.outer->squareValue(false), 400.0 - 8.0, 1e-12);

    // The ring steps straight from the first hole (indexes 4 to 7) to the second (8 to 11).
    const std::vector<int> ring = Face::indexes(face.outer);
    bool holeToHole = false;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const int a = ring[i];
        const int b = ring[(i + 1) % ring.size()];
        holeToHole = holeToHole || (a >= 4 && a < 8 && b >= 8) || (b >= 4 && b < 8 && a >= 8);
    }
    EXPECT_TRUE(holeToHole);

    face.outer->breakToConvex2(face.D);
    EXPECT_TRUE(face.piecesAreConvex());
    EXPECT_NEAR(face.piecesArea(), 392.0, 392.0 * 1e-9);
}

TEST(ContourTest, ConvexRingIsLeftAsItIs)
{
    Face face({ GlyphGeometry::circle(0, 0, 5, 6) });
    ASSERT_TRUE(face.outer->normalize(face.D, 0.0));
    face.outer->breakToConvex2(face.D);
    ASSERT_EQ(face.rings().size(), 1u);
    EXPECT_EQ(Face::indexes(face.outer), (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
}

TEST(ContourTest, OuterRingWithoutAreaLeavesTheFaceAsItIs)
{
    // A ring folded back onto itself, with a point repeated; the hole stays behind it.
    Face face({ { { 0, 0 }, { 5, 0 }, { 5, 0 }, { 10, 0 }, { 5, 0 } }, GlyphGeometry::square(1, 1, 1, true) });
    EXPECT_FALSE(face.outer->normalize(face.D, 0.0));
    EXPECT_EQ(Face::indexes(face.outer), (std::vector<int> { 0, 1, 3, 4 }));
    ASSERT_NE(face.outer->next, nullptr);
    EXPECT_EQ(Face::indexes(face.outer->next), (std::vector<int> { 5, 6, 7, 8 }));
}

TEST(ContourTest, VertexOnAnEdgeOfItsRingSplitsTheRingThere)
{
    // (2, 0) touches the edge (0, 0) -> (4, 0): two triangles meeting in one point.
    Face face({ { { 0, 0 }, { 4, 0 }, { 4, 2 }, { 2, 0 }, { 0, 2 } } });
    ASSERT_TRUE(face.outer->splitOnCoincidentPoint(1e-7));
    ASSERT_EQ(face.rings().size(), 2u);
    std::vector<int> first = Face::indexes(face.rings()[0]);
    std::vector<int> second = Face::indexes(face.rings()[1]);
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(first, (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(second, (std::vector<int> { 0, 3, 4 }));
    EXPECT_NEAR(face.piecesArea(), 4.0, 1e-12);
    EXPECT_FALSE(face.outer->splitOnCoincidentPoint(1e-7));
}

TEST(ContourTest, IsIncommingTestsTheInteriorAngle)
{
    // A counter-clockwise L: its corner (1, 1) is reflex, (0, 0) convex. Index 6 is a free point.
    struct Case {
        int from;
        TbGePoint2d to;
        bool inside;
    };
    const Case cases[] = {
        { 0, { 0.5, 0.5 }, true }, // convex corner, into the interior
        { 0, { -1, 1 }, false }, // convex corner, outside across its incoming edge
        { 0, { 1, -1 }, false }, // convex corner, outside across its outgoing edge
        { 0, { 2, 0 }, false }, // along its outgoing edge
        { 3, { 0.5, 0.5 }, true }, // reflex corner, either side of the notch
        { 3, { 2, 0.5 }, true },
        { 3, { 0.5, 2 }, true },
        { 3, { 1.5, 1.5 }, false }, // reflex corner, into the notch
    };
    for (const Case& c : cases) {
        Face face({ { { 0, 0 }, { 2, 0 }, { 2, 1 }, { 1, 1 }, { 1, 2 }, { 0, 2 } }, { c.to } });
        const Vertex* from = face.outer->head;
        for (int i = 0; i < c.from; ++i)
            from = from->next;
        EXPECT_EQ(Contour::isIncomming(from, face.outer->next->head), c.inside) << c.from << " " << c.to.x << " " << c.to.y;
    }
}

TEST(ContourTest, IntersectionsAreSortedAndAHitOnACornerBelongsToTheEdgeItStarts)
{
    struct Case {
        TbGePoint2d from;
        TbGePoint2d to;
        std::vector<int> edges; // start indexes of the edges met, nearest first
        std::vector<double> t;
    };
    const Case cases[] = {
        { { -5, 5 }, { 15, 5 }, { 3, 1 }, { 0.25, 0.75 } },
        { { 5, 5 }, { 15, -5 }, { 1 }, { 0.5 } }, // through the corner (10, 0)
        { { 5, 5 }, { 5, 10 }, {}, {} }, // ends on an edge: no hit
        { { 5, 5 }, { 5, 8 }, {}, {} },
        { { -5, 0 }, { 15, 0 }, { 0, 1 }, { 0.25, 0.75 } }, // along an edge: edges are met at their starts
    };
    for (const Case& c : cases) {
        Face face({ GlyphGeometry::square(0, 0, 10), { c.from } });
        std::vector<Intersection> hits;
        const LocalVert to { c.to.x, c.to.y };
        EXPECT_EQ(face.outer->intersections_lv(face.outer->next->head, to, hits, 0), !c.edges.empty());
        std::vector<int> edges;
        for (const Intersection& hit : hits)
            edges.push_back(hit.vertex->index);
        EXPECT_EQ(edges, c.edges) << c.from.x << " " << c.to.x;
        for (std::size_t i = 0; i < hits.size() && i < c.t.size(); ++i)
            EXPECT_NEAR(hits[i].t, c.t[i], 1e-12);
    }
}

TEST(ContourTest, BreakToConvexWorksOnACopyOrOnTheRingItself)
{
    const Polygon l { { 0, 0 }, { 2, 0 }, { 2, 1 }, { 1, 1 }, { 1, 2 }, { 0, 2 } };
    {
        Face face({ l });
        Contour* work = face.outer->breakToConvex(0x1, 0.0);
        ASSERT_NE(work, nullptr);
        EXPECT_NE(work, face.outer);
        EXPECT_EQ(Face::indexes(face.outer), (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
        EXPECT_EQ(face.outer->next, nullptr);
        face.outer = work;
        EXPECT_GT(face.rings().size(), 1u);
        EXPECT_TRUE(face.piecesAreConvex());
        EXPECT_NEAR(face.piecesArea(), 3.0, 1e-12);
    }
    {
        Face face({ l });
        EXPECT_EQ(face.outer->breakToConvex(0x4, 0.0), face.outer);
        EXPECT_TRUE(face.piecesAreConvex());
        EXPECT_NEAR(face.piecesArea(), 3.0, 1e-12);
    }
    {
        Face face({ { { 0, 0 }, { 1, 0 }, { 2, 0 } } });
        EXPECT_EQ(face.outer->breakToConvex(0, 0.0), nullptr);
    }
}

TEST(ContourTest, HolderHandsOutZeroedElementsPastItsFirstBlock)
{
    OptimizedHolderMemory memory(3, 1);
    std::set<const Vertex*> seen;
    for (int i = 0; i < 10; ++i) {
        Vertex* v = memory.newVertex();
        EXPECT_TRUE(seen.insert(v).second);
        EXPECT_EQ(v->next, nullptr);
        EXPECT_EQ(v->index, 0);
        v->index = i + 1;
    }
    Contour* a = memory.newContour();
    Contour* b = memory.newContour();
    EXPECT_NE(a, b);
    EXPECT_EQ(b->memory, &memory);
    EXPECT_EQ(b->head, nullptr);
}
