// The polyline converters: lightweight, 2D and 3D polylines (and polyface meshes, not registered)
// of the kit into the one engine polyline, and engine polylines back.
#include "conversion/EntityCreator.h"
#include "conversion/KvConversionReport.h"
#include "conversion/KvGeConvert.h"
#include "conversion/KvOptDatabase.h"
#include "database/curves/TbDbPolyline.h"
#include "database/curves/TbDbPolylineImp.h"
#include "foundation/KvT.h"
#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDb2dVertex.h"
#include "kit/db/OdDb3dPolyline.h"
#include "kit/db/OdDb3dPolylineVertex.h"
#include "kit/db/OdDbPolyFaceMesh.h"
#include "kit/db/OdDbPolyFaceMeshVertex.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <cmath>
#include <memory>
#include <vector>

using KvGeConvert::toEngine;
using KvGeConvert::toKit;

namespace {

// Each component is compared with (0, 0, 1) on its own, so a downward normal (0, 0, -1) fails, and
// so does a normal that is not of unit length, such as (0, 0, 2).
bool isPlusZ(const OdGeVector3d& normal)
{
    return std::fabs(normal.x) <= 1e-12 && std::fabs(normal.y) <= 1e-12 && std::fabs(normal.z - 1.0) <= 1e-12;
}

// The kit's widths of a vertex: its own when either is above 0, else none (-1, -1).
void kitWidths(double& startWidth, double& endWidth)
{
    // One width above 0 keeps the pair: (0, 0.5) stays as it is, while (0, 0) becomes (-1, -1).
    // The negated test also sends a pair of NaNs to (-1, -1).
    if (!(startWidth > 0.0 || endWidth > 0.0)) {
        startWidth = -1.0;
        endWidth = -1.0;
    }
}

// An engine polyline as a lightweight one, each vertex read through the vertex queries; no
// elevation is set.
OdDbEntityPtr lightweightOf(EntityCreator& creator, TbDbEntity* source, OdDbBlockTableRecord* target)
{
    // The cast is unchecked, so source must be a TbDbPolyline. The creator is passed in because
    // this is a free function, while the common properties are applied by a method of the creator
    // that handles the entity.
    auto* polyline = static_cast<TbDbPolyline*>(source);
    OdDbPolylinePtr out = OdDbPolyline::createObject();
    out->setClosed(polyline->isClosed());
    for (unsigned i = 0; i < polyline->numVerts(); ++i) {
        TbGePoint2d point;
        // Declared inside the loop, so that widths and bulge start from 0 for each vertex and
        // nothing carries over from the one before.
        double startWidth = 0.0;
        double endWidth = 0.0;
        double bulge = 0.0;
        polyline->getPointAt(i, point);
        polyline->getWidthsAt(i, startWidth, endWidth);
        polyline->getBulgeAt(i, bulge);
        kitWidths(startWidth, endWidth);
        out->addVertexAt(i, toKit(point), bulge, startWidth, endWidth, 0);
    }
    out->setNormal(toKit(polyline->normal()));
    creator.OdEntityProp(source, out, target, true, true);
    return out;
}

} // namespace

TbDbEntity* CreatorLWPLine::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbPolylinePtr polyline = OdDbPolylinePtr(source);
    // The unique_ptr owns the polyline while its vertices are added, so an exception on the way
    // frees it. Ownership is given up only at the return.
    auto out = std::make_unique<TbDbPolyline>();
    out->setClosed(polyline->isClosed());
    // A polyline in the XY plane reads as world points. Any other keeps its own coordinates (the
    // elevation as z) and its normal, in whose plane the engine polyline lies, so that it is not
    // flattened into the XY plane.
    const bool plusZ = isPlusZ(polyline->normal());
    // With a normal of (0, 0, -1), an elevation of 5 and a vertex at (3, 4), the second path gives
    // (3, 4, 5). Both paths must return the same type, since the lambda's return type is deduced.
    auto pointAt = [&](unsigned i) {
        if (plusZ) {
            OdGePoint3d point;
            polyline->getPointAt(i, point);
            return toEngine(point);
        }
        OdGePoint2d point;
        polyline->getPointAt(i, point);
        return TbGePoint3d(point.x, point.y, polyline->elevation());
    };
    const unsigned count = polyline->numVerts();
    // Reserves room directly in the implementation's vertex list to avoid regrowth. The list stays
    // empty until addVertexAt fills it.
    out->polylineImp()->m_vertices.reserve(count);
    if (polyline->hasWidth()) {
        for (unsigned i = 0; i < count; ++i) {
            double startWidth = 0.0;
            double endWidth = 0.0;
            polyline->getWidthsAt(i, startWidth, endWidth);
            // The same rule as in kitWidths: a vertex without a width above 0 is marked (-1, -1).
            if (!(startWidth > 0.0 || endWidth > 0.0))
                startWidth = endWidth = -1.0;
            out->addVertexAt(pointAt(i), polyline->getBulgeAt(i), startWidth, endWidth);
        }
    } else {
        // When hasWidth says no, the single width goes to the polyline itself and the vertices are
        // added with (-1, -1), the mark for no width of their own.
        out->setConstantWidth(polyline->getConstantWidth());
        for (unsigned i = 0; i < count; ++i)
            out->addVertexAt(pointAt(i), polyline->getBulgeAt(i), -1.0, -1.0);
    }
    // In the XY plane the new polyline's own normal is passed back unchanged. Otherwise the kit's
    // normal must go along, because the points were left in the coordinates of that plane.
    const TbGeVector3d normal = plusZ ? out->normal() : toEngine(polyline->normal());
    KvEntityProp(out.get(), source, target, normal, false, nullptr, false);
    return out.release();
}

OdDbEntityPtr CreatorLWPLine::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    auto* polyline = static_cast<TbDbPolyline*>(source);
    std::vector<TbGePoint3d> points;
    std::vector<double> bulges;
    std::vector<double> startWidths;
    std::vector<double> endWidths;
    // Fills four parallel lists. The loops below run over points and use the same index for the
    // bulges and widths, so the lists must be equally long.
    polyline->getAllData(points, bulges, startWidths, endWidths);

    // A 3D polyline takes only the positions and the closed state; bulges, widths and the normal
    // are not written on this path.
    if (polyline->getType() == TbDbPolyline::k3dPoly) {
        OdDb3dPolylinePtr out = OdDb3dPolyline::createObject();
        if (polyline->isClosed())
            out->makeClosed();
        else
            out->makeOpen();
        for (size_t i = 0; i < points.size(); ++i) {
            // The try block encloses a single vertex, so a refusal costs that vertex alone: if
            // number 2 of 0 to 4 fails, the kit polyline gets 0, 1, 3 and 4 in that order.
            try {
                OdDb3dPolylineVertexPtr vertex = OdDb3dPolylineVertex::createObject();
                vertex->setPosition(toKit(points[i]));
                out->appendVertex(vertex);
            } catch (...) {
                KvConversionReport::Caught("polyline vertex",
                    KvConversionReport::Name(source) + ": vertex " + std::to_string(i) + " left out");
            }
        }
        OdEntityProp(source, out, target, true, true);
        return out;
    }

    OdDbPolylinePtr out = OdDbPolyline::createObject();
    out->setClosed(polyline->isClosed());
    // The engine keeps a constant width in every vertex, so it reaches the kit as per-vertex widths.
    for (size_t i = 0; i < points.size(); ++i) {
        double startWidth = startWidths[i];
        double endWidth = endWidths[i];
        kitWidths(startWidth, endWidth);
        out->addVertexAt(static_cast<unsigned>(i), OdGePoint2d(points[i].x, points[i].y), bulges[i], startWidth,
            endWidth, 0);
    }
    // A lightweight polyline has one elevation for all its vertices, so the z of the first stands
    // for the whole. An empty polyline has no vertex 0 to ask and keeps the elevation it was
    // created with.
    if (!points.empty()) {
        TbGePoint3d first;
        polyline->getPointAt(0, first);
        out->setElevation(first.z);
    }
    out->setNormal(toKit(polyline->normal()));
    OdEntityProp(source, out, target, true, true);
    return out;
}

TbDbEntity* CreatorOdDb2dPolyline::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDb2dPolylinePtr polyline = OdDb2dPolylinePtr(source);
    // Simple and curve-fit polylines become lightweight ones in the kit (taking over their id) and
    // are read as such.
    if (!source->objectId().isNull()) {
        // The conversion takes over the id of the old polyline, so that object must be open for
        // writing. If it cannot be opened, the pointer stays null and the vertices are walked
        // further down instead.
        OdDb2dPolylinePtr writable;
        try {
            writable = OdDb2dPolylinePtr(source->objectId().safeOpenObject(OdDb::kForWrite, false));
        } catch (const OdError&) {
            writable = nullptr;
        }
        if (!writable.isNull()) {
            OdDbPolylinePtr lightweight = OdDbPolyline::createObject();
            // Any result other than eOk also falls through to the vertex walk.
            if (lightweight->convertFrom(writable.get(), true) == eOk) {
                // A local creator does the reading. It needs this creator's pass and protocol
                // extension before the call, and its appended flag must be copied back afterwards,
                // since the caller sees only this creator.
                OdStaticRxObject<CreatorLWPLine> creator;
                creator.Init(GetEntityPass());
                creator.SetProtocolExtension(GetProtocolExtension());
                TbDbEntity* out = creator.GetKvEntity(lightweight.get(), target);
                SetAppended(creator.IsAppended());
                return out;
            }
        }
    }

    auto out = std::make_unique<TbDbPolyline>();
    out->setClosed(polyline->isClosed());
    for (OdDbObjectIteratorPtr it = polyline->vertexIterator(); !it->done(); it->step()) {
        OdDbEntityPtr entity = it->entity(OdDb::kForRead, false);
        if (entity.isNull())
            continue;
        OdDb2dVertexPtr vertex = OdDb2dVertexPtr(entity);
        // Spline control vertices form the frame that shapes the curve and do not lie on it;
        // adding them would mix the frame into the outline.
        if (vertex->vertexType() == OdDb::k2dSplineCtlVertex)
            continue;
        const OdGePoint3d position = vertex->position();
        out->addVertexAt(TbGePoint2d(position.x, position.y), vertex->bulge(), vertex->startWidth(), vertex->endWidth());
    }
    KvEntityProp(out.get(), source, target, toEngine(polyline->normal()), false, nullptr, false);
    return out.release();
}

OdDbEntityPtr CreatorOdDb2dPolyline::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    // The engine polyline goes back as a lightweight one, not as the kit's older 2D polyline.
    return lightweightOf(*this, source, target);
}

TbDbEntity* CreatorOdDb3dPolyline::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDb3dPolylinePtr polyline = OdDb3dPolylinePtr(source);
    auto out = std::make_unique<TbDbPolyline>();
    // CreatorLWPLine::GetOdEntity tests this type to write a kit 3D polyline again instead of a
    // lightweight one.
    out->setType(TbDbPolyline::k3dPoly);
    out->setClosed(polyline->isClosed());
    // A vertex that fails ends the walk; the vertices before it stay.
    try {
        // The try block encloses the whole walk, unlike the one per vertex in
        // CreatorLWPLine::GetOdEntity: an error may come from the iterator itself, so the walk
        // does not resume after one.
        for (OdDbObjectIteratorPtr it = polyline->vertexIterator(); !it->done(); it->step()) {
            OdDbEntityPtr entity = it->entity(OdDb::kForRead, false);
            if (entity.isNull())
                continue;
            OdDb3dPolylineVertexPtr vertex = OdDb3dPolylineVertexPtr(entity);
            // The full position is kept, z included. A bulge of 0 makes the segments straight, and
            // (-1, -1) gives the vertex no width.
            out->addVertexAt(toEngine(vertex->position()), 0.0, -1.0, -1.0);
        }
    } catch (const OdError&) {
        KvConversionReport::Caught("polyline vertex",
            KvConversionReport::Name(source) + ": a vertex does not open, it and the vertices after it are left out");
    }
    // A 3D polyline lies in no particular plane, so there is no kit normal to pass and the Z axis
    // is given.
    KvEntityProp(out.get(), source, target, TbGeVector3d::kZAxis, false, nullptr, false);
    return out.release();
}

OdDbEntityPtr CreatorOdDb3dPolyline::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    return lightweightOf(*this, source, target);
}

TbDbEntity* CreatorOdDbPolyFaceMesh::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbPolyFaceMeshPtr mesh = OdDbPolyFaceMeshPtr(source);
    auto out = std::make_unique<TbDbPolyline>();
    // The mesh arrives as one closed outline through its vertices, of which x and y are used. The
    // face records are not turned into anything.
    out->setClosed(true);
    for (OdDbObjectIteratorPtr it = mesh->vertexIterator(); !it->done(); it->step()) {
        // The cast gives null for an entity of another class, which is how face records are told
        // apart from vertices.
        OdDbPolyFaceMeshVertexPtr vertex = OdDbPolyFaceMeshVertex::cast(it->entity(OdDb::kForRead, false));
        if (vertex.isNull())
            continue;
        // Appended after the vertices before it: face records and empty entries take no place.
        const OdGePoint3d position = vertex->position();
        // The index is the number of vertices added so far, not the position in the walk: for a
        // vertex, a face record and another vertex, the indexes are 0 and 1.
        out->addVertexAt(out->numVerts(), TbGePoint2d(position.x, position.y), 0.0, -1.0, -1.0);
    }
    KvEntityProp(out.get(), source, target, TbGeVector3d::kZAxis, false, nullptr, false);
    return out.release();
}

OdDbEntityPtr CreatorOdDbPolyFaceMesh::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    return lightweightOf(*this, source, target);
}
