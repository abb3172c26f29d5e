// The entities of a DWG file, field by field in the order of each version. Every reader starts
// after the common entity data and its common references (see OdDwgObjectReader).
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
#include "kit/db/OdDbBlockBegin.h"
#include "kit/db/OdDbBlockEnd.h"
#include "kit/db/OdDbBody.h"
#include "kit/db/OdDbCamera.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbDatabase.h"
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
#include "kit/db/OdDbNurbSurface.h"
#include "kit/db/OdDbOle2Frame.h"
#include "kit/db/OdDbOrdinateDimension.h"
#include "kit/db/OdDbPdfReference.h"
#include "kit/db/OdDbPlaneSurface.h"
#include "kit/db/OdDbPoint.h"
#include "kit/db/OdDbPolyFaceMesh.h"
#include "kit/db/OdDbPolyFaceMeshVertex.h"
#include "kit/db/OdDbPolygonMesh.h"
#include "kit/db/OdDbPolygonMeshVertex.h"
#include "kit/db/OdDbPolyline.h"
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
#include "kit/db/OdDbSurface.h"
#include "kit/db/OdDbSweptSurface.h"
#include "kit/db/OdDbTable.h"
#include "kit/db/OdDbText.h"
#include "kit/db/OdDbTrace.h"
#include "kit/db/OdDbViewport.h"
#include "kit/db/OdDbWipeout.h"
#include "kit/db/OdDbXline.h"
#include "kit/dwg/OdDwgObjectIn.h"
#include "kit/dwg/OdDwgObjectTypes.h"
#include "kit/dwg/OdDwgReadContext.h"

#include <cmath>

namespace {

template <class T> OdDbObjectPtr Make(OdDwgObjectIn&)
{
    return OdDbObjectPtr(T::createObject().get());
}

OdGeVector3d Vec(const OdGePoint3d& p)
{
    return OdGeVector3d(p.x, p.y, p.z);
}

OdGeVector3d Normal(OdDwgObjectIn& in)
{
    return OdDwgObjectIn::normal(in.data.be());
}

OdGeVector3d Normal3(OdDwgObjectIn& in)
{
    return OdDwgObjectIn::normal(Vec(in.data.bd3()));
}

// A value of an enumeration checked against its range; out of range the default and one log line.
template <class E> E Checked(OdDwgObjectIn& in, int value, int low, int high, E fallback, const char* what)
{
    if (value < low || value > high) {
        in.ctx().warn(KvLoss::kValuesReplaced, "object %llX: %s %d is out of range; %d is taken",
            static_cast<unsigned long long>(in.handle), what, value, static_cast<int>(fallback));
        return fallback;
    }
    return static_cast<E>(value);
}

// The sub-entities a polyline or a block reference owns: first and last (files before 2004) or the
// list, then the SEQEND.
void ReadOwnedSubentities(OdDwgObjectIn& in, OdUInt32 owned)
{
    if (in.version() <= OdDb::vAC15) {
        in.links.first = in.h().handle;
        in.links.last = in.h().handle;
    } else {
        in.readOwnedList(owned);
    }
    in.links.sequenceEnd = in.h().handle;
}

// The scale of a block reference: three reals before 2000, then a form that leaves out ones and
// repeated values.
OdGeScale3d ReadInsertScale(OdDwgObjectIn& in)
{
    OdGeScale3d scale(1, 1, 1);
    if (in.version() <= OdDb::vAC14) {
        scale.sx = in.data.bd();
        scale.sy = in.data.bd();
        scale.sz = in.data.bd();
        return scale;
    }
    switch (in.data.bb()) {
    case 3:
        break;
    case 1:
        scale.sy = in.data.dd(1.0);
        scale.sz = in.data.dd(1.0);
        break;
    case 2:
        scale.sx = in.data.rd();
        scale.sy = scale.sx;
        scale.sz = scale.sx;
        break;
    default:
        scale.sx = in.data.rd();
        scale.sy = in.data.dd(scale.sx);
        scale.sz = in.data.dd(scale.sx);
        break;
    }
    return scale;
}

// --- Text ------------------------------------------------------------------------------------

void ReadTextData(OdDwgObjectIn& in, OdDbText* text)
{
    const OdDb::DwgVersion v = in.version();
    double elevation = 0.0;
    OdGePoint2d position;
    OdGePoint2d alignment;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    double thickness = 0.0;
    double oblique = 0.0;
    double rotation = 0.0;
    double height = 0.0;
    double widthFactor = 1.0;
    OdInt16 generation = 0;
    OdInt16 horizontal = 0;
    OdInt16 vertical = 0;
    OdString value;
    if (v <= OdDb::vAC14) {
        elevation = in.data.bd();
        position = in.data.rd2();
        alignment = in.data.rd2();
        normal = Normal3(in);
        thickness = in.data.bd();
        oblique = in.data.bd();
        rotation = in.data.bd();
        height = in.data.bd();
        widthFactor = in.data.bd();
        value = in.tv();
        generation = in.data.bs();
        horizontal = in.data.bs();
        vertical = in.data.bs();
    } else {
        const unsigned flags = in.data.rc();
        if ((flags & 0x01) == 0) {
            elevation = in.data.rd();
        }
        position = in.data.rd2();
        alignment = position;
        if ((flags & 0x02) == 0) {
            alignment = in.data.dd2(position);
        }
        normal = Normal(in);
        thickness = in.data.bt();
        if ((flags & 0x04) == 0) {
            oblique = in.data.rd();
        }
        if ((flags & 0x08) == 0) {
            rotation = in.data.rd();
        }
        height = in.data.rd();
        if ((flags & 0x10) == 0) {
            widthFactor = in.data.rd();
        }
        value = in.tv();
        if ((flags & 0x20) == 0) {
            generation = in.data.bs();
        }
        if ((flags & 0x40) == 0) {
            horizontal = in.data.bs();
        }
        if ((flags & 0x80) == 0) {
            vertical = in.data.bs();
        }
    }
    text->setNormal(normal);
    text->setOcsPosition(OdGePoint3d(position.x, position.y, elevation));
    text->setThickness(thickness);
    text->setOblique(oblique);
    text->setRotation(rotation);
    text->setHeight(height);
    text->setWidthFactor(widthFactor);
    text->setTextString(value);
    text->setGenerationFlags(generation);
    text->setHorizontalMode(Checked(in, horizontal, 0, 5, OdDb::kTextLeft, "text alignment"));
    text->setVerticalMode(Checked(in, vertical, 0, 3, OdDb::kTextBase, "text alignment"));
    if (horizontal != 0 || vertical != 0) {
        text->setOcsAlignmentPoint(OdGePoint3d(alignment.x, alignment.y, elevation));
    }
    text->setTextStyle(in.ref());
}

void ReadText(OdDwgObjectIn& in, OdDbObject* object)
{
    ReadTextData(in, static_cast<OdDbText*>(object));
}

void ReadMText(OdDwgObjectIn& in, OdDbObject* object);

// The multiline text a multiline attribute of 2018 and later embeds: the common data of an entity
// (with the references it names in the handle stream: owner, reactors, extension dictionary, layer,
// linetype, material, plot style and visual styles, as their flags say), then the fields of a
// multiline text. The embedded text is the attribute's and takes its properties; what the common
// data give is passed over.
OdDbMTextPtr ReadEmbeddedMText(OdDwgObjectIn& in)
{
    in.data.bb(); // entity mode
    const OdUInt32 reactors = in.refCount(in.data.bl());
    const bool xdictionaryMissing = in.data.b();
    in.data.b(); // data in the data store
    const OdDwgColor color = in.enc();
    in.data.bd(); // linetype scale
    const unsigned linetypeFlags = in.data.bb();
    const unsigned plotStyleFlags = in.data.bb();
    const unsigned materialFlags = in.data.bb();
    in.data.rc(); // shadow flags
    const bool visualStyles[3] = { in.data.b(), in.data.b(), in.data.b() };
    in.data.bs(); // invisibility
    in.data.rc(); // lineweight
    in.h(); // owner
    for (OdUInt32 i = 0; i < reactors; ++i) {
        in.h();
    }
    if (!xdictionaryMissing) {
        in.h();
    }
    if (color.hasBookReference) {
        in.h();
    }
    in.h(); // layer
    if (linetypeFlags == 3) {
        in.h();
    }
    if (materialFlags == 3) {
        in.h();
    }
    if (plotStyleFlags == 3) {
        in.h();
    }
    for (const bool present : visualStyles) {
        if (present) {
            in.h();
        }
    }
    OdDbMTextPtr mtext = OdDbMText::createObject();
    ReadMText(in, mtext.get());
    return mtext;
}

// The fields attributes and their definitions share after the text data.
void ReadAttributeData(OdDwgObjectIn& in, OdDbAttributeText* attribute)
{
    const OdDb::DwgVersion v = in.version();
    if (v >= OdDb::vAC24) {
        attribute->setAttributeVersion(in.data.rc());
    }
    if (v >= OdDb::vAC32) {
        // 1 a single-line attribute, 2 a multiline attribute, 4 a multiline definition.
        const unsigned kind = in.data.rc();
        if (kind == 2 || kind == 4) {
            const OdDbMTextPtr mtext = ReadEmbeddedMText(in);
            // The text data of a multiline attribute hold no text: its text is the multiline text's,
            // as DXF files give it.
            if (attribute->textString().isEmpty()) {
                attribute->setTextString(mtext->contents());
            }
            if (OdDbAttribute* reference = OdDbAttribute::cast(attribute).get()) {
                reference->setMTextAttribute(mtext);
            } else if (OdDbAttributeDefinition* definition = OdDbAttributeDefinition::cast(attribute).get()) {
                definition->setMTextAttributeDefinition(mtext);
            }
            // The annotation scale of the embedded text: its size in bytes, the bytes, its
            // application and a short.
            const OdUInt32 annotative = in.count(in.data.bs(), 8);
            if (annotative > 0) {
                for (OdUInt32 i = 0; i < annotative; ++i) {
                    in.data.rc();
                }
                in.h();
                in.data.bs();
            }
        } else if (kind != 1) {
            in.data.fail("an attribute of an unknown kind");
        }
    }
    attribute->setTag(in.tv());
    attribute->setFieldLength(static_cast<OdUInt16>(in.data.bs()));
    attribute->setAttributeFlags(in.data.rc());
    if (v >= OdDb::vAC21) {
        attribute->setLockPositionInBlock(in.data.b());
    }
}

void ReadAttribute(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbAttribute* attribute = static_cast<OdDbAttribute*>(object);
    ReadTextData(in, attribute);
    ReadAttributeData(in, attribute);
}

void ReadAttributeDefinition(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbAttributeDefinition* definition = static_cast<OdDbAttributeDefinition*>(object);
    ReadTextData(in, definition);
    ReadAttributeData(in, definition);
    if (in.version() >= OdDb::vAC24) {
        in.data.rc();
    }
    definition->setPrompt(in.tv());
}

void ReadBlockBegin(OdDwgObjectIn& in, OdDbObject*)
{
    // The block record keeps the name; anonymous records keep it without its number, which
    // only this name gives.
    in.links.blockName = in.tv();
}

void ReadNothing(OdDwgObjectIn&, OdDbObject*) { }

// --- Block references ------------------------------------------------------------------------

void ReadInsertData(OdDwgObjectIn& in, OdDbBlockReference* ref, bool minsert)
{
    const OdDb::DwgVersion v = in.version();
    const OdGePoint3d position = in.data.bd3();
    const OdGeScale3d scale = ReadInsertScale(in);
    const double rotation = in.data.bd();
    const OdGeVector3d normal = Normal3(in);
    const bool hasAttributes = in.data.b();
    // The count of owned attributes follows only when there are attributes.
    OdUInt32 owned = 0;
    if (v >= OdDb::vAC18 && hasAttributes) {
        owned = in.refCount(in.data.bl());
    }
    if (minsert) {
        OdDbMInsertBlock* m = static_cast<OdDbMInsertBlock*>(ref);
        m->setColumns(static_cast<OdUInt16>(in.data.bs()));
        m->setRows(static_cast<OdUInt16>(in.data.bs()));
        m->setColumnSpacing(in.data.bd());
        m->setRowSpacing(in.data.bd());
    }
    ref->setNormal(normal);
    ref->setPosition(position);
    ref->setRotation(rotation);
    ref->setScaleFactors(scale);
    ref->setBlockTableRecord(in.ref());
    if (!hasAttributes) {
        return;
    }
    ReadOwnedSubentities(in, owned);
}

void ReadInsert(OdDwgObjectIn& in, OdDbObject* object)
{
    ReadInsertData(in, static_cast<OdDbBlockReference*>(object), false);
}

void ReadMInsert(OdDwgObjectIn& in, OdDbObject* object)
{
    ReadInsertData(in, static_cast<OdDbBlockReference*>(object), true);
}

// --- Polylines and vertices ------------------------------------------------------------------

void ReadVertex2d(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDb2dVertex* vertex = static_cast<OdDb2dVertex*>(object);
    const unsigned flags = in.data.rc();
    vertex->setPosition(in.data.bd3());
    double start = in.data.bd();
    double end = start;
    if (start < 0) {
        start = -start;
        end = start;
    } else {
        end = in.data.bd();
    }
    vertex->setStartWidth(start);
    vertex->setEndWidth(end);
    vertex->setBulge(in.data.bd());
    if (in.version() >= OdDb::vAC24) {
        vertex->setVertexIdentifier(in.data.bl());
    }
    const double tangent = in.data.bd();
    vertex->setVertexType(static_cast<OdDb::Vertex2dType>(OdDb::vertex2dTypeOfFlags(flags)));
    if ((flags & 2) != 0) {
        vertex->setTangent(tangent);
    }
}

void ReadVertex3d(OdDwgObjectIn& in, OdDbObject* object)
{
    const unsigned flags = in.data.rc();
    const OdGePoint3d position = in.data.bd3();
    if (OdDb3dPolylineVertex* v = OdDb3dPolylineVertex::cast(object).get()) {
        v->setPosition(position);
        v->setVertexType(OdDb::vertex3dTypeOfFlags(flags));
    } else if (OdDbPolygonMeshVertex* m = OdDbPolygonMeshVertex::cast(object).get()) {
        m->setPosition(position);
        m->setVertexType(OdDb::vertex3dTypeOfFlags(flags));
    } else if (OdDbPolyFaceMeshVertex* p = OdDbPolyFaceMeshVertex::cast(object).get()) {
        p->setPosition(position);
    }
}

void ReadFaceRecord(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbFaceRecord* face = static_cast<OdDbFaceRecord*>(object);
    for (int k = 0; k < 4; ++k) {
        face->setRawVertexAt(k, in.data.bs());
    }
}

void ReadPolyline2d(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDb2dPolyline* pline = static_cast<OdDb2dPolyline*>(object);
    const unsigned flags = static_cast<OdUInt16>(in.data.bs());
    const int curveType = in.data.bs();
    pline->setDefaultStartWidth(in.data.bd());
    pline->setDefaultEndWidth(in.data.bd());
    pline->setThickness(in.data.bt());
    pline->setElevation(in.data.bd());
    pline->setNormal(Normal(in));
    OdUInt32 owned = 0;
    if (in.version() >= OdDb::vAC18) {
        owned = in.refCount(in.data.bl());
    }
    pline->setClosed((flags & 1) != 0);
    if ((flags & 128) != 0) {
        pline->setLinetypeGenerationOn();
    }
    pline->setPolyType(OdDb::poly2dTypeOfFlags(flags, curveType));
    ReadOwnedSubentities(in, owned);
}

void ReadPolyline3d(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDb3dPolyline* pline = static_cast<OdDb3dPolyline*>(object);
    const unsigned splineFlags = in.data.rc();
    const unsigned closedFlags = in.data.rc();
    OdUInt32 owned = 0;
    if (in.version() >= OdDb::vAC18) {
        owned = in.refCount(in.data.bl());
    }
    pline->setClosed((closedFlags & 1) != 0);
    OdDb::Poly3dType type = OdDb::k3dSimplePoly;
    if ((splineFlags & 1) != 0) {
        type = OdDb::k3dQuadSplinePoly;
    } else if ((splineFlags & 2) != 0) {
        type = OdDb::k3dCubicSplinePoly;
    }
    pline->setPolyType(type);
    ReadOwnedSubentities(in, owned);
}

void ReadPolyFaceMesh(OdDwgObjectIn& in, OdDbObject*)
{
    in.data.bs(); // vertices (counted as they are appended)
    in.data.bs(); // faces
    OdUInt32 owned = 0;
    if (in.version() >= OdDb::vAC18) {
        owned = in.refCount(in.data.bl());
    }
    ReadOwnedSubentities(in, owned);
}

void ReadPolygonMesh(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbPolygonMesh* mesh = static_cast<OdDbPolygonMesh*>(object);
    const unsigned flags = static_cast<OdUInt16>(in.data.bs());
    const int curveType = in.data.bs();
    mesh->setMSize(in.data.bs());
    mesh->setNSize(in.data.bs());
    mesh->setMSurfaceDensity(in.data.bs());
    mesh->setNSurfaceDensity(in.data.bs());
    OdUInt32 owned = 0;
    if (in.version() >= OdDb::vAC18) {
        owned = in.refCount(in.data.bl());
    }
    if ((flags & 1) != 0) {
        mesh->makeMClosed();
    }
    if ((flags & 32) != 0) {
        mesh->makeNClosed();
    }
    const bool smooth = (flags & 4) != 0 && (curveType == 5 || curveType == 6 || curveType == 8);
    mesh->setPolyMeshType(smooth ? static_cast<OdDb::PolyMeshType>(curveType) : OdDb::kSimpleMesh);
    ReadOwnedSubentities(in, owned);
}

void ReadLwPolyline(OdDwgObjectIn& in, OdDbObject* object)
{
    odDwgReadLwPolylineFields(in.data, static_cast<OdDbPolyline*>(object));
}

// --- Curves ----------------------------------------------------------------------------------

void ReadArc(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbArc* arc = static_cast<OdDbArc*>(object);
    const OdGePoint3d center = in.data.bd3();
    arc->setRadius(in.data.bd());
    arc->setThickness(in.data.bt());
    arc->setNormal(Normal(in));
    arc->setOcsCenter(center);
    arc->setStartAngle(in.data.bd());
    arc->setEndAngle(in.data.bd());
}

void ReadCircle(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbCircle* circle = static_cast<OdDbCircle*>(object);
    const OdGePoint3d center = in.data.bd3();
    circle->setRadius(in.data.bd());
    circle->setThickness(in.data.bt());
    circle->setNormal(Normal(in));
    circle->setOcsCenter(center);
}

void ReadLine(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbLine* line = static_cast<OdDbLine*>(object);
    if (in.version() <= OdDb::vAC14) {
        line->setStartPoint(in.data.bd3());
        line->setEndPoint(in.data.bd3());
    } else {
        const bool zeroZ = in.data.b();
        OdGePoint3d s;
        OdGePoint3d e;
        s.x = in.data.rd();
        e.x = in.data.dd(s.x);
        s.y = in.data.rd();
        e.y = in.data.dd(s.y);
        if (!zeroZ) {
            s.z = in.data.rd();
            e.z = in.data.dd(s.z);
        }
        line->setStartPoint(s);
        line->setEndPoint(e);
    }
    line->setThickness(in.data.bt());
    line->setNormal(Normal(in));
}

void ReadPoint(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbPoint* point = static_cast<OdDbPoint*>(object);
    point->setPosition(in.data.bd3());
    point->setThickness(in.data.bt());
    point->setNormal(Normal(in));
    point->setEcsRotation(in.data.bd());
}

void ReadFace(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbFace* face = static_cast<OdDbFace*>(object);
    OdGePoint3d corners[4];
    unsigned invisible = 0;
    if (in.version() <= OdDb::vAC14) {
        for (OdGePoint3d& c : corners) {
            c = in.data.bd3();
        }
        invisible = static_cast<OdUInt16>(in.data.bs());
    } else {
        const bool noFlags = in.data.b();
        const bool zeroZ = in.data.b();
        corners[0].x = in.data.rd();
        corners[0].y = in.data.rd();
        corners[0].z = zeroZ ? 0.0 : in.data.rd();
        for (int k = 1; k < 4; ++k) {
            corners[k].x = in.data.dd(corners[k - 1].x);
            corners[k].y = in.data.dd(corners[k - 1].y);
            corners[k].z = in.data.dd(corners[k - 1].z);
        }
        if (!noFlags) {
            invisible = static_cast<OdUInt16>(in.data.bs());
        }
    }
    for (int k = 0; k < 4; ++k) {
        face->setVertexAt(k, corners[k]);
    }
    face->setInvisibleEdgeFlags(static_cast<OdUInt8>(invisible & 0x0F));
}

void ReadQuad(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbQuadEntity* quad = static_cast<OdDbQuadEntity*>(object);
    quad->setThickness(in.data.bt());
    const double elevation = in.data.bd();
    OdGePoint2d corners[4];
    for (OdGePoint2d& c : corners) {
        c = in.data.rd2();
    }
    quad->setNormal(Normal(in));
    for (int k = 0; k < 4; ++k) {
        quad->setOcsPointAt(k, OdGePoint3d(corners[k].x, corners[k].y, elevation));
    }
}

void ReadShape(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbShape* shape = static_cast<OdDbShape*>(object);
    const OdGePoint3d position = in.data.bd3();
    shape->setSize(in.data.bd());
    shape->setRotation(in.data.bd());
    shape->setWidthFactor(in.data.bd());
    shape->setOblique(in.data.bd());
    shape->setThickness(in.data.bd());
    shape->setShapeNumber(in.data.bs());
    shape->setNormal(Normal3(in));
    shape->setOcsPosition(position);
    shape->setStyleId(in.ref());
}

void ReadEllipse(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbEllipse* ellipse = static_cast<OdDbEllipse*>(object);
    const OdGePoint3d center = in.data.bd3();
    const OdGeVector3d major = Vec(in.data.bd3());
    const OdGeVector3d normal = Normal3(in);
    const double ratio = in.data.bd();
    const double start = in.data.bd();
    const double end = in.data.bd();
    ellipse->set(center, normal, major, ratio, start, end);
}

void ReadSplineData(OdDwgObjectIn& in, OdDbSpline* spline)
{
    const OdDb::DwgVersion v = in.version();
    OdInt32 scenario = in.data.bl();
    if (v >= OdDb::vAC27) {
        const OdInt32 flags = in.data.bl();
        const OdInt32 knotParameter = in.data.bl();
        spline->setDwgSplineFlags(static_cast<OdUInt32>(flags));
        spline->setSplineMethod((flags & 1) != 0 ? OdDbSpline::kFitPoints : OdDbSpline::kControlPoints);
        if (knotParameter == 0 || knotParameter == 1 || knotParameter == 2 || knotParameter == 15) {
            spline->setKnotParameterization(static_cast<OdDbSpline::KnotParameterization>(knotParameter));
        }
        // From 2013 on the flags decide which data follow, whatever the stored form says: fit
        // data for a spline made from fit points, control data when the knots are custom.
        if ((flags & 1) != 0) {
            scenario = 2;
        }
        if (knotParameter == 15) {
            scenario = 1;
        }
    }
    const OdInt32 degree = in.data.bl();
    if (scenario != 1 && scenario != 2) {
        in.data.fail("a spline of an unknown form");
    }
    OdGePoint3dArray fitPoints;
    OdGeVector3d startTangent;
    OdGeVector3d endTangent;
    double fitTol = 0.0;
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    double knotTol = 1e-10;
    double controlTol = 1e-10;
    OdUInt32 knots = 0;
    OdUInt32 controls = 0;
    OdUInt32 fits = 0;
    bool weighted = false;
    if (scenario == 2) {
        fitTol = in.data.bd();
        startTangent = Vec(in.data.bd3());
        endTangent = Vec(in.data.bd3());
        fits = in.count(in.data.bl(), 6);
    } else {
        rational = in.data.b();
        closed = in.data.b();
        periodic = in.data.b();
        knotTol = in.data.bd();
        controlTol = in.data.bd();
        knots = in.count(in.data.bl(), 2);
        controls = in.count(in.data.bl(), 6);
        weighted = in.data.b();
    }
    OdGeDoubleArray knotValues;
    knotValues.reserve(knots);
    for (OdUInt32 i = 0; i < knots; ++i) {
        knotValues.append(in.data.bd());
    }
    OdGePoint3dArray controlPoints;
    OdGeDoubleArray weights;
    controlPoints.reserve(controls);
    for (OdUInt32 i = 0; i < controls; ++i) {
        controlPoints.append(in.data.bd3());
        if (weighted) {
            weights.append(in.data.bd());
        }
    }
    fitPoints.reserve(fits);
    for (OdUInt32 i = 0; i < fits; ++i) {
        fitPoints.append(in.data.bd3());
    }
    if (!rational) {
        weights.clear();
    }
    if (scenario == 1) {
        spline->setNurbsData(degree, rational, closed, periodic, controlPoints, knotValues, weights, controlTol, knotTol);
    } else {
        spline->setFitData(fitPoints, degree, fitTol, startTangent, endTangent);
    }
}

void ReadSpline(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbSpline* spline = static_cast<OdDbSpline*>(object);
    ReadSplineData(in, spline);
    int degree = 0;
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    OdGePoint3dArray points;
    OdGeDoubleArray knots;
    OdGeDoubleArray weights;
    double controlTol = 0.0;
    double knotTol = 0.0;
    spline->getNurbsData(degree, rational, closed, periodic, points, knots, weights, controlTol, knotTol);
    if (points.isEmpty()) {
        double fitTol = 0.0;
        bool tangents = false;
        OdGeVector3d start;
        OdGeVector3d end;
        spline->getFitData(points, degree, fitTol, tangents, start, end);
    }
    // A DWG spline keeps no planar or linear flag and no normal; DXF files give them.
    spline->setPlanarityFrom(points);
}

void ReadHelix(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbHelix* helix = static_cast<OdDbHelix*>(object);
    ReadSplineData(in, helix);
    helix->setMajorVersion(in.data.bl());
    helix->setMaintenanceVersion(in.data.bl());
    helix->setAxisPoint(in.data.bd3());
    helix->setStartPoint(in.data.bd3());
    helix->setAxisVector(Vec(in.data.bd3()));
    helix->setTopRadius(in.data.bd());
    helix->setTurns(in.data.bd());
    helix->setTurnHeight(in.data.bd());
    helix->setTwist(in.data.b() ? OdDbHelix::kCCW : OdDbHelix::kCW);
    helix->setConstrain(Checked(in, in.data.rc(), 0, 2, OdDbHelix::kTurnHeight, "helix constraint"));
    helix->setBaseRadiusFromStartPoint();
}

void ReadRay(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbUnboundedLine* line = static_cast<OdDbUnboundedLine*>(object);
    line->setBasePoint(in.data.bd3());
    line->setUnitDir(Vec(in.data.bd3()));
}

// --- Dimensions --------------------------------------------------------------------------------

void ReadDimensionCommon(OdDwgObjectIn& in, OdDbDimension* dim)
{
    const OdDb::DwgVersion v = in.version();
    if (v >= OdDb::vAC24) {
        dim->setDimensionVersion(in.data.rc());
    }
    dim->setNormal(Normal3(in));
    const OdGePoint2d textPosition = in.data.rd2();
    const double elevation = in.data.bd();
    // Flags: 1 the text at its default place, 2 the block shows this dimension alone (the type
    // gives the rest of the 70 group).
    const unsigned flags = in.data.rc();
    if ((flags & 1) != 0) {
        dim->useDefaultTextPosition();
    } else {
        dim->useSetTextPosition();
    }
    dim->setDimBlockId(OdDbObjectId(), (flags & 2) != 0);
    dim->setDimensionText(in.tv());
    dim->setTextRotation(in.data.bd());
    dim->setHorizontalRotation(in.data.bd());
    OdGeScale3d scale;
    scale.sx = in.data.bd();
    scale.sy = in.data.bd();
    scale.sz = in.data.bd();
    dim->setDimBlockScale(scale);
    dim->setDimBlockRotation(in.data.bd());
    if (v >= OdDb::vAC15) {
        dim->setTextAttachment(
            Checked(in, in.data.bs(), 1, 9, OdDbMText::kMiddleCenter, "dimension text attachment"));
        dim->setTextLineSpacingStyle(
            Checked(in, in.data.bs(), 1, 2, OdDb::kAtLeast, "dimension line spacing style"));
        dim->setTextLineSpacingFactor(in.data.bd());
        dim->setMeasurement(in.data.bd());
    }
    if (v >= OdDb::vAC21) {
        dim->setDimensionFlag73(in.data.b());
        dim->setFlipArrow1(in.data.b());
        dim->setFlipArrow2(in.data.b());
    }
    const OdGePoint2d blockPosition = in.data.rd2();
    dim->setElevation(elevation);
    dim->setOcsTextPosition(textPosition);
    dim->setOcsDimBlockPosition(blockPosition);
}

void ReadDimensionRefs(OdDwgObjectIn& in, OdDbDimension* dim)
{
    dim->setDimensionStyle(in.ref());
    const OdDbObjectId block = in.ref();
    if (!block.isNull()) {
        dim->setDimBlockId(block, dim->isDimBlockSingleReferenced());
    }
}

void ReadOrdinate(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbOrdinateDimension* dim = static_cast<OdDbOrdinateDimension*>(object);
    ReadDimensionCommon(in, dim);
    dim->setOrigin(in.data.bd3());
    dim->setDefiningPoint(in.data.bd3());
    dim->setLeaderEndPoint(in.data.bd3());
    const unsigned flags = in.data.rc();
    if ((flags & 1) != 0) {
        dim->useXAxis();
    } else {
        dim->useYAxis();
    }
    ReadDimensionRefs(in, dim);
}

void ReadLinear(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbRotatedDimension* dim = static_cast<OdDbRotatedDimension*>(object);
    ReadDimensionCommon(in, dim);
    dim->setXLine1Point(in.data.bd3());
    dim->setXLine2Point(in.data.bd3());
    dim->setDimLinePoint(in.data.bd3());
    dim->setOblique(in.data.bd());
    dim->setRotation(in.data.bd());
    ReadDimensionRefs(in, dim);
}

void ReadAligned(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbAlignedDimension* dim = static_cast<OdDbAlignedDimension*>(object);
    ReadDimensionCommon(in, dim);
    dim->setXLine1Point(in.data.bd3());
    dim->setXLine2Point(in.data.bd3());
    dim->setDimLinePoint(in.data.bd3());
    dim->setOblique(in.data.bd());
    ReadDimensionRefs(in, dim);
}

void ReadAngular3Pt(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDb3PointAngularDimension* dim = static_cast<OdDb3PointAngularDimension*>(object);
    ReadDimensionCommon(in, dim);
    dim->setArcPoint(in.data.bd3());
    dim->setXLine1Point(in.data.bd3());
    dim->setXLine2Point(in.data.bd3());
    dim->setCenterPoint(in.data.bd3());
    ReadDimensionRefs(in, dim);
}

void ReadAngular2Line(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDb2LineAngularDimension* dim = static_cast<OdDb2LineAngularDimension*>(object);
    ReadDimensionCommon(in, dim);
    dim->setOcsArcPoint(in.data.rd2());
    dim->setXLine1Start(in.data.bd3());
    dim->setXLine1End(in.data.bd3());
    dim->setXLine2Start(in.data.bd3());
    dim->setXLine2End(in.data.bd3());
    ReadDimensionRefs(in, dim);
}

void ReadRadial(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbRadialDimension* dim = static_cast<OdDbRadialDimension*>(object);
    ReadDimensionCommon(in, dim);
    dim->setCenter(in.data.bd3());
    dim->setChordPoint(in.data.bd3());
    dim->setLeaderLength(in.data.bd());
    ReadDimensionRefs(in, dim);
}

void ReadDiametric(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbDiametricDimension* dim = static_cast<OdDbDiametricDimension*>(object);
    ReadDimensionCommon(in, dim);
    // The chord point (DXF group 15) comes first, then the far chord point (group 10).
    dim->setChordPoint(in.data.bd3());
    dim->setFarChordPoint(in.data.bd3());
    dim->setLeaderLength(in.data.bd());
    ReadDimensionRefs(in, dim);
}

void ReadArcDimension(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbArcDimension* dim = static_cast<OdDbArcDimension*>(object);
    ReadDimensionCommon(in, dim);
    dim->setArcPoint(in.data.bd3());
    dim->setXLine1Point(in.data.bd3());
    dim->setXLine2Point(in.data.bd3());
    dim->setCenterPoint(in.data.bd3());
    dim->setIsPartial(in.data.b());
    dim->setArcStartParam(in.data.bd());
    dim->setArcEndParam(in.data.bd());
    dim->setHasLeader(in.data.b());
    dim->setLeader1Point(in.data.bd3());
    dim->setLeader2Point(in.data.bd3());
    ReadDimensionRefs(in, dim);
}

void ReadLargeRadial(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbRadialDimensionLarge* dim = static_cast<OdDbRadialDimensionLarge*>(object);
    ReadDimensionCommon(in, dim);
    dim->setCenter(in.data.bd3());
    dim->setChordPoint(in.data.bd3());
    in.data.bd();
    dim->setOverrideCenter(in.data.bd3());
    dim->setJogPoint(in.data.bd3());
    ReadDimensionRefs(in, dim);
}

// --- Viewports, texts, leaders -----------------------------------------------------------------

void ReadViewport(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbViewport* vp = static_cast<OdDbViewport*>(object);
    const OdDb::DwgVersion v = in.version();
    vp->setCenterPoint(in.data.bd3());
    vp->setWidth(in.data.bd());
    vp->setHeight(in.data.bd());
    OdUInt32 frozen = 0;
    if (v >= OdDb::vAC15) {
        vp->setViewTarget(in.data.bd3());
        vp->setViewDirection(Vec(in.data.bd3()));
        vp->setTwistAngle(in.data.bd());
        vp->setViewHeight(in.data.bd());
        vp->setLensLength(in.data.bd());
        vp->setFrontClipDistance(in.data.bd());
        vp->setBackClipDistance(in.data.bd());
        vp->setSnapAngle(in.data.bd());
        vp->setViewCenter(in.data.rd2());
        vp->setSnapBasePoint(in.data.rd2());
        const OdGePoint2d snap = in.data.rd2();
        vp->setSnapIncrement(OdGeVector2d(snap.x, snap.y));
        const OdGePoint2d grid = in.data.rd2();
        vp->setGridIncrement(OdGeVector2d(grid.x, grid.y));
        vp->setCircleSides(static_cast<OdUInt16>(in.data.bs()));
    }
    if (v >= OdDb::vAC21) {
        vp->setGridMajor(static_cast<OdUInt16>(in.data.bs()));
    }
    if (v >= OdDb::vAC15) {
        frozen = in.refCount(in.data.bl());
        vp->setStatusFlags(static_cast<OdUInt32>(in.data.bl()));
        vp->setPlotStyleSheet(in.tv());
        const unsigned render = in.data.rc();
        vp->setRenderMode(static_cast<OdDb::RenderMode>(render <= 6 ? render : 0));
        in.data.b(); // UCS at origin (in the status flags)
        vp->setUcsPerViewport(in.data.b());
        const OdGePoint3d origin = in.data.bd3();
        const OdGePoint3d x = in.data.bd3();
        const OdGePoint3d y = in.data.bd3();
        vp->setUcs(origin, Vec(x), Vec(y));
        vp->setElevation(in.data.bd());
        vp->setUcsOrthoViewType(in.data.bs());
    }
    if (v >= OdDb::vAC18) {
        const OdInt16 shade = in.data.bs();
        vp->setShadePlot(static_cast<OdDbViewport::ShadePlotType>(shade >= 0 && shade <= 5 ? shade : 0));
    }
    if (v >= OdDb::vAC21) {
        vp->setDefaultLightingOn(in.data.b());
        vp->setDefaultLightingType(static_cast<OdInt8>(in.data.rc()));
        vp->setBrightness(in.data.bd());
        vp->setContrast(in.data.bd());
        vp->setAmbientLightColor(OdDwgObjectIn::kitColor(in.cmc()));
    }
    if (v <= OdDb::vAC14) {
        in.h(); // viewport entity header
    }
    if (v >= OdDb::vAC15) {
        in.handles.requireItems(frozen, 8);
        OdDbObjectIdArray layers;
        for (OdUInt32 i = 0; i < frozen; ++i) {
            const OdDbObjectId id = in.ref();
            if (!id.isNull()) {
                layers.append(id);
            }
        }
        vp->freezeLayersInViewport(layers);
        vp->setNonRectClipEntityId(in.ref());
    }
    if (v == OdDb::vAC15) {
        in.h(); // viewport entity header
    }
    if (v >= OdDb::vAC15) {
        const OdDbObjectId named = in.ref();
        if (!named.isNull()) {
            vp->setUcsName(named);
        }
        vp->setBaseUcsName(in.ref());
    }
    if (v >= OdDb::vAC21) {
        vp->setBackground(in.ref());
        vp->setVisualStyle(in.ref());
        vp->setShadePlotId(in.ref());
        vp->setSunId(in.ref());
    }
}

void ReadMText(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbMText* mtext = static_cast<OdDbMText*>(object);
    const OdDb::DwgVersion v = in.version();
    const OdGePoint3d location = in.data.bd3();
    const OdGeVector3d normal = Normal3(in);
    const OdGeVector3d direction = Vec(in.data.bd3());
    mtext->setNormal(normal);
    mtext->setLocation(location);
    mtext->setDirection(direction);
    mtext->setWidth(in.data.bd());
    if (v >= OdDb::vAC21) {
        mtext->setHeight(in.data.bd());
    }
    mtext->setTextHeight(in.data.bd());
    mtext->setAttachment(Checked(in, in.data.bs(), 1, 9, OdDbMText::kTopLeft, "multiline text attachment"));
    mtext->setFlowDirection(Checked(in, in.data.bs(), 1, 5, OdDbMText::kLtoR, "multiline text direction"));
    mtext->setActualHeight(in.data.bd());
    mtext->setActualWidth(in.data.bd());
    mtext->setContents(in.tv());
    mtext->setTextStyle(in.ref());
    if (v >= OdDb::vAC15) {
        mtext->setLineSpacingStyle(Checked(in, in.data.bs(), 1, 2, OdDb::kAtLeast, "line spacing style"));
        mtext->setLineSpacingFactor(in.data.bd());
        in.data.b();
    }
    if (v >= OdDb::vAC18) {
        const OdInt32 flags = in.data.bl();
        mtext->setBackgroundFlags(flags);
        if ((flags & 1) != 0 || (v >= OdDb::vAC32 && (flags & 0x10) != 0)) {
            mtext->setBackgroundScaleFactor(in.data.bd());
            mtext->setBackgroundFillColor(OdDwgObjectIn::kitColor(in.cmc()));
            OdCmTransparency transparency;
            transparency.serializeIn(static_cast<OdUInt32>(in.data.bl()));
            mtext->setBackgroundTransparency(transparency);
        }
    }
    if (v >= OdDb::vAC32) {
        const bool notAnnotative = in.data.b();
        if (notAnnotative) {
            in.data.bs(); // version
            in.data.b(); // default flag
            in.h(); // registered application
            in.data.bl(); // attachment (repeated)
            in.data.bd3(); // direction (repeated)
            in.data.bd3(); // location (repeated)
            in.data.bd(); // width (repeated)
            in.data.bd(); // height (repeated)
            in.data.bd(); // extents width
            in.data.bd(); // extents height
            const OdInt16 columnType = in.data.bs();
            if (columnType != 0) {
                const OdUInt32 heights = in.count(in.data.bl(), 2);
                mtext->setColumnType(Checked(in, columnType, 0, 2, OdDbMText::kNoColumns, "column type"));
                mtext->setColumnCount(static_cast<OdInt32>(heights));
                mtext->setColumnWidth(in.data.bd());
                mtext->setColumnGutterWidth(in.data.bd());
                const bool autoHeight = in.data.b();
                mtext->setColumnAutoHeight(autoHeight);
                mtext->setColumnFlowReversed(in.data.b());
                if (!autoHeight && columnType == 2) {
                    OdGeDoubleArray values;
                    for (OdUInt32 i = 0; i < heights; ++i) {
                        values.append(in.data.bd());
                    }
                    mtext->setColumnHeights(values);
                }
            }
        }
    }
}

void ReadLeader(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbLeader* leader = static_cast<OdDbLeader*>(object);
    const OdDb::DwgVersion v = in.version();
    in.data.b();
    leader->setAnnoType(Checked(in, in.data.bs(), 0, 3, OdDbLeader::kNoAnno, "leader annotation type"));
    const OdInt16 pathType = in.data.bs();
    const OdUInt32 points = in.count(in.data.bl(), 6);
    OdGePoint3dArray vertices;
    vertices.reserve(points);
    for (OdUInt32 i = 0; i < points; ++i) {
        vertices.append(in.data.bd3());
    }
    in.data.bd3(); // origin of the leader's plane
    leader->setNormal(Normal3(in));
    leader->setHorizontalDirection(Vec(in.data.bd3()));
    leader->setBlockOffset(Vec(in.data.bd3()));
    if (v >= OdDb::vAC14) {
        // The offset of the last vertex from the annotation's place (DXF 213).
        const OdGePoint3d projection = in.data.bd3();
        leader->setEndPointProjection(projection);
        leader->setAnnotationOffset(projection.asVector());
    }
    if (v <= OdDb::vAC14) {
        in.data.bd(); // DIMGAP at creation
    }
    // Files of 2010 and later do not keep the annotation's size: it is the size of the multiline
    // text the leader annotates, known once every object is read.
    if (v <= OdDb::vAC21) {
        leader->setAnnoHeight(in.data.bd());
        leader->setAnnoWidth(in.data.bd());
    } else {
        const OdDbObjectId leaderId = in.ctx().db().getOdDbObjectId(OdDbHandle(in.handle), false);
        in.ctx().defer([leaderId] {
            OdDbLeaderPtr l = OdDbLeader::cast(leaderId.openObject(OdDb::kForWrite).get());
            if (l.isNull()) {
                return;
            }
            OdDbMTextPtr text = OdDbMText::cast(l->annotationObjId().openObject().get());
            if (!text.isNull()) {
                l->setAnnoHeight(text->actualHeight());
                l->setAnnoWidth(text->actualWidth());
            }
        });
    }
    leader->setHookLineOnXDir(in.data.b());
    if (in.data.b()) {
        leader->enableArrowHead();
    } else {
        leader->disableArrowHead();
    }
    if (v <= OdDb::vAC14) {
        in.data.bs();
        in.data.bd();
        in.data.b();
        in.data.b();
        in.data.bs();
        leader->setByBlockColor(in.data.bs());
        leader->setHasHookLine(in.data.b());
        in.data.b();
    } else {
        in.data.bs();
        leader->setHasHookLine(in.data.b());
        in.data.b();
    }
    leader->setVertices(vertices);
    if (pathType == 1) {
        leader->setToSplineLeader();
    } else {
        leader->setToStraightLeader();
    }
    leader->setAnnotationObjId(in.ref());
    leader->setDimensionStyle(in.ref());
}

void ReadTolerance(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbFcf* fcf = static_cast<OdDbFcf*>(object);
    if (in.version() <= OdDb::vAC14) {
        in.data.bs();
        fcf->setTextHeight(in.data.bd());
        fcf->setDimgap(in.data.bd());
    }
    fcf->setLocation(in.data.bd3());
    fcf->setDirection(Vec(in.data.bd3()));
    fcf->setNormal(Normal3(in));
    fcf->setText(in.tv());
    fcf->setDimensionStyle(in.ref());
}

void ReadMline(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbMline* mline = static_cast<OdDbMline*>(object);
    mline->setScale(in.data.bd());
    const unsigned justification = in.data.rc();
    const OdGePoint3d base = in.data.bd3();
    mline->setNormal(Normal3(in));
    const OdInt16 openClosed = in.data.bs();
    const unsigned lines = in.data.rc();
    const OdInt16 vertexCount = in.data.bs();
    if (vertexCount < 0) {
        in.data.fail("a negative count");
    }
    const OdUInt32 vertices = in.count(vertexCount, 3 * 3 * 2);
    mline->setJustification(
        Checked(in, static_cast<int>(justification), 0, 2, Mline::kZero, "multiline justification"));
    (void)base;
    for (OdUInt32 i = 0; i < vertices; ++i) {
        const OdGePoint3d point = in.data.bd3();
        const OdGeVector3d direction = Vec(in.data.bd3());
        const OdGeVector3d miter = Vec(in.data.bd3());
        OdMLSegmentArray segments;
        for (unsigned l = 0; l < lines; ++l) {
            OdMLSegment segment;
            const OdInt16 parms = in.data.bs();
            in.data.requireItems(parms < 0 ? 0 : static_cast<std::uint64_t>(parms), 2);
            for (OdInt16 k = 0; k < parms; ++k) {
                segment.m_SegParams.append(in.data.bd());
            }
            const OdInt16 fills = in.data.bs();
            in.data.requireItems(fills < 0 ? 0 : static_cast<std::uint64_t>(fills), 2);
            for (OdInt16 k = 0; k < fills; ++k) {
                segment.m_AreaFillParams.append(in.data.bd());
            }
            segments.append(segment);
        }
        mline->appendSeg(point);
        const int index = static_cast<int>(i);
        mline->setAxisAt(index, direction);
        mline->setMiterAt(index, miter);
        mline->setParametersAt(index, segments);
    }
    // The flags as in DXF files: 1 has vertices, 2 closed, 4 and 8 no start and no end caps.
    mline->setClosedMline((openClosed & 2) != 0);
    mline->setSupressStartCaps((openClosed & 4) != 0);
    mline->setSupressEndCaps((openClosed & 8) != 0);
    mline->setStyle(in.ref());
}

// --- Images ----------------------------------------------------------------------------------

void ReadImage(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbRasterImage* image = static_cast<OdDbRasterImage*>(object);
    const OdDb::DwgVersion v = in.version();
    image->setClassVersion(in.data.bl());
    const OdGePoint3d origin = in.data.bd3();
    const OdGeVector3d u = Vec(in.data.bd3());
    const OdGeVector3d vv = Vec(in.data.bd3());
    image->setPixelOrientation(origin, u, vv);
    const OdGePoint2d size = in.data.rd2();
    image->setImageSize(OdGeVector2d(size.x, size.y));
    image->setDisplayOptions(static_cast<OdUInt16>(in.data.bs()));
    const bool clipped = in.data.b();
    image->setBrightness(static_cast<OdInt8>(in.data.rc()));
    image->setContrast(static_cast<OdInt8>(in.data.rc()));
    image->setFade(static_cast<OdInt8>(in.data.rc()));
    bool inverted = false;
    if (v >= OdDb::vAC24) {
        inverted = in.data.b();
    }
    const OdInt16 boundaryType = in.data.bs();
    OdGePoint2dArray points;
    if (boundaryType == 1) {
        points.append(in.data.rd2());
        points.append(in.data.rd2());
    } else {
        const OdUInt32 count = in.count(in.data.bl(), 128);
        for (OdUInt32 i = 0; i < count; ++i) {
            points.append(in.data.rd2());
        }
    }
    if (points.size() >= 2) {
        image->setClipBoundary(
            boundaryType == 1 ? OdDbRasterImage::kRect : OdDbRasterImage::kPoly, points);
    }
    image->setClipped(clipped);
    image->setClipInverted(inverted);
    image->setImageDefId(in.ref());
    image->setReactorId(in.ref());
}

// --- Tables ----------------------------------------------------------------------------------

// A table: the block reference part is read; everything after it is kept as read.
void ReadTable(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbTable* table = static_cast<OdDbTable*>(object);
    const OdDb::DwgVersion v = in.version();
    ReadInsertData(in, table, false);
    // The rest is the table's own data, kept for the writer.
    OdDbOpaqueData data;
    data.dwgVersion = v;
    in.takeRestOfData(data.dwgData, data.dwgDataBits);
    in.takeRestOfReferences(data.dwgReferences);
    table->setTableData(data);
}

} // namespace

const OdDwgObjectType OdDwgEntityFields::kTypes[] = {
    { 1, "TEXT", true, &Make<OdDbText>, &ReadText },
    { 2, "ATTRIB", true, &Make<OdDbAttribute>, &ReadAttribute },
    { 3, "ATTDEF", true, &Make<OdDbAttributeDefinition>, &ReadAttributeDefinition },
    { 4, "BLOCK", true, &Make<OdDbBlockBegin>, &ReadBlockBegin },
    { 5, "ENDBLK", true, &Make<OdDbBlockEnd>, &ReadNothing },
    { 6, "SEQEND", true, &Make<OdDbSequenceEnd>, &ReadNothing },
    { 7, "INSERT", true, &Make<OdDbBlockReference>, &ReadInsert },
    { 8, "MINSERT", true, &Make<OdDbMInsertBlock>, &ReadMInsert },
    { 10, "VERTEX_2D", true, &Make<OdDb2dVertex>, &ReadVertex2d },
    { 11, "VERTEX_3D", true, &Make<OdDb3dPolylineVertex>, &ReadVertex3d },
    { 12, "VERTEX_MESH", true, &Make<OdDbPolygonMeshVertex>, &ReadVertex3d },
    { 13, "VERTEX_PFACE", true, &Make<OdDbPolyFaceMeshVertex>, &ReadVertex3d },
    { 14, "VERTEX_PFACE_FACE", true, &Make<OdDbFaceRecord>, &ReadFaceRecord },
    { 15, "POLYLINE_2D", true, &Make<OdDb2dPolyline>, &ReadPolyline2d },
    { 16, "POLYLINE_3D", true, &Make<OdDb3dPolyline>, &ReadPolyline3d },
    { 17, "ARC", true, &Make<OdDbArc>, &ReadArc },
    { 18, "CIRCLE", true, &Make<OdDbCircle>, &ReadCircle },
    { 19, "LINE", true, &Make<OdDbLine>, &ReadLine },
    { 20, "DIMENSION_ORDINATE", true, &Make<OdDbOrdinateDimension>, &ReadOrdinate },
    { 21, "DIMENSION_LINEAR", true, &Make<OdDbRotatedDimension>, &ReadLinear },
    { 22, "DIMENSION_ALIGNED", true, &Make<OdDbAlignedDimension>, &ReadAligned },
    { 23, "DIMENSION_ANG_3PT", true, &Make<OdDb3PointAngularDimension>, &ReadAngular3Pt },
    { 24, "DIMENSION_ANG_2LN", true, &Make<OdDb2LineAngularDimension>, &ReadAngular2Line },
    { 25, "DIMENSION_RADIUS", true, &Make<OdDbRadialDimension>, &ReadRadial },
    { 26, "DIMENSION_DIAMETER", true, &Make<OdDbDiametricDimension>, &ReadDiametric },
    { 27, "POINT", true, &Make<OdDbPoint>, &ReadPoint },
    { 28, "3DFACE", true, &Make<OdDbFace>, &ReadFace },
    { 29, "POLYLINE_PFACE", true, &Make<OdDbPolyFaceMesh>, &ReadPolyFaceMesh },
    { 30, "POLYLINE_MESH", true, &Make<OdDbPolygonMesh>, &ReadPolygonMesh },
    { 31, "SOLID", true, &Make<OdDbSolid>, &ReadQuad },
    { 32, "TRACE", true, &Make<OdDbTrace>, &ReadQuad },
    { 33, "SHAPE", true, &Make<OdDbShape>, &ReadShape },
    { 34, "VIEWPORT", true, &Make<OdDbViewport>, &ReadViewport },
    { 35, "ELLIPSE", true, &Make<OdDbEllipse>, &ReadEllipse },
    { 36, "SPLINE", true, &Make<OdDbSpline>, &ReadSpline },
    { 37, "REGION", true, &Make<OdDbRegion>, nullptr },
    { 38, "3DSOLID", true, &Make<OdDb3dSolid>, nullptr },
    { 39, "BODY", true, &Make<OdDbBody>, nullptr },
    { 40, "RAY", true, &Make<OdDbRay>, &ReadRay },
    { 41, "XLINE", true, &Make<OdDbXline>, &ReadRay },
    { 44, "MTEXT", true, &Make<OdDbMText>, &ReadMText },
    { 45, "LEADER", true, &Make<OdDbLeader>, &ReadLeader },
    { 46, "TOLERANCE", true, &Make<OdDbFcf>, &ReadTolerance },
    { 47, "MLINE", true, &Make<OdDbMline>, &ReadMline },
    { 0x4A, "OLE2FRAME", true, &Make<OdDbOle2Frame>, nullptr },
    { 0x4D, "LWPOLYLINE_FIXED", true, &Make<OdDbPolyline>, &ReadLwPolyline },
    { 0x4E, "HATCH_FIXED", true, &Make<OdDbHatch>, &odDwgReadHatch },
    { 0, "LWPOLYLINE", true, &Make<OdDbPolyline>, &ReadLwPolyline },
    { 0, "HATCH", true, &Make<OdDbHatch>, &odDwgReadHatch },
    { 0, "IMAGE", true, &Make<OdDbRasterImage>, &ReadImage },
    { 0, "WIPEOUT", true, &Make<OdDbWipeout>, &ReadImage },
    { 0, "ARC_DIMENSION", true, &Make<OdDbArcDimension>, &ReadArcDimension },
    { 0, "LARGE_RADIAL_DIMENSION", true, &Make<OdDbRadialDimensionLarge>, &ReadLargeRadial },
    { 0, "HELIX", true, &Make<OdDbHelix>, &ReadHelix },
    { 0, "ACAD_TABLE", true, &Make<OdDbTable>, &ReadTable },
    // Entities of classes the kit keeps as read, under the class the DXF reader gives them too.
    { 0, "MULTILEADER", true, &Make<OdDbMLeader>, nullptr },
    { 0, "OLE2FRAME", true, &Make<OdDbOle2Frame>, nullptr },
    { 0, "MPOLYGON", true, &Make<OdDbMPolygon>, nullptr },
    { 0, "LIGHT", true, &Make<OdDbLight>, nullptr },
    { 0, "SECTIONOBJECT", true, &Make<OdDbSection>, nullptr },
    { 0, "CAMERA", true, &Make<OdDbCamera>, nullptr },
    { 0, "ARCALIGNEDTEXT", true, &Make<OdDbArcAlignedText>, nullptr },
    { 0, "DGNUNDERLAY", true, &Make<OdDbDgnReference>, nullptr },
    { 0, "DWFUNDERLAY", true, &Make<OdDbDwfReference>, nullptr },
    { 0, "PDFUNDERLAY", true, &Make<OdDbPdfReference>, nullptr },
    { 0, "SURFACE", true, &Make<OdDbSurface>, nullptr },
    { 0, "EXTRUDEDSURFACE", true, &Make<OdDbExtrudedSurface>, nullptr },
    { 0, "LOFTEDSURFACE", true, &Make<OdDbLoftedSurface>, nullptr },
    { 0, "NURBSURFACE", true, &Make<OdDbNurbSurface>, nullptr },
    { 0, "PLANESURFACE", true, &Make<OdDbPlaneSurface>, nullptr },
    { 0, "REVOLVEDSURFACE", true, &Make<OdDbRevolvedSurface>, nullptr },
    { 0, "SWEPTSURFACE", true, &Make<OdDbSweptSurface>, nullptr },
};
const std::size_t OdDwgEntityFields::kTypeCount = sizeof(kTypes) / sizeof(kTypes[0]);

void odDwgReadLwPolylineFields(OdDwgBitReader& data, OdDbPolyline* pline)
{
    const OdDb::DwgVersion v = data.version();
    const unsigned flags = static_cast<OdUInt16>(data.bs());
    if ((flags & 4) != 0) {
        pline->setConstantWidth(data.bd());
    }
    if ((flags & 8) != 0) {
        pline->setElevation(data.bd());
    }
    if ((flags & 2) != 0) {
        pline->setThickness(data.bd());
    }
    if ((flags & 1) != 0) {
        pline->setNormal(OdDwgObjectIn::normal(Vec(data.bd3())));
    }
    const OdUInt32 points = data.itemCount(data.bl(), 2 * 2);
    OdUInt32 bulges = 0;
    if ((flags & 16) != 0) {
        bulges = data.itemCount(data.bl(), 2);
    }
    OdUInt32 ids = 0;
    if (v >= OdDb::vAC24 && (flags & 1024) != 0) {
        ids = data.itemCount(data.bl(), 2);
    }
    OdUInt32 widths = 0;
    if ((flags & 32) != 0) {
        widths = data.itemCount(data.bl(), 4);
    }
    std::vector<OdGePoint2d> vertices;
    vertices.reserve(points);
    for (OdUInt32 i = 0; i < points; ++i) {
        if (v <= OdDb::vAC14 || i == 0) {
            vertices.push_back(data.rd2());
        } else {
            const OdGePoint2d& prev = vertices.back();
            const double x = data.dd(prev.x);
            const double y = data.dd(prev.y);
            vertices.emplace_back(x, y);
        }
    }
    std::vector<double> bulgeValues(points, 0.0);
    for (OdUInt32 i = 0; i < bulges; ++i) {
        const double b = data.bd();
        if (i < points) {
            bulgeValues[i] = b;
        }
    }
    std::vector<OdInt32> idValues(points, 0);
    for (OdUInt32 i = 0; i < ids; ++i) {
        const OdInt32 id = data.bl();
        if (i < points) {
            idValues[i] = id;
        }
    }
    std::vector<std::pair<double, double>> widthValues(points, { -1.0, -1.0 });
    for (OdUInt32 i = 0; i < widths; ++i) {
        const double s = data.bd();
        const double e = data.bd();
        if (i < points) {
            widthValues[i] = { s, e };
        }
    }
    for (OdUInt32 i = 0; i < points; ++i) {
        pline->addVertexAt(i, vertices[i], bulgeValues[i], widthValues[i].first, widthValues[i].second, idValues[i]);
    }
    pline->setClosed((flags & 512) != 0);
    pline->setPlinegen((flags & 256) != 0);
}

void odDwgReadProxyLwPolyline(
    const OdUInt8* data, std::size_t size, OdDb::DwgVersion version, OdDbPolyline& polyline)
{
    OdDwgBitReader bits(data, size, version);
    odDwgReadLwPolylineFields(bits, &polyline);
}
