#include "database/entities/KvFilter.h"

#include "tests/database/tables/TablesTestSupport.h"

#include "database/curves/TbDbPolyline.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbLine.h"
#include "geometry/facade/TbGeVector3d.h"

#include <cmath>

namespace {

using FilterTest = TablesTest;

TbArray<TbGePoint2d> Square(double side)
{
    TbArray<TbGePoint2d> points;
    points.append(TbGePoint2d(0, 0)).append(TbGePoint2d(side, 0)).append(TbGePoint2d(side, side));
    points.append(TbGePoint2d(0, side));
    return points;
}

TEST_F(FilterTest, EntitiesAreTestedAgainstTheClipBoxInItsFrame)
{
    const KvFilter filter(TbGePoint2d(0, 0), TbGePoint2d(10, 10), TbGeMatrix3d(), Square(10), false, nullptr);
    EXPECT_TRUE(filter.isValid());
    const TbGeMatrix3d identity;
    const struct {
        TbGePoint3d min;
        TbGePoint3d max;
        bool contain;
        bool expected;
    } cases[] = {
        { { 2, 2, 0 }, { 3, 3, 0 }, false, true },
        { { 10.0000005, 2, 0 }, { 12, 3, 0 }, false, true }, // touches within 1e-6
        { { 10.00001, 2, 0 }, { 12, 3, 0 }, false, false }, { { -5, -5, 0 }, { 20, 20, 0 }, false, true },
        { { 2, 2, 100 }, { 3, 3, 200 }, false, true }, // z is not compared
        { { 2, 2, 0 }, { 3, 3, 0 }, true, true },
        { { 9, 2, 0 }, { 10.0000005, 3, 0 }, true, false }, // containment has no tolerance
    };
    for (const auto& c : cases) {
        BoxEntity entity(c.min, c.max);
        EXPECT_EQ(filter.IsOverlap(&entity, identity, c.contain), c.expected) << c.min.x << " " << c.contain;
    }
    BoxEntity noExtents;
    EXPECT_FALSE(filter.IsOverlap(&noExtents, identity, false));

    // The entity's matrix and then the block matrix carry it into the frame of the box.
    const KvFilter shifted(TbGePoint2d(0, 0), TbGePoint2d(10, 10), TbGeMatrix3d::translation(TbGeVector3d(100, 0, 0)),
        Square(10), false, nullptr);
    BoxEntity far(TbGePoint3d(-95, 1, 0), TbGePoint3d(-94, 2, 0));
    EXPECT_TRUE(shifted.IsOverlap(&far, identity, false));
    EXPECT_FALSE(shifted.IsOverlap(&far, TbGeMatrix3d::translation(TbGeVector3d(0, 50, 0)), false));
}

TEST_F(FilterTest, InvertedFiltersKeepEverythingAndShortBoundariesAreNotValid)
{
    const KvFilter inverted(TbGePoint2d(0, 0), TbGePoint2d(1, 1), TbGeMatrix3d(), Square(1), true, nullptr);
    BoxEntity far(TbGePoint3d(500, 500, 0), TbGePoint3d(501, 501, 0));
    EXPECT_TRUE(inverted.IsOverlap(&far, TbGeMatrix3d(), false));
    BoxEntity noExtents;
    EXPECT_TRUE(inverted.IsOverlap(&noExtents, TbGeMatrix3d(), true));

    TbArray<TbGePoint2d> two;
    two.append(TbGePoint2d(0, 0)).append(TbGePoint2d(1, 1));
    const KvFilter line(TbGePoint2d(0, 0), TbGePoint2d(1, 1), TbGeMatrix3d(), two, false, nullptr);
    EXPECT_FALSE(line.isValid());
    BoxEntity inside(TbGePoint3d(0.2, 0.2, 0), TbGePoint3d(0.4, 0.4, 0));
    EXPECT_TRUE(line.IsOverlap(&inside, TbGeMatrix3d(), false));
}

TEST_F(FilterTest, ALineIsTestedByItsTransformedCopyNotByItsTurnedExtents)
{
    // Turned an eighth about the origin, the line from (0, 10) to (10, 0) runs from (-7.07, 7.07) to
    // (7.07, 7.07) and crosses the box [2, 3] x [6, 8].
    TbArray<TbGePoint2d> boundary = Square(1);
    const KvFilter filter(TbGePoint2d(2, 6), TbGePoint2d(3, 8), TbGeMatrix3d(), boundary, false, nullptr);
    const TbGeMatrix3d eighth = TbGeMatrix3d::rotation(M_PI / 4, TbGeVector3d(0, 0, 1));
    TbDbLine line(TbGePoint3d(0, 10, 0), TbGePoint3d(10, 0, 0));
    EXPECT_TRUE(filter.IsOverlap(&line, eighth, false));
    EXPECT_TRUE(filter.IsOverlap(&line, eighth, true)); // containment is not asked of lines
    EXPECT_EQ(line.startPoint(), TbGePoint3d(0, 10, 0)); // the line itself stays
    // The line from (0, 0) to (10, 10) turns onto x = 0 and misses the box, though the box of its
    // turned extents reaches it.
    TbDbLine diagonal(TbGePoint3d(0, 0, 0), TbGePoint3d(10, 10, 0));
    EXPECT_FALSE(filter.IsOverlap(&diagonal, eighth, false));
    // Another entity is tested by the box of all its turned extents corners, which holds it whole.
    BoxEntity box(TbGePoint3d(0, 0, 0), TbGePoint3d(10, 10, 0));
    EXPECT_TRUE(filter.IsOverlap(&box, eighth, false));

    // A lightweight polyline is tested as a line is, containment asked or not.
    for (bool contain : { false, true }) {
        TbDbPolyline crossing;
        crossing.addVertexAt(TbGePoint2d(0, 10));
        crossing.addVertexAt(TbGePoint2d(10, 0));
        EXPECT_TRUE(filter.IsOverlap(&crossing, eighth, contain)) << contain;
        TbDbPolyline missing;
        missing.addVertexAt(TbGePoint2d(0, 0));
        missing.addVertexAt(TbGePoint2d(10, 10));
        EXPECT_FALSE(filter.IsOverlap(&missing, eighth, contain)) << contain;
    }
}

TEST_F(FilterTest, ATurnedEntityIsTestedByItsWholeTurnedBox)
{
    // A circle of radius 1 at (20, 0), turned an eighth by the block matrix: its centre goes to
    // (14.14, 14.14) and its box to [13.14, 15.14] in both directions. The corners (19, -1) and
    // (21, 1) of its extents alone turn to x = 14.14.
    const TbGeMatrix3d eighth = TbGeMatrix3d::rotation(M_PI / 4, TbGeVector3d(0, 0, 1));
    TbDbCircle circle(TbGePoint3d(20, 0, 0), TbGeVector3d(0, 0, 1), 1.0);
    const KvFilter meeting(TbGePoint2d(13.2, 13.2), TbGePoint2d(14, 15), eighth, Square(1), false, nullptr);
    EXPECT_TRUE(meeting.IsOverlap(&circle, TbGeMatrix3d(), false));
    // Containment asks for the whole turned box.
    const KvFilter holding(TbGePoint2d(12.5, 12.5), TbGePoint2d(15.7, 15.7), eighth, Square(1), false, nullptr);
    EXPECT_TRUE(holding.IsOverlap(&circle, TbGeMatrix3d(), true));
    const KvFilter narrow(TbGePoint2d(13.5, 12.5), TbGePoint2d(15, 15.7), eighth, Square(1), false, nullptr);
    EXPECT_FALSE(narrow.IsOverlap(&circle, TbGeMatrix3d(), true));
}

} // namespace

TEST_F(FilterTest, TheBoundaryComesBackInBlockCoordinatesClosedWithItsBox)
{
    // The block matrix carries block coordinates into the clip frame; the boundary goes back by its
    // inverse, enlarged by a thousandth about its centre.
    KvFilter filter(TbGePoint2d(0, 0), TbGePoint2d(10, 10), TbGeMatrix3d::translation(TbGeVector3d(100, 0, 0)),
        Square(10), false, nullptr);
    TbArray<TbGePoint2d> out;
    out.append(TbGePoint2d(7, 7));
    ASSERT_TRUE(filter.initClipPoints(&out, true));
    ASSERT_EQ(out.length(), 1 + 4 + 1 + 2) << "appended; closed by the array's first point; box corners";
    EXPECT_EQ(out[1], TbGePoint2d(-100.005, -0.005));
    EXPECT_EQ(out[3], TbGePoint2d(-89.995, 10.005));
    EXPECT_EQ(out[5], TbGePoint2d(7, 7));
    EXPECT_EQ(out[6], TbGePoint2d(-100.005, -0.005));
    EXPECT_EQ(out[7], TbGePoint2d(-89.995, 10.005));

    // A ring already closed gets no second closing point; without the box nothing follows it.
    TbArray<TbGePoint2d> ring = Square(10);
    ring.append(TbGePoint2d(0, 0));
    filter.Init(TbGePoint2d(0, 0), TbGePoint2d(10, 10), TbGeMatrix3d(), ring, false, nullptr);
    TbArray<TbGePoint2d> closed;
    ASSERT_TRUE(filter.initClipPoints(&closed, false));
    EXPECT_EQ(closed.length(), 5);

    // Two points make no valid filter: nothing is appended.
    TbArray<TbGePoint2d> two;
    two.append(TbGePoint2d(0, 0)).append(TbGePoint2d(1, 1));
    filter.Init(TbGePoint2d(0, 0), TbGePoint2d(1, 1), TbGeMatrix3d(), two, false, nullptr);
    EXPECT_FALSE(filter.isValid());
    TbArray<TbGePoint2d> none;
    EXPECT_FALSE(filter.initClipPoints(&none, true));
    EXPECT_EQ(none.length(), 0);
}

TEST_F(FilterTest, FrontAndBackClipsOutliveAReinitialisation)
{
    KvFilter filter(TbGePoint2d(0, 0), TbGePoint2d(10, 10), TbGeMatrix3d(), Square(10), false, nullptr);
    bool front = true, back = true;
    double frontDistance = 0, backDistance = 0;
    filter.getFrontBackClip(front, back, frontDistance, backDistance);
    EXPECT_FALSE(front || back);
    EXPECT_EQ(frontDistance, 0.001);
    EXPECT_EQ(backDistance, -0.001);

    filter.setFrontBackClip(true, false, 4, -2);
    filter.Init(TbGePoint2d(0, 0), TbGePoint2d(1, 1), TbGeMatrix3d(), Square(1), true, nullptr);
    filter.getFrontBackClip(front, back, frontDistance, backDistance);
    EXPECT_TRUE(front);
    EXPECT_FALSE(back);
    EXPECT_EQ(frontDistance, 4);
    EXPECT_EQ(backDistance, -2);
    BoxEntity far(TbGePoint3d(500, 500, 0), TbGePoint3d(501, 501, 0));
    EXPECT_TRUE(filter.IsOverlap(&far, TbGeMatrix3d(), false)) << "the new inverted flag holds";
}
