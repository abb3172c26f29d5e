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
#include "kit/db/OdDbTable.h"
#include "kit/db/OdDbText.h"
#include "kit/db/OdDbTrace.h"
#include "kit/db/OdDbViewport.h"
#include "kit/db/OdDbWipeout.h"
#include "kit/db/OdDbXline.h"
#include "kit/db/OdDbWritePlan.h"
#include "kit/dwg/OdDwgCurveRecords.h"
#include "kit/dwg/OdDwgObjectOut.h"
#include "kit/dwg/OdDwgObjectWriters.h"
#include "kit/dwg/OdDwgOwnedList.h"
#include "kit/dwg/OdDwgLeaderRecords.h"
#include "kit/dwg/OdDwgPolylineRecords.h"
#include "kit/dwg/OdDwgSplineRecords.h"

#include <cmath>
#include <cstring>

namespace {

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
    const OdDwgOwnedList owned = odDwgOwnedList(out, ref);
    out.data.bd3(ref->position());
    WriteInsertScale(out, ref->scaleFactors());
    out.data.bd(ref->rotation());
    out.data.bd3(ref->normal());
    const bool hasAttributes = !owned.members.empty();
    out.data.b(hasAttributes);
    // The count of owned attributes follows only when there are attributes.
    if (v >= OdDb::vAC18 && hasAttributes) {
        out.data.bl(static_cast<OdInt32>(owned.members.size()));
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
        odDwgWriteOwnedRefs(out, owned);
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
    { &OdDb2dVertex::desc, "VERTEX_2D", &OdDwgPolylineRecords::writeVertex2d },
    { &OdDb3dPolylineVertex::desc, "VERTEX_3D", &OdDwgPolylineRecords::writeVertex3d },
    { &OdDbPolygonMeshVertex::desc, "VERTEX_MESH", &OdDwgPolylineRecords::writeVertex3d },
    { &OdDbPolyFaceMeshVertex::desc, "VERTEX_PFACE", &OdDwgPolylineRecords::writeVertex3d },
    { &OdDbFaceRecord::desc, "VERTEX_PFACE_FACE", &OdDwgPolylineRecords::writeFaceRecord },
    { &OdDb2dPolyline::desc, "POLYLINE_2D", &OdDwgPolylineRecords::writePolyline2d },
    { &OdDb3dPolyline::desc, "POLYLINE_3D", &OdDwgPolylineRecords::writePolyline3d },
    { &OdDbArc::desc, "ARC", &OdDwgCurveRecords::writeArc },
    { &OdDbCircle::desc, "CIRCLE", &OdDwgCurveRecords::writeCircle },
    { &OdDbLine::desc, "LINE", &OdDwgCurveRecords::writeLine },
    { &OdDbOrdinateDimension::desc, "DIMENSION_ORDINATE", &WriteOrdinate },
    { &OdDbRotatedDimension::desc, "DIMENSION_LINEAR", &WriteLinear },
    { &OdDbAlignedDimension::desc, "DIMENSION_ALIGNED", &WriteAligned },
    { &OdDb3PointAngularDimension::desc, "DIMENSION_ANG_3PT", &WriteAngular3Pt },
    { &OdDb2LineAngularDimension::desc, "DIMENSION_ANG_2LN", &WriteAngular2Line },
    { &OdDbRadialDimension::desc, "DIMENSION_RADIUS", &WriteRadial },
    { &OdDbDiametricDimension::desc, "DIMENSION_DIAMETER", &WriteDiametric },
    { &OdDbPoint::desc, "POINT", &OdDwgCurveRecords::writePoint },
    { &OdDbFace::desc, "3DFACE", &OdDwgCurveRecords::writeFace },
    { &OdDbPolyFaceMesh::desc, "POLYLINE_PFACE", &OdDwgPolylineRecords::writePolyFaceMesh },
    { &OdDbPolygonMesh::desc, "POLYLINE_MESH", &OdDwgPolylineRecords::writePolygonMesh },
    { &OdDbSolid::desc, "SOLID", &OdDwgCurveRecords::writeQuad },
    { &OdDbTrace::desc, "TRACE", &OdDwgCurveRecords::writeQuad },
    { &OdDbShape::desc, "SHAPE", &OdDwgCurveRecords::writeShape },
    { &OdDbViewport::desc, "VIEWPORT", &WriteViewport },
    { &OdDbEllipse::desc, "ELLIPSE", &OdDwgCurveRecords::writeEllipse },
    { &OdDbSpline::desc, "SPLINE", &OdDwgSplineRecords::writeSpline },
    { &OdDbRay::desc, "RAY", &OdDwgCurveRecords::writeRay },
    { &OdDbXline::desc, "XLINE", &OdDwgCurveRecords::writeRay },
    { &OdDbMText::desc, "MTEXT", &WriteMText },
    { &OdDbLeader::desc, "LEADER", &OdDwgLeaderRecords::writeLeader },
    { &OdDbFcf::desc, "TOLERANCE", &WriteTolerance },
    { &OdDbMline::desc, "MLINE", &OdDwgPolylineRecords::writeMline },
    { &OdDbPolyline::desc, "LWPOLYLINE_FIXED", &OdDwgPolylineRecords::writeLwPolyline },
    { &OdDbHatch::desc, "HATCH_FIXED", &odDwgWriteHatch },
    { &OdDbRasterImage::desc, "IMAGE", &WriteImage },
    { &OdDbWipeout::desc, "WIPEOUT", &WriteImage },
    { &OdDbArcDimension::desc, "ARC_DIMENSION", &WriteArcDimension },
    { &OdDbRadialDimensionLarge::desc, "LARGE_RADIAL_DIMENSION", &WriteLargeRadial },
    { &OdDbHelix::desc, "HELIX", &OdDwgSplineRecords::writeHelix },
    { &OdDbTable::desc, "ACAD_TABLE", &WriteTable },
};
const std::size_t OdDwgEntityOut::kTypeCount = sizeof(kTypes) / sizeof(kTypes[0]);
