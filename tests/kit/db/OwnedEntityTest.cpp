#include "DbTestSupport.h"
#include "EntityTestUtil.h"

#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDb2dVertex.h"
#include "kit/db/OdDb3dPolyline.h"
#include "kit/db/OdDb3dPolylineVertex.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbFaceRecord.h"
#include "kit/db/OdDbMInsertBlock.h"
#include "kit/db/OdDbPolyFaceMesh.h"
#include "kit/db/OdDbPolyFaceMeshVertex.h"
#include "kit/db/OdDbPolygonMesh.h"
#include "kit/db/OdDbPolygonMeshVertex.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/db/OdDbSequenceEnd.h"

#include <cmath>
#include <numbers>

namespace {

OdDbObjectId appendToModelSpace(OdDbDatabase* db, OdDbEntity* entity)
{
    OdDbBlockTableRecordPtr modelSpace = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return modelSpace->appendOdDbEntity(entity);
}

OdDbAttributePtr newAttribute(const wchar_t* tag)
{
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    attribute->setTag(tag);
    return attribute;
}

// The tags of the attributes an iterator walks, joined with commas.
std::wstring tagsOf(OdDbObjectIteratorPtr it)
{
    std::wstring tags;
    for (; !it->done(); it->step()) {
        OdDbAttributePtr attribute = OdDbAttribute::cast(it->entity().get());
        tags += (tags.empty() ? L"" : L",") + attribute->tag().str();
    }
    return tags;
}

} // namespace

// Attributes appended to a reference outside a database are walked at once and follow the reference
// into the database it joins, owned by it; attributes appended later join at once.
TEST(OwnedEntities, AttributesFollowTheirReference)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->appendAttribute(newAttribute(L"A"));
    reference->appendAttribute(newAttribute(L"B"));
    EXPECT_EQ(tagsOf(reference->attributeIterator()), L"A,B");
    EXPECT_TRUE(reference->attributeIterator()->objectId().isNull());

    const OdDbObjectId referenceId = appendToModelSpace(db, reference);
    std::vector<OdDbObjectId> ids;
    for (OdDbObjectIteratorPtr it = reference->attributeIterator(); !it->done(); it->step()) {
        ASSERT_FALSE(it->objectId().isNull());
        ids.push_back(it->objectId());
        OdDbEntityPtr attribute = it->objectId().safeOpenObject();
        EXPECT_EQ(attribute->ownerId(), referenceId);
        EXPECT_EQ(attribute->database(), db.get());
    }
    ASSERT_EQ(ids.size(), 2u);

    const OdDbObjectId third = reference->appendAttribute(newAttribute(L"C"));
    EXPECT_FALSE(third.isNull());
    EXPECT_EQ(tagsOf(reference->attributeIterator()), L"A,B,C");

    // The SEQEND is made on demand and owned by the reference.
    EXPECT_FALSE(reference->hasSequenceEnd());
    const OdDbObjectId seqend = reference->sequenceEndId();
    EXPECT_FALSE(seqend.isNull());
    EXPECT_EQ(seqend.safeOpenObject()->ownerId(), referenceId);
    EXPECT_EQ(reference->sequenceEndId(), seqend);

    // Walking backwards, seeking and skipping erased attributes.
    OdDbObjectIteratorPtr it = reference->attributeIterator(false);
    EXPECT_EQ(OdDbAttribute::cast(it->entity().get())->tag(), OdString(L"C"));
    EXPECT_TRUE(it->seek(ids[1]));
    EXPECT_EQ(it->objectId(), ids[1]);
    ids[1].safeOpenObject(OdDb::kForWrite)->erase();
    EXPECT_EQ(tagsOf(reference->attributeIterator()), L"A,C");

    // Erasing the reference erases what it owns; un-erasing brings it back.
    EXPECT_EQ(reference->erase(), eOk);
    EXPECT_TRUE(ids[0].isErased());
    EXPECT_TRUE(seqend.isErased());
    EXPECT_EQ(reference->erase(false), eOk);
    EXPECT_FALSE(ids[0].isErased());

    // An attribute that another reference owns is refused.
    OdDbBlockReferencePtr other = OdDbBlockReference::createObject();
    appendToModelSpace(db, other);
    EXPECT_EQ(
        odErrorOf([&] { other->appendAttribute(OdDbAttribute::cast(ids[0].safeOpenObject().get())); }), eAlreadyInDb);
    EXPECT_EQ(odErrorOf([&] { other->appendAttribute(nullptr); }), eNullPtr);
}

// A reader adds sub-entities under the handles of its file first and hands them to their owner.
TEST(OwnedEntities, ReadersHandOverResidentSubentities)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDb2dPolylinePtr polyline = OdDb2dPolyline::createObject();
    db->addOdDbObject(polyline, OdDbObjectId(), OdDbHandle(0x900));
    OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
    const OdDbObjectId vertexId = db->addOdDbObject(vertex, OdDbObjectId(), OdDbHandle(0x901));
    OdDbSequenceEndPtr seqend = OdDbSequenceEnd::createObject();
    db->addOdDbObject(seqend, OdDbObjectId(), OdDbHandle(0x902));

    EXPECT_EQ(polyline->appendVertex(vertex), vertexId);
    polyline->setSequenceEnd(seqend);
    EXPECT_EQ(vertex->ownerId(), polyline->objectId());
    EXPECT_EQ(polyline->sequenceEndId().getHandle().value(), 0x902u);
    EXPECT_EQ(seqend->ownerId(), polyline->objectId());
}

// A 2D polyline walks its vertices in order and closes them with a SEQEND.
TEST(OwnedEntities, PolylineVerticesInOrder)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDb2dPolylinePtr polyline = OdDb2dPolyline::createObject();
    for (int i = 0; i < 3; ++i) {
        OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
        vertex->setPosition(OdGePoint3d(i, 2 * i, 0));
        vertex->setBulge(0.1 * i);
        vertex->setStartWidth(i);
        vertex->setEndWidth(i + 1);
        vertex->setVertexType(i == 1 ? OdDb::k2dSplineCtlVertex : OdDb::k2dVertex);
        polyline->appendVertex(vertex);
    }
    polyline->makeClosed();
    polyline->setNormal(OdGeVector3d(0, 0, -1));
    polyline->setElevation(4);
    polyline->setDefaultStartWidth(0.5);
    polyline->setPolyType(OdDb::k2dQuadSplinePoly);
    appendToModelSpace(db, polyline);
    const OdDbObjectId seqend = polyline->sequenceEndId();

    int i = 0;
    for (OdDbObjectIteratorPtr it = polyline->vertexIterator(); !it->done(); it->step(), ++i) {
        OdDb2dVertexPtr vertex = OdDb2dVertex::cast(it->entity().get());
        ASSERT_FALSE(vertex.isNull());
        EXPECT_EQ(vertex->position(), OdGePoint3d(i, 2 * i, 0));
        EXPECT_EQ(vertex->bulge(), 0.1 * i);
        EXPECT_EQ(vertex->startWidth(), i);
        EXPECT_EQ(vertex->endWidth(), i + 1);
        EXPECT_EQ(vertex->vertexType(), i == 1 ? OdDb::k2dSplineCtlVertex : OdDb::k2dVertex);
        EXPECT_EQ(vertex->ownerId(), polyline->objectId());
    }
    EXPECT_EQ(i, 3);
    EXPECT_FALSE(seqend.isNull());
    EXPECT_EQ(seqend.safeOpenObject()->ownerId(), polyline->objectId());
    EXPECT_TRUE(polyline->isClosed());
    EXPECT_EQ(polyline->elevation(), 4);
    EXPECT_EQ(polyline->defaultStartWidth(), 0.5);
    // A spline-fit polyline does not become a lightweight one.
    EXPECT_EQ(OdDbPolyline::createObject()->convertFrom(polyline, false), eNotApplicable);
}

// convertFrom takes the data of a simple 2D polyline; with the id transferred the lightweight
// polyline stands in its place in the database under its handle, and the old one leaves.
TEST(OwnedEntities, LightweightPolylineFromA2dPolyline)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDb2dPolylinePtr source = OdDb2dPolyline::createObject();
    const double widths[][2] = { { 1, 1 }, { 0, 2 }, { 1, 1 } };
    for (int i = 0; i < 3; ++i) {
        OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
        vertex->setPosition(OdGePoint3d(i, i, 0));
        vertex->setBulge(i == 1 ? 0.5 : 0);
        vertex->setStartWidth(widths[i][0]);
        vertex->setEndWidth(widths[i][1]);
        source->appendVertex(vertex);
    }
    source->setElevation(3);
    source->setNormal(OdGeVector3d(0, 0, -1));
    source->makeClosed();
    const OdDbObjectId sourceId = appendToModelSpace(db, source);
    const OdDbHandle handle = sourceId.getHandle();

    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    ASSERT_EQ(polyline->convertFrom(source, true), eOk);
    EXPECT_EQ(polyline->numVerts(), 3u);
    EXPECT_TRUE(polyline->isClosed());
    EXPECT_EQ(polyline->elevation(), 3);
    EXPECT_EQ(polyline->getBulgeAt(1), 0.5);
    double start, end;
    polyline->getWidthsAt(1, start, end);
    EXPECT_TRUE(start == 0 && end == 2);
    OdGePoint3d world;
    polyline->getPointAt(2, world);
    EXPECT_EQ(world, OdGePoint3d(-2, 2, -3));

    EXPECT_EQ(polyline->objectId(), sourceId);
    EXPECT_EQ(polyline->getDbHandle(), handle);
    EXPECT_EQ(sourceId.safeOpenObject().get(), polyline.get());
    EXPECT_EQ(source->database(), nullptr);
    OdDbBlockTableRecordPtr modelSpace = db->getModelSpaceId().safeOpenObject();
    bool found = false;
    for (OdDbObjectIteratorPtr it = modelSpace->newIterator(); !it->done(); it->step())
        found = found || it->objectId() == sourceId;
    EXPECT_TRUE(found);

    EXPECT_EQ(OdDbPolyline::createObject()->convertFrom(OdDbPolyline::createObject(), false), eInvalidInput);
}

TEST(OwnedEntities, ThreeDPolylineAndPolyfaceMesh)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDb3dPolylinePtr polyline = OdDb3dPolyline::createObject();
    for (int i = 0; i < 2; ++i) {
        OdDb3dPolylineVertexPtr vertex = OdDb3dPolylineVertex::createObject();
        vertex->setPosition(OdGePoint3d(i, i, i));
        vertex->setVertexType(i == 0 ? OdDb::k3dControlVertex : OdDb::k3dFitVertex);
        polyline->appendVertex(vertex);
    }
    polyline->makeClosed();
    polyline->setPolyType(OdDb::k3dCubicSplinePoly);
    appendToModelSpace(db, polyline);
    int i = 0;
    for (OdDbObjectIteratorPtr it = polyline->vertexIterator(); !it->done(); it->step(), ++i) {
        OdDb3dPolylineVertexPtr vertex = OdDb3dPolylineVertex::cast(it->entity().get());
        EXPECT_EQ(vertex->position(), OdGePoint3d(i, i, i));
        EXPECT_EQ(vertex->vertexType(), i == 0 ? OdDb::k3dControlVertex : OdDb::k3dFitVertex);
    }
    EXPECT_EQ(i, 2);
    EXPECT_TRUE(polyline->isClosed());
    polyline->makeOpen();
    EXPECT_FALSE(polyline->isClosed());

    OdDbPolyFaceMeshPtr mesh = OdDbPolyFaceMesh::createObject();
    for (int v = 0; v < 4; ++v) {
        OdDbPolyFaceMeshVertexPtr vertex = OdDbPolyFaceMeshVertex::createObject();
        vertex->setPosition(OdGePoint3d(v % 2, v / 2, 0));
        mesh->appendVertex(vertex);
    }
    OdDbFaceRecordPtr face = OdDbFaceRecord::createObject();
    for (int c = 0; c < 4; ++c)
        face->setVertexAt(c, static_cast<OdInt16>(c + 1));
    face->makeEdgeInvisibleAt(2);
    mesh->appendFaceRecord(face);
    appendToModelSpace(db, mesh);
    EXPECT_EQ(mesh->numVertices(), 4);
    EXPECT_EQ(mesh->numFaces(), 1);
    int count = 0, faces = 0;
    for (OdDbObjectIteratorPtr it = mesh->vertexIterator(); !it->done(); it->step(), ++count)
        faces += OdDbFaceRecord::cast(it->entity().get()).isNull() ? 0 : 1;
    EXPECT_EQ(count, 5);
    EXPECT_EQ(faces, 1);
    EXPECT_EQ(face->getVertexAt(2), 3);
    EXPECT_EQ(face->rawVertexAt(2), -3);
    EXPECT_FALSE(face->isEdgeVisibleAt(2));
    face->setVertexAt(2, 4); // keeps the edge invisible
    EXPECT_EQ(face->rawVertexAt(2), -4);
}

// Scale factors of zero are refused; the block transform places the block origin at the insertion
// point with scale, rotation and normal.
TEST(OwnedEntities, BlockReferenceScaleAndTransform)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(L"B");
    block->setOrigin(OdGePoint3d(1, 0, 0));
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId blockId = table->add(block);

    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    reference->setPosition(OdGePoint3d(10, 0, 0));
    reference->setRotation(std::numbers::pi / 2);
    reference->setScaleFactors(OdGeScale3d(2, -1, 1));
    EXPECT_EQ(reference->scaleFactors(), OdGeScale3d(2, -1, 1));
    for (const OdGeScale3d& bad : { OdGeScale3d(0, 2, 1), OdGeScale3d(1, 1e-11, 1), OdGeScale3d(1, 1, NAN) })
        EXPECT_EQ(odErrorOf([&] { reference->setScaleFactors(bad); }), eInvalidInput);
    EXPECT_EQ(reference->scaleFactors(), OdGeScale3d(2, -1, 1));
    EXPECT_EQ(reference->blockTableRecord(), blockId);

    // Block point (2, 1, 0): 1 right of the origin, 1 up; scaled (2, -1) and turned a quarter turn.
    expectNear(reference->blockTransform() * OdGePoint3d(2, 1, 0), OdGePoint3d(11, 2, 0));

    reference->setNormal(OdGeVector3d(0, 0, -1)); // the insertion point stays in place
    expectNear(reference->position(), OdGePoint3d(10, 0, 0));
    EXPECT_EQ(reference->ocsPosition(), OdGePoint3d(-10, 0, 0));
    expectNear(reference->blockTransform() * OdGePoint3d(1, 0, 0), OdGePoint3d(10, 0, 0));
}

TEST(OwnedEntities, PolygonMeshGrid)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbPolygonMeshPtr mesh = OdDbPolygonMesh::createObject();
    mesh->setMSize(2);
    mesh->setNSize(3);
    mesh->makeMClosed();
    mesh->makeNOpen();
    mesh->setMSurfaceDensity(6);
    mesh->setNSurfaceDensity(7);
    mesh->setPolyMeshType(OdDb::kCubicSurfaceMesh);
    for (int i = 0; i < 6; ++i) {
        OdDbPolygonMeshVertexPtr vertex = OdDbPolygonMeshVertex::createObject();
        vertex->setPosition(OdGePoint3d(i / 3, i % 3, 0));
        vertex->setVertexType(i == 0 ? OdDb::k3dControlVertex : OdDb::k3dSimpleVertex);
        mesh->appendVertex(vertex);
    }
    appendToModelSpace(db, mesh);
    EXPECT_TRUE(mesh->mSize() == 2 && mesh->nSize() == 3);
    EXPECT_TRUE(mesh->isMClosed() && !mesh->isNClosed());
    EXPECT_TRUE(mesh->mSurfaceDensity() == 6 && mesh->nSurfaceDensity() == 7);
    EXPECT_EQ(mesh->polyMeshType(), OdDb::kCubicSurfaceMesh);
    EXPECT_EQ(mesh->numVerts(), 6u);
    int i = 0;
    for (OdDbObjectIteratorPtr it = mesh->vertexIterator(); !it->done(); it->step(), ++i) {
        OdDbPolygonMeshVertexPtr vertex = OdDbPolygonMeshVertex::cast(it->entity().get());
        EXPECT_EQ(vertex->position(), OdGePoint3d(i / 3, i % 3, 0));
        EXPECT_EQ(vertex->ownerId(), mesh->objectId());
    }
    EXPECT_EQ(i, 6);
}

TEST(OwnedEntities, MInsertRowsAndColumns)
{
    OdDbMInsertBlockPtr minsert = OdDbMInsertBlock::createObject();
    EXPECT_TRUE(minsert->columns() == 1 && minsert->rows() == 1);
    minsert->setColumns(3);
    minsert->setRows(2);
    minsert->setColumnSpacing(5);
    minsert->setRowSpacing(-4);
    EXPECT_TRUE(minsert->columns() == 3 && minsert->rows() == 2);
    EXPECT_TRUE(minsert->columnSpacing() == 5 && minsert->rowSpacing() == -4);
    minsert->appendAttribute(newAttribute(L"X")); // attributes as on any block reference
    EXPECT_EQ(tagsOf(minsert->attributeIterator()), L"X");
}
