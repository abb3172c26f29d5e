#include "EntityTestUtil.h"

#include "kit/db/OdDbPolyline.h"

// A lightweight polyline keeps object coordinates; its 3D points are world points: with the normal
// (0, 0, -1) and elevation 2, x is mirrored and z is -2; with (0, 0, 1) the points are as stored.
TEST(LightweightPolyline, WorldPointsFollowNormalAndElevation)
{
    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    polyline->addVertexAt(0, OdGePoint2d(1, 2));
    polyline->addVertexAt(1, OdGePoint2d(3, -4), 0.5);
    polyline->setElevation(2);
    polyline->setNormal(OdGeVector3d(0, 0, -1));
    OdGePoint3d world;
    polyline->getPointAt(0, world);
    EXPECT_EQ(world, OdGePoint3d(-1, 2, -2));
    polyline->getPointAt(1, world);
    EXPECT_EQ(world, OdGePoint3d(-3, -4, -2));
    OdGePoint2d stored;
    polyline->getPointAt(1, stored);
    EXPECT_EQ(stored, OdGePoint2d(3, -4));

    polyline->setNormal(OdGeVector3d::kZAxis);
    polyline->getPointAt(1, world);
    EXPECT_EQ(world, OdGePoint3d(3, -4, 2));
    EXPECT_EQ(polyline->elevation(), 2);
    EXPECT_EQ(odErrorOf([&] { polyline->getPointAt(2, world); }), eInvalidIndex);
}

// Widths: none until a vertex brings its own; then every vertex has a pair, the earlier ones the
// constant width and later ones without widths the constant width too.
TEST(LightweightPolyline, VertexWidthsBulgesAndIdentifiers)
{
    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    polyline->setConstantWidth(0.5);
    polyline->addVertexAt(0, OdGePoint2d(0, 0));
    polyline->addVertexAt(1, OdGePoint2d(1, 0), 1.0);
    EXPECT_FALSE(polyline->hasVertexWidths());
    EXPECT_FALSE(polyline->hasWidth());
    double start = -1, end = -1;
    polyline->getWidthsAt(1, start, end);
    EXPECT_EQ(start, 0.5);
    EXPECT_EQ(end, 0.5);
    EXPECT_EQ(polyline->getConstantWidth(), 0.5);

    polyline->addVertexAt(2, OdGePoint2d(2, 0), 0.0, 0.0, 2.0, 7);
    polyline->addVertexAt(3, OdGePoint2d(2, 2), -0.25);
    EXPECT_TRUE(polyline->hasVertexWidths());
    EXPECT_TRUE(polyline->hasWidth());
    const double expected[][2] = { { 0.5, 0.5 }, { 0.5, 0.5 }, { 0.0, 2.0 }, { 0.5, 0.5 } };
    for (unsigned i = 0; i < 4; ++i) {
        polyline->getWidthsAt(i, start, end);
        EXPECT_EQ(start, expected[i][0]) << i;
        EXPECT_EQ(end, expected[i][1]) << i;
    }
    // The very first vertex may bring its own widths too.
    OdDbPolylinePtr first = OdDbPolyline::createObject();
    first->addVertexAt(0, OdGePoint2d(0, 0), 0.0, 1.5, 3.0);
    first->addVertexAt(1, OdGePoint2d(1, 0));
    first->getWidthsAt(0, start, end);
    EXPECT_EQ(start, 1.5);
    EXPECT_EQ(end, 3.0);
    EXPECT_TRUE(first->hasVertexWidths());

    EXPECT_EQ(polyline->getBulgeAt(1), 1.0);
    EXPECT_EQ(polyline->getBulgeAt(3), -0.25);
    EXPECT_EQ(polyline->getVertexIdentifierAt(2), 7);
    EXPECT_TRUE(polyline->hasVertexIdentifiers());
    EXPECT_TRUE(polyline->hasBulges());

    polyline->setConstantWidth(1); // drops the per-vertex widths
    EXPECT_FALSE(polyline->hasVertexWidths());
    polyline->removeVertexAt(0);
    EXPECT_EQ(polyline->numVerts(), 3u);
    EXPECT_EQ(polyline->getBulgeAt(0), 1.0);
    EXPECT_EQ(odErrorOf([&] { polyline->addVertexAt(5, OdGePoint2d()); }), eInvalidIndex);
}

TEST(LightweightPolyline, SegmentKinds)
{
    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    polyline->addVertexAt(0, OdGePoint2d(0, 0));
    EXPECT_EQ(polyline->segType(0), OdDbPolyline::kPoint);
    polyline->addVertexAt(1, OdGePoint2d(1, 0), 0.5);
    polyline->addVertexAt(2, OdGePoint2d(2, 0));
    polyline->addVertexAt(3, OdGePoint2d(0, 1));
    EXPECT_EQ(polyline->segType(0), OdDbPolyline::kLine);
    EXPECT_EQ(polyline->segType(1), OdDbPolyline::kArc);
    EXPECT_EQ(polyline->segType(2), OdDbPolyline::kLine);
    EXPECT_EQ(polyline->segType(3), OdDbPolyline::kEmpty);
    polyline->setClosed(true);
    EXPECT_EQ(polyline->segType(3), OdDbPolyline::kLine);
    polyline->setPointAt(2, OdGePoint2d(5, 5));
    polyline->setPointAt(3, OdGePoint2d(5, 5));
    EXPECT_EQ(polyline->segType(2), OdDbPolyline::kCoincident);
    EXPECT_TRUE(polyline->isClosed());

    polyline->setPlinegen(true);
    polyline->setThickness(3);
    EXPECT_TRUE(polyline->hasPlinegen());
    EXPECT_EQ(polyline->thickness(), 3);
}
