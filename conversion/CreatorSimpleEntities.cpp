// The converters of the entities with a direct counterpart on both sides: each reads the kit
// entity's geometry into a new engine entity (the common properties put it into its record), and
// writes an engine entity's geometry into a new kit entity.
#include "conversion/EntityCreator.h"
#include "conversion/KvGeConvert.h"
#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbEllipse.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbPoint.h"
#include "database/entities/TbDbSolid.h"
#include "database/entities/TbDbTrace.h"
#include "kit/db/OdDbArc.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbEllipse.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbPoint.h"
#include "kit/db/OdDbSolid.h"
#include "kit/db/OdDbTrace.h"

namespace {

using KvGeConvert::toEngine;
using KvGeConvert::toKit;

// The four corners of a kit solid or trace, in their stored order 0 to 3.
template <class Quad> void cornersOf(const Quad& quad, TbGePoint3d (&corners)[4])
{
    // The parameter is a reference to an array of exactly four points, so a caller with an array
    // of another size does not compile and the loop stays within bounds.
    for (int i = 0; i < 4; ++i) {
        OdGePoint3d corner;
        quad.getPointAt(i, corner);
        corners[i] = toEngine(corner);
    }
}

// A new kit solid or trace with the corners of an engine one.
template <class Kit, class Engine> OdSmartPtr<Kit> quadOf(const Engine& quad)
{
    // The caller names the kit type and the engine type is deduced, as in
    // quadOf<OdDbSolid>(solid). Both kit types must offer createObject, setPointAt and setNormal.
    OdSmartPtr<Kit> out = Kit::createObject();
    for (unsigned short i = 0; i < 4; ++i) {
        TbGePoint3d corner;
        quad.getPointAt(i, corner);
        out->setPointAt(i, toKit(corner));
    }
    // The common properties are left to the caller, which has the source, the target record and
    // the creator they need.
    out->setNormal(toKit(quad.normal()));
    return out;
}

} // namespace

TbDbEntity* CreatorLine::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbLinePtr line = OdDbLinePtr(source);
    // The constructor takes only the two end points; the normal travels with the common properties
    // in the next call. The other readers here follow the same order: geometry first, then the
    // common properties.
    auto* out = new TbDbLine(toEngine(line->startPoint()), toEngine(line->endPoint()));
    KvEntityProp(out, source, target, toEngine(line->normal()), false, nullptr, false);
    return out;
}

OdDbEntityPtr CreatorLine::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    OdDbLinePtr out = OdDbLine::createObject();
    // The cast is unchecked: this converter must be given a TbDbLine, and each of the other
    // writers here likewise its own engine type.
    auto* line = static_cast<TbDbLine*>(source);
    out->setStartPoint(toKit(line->startPoint()));
    out->setEndPoint(toKit(line->endPoint()));
    // When writing, the normal is set on the kit entity directly, since OdEntityProp has no
    // argument for it, unlike KvEntityProp.
    out->setNormal(toKit(line->normal()));
    OdEntityProp(source, out, target, true, true);
    return out;
}

TbDbEntity* CreatorOdDbCircle::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbCirclePtr circle = OdDbCirclePtr(source);
    // The Z axis only satisfies the constructor. The circle's real normal is handed over in the
    // next call, so dropping it there would lose the orientation of a tilted circle.
    auto* out = new TbDbCircle(toEngine(circle->center()), TbGeVector3d::kZAxis, circle->radius());
    KvEntityProp(out, source, target, toEngine(circle->normal()), false, nullptr, false);
    return out;
}

OdDbEntityPtr CreatorOdDbCircle::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    OdDbCirclePtr out = OdDbCircle::createObject();
    auto* circle = static_cast<TbDbCircle*>(source);
    out->setCenter(toKit(circle->center()));
    out->setRadius(circle->radius());
    out->setNormal(toKit(circle->normal()));
    OdEntityProp(source, out, target, true, true);
    return out;
}

TbDbEntity* CreatorOdDbArc::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbArcPtr arc = OdDbArcPtr(source);
    // The angles are passed as they stand, in the same unit and order; neither direction swaps
    // them or adds a turn, as the ellipse writer does.
    auto* out = new TbDbArc(toEngine(arc->center()), arc->radius(), arc->startAngle(), arc->endAngle());
    KvEntityProp(out, source, target, toEngine(arc->normal()), false, nullptr, false);
    return out;
}

OdDbEntityPtr CreatorOdDbArc::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    OdDbArcPtr out = OdDbArc::createObject();
    auto* arc = static_cast<TbDbArc*>(source);
    out->setCenter(toKit(arc->center()));
    out->setRadius(arc->radius());
    out->setStartAngle(arc->startAngle());
    out->setEndAngle(arc->endAngle());
    out->setNormal(toKit(arc->normal()));
    OdEntityProp(source, out, target, true, true);
    return out;
}

TbDbEntity* CreatorOdEllipse::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbEllipsePtr ellipse = OdDbEllipsePtr(source);
    // A closed ellipse runs over the whole turn, whatever angles it stores.
    const bool closed = ellipse->isClosed();
    // A closed ellipse stored from 1 to 1 + 2*pi arrives as 0 to 2*pi; an open one from 1 to 2
    // keeps its 1 and 2.
    const double start = closed ? 0.0 : ellipse->startAngle();
    const double end = closed ? 6.283185307179586 : ellipse->endAngle();
    // Unlike the circle, the ellipse needs its real normal at construction, together with the
    // major axis. The same normal goes to the common properties as well.
    auto* out = new TbDbEllipse(toEngine(ellipse->center()), toEngine(ellipse->normal()),
        toEngine(ellipse->majorAxis()), ellipse->radiusRatio(), start, end);
    KvEntityProp(out, source, target, toEngine(ellipse->normal()), false, nullptr, false);
    return out;
}

OdDbEntityPtr CreatorOdEllipse::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    OdDbEllipsePtr out = OdDbEllipse::createObject();
    auto* ellipse = static_cast<TbDbEllipse*>(source);
    // The kit wants the end after the start, and an arc of some length.
    const double start = ellipse->startAngle();
    double end = ellipse->endAngle();
    // An arc across the zero angle, say from 5.5 to 1, becomes 5.5 to about 7.283. At most one
    // turn is added.
    if (start > end)
        end += 6.283185307179586;
    // Comes after the turn is added, so that an arc across zero is not taken for an empty one.
    // Equal angles, say 2 and 2, become 2 and 2.0000011, just over the limit tested here, while a
    // full turn from 0 to 2*pi passes unchanged.
    if (end - start < 0.000001)
        end = start + 0.0000011;
    // Hands over all the values in one call, so the kit gets the adjusted angles together with the
    // axes.
    out->set(toKit(ellipse->center()), toKit(ellipse->normal()), toKit(ellipse->majorAxis()), ellipse->radiusRatio(),
        start, end);
    OdEntityProp(source, out, target, true, true);
    return out;
}

TbDbEntity* CreatorOdDbPoint::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbPointPtr point = OdDbPointPtr(source);
    auto* out = new TbDbPoint();
    out->setPosition(toEngine(point->position()));
    // The rotation is a value of its own beside the position and the normal, and has to be copied
    // separately in both directions.
    out->setEcsRotation(point->ecsRotation());
    KvEntityProp(out, source, target, toEngine(point->normal()), false, nullptr, false);
    return out;
}

OdDbEntityPtr CreatorOdDbPoint::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    OdDbPointPtr out = OdDbPoint::createObject();
    auto* point = static_cast<TbDbPoint*>(source);
    out->setPosition(toKit(point->position()));
    out->setEcsRotation(point->ecsRotation());
    out->setNormal(toKit(point->normal()));
    OdEntityProp(source, out, target, true, true);
    return out;
}

TbDbEntity* CreatorOdDbSolid::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbSolidPtr solid = OdDbSolidPtr(source);
    TbGePoint3d corners[4];
    cornersOf(*solid, corners);
    // The corners go in by stored index, without sorting them around the outline. The writer uses
    // the same indexes, so a solid read and written keeps its corner order.
    auto* out = new TbDbSolid(corners[0], corners[1], corners[2], corners[3]);
    KvEntityProp(out, source, target, toEngine(solid->normal()), false, nullptr, false);
    return out;
}

OdDbEntityPtr CreatorOdDbSolid::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    // quadOf has set the corners and the normal by the time the common properties are applied.
    OdDbSolidPtr out = quadOf<OdDbSolid>(*static_cast<TbDbSolid*>(source));
    OdEntityProp(source, out, target, true, true);
    return out;
}

TbDbEntity* CreatorOdDbTrace::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbTracePtr trace = OdDbTracePtr(source);
    TbGePoint3d corners[4];
    cornersOf(*trace, corners);
    // Same steps as for the solid; only the types differ, which is why cornersOf and quadOf are
    // templates.
    auto* out = new TbDbTrace(corners[0], corners[1], corners[2], corners[3]);
    KvEntityProp(out, source, target, toEngine(trace->normal()), false, nullptr, false);
    return out;
}

OdDbEntityPtr CreatorOdDbTrace::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    OdDbTracePtr out = quadOf<OdDbTrace>(*static_cast<TbDbTrace*>(source));
    OdEntityProp(source, out, target, true, true);
    return out;
}
