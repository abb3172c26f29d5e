/*
 * Turns the DXF groups of one curve-like record into setter calls on an entity that already
 * exists. Plain groups go through OdDxfFieldReader and the class's own field list; repeated or
 * context-dependent groups are walked by hand, in file order, into local variables and applied
 * once the walk is over. Entities with a fixed class are cast with static_cast, so the caller must
 * pair record and entity correctly, while polyline() and vertex() test the class at run time and
 * do nothing for one they don't know. A polyline has to be filled before its 2D vertices, because
 * these read its default widths. Declared counts are only checked against what was gathered; the
 * gathered data is what gets stored.
 */
#include "kit/dxf/OdDxfCurveFields.h"

#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDb2dVertex.h"
#include "kit/db/OdDb3dPolyline.h"
#include "kit/db/OdDb3dPolylineVertex.h"
#include "kit/db/OdDbArc.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbEllipse.h"
#include "kit/db/OdDbFace.h"
#include "kit/db/OdDbFaceRecord.h"
#include "kit/db/OdDbHelix.h"
#include "kit/db/OdDbLeader.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbMline.h"
#include "kit/db/OdDbPoint.h"
#include "kit/db/OdDbPolyFaceMesh.h"
#include "kit/db/OdDbPolyFaceMeshVertex.h"
#include "kit/db/OdDbPolygonMesh.h"
#include "kit/db/OdDbPolygonMeshVertex.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/db/OdDbRay.h"
#include "kit/db/OdDbSolid.h"
#include "kit/db/OdDbTrace.h"
#include "kit/db/OdDbXline.h"
#include "kit/dxf/OdDxfFieldReader.h"
#include "kit/dxf/OdDxfFields.h"
#include "kit/dxf/OdDxfReadContext.h"

#include <vector>

namespace {

// Reads the NURBS and fit data of a spline from the groups [begin, end).
void ReadSpline(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbSpline* spline, std::size_t begin, std::size_t end)
{
    const auto& d = f.data();
    std::int64_t flags = 0;
    // These values stand when the file omits a group: a cubic curve, tolerances of 1e-10 for knots
    // and control points, and a fit tolerance of 0.
    int degree = 3;
    double knotTol = 1e-10;
    double controlTol = 1e-10;
    double fitTol = 0.0;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    bool hasNormal = false;
    OdGeVector3d startTangent;
    OdGeVector3d endTangent;
    OdGeDoubleArray knots;
    OdGeDoubleArray weights;
    OdGePoint3dArray controlPoints;
    OdGePoint3dArray fitPoints;
    // A scalar group that comes twice keeps its last value, whereas 40, 41, 10 and 11 add one
    // array element each time. The order of groups in the file is therefore the order of knots,
    // weights and points.
    for (std::size_t i = begin; i < end; ++i) {
        const OdDxfGroup& g = d[i];
        switch (g.code) {
        case 210:
            normal = ctx.normal(f, i);
            hasNormal = true;
            break;
        case 70:
            flags = g.integer;
            break;
        case 71:
            degree = static_cast<int>(g.integer);
            break;
        case 42:
            knotTol = g.real;
            break;
        case 43:
            controlTol = g.real;
            break;
        case 44:
            fitTol = g.real;
            break;
        case 12:
            startTangent = f.vector3d(i);
            break;
        case 13:
            endTangent = f.vector3d(i);
            break;
        case 40:
            knots.append(g.real);
            break;
        case 41:
            weights.append(g.real);
            break;
        case 10:
            controlPoints.append(f.point3d(i));
            break;
        case 11:
            fitPoints.append(f.point3d(i));
            break;
        default:
            break;
        }
    }
    // The arrays are stored at the length gathered here, whatever the count groups 72, 73 and 74
    // say.
    ctx.checkCount(f, 72, knots.size(), "knots");
    ctx.checkCount(f, 73, controlPoints.size(), "control points");
    ctx.checkCount(f, 74, fitPoints.size(), "fit points");
    // Group 70 is a bit field: 1 closed, 2 periodic, 4 rational, 8 planar, 16 linear. A value of
    // 12, for instance, is 4 + 8, a rational planar spline that is open.
    const bool rational = (flags & 4) != 0;
    // Weights are kept only if the spline is flagged rational and has one weight per control
    // point. With 4 points and 3 weights the whole list is dropped with a warning and the spline
    // is stored as non-rational. Weights on a spline not flagged rational go without a warning.
    if (!rational || weights.size() != controlPoints.size()) {
        if (rational && !weights.isEmpty()) {
            ctx.warn(KvLoss::kValuesDropped, f.position(),
                "SPLINE: %u weights for %u control points; the weights are dropped", weights.size(),
                controlPoints.size());
        }
        weights.clear();
    }
    // The normal is set only if the file gave one, so the default Z axis in the local variable
    // never reaches the spline as if it had been read.
    if (hasNormal) {
        spline->setNormal(normal);
    }
    spline->setPlanarFlag((flags & 8) != 0);
    spline->setLinearFlag((flags & 16) != 0);
    // A spline of fit points alone has no control data, but its closed and periodic flags all the same.
    spline->setNurbsData(degree, rational && !weights.isEmpty(), (flags & 1) != 0, (flags & 2) != 0, controlPoints,
        knots, weights, controlTol, knotTol);
    // Fit data is added on top of the NURBS data, so a spline can carry both. The fit-point method
    // is chosen only if there are no control points to define the curve.
    if (!fitPoints.isEmpty()) {
        spline->setFitData(fitPoints, degree, fitTol, startTangent, endTangent);
        if (controlPoints.isEmpty()) {
            spline->setSplineMethod(OdDbSpline::kFitPoints);
        }
    }
    // A planar spline that gives no normal lies in the plane of its points.
    if ((flags & 8) != 0 && !hasNormal) {
        // Control points are preferred as the source of the plane; fit points serve only when
        // there are none.
        spline->setPlanarityFrom(controlPoints.isEmpty() ? fitPoints : controlPoints);
    }
}

} // namespace

void OdDxfCurveFields::line(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    OdDxfFieldReader::read(ctx, f, *static_cast<OdDbLine*>(entity), OdDbLine::dxfFields());
}

void OdDxfCurveFields::point(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    OdDxfFieldReader::read(ctx, f, *static_cast<OdDbPoint*>(entity), OdDbPoint::dxfFields());
}

void OdDxfCurveFields::circle(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    // The fields are read through the base class OdDbCircularCurve, which lets arc() reuse this
    // method for the part that it shares with a circle.
    OdDxfFieldReader::read(ctx, f, *static_cast<OdDbCircularCurve*>(entity), OdDbCircularCurve::dxfFields());
}

void OdDxfCurveFields::arc(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    // An arc is read in two passes over the same groups: first the fields shared with the circle,
    // then those of the arc itself.
    circle(ctx, f, entity);
    OdDxfFieldReader::read(ctx, f, *static_cast<OdDbArc*>(entity), OdDbArc::dxfFields());
}

void OdDxfCurveFields::ellipse(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    OdDxfFieldReader::read(ctx, f, *static_cast<OdDbEllipse*>(entity), OdDbEllipse::dxfFields());
}

void OdDxfCurveFields::quad(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    OdDbQuadEntity& quad = *static_cast<OdDbQuadEntity*>(entity);
    // The result records which fields the file really supplied. The test below needs it, since a
    // fourth corner that was given can't be told from a default one by its coordinates.
    const OdDxfFieldReader::Given given = OdDxfFieldReader::read(ctx, f, quad, OdDbQuadEntity::dxfFields());
    // Three corners make a triangle: the fourth repeats the third.
    if (!given.has(3)) {
        quad.setOcsPointAt(3, quad.ocsPointAt(2));
    }
}

void OdDxfCurveFields::face(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    OdDbFace& face = *static_cast<OdDbFace*>(entity);
    const OdDxfFieldReader::Given given = OdDxfFieldReader::read(ctx, f, face, OdDbFace::dxfFields());
    // Three corners make a triangle: the fourth repeats the third.
    if (!given.has(3)) {
        OdGePoint3d third;
        // The third corner was stored by the read above, so it can be fetched back and copied.
        // Doing this before the read would copy a stale point.
        face.getVertexAt(2, third);
        face.setVertexAt(3, third);
    }
}

void OdDxfCurveFields::unboundedLine(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    OdDxfFieldReader::read(ctx, f, *static_cast<OdDbUnboundedLine*>(entity), OdDbUnboundedLine::dxfFields());
}

void OdDxfCurveFields::lwpolyline(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    OdDbPolyline* pline = static_cast<OdDbPolyline*>(entity);
    struct Vertex {
        OdGePoint2d point;
        double bulge = 0.0;
        double startWidth = 0.0;
        double endWidth = 0.0;
        OdInt32 id = 0;
    };
    // The normal has a field list of its own, so two reads are needed to get all the plain groups.
    // The vertex groups are left to the loop below, because they repeat.
    OdDxfFieldReader::read(ctx, f, *pline, OdDbPolyline::dxfFields());
    OdDxfFieldReader::read(ctx, f, *pline, OdDbPolyline::dxfNormalFields());
    std::vector<Vertex> vertices;
    // Set as soon as one vertex gives a width, and it then holds for the whole polyline. If only
    // the first of three vertices has a 40 of 0.5, the other two are added with widths 0.0; if no
    // vertex has any, all are added with -1.0.
    bool widths = false;
    const auto& d = f.data();
    for (std::size_t i = 0; i < d.size(); ++i) {
        const OdDxfGroup& g = d[i];
        switch (g.code) {
        case 10:
            // Group 10 opens a new vertex, and the groups after it fill that vertex until the next
            // 10. Width, bulge and identifier groups that come before the first point have no
            // vertex to go to and are ignored.
            vertices.emplace_back().point = f.point2d(i);
            break;
        // The groups of a vertex follow its point.
        case 40:
            if (!vertices.empty()) {
                vertices.back().startWidth = g.real;
                widths = true;
            }
            break;
        case 41:
            if (!vertices.empty()) {
                vertices.back().endWidth = g.real;
                widths = true;
            }
            break;
        case 42:
            if (!vertices.empty()) {
                vertices.back().bulge = g.real;
            }
            break;
        case 91:
            if (!vertices.empty()) {
                vertices.back().id = static_cast<OdInt32>(g.integer);
            }
            break;
        default:
            break;
        }
    }
    ctx.checkCount(f, 90, vertices.size(), "vertices");
    for (const Vertex& v : vertices) {
        // Inserting at the current vertex count appends, which keeps the vertices in file order.
        pline->addVertexAt(pline->numVerts(), v.point, v.bulge, widths ? v.startWidth : -1.0,
            widths ? v.endWidth : -1.0, v.id);
    }
}

void OdDxfCurveFields::polyline(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    // The meaning of these bits depends on the class of the entity: bit 1 closes a polyline but
    // closes a mesh in its M direction. They are therefore decoded separately in each branch
    // below.
    const std::int64_t flags = f.integer(70);
    const std::int64_t curveType = f.integer(75);
    double elevation = 0.0;
    double thickness = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    const auto& d = f.data();
    for (std::size_t i = 0; i < d.size(); ++i) {
        switch (d[i].code) {
        case 10:
            // Only z of this point is used, as the elevation; its x and y are ignored. The real
            // vertices come as records of their own, through vertex().
            elevation = f.point3d(i).z;
            break;
        case 39:
            thickness = d[i].real;
            break;
        case 40:
            startWidth = d[i].real;
            break;
        case 41:
            endWidth = d[i].real;
            break;
        case 210:
            normal = ctx.normal(f, i);
            break;
        default:
            break;
        }
    }
    // One POLYLINE record may stand for several classes. The entity was created beforehand, so its
    // class, not the flags, picks the branch.
    if (OdDb2dPolyline* pline = OdDb2dPolyline::cast(entity).get()) {
        pline->setNormal(normal);
        pline->setElevation(elevation);
        pline->setThickness(thickness);
        pline->setDefaultStartWidth(startWidth);
        pline->setDefaultEndWidth(endWidth);
        pline->setClosed((flags & 1) != 0);
        if ((flags & 128) != 0) {
            pline->setLinetypeGenerationOn();
        }
        pline->setPolyType(OdDb::poly2dTypeOfFlags(flags, curveType));
    } else if (OdDb3dPolyline* pline3d = OdDb3dPolyline::cast(entity).get()) {
        pline3d->setClosed((flags & 1) != 0);
        OdDb::Poly3dType type = OdDb::k3dSimplePoly;
        // Bit 4 marks a spline-fitted polyline and group 75 then selects the curve: 5 gives the
        // quadratic type, any other value the cubic one. Without the bit, group 75 is ignored and
        // the type stays simple.
        if ((flags & 4) != 0) {
            type = curveType == 5 ? OdDb::k3dQuadSplinePoly : OdDb::k3dCubicSplinePoly;
        }
        pline3d->setPolyType(type);
    } else if (OdDbPolygonMesh* mesh = OdDbPolygonMesh::cast(entity).get()) {
        // Bits 1 and 32 close the mesh in its two directions independently, so a value of 33
        // closes it both ways.
        if ((flags & 1) != 0) {
            mesh->makeMClosed();
        }
        if ((flags & 32) != 0) {
            mesh->makeNClosed();
        }
        mesh->setMSize(static_cast<OdInt16>(f.integer(71)));
        mesh->setNSize(static_cast<OdInt16>(f.integer(72)));
        mesh->setMSurfaceDensity(static_cast<OdInt16>(f.integer(73)));
        mesh->setNSurfaceDensity(static_cast<OdInt16>(f.integer(74)));
        // The curve type is cast straight to the enum, so only 5, 6 and 8 are let through. With
        // bit 4 set and group 75 at 0, the mesh becomes a simple one instead of getting an invalid
        // type.
        const bool smooth = (flags & 4) != 0 && (curveType == 5 || curveType == 6 || curveType == 8);
        mesh->setPolyMeshType(smooth ? static_cast<OdDb::PolyMeshType>(curveType) : OdDb::kSimpleMesh);
    }
    // A polyface mesh counts its vertices and faces as they are appended.
}

void OdDxfCurveFields::vertex(OdDxfReadContext&, const OdDxfFields& f, OdDbEntity* entity)
{
    OdGePoint3d position;
    double startWidth = 0.0;
    double endWidth = 0.0;
    double bulge = 0.0;
    double tangent = 0.0;
    OdInt32 id = 0;
    std::int64_t faceVertices[4] = { 0, 0, 0, 0 };
    // Remembers whether each width was given, because a width of 0.0 in the file must be told
    // apart from a missing one.
    bool hasWidths[2] = { false, false };
    const std::int64_t flags = f.integer(70);
    const auto& d = f.data();
    for (std::size_t i = 0; i < d.size(); ++i) {
        const OdDxfGroup& g = d[i];
        switch (g.code) {
        case 10:
            position = f.point3d(i);
            break;
        case 40:
            startWidth = g.real;
            hasWidths[0] = true;
            break;
        case 41:
            endWidth = g.real;
            hasWidths[1] = true;
            break;
        case 42:
            bulge = g.real;
            break;
        case 50:
            // The file holds this angle in degrees, the vertex in radians.
            tangent = OdDxfFields::radians(g.real);
            break;
        case 71:
        case 72:
        case 73:
        case 74:
            // Codes 71 to 74 map to slots 0 to 3, so 73 lands in slot 2. Slots whose group is
            // missing stay 0.
            faceVertices[g.code - 71] = g.integer;
            break;
        case 91:
            id = static_cast<OdInt32>(g.integer);
            break;
        default:
            break;
        }
    }
    if (OdDb2dVertex* v2d = OdDb2dVertex::cast(entity).get()) {
        v2d->setPosition(position);
        v2d->setBulge(bulge);
        v2d->setVertexIdentifier(id);
        // A vertex without widths takes the polyline's default widths.
        OdDb2dPolylinePtr owner = OdDb2dPolyline::cast(entity->ownerId().openObject().get());
        // Start and end are decided separately: a vertex with 40 but no 41 keeps its own start
        // width and takes the default end width. If the owner can't be opened as a 2D polyline,
        // the local 0.0 is used. The polyline's defaults must already be set when its vertices are
        // read.
        v2d->setStartWidth(hasWidths[0] || owner.isNull() ? startWidth : owner->defaultStartWidth());
        v2d->setEndWidth(hasWidths[1] || owner.isNull() ? endWidth : owner->defaultEndWidth());
        v2d->setVertexType(static_cast<OdDb::Vertex2dType>(OdDb::vertex2dTypeOfFlags(flags)));
        // The tangent is stored only if bit 2 says that the vertex has one; an angle in group 50
        // without the bit is ignored.
        if ((flags & 2) != 0) {
            v2d->setTangent(tangent);
        }
    } else if (OdDb3dPolylineVertex* v3d = OdDb3dPolylineVertex::cast(entity).get()) {
        v3d->setPosition(position);
        v3d->setVertexType(OdDb::vertex3dTypeOfFlags(flags));
    } else if (OdDbPolygonMeshVertex* mv = OdDbPolygonMeshVertex::cast(entity).get()) {
        mv->setPosition(position);
        mv->setVertexType(OdDb::vertex3dTypeOfFlags(flags));
    } else if (OdDbPolyFaceMeshVertex* pv = OdDbPolyFaceMeshVertex::cast(entity).get()) {
        pv->setPosition(position);
    } else if (OdDbFaceRecord* face = OdDbFaceRecord::cast(entity).get()) {
        // Vertex numbers count from 1; a negative number hides the edge that starts there.
        for (int k = 0; k < 4; ++k) {
            // The sign has to survive the cast to 16 bits: -3 names the third vertex and hides the
            // edge that starts there.
            face->setRawVertexAt(k, static_cast<OdInt16>(faceVertices[k]));
        }
    }
}

void OdDxfCurveFields::spline(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    // A plain spline owns all the groups of its record, so the whole range is passed.
    ReadSpline(ctx, f, static_cast<OdDbSpline*>(entity), 0, f.data().size());
}

void OdDxfCurveFields::helix(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    OdDbHelix* helix = static_cast<OdDbHelix*>(entity);
    // A helix record holds spline data first and helix data after its own subclass marker. The
    // record is split there because the same code differs on each side: 40 is a knot before the
    // marker and a radius after it.
    const std::size_t mark = f.markerIndex("AcDbHelix");
    ReadSpline(ctx, f, helix, 0, mark);
    OdDxfFieldReader::read(ctx, f, *helix, OdDbHelix::dxfFields(), mark);
    // The radius the file gives (40) is the top radius; the base radius follows from the start point.
    helix->setBaseRadiusFromStartPoint();
}

void OdDxfCurveFields::mline(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    OdDbMline* mline = static_cast<OdDbMline*>(entity);
    struct Vertex {
        OdGePoint3d point;
        OdGeVector3d direction;
        OdGeVector3d miter;
        OdMLSegmentArray parameters;
    };
    // Plain groups come first through the field list; the loop below gathers only what repeats per
    // vertex.
    OdDxfFieldReader::read(ctx, f, *mline, OdDbMline::dxfFields());
    std::vector<Vertex> vertices;
    const auto& d = f.data();
    for (std::size_t i = 0; i < d.size(); ++i) {
        const OdDxfGroup& g = d[i];
        switch (g.code) {
        case 11:
            vertices.emplace_back().point = f.point3d(i);
            break;
        case 12:
            if (!vertices.empty()) {
                vertices.back().direction = f.vector3d(i);
            }
            break;
        case 13:
            if (!vertices.empty()) {
                vertices.back().miter = f.vector3d(i);
            }
            break;
        // Each element of the style: 74 then its segment parameters, 75 then its area-fill
        // parameters.
        case 74:
            if (!vertices.empty()) {
                // Group 74 opens a new parameter set on the current vertex, and the 41 and 42
                // values that follow go to the last set opened. Two 74 groups after one point thus
                // give that vertex two sets, in the order of the style's elements.
                vertices.back().parameters.append(OdMLSegment());
            }
            break;
        case 41:
            // A parameter with no vertex or no open set before it has nowhere to go and is
            // skipped; last() must not be called on an empty array.
            if (!vertices.empty() && !vertices.back().parameters.isEmpty()) {
                vertices.back().parameters.last().m_SegParams.append(g.real);
            }
            break;
        case 42:
            if (!vertices.empty() && !vertices.back().parameters.isEmpty()) {
                vertices.back().parameters.last().m_AreaFillParams.append(g.real);
            }
            break;
        default:
            break;
        }
    }
    ctx.checkCount(f, 72, vertices.size(), "vertices");
    // All the vertices are appended before any is addressed by index, so the second loop can rely
    // on each index being there. The indexes count from 0 in this record, so the mline must have
    // no vertices when it arrives.
    for (const Vertex& v : vertices) {
        mline->appendSeg(v.point);
    }
    for (std::size_t k = 0; k < vertices.size(); ++k) {
        const int index = static_cast<int>(k);
        // A zero-length vector means that the file gave no usable direction, so the value the
        // mline already has for that vertex is kept. The miter below follows the same rule.
        if (!vertices[k].direction.isZeroLength()) {
            mline->setAxisAt(index, vertices[k].direction);
        }
        if (!vertices[k].miter.isZeroLength()) {
            mline->setMiterAt(index, vertices[k].miter);
        }
        mline->setParametersAt(index, vertices[k].parameters);
    }
}

void OdDxfCurveFields::leader(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    OdDbLeader* leader = static_cast<OdDbLeader*>(entity);
    OdDxfFieldReader::read(ctx, f, *leader, OdDbLeader::dxfFields());
    OdGePoint3dArray vertices;
    const auto& d = f.data();
    for (std::size_t i = 0; i < d.size(); ++i) {
        // Each 10 is one vertex. They are gathered first and handed over in one call, after the
        // count has been compared with group 76.
        if (d[i].code == 10)
            vertices.append(f.point3d(i));
    }
    ctx.checkCount(f, 76, vertices.size(), "vertices");
    leader->setVertices(vertices);
}
