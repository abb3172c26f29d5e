// The converters of the entities with a direct counterpart on both sides: each reads the kit
// entity's geometry into a new engine entity (the common properties put it into its record), and
// writes an engine entity's geometry into a new kit entity.
#include "conversion/EntityCreator.h"
#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbLine.h"
#include "kit/db/OdDbArc.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbLine.h"

namespace {

TbGePoint3d toEngine(const OdGePoint3d& point)
{
    return TbGePoint3d(point.x, point.y, point.z);
}

TbGeVector3d toEngine(const OdGeVector3d& vector)
{
    return TbGeVector3d(vector.x, vector.y, vector.z);
}

OdGePoint3d toKit(const TbGePoint3d& point)
{
    return OdGePoint3d(point.x, point.y, point.z);
}

OdGeVector3d toKit(const TbGeVector3d& vector)
{
    return OdGeVector3d(vector.x, vector.y, vector.z);
}

} // namespace

TbDbEntity* CreatorLine::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbLinePtr line = OdDbLinePtr(source);
    auto* out = new TbDbLine(toEngine(line->startPoint()), toEngine(line->endPoint()));
    KvEntityProp(out, source, target, toEngine(line->normal()), false, nullptr, false);
    return out;
}

OdDbEntityPtr CreatorLine::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    OdDbLinePtr out = OdDbLine::createObject();
    auto* line = static_cast<TbDbLine*>(source);
    out->setStartPoint(toKit(line->startPoint()));
    out->setEndPoint(toKit(line->endPoint()));
    out->setNormal(toKit(line->normal()));
    OdEntityProp(source, out, target, true, true);
    return out;
}

TbDbEntity* CreatorOdDbCircle::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbCirclePtr circle = OdDbCirclePtr(source);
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
