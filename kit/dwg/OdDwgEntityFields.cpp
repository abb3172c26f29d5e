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
#include "kit/dwg/OdDwgDimensionRecords.h"
#include "kit/dwg/OdDwgImageRecords.h"
#include "kit/dwg/OdDwgOwnedEntities.h"
#include "kit/dwg/OdDwgTextRecords.h"
#include "kit/dwg/OdDwgObjectTypes.h"
#include "kit/dwg/OdDwgReadContext.h"
#include "kit/dwg/OdDwgTableEntityRecords.h"
#include "kit/dwg/OdDwgViewportRecords.h"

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
    odDwgReadOwnedEntities(in, owned);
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
    odDwgReadOwnedEntities(in, owned);
}

void ReadPolyFaceMesh(OdDwgObjectIn& in, OdDbObject*)
{
    in.data.bs(); // vertices (counted as they are appended)
    in.data.bs(); // faces
    OdUInt32 owned = 0;
    if (in.version() >= OdDb::vAC18) {
        owned = in.refCount(in.data.bl());
    }
    odDwgReadOwnedEntities(in, owned);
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
    odDwgReadOwnedEntities(in, owned);
}

void ReadLwPolyline(OdDwgObjectIn& in, OdDbObject* object)
{
    odDwgReadLwPolylineFields(in.data, static_cast<OdDbPolyline*>(object));
}

// --- Curves ----------------------------------------------------------------------------------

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

// --- Viewports, texts, leaders -----------------------------------------------------------------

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
    { 10, "VERTEX_2D", true, &Make<OdDb2dVertex>, &ReadVertex2d },
    { 11, "VERTEX_3D", true, &Make<OdDb3dPolylineVertex>, &ReadVertex3d },
    { 12, "VERTEX_MESH", true, &Make<OdDbPolygonMeshVertex>, &ReadVertex3d },
    { 13, "VERTEX_PFACE", true, &Make<OdDbPolyFaceMeshVertex>, &ReadVertex3d },
    { 14, "VERTEX_PFACE_FACE", true, &Make<OdDbFaceRecord>, &ReadFaceRecord },
    { 15, "POLYLINE_2D", true, &Make<OdDb2dPolyline>, &ReadPolyline2d },
    { 16, "POLYLINE_3D", true, &Make<OdDb3dPolyline>, &ReadPolyline3d },
    { 17, "ARC", true, &Make<OdDbArc>, &OdDwgCurveRecords::readArc },
    { 18, "CIRCLE", true, &Make<OdDbCircle>, &OdDwgCurveRecords::readCircle },
    { 19, "LINE", true, &Make<OdDbLine>, &OdDwgCurveRecords::readLine },
    { 20, "DIMENSION_ORDINATE", true, &Make<OdDbOrdinateDimension>, &OdDwgDimensionRecords::readOrdinate },
    { 21, "DIMENSION_LINEAR", true, &Make<OdDbRotatedDimension>, &OdDwgDimensionRecords::readLinear },
    { 22, "DIMENSION_ALIGNED", true, &Make<OdDbAlignedDimension>, &OdDwgDimensionRecords::readAligned },
    { 23, "DIMENSION_ANG_3PT", true, &Make<OdDb3PointAngularDimension>, &OdDwgDimensionRecords::readAngular3Pt },
    { 24, "DIMENSION_ANG_2LN", true, &Make<OdDb2LineAngularDimension>, &OdDwgDimensionRecords::readAngular2Line },
    { 25, "DIMENSION_RADIUS", true, &Make<OdDbRadialDimension>, &OdDwgDimensionRecords::readRadial },
    { 26, "DIMENSION_DIAMETER", true, &Make<OdDbDiametricDimension>, &OdDwgDimensionRecords::readDiametric },
    { 27, "POINT", true, &Make<OdDbPoint>, &OdDwgCurveRecords::readPoint },
    { 28, "3DFACE", true, &Make<OdDbFace>, &OdDwgCurveRecords::readFace },
    { 29, "POLYLINE_PFACE", true, &Make<OdDbPolyFaceMesh>, &ReadPolyFaceMesh },
    { 30, "POLYLINE_MESH", true, &Make<OdDbPolygonMesh>, &ReadPolygonMesh },
    { 31, "SOLID", true, &Make<OdDbSolid>, &OdDwgCurveRecords::readQuad },
    { 32, "TRACE", true, &Make<OdDbTrace>, &OdDwgCurveRecords::readQuad },
    { 33, "SHAPE", true, &Make<OdDbShape>, &OdDwgCurveRecords::readShape },
    { 34, "VIEWPORT", true, &Make<OdDbViewport>, &OdDwgViewportRecords::readViewport },
    { 35, "ELLIPSE", true, &Make<OdDbEllipse>, &OdDwgCurveRecords::readEllipse },
    { 36, "SPLINE", true, &Make<OdDbSpline>, &ReadSpline },
    { 37, "REGION", true, &Make<OdDbRegion>, nullptr },
    { 38, "3DSOLID", true, &Make<OdDb3dSolid>, nullptr },
    { 39, "BODY", true, &Make<OdDbBody>, nullptr },
    { 40, "RAY", true, &Make<OdDbRay>, &OdDwgCurveRecords::readRay },
    { 41, "XLINE", true, &Make<OdDbXline>, &OdDwgCurveRecords::readRay },
    { 44, "MTEXT", true, &Make<OdDbMText>, &OdDwgTextRecords::readMText },
    { 45, "LEADER", true, &Make<OdDbLeader>, &ReadLeader },
    { 46, "TOLERANCE", true, &Make<OdDbFcf>, &OdDwgTextRecords::readTolerance },
    { 47, "MLINE", true, &Make<OdDbMline>, &ReadMline },
    { 0x4A, "OLE2FRAME", true, &Make<OdDbOle2Frame>, nullptr },
    { 0x4D, "LWPOLYLINE_FIXED", true, &Make<OdDbPolyline>, &ReadLwPolyline },
    { 0x4E, "HATCH_FIXED", true, &Make<OdDbHatch>, &odDwgReadHatch },
    { 0, "LWPOLYLINE", true, &Make<OdDbPolyline>, &ReadLwPolyline },
    { 0, "HATCH", true, &Make<OdDbHatch>, &odDwgReadHatch },
    { 0, "IMAGE", true, &Make<OdDbRasterImage>, &OdDwgImageRecords::readImage },
    { 0, "WIPEOUT", true, &Make<OdDbWipeout>, &OdDwgImageRecords::readImage },
    { 0, "ARC_DIMENSION", true, &Make<OdDbArcDimension>, &OdDwgDimensionRecords::readArcDimension },
    { 0, "LARGE_RADIAL_DIMENSION", true, &Make<OdDbRadialDimensionLarge>, &OdDwgDimensionRecords::readLargeRadial },
    { 0, "HELIX", true, &Make<OdDbHelix>, &ReadHelix },
    { 0, "ACAD_TABLE", true, &Make<OdDbTable>, &OdDwgTableEntityRecords::readTable },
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
