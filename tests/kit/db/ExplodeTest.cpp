/*
 * Explodes entities and checks the type, number and position of the pieces; several are also drawn
 * into a recorder to compare the primitives. Database-dependent entities are first appended to
 * model space of a new test database, then filled through the caller's pointer. Small builders
 * assemble a DXF record for the multileader test, and piecesOf sorts mixed results by type. The
 * final test skips entities and sends extreme values straight into the explode capture.
 */
#include "DbTestSupport.h"
#include "EntityTestUtil.h"
#include "GiRecorder.h"

#include "kit/db/OdDb3dSolid.h"
#include "kit/db/OdDbArc.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBody.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbEllipse.h"
#include "kit/db/OdDbExplodeCapture.h"
#include "kit/db/OdDbFace.h"
#include "kit/db/OdDbFaceRecord.h"
#include "kit/db/OdDbLeader.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbMLeader.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbMline.h"
#include "kit/db/OdDbMlineStyle.h"
#include "kit/db/OdDbPolyFaceMesh.h"
#include "kit/db/OdDbPolyFaceMeshVertex.h"
#include "kit/db/OdDbRegion.h"
#include "kit/db/OdDbSolid.h"
#include "kit/db/OdDbSpline.h"
#include "kit/gi/OdGiWorldDraw.h"
#include "kit/gi/OdGiWorldGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

using gitest::Drawing;
using gitest::Primitive;
using gitest::Recorder;

namespace {

// Pieces for which the cast gives null are dropped and the others keep their order, so an index
// into the result still reflects the order in which explode produced them.
template <class T> std::vector<OdSmartPtr<T>> piecesOf(const OdRxObjectPtrArray& pieces)
{
    std::vector<OdSmartPtr<T>> result;
    for (const OdRxObjectPtr& piece : pieces) {
        OdSmartPtr<T> typed = T::cast(piece.get());
        if (!typed.isNull())
            result.push_back(typed);
    }
    return result;
}

// The caller's pointer stays usable after the append; the tests go on adding vertices and settings
// through it. Defaults are taken from the database before the entity joins the record.
OdDbObjectId appendToModelSpace(OdDbDatabase* db, OdDbEntity* entity)
{
    OdDbBlockTableRecordPtr modelSpace = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    entity->setDatabaseDefaults(db);
    return modelSpace->appendOdDbEntity(entity);
}

// Links the items in the order given and returns the first, or a null pointer for an empty list.
// Each item must be a single buffer: setNext replaces its link, so anything already hanging from
// it would be cut off.
OdResBufPtr chain(std::initializer_list<OdResBufPtr> items)
{
    OdResBufPtr head;
    OdResBufPtr tail;
    for (const OdResBufPtr& item : items) {
        if (head.isNull())
            head = item;
        else
            tail->setNext(item.get());
        tail = item;
    }
    return head;
}

// Like the builders below, this makes one unlinked buffer for chain. Nothing here checks that the
// code suits the value type, so the caller has to choose the right builder.
OdResBufPtr text(int code, const wchar_t* value)
{
    OdResBufPtr rb = OdResBuf::newRb(code);
    rb->setString(OdString(value));
    return rb;
}

OdResBufPtr real(int code, double value)
{
    OdResBufPtr rb = OdResBuf::newRb(code);
    rb->setDouble(value);
    return rb;
}

// Integer groups of any width go through the 64-bit setter, flags such as 290 included.
OdResBufPtr integer(int code, OdInt64 value)
{
    OdResBufPtr rb = OdResBuf::newRb(code);
    rb->setInt64(value);
    return rb;
}

OdResBufPtr point(int code, double x, double y, double z)
{
    OdResBufPtr rb = OdResBuf::newRb(code);
    rb->setPoint3d(OdGePoint3d(x, y, z));
    return rb;
}

} // namespace

TEST(Explode, PolyfaceMeshGivesAFacePerFaceRecord)
{
    OdDbPolyFaceMeshPtr mesh = OdDbPolyFaceMesh::createObject();
    // Face records name these corners by one-based position in append order, so (2, 0, 0) is
    // number 5.
    const OdGePoint3d corners[] = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 }, { 2, 0, 0 } };
    for (const OdGePoint3d& corner : corners) {
        OdDbPolyFaceMeshVertexPtr vertex = OdDbPolyFaceMeshVertex::createObject();
        vertex->setPosition(corner);
        mesh->appendVertex(vertex);
    }
    // A quad whose edge from corner 2 is invisible (negative index), and a triangle.
    OdDbFaceRecordPtr quad = OdDbFaceRecord::createObject();
    // Stores 1, 2, -3, 4. Counting from one lets the sign carry the edge visibility, which a zero
    // index could not do. The cast is needed because the conditional yields an int.
    for (int i = 0; i < 4; ++i)
        quad->setRawVertexAt(i, static_cast<OdInt16>(i == 2 ? -3 : i + 1));
    mesh->appendFaceRecord(quad);
    OdDbFaceRecordPtr triangle = OdDbFaceRecord::createObject();
    // Names corners (1, 0, 0), (2, 0, 0) and (1, 1, 0). The fourth index stays unset, which makes
    // the face a triangle.
    triangle->setVertexAt(0, 2);
    triangle->setVertexAt(1, 5);
    triangle->setVertexAt(2, 3);
    mesh->appendFaceRecord(triangle);
    // A face naming a vertex the mesh does not have is left out.
    OdDbFaceRecordPtr stray = OdDbFaceRecord::createObject();
    stray->setVertexAt(0, 1);
    stray->setVertexAt(1, 99);
    stray->setVertexAt(2, 2);
    mesh->appendFaceRecord(stray);

    OdRxObjectPtrArray pieces;
    // The stray record does not turn the result into an error: three records give eOk and two
    // faces.
    ASSERT_EQ(mesh->explode(pieces), eOk);
    const std::vector<OdDbFacePtr> faces = piecesOf<OdDbFace>(pieces);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_TRUE(faces[0]->isEdgeVisibleAt(1));
    EXPECT_FALSE(faces[0]->isEdgeVisibleAt(2));
    OdGePoint3d p;
    // A face entity has four corners, so the triangle repeats its third one: position 3 gives
    // vertex number 3, (1, 1, 0).
    faces[1]->getVertexAt(3, p);
    EXPECT_EQ(p, OdGePoint3d(1, 1, 0));

    Recorder recorder;
    recorder.run(mesh.get());
    const std::vector<Primitive> shells = recorder.of("shell");
    ASSERT_EQ(shells.size(), 1u);
    // The shell list holds a corner count followed by zero-based indices. The triangle stored as
    // 2, 5, 3 therefore becomes 3, 1, 4, 2, and the stray face is absent here too.
    EXPECT_EQ(shells[0].faces, (std::vector<OdInt32> { 4, 0, 1, 2, 3, 3, 1, 4, 2 }));
    // One flag per edge, four for the quad and three for the triangle; the single 0 is the quad's
    // edge leaving its third corner.
    EXPECT_EQ(shells[0].edgeVisibility, (std::vector<OdUInt8> { 1, 1, 0, 1, 1, 1, 1 }));
}

TEST(Explode, LeadersGiveLinesAndAnArrowhead)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbLeaderPtr leader = OdDbLeader::createObject();
    appendToModelSpace(db, leader);
    leader->appendVertex(OdGePoint3d(0, 0, 0));
    leader->appendVertex(OdGePoint3d(4, 3, 0));
    leader->appendVertex(OdGePoint3d(8, 3, 0));
    OdRxObjectPtrArray pieces;
    ASSERT_EQ(leader->explode(pieces), eOk);
    ASSERT_EQ(piecesOf<OdDbLine>(pieces).size(), 2u);
    const std::vector<OdDbSolidPtr> arrows = piecesOf<OdDbSolid>(pieces);
    ASSERT_EQ(arrows.size(), 1u);
    OdGePoint3d tip;
    OdGePoint3d base;
    arrows[0]->getPointAt(0, tip);
    // The first segment (4, 3) has length 5, so its direction is (0.8, 0.6) and its left side
    // (-0.6, 0.8). Going 0.18 along and 0.03 to that side gives (0.126, 0.132).
    arrows[0]->getPointAt(1, base);
    expectNear(tip, OdGePoint3d(0, 0, 0));
    // DIMASZ 0.18 along the first segment, a sixth of it to the side.
    expectNear(base, OdGePoint3d(0.18 * 0.8 - 0.03 * 0.6, 0.18 * 0.6 + 0.03 * 0.8, 0), 1e-12);
    EXPECT_EQ(piecesOf<OdDbLine>(pieces)[0]->layerId(), leader->layerId());

    // A splined leader is one spline; the arrow block of the style is referenced instead of a solid.
    leader->setToSplineLeader();
    // The arrow block is set on the database, not on the leader, so the next explode must look the
    // setting up again.
    db->setDimldrblk(L"_DOT");
    // Emptied so that the counts below concern only the second explode.
    pieces.clear();
    leader->explode(pieces);
    EXPECT_EQ(piecesOf<OdDbSpline>(pieces).size(), 1u);
    const std::vector<OdDbBlockReferencePtr> blocks = piecesOf<OdDbBlockReference>(pieces);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0]->scaleFactors().sx, 0.18);
    // The block is turned to point from the second vertex back to the tip, direction (-4, -3). The
    // expected angle is about -2.498, the form atan2 gives, not its equivalent between 0 and two
    // pi.
    EXPECT_NEAR(blocks[0]->rotation(), std::atan2(-3, -4), 1e-12);

    // Drawing a leader draws its pieces: the arrow block, and in it the dot and its line.
    Recorder recorder;
    recorder.run(leader.get());
    EXPECT_EQ(recorder.of("nurbs").size(), 1u);
    EXPECT_EQ(recorder.of("draw").size(), 3u);
}

TEST(Explode, MultilinesGiveElementLinesCapsAndFills)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbMlineStylePtr style = OdDbMlineStyle::createObject();
    style->setDefaultStandard();
    style->setName(L"CAPPED");
    style->setStartSquareCap(true);
    style->setEndRoundCap(true);
    style->setFilled(true);
    OdDbDictionaryPtr styles = db->getMLStyleDictionaryId().safeOpenObject(OdDb::kForWrite);
    // The style needs an object id before the multiline can refer to it, so it goes into the
    // dictionary first.
    const OdDbObjectId styleId = styles->setAt(L"CAPPED", style);

    OdDbMlinePtr mline = OdDbMline::createObject();
    appendToModelSpace(db, mline);
    mline->setStyle(styleId);
    for (const OdGePoint3d& p : { OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), OdGePoint3d(10, 10, 0) })
        mline->appendSeg(p);
    for (int i = 0; i < 3; ++i) {
        OdMLSegmentArray params;
        // The distance along the miter that puts the element at its offset from the centre line.
        const OdGeVector3d across = OdGeVector3d::kZAxis.crossProduct(mline->axisAt(i));
        for (double offset : { 0.5, -0.5 }) {
            OdMLSegment element;
            // Dividing by the dot product stretches the distance where the miter is slanted. With
            // a unit miter, an open end needs 0.5 for an offset of 0.5, while the right-angled
            // corner needs 0.5 / 0.7071, about 0.7071.
            element.m_SegParams = { offset / mline->miterAt(i).dotProduct(across), 0.0 };
            params.append(element);
        }
        // The second element of the first segment is broken from 2 to 3.
        if (i == 0)
            params[1].m_SegParams = { -0.5, 0.0, 2.0, 3.0 };
        // The element parameters start with the miter distance, followed by where the line starts,
        // stops and starts again. The broken element thus runs from 0 to 2 and from 3 to the end
        // of its segment, which adds one line: 4 + 1 + 1 for the cap gives 6.
        mline->setParametersAt(i, params);
    }
    OdRxObjectPtrArray pieces;
    ASSERT_EQ(mline->explode(pieces), eOk);
    // Two segments x two elements, one of them broken in two; the square start cap.
    EXPECT_EQ(piecesOf<OdDbLine>(pieces).size(), 6u);
    // The fill contributes one solid for each of the two segments.
    EXPECT_EQ(piecesOf<OdDbSolid>(pieces).size(), 2u);
    const std::vector<OdDbArcPtr> arcs = piecesOf<OdDbArc>(pieces);
    ASSERT_EQ(arcs.size(), 1u);
    // The round cap joins the elements at 0.5 and -0.5, so its radius is half their distance.
    EXPECT_EQ(arcs[0]->radius(), 0.5);
    // The cap is a half circle, so its middle lies a quarter turn after the start angle; a sine of
    // 1 there means it points to +Y.
    expectNear(arcs[0]->center(), OdGePoint3d(10, 10, 0), 1e-12);
    // The end cap bulges beyond the last vertex (+Y).
    EXPECT_NEAR(std::sin(arcs[0]->startAngle() + std::numbers::pi / 2), 1, 1e-12);
}

TEST(Explode, ModelledSolidsDoNotExplodeAndGeometryExplodesIntoWorldPieces)
{
    OdRxObjectPtrArray pieces;
    // The same array receives the block reference's pieces below, where exactly one ellipse is
    // expected, so these refused calls must not leave one in it.
    EXPECT_EQ(OdDbRegion::createObject()->explode(pieces), eNotApplicable);
    EXPECT_EQ(OdDb3dSolid::createObject()->explode(pieces), eNotApplicable);
    EXPECT_EQ(OdDbBody::createObject()->explode(pieces), eNotApplicable);
    EXPECT_EQ(OdDbRegion::createObject()->explodeGeometry(pieces), eNotApplicable);

    // A scaled, turned reference explodes into its block's entities where they are drawn.
    OdDbDatabasePtr db = newTestDatabase();
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(L"B");
    table->add(block);
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setRadius(1);
    // An off-origin centre makes the placement of the piece depend on both the scale and the
    // rotation.
    circle->setCenter(OdGePoint3d(1, 0, 0));
    block->appendOdDbEntity(circle);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(block->objectId());
    reference->setRotation(std::numbers::pi / 2);
    reference->setScaleFactors(OdGeScale3d(2, 1, 1));
    appendToModelSpace(db, reference);
    ASSERT_EQ(reference->explodeGeometry(pieces), eOk);
    const std::vector<OdDbEllipsePtr> ellipses = piecesOf<OdDbEllipse>(pieces);
    ASSERT_EQ(ellipses.size(), 1u); // stretched in x: no longer a circle
    // Scale comes before rotation: (1, 0, 0) is stretched to (2, 0, 0) and then turned to (0, 2,
    // 0). The opposite order would give (0, 1, 0).
    expectNear(ellipses[0]->center(), OdGePoint3d(0, 2, 0), 1e-12);
    EXPECT_NEAR(ellipses[0]->majorAxis().length(), 2, 1e-12);
    // The radius is doubled along the block's x axis and stays 1 along y, hence a ratio of 1 / 2.
    EXPECT_NEAR(ellipses[0]->radiusRatio(), 0.5, 1e-12);
    // The pieces belong to no database; a caller who wants to keep them in a drawing has to append
    // them.
    EXPECT_TRUE(ellipses[0]->database() == nullptr);
}

TEST(Explode, MultileadersDecodeTheirRecord)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbMLeaderPtr mleader = OdDbMLeader::createObject();
    appendToModelSpace(db, mleader);
    OdRxObjectPtrArray pieces;
    // With no record filled in there is nothing to decode, and explode refuses instead of
    // returning an empty success.
    EXPECT_EQ(mleader->explode(pieces), eNotApplicable);

    // Order and nesting matter, because a code changes meaning with its section: 304 carries the
    // text NOTE in the context but opens a leader line inside the leader, and 10 is a landing
    // point in one and a vertex in the other. The closing 305, 303 and 301 end line, leader and
    // context in turn.
    mleader->opaqueData().dxfGroups = chain({ text(100, L"AcDbMLeader"), integer(270, 2),
        text(300, L"CONTEXT_DATA{"), real(40, 1.0), point(10, 5, 5, 0), real(41, 0.25), real(140, 0.5),
        integer(290, 1), text(304, L"NOTE"), point(11, 0, 0, 1), point(12, 6, 5.2, 0), point(13, 1, 0, 0),
        integer(171, 1), point(110, 0, 0, 0), point(111, 1, 0, 0), point(112, 0, 1, 0), text(302, L"LEADER{"),
        integer(290, 1), integer(291, 1), point(10, 5, 5, 0), point(11, 1, 0, 0), real(40, 0.5),
        text(304, L"LEADER_LINE{"), point(10, 0, 0, 0), point(10, 3, 4, 0), text(305, L"}"), text(303, L"}"),
        text(301, L"}"), integer(170, 1), integer(291, 1), real(42, 0.5), integer(172, 2) });
    ASSERT_EQ(mleader->explode(pieces), eOk);
    // The line runs from (0, 0, 0) through (3, 4, 0) to the landing point (5, 5, 0).
    EXPECT_EQ(piecesOf<OdDbLine>(pieces).size(), 3u); // two leader segments, the dogleg
    ASSERT_EQ(piecesOf<OdDbSolid>(pieces).size(), 1u);
    const std::vector<OdDbMTextPtr> texts = piecesOf<OdDbMText>(pieces);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->contents(), OdString(L"NOTE"));
    EXPECT_EQ(texts[0]->textHeight(), 0.25);
    expectNear(texts[0]->location(), OdGePoint3d(6, 5.2, 0));
    // Relies on the leader segments coming before the dogleg. It leaves (5, 5, 0) along +X for 0.5
    // and so ends at (5.5, 5, 0).
    const OdDbLinePtr dogleg = piecesOf<OdDbLine>(pieces)[2];
    expectNear(dogleg->endPoint(), OdGePoint3d(5.5, 5, 0));

    Recorder recorder;
    recorder.run(mleader.get());
    EXPECT_EQ(recorder.of("polyline").size(), 3u);
    EXPECT_EQ(recorder.of("text").size(), 1u);
}

TEST(Explode, CaptureTakesExtremeCoordinatesAndBrokenVectors)
{
    // Coordinates whose products overflow or vanish, and vectors that are not finite: the capture finds
    // the plane by scaled arithmetic or leaves the primitive out; no entity setter is handed a broken
    // normal (which it would refuse with an exception).
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Squaring 3e231 exceeds the range of a double and squaring 3e-322 gives zero, so a plain
    // cross product of these points cannot supply a usable normal.
    const OdGePoint3d far[3] = { { 1e-314, 0, 0 }, { -3e231, 3e-322, 0 }, { 0, -3e231, 3e-322 } };
    const OdGePoint3d line[2] = { { 0, 0, 0 }, { 1, 0, 0 } };
    const OdGeVector3d nanNormal(nan, 0, 1);
    // The lambdas refer to the locals above, so they must run within this test. They receive the
    // geometry as an argument, which lets the loop use a new capture for each case.
    const std::vector<std::function<void(OdGiWorldGeometry&)>> cases = {
        [&](OdGiWorldGeometry& g) { g.polygon(3, far); },
        [&](OdGiWorldGeometry& g) { g.polyline(3, far); },
        [&](OdGiWorldGeometry& g) { g.polyline(2, line, &nanNormal); },
        [&](OdGiWorldGeometry& g) { g.circle(OdGePoint3d(), 3.8e-270, OdGeVector3d::kZAxis); },
        [&](OdGiWorldGeometry& g) { g.circle(OdGePoint3d(), 1, nanNormal); },
        [&](OdGiWorldGeometry& g) {
            g.circularArc(OdGePoint3d(), 1, OdGeVector3d::kZAxis, OdGeVector3d(nan, 1, 0), 1.0, kOdGiArcSimple);
        },
        [&](OdGiWorldGeometry& g) {
            // The transform alone is finite, but applied to a direction of 1e300 it would give
            // 1e600, beyond the range of a double. The pop keeps the transform stack balanced.
            g.pushModelTransform(OdGeMatrix3d::scaling(1e300));
            g.text(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d(1e300, 1e300, 0), 1, 1, 0, OdString(L"x"));
            g.popModelTransform();
        },
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        OdRxObjectPtrArray pieces;
        // The array is declared first so that it outlives the capture writing to it.
        OdDbExplodeCapture capture(nullptr, pieces);
        // Only the lack of an exception is checked, not the number of pieces, since leaving a
        // primitive out is an accepted outcome. A failing case does not stop the later ones.
        EXPECT_NO_THROW(cases[i](capture.worldDraw()->geometry())) << "case " << i;
    }
}
