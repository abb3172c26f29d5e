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
#include "kit/dwg/OdDwgBlockRecords.h"
#include "kit/dwg/OdDwgCurveRecords.h"
#include "kit/dwg/OdDwgLeaderRecords.h"
#include "kit/dwg/OdDwgPolylineRecords.h"
#include "kit/dwg/OdDwgSplineRecords.h"
#include "kit/dwg/OdDwgTextRecords.h"
#include "kit/dwg/OdDwgObjectOut.h"
#include "kit/dwg/OdDwgObjectWriters.h"

#include <cmath>
#include <cstring>

namespace {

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
    OdDwgBlockRecords::writeInsert(out, table);
    odDwgWriteOpaqueData(out, table->tableData());
}

} // namespace

const OdDwgWriterType OdDwgEntityOut::kTypes[] = {
    { &OdDbText::desc, "TEXT", &OdDwgTextRecords::writeText },
    { &OdDbAttribute::desc, "ATTRIB", &OdDwgTextRecords::writeAttribute },
    { &OdDbAttributeDefinition::desc, "ATTDEF", &OdDwgTextRecords::writeAttributeDefinition },
    { &OdDbBlockBegin::desc, "BLOCK", &OdDwgBlockRecords::writeBlockBegin },
    { &OdDbBlockEnd::desc, "ENDBLK", &OdDwgBlockRecords::writeNothing },
    { &OdDbSequenceEnd::desc, "SEQEND", &OdDwgBlockRecords::writeNothing },
    { &OdDbBlockReference::desc, "INSERT", &OdDwgBlockRecords::writeInsert },
    { &OdDbMInsertBlock::desc, "MINSERT", &OdDwgBlockRecords::writeMInsert },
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
    { &OdDbMText::desc, "MTEXT", &OdDwgTextRecords::writeMText },
    { &OdDbLeader::desc, "LEADER", &OdDwgLeaderRecords::writeLeader },
    { &OdDbFcf::desc, "TOLERANCE", &OdDwgTextRecords::writeTolerance },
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
