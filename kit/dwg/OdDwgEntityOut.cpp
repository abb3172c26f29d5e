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
#include "kit/dwg/OdDwgDimensionRecords.h"
#include "kit/dwg/OdDwgImageRecords.h"
#include "kit/dwg/OdDwgOwnedEntities.h"
#include "kit/dwg/OdDwgTextRecords.h"
#include "kit/dwg/OdDwgObjectOut.h"
#include "kit/dwg/OdDwgObjectWriters.h"
#include "kit/dwg/OdDwgTableEntityRecords.h"
#include "kit/dwg/OdDwgViewportRecords.h"

#include <cmath>
#include <cstring>

namespace {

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
    const OdDwgOwnedList owned = odDwgOwnedList(out, pline);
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
    odDwgWriteOwnedCount(out, owned);
    odDwgWriteOwnedEntities(out, owned);
}

void WritePolyline3d(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDb3dPolyline* pline = static_cast<const OdDb3dPolyline*>(object);
    const OdDwgOwnedList owned = odDwgOwnedList(out, pline);
    unsigned splineFlags = 0;
    if (pline->polyType() == OdDb::k3dQuadSplinePoly) {
        splineFlags = 1;
    } else if (pline->polyType() == OdDb::k3dCubicSplinePoly) {
        splineFlags = 2;
    }
    out.data.rc(static_cast<OdUInt8>(splineFlags));
    out.data.rc(pline->isClosed() ? 1 : 0);
    odDwgWriteOwnedCount(out, owned);
    odDwgWriteOwnedEntities(out, owned);
}

void WritePolyFaceMesh(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbPolyFaceMesh* mesh = static_cast<const OdDbPolyFaceMesh*>(object);
    const OdDwgOwnedList owned = odDwgOwnedList(out, mesh);
    out.data.bs(static_cast<OdInt16>(mesh->numVertices()));
    out.data.bs(static_cast<OdInt16>(mesh->numFaces()));
    odDwgWriteOwnedCount(out, owned);
    odDwgWriteOwnedEntities(out, owned);
}

void WritePolygonMesh(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbPolygonMesh* mesh = static_cast<const OdDbPolygonMesh*>(object);
    const OdDwgOwnedList owned = odDwgOwnedList(out, mesh);
    const bool smooth = mesh->polyMeshType() != OdDb::kSimpleMesh;
    const int flags = 16 | (mesh->isMClosed() ? 1 : 0) | (mesh->isNClosed() ? 32 : 0) | (smooth ? 4 : 0);
    out.data.bs(static_cast<OdInt16>(flags));
    out.data.bs(static_cast<OdInt16>(smooth ? mesh->polyMeshType() : 0));
    out.data.bs(mesh->mSize());
    out.data.bs(mesh->nSize());
    out.data.bs(mesh->mSurfaceDensity());
    out.data.bs(mesh->nSurfaceDensity());
    odDwgWriteOwnedCount(out, owned);
    odDwgWriteOwnedEntities(out, owned);
}

void WriteLwPolyline(OdDwgObjectOut& out, const OdDbObject* object)
{
    odDwgWriteLwPolylineFields(out.data, static_cast<const OdDbPolyline*>(object));
}

// --- Curves ----------------------------------------------------------------------------------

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

// --- Viewports, texts, leaders -----------------------------------------------------------------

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
    { &OdDb2dVertex::desc, "VERTEX_2D", &WriteVertex2d },
    { &OdDb3dPolylineVertex::desc, "VERTEX_3D", &WriteVertex3d },
    { &OdDbPolygonMeshVertex::desc, "VERTEX_MESH", &WriteVertex3d },
    { &OdDbPolyFaceMeshVertex::desc, "VERTEX_PFACE", &WriteVertex3d },
    { &OdDbFaceRecord::desc, "VERTEX_PFACE_FACE", &WriteFaceRecord },
    { &OdDb2dPolyline::desc, "POLYLINE_2D", &WritePolyline2d },
    { &OdDb3dPolyline::desc, "POLYLINE_3D", &WritePolyline3d },
    { &OdDbArc::desc, "ARC", &OdDwgCurveRecords::writeArc },
    { &OdDbCircle::desc, "CIRCLE", &OdDwgCurveRecords::writeCircle },
    { &OdDbLine::desc, "LINE", &OdDwgCurveRecords::writeLine },
    { &OdDbOrdinateDimension::desc, "DIMENSION_ORDINATE", &OdDwgDimensionRecords::writeOrdinate },
    { &OdDbRotatedDimension::desc, "DIMENSION_LINEAR", &OdDwgDimensionRecords::writeLinear },
    { &OdDbAlignedDimension::desc, "DIMENSION_ALIGNED", &OdDwgDimensionRecords::writeAligned },
    { &OdDb3PointAngularDimension::desc, "DIMENSION_ANG_3PT", &OdDwgDimensionRecords::writeAngular3Pt },
    { &OdDb2LineAngularDimension::desc, "DIMENSION_ANG_2LN", &OdDwgDimensionRecords::writeAngular2Line },
    { &OdDbRadialDimension::desc, "DIMENSION_RADIUS", &OdDwgDimensionRecords::writeRadial },
    { &OdDbDiametricDimension::desc, "DIMENSION_DIAMETER", &OdDwgDimensionRecords::writeDiametric },
    { &OdDbPoint::desc, "POINT", &OdDwgCurveRecords::writePoint },
    { &OdDbFace::desc, "3DFACE", &OdDwgCurveRecords::writeFace },
    { &OdDbPolyFaceMesh::desc, "POLYLINE_PFACE", &WritePolyFaceMesh },
    { &OdDbPolygonMesh::desc, "POLYLINE_MESH", &WritePolygonMesh },
    { &OdDbSolid::desc, "SOLID", &OdDwgCurveRecords::writeQuad },
    { &OdDbTrace::desc, "TRACE", &OdDwgCurveRecords::writeQuad },
    { &OdDbShape::desc, "SHAPE", &OdDwgCurveRecords::writeShape },
    { &OdDbViewport::desc, "VIEWPORT", &OdDwgViewportRecords::writeViewport },
    { &OdDbEllipse::desc, "ELLIPSE", &OdDwgCurveRecords::writeEllipse },
    { &OdDbSpline::desc, "SPLINE", &WriteSpline },
    { &OdDbRay::desc, "RAY", &OdDwgCurveRecords::writeRay },
    { &OdDbXline::desc, "XLINE", &OdDwgCurveRecords::writeRay },
    { &OdDbMText::desc, "MTEXT", &OdDwgTextRecords::writeMText },
    { &OdDbLeader::desc, "LEADER", &WriteLeader },
    { &OdDbFcf::desc, "TOLERANCE", &OdDwgTextRecords::writeTolerance },
    { &OdDbMline::desc, "MLINE", &WriteMline },
    { &OdDbPolyline::desc, "LWPOLYLINE_FIXED", &WriteLwPolyline },
    { &OdDbHatch::desc, "HATCH_FIXED", &odDwgWriteHatch },
    { &OdDbRasterImage::desc, "IMAGE", &OdDwgImageRecords::writeImage },
    { &OdDbWipeout::desc, "WIPEOUT", &OdDwgImageRecords::writeImage },
    { &OdDbArcDimension::desc, "ARC_DIMENSION", &OdDwgDimensionRecords::writeArcDimension },
    { &OdDbRadialDimensionLarge::desc, "LARGE_RADIAL_DIMENSION", &OdDwgDimensionRecords::writeLargeRadial },
    { &OdDbHelix::desc, "HELIX", &WriteHelix },
    { &OdDbTable::desc, "ACAD_TABLE", &OdDwgTableEntityRecords::writeTable },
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
