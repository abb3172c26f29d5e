#include "EntityTestUtil.h"

#include "kit/db/OdDbArc.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbEllipse.h"
#include "kit/db/OdDbFace.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbOcs.h"
#include "kit/db/OdDbPoint.h"
#include "kit/db/OdDbRay.h"
#include "kit/db/OdDbShape.h"
#include "kit/db/OdDbSolid.h"
#include "kit/db/OdDbTrace.h"
#include "kit/db/OdDbXline.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

const OdGeVector3d kDown(0, 0, -1);
const OdGeVector3d kTilted(0.6, 0, 0.8);

} // namespace

TEST(SimpleEntities, LinePointRayXlineKeepWorldData)
{
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(1, 2, 3));
    line->setEndPoint(OdGePoint3d(4, 5, 6));
    line->setThickness(2);
    line->setNormal(OdGeVector3d(0, 0, 5)); // kept as a unit vector
    EXPECT_EQ(line->startPoint(), OdGePoint3d(1, 2, 3));
    EXPECT_EQ(line->endPoint(), OdGePoint3d(4, 5, 6));
    EXPECT_EQ(line->thickness(), 2);
    EXPECT_EQ(line->normal(), OdGeVector3d::kZAxis);
    EXPECT_EQ(odErrorOf([&] { line->setNormal(OdGeVector3d()); }), eInvalidInput);

    OdDbPointPtr point = OdDbPoint::createObject();
    point->setPosition(OdGePoint3d(7, 8, 9));
    point->setEcsRotation(0.25);
    point->setThickness(1);
    point->setNormal(kDown);
    EXPECT_EQ(point->position(), OdGePoint3d(7, 8, 9)); // points are world points whatever the normal
    EXPECT_EQ(point->ecsRotation(), 0.25);
    EXPECT_EQ(point->thickness(), 1);
    EXPECT_EQ(point->normal(), kDown);

    OdDbRayPtr ray = OdDbRay::createObject();
    ray->setBasePoint(OdGePoint3d(1, 1, 0));
    ray->setUnitDir(OdGeVector3d::kYAxis);
    EXPECT_EQ(ray->basePoint(), OdGePoint3d(1, 1, 0));
    EXPECT_EQ(ray->unitDir(), OdGeVector3d::kYAxis);
    OdDbXlinePtr xline = OdDbXline::createObject();
    xline->setBasePoint(OdGePoint3d(2, 0, 0));
    xline->setUnitDir(OdGeVector3d::kXAxis);
    EXPECT_EQ(xline->basePoint(), OdGePoint3d(2, 0, 0));
    EXPECT_EQ(xline->unitDir(), OdGeVector3d::kXAxis);
}

// Circles and arcs keep their center in object coordinates as the drawing formats do; the center
// getters answer world coordinates and a new normal keeps the world position.
TEST(SimpleEntities, CircleAndArcCentersInObjectAndWorldCoordinates)
{
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setNormal(kDown);
    circle->setCenter(OdGePoint3d(3, 4, 5));
    circle->setRadius(2.5);
    circle->setThickness(0.5);
    EXPECT_EQ(circle->center(), OdGePoint3d(3, 4, 5));
    // The arbitrary-axis system of (0, 0, -1) mirrors x and z.
    EXPECT_EQ(circle->ocsCenter(), OdGePoint3d(-3, 4, -5));
    EXPECT_EQ(circle->radius(), 2.5);
    EXPECT_EQ(circle->thickness(), 0.5);
    circle->setNormal(kTilted);
    expectNear(circle->center(), OdGePoint3d(3, 4, 5));
    circle->setNormal(OdGeVector3d::kZAxis);
    expectNear(circle->ocsCenter(), OdGePoint3d(3, 4, 5));

    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setNormal(kDown);
    arc->setOcsCenter(OdGePoint3d(1, 2, 3)); // as a reader sets it: normal first
    arc->setRadius(4);
    arc->setStartAngle(0.5);
    arc->setEndAngle(2);
    EXPECT_EQ(arc->center(), OdGePoint3d(-1, 2, -3));
    EXPECT_EQ(arc->radius(), 4);
    EXPECT_EQ(arc->startAngle(), 0.5);
    EXPECT_EQ(arc->endAngle(), 2);
    arc->setThickness(3);
    EXPECT_EQ(arc->thickness(), 3);
}

TEST(SimpleEntities, EllipseKeepsParametersAndTellsClosed)
{
    OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
    EXPECT_TRUE(ellipse->isClosed()); // a new ellipse is full
    ellipse->set(OdGePoint3d(1, 1, 0), kDown, OdGeVector3d(2, 0, 0), 0.5, 0.25, 1.5);
    EXPECT_EQ(ellipse->center(), OdGePoint3d(1, 1, 0));
    EXPECT_EQ(ellipse->normal(), kDown);
    EXPECT_EQ(ellipse->majorAxis(), OdGeVector3d(2, 0, 0));
    EXPECT_EQ(ellipse->radiusRatio(), 0.5);
    EXPECT_EQ(ellipse->startAngle(), 0.25);
    EXPECT_EQ(ellipse->endAngle(), 1.5);
    EXPECT_FALSE(ellipse->isClosed());
    EXPECT_EQ(ellipse->minorAxis(), OdGeVector3d(0, -1, 0)); // normal x major, scaled by the ratio

    struct {
        double start, end;
        bool closed;
    } const cases[] = {
        { 0, 2 * std::numbers::pi, true },
        { 1, 1 + 2 * std::numbers::pi, true },
        { 1, 1, true },
        { -std::numbers::pi, std::numbers::pi, true },
        { 0, std::numbers::pi, false },
        { 0, 2 * std::numbers::pi - 1e-6, false },
    };
    for (const auto& c : cases) {
        ellipse->setStartAngle(c.start);
        ellipse->setEndAngle(c.end);
        EXPECT_EQ(ellipse->isClosed(), c.closed) << c.start << " " << c.end;
    }
}

// Solid and trace corners keep their order, live in object coordinates and answer world points;
// indexes outside 0..3 throw.
TEST(SimpleEntities, SolidAndTraceCorners)
{
    OdDbSolidPtr solid = OdDbSolid::createObject();
    OdDbTracePtr trace = OdDbTrace::createObject();
    trace->setNormal(kDown); // a reader sets the normal before the object coordinates
    for (int i = 0; i < 4; ++i) {
        solid->setPointAt(i, OdGePoint3d(i, 10 + i, 0));
        trace->setOcsPointAt(i, OdGePoint3d(i, 2 * i, 1));
    }
    solid->setNormal(kDown); // keeps the world position of the corners
    solid->setThickness(2);
    for (int i = 0; i < 4; ++i) {
        OdGePoint3d p;
        solid->getPointAt(i, p);
        EXPECT_EQ(p, OdGePoint3d(i, 10 + i, 0));
        EXPECT_EQ(solid->ocsPointAt(i), OdGePoint3d(-i, 10 + i, 0));
        trace->getPointAt(i, p);
        EXPECT_EQ(p, odDbOcsToWcs(kDown, OdGePoint3d(i, 2 * i, 1)));
    }
    EXPECT_EQ(solid->thickness(), 2);
    OdGePoint3d unused;
    EXPECT_EQ(odErrorOf([&] { solid->getPointAt(4, unused); }), eInvalidIndex);
    EXPECT_EQ(odErrorOf([&] { trace->setPointAt(-1, unused); }), eInvalidIndex);
}

TEST(SimpleEntities, FaceVerticesAndEdgeVisibility)
{
    OdDbFacePtr face = OdDbFace::createObject();
    for (int i = 0; i < 4; ++i)
        face->setVertexAt(i, OdGePoint3d(i, i, i));
    face->makeEdgeInvisibleAt(1);
    face->makeEdgeInvisibleAt(3);
    EXPECT_EQ(face->invisibleEdgeFlags(), 0x0A);
    const bool visible[] = { true, false, true, false };
    for (int i = 0; i < 4; ++i) {
        OdGePoint3d p;
        face->getVertexAt(i, p);
        EXPECT_EQ(p, OdGePoint3d(i, i, i));
        EXPECT_EQ(face->isEdgeVisibleAt(i), visible[i]);
    }
    face->makeEdgeVisibleAt(3);
    EXPECT_TRUE(face->isEdgeVisibleAt(3));
    face->setInvisibleEdgeFlags(0xFF); // only the four edge bits exist
    EXPECT_EQ(face->invisibleEdgeFlags(), 0x0F);
    EXPECT_EQ(odErrorOf([&] { face->isEdgeVisibleAt(4); }), eInvalidIndex);
}

TEST(SimpleEntities, ShapeKeepsItsData)
{
    OdDbShapePtr shape = OdDbShape::createObject();
    shape->setNormal(kDown);
    shape->setPosition(OdGePoint3d(1, 2, 3));
    shape->setSize(2);
    shape->setRotation(0.5);
    shape->setWidthFactor(0.8);
    shape->setOblique(0.1);
    shape->setName(L"BOX");
    shape->setShapeNumber(133);
    shape->setThickness(1);
    EXPECT_EQ(shape->position(), OdGePoint3d(1, 2, 3));
    EXPECT_EQ(shape->ocsPosition(), OdGePoint3d(-1, 2, -3));
    EXPECT_EQ(shape->size(), 2);
    EXPECT_EQ(shape->rotation(), 0.5);
    EXPECT_EQ(shape->widthFactor(), 0.8);
    EXPECT_EQ(shape->oblique(), 0.1);
    EXPECT_EQ(shape->name(), OdString(L"BOX"));
    EXPECT_EQ(shape->shapeNumber(), 133);
    EXPECT_EQ(shape->thickness(), 1);
}
