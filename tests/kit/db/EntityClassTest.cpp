/*
 * Checks entity classes through their runtime descriptors, then the holders that carry raw data
 * for foreign classes. A table pairs descriptors with expected names and parent chains; one loop
 * creates an object from each row and walks upwards from its descriptor, comparing pointers. A
 * second test covers grouping classes, whose descriptors yield a null object. The last test builds
 * one opaque data record and passes it through an opaque entity, an opaque object and a proxy
 * entity, using the same lambda to compare what comes back.
 */
#include "kit/db/OdDb2LineAngularDimension.h"
#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDb2dVertex.h"
#include "kit/db/OdDb3PointAngularDimension.h"
#include "kit/db/OdDb3dPolyline.h"
#include "kit/db/OdDb3dPolylineVertex.h"
#include "kit/db/OdDb3dSolid.h"
#include "kit/db/OdDbAlignedDimension.h"
#include "kit/db/OdDbArc.h"
#include "kit/db/OdDbArcAlignedText.h"
#include "kit/db/OdDbArcDimension.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbAttributeDefinition.h"
#include "kit/db/OdDbBody.h"
#include "kit/db/OdDbCamera.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbDgnReference.h"
#include "kit/db/OdDbDiametricDimension.h"
#include "kit/db/OdDbDwfReference.h"
#include "kit/db/OdDbEllipse.h"
#include "kit/db/OdDbExtrudedSurface.h"
#include "kit/db/OdDbFace.h"
#include "kit/db/OdDbFaceRecord.h"
#include "kit/db/OdDbFcf.h"
#include "kit/db/OdDbHatch.h"
#include "kit/db/OdDbHelix.h"
#include "kit/db/OdDbLeader.h"
#include "kit/db/OdDbLight.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbLoftedSurface.h"
#include "kit/db/OdDbMInsertBlock.h"
#include "kit/db/OdDbMLeader.h"
#include "kit/db/OdDbMPolygon.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbMline.h"
#include "kit/db/OdDbModelerGeometry.h"
#include "kit/db/OdDbNurbSurface.h"
#include "kit/db/OdDbOle2Frame.h"
#include "kit/db/OdDbOpaqueEntity.h"
#include "kit/db/OdDbOpaqueObject.h"
#include "kit/db/OdDbOrdinateDimension.h"
#include "kit/db/OdDbPdfReference.h"
#include "kit/db/OdDbPlaneSurface.h"
#include "kit/db/OdDbPoint.h"
#include "kit/db/OdDbPolyFaceMesh.h"
#include "kit/db/OdDbPolyFaceMeshVertex.h"
#include "kit/db/OdDbPolygonMesh.h"
#include "kit/db/OdDbPolygonMeshVertex.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/db/OdDbProxyObject.h"
#include "kit/db/OdDbRadialDimension.h"
#include "kit/db/OdDbRadialDimensionLarge.h"
#include "kit/db/OdDbRasterImage.h"
#include "kit/db/OdDbRay.h"
#include "kit/db/OdDbRegion.h"
#include "kit/db/OdDbRevolvedSurface.h"
#include "kit/db/OdDbRotatedDimension.h"
#include "kit/db/OdDbSection.h"
#include "kit/db/OdDbSequenceEnd.h"
#include "kit/db/OdDbShape.h"
#include "kit/db/OdDbSolid.h"
#include "kit/db/OdDbSpline.h"
#include "kit/db/OdDbSweptSurface.h"
#include "kit/db/OdDbTable.h"
#include "kit/db/OdDbTrace.h"
#include "kit/db/OdDbViewport.h"
#include "kit/db/OdDbWipeout.h"
#include "kit/db/OdDbXline.h"
#include "kit/runtime/OdRxClass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One expected result. The parents list must hold at least one class, because the loop reads its
// front element to decide whether the row is a dimension.
struct ClassRow {
    OdRxClass* rxClass;
    const wchar_t* name;
    const wchar_t* dxfName;
    // The classes above it up to the entity base (or the object base), nearest first.
    std::vector<OdRxClass*> parents;
};

// Converts element by element, without any encoding step, so it suits plain ASCII text such as the
// class names in the table. The result is used only to label failures.
std::string narrow(const OdString& text)
{
    return std::string(text.str().begin(), text.str().end());
}

} // namespace

// Every entity class the codecs exchange: made by its class descriptor, of its own class, with the
// names drawing files use for it and the parent chain the converters' class lookup walks.
TEST(EntityClasses, CreateByDescriptorAndFollowTheParentChain)
{
    // The shared bases are fetched once and reused in the rows. The checks compare descriptor
    // pointers, not names, so they depend on desc() giving the same pointer on every call.
    OdRxClass* const entity = OdDbEntity::desc();
    OdRxClass* const curve = OdDbCurve::desc();
    OdRxClass* const text = OdDbText::desc();
    OdRxClass* const blockRef = OdDbBlockReference::desc();
    OdRxClass* const dimension = OdDbDimension::desc();
    OdRxClass* const vertex = OdDbVertex::desc();
    // This class sits between the entity base and the modelled solids, surfaces and underlays, so
    // their rows must list it as a step of its own; leaving it out would shift the walk by one.
    OdRxClass* const opaque = OdDbOpaqueEntity::desc();
    OdRxClass* const modeler = OdDbModelerGeometry::desc();
    OdRxClass* const surface = OdDbSurface::desc();
    OdRxClass* const underlay = OdDbUnderlayReference::desc();

    // A row lists the immediate parent first and ends at the entity base: the helix expects
    // spline, then curve, then entity. Drawing file names are not unique. Four classes answer
    // POLYLINE and five answer VERTEX, so that name alone cannot select a class, while the class
    // name in the second column differs from row to row.
    const ClassRow rows[] = {
        { OdDbLine::desc(), L"AcDbLine", L"LINE", { curve, entity } },
        { OdDbCircle::desc(), L"AcDbCircle", L"CIRCLE", { curve, entity } },
        { OdDbArc::desc(), L"AcDbArc", L"ARC", { curve, entity } },
        { OdDbEllipse::desc(), L"AcDbEllipse", L"ELLIPSE", { curve, entity } },
        { OdDbPoint::desc(), L"AcDbPoint", L"POINT", { entity } },
        { OdDbSolid::desc(), L"AcDbSolid", L"SOLID", { entity } },
        { OdDbTrace::desc(), L"AcDbTrace", L"TRACE", { entity } },
        { OdDbText::desc(), L"AcDbText", L"TEXT", { entity } },
        { OdDbAttributeDefinition::desc(), L"AcDbAttributeDefinition", L"ATTDEF", { text, entity } },
        { OdDbAttribute::desc(), L"AcDbAttribute", L"ATTRIB", { text, entity } },
        { OdDbMText::desc(), L"AcDbMText", L"MTEXT", { entity } },
        { OdDbBlockReference::desc(), L"AcDbBlockReference", L"INSERT", { entity } },
        { OdDbMInsertBlock::desc(), L"AcDbMInsertBlock", L"INSERT", { blockRef, entity } },
        { OdDbTable::desc(), L"AcDbTable", L"ACAD_TABLE", { blockRef, entity } },
        { OdDbSequenceEnd::desc(), L"AcDbSequenceEnd", L"SEQEND", { entity } },
        { OdDbPolyline::desc(), L"AcDbPolyline", L"LWPOLYLINE", { curve, entity } },
        { OdDb2dPolyline::desc(), L"AcDb2dPolyline", L"POLYLINE", { curve, entity } },
        { OdDb2dVertex::desc(), L"AcDb2dVertex", L"VERTEX", { vertex, entity } },
        { OdDb3dPolyline::desc(), L"AcDb3dPolyline", L"POLYLINE", { curve, entity } },
        { OdDb3dPolylineVertex::desc(), L"AcDb3dPolylineVertex", L"VERTEX", { vertex, entity } },
        { OdDbPolyFaceMesh::desc(), L"AcDbPolyFaceMesh", L"POLYLINE", { entity } },
        { OdDbPolyFaceMeshVertex::desc(), L"AcDbPolyFaceMeshVertex", L"VERTEX", { vertex, entity } },
        { OdDbFaceRecord::desc(), L"AcDbFaceRecord", L"VERTEX", { vertex, entity } },
        { OdDbPolygonMesh::desc(), L"AcDbPolygonMesh", L"POLYLINE", { entity } },
        { OdDbPolygonMeshVertex::desc(), L"AcDbPolygonMeshVertex", L"VERTEX", { vertex, entity } },
        { OdDbSpline::desc(), L"AcDbSpline", L"SPLINE", { curve, entity } },
        { OdDbHelix::desc(), L"AcDbHelix", L"HELIX", { OdDbSpline::desc(), curve, entity } },
        { OdDbHatch::desc(), L"AcDbHatch", L"HATCH", { entity } },
        { OdDbMline::desc(), L"AcDbMline", L"MLINE", { entity } },
        { OdDbRasterImage::desc(), L"AcDbRasterImage", L"IMAGE", { entity } },
        { OdDbWipeout::desc(), L"AcDbWipeout", L"WIPEOUT", { OdDbRasterImage::desc(), entity } },
        { OdDbViewport::desc(), L"AcDbViewport", L"VIEWPORT", { entity } },
        { OdDbAlignedDimension::desc(), L"AcDbAlignedDimension", L"DIMENSION", { dimension, entity } },
        { OdDbRotatedDimension::desc(), L"AcDbRotatedDimension", L"DIMENSION", { dimension, entity } },
        { OdDb3PointAngularDimension::desc(), L"AcDb3PointAngularDimension", L"DIMENSION", { dimension, entity } },
        { OdDb2LineAngularDimension::desc(), L"AcDb2LineAngularDimension", L"DIMENSION", { dimension, entity } },
        { OdDbDiametricDimension::desc(), L"AcDbDiametricDimension", L"DIMENSION", { dimension, entity } },
        { OdDbRadialDimension::desc(), L"AcDbRadialDimension", L"DIMENSION", { dimension, entity } },
        { OdDbOrdinateDimension::desc(), L"AcDbOrdinateDimension", L"DIMENSION", { dimension, entity } },
        { OdDbRadialDimensionLarge::desc(), L"AcDbRadialDimensionLarge", L"LARGE_RADIAL_DIMENSION",
            { dimension, entity } },
        { OdDbArcDimension::desc(), L"AcDbArcDimension", L"ARC_DIMENSION", { dimension, entity } },
        { OdDbProxyEntity::desc(), L"AcDbProxyEntity", L"ACAD_PROXY_ENTITY", { entity } },
        { OdDbFcf::desc(), L"AcDbFcf", L"TOLERANCE", { entity } },
        { OdDbLeader::desc(), L"AcDbLeader", L"LEADER", { curve, entity } },
        { OdDbFace::desc(), L"AcDbFace", L"3DFACE", { entity } },
        { OdDbRay::desc(), L"AcDbRay", L"RAY", { curve, entity } },
        { OdDbXline::desc(), L"AcDbXline", L"XLINE", { curve, entity } },
        { OdDbShape::desc(), L"AcDbShape", L"SHAPE", { entity } },
        { OdDbRegion::desc(), L"AcDbRegion", L"REGION", { modeler, opaque, entity } },
        { OdDbMLeader::desc(), L"AcDbMLeader", L"MULTILEADER", { opaque, entity } },
        { OdDb3dSolid::desc(), L"AcDb3dSolid", L"3DSOLID", { modeler, opaque, entity } },
        { OdDbBody::desc(), L"AcDbBody", L"BODY", { modeler, opaque, entity } },
        { OdDbOle2Frame::desc(), L"AcDbOle2Frame", L"OLE2FRAME", { opaque, entity } },
        { OdDbExtrudedSurface::desc(), L"AcDbExtrudedSurface", L"EXTRUDEDSURFACE", { surface, opaque, entity } },
        { OdDbLoftedSurface::desc(), L"AcDbLoftedSurface", L"LOFTEDSURFACE", { surface, opaque, entity } },
        { OdDbRevolvedSurface::desc(), L"AcDbRevolvedSurface", L"REVOLVEDSURFACE", { surface, opaque, entity } },
        { OdDbSweptSurface::desc(), L"AcDbSweptSurface", L"SWEPTSURFACE", { surface, opaque, entity } },
        { OdDbPlaneSurface::desc(), L"AcDbPlaneSurface", L"PLANESURFACE", { surface, opaque, entity } },
        { OdDbNurbSurface::desc(), L"AcDbNurbSurface", L"NURBSURFACE", { surface, opaque, entity } },
        { OdDbMPolygon::desc(), L"AcDbMPolygon", L"MPOLYGON", { opaque, entity } },
        { OdDbArcAlignedText::desc(), L"AcDbArcAlignedText", L"ARCALIGNEDTEXT", { opaque, entity } },
        { OdDbLight::desc(), L"AcDbLight", L"LIGHT", { opaque, entity } },
        { OdDbSection::desc(), L"AcDbSection", L"SECTIONOBJECT", { opaque, entity } },
        { OdDbCamera::desc(), L"AcDbCamera", L"CAMERA", { opaque, entity } },
        { OdDbDwfReference::desc(), L"AcDbDwfReference", L"DWFUNDERLAY", { underlay, opaque, entity } },
        { OdDbDgnReference::desc(), L"AcDbDgnReference", L"DGNUNDERLAY", { underlay, opaque, entity } },
        { OdDbPdfReference::desc(), L"AcDbPdfReference", L"PDFUNDERLAY", { underlay, opaque, entity } },
    };

    for (const ClassRow& row : rows) {
        // The assertions below are the same source lines for every row, so the trace is what tells
        // which class failed.
        SCOPED_TRACE(narrow(row.name));
        // A null descriptor would be dereferenced next, so this has to be a fatal check; it ends
        // the whole test, and later rows are not tried.
        ASSERT_NE(row.rxClass, nullptr);
        EXPECT_EQ(row.rxClass->name(), OdString(row.name));
        EXPECT_EQ(row.rxClass->dxfName(), OdString(row.dxfName));
        // Creation goes through the descriptor alone, with no mention of the C++ type, as a reader
        // does when it knows only a class name. The smart pointer holds the object for this pass
        // of the loop.
        const OdRxObjectPtr object = row.rxClass->create();
        ASSERT_FALSE(object.isNull());
        // This pins the exact class. The isKindOf checks further down also accept ancestors, so
        // they could not tell a class from one derived from it.
        EXPECT_EQ(object->isA(), row.rxClass);
        // The walk starts one step above the class itself, to line up with the first entry of the
        // parents list.
        OdRxClass* parent = row.rxClass->myParent();
        // Two things are compared at each step: the descriptor chain, through myParent, and the
        // object's own answer, through isKindOf. For the arc, parent is the curve descriptor first
        // and the entity descriptor second.
        for (OdRxClass* expected : row.parents) {
            EXPECT_EQ(parent, expected);
            EXPECT_TRUE(object->isKindOf(expected));
            // The expectations above do not stop the test, so a chain shorter than the list can
            // bring parent to null. Keeping it null makes the remaining steps fail as mismatches
            // instead of crashing.
            parent = parent == nullptr ? nullptr : parent->myParent();
        }
        // The listed chains end at the entity base, so the object base above it is checked
        // separately.
        EXPECT_TRUE(object->isKindOf(OdDbObject::desc()));
        // Classes of other branches are not matched.
        EXPECT_EQ(object->isKindOf(OdDbDimension::desc()), row.parents.front() == dimension);
    }
}

// The classes that only group others have no constructor of their own.
TEST(EntityClasses, BaseClassesAreNotCreatedByName)
{
    // The descriptors exist and can be used for isKindOf, but create() answers with a null pointer
    // rather than an exception, so code that creates by class has to test the result.
    for (OdRxClass* rxClass :
        { OdDbCurve::desc(), OdDbDimension::desc(), OdDbVertex::desc(), OdDbUnderlayReference::desc() })
        EXPECT_TRUE(rxClass->create().isNull());
}

// An opaque record keeps the class names and the raw data it was given, for entities and objects,
// and a proxy keeps its class, graphics and data.
TEST(EntityClasses, OpaqueRecordsAndProxiesKeepNamesAndRawData)
{
    // One sample record is shared by the three holders below. It fills both the DXF and the DWG
    // form, which may be present at the same time.
    OdDbOpaqueData data;
    data.dxfGroups = OdResBuf::newRb(10);
    data.dxfGroups->setDouble(1.5);
    // The second item hangs off the first, so keeping the head of the chain must keep the rest as
    // well.
    data.dxfGroups->setNext(OdResBuf::newRb(1));
    data.dxfGroups->next()->setString(L"raw");
    data.dwgVersion = 25;
    data.dwgData = { 0xDE, 0xAD, 0xBE, 0xEF };
    // The length in bits is stored apart from the bytes: 29 bits are three full bytes and five
    // bits of the fourth, which the array size of 4 cannot express.
    data.dwgDataBits = 29;
    data.dwgStrings = { 1, 2 };
    // Here the bits fill the bytes exactly, two bytes being 16 bits.
    data.dwgStringBits = 16;
    // The id is a default one, so only the code of the reference is compared later.
    data.dwgReferences.append({ 5, OdDbObjectId() });

    // The fatal checks inside return from this lambda only, not from the test, so the caller goes
    // on after a failure.
    auto expectSame = [&](const OdDbOpaqueData& kept) {
        ASSERT_FALSE(kept.dxfGroups.isNull());
        EXPECT_EQ(kept.dxfGroups->restype(), 10);
        EXPECT_EQ(kept.dxfGroups->getDouble(), 1.5);
        EXPECT_EQ(kept.dxfGroups->next()->getString(), OdString(L"raw"));
        EXPECT_EQ(kept.dwgVersion, 25);
        EXPECT_EQ(kept.dwgData.size(), 4u);
        // The last byte is only partly covered by the bit count, yet it must come back whole, with
        // its unused bits unchanged.
        EXPECT_EQ(kept.dwgData[3], 0xEF);
        EXPECT_EQ(kept.dwgDataBits, 29u);
        EXPECT_EQ(kept.dwgStrings.size(), 2u);
        EXPECT_EQ(kept.dwgStringBits, 16u);
        // The size check is fatal because the next line indexes the array.
        ASSERT_EQ(kept.dwgReferences.size(), 1u);
        EXPECT_EQ(kept.dwgReferences[0].code, 5);
        EXPECT_TRUE(kept.hasDxfData());
        EXPECT_TRUE(kept.hasDwgData());
    };

    OdDbOpaqueEntityPtr entity = OdDbOpaqueEntity::createObject();
    entity->setOriginalClass(L"AcDbSubDMesh", L"MESH", L"ObjectDBX Classes", 4095);
    // The entity takes the record through its setter; the object below takes it by assignment
    // through the reference from opaqueData(). Both ways must keep the same content.
    entity->setOpaqueData(data);
    EXPECT_EQ(entity->originalClassName(), OdString(L"AcDbSubDMesh"));
    EXPECT_EQ(entity->originalDxfName(), OdString(L"MESH"));
    EXPECT_EQ(entity->originalAppName(), OdString(L"ObjectDBX Classes"));
    EXPECT_EQ(entity->originalProxyFlags(), 4095u);
    expectSame(entity->opaqueData());

    OdDbOpaqueObjectPtr object = OdDbOpaqueObject::createObject();
    // The application name and flags are left to their defaults here and are not checked.
    object->setOriginalClass(L"AcDbSunStudy", L"SUNSTUDY");
    object->opaqueData() = data;
    EXPECT_EQ(object->originalClassName(), OdString(L"AcDbSunStudy"));
    EXPECT_EQ(object->originalDxfName(), OdString(L"SUNSTUDY"));
    expectSame(object->opaqueData());

    // A class the kit names answers its own names until told otherwise.
    OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
    // No original class was set on this solid, so the answers match the names its row has in the
    // table above.
    EXPECT_EQ(solid->originalClassName(), OdString(L"AcDb3dSolid"));
    EXPECT_EQ(solid->originalDxfName(), OdString(L"3DSOLID"));

    OdDbProxyEntityPtr proxy = OdDbProxyEntity::createObject();
    // This is a reference into the proxy, not a copy. The assignments below change the proxy
    // directly, and the reference is used again further down, so the first proxy must stay alive
    // until then.
    OdDbProxyData& proxyData = proxy->proxyData();
    proxyData.className = L"TchWall";
    proxyData.dxfName = L"TCH_WALL";
    proxyData.appName = L"walls";
    proxyData.proxyFlags = 1;
    proxyData.graphics = { 1, 2, 3 };
    proxyData.data = { 9 };
    // Only seven of the eight bits in the single data byte count.
    proxyData.dataBits = 7;
    proxyData.originalDataFormat = OdDbProxyData::kDxfFormat;
    proxyData.references.append({ 340, OdDbObjectId() });
    proxyData.rawData = data;
    // These accessors read back what was written through the reference, with no separate setter
    // call in between.
    EXPECT_EQ(proxy->originalClassName(), OdString(L"TchWall"));
    EXPECT_EQ(proxy->originalDxfName(), OdString(L"TCH_WALL"));
    EXPECT_EQ(proxy->applicationDescription(), OdString(L"walls"));
    EXPECT_EQ(proxy->proxyFlags(), 1u);
    EXPECT_TRUE(proxy->hasGraphics());
    EXPECT_EQ(proxy->originalDataFormat(), OdDbProxyData::kDxfFormat);
    OdDbObjectIdArray references;
    proxy->getReferences(references);
    EXPECT_EQ(references.size(), 1u);
    // The raw record nested in the proxy has the same type as the opaque data, so the same
    // comparison applies.
    expectSame(proxy->proxyData().rawData);

    OdDbProxyObjectPtr proxyObject = OdDbProxyObject::createObject();
    // The second holder is filled from the first proxy's data in one call, covering the setter
    // that the entity case did not use.
    proxyObject->setProxyData(proxyData);
    EXPECT_EQ(proxyObject->originalDxfName(), OdString(L"TCH_WALL"));
    EXPECT_EQ(proxyObject->proxyData().graphics.size(), 3u);
}
