/*
 * Checks how glyph outlines become triangles, both through KvTrueTypeFont::processContour and, for
 * single faces, through TriangleVectorizer::shellFaceOut. The small helpers build the input
 * outlines and spell out the expected loop lists, in which a loop is a signed point count followed
 * by that many indexes, negative for a hole. Outlines made here close each contour by repeating
 * its first point, so a polygon of n points takes n + 1 indexes in the expectations. Results are
 * mostly compared by total area and centroids, which leaves the vectorizer free to divide a face
 * in its own way.
 */
#include "GlyphGeometry.h"

#include "database/text/KvTrueTypeFont.h"
#include "database/text/KvTtfInfo.h"
#include "database/text/TriangleVectorizer.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace KvTTF;
using namespace GlyphGeometry;

namespace {

std::vector<int> range(int first, int count)
{
    std::vector<int> r(std::size_t(count), 0);
    std::iota(r.begin(), r.end(), first);
    return r;
}

// One entry of a loop list over consecutive points: loop(4, 5, true) gives -4, 5, 6, 7, 8.
std::vector<int> loop(int count, int first, bool hole = false)
{
    std::vector<int> r { hole ? -count : count };
    const std::vector<int> indexes = range(first, count);
    r.insert(r.end(), indexes.begin(), indexes.end());
    return r;
}

std::vector<int> concat(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> r;
    for (const std::vector<int>& p : parts)
        r.insert(r.end(), p.begin(), p.end());
    return r;
}

// Fills only the outline's points and counts. The loops, faces and vertex count that the tests
// read exist once processContour has run on the result.
KvTtfInfo glyph(const std::vector<Polygon>& contours)
{
    KvTtfInfo info;
    for (const Polygon& c : contours)
        addContour(info, c);
    return info;
}

// The faces index the outline as processContour leaves it, with crossing points inserted and
// italics slanted, so the points are read from the same info and not from the polygons that went
// in.
std::vector<Triangle> trianglesOf(const KvTtfInfo& info)
{
    return triangles(info.faces, info.outline.points.asArrayPtr());
}

// The triangles of one face through the vectorizer.
std::vector<int> faceTriangles(const std::vector<TbGePoint3d>& points, const std::vector<int>& face)
{
    std::vector<int> out;
    TriangleVectorizer vectorizer(&out, int(points.size()), points.data());
    vectorizer.shellFaceOut(int(face.size()), face.data(), &TbGeVector3d::kZAxis);
    return out;
}

} // namespace

TEST(GlyphTrianglesTest, LetterOBecomesAnOuterLoopWithItsHole)
{
    // Wound as TrueType winds them: the outer contour clockwise, the inner one counter-clockwise.
    const Polygon outer = circle(0, 0, 10, 32, true);
    const Polygon inner = circle(0, 0, 5, 32);
    KvTtfInfo info = glyph({ outer, inner });
    KvTrueTypeFont().processContour(&info);

    // Each circle has 32 points and its closing one, so the outer loop takes indexes 0 to 32, the
    // hole starts at 33 and 66 vertices are counted.
    EXPECT_EQ(info.loops, concat({ loop(33, 0), loop(33, 33, true) }));
    EXPECT_EQ(info.vertexCount, 66);
    const std::vector<Triangle> list = trianglesOf(info);
    ASSERT_FALSE(list.empty());
    const double expected = std::fabs(signedArea(outer)) - std::fabs(signedArea(inner));
    EXPECT_NEAR(areaSum(list), expected, expected * 1e-9);
    // The area sum alone would miss a triangle over the hole that makes up for a gap elsewhere, so
    // each centroid is tested as well.
    for (const Triangle& t : list)
        EXPECT_FALSE(inside(inner, t.centroid()));
}

TEST(GlyphTrianglesTest, ContoursAreOrderedByAreaAndNested)
{
    struct Case {
        const char* name;
        std::vector<Polygon> contours;
        std::vector<int> loops;
    };
    std::vector<Polygon> many { square(0, 0, 100) };
    // The eight holes stand side by side within the big square: the last one runs from x = 75 to
    // 79.
    for (int i = 0; i < 8; ++i)
        many.push_back(square(5 + 10 * i, 5, 4, true));
    many.push_back(square(200, 0, 30));
    std::vector<int> manyLoops = loop(5, 0);
    // Every square takes five indexes. Hole i starts at 5 + 5 * i, and the separate square after
    // the eight holes starts at 5 + 40 = 45.
    for (int i = 0; i < 8; ++i)
        manyLoops = concat({ manyLoops, loop(5, 5 + 5 * i, true) });
    manyLoops = concat({ manyLoops, loop(5, 45) });

    const Case cases[] = {
        // The flat contour holds indexes 5 to 8 and belongs to no loop; the hole keeps 9 to 13.
        { "zero area among others",
            { square(0, 0, 10), { { 1, 1 }, { 2, 1 }, { 3, 1 } }, square(2, 2, 2, true), square(20, 0, 2) },
            concat({ loop(5, 0), loop(5, 9, true), loop(5, 14) }) },
        { "equal areas in input order", { square(5, 0, 2), square(0, 0, 2) }, concat({ loop(5, 0), loop(5, 5) }) },
        { "smaller outer contour first", { square(2, 2, 2, true), square(0, 0, 10) },
            concat({ loop(5, 5), loop(5, 0, true) }) },
        { "island in a hole", { square(0, 0, 10), square(2, 2, 6, true), square(4, 4, 2) },
            concat({ loop(5, 0), loop(5, 5, true), loop(5, 10) }) },
        { "small contours tested on every point", { square(0, 0, 10), { { 1, 1 }, { 1, 2 }, { 2, 1 } } },
            concat({ loop(5, 0), loop(4, 5, true) }) },
        { "more than eight contours", many, manyLoops },
    };
    for (const Case& c : cases) {
        KvTtfInfo info = glyph(c.contours);
        KvTrueTypeFont().processContour(&info);
        EXPECT_EQ(info.loops, c.loops) << c.name;
        // Points of contours that belong to no loop still count as vertices, so the count equals
        // the outline's length even in the case with the flat contour.
        EXPECT_EQ(info.vertexCount, info.outline.points.length()) << c.name;
        EXPECT_FALSE(info.faces.empty()) << c.name;
    }
}

TEST(GlyphTrianglesTest, FilledAreaFollowsTheNesting)
{
    struct Case {
        const char* name;
        std::vector<Polygon> contours;
        double area;
    };
    // The areas follow depth: in the first case the outer square adds 100, the hole takes away 36
    // and the island adds 4 again. In the last case both squares wind the same way, and the inner
    // one is still cut out: 100 - 4 = 96.
    const Case cases[] = {
        { "island in a hole", { square(0, 0, 10), square(2, 2, 6, true), square(4, 4, 2) }, 100 - 36 + 4 },
        { "two glyph parts", { square(0, 0, 4), square(10, 0, 2) }, 16 + 4 },
        { "hole given the same winding", { square(0, 0, 10), square(2, 2, 2) }, 96 },
    };
    for (const Case& c : cases) {
        KvTtfInfo info = glyph(c.contours);
        KvTrueTypeFont().processContour(&info);
        EXPECT_NEAR(areaSum(trianglesOf(info)), c.area, c.area * 1e-9) << c.name;
    }
}

TEST(GlyphTrianglesTest, SelfCrossingContourIsCutAtItsCrossings)
{
    // A figure eight: (0, 0) -> (2, 2) crosses (2, 0) -> (0, 2) at (1, 1).
    KvTtfInfo info = glyph({ { { 0, 0 }, { 2, 2 }, { 2, 0 }, { 0, 2 } } });
    KvTrueTypeFont().processContour(&info);
    // The crossing is inserted into both segments that meet there. The points become (0, 0), (1,
    // 1), (2, 2), (2, 0), (1, 1), (0, 2), (0, 0), which puts the crossing at indexes 1 and 4.
    ASSERT_EQ(info.outline.counts[0], 5 + 2);
    for (int i : { 1, 4 }) {
        EXPECT_NEAR(info.outline.points[i].x, 1.0, 1e-12);
        EXPECT_NEAR(info.outline.points[i].y, 1.0, 1e-12);
    }
    EXPECT_EQ(info.loops, loop(7, 0));
    // Both lobes are filled.
    const std::vector<Triangle> list = trianglesOf(info);
    EXPECT_NEAR(areaSum(list), 2.0, 1e-12);
    // Each lobe has area 1. A sum of 2 could also come from one lobe covered twice, so a triangle
    // with area is required on either side of x = 1.
    bool left = false;
    bool right = false;
    for (const Triangle& t : list) {
        left = left || (t.area() > 0 && t.centroid().x < 1);
        right = right || (t.area() > 0 && t.centroid().x > 1);
    }
    EXPECT_TRUE(left && right);

    // A closed contour whose segments only meet at shared points gains nothing.
    TbArray<TbGePoint3d> points;
    // The repeated (1, 0) makes a segment of no length, which must not count as a crossing. The
    // returned number is the contour's point count, still 5.
    for (const TbGePoint3d& p : points3d({ { 0, 0 }, { 1, 0 }, { 1, 0 }, { 1, 1 }, { 0, 0 } }))
        points.append(p);
    EXPECT_EQ(adjustSelfIntersect(points, 0, 5), 5u);
}

TEST(GlyphTrianglesTest, SynthesizedItalicSlantsEveryPointAndTheBox)
{
    KvTtfInfo info = glyph({ square(0, -2, 10), square(2, 2, 2, true) });
    KvTrueTypeFont font;
    font.synthesizeItalic = true;
    // processContour slants the outline in place, so the upright points are copied first.
    std::vector<TbGePoint3d> before;
    for (int i = 0; i < info.outline.points.length(); ++i)
        before.push_back(info.outline.points[i]);
    font.processContour(&info);

    ASSERT_EQ(info.outline.points.length(), int(before.size()));
    for (int i = 0; i < info.outline.points.length(); ++i) {
        EXPECT_EQ(info.outline.points[i].x, before[std::size_t(i)].x + 0.36397023426620234 * before[std::size_t(i)].y);
        EXPECT_EQ(info.outline.points[i].y, before[std::size_t(i)].y);
    }
    // The slant adds a multiple of y to x. The leftmost point is therefore the corner (0, -2) and
    // the rightmost the corner (10, 8), while the y range stays as it was.
    EXPECT_DOUBLE_EQ(info.box.minX(), -2 * 0.36397023426620234);
    EXPECT_DOUBLE_EQ(info.box.maxX(), 10 + 8 * 0.36397023426620234);
    EXPECT_DOUBLE_EQ(info.box.minY(), -2);
    EXPECT_DOUBLE_EQ(info.box.maxY(), 8);
    // A slant along x keeps areas, so the sum is still 100 - 4.
    EXPECT_NEAR(areaSum(trianglesOf(info)), 96.0, 96.0 * 1e-9);
}

TEST(GlyphTrianglesTest, FaceShortcutsAndTheGeneralPath)
{
    // Points 0 to 3 are a 4 by 3 rectangle, 4 lies inside it and 5 above its top edge. The faces
    // below pick from these six.
    const std::vector<TbGePoint3d> points = points3d({ { 0, 0 }, { 4, 0 }, { 4, 3 }, { 0, 3 }, { 2, 1 }, { 2, 4 } });
    // A lone triangle and a convex quadrilateral go out as they stand.
    EXPECT_EQ(faceTriangles(points, { 3, 2, 0, 5 }), (std::vector<int> { 3, 2, 0, 5 }));
    // The quadrilateral is split along its diagonal 0 - 2, both triangles starting at its first
    // point.
    EXPECT_EQ(faceTriangles(points, { 4, 0, 1, 2, 3 }), (std::vector<int> { 3, 0, 1, 2, 3, 0, 2, 3 }));

    struct Case {
        const char* name;
        std::vector<int> face;
        double area;
    };
    // The dart is triangle 0, 1, 5 of area 8 less triangle 0, 4, 1 of area 2. Adding the two
    // instead gives the 10 named below.
    const Case cases[] = {
        // The diagonal 0 - 1 of this dart runs outside it: the shortcut would cover 10.
        { "concave quadrilateral", { 4, 0, 4, 1, 5 }, 6 },
        { "fourth point repeating the first", { 4, 0, 1, 2, 0 }, 6 },
        { "face starting with a hole loop", { -4, 0, 1, 2, 3 }, 12 },
    };
    for (const Case& c : cases) {
        const std::vector<int> out = faceTriangles(points, c.face);
        EXPECT_NEAR(areaSum(triangles(out, points.data())), c.area, 1e-12) << c.name;
        EXPECT_EQ(out.size() % 4, 0u) << c.name;
    }
    // Indexes outside the vertices, or a loop longer than the face: nothing.
    EXPECT_TRUE(faceTriangles(points, { 4, 0, 1, 2, 6 }).empty());
    // The count announces five indexes but only four follow.
    EXPECT_TRUE(faceTriangles(points, { 5, 0, 1, 2, 3 }).empty());
}

TEST(GlyphTrianglesTest, SquareWithHoleFansCoverItsArea)
{
    const std::vector<TbGePoint3d> points
        = points3d({ { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 }, { 3, 3 }, { 3, 7 }, { 7, 7 }, { 7, 3 } });
    // This face is written by hand without closing points, so each loop has four indexes and the
    // hole begins at 4. The area is 100 - 16.
    const std::vector<Triangle> list = triangles(faceTriangles(points, concat({ loop(4, 0), loop(4, 4, true) })), points.data());
    EXPECT_NEAR(areaSum(list), 84.0, 84.0 * 1e-9);
    for (const Triangle& t : list)
        EXPECT_FALSE(inside(square(3, 3, 4), t.centroid()));
}

TEST(GlyphTrianglesTest, OutlinesPastTheBoundsAreCut)
{
    // More outline points than 16-bit indexes reach: no triangles, the box stays.
    KvTtfInfo big = glyph({ circle(0, 0, 1000, 70000) });
    // Box and advance are set beforehand to show that giving up on the outline leaves both alone.
    big.box.set(-1000, -1000, 1000, 1000);
    big.advance.set(2000, 0);
    KvTrueTypeFont().processContour(&big);
    EXPECT_TRUE(big.faces.empty());
    EXPECT_TRUE(big.loops.empty());
    EXPECT_FALSE(big.hasOutline);
    EXPECT_EQ(big.box.maxX(), 1000);
    EXPECT_EQ(big.advance.x, 2000);

    // The star {200/99} crosses itself about 9,800 times; 4096 crossings are cut, then it is filled
    // as it stands.
    Polygon star;
    // 99 and 200 share no factor, so stepping by 99 visits all 200 points in a single closed
    // stroke.
    for (int k = 0; k < 200; ++k) {
        const double a = 2.0 * std::numbers::pi * (k * 99 % 200) / 200.0;
        star.emplace_back(100 * std::cos(a), 100 * std::sin(a));
    }
    KvTtfInfo info = glyph({ star });
    KvTrueTypeFont().processContour(&info);
    // The 200 points and the closing one make 201, and every crossing that is cut adds a point to
    // both of its segments: 201 + 8192 = 8393.
    EXPECT_EQ(info.outline.counts[0], 201 + 2 * 4096);
    EXPECT_EQ(info.vertexCount, 201 + 2 * 4096);
    ASSERT_FALSE(info.faces.empty());
    // How the remaining crossings are filled is left open; only the form of the face list and the
    // upper bound of its indexes are checked.
    for (std::size_t i = 0; i < info.faces.size(); i += 4) {
        EXPECT_EQ(info.faces[i], 3);
        for (std::size_t j = 1; j < 4; ++j)
            ASSERT_LT(info.faces[i + j], info.vertexCount);
    }
}
