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
#include "kit/dwg/OdDwgBlockRecords.h"
#include "kit/dwg/OdDwgCurveRecords.h"
#include "kit/dwg/OdDwgLeaderRecords.h"
#include "kit/dwg/OdDwgPolylineRecords.h"
#include "kit/dwg/OdDwgSplineRecords.h"
#include "kit/dwg/OdDwgTextRecords.h"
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
    OdDwgBlockRecords::readInsert(in, table);
    // The rest is the table's own data, kept for the writer.
    OdDbOpaqueData data;
    data.dwgVersion = v;
    in.takeRestOfData(data.dwgData, data.dwgDataBits);
    in.takeRestOfReferences(data.dwgReferences);
    table->setTableData(data);
}

} // namespace

const OdDwgObjectType OdDwgEntityFields::kTypes[] = {
    { 1, "TEXT", true, &Make<OdDbText>, &OdDwgTextRecords::readText },
    { 2, "ATTRIB", true, &Make<OdDbAttribute>, &OdDwgTextRecords::readAttribute },
    { 3, "ATTDEF", true, &Make<OdDbAttributeDefinition>, &OdDwgTextRecords::readAttributeDefinition },
    { 4, "BLOCK", true, &Make<OdDbBlockBegin>, &OdDwgBlockRecords::readBlockBegin },
    { 5, "ENDBLK", true, &Make<OdDbBlockEnd>, &OdDwgBlockRecords::readNothing },
    { 6, "SEQEND", true, &Make<OdDbSequenceEnd>, &OdDwgBlockRecords::readNothing },
    { 7, "INSERT", true, &Make<OdDbBlockReference>, &OdDwgBlockRecords::readInsert },
    { 8, "MINSERT", true, &Make<OdDbMInsertBlock>, &OdDwgBlockRecords::readMInsert },
    { 10, "VERTEX_2D", true, &Make<OdDb2dVertex>, &OdDwgPolylineRecords::readVertex2d },
    { 11, "VERTEX_3D", true, &Make<OdDb3dPolylineVertex>, &OdDwgPolylineRecords::readVertex3d },
    { 12, "VERTEX_MESH", true, &Make<OdDbPolygonMeshVertex>, &OdDwgPolylineRecords::readVertex3d },
    { 13, "VERTEX_PFACE", true, &Make<OdDbPolyFaceMeshVertex>, &OdDwgPolylineRecords::readVertex3d },
    { 14, "VERTEX_PFACE_FACE", true, &Make<OdDbFaceRecord>, &OdDwgPolylineRecords::readFaceRecord },
    { 15, "POLYLINE_2D", true, &Make<OdDb2dPolyline>, &OdDwgPolylineRecords::readPolyline2d },
    { 16, "POLYLINE_3D", true, &Make<OdDb3dPolyline>, &OdDwgPolylineRecords::readPolyline3d },
    { 17, "ARC", true, &Make<OdDbArc>, &OdDwgCurveRecords::readArc },
    { 18, "CIRCLE", true, &Make<OdDbCircle>, &OdDwgCurveRecords::readCircle },
    { 19, "LINE", true, &Make<OdDbLine>, &OdDwgCurveRecords::readLine },
    { 20, "DIMENSION_ORDINATE", true, &Make<OdDbOrdinateDimension>, &ReadOrdinate },
    { 21, "DIMENSION_LINEAR", true, &Make<OdDbRotatedDimension>, &ReadLinear },
    { 22, "DIMENSION_ALIGNED", true, &Make<OdDbAlignedDimension>, &ReadAligned },
    { 23, "DIMENSION_ANG_3PT", true, &Make<OdDb3PointAngularDimension>, &ReadAngular3Pt },
    { 24, "DIMENSION_ANG_2LN", true, &Make<OdDb2LineAngularDimension>, &ReadAngular2Line },
    { 25, "DIMENSION_RADIUS", true, &Make<OdDbRadialDimension>, &ReadRadial },
    { 26, "DIMENSION_DIAMETER", true, &Make<OdDbDiametricDimension>, &ReadDiametric },
    { 27, "POINT", true, &Make<OdDbPoint>, &OdDwgCurveRecords::readPoint },
    { 28, "3DFACE", true, &Make<OdDbFace>, &OdDwgCurveRecords::readFace },
    { 29, "POLYLINE_PFACE", true, &Make<OdDbPolyFaceMesh>, &OdDwgPolylineRecords::readPolyFaceMesh },
    { 30, "POLYLINE_MESH", true, &Make<OdDbPolygonMesh>, &OdDwgPolylineRecords::readPolygonMesh },
    { 31, "SOLID", true, &Make<OdDbSolid>, &OdDwgCurveRecords::readQuad },
    { 32, "TRACE", true, &Make<OdDbTrace>, &OdDwgCurveRecords::readQuad },
    { 33, "SHAPE", true, &Make<OdDbShape>, &OdDwgCurveRecords::readShape },
    { 34, "VIEWPORT", true, &Make<OdDbViewport>, &ReadViewport },
    { 35, "ELLIPSE", true, &Make<OdDbEllipse>, &OdDwgCurveRecords::readEllipse },
    { 36, "SPLINE", true, &Make<OdDbSpline>, &OdDwgSplineRecords::readSpline },
    { 37, "REGION", true, &Make<OdDbRegion>, nullptr },
    { 38, "3DSOLID", true, &Make<OdDb3dSolid>, nullptr },
    { 39, "BODY", true, &Make<OdDbBody>, nullptr },
    { 40, "RAY", true, &Make<OdDbRay>, &OdDwgCurveRecords::readRay },
    { 41, "XLINE", true, &Make<OdDbXline>, &OdDwgCurveRecords::readRay },
    { 44, "MTEXT", true, &Make<OdDbMText>, &OdDwgTextRecords::readMText },
    { 45, "LEADER", true, &Make<OdDbLeader>, &OdDwgLeaderRecords::readLeader },
    { 46, "TOLERANCE", true, &Make<OdDbFcf>, &OdDwgTextRecords::readTolerance },
    { 47, "MLINE", true, &Make<OdDbMline>, &OdDwgPolylineRecords::readMline },
    { 0x4A, "OLE2FRAME", true, &Make<OdDbOle2Frame>, nullptr },
    { 0x4D, "LWPOLYLINE_FIXED", true, &Make<OdDbPolyline>, &OdDwgPolylineRecords::readLwPolyline },
    { 0x4E, "HATCH_FIXED", true, &Make<OdDbHatch>, &odDwgReadHatch },
    { 0, "LWPOLYLINE", true, &Make<OdDbPolyline>, &OdDwgPolylineRecords::readLwPolyline },
    { 0, "HATCH", true, &Make<OdDbHatch>, &odDwgReadHatch },
    { 0, "IMAGE", true, &Make<OdDbRasterImage>, &ReadImage },
    { 0, "WIPEOUT", true, &Make<OdDbWipeout>, &ReadImage },
    { 0, "ARC_DIMENSION", true, &Make<OdDbArcDimension>, &ReadArcDimension },
    { 0, "LARGE_RADIAL_DIMENSION", true, &Make<OdDbRadialDimensionLarge>, &ReadLargeRadial },
    { 0, "HELIX", true, &Make<OdDbHelix>, &OdDwgSplineRecords::readHelix },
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
