// The entities of a DWG file written field by field in the order of each version, the mirror of
// the readers of OdDwgEntityFields.cpp. Every writer starts after the common entity data and its
// common references (see OdDwgObjectWriter).
#include "kit/db/OdDb2LineAngularDimension.h"
#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDb2dVertex.h"
#include "kit/db/OdDb3PointAngularDimension.h"
#include "kit/db/OdDb3dPolyline.h"
#include "kit/db/OdDb3dPolylineVertex.h"
#include "kit/db/OdDbAlignedDimension.h"
#include "kit/db/OdDbArc.h"
#include "kit/db/OdDbArcDimension.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbAttributeDefinition.h"
#include "kit/db/OdDbBlockBegin.h"
#include "kit/db/OdDbBlockEnd.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbDiametricDimension.h"
#include "kit/db/OdDbEllipse.h"
#include "kit/db/OdDbFace.h"
#include "kit/db/OdDbFaceRecord.h"
#include "kit/db/OdDbFcf.h"
#include "kit/db/OdDbHatch.h"
#include "kit/db/OdDbHelix.h"
#include "kit/db/OdDbLeader.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbMInsertBlock.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbMline.h"
#include "kit/db/OdDbOrdinateDimension.h"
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
#include "kit/db/OdDbRotatedDimension.h"
#include "kit/db/OdDbSequenceEnd.h"
#include "kit/db/OdDbShape.h"
#include "kit/db/OdDbSolid.h"
#include "kit/db/OdDbSpline.h"
#include "kit/db/OdDbSubentities.h"
#include "kit/db/OdDbTable.h"
#include "kit/db/OdDbText.h"
#include "kit/db/OdDbTrace.h"
#include "kit/db/OdDbViewport.h"
#include "kit/db/OdDbWipeout.h"
#include "kit/db/OdDbXline.h"
#include "kit/db/OdDbWritePlan.h"
#include "kit/dwg/OdDwgObjectOut.h"
#include "kit/dwg/OdDwgObjectWriters.h"

#include <cmath>
#include <cstring>

namespace {

// The members of an entity's list (vertices, face records, attributes) the file holds, and the
// SEQEND that closes it (its own or the one the writer makes).
struct OwnedList {
    std::vector<OdUInt64> members;
    OdUInt64 sequenceEnd = 0;
};

OwnedList Owned(OdDwgObjectOut& out, const OdDbEntity* entity)
{
    OwnedList list;
    OdDbObjectIteratorPtr it = odDbSubentityIterator(entity);
    for (; !it.isNull() && !it->done(); it->step()) {
        const OdUInt64 h = out.ctx().handleOf(it->objectId());
        if (h != 0) {
            list.members.push_back(h);
        }
    }
    list.sequenceEnd = odDwgSequenceEndHandle(out.ctx(), entity);
    return list;
}

// The sub-entities a polyline or a block reference owns: first and last (files before 2004) or the
// list, then the SEQEND; the count of the list comes with the entity's data (2004 and later).
void WriteOwnedCount(OdDwgObjectOut& out, const OwnedList& list)
{
    if (out.version() >= OdDb::vAC18) {
        out.data.bl(static_cast<OdInt32>(list.members.size()));
    }
}

void WriteOwnedSubentities(OdDwgObjectOut& out, const OwnedList& list)
{
    if (out.version() <= OdDb::vAC15) {
        out.refHandle(kDwgSoftPointer, list.members.empty() ? 0 : list.members.front());
        out.refHandle(kDwgSoftPointer, list.members.empty() ? 0 : list.members.back());
    } else {
        for (OdUInt64 h : list.members) {
            out.refHandle(kDwgHardOwner, h);
        }
    }
    out.refHandle(kDwgHardOwner, list.sequenceEnd);
}

// The scale of a block reference: three reals before 2000, then a form that leaves out ones and
// repeated values.
void WriteInsertScale(OdDwgObjectOut& out, const OdGeScale3d& scale)
{
    if (out.version() <= OdDb::vAC14) {
        out.data.bd(scale.sx);
        out.data.bd(scale.sy);
        out.data.bd(scale.sz);
        return;
    }
    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    if (same(scale.sx, 1.0) && same(scale.sy, 1.0) && same(scale.sz, 1.0)) {
        out.data.bb(3);
    } else if (same(scale.sx, 1.0)) {
        out.data.bb(1);
        out.data.dd(scale.sy, 1.0);
        out.data.dd(scale.sz, 1.0);
    } else if (same(scale.sy, scale.sx) && same(scale.sz, scale.sx)) {
        out.data.bb(2);
        out.data.rd(scale.sx);
    } else {
        out.data.bb(0);
        out.data.rd(scale.sx);
        out.data.dd(scale.sy, scale.sx);
        out.data.dd(scale.sz, scale.sx);
    }
}

// --- Text ------------------------------------------------------------------------------------

void WriteTextData(OdDwgObjectOut& out, const OdDbText* text)
{
    const OdDb::DwgVersion v = out.version();
    const OdGePoint3d position = text->ocsPosition();
    const OdGePoint3d alignment = text->isDefaultAlignment() ? position : text->ocsAlignmentPoint();
    const OdGePoint2d position2(position.x, position.y);
    const OdGePoint2d alignment2(alignment.x, alignment.y);
    const double elevation = position.z;
    const OdInt16 generation = text->generationFlags();
    const OdInt16 horizontal = static_cast<OdInt16>(text->horizontalMode());
    const OdInt16 vertical = static_cast<OdInt16>(text->verticalMode());
    if (v <= OdDb::vAC14) {
        out.data.bd(elevation);
        out.data.rd2(position2);
        out.data.rd2(alignment2);
        out.data.bd3(text->normal());
        out.data.bd(text->thickness());
        out.data.bd(text->oblique());
        out.data.bd(text->rotation());
        out.data.bd(text->height());
        out.data.bd(text->widthFactor());
        out.tv(text->textString());
        out.data.bs(generation);
        out.data.bs(horizontal);
        out.data.bs(vertical);
    } else {
        // A flag bit for each field at its default, which the field then leaves out.
        unsigned flags = 0;
        flags |= elevation == 0.0 && !std::signbit(elevation) ? 0x01 : 0;
        flags |= std::memcmp(&alignment2, &position2, sizeof position2) == 0 ? 0x02 : 0;
        flags |= text->oblique() == 0.0 && !std::signbit(text->oblique()) ? 0x04 : 0;
        flags |= text->rotation() == 0.0 && !std::signbit(text->rotation()) ? 0x08 : 0;
        flags |= text->widthFactor() == 1.0 ? 0x10 : 0;
        flags |= generation == 0 ? 0x20 : 0;
        flags |= horizontal == 0 ? 0x40 : 0;
        flags |= vertical == 0 ? 0x80 : 0;
        out.data.rc(static_cast<OdUInt8>(flags));
        if ((flags & 0x01) == 0) {
            out.data.rd(elevation);
        }
        out.data.rd2(position2);
        if ((flags & 0x02) == 0) {
            out.data.dd2(alignment2, position2);
        }
        out.data.be(text->normal());
        out.data.bt(text->thickness());
        if ((flags & 0x04) == 0) {
            out.data.rd(text->oblique());
        }
        if ((flags & 0x08) == 0) {
            out.data.rd(text->rotation());
        }
        out.data.rd(text->height());
        if ((flags & 0x10) == 0) {
            out.data.rd(text->widthFactor());
        }
        out.tv(text->textString());
        if ((flags & 0x20) == 0) {
            out.data.bs(generation);
        }
        if ((flags & 0x40) == 0) {
            out.data.bs(horizontal);
        }
        if ((flags & 0x80) == 0) {
            out.data.bs(vertical);
        }
    }
    out.ref(kDwgHardPointer, text->textStyle());
}

void WriteText(OdDwgObjectOut& out, const OdDbObject* object)
{
    WriteTextData(out, static_cast<const OdDbText*>(object));
}

// The fields attributes and their definitions share after the text data.
void WriteMText(OdDwgObjectOut& out, const OdDbObject* object);

// The multiline text of a multiline attribute, as files of 2018 and later embed it: the common data
// of an entity on the attribute's layer with every property by layer (its owner and layer in the
// handle stream), then the fields of a multiline text.
void WriteEmbeddedMText(OdDwgObjectOut& out, const OdDbMText& mtext, OdDbObjectId layer)
{
    out.data.bb(0); // entity mode: the owner follows
    out.data.bl(0); // reactors
    out.data.b(true); // no extension dictionary
    out.data.b(false); // no data in the data store
    out.data.bs(256); // colour by layer
    out.data.bd(1.0);
    out.data.bb(0); // linetype by layer
    out.data.bb(0); // plot style by layer
    out.data.bb(0); // material by layer
    out.data.rc(0); // shadow flags
    out.data.b(false);
    out.data.b(false);
    out.data.b(false);
    out.data.bs(0); // visible
    out.data.rc(static_cast<OdUInt8>(odDwgLineWeightIndex(OdDb::kLnWtByLayer)));
    out.refHandle(kDwgSoftPointer, 0);
    out.ref(kDwgHardPointer, layer);
    WriteMText(out, &mtext);
}

void WriteAttributeData(OdDwgObjectOut& out, const OdDbAttributeText* attribute)
{
    const OdDb::DwgVersion v = out.version();
    if (v >= OdDb::vAC24) {
        out.data.rc(attribute->attributeVersion());
    }
    OdDbMTextPtr mtext;
    if (const OdDbAttribute* reference = OdDbAttribute::cast(attribute).get()) {
        mtext = reference->getMTextAttribute();
    } else if (const OdDbAttributeDefinition* definition = OdDbAttributeDefinition::cast(attribute).get()) {
        mtext = definition->getMTextAttributeDefinition();
    }
    if (v >= OdDb::vAC32) {
        // 1 a single-line attribute, 2 a multiline attribute, 4 a multiline definition; the
        // multiline text without annotation scale.
        if (mtext.isNull()) {
            out.data.rc(1);
        } else {
            out.data.rc(OdDbAttribute::cast(attribute).get() != nullptr ? 2 : 4);
            WriteEmbeddedMText(out, *mtext, attribute->layerId());
            out.data.bs(0);
        }
    } else if (!mtext.isNull()) {
        out.ctx().plan().noteChanged(OdDbWritePlan::kMultilineAttributesAsSingleLine);
    }
    out.tv(attribute->tag());
    out.data.bs(static_cast<OdInt16>(attribute->fieldLength()));
    out.data.rc(attribute->attributeFlags());
    if (v >= OdDb::vAC21) {
        out.data.b(attribute->lockPositionInBlock());
    }
}

void WriteAttribute(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbAttribute* attribute = static_cast<const OdDbAttribute*>(object);
    WriteTextData(out, attribute);
    WriteAttributeData(out, attribute);
}

void WriteAttributeDefinition(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbAttributeDefinition* definition = static_cast<const OdDbAttributeDefinition*>(object);
    WriteTextData(out, definition);
    WriteAttributeData(out, definition);
    if (out.version() >= OdDb::vAC24) {
        out.data.rc(0);
    }
    out.tv(definition->prompt());
}

void WriteBlockBegin(OdDwgObjectOut& out, const OdDbObject* object)
{
    // The name of the block record the BLOCK opens.
    OdDbBlockTableRecordPtr block
        = OdDbBlockTableRecord::cast(object->ownerId().openObject(OdDb::kForRead, true).get());
    out.tv(block.isNull() ? OdString() : block->getName());
}

void WriteNothing(OdDwgObjectOut&, const OdDbObject*)
{
}

// --- Block references ------------------------------------------------------------------------

void WriteInsertData(OdDwgObjectOut& out, const OdDbBlockReference* ref, bool minsert)
{
    const OdDb::DwgVersion v = out.version();
    const OwnedList owned = Owned(out, ref);
    out.data.bd3(ref->position());
    WriteInsertScale(out, ref->scaleFactors());
    out.data.bd(ref->rotation());
    out.data.bd3(ref->normal());
    const bool hasAttributes = !owned.members.empty();
    out.data.b(hasAttributes);
    // The count of owned attributes follows only when there are attributes.
    if (v >= OdDb::vAC18 && hasAttributes) {
        WriteOwnedCount(out, owned);
    }
    if (minsert) {
        const OdDbMInsertBlock* m = static_cast<const OdDbMInsertBlock*>(ref);
        out.data.bs(static_cast<OdInt16>(m->columns()));
        out.data.bs(static_cast<OdInt16>(m->rows()));
        out.data.bd(m->columnSpacing());
        out.data.bd(m->rowSpacing());
    }
    out.ref(kDwgHardPointer, ref->blockTableRecord());
    if (hasAttributes) {
        WriteOwnedSubentities(out, owned);
    }
}

void WriteInsert(OdDwgObjectOut& out, const OdDbObject* object)
{
    WriteInsertData(out, static_cast<const OdDbBlockReference*>(object), false);
}

void WriteMInsert(OdDwgObjectOut& out, const OdDbObject* object)
{
    WriteInsertData(out, static_cast<const OdDbBlockReference*>(object), true);
}

// --- Polylines and vertices ------------------------------------------------------------------

void WriteVertex2d(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDb2dVertex* vertex = static_cast<const OdDb2dVertex*>(object);
    const int flags = (vertex->isTangentUsed() ? 2 : 0) | OdDb::vertex2dFlagsOfType(vertex->vertexType());
    out.data.rc(static_cast<OdUInt8>(flags));
    out.data.bd3(vertex->position());
    // Equal widths as one negative value (a zero start width keeps both, as the sign would be lost).
    const double start = vertex->startWidth();
    const double end = vertex->endWidth();
    if (start > 0.0 && std::memcmp(&start, &end, sizeof start) == 0) {
        out.data.bd(-start);
    } else {
        out.data.bd(start);
        out.data.bd(end);
    }
    out.data.bd(vertex->bulge());
    if (out.version() >= OdDb::vAC24) {
        out.data.bl(vertex->vertexIdentifier());
    }
    out.data.bd(vertex->tangent());
}

void WriteVertex3d(OdDwgObjectOut& out, const OdDbObject* object)
{
    if (const OdDb3dPolylineVertex* v = OdDb3dPolylineVertex::cast(object).get()) {
        out.data.rc(static_cast<OdUInt8>(32 | OdDb::vertex3dFlagsOfType(v->vertexType())));
        out.data.bd3(v->position());
    } else if (const OdDbPolygonMeshVertex* m = OdDbPolygonMeshVertex::cast(object).get()) {
        out.data.rc(static_cast<OdUInt8>(64 | OdDb::vertex3dFlagsOfType(m->vertexType())));
        out.data.bd3(m->position());
    } else if (const OdDbPolyFaceMeshVertex* p = OdDbPolyFaceMeshVertex::cast(object).get()) {
        out.data.rc(128 | 64);
        out.data.bd3(p->position());
    }
}

void WriteFaceRecord(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbFaceRecord* face = static_cast<const OdDbFaceRecord*>(object);
    for (int k = 0; k < 4; ++k) {
        out.data.bs(face->rawVertexAt(k));
    }
}

void WritePolyline2d(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDb2dPolyline* pline = static_cast<const OdDb2dPolyline*>(object);
    const OwnedList owned = Owned(out, pline);
    int curveType = 0;
    const int flags = (pline->isClosed() ? 1 : 0) | (pline->isLinetypeGenerationOn() ? 128 : 0)
        | OdDb::poly2dFlagsOfType(pline->polyType(), curveType);
    out.data.bs(static_cast<OdInt16>(flags));
    out.data.bs(static_cast<OdInt16>(curveType));
    out.data.bd(pline->defaultStartWidth());
    out.data.bd(pline->defaultEndWidth());
    out.data.bt(pline->thickness());
    out.data.bd(pline->elevation());
    out.data.be(pline->normal());
    WriteOwnedCount(out, owned);
    WriteOwnedSubentities(out, owned);
}

void WritePolyline3d(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDb3dPolyline* pline = static_cast<const OdDb3dPolyline*>(object);
    const OwnedList owned = Owned(out, pline);
    unsigned splineFlags = 0;
    if (pline->polyType() == OdDb::k3dQuadSplinePoly) {
        splineFlags = 1;
    } else if (pline->polyType() == OdDb::k3dCubicSplinePoly) {
        splineFlags = 2;
    }
    out.data.rc(static_cast<OdUInt8>(splineFlags));
    out.data.rc(pline->isClosed() ? 1 : 0);
    WriteOwnedCount(out, owned);
    WriteOwnedSubentities(out, owned);
}

void WritePolyFaceMesh(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbPolyFaceMesh* mesh = static_cast<const OdDbPolyFaceMesh*>(object);
    const OwnedList owned = Owned(out, mesh);
    out.data.bs(static_cast<OdInt16>(mesh->numVertices()));
    out.data.bs(static_cast<OdInt16>(mesh->numFaces()));
    WriteOwnedCount(out, owned);
    WriteOwnedSubentities(out, owned);
}

void WritePolygonMesh(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbPolygonMesh* mesh = static_cast<const OdDbPolygonMesh*>(object);
    const OwnedList owned = Owned(out, mesh);
    const bool smooth = mesh->polyMeshType() != OdDb::kSimpleMesh;
    const int flags = 16 | (mesh->isMClosed() ? 1 : 0) | (mesh->isNClosed() ? 32 : 0) | (smooth ? 4 : 0);
    out.data.bs(static_cast<OdInt16>(flags));
    out.data.bs(static_cast<OdInt16>(smooth ? mesh->polyMeshType() : 0));
    out.data.bs(mesh->mSize());
    out.data.bs(mesh->nSize());
    out.data.bs(mesh->mSurfaceDensity());
    out.data.bs(mesh->nSurfaceDensity());
    WriteOwnedCount(out, owned);
    WriteOwnedSubentities(out, owned);
}

void WriteLwPolyline(OdDwgObjectOut& out, const OdDbObject* object)
{
    odDwgWriteLwPolylineFields(out.data, static_cast<const OdDbPolyline*>(object));
}

// --- Curves ----------------------------------------------------------------------------------

void WriteArc(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbArc* arc = static_cast<const OdDbArc*>(object);
    out.data.bd3(arc->ocsCenter());
    out.data.bd(arc->radius());
    out.data.bt(arc->thickness());
    out.data.be(arc->normal());
    out.data.bd(arc->startAngle());
    out.data.bd(arc->endAngle());
}

void WriteCircle(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbCircle* circle = static_cast<const OdDbCircle*>(object);
    out.data.bd3(circle->ocsCenter());
    out.data.bd(circle->radius());
    out.data.bt(circle->thickness());
    out.data.be(circle->normal());
}

void WriteLine(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbLine* line = static_cast<const OdDbLine*>(object);
    const OdGePoint3d s = line->startPoint();
    const OdGePoint3d e = line->endPoint();
    if (out.version() <= OdDb::vAC14) {
        out.data.bd3(s);
        out.data.bd3(e);
    } else {
        const bool zeroZ = s.z == 0.0 && e.z == 0.0 && !std::signbit(s.z) && !std::signbit(e.z);
        out.data.b(zeroZ);
        out.data.rd(s.x);
        out.data.dd(e.x, s.x);
        out.data.rd(s.y);
        out.data.dd(e.y, s.y);
        if (!zeroZ) {
            out.data.rd(s.z);
            out.data.dd(e.z, s.z);
        }
    }
    out.data.bt(line->thickness());
    out.data.be(line->normal());
}

void WritePoint(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbPoint* point = static_cast<const OdDbPoint*>(object);
    out.data.bd3(point->position());
    out.data.bt(point->thickness());
    out.data.be(point->normal());
    out.data.bd(point->ecsRotation());
}

void WriteFace(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbFace* face = static_cast<const OdDbFace*>(object);
    OdGePoint3d corners[4];
    for (int k = 0; k < 4; ++k) {
        face->getVertexAt(k, corners[k]);
    }
    const unsigned invisible = face->invisibleEdgeFlags();
    if (out.version() <= OdDb::vAC14) {
        for (const OdGePoint3d& c : corners) {
            out.data.bd3(c);
        }
        out.data.bs(static_cast<OdInt16>(invisible));
        return;
    }
    const bool noFlags = invisible == 0;
    const bool zeroZ = corners[0].z == 0.0 && !std::signbit(corners[0].z);
    out.data.b(noFlags);
    out.data.b(zeroZ);
    out.data.rd(corners[0].x);
    out.data.rd(corners[0].y);
    if (!zeroZ) {
        out.data.rd(corners[0].z);
    }
    for (int k = 1; k < 4; ++k) {
        out.data.dd(corners[k].x, corners[k - 1].x);
        out.data.dd(corners[k].y, corners[k - 1].y);
        out.data.dd(corners[k].z, corners[k - 1].z);
    }
    if (!noFlags) {
        out.data.bs(static_cast<OdInt16>(invisible));
    }
}

void WriteQuad(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbQuadEntity* quad = static_cast<const OdDbQuadEntity*>(object);
    out.data.bt(quad->thickness());
    out.data.bd(quad->ocsPointAt(0).z);
    for (int k = 0; k < 4; ++k) {
        const OdGePoint3d p = quad->ocsPointAt(k);
        out.data.rd2(OdGePoint2d(p.x, p.y));
    }
    out.data.be(quad->normal());
}

void WriteShape(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbShape* shape = static_cast<const OdDbShape*>(object);
    out.data.bd3(shape->ocsPosition());
    out.data.bd(shape->size());
    out.data.bd(shape->rotation());
    out.data.bd(shape->widthFactor());
    out.data.bd(shape->oblique());
    out.data.bd(shape->thickness());
    out.data.bs(shape->shapeNumber());
    out.data.bd3(shape->normal());
    out.ref(kDwgHardPointer, shape->styleId());
}

void WriteEllipse(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbEllipse* ellipse = static_cast<const OdDbEllipse*>(object);
    out.data.bd3(ellipse->center());
    out.data.bd3(ellipse->majorAxis());
    out.data.bd3(ellipse->normal());
    out.data.bd(ellipse->radiusRatio());
    out.data.bd(ellipse->startAngle());
    out.data.bd(ellipse->endAngle());
}

void WriteSplineData(OdDwgObjectOut& out, const OdDbSpline* spline)
{
    const OdDb::DwgVersion v = out.version();
    OdGePoint3dArray fitPoints;
    int fitDegree = 0;
    double fitTol = 0.0;
    bool tangents = false;
    OdGeVector3d startTangent;
    OdGeVector3d endTangent;
    // Fit data when the spline has them (files from 2013 on say which of the two defines it; a
    // spline of fit points alone, as older files keep them, is one of fit points).
    const bool fit = spline->getFitData(fitPoints, fitDegree, fitTol, tangents, startTangent, endTangent) == eOk
        && (v < OdDb::vAC27 || spline->splineMethod() == OdDbSpline::kFitPoints || spline->numControlPoints() == 0);
    out.data.bl(fit ? 2 : 1);
    if (v >= OdDb::vAC27) {
        // The first flag says the spline is made from fit points; custom knots (15) mean control data.
        const OdUInt32 flags = fit ? (spline->dwgSplineFlags() | 1u) : (spline->dwgSplineFlags() & ~1u);
        const int knotParameter = spline->knotParameterization();
        out.data.bl(static_cast<OdInt32>(flags));
        out.data.bl(fit && knotParameter == 15 ? OdDbSpline::kChord : knotParameter);
    }
    if (fit) {
        out.data.bl(fitDegree);
        out.data.bd(fitTol);
        out.data.bd3(startTangent);
        out.data.bd3(endTangent);
        out.data.bl(static_cast<OdInt32>(fitPoints.size()));
        for (const OdGePoint3d& p : fitPoints) {
            out.data.bd3(p);
        }
        return;
    }
    int degree = 0;
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    OdGePoint3dArray controlPoints;
    OdGeDoubleArray knots;
    OdGeDoubleArray weights;
    double controlTol = 0.0;
    double knotTol = 0.0;
    spline->getNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights, controlTol, knotTol);
    const bool weighted = rational && weights.size() == controlPoints.size();
    out.data.bl(degree);
    out.data.b(rational);
    out.data.b(closed);
    out.data.b(periodic);
    out.data.bd(knotTol);
    out.data.bd(controlTol);
    out.data.bl(static_cast<OdInt32>(knots.size()));
    out.data.bl(static_cast<OdInt32>(controlPoints.size()));
    out.data.b(weighted);
    for (double k : knots) {
        out.data.bd(k);
    }
    for (unsigned i = 0; i < controlPoints.size(); ++i) {
        out.data.bd3(controlPoints[i]);
        if (weighted) {
            out.data.bd(weights[i]);
        }
    }
}

void WriteSpline(OdDwgObjectOut& out, const OdDbObject* object)
{
    WriteSplineData(out, static_cast<const OdDbSpline*>(object));
}

void WriteHelix(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbHelix* helix = static_cast<const OdDbHelix*>(object);
    WriteSplineData(out, helix);
    out.data.bl(helix->majorVersion());
    out.data.bl(helix->maintenanceVersion());
    out.data.bd3(helix->axisPoint());
    out.data.bd3(helix->startPoint());
    out.data.bd3(helix->axisVector());
    out.data.bd(helix->topRadius());
    out.data.bd(helix->turns());
    out.data.bd(helix->turnHeight());
    out.data.b(helix->twist() == OdDbHelix::kCCW);
    out.data.rc(static_cast<OdUInt8>(helix->constrain()));
}

void WriteRay(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbUnboundedLine* line = static_cast<const OdDbUnboundedLine*>(object);
    out.data.bd3(line->basePoint());
    out.data.bd3(line->unitDir());
}

// --- Dimensions --------------------------------------------------------------------------------

void WriteDimensionCommon(OdDwgObjectOut& out, const OdDbDimension* dim)
{
    const OdDb::DwgVersion v = out.version();
    if (v >= OdDb::vAC24) {
        out.data.rc(dim->dimensionVersion());
    }
    out.data.bd3(dim->normal());
    out.data.rd2(dim->ocsTextPosition());
    out.data.bd(dim->elevation());
    // 1: the text at its default place; 2: the dimension's block is referenced by it alone.
    out.data.rc(static_cast<OdUInt8>(
        (dim->isUsingDefaultTextPosition() ? 1 : 0) | (dim->isDimBlockSingleReferenced() ? 2 : 0) | 8));
    out.tv(dim->dimensionText());
    out.data.bd(dim->textRotation());
    out.data.bd(dim->horizontalRotation());
    const OdGeScale3d scale = dim->dimBlockScale();
    out.data.bd(scale.sx);
    out.data.bd(scale.sy);
    out.data.bd(scale.sz);
    out.data.bd(dim->dimBlockRotation());
    if (v >= OdDb::vAC15) {
        out.data.bs(static_cast<OdInt16>(dim->textAttachment()));
        out.data.bs(static_cast<OdInt16>(dim->textLineSpacingStyle()));
        out.data.bd(dim->textLineSpacingFactor());
        out.data.bd(dim->measurement());
    }
    if (v >= OdDb::vAC21) {
        out.data.b(dim->dimensionFlag73());
        out.data.b(dim->flipArrow1());
        out.data.b(dim->flipArrow2());
    }
    out.data.rd2(dim->ocsDimBlockPosition());
}

void WriteDimensionRefs(OdDwgObjectOut& out, const OdDbDimension* dim)
{
    out.ref(kDwgHardPointer, dim->dimensionStyle());
    out.ref(kDwgHardPointer, dim->dimBlockId());
}

void WriteOrdinate(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbOrdinateDimension* dim = static_cast<const OdDbOrdinateDimension*>(object);
    WriteDimensionCommon(out, dim);
    out.data.bd3(dim->origin());
    out.data.bd3(dim->definingPoint());
    out.data.bd3(dim->leaderEndPoint());
    out.data.rc(dim->isUsingXAxis() ? 1 : 0);
    WriteDimensionRefs(out, dim);
}

void WriteLinear(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbRotatedDimension* dim = static_cast<const OdDbRotatedDimension*>(object);
    WriteDimensionCommon(out, dim);
    out.data.bd3(dim->xLine1Point());
    out.data.bd3(dim->xLine2Point());
    out.data.bd3(dim->dimLinePoint());
    out.data.bd(dim->oblique());
    out.data.bd(dim->rotation());
    WriteDimensionRefs(out, dim);
}

void WriteAligned(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbAlignedDimension* dim = static_cast<const OdDbAlignedDimension*>(object);
    WriteDimensionCommon(out, dim);
    out.data.bd3(dim->xLine1Point());
    out.data.bd3(dim->xLine2Point());
    out.data.bd3(dim->dimLinePoint());
    out.data.bd(dim->oblique());
    WriteDimensionRefs(out, dim);
}

void WriteAngular3Pt(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDb3PointAngularDimension* dim = static_cast<const OdDb3PointAngularDimension*>(object);
    WriteDimensionCommon(out, dim);
    out.data.bd3(dim->arcPoint());
    out.data.bd3(dim->xLine1Point());
    out.data.bd3(dim->xLine2Point());
    out.data.bd3(dim->centerPoint());
    WriteDimensionRefs(out, dim);
}

void WriteAngular2Line(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDb2LineAngularDimension* dim = static_cast<const OdDb2LineAngularDimension*>(object);
    WriteDimensionCommon(out, dim);
    out.data.rd2(dim->ocsArcPoint());
    out.data.bd3(dim->xLine1Start());
    out.data.bd3(dim->xLine1End());
    out.data.bd3(dim->xLine2Start());
    out.data.bd3(dim->xLine2End());
    WriteDimensionRefs(out, dim);
}

void WriteRadial(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbRadialDimension* dim = static_cast<const OdDbRadialDimension*>(object);
    WriteDimensionCommon(out, dim);
    out.data.bd3(dim->center());
    out.data.bd3(dim->chordPoint());
    out.data.bd(dim->leaderLength());
    WriteDimensionRefs(out, dim);
}

void WriteDiametric(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbDiametricDimension* dim = static_cast<const OdDbDiametricDimension*>(object);
    WriteDimensionCommon(out, dim);
    out.data.bd3(dim->chordPoint());
    out.data.bd3(dim->farChordPoint());
    out.data.bd(dim->leaderLength());
    WriteDimensionRefs(out, dim);
}

void WriteArcDimension(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbArcDimension* dim = static_cast<const OdDbArcDimension*>(object);
    WriteDimensionCommon(out, dim);
    out.data.bd3(dim->arcPoint());
    out.data.bd3(dim->xLine1Point());
    out.data.bd3(dim->xLine2Point());
    out.data.bd3(dim->centerPoint());
    out.data.b(dim->isPartial());
    out.data.bd(dim->arcStartParam());
    out.data.bd(dim->arcEndParam());
    out.data.b(dim->hasLeader());
    out.data.bd3(dim->leader1Point());
    out.data.bd3(dim->leader2Point());
    WriteDimensionRefs(out, dim);
}

void WriteLargeRadial(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbRadialDimensionLarge* dim = static_cast<const OdDbRadialDimensionLarge*>(object);
    WriteDimensionCommon(out, dim);
    out.data.bd3(dim->center());
    out.data.bd3(dim->chordPoint());
    out.data.bd(0.0);
    out.data.bd3(dim->overrideCenter());
    out.data.bd3(dim->jogPoint());
    WriteDimensionRefs(out, dim);
}

// --- Viewports, texts, leaders -----------------------------------------------------------------

void WriteViewport(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbViewport* vp = static_cast<const OdDbViewport*>(object);
    const OdDb::DwgVersion v = out.version();
    out.data.bd3(vp->centerPoint());
    out.data.bd(vp->width());
    out.data.bd(vp->height());
    OdDbObjectIdArray frozen;
    vp->getFrozenLayerList(frozen);
    if (v >= OdDb::vAC15) {
        out.data.bd3(vp->viewTarget());
        out.data.bd3(vp->viewDirection());
        out.data.bd(vp->twistAngle());
        out.data.bd(vp->viewHeight());
        out.data.bd(vp->lensLength());
        out.data.bd(vp->frontClipDistance());
        out.data.bd(vp->backClipDistance());
        out.data.bd(vp->snapAngle());
        out.data.rd2(vp->viewCenter());
        out.data.rd2(vp->snapBasePoint());
        const OdGeVector2d snap = vp->snapIncrement();
        out.data.rd2(OdGePoint2d(snap.x, snap.y));
        const OdGeVector2d grid = vp->gridIncrement();
        out.data.rd2(OdGePoint2d(grid.x, grid.y));
        out.data.bs(static_cast<OdInt16>(vp->circleSides()));
    }
    if (v >= OdDb::vAC21) {
        out.data.bs(static_cast<OdInt16>(vp->gridMajor()));
    }
    if (v >= OdDb::vAC15) {
        out.data.bl(static_cast<OdInt32>(frozen.size()));
        out.data.bl(static_cast<OdInt32>(vp->statusFlags()));
        out.tv(vp->plotStyleSheet());
        out.data.rc(static_cast<OdUInt8>(vp->renderMode()));
        out.data.b((vp->statusFlags() & 0x2000) != 0);
        out.data.b(vp->isUcsSavedWithViewport());
        OdGePoint3d origin;
        OdGeVector3d x;
        OdGeVector3d y;
        vp->getUcs(origin, x, y);
        out.data.bd3(origin);
        out.data.bd3(x);
        out.data.bd3(y);
        out.data.bd(vp->elevation());
        out.data.bs(vp->ucsOrthoViewType());
    }
    if (v >= OdDb::vAC18) {
        out.data.bs(static_cast<OdInt16>(vp->shadePlot()));
    }
    if (v >= OdDb::vAC21) {
        out.data.b(vp->isDefaultLightingOn());
        out.data.rc(static_cast<OdUInt8>(vp->defaultLightingType()));
        out.data.bd(vp->brightness());
        out.data.bd(vp->contrast());
        out.cmc(vp->ambientLightColor());
    }
    if (v <= OdDb::vAC14) {
        out.refHandle(kDwgHardPointer, 0); // viewport entity header
    }
    if (v >= OdDb::vAC15) {
        for (const OdDbObjectId& layer : frozen) {
            out.ref(kDwgHardPointer, layer);
        }
        out.ref(kDwgHardPointer, vp->nonRectClipEntityId());
    }
    if (v == OdDb::vAC15) {
        out.refHandle(kDwgHardPointer, 0); // viewport entity header
    }
    if (v >= OdDb::vAC15) {
        out.ref(kDwgHardPointer, vp->ucsName());
        out.ref(kDwgHardPointer, vp->baseUcsName());
    }
    if (v >= OdDb::vAC21) {
        out.ref(kDwgHardPointer, vp->background());
        out.ref(kDwgHardPointer, vp->visualStyle());
        out.ref(kDwgHardPointer, vp->shadePlotId());
        out.ref(kDwgHardPointer, vp->sunId());
    }
}

void WriteMText(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbMText* mtext = static_cast<const OdDbMText*>(object);
    const OdDb::DwgVersion v = out.version();
    out.data.bd3(mtext->location());
    out.data.bd3(mtext->normal());
    out.data.bd3(mtext->direction());
    out.data.bd(mtext->width());
    if (v >= OdDb::vAC21) {
        out.data.bd(mtext->height());
    }
    out.data.bd(mtext->textHeight());
    out.data.bs(static_cast<OdInt16>(mtext->attachment()));
    out.data.bs(static_cast<OdInt16>(mtext->flowDirection()));
    out.data.bd(mtext->actualHeight());
    out.data.bd(mtext->actualWidth());
    out.tv(mtext->contents());
    out.ref(kDwgHardPointer, mtext->textStyle());
    if (v >= OdDb::vAC15) {
        out.data.bs(static_cast<OdInt16>(mtext->lineSpacingStyle()));
        out.data.bd(mtext->lineSpacingFactor());
        out.data.b(false);
    }
    if (v >= OdDb::vAC18) {
        const OdInt32 flags = mtext->backgroundFlags();
        out.data.bl(flags);
        if ((flags & 1) != 0 || (v >= OdDb::vAC32 && (flags & 0x10) != 0)) {
            out.data.bd(mtext->backgroundScaleFactor());
            out.cmc(mtext->backgroundFillColor());
            out.data.bl(static_cast<OdInt32>(mtext->backgroundTransparency().serializeOut()));
        }
    }
    if (v >= OdDb::vAC32) {
        // The annotative data: the kit keeps what the columns need.
        out.data.b(true);
        out.data.bs(4);
        out.data.b(false);
        out.refHandle(kDwgHardPointer, 0);
        out.data.bl(static_cast<OdInt32>(mtext->attachment()));
        out.data.bd3(mtext->direction());
        out.data.bd3(mtext->location());
        out.data.bd(mtext->width());
        out.data.bd(mtext->height());
        out.data.bd(mtext->actualWidth());
        out.data.bd(mtext->actualHeight());
        const OdDbMText::ColumnType columnType = mtext->columnType();
        out.data.bs(static_cast<OdInt16>(columnType));
        if (columnType != OdDbMText::kNoColumns) {
            const OdGeDoubleArray& heights = mtext->columnHeights();
            const bool writeHeights = !mtext->columnAutoHeight() && columnType == OdDbMText::kDynamicColumns;
            const OdInt32 count = writeHeights ? static_cast<OdInt32>(heights.size()) : mtext->columnCount();
            out.data.bl(count);
            out.data.bd(mtext->columnWidth());
            out.data.bd(mtext->columnGutterWidth());
            out.data.b(mtext->columnAutoHeight());
            out.data.b(mtext->columnFlowReversed());
            if (writeHeights) {
                for (double h : heights) {
                    out.data.bd(h);
                }
            }
        }
    }
}

void WriteLeader(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbLeader* leader = static_cast<const OdDbLeader*>(object);
    const OdDb::DwgVersion v = out.version();
    const OdGePoint3dArray& vertices = leader->vertices();
    out.data.b(false);
    out.data.bs(static_cast<OdInt16>(leader->annoType()));
    out.data.bs(leader->isSplined() ? 1 : 0);
    out.data.bl(static_cast<OdInt32>(vertices.size()));
    for (const OdGePoint3d& p : vertices) {
        out.data.bd3(p);
    }
    // The origin of the leader's plane: its first vertex.
    out.data.bd3(vertices.isEmpty() ? OdGePoint3d() : vertices[0]);
    out.data.bd3(leader->normal());
    out.data.bd3(leader->horizontalDirection());
    out.data.bd3(leader->blockOffset());
    if (v >= OdDb::vAC14) {
        // The offset of the last vertex from the annotation's place (DXF 213).
        out.data.bd3(leader->annotationOffset());
    }
    if (v <= OdDb::vAC14) {
        out.data.bd(0.0); // DIMGAP at creation
    }
    // Files of 2010 and later do not keep the annotation's size.
    if (v <= OdDb::vAC21) {
        out.data.bd(leader->annoHeight());
        out.data.bd(leader->annoWidth());
    }
    out.data.b(leader->isHookLineOnXDir());
    out.data.b(leader->hasArrowHead());
    if (v <= OdDb::vAC14) {
        out.data.bs(0);
        out.data.bd(0.0);
        out.data.b(false);
        out.data.b(false);
        out.data.bs(0);
        out.data.bs(leader->byBlockColor());
        out.data.b(leader->hasHookLine());
        out.data.b(false);
    } else {
        out.data.bs(0);
        out.data.b(leader->hasHookLine());
        out.data.b(false);
    }
    out.ref(kDwgHardPointer, leader->annotationObjId());
    out.ref(kDwgHardPointer, leader->dimensionStyle());
}

void WriteTolerance(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbFcf* fcf = static_cast<const OdDbFcf*>(object);
    if (out.version() <= OdDb::vAC14) {
        out.data.bs(0);
        out.data.bd(fcf->textHeight());
        out.data.bd(fcf->dimgap());
    }
    out.data.bd3(fcf->location());
    out.data.bd3(fcf->direction());
    out.data.bd3(fcf->normal());
    out.tv(fcf->text());
    out.ref(kDwgHardPointer, fcf->dimensionStyle());
}

void WriteMline(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbMline* mline = static_cast<const OdDbMline*>(object);
    const int vertices = mline->numVertices();
    // Every vertex has a parameter list for each line of the style.
    std::vector<OdMLSegmentArray> parameters(static_cast<std::size_t>(vertices < 0 ? 0 : vertices));
    for (int i = 0; i < vertices; ++i) {
        mline->getParametersAt(i, parameters[static_cast<std::size_t>(i)]);
    }
    const std::size_t lines = parameters.empty() ? 0 : parameters.front().size();
    out.data.bd(mline->scale());
    out.data.rc(static_cast<OdUInt8>(mline->justification()));
    out.data.bd3(mline->basePoint());
    out.data.bd3(mline->normal());
    // The flags as in DXF files: 1 has vertices, 2 closed, 4 and 8 no start and no end caps.
    out.data.bs(static_cast<OdInt16>(
        1 | (mline->closedMline() ? 2 : 0) | (mline->supressStartCaps() ? 4 : 0) | (mline->supressEndCaps() ? 8 : 0)));
    out.data.rc(static_cast<OdUInt8>(out.count(lines, 0xFF, "lines")));
    out.data.bs(
        static_cast<OdInt16>(out.count(static_cast<std::size_t>(vertices), OdDwgObjectOut::kMaxText, "vertices")));
    static const OdMLSegment kEmpty;
    for (int i = 0; i < vertices; ++i) {
        out.data.bd3(mline->vertexAt(i));
        out.data.bd3(mline->axisAt(i));
        out.data.bd3(mline->miterAt(i));
        const OdMLSegmentArray& segments = parameters[static_cast<std::size_t>(i)];
        for (std::size_t l = 0; l < lines; ++l) {
            const OdMLSegment& segment = l < segments.size() ? segments[static_cast<unsigned>(l)] : kEmpty;
            out.data.bs(
                static_cast<OdInt16>(out.count(segment.m_SegParams.size(), OdDwgObjectOut::kMaxText, "parameters")));
            for (double p : segment.m_SegParams) {
                out.data.bd(p);
            }
            out.data.bs(static_cast<OdInt16>(
                out.count(segment.m_AreaFillParams.size(), OdDwgObjectOut::kMaxText, "fill parameters")));
            for (double p : segment.m_AreaFillParams) {
                out.data.bd(p);
            }
        }
    }
    out.ref(kDwgHardPointer, mline->style());
}

// --- Images ----------------------------------------------------------------------------------

void WriteImage(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbRasterImage* image = static_cast<const OdDbRasterImage*>(object);
    out.data.bl(image->classVersion());
    out.data.bd3(image->origin());
    out.data.bd3(image->pixelU());
    out.data.bd3(image->pixelV());
    const OdGeVector2d size = image->imageSize(true);
    out.data.rd2(OdGePoint2d(size.x, size.y));
    out.data.bs(static_cast<OdInt16>(image->displayOptions()));
    out.data.b(image->isClipped());
    out.data.rc(static_cast<OdUInt8>(image->brightness()));
    out.data.rc(static_cast<OdUInt8>(image->contrast()));
    out.data.rc(static_cast<OdUInt8>(image->fade()));
    if (out.version() >= OdDb::vAC24) {
        out.data.b(image->isClipInverted());
    }
    // The record always holds a boundary: an image without a usable one of its own (none, or fewer
    // points than a rectangle or a polygon takes) is written with the whole image's rectangle,
    // which shows the same.
    const OdGePoint2dArray& own = image->clipBoundary();
    const bool usable = own.size() >= (image->clipBoundaryType() == OdDbRasterImage::kRect ? 2u : 3u)
        && image->clipBoundaryType() != OdDbRasterImage::kInvalid;
    const OdGePoint2dArray boundary = usable ? own : image->imageFrame();
    if (!usable || (image->clipBoundaryType() == OdDbRasterImage::kRect && boundary.size() == 2)) {
        out.data.bs(1);
        out.data.rd2(boundary[0]);
        out.data.rd2(boundary[1]);
    } else {
        out.data.bs(2);
        out.data.bl(static_cast<OdInt32>(boundary.size()));
        for (const OdGePoint2d& p : boundary) {
            out.data.rd2(p);
        }
    }
    out.ref(kDwgHardPointer, image->imageDefId());
    out.ref(kDwgHardOwner, image->reactorId());
}

// --- Tables ----------------------------------------------------------------------------------

// A table: the block reference part, then the table's own data as read (the plan writes a table
// only into the version its data came from).
void WriteTable(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbTable* table = static_cast<const OdDbTable*>(object);
    WriteInsertData(out, table, false);
    odDwgWriteOpaqueData(out, table->tableData());
}

} // namespace

const OdDwgWriterType OdDwgEntityOut::kTypes[] = {
    { &OdDbText::desc, "TEXT", &WriteText },
    { &OdDbAttribute::desc, "ATTRIB", &WriteAttribute },
    { &OdDbAttributeDefinition::desc, "ATTDEF", &WriteAttributeDefinition },
    { &OdDbBlockBegin::desc, "BLOCK", &WriteBlockBegin },
    { &OdDbBlockEnd::desc, "ENDBLK", &WriteNothing },
    { &OdDbSequenceEnd::desc, "SEQEND", &WriteNothing },
    { &OdDbBlockReference::desc, "INSERT", &WriteInsert },
    { &OdDbMInsertBlock::desc, "MINSERT", &WriteMInsert },
    { &OdDb2dVertex::desc, "VERTEX_2D", &WriteVertex2d },
    { &OdDb3dPolylineVertex::desc, "VERTEX_3D", &WriteVertex3d },
    { &OdDbPolygonMeshVertex::desc, "VERTEX_MESH", &WriteVertex3d },
    { &OdDbPolyFaceMeshVertex::desc, "VERTEX_PFACE", &WriteVertex3d },
    { &OdDbFaceRecord::desc, "VERTEX_PFACE_FACE", &WriteFaceRecord },
    { &OdDb2dPolyline::desc, "POLYLINE_2D", &WritePolyline2d },
    { &OdDb3dPolyline::desc, "POLYLINE_3D", &WritePolyline3d },
    { &OdDbArc::desc, "ARC", &WriteArc },
    { &OdDbCircle::desc, "CIRCLE", &WriteCircle },
    { &OdDbLine::desc, "LINE", &WriteLine },
    { &OdDbOrdinateDimension::desc, "DIMENSION_ORDINATE", &WriteOrdinate },
    { &OdDbRotatedDimension::desc, "DIMENSION_LINEAR", &WriteLinear },
    { &OdDbAlignedDimension::desc, "DIMENSION_ALIGNED", &WriteAligned },
    { &OdDb3PointAngularDimension::desc, "DIMENSION_ANG_3PT", &WriteAngular3Pt },
    { &OdDb2LineAngularDimension::desc, "DIMENSION_ANG_2LN", &WriteAngular2Line },
    { &OdDbRadialDimension::desc, "DIMENSION_RADIUS", &WriteRadial },
    { &OdDbDiametricDimension::desc, "DIMENSION_DIAMETER", &WriteDiametric },
    { &OdDbPoint::desc, "POINT", &WritePoint },
    { &OdDbFace::desc, "3DFACE", &WriteFace },
    { &OdDbPolyFaceMesh::desc, "POLYLINE_PFACE", &WritePolyFaceMesh },
    { &OdDbPolygonMesh::desc, "POLYLINE_MESH", &WritePolygonMesh },
    { &OdDbSolid::desc, "SOLID", &WriteQuad },
    { &OdDbTrace::desc, "TRACE", &WriteQuad },
    { &OdDbShape::desc, "SHAPE", &WriteShape },
    { &OdDbViewport::desc, "VIEWPORT", &WriteViewport },
    { &OdDbEllipse::desc, "ELLIPSE", &WriteEllipse },
    { &OdDbSpline::desc, "SPLINE", &WriteSpline },
    { &OdDbRay::desc, "RAY", &WriteRay },
    { &OdDbXline::desc, "XLINE", &WriteRay },
    { &OdDbMText::desc, "MTEXT", &WriteMText },
    { &OdDbLeader::desc, "LEADER", &WriteLeader },
    { &OdDbFcf::desc, "TOLERANCE", &WriteTolerance },
    { &OdDbMline::desc, "MLINE", &WriteMline },
    { &OdDbPolyline::desc, "LWPOLYLINE_FIXED", &WriteLwPolyline },
    { &OdDbHatch::desc, "HATCH_FIXED", &odDwgWriteHatch },
    { &OdDbRasterImage::desc, "IMAGE", &WriteImage },
    { &OdDbWipeout::desc, "WIPEOUT", &WriteImage },
    { &OdDbArcDimension::desc, "ARC_DIMENSION", &WriteArcDimension },
    { &OdDbRadialDimensionLarge::desc, "LARGE_RADIAL_DIMENSION", &WriteLargeRadial },
    { &OdDbHelix::desc, "HELIX", &WriteHelix },
    { &OdDbTable::desc, "ACAD_TABLE", &WriteTable },
};
const std::size_t OdDwgEntityOut::kTypeCount = sizeof(kTypes) / sizeof(kTypes[0]);

void odDwgWriteLwPolylineFields(OdDwgBitWriter& data, const OdDbPolyline* pline)
{
    const OdDb::DwgVersion v = data.version();
    const unsigned points = pline->numVerts();
    const bool bulges = pline->hasBulges();
    const bool ids = v >= OdDb::vAC24 && pline->hasVertexIdentifiers();
    const bool widths = pline->hasVertexWidths();
    const OdGeVector3d normal = pline->normal();
    const bool zNormal = normal.x == 0.0 && normal.y == 0.0 && normal.z == 1.0;
    unsigned flags = 0;
    flags |= pline->getConstantWidth() != 0.0 ? 4 : 0;
    flags |= pline->elevation() != 0.0 ? 8 : 0;
    flags |= pline->thickness() != 0.0 ? 2 : 0;
    flags |= !zNormal ? 1 : 0;
    flags |= bulges ? 16 : 0;
    flags |= ids ? 1024 : 0;
    flags |= widths ? 32 : 0;
    flags |= pline->isClosed() ? 512 : 0;
    flags |= pline->hasPlinegen() ? 256 : 0;
    data.bs(static_cast<OdInt16>(flags));
    if ((flags & 4) != 0) {
        data.bd(pline->getConstantWidth());
    }
    if ((flags & 8) != 0) {
        data.bd(pline->elevation());
    }
    if ((flags & 2) != 0) {
        data.bd(pline->thickness());
    }
    if ((flags & 1) != 0) {
        data.bd3(normal);
    }
    data.bl(static_cast<OdInt32>(points));
    if (bulges) {
        data.bl(static_cast<OdInt32>(points));
    }
    if (ids) {
        data.bl(static_cast<OdInt32>(points));
    }
    if (widths) {
        data.bl(static_cast<OdInt32>(points));
    }
    OdGePoint2d previous;
    for (unsigned i = 0; i < points; ++i) {
        OdGePoint2d p;
        pline->getPointAt(i, p);
        if (v <= OdDb::vAC14 || i == 0) {
            data.rd2(p);
        } else {
            data.dd(p.x, previous.x);
            data.dd(p.y, previous.y);
        }
        previous = p;
    }
    if (bulges) {
        for (unsigned i = 0; i < points; ++i) {
            data.bd(pline->getBulgeAt(i));
        }
    }
    if (ids) {
        for (unsigned i = 0; i < points; ++i) {
            data.bl(pline->getVertexIdentifierAt(i));
        }
    }
    if (widths) {
        for (unsigned i = 0; i < points; ++i) {
            double s = 0.0;
            double e = 0.0;
            pline->getWidthsAt(i, s, e);
            data.bd(s);
            data.bd(e);
        }
    }
}
