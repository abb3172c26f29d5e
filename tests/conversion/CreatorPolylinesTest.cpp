/*
 * Exercises the conversion of polylines from a kit drawing to an engine drawing and back. The
 * tests build kit objects with known geometry, put them in the kit model space and call read(),
 * then inspect the engine polylines. After that, writeBack() yields kit entities again, and these
 * are compared with the starting values. Results are matched by position, so the order in which
 * entities are added is the order in which ids and written entities are indexed. The test of older
 * two-dimensional polylines finds its results by handle instead and stops after the read.
 */
#include "ConversionRoadTestSupport.h"

#include "conversion/EntityCreator.h"
#include "database/curves/TbDbPolyline.h"
#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDb2dVertex.h"
#include "kit/db/OdDb3dPolyline.h"
#include "kit/db/OdDb3dPolylineVertex.h"
#include "kit/db/OdDbPolyline.h"

namespace {

// Adds two polyline helpers to the shared fixture, one for each side: verticesOf gathers engine
// vertices into plain values, and expectWidths checks the widths of one kit vertex.
class CreatorPolylinesTest : public ConversionRoadTest {
protected:
    // One engine vertex as plain numbers, so that a test can compare single values without calling
    // the polyline's getters again. The z value is read per vertex, which is how the tests see the
    // elevation of a flat polyline.
    struct Vertex {
        double x, y, z, bulge, startWidth, endWidth;
    };

    // Collects the vertices in index order through three separate getters, since position, bulge
    // and widths are not returned together. The polyline must be open while this runs; the
    // returned copies stay usable after it is closed.
    static std::vector<Vertex> verticesOf(TbDbPolyline* polyline)
    {
        std::vector<Vertex> out;
        for (unsigned i = 0; i < polyline->numVerts(); ++i) {
            // Starts from zeros, so a member that a getter leaves untouched has a defined value
            // instead of garbage.
            Vertex v {};
            TbGePoint3d point;
            polyline->getPointAt(i, point);
            polyline->getBulgeAt(i, v.bulge);
            polyline->getWidthsAt(i, v.startWidth, v.endWidth);
            v.x = point.x;
            v.y = point.y;
            v.z = point.z;
            out.push_back(v);
        }
        return out;
    }

    // Compares exactly, without a tolerance, and prints the vertex index on failure because
    // several calls in a row look alike.
    static void expectWidths(OdDbPolyline* polyline, unsigned i, double startWidth, double endWidth)
    {
        // No test expects a width of -5, so a getter that leaves its outputs alone cannot pass for
        // a correct zero width.
        double start = -5;
        double end = -5;
        polyline->getWidthsAt(i, start, end);
        EXPECT_EQ(start, startWidth) << i;
        EXPECT_EQ(end, endWidth) << i;
    }
};

} // namespace

// Covers two ways of giving widths. A constant width of 0.5 shows up in the engine both as the
// constant width and on the vertices, but comes back to the kit as vertex widths of 0.5 with a
// constant width of 0. Widths given per vertex come back as they were, and the engine answers 0
// when asked for their constant width.
TEST_F(CreatorPolylinesTest, LightweightWidthsCrossAsTheEngineKeepsThem)
{
    // Constant width 0.5 only; per-vertex widths with a (0, 0) and a (0, 2) vertex.
    OdDbPolylinePtr constant = OdDbPolyline::createObject();
    constant->addVertexAt(0, OdGePoint2d(0, 0));
    // The third argument is the bulge, not a width. It has the same value as the constant width
    // set next, so the later checks of bulge and width both look for 0.5.
    constant->addVertexAt(1, OdGePoint2d(1, 0), 0.5);
    constant->setConstantWidth(0.5);
    addToKitModelSpace(constant);
    OdDbPolylinePtr perVertex = OdDbPolyline::createObject();
    perVertex->addVertexAt(0, OdGePoint2d(0, 0), 0, 1, 1);
    // A vertex of zero width between wider ones must stay at zero and not take over the width of a
    // neighbour.
    perVertex->addVertexAt(1, OdGePoint2d(1, 0), 0, 0, 0);
    // The start and end widths differ here, 0 and 2, so swapping them or copying one over the
    // other would be noticed.
    perVertex->addVertexAt(2, OdGePoint2d(2, 0), 0, 0, 2);
    addToKitModelSpace(perVertex);
    ASSERT_TRUE(read());
    const std::vector<TbDbObjectId> ids = engineModelSpace();
    // The blocks below index ids directly, so the test has to stop here if the count is wrong.
    ASSERT_EQ(ids.size(), 2u);
    {
        EngineObject<TbDbPolyline> polyline(ids[0]);
        ASSERT_TRUE(polyline.isA());
        double width = 0;
        polyline->getConstantWidth(width);
        EXPECT_EQ(width, 0.5);
        const std::vector<Vertex> vertices = verticesOf(polyline.get());
        ASSERT_EQ(vertices.size(), 2u);
        for (const Vertex& v : vertices) {
            EXPECT_EQ(v.startWidth, 0.5);
            EXPECT_EQ(v.endWidth, 0.5);
        }
        EXPECT_EQ(vertices[1].bulge, 0.5);
    }
    {
        EngineObject<TbDbPolyline> polyline(ids[1]);
        // Starts at -1 because 0 is the expected answer; an output left unset would otherwise look
        // correct.
        double width = -1;
        polyline->getConstantWidth(width);
        EXPECT_EQ(width, 0.0);
        const std::vector<Vertex> vertices = verticesOf(polyline.get());
        ASSERT_EQ(vertices.size(), 3u);
        EXPECT_EQ(vertices[0].startWidth, 1.0);
        EXPECT_EQ(vertices[1].startWidth, 0.0);
        EXPECT_EQ(vertices[1].endWidth, 0.0);
        EXPECT_EQ(vertices[2].startWidth, 0.0);
        EXPECT_EQ(vertices[2].endWidth, 2.0);
    }

    const std::vector<OdDbEntityPtr> written = writeBack();
    ASSERT_EQ(written.size(), 2u);
    OdDbPolylinePtr first = OdDbPolyline::cast(written[0]);
    ASSERT_FALSE(first.isNull());
    // The constant width of the first polyline has turned into vertex widths. A reader of the
    // written drawing must therefore ask the vertices, as the constant width now answers 0.
    EXPECT_TRUE(first->hasVertexWidths());
    EXPECT_EQ(first->getConstantWidth(), 0.0);
    expectWidths(first.get(), 0, 0.5, 0.5);
    expectWidths(first.get(), 1, 0.5, 0.5);
    EXPECT_EQ(first->getBulgeAt(1), 0.5);
    OdDbPolylinePtr second = OdDbPolyline::cast(written[1]);
    ASSERT_FALSE(second.isNull());
    expectWidths(second.get(), 0, 1, 1);
    expectWidths(second.get(), 1, 0, 0);
    expectWidths(second.get(), 2, 0, 2);
}

// Checks that elevation, normal, closed flag and bulges are carried over, for a polyline facing up
// and for one facing down. The vertex coordinates must remain those of the polyline's own plane in
// both directions.
TEST_F(CreatorPolylinesTest, ElevationAndNormalSurviveARoundTrip)
{
    OdDbPolylinePtr flat = OdDbPolyline::createObject();
    flat->addVertexAt(0, OdGePoint2d(1, 2));
    flat->addVertexAt(1, OdGePoint2d(3, 4));
    flat->setElevation(5);
    addToKitModelSpace(flat);
    OdDbPolylinePtr tilted = OdDbPolyline::createObject();
    tilted->addVertexAt(0, OdGePoint2d(1, 2), 0.4);
    tilted->addVertexAt(1, OdGePoint2d(3, 4), -0.2);
    tilted->setClosed(true);
    // With the normal pointing down, the plane's x axis is the reverse of the world's. The vertex
    // (1, 2) at elevation 3 lies at (-1, 2, -3) in world coordinates, so a conversion that mixed
    // up the two systems would change signs.
    tilted->setNormal(OdGeVector3d(0, 0, -1));
    tilted->setElevation(3);
    addToKitModelSpace(tilted);
    ASSERT_TRUE(read());
    std::vector<TbDbObjectId> ids = engineModelSpace();
    ASSERT_EQ(ids.size(), 2u);
    {
        EngineObject<TbDbPolyline> polyline(ids[0]);
        const std::vector<Vertex> vertices = verticesOf(polyline.get());
        ASSERT_EQ(vertices.size(), 2u);
        // The elevation of the flat polyline reaches the engine as the z of its points: 5 set once
        // on the kit object is read back from the vertex.
        EXPECT_EQ(vertices[0].z, 5.0);
        EXPECT_EQ(vertices[1].x, 3.0);
        EXPECT_EQ(polyline->normal().z, 1.0);
    }
    {
        // The polyline keeps its own coordinates in the plane of its normal.
        EngineObject<TbDbPolyline> polyline(ids[1]);
        const std::vector<Vertex> vertices = verticesOf(polyline.get());
        ASSERT_EQ(vertices.size(), 2u);
        EXPECT_EQ(vertices[0].x, 1.0);
        EXPECT_EQ(vertices[0].z, 3.0);
        EXPECT_EQ(polyline->normal().z, -1.0);
        EXPECT_TRUE(polyline->isClosed());
    }
    // An engine polyline without vertices.
    addToEngineModelSpace(new TbDbPolyline());

    const std::vector<OdDbEntityPtr> written = writeBack();
    ASSERT_EQ(written.size(), 3u);
    OdDbPolylinePtr first = OdDbPolyline::cast(written[0]);
    OdDbPolylinePtr second = OdDbPolyline::cast(written[1]);
    OdDbPolylinePtr empty = OdDbPolyline::cast(written[2]);
    // All three casts are checked at once, because the lines below dereference the pointers
    // without further tests.
    ASSERT_FALSE(first.isNull() || second.isNull() || empty.isNull());
    EXPECT_EQ(first->elevation(), 5.0);
    EXPECT_EQ(first->normal(), OdGeVector3d::kZAxis);
    EXPECT_EQ(second->elevation(), 3.0);
    EXPECT_EQ(second->normal(), OdGeVector3d(0, 0, -1));
    EXPECT_TRUE(second->isClosed());
    ASSERT_EQ(second->numVerts(), 2u);
    const OdGePoint2d expected[] = { { 1, 2 }, { 3, 4 } };
    // The two bulges differ in sign and size, so a lost sign or an exchange of the vertices would
    // show.
    const double bulges[] = { 0.4, -0.2 };
    for (unsigned i = 0; i < 2; ++i) {
        OdGePoint2d point;
        second->getPointAt(i, point);
        EXPECT_EQ(point, expected[i]);
        EXPECT_EQ(second->getBulgeAt(i), bulges[i]);
    }
    EXPECT_EQ(empty->numVerts(), 0u);
    EXPECT_EQ(empty->elevation(), 0.0);
}

// Covers the older polyline made of separate vertex objects, which takes one of two routes. A
// quadratic spline polyline stays as it is in the kit and is read vertex by vertex, while a simple
// one is first replaced in the kit by a lightweight polyline.
TEST_F(CreatorPolylinesTest, TwoDimensionalPolylinesReadByConversionOrByHand)
{
    auto vertexOf = [](double x, double y, double z, double bulge, double startWidth, double endWidth,
                        OdDb::Vertex2dType type) {
        OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
        vertex->setPosition(OdGePoint3d(x, y, z));
        vertex->setBulge(bulge);
        vertex->setStartWidth(startWidth);
        vertex->setEndWidth(endWidth);
        vertex->setVertexType(type);
        return vertex;
    };
    OdDb2dPolylinePtr splined = OdDb2dPolyline::createObject();
    splined->setPolyType(OdDb::k2dQuadSplinePoly);
    splined->appendVertex(vertexOf(0, 0, 7, 0.3, 0, 0, OdDb::k2dSplineFitVertex));
    // A control vertex only shapes the spline and is not on the curve. The read must leave it out,
    // so three vertices become two, and neither its point (5, 5) nor its width of 1 may appear in
    // the result.
    splined->appendVertex(vertexOf(5, 5, 7, 0, 1, 1, OdDb::k2dSplineCtlVertex));
    splined->appendVertex(vertexOf(2, 0, 7, 0, 0, 1.5, OdDb::k2dSplineFitVertex));
    const OdDbObjectId splinedId = addToKitModelSpace(splined);
    OdDb2dPolylinePtr simple = OdDb2dPolyline::createObject();
    simple->appendVertex(vertexOf(0, 0, 0, 0.5, 0, 0, OdDb::k2dVertex));
    simple->appendVertex(vertexOf(4, 0, 0, 0, 0, 0, OdDb::k2dVertex));
    simple->makeClosed();
    const OdDbObjectId simpleId = addToKitModelSpace(simple);
    // The handle is the link between the two drawings, and engineIdOf turns it into the id of the
    // engine object.
    const OdUInt64 simpleHandle = OdUInt64(simpleId.getHandle());
    // Lets go of the test's own references before the read, which replaces the simple polyline
    // under its id.
    splined = nullptr;
    simple = nullptr;
    ASSERT_TRUE(read());

    EngineObject<TbDbPolyline> byHand(engineIdOf(OdUInt64(splinedId.getHandle())));
    ASSERT_TRUE(byHand.isA());
    const std::vector<Vertex> vertices = verticesOf(byHand.get());
    ASSERT_EQ(vertices.size(), 2u);
    // The vertices were placed at z 7, yet the result lies at 0: the height comes from the
    // polyline, whose elevation was never set, and not from its vertices.
    EXPECT_EQ(vertices[0].z, 0.0);
    EXPECT_EQ(vertices[0].bulge, 0.3);
    EXPECT_EQ(vertices[0].startWidth, 0.0);
    // The second engine vertex is the third kit vertex, (2, 0), with widths 0 and 1.5, which
    // proves that the control vertex was skipped and not merely moved.
    EXPECT_EQ(vertices[1].x, 2.0);
    EXPECT_EQ(vertices[1].startWidth, 0.0);
    EXPECT_EQ(vertices[1].endWidth, 1.5);

    // The simple one became a lightweight polyline of the kit under its id, and was read as one.
    EXPECT_FALSE(OdDbPolyline::cast(simpleId.safeOpenObject()).isNull());
    EngineObject<TbDbPolyline> converted(engineIdOf(simpleHandle));
    ASSERT_TRUE(converted.isA());
    EXPECT_TRUE(converted->isClosed());
    const std::vector<Vertex> simpleVertices = verticesOf(converted.get());
    ASSERT_EQ(simpleVertices.size(), 2u);
    EXPECT_EQ(simpleVertices[0].bulge, 0.5);
    EXPECT_EQ(simpleVertices[1].x, 4.0);
}

// Checks that a polyline with free z values becomes an engine polyline of type k3dPoly and returns
// to the kit as a three-dimensional one, with the same points in the same order.
TEST_F(CreatorPolylinesTest, ThreeDimensionalPolylinesRoundTripAsTypeTwo)
{
    OdDb3dPolylinePtr polyline = OdDb3dPolyline::createObject();
    // The z values 1, 3 and 6 all differ, so no single elevation could reproduce these points.
    const OdGePoint3d points[] = { { 0, 0, 1 }, { 1, 2, 3 }, { 4, 5, 6 } };
    for (const OdGePoint3d& point : points) {
        OdDb3dPolylineVertexPtr vertex = OdDb3dPolylineVertex::createObject();
        vertex->setPosition(point);
        polyline->appendVertex(vertex);
    }
    polyline->makeClosed();
    addToKitModelSpace(polyline);
    polyline = nullptr;
    ASSERT_TRUE(read());
    const std::vector<TbDbObjectId> ids = engineModelSpace();
    ASSERT_EQ(ids.size(), 1u);
    {
        EngineObject<TbDbPolyline> own(ids[0]);
        ASSERT_TRUE(own.isA());
        EXPECT_EQ(own->getType(), TbDbPolyline::k3dPoly);
        EXPECT_TRUE(own->isClosed());
        const std::vector<Vertex> vertices = verticesOf(own.get());
        ASSERT_EQ(vertices.size(), 3u);
        EXPECT_EQ(vertices[2].z, 6.0);
    }

    const std::vector<OdDbEntityPtr> written = writeBack();
    ASSERT_EQ(written.size(), 1u);
    OdDb3dPolylinePtr back = OdDb3dPolyline::cast(written[0]);
    ASSERT_FALSE(back.isNull());
    EXPECT_TRUE(back->isClosed());
    size_t i = 0;
    // The written vertices are objects reached through an iterator, so the index for the expected
    // points is counted alongside.
    for (OdDbObjectIteratorPtr it = back->vertexIterator(); !it->done(); it->step(), ++i) {
        OdDb3dPolylineVertexPtr vertex = OdDb3dPolylineVertex::cast(it->entity());
        ASSERT_FALSE(vertex.isNull());
        // Stops before the array is read past its end if more vertices were written than the three
        // expected. Too few are caught by the count after the loop.
        ASSERT_LT(i, std::size(points));
        EXPECT_EQ(vertex->position(), points[i]);
        EXPECT_EQ(vertex->vertexType(), OdDb::k3dSimpleVertex);
    }
    EXPECT_EQ(i, std::size(points));
}
