// Each record below is described once by its `fields` template: the order, the bit codes and the
// version splits of its own data as the file stores them. OdDwgFieldIn reads through the
// description, OdDwgFieldOut writes through it; the read and write functions only move the values
// between the record and the kit object.
#include "kit/dwg/OdDwgCurveRecords.h"

#include "kit/db/OdDbArc.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbEllipse.h"
#include "kit/db/OdDbFace.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbPoint.h"
#include "kit/db/OdDbRay.h"
#include "kit/db/OdDbShape.h"
#include "kit/db/OdDbSolid.h"
#include "kit/dwg/OdDwgRecordIo.h"

namespace {

// --- ARC and CIRCLE -------------------------------------------------------------------------------

struct ArcRecord {
    OdGePoint3d center; // in object coordinates
    double radius = 0.0;
    double thickness = 0.0;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    double startAngle = 0.0;
    double endAngle = 0.0;
};

// A circle is an arc without its angles.
template <class Io> void fields(Io& io, ArcRecord& r, bool angles)
{
    io.bd3(r.center);
    io.bd(r.radius);
    io.bt(r.thickness);
    io.be(r.normal);
    if (angles) {
        io.bd(r.startAngle);
        io.bd(r.endAngle);
    }
}

// --- LINE -----------------------------------------------------------------------------------------

struct LineRecord {
    OdGePoint3d start;
    OdGePoint3d end;
    double thickness = 0.0;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
};

template <class Io> void fields(Io& io, LineRecord& r)
{
    if (!io.since(OdDb::vAC15)) {
        io.bd3(r.start);
        io.bd3(r.end);
    } else {
        // From 2000 on: a flag for both z values zero, then each coordinate of the end against the
        // same coordinate of the start.
        bool zeroZ = odDwgIsPlainZero(r.start.z) && odDwgIsPlainZero(r.end.z);
        io.b(zeroZ);
        io.rd(r.start.x);
        io.dd(r.end.x, r.start.x);
        io.rd(r.start.y);
        io.dd(r.end.y, r.start.y);
        if (!zeroZ) {
            io.rd(r.start.z);
            io.dd(r.end.z, r.start.z);
        }
    }
    io.bt(r.thickness);
    io.be(r.normal);
}

// --- POINT ----------------------------------------------------------------------------------------

struct PointRecord {
    OdGePoint3d position;
    double thickness = 0.0;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    double ecsRotation = 0.0;
};

template <class Io> void fields(Io& io, PointRecord& r)
{
    io.bd3(r.position);
    io.bt(r.thickness);
    io.be(r.normal);
    io.bd(r.ecsRotation);
}

// --- 3DFACE ---------------------------------------------------------------------------------------

struct FaceRecord {
    OdGePoint3d corners[4];
    OdInt16 invisible = 0;
};

template <class Io> void fields(Io& io, FaceRecord& r)
{
    if (!io.since(OdDb::vAC15)) {
        for (OdGePoint3d& c : r.corners) {
            io.bd3(c);
        }
        io.bs(r.invisible);
        return;
    }
    // From 2000 on: flags for "no invisible edges" and "first corner at z zero", then the first
    // corner and each further corner against the one before it.
    bool noFlags = r.invisible == 0;
    bool zeroZ = odDwgIsPlainZero(r.corners[0].z);
    io.b(noFlags);
    io.b(zeroZ);
    io.rd(r.corners[0].x);
    io.rd(r.corners[0].y);
    if (!zeroZ) {
        io.rd(r.corners[0].z);
    }
    for (int k = 1; k < 4; ++k) {
        io.dd(r.corners[k].x, r.corners[k - 1].x);
        io.dd(r.corners[k].y, r.corners[k - 1].y);
        io.dd(r.corners[k].z, r.corners[k - 1].z);
    }
    if (!noFlags) {
        io.bs(r.invisible);
    }
}

// --- SOLID and TRACE ------------------------------------------------------------------------------

struct QuadRecord {
    double thickness = 0.0;
    double elevation = 0.0;
    OdGePoint2d corners[4];
    OdGeVector3d normal = OdGeVector3d::kZAxis;
};

template <class Io> void fields(Io& io, QuadRecord& r)
{
    io.bt(r.thickness);
    io.bd(r.elevation);
    for (OdGePoint2d& c : r.corners) {
        io.rd2(c);
    }
    io.be(r.normal);
}

// --- SHAPE ----------------------------------------------------------------------------------------

struct ShapeRecord {
    OdGePoint3d position; // in object coordinates
    double size = 0.0;
    double rotation = 0.0;
    double widthFactor = 1.0;
    double oblique = 0.0;
    double thickness = 0.0;
    OdInt16 shapeNumber = 0;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    OdDbObjectId style;
};

template <class Io> void fields(Io& io, ShapeRecord& r)
{
    io.bd3(r.position);
    io.bd(r.size);
    io.bd(r.rotation);
    io.bd(r.widthFactor);
    io.bd(r.oblique);
    io.bd(r.thickness); // a plain bit double here, not the thickness code
    io.bs(r.shapeNumber);
    io.normal3(r.normal);
    io.ref(kDwgHardPointer, r.style);
}

// --- ELLIPSE --------------------------------------------------------------------------------------

struct EllipseRecord {
    OdGePoint3d center;
    OdGeVector3d majorAxis;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    double radiusRatio = 1.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
};

template <class Io> void fields(Io& io, EllipseRecord& r)
{
    io.bd3(r.center);
    io.bd3(r.majorAxis);
    io.normal3(r.normal);
    io.bd(r.radiusRatio);
    io.bd(r.startAngle);
    io.bd(r.endAngle);
}

// --- RAY and XLINE --------------------------------------------------------------------------------

struct RayRecord {
    OdGePoint3d basePoint;
    OdGeVector3d unitDir;
};

template <class Io> void fields(Io& io, RayRecord& r)
{
    io.bd3(r.basePoint);
    io.bd3(r.unitDir);
}

} // namespace

namespace OdDwgCurveRecords {

void readArc(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbArc* arc = static_cast<OdDbArc*>(object);
    const ArcRecord r = odDwgReadRecord<ArcRecord>(in, true);
    arc->setRadius(r.radius);
    arc->setThickness(r.thickness);
    // The centre is in the object coordinates of the normal, which is set first.
    arc->setNormal(r.normal);
    arc->setOcsCenter(r.center);
    arc->setStartAngle(r.startAngle);
    arc->setEndAngle(r.endAngle);
}

void writeArc(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbArc* arc = static_cast<const OdDbArc*>(object);
    ArcRecord r { arc->ocsCenter(), arc->radius(), arc->thickness(), arc->normal(), arc->startAngle(),
        arc->endAngle() };
    odDwgWriteRecord(out, r, true);
}

void readCircle(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbCircle* circle = static_cast<OdDbCircle*>(object);
    const ArcRecord r = odDwgReadRecord<ArcRecord>(in, false);
    circle->setRadius(r.radius);
    circle->setThickness(r.thickness);
    circle->setNormal(r.normal);
    circle->setOcsCenter(r.center);
}

void writeCircle(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbCircle* circle = static_cast<const OdDbCircle*>(object);
    ArcRecord r { circle->ocsCenter(), circle->radius(), circle->thickness(), circle->normal() };
    odDwgWriteRecord(out, r, false);
}

void readLine(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbLine* line = static_cast<OdDbLine*>(object);
    const LineRecord r = odDwgReadRecord<LineRecord>(in);
    line->setStartPoint(r.start);
    line->setEndPoint(r.end);
    line->setThickness(r.thickness);
    line->setNormal(r.normal);
}

void writeLine(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbLine* line = static_cast<const OdDbLine*>(object);
    LineRecord r { line->startPoint(), line->endPoint(), line->thickness(), line->normal() };
    odDwgWriteRecord(out, r);
}

void readPoint(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbPoint* point = static_cast<OdDbPoint*>(object);
    const PointRecord r = odDwgReadRecord<PointRecord>(in);
    point->setPosition(r.position);
    point->setThickness(r.thickness);
    point->setNormal(r.normal);
    point->setEcsRotation(r.ecsRotation);
}

void writePoint(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbPoint* point = static_cast<const OdDbPoint*>(object);
    PointRecord r { point->position(), point->thickness(), point->normal(), point->ecsRotation() };
    odDwgWriteRecord(out, r);
}

void readFace(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbFace* face = static_cast<OdDbFace*>(object);
    const FaceRecord r = odDwgReadRecord<FaceRecord>(in);
    for (int k = 0; k < 4; ++k) {
        face->setVertexAt(k, r.corners[k]);
    }
    face->setInvisibleEdgeFlags(static_cast<OdUInt8>(static_cast<OdUInt16>(r.invisible) & 0x0F));
}

void writeFace(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbFace* face = static_cast<const OdDbFace*>(object);
    FaceRecord r;
    for (int k = 0; k < 4; ++k) {
        face->getVertexAt(k, r.corners[k]);
    }
    r.invisible = static_cast<OdInt16>(face->invisibleEdgeFlags());
    odDwgWriteRecord(out, r);
}

void readQuad(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbQuadEntity* quad = static_cast<OdDbQuadEntity*>(object);
    const QuadRecord r = odDwgReadRecord<QuadRecord>(in);
    quad->setThickness(r.thickness);
    quad->setNormal(r.normal);
    for (int k = 0; k < 4; ++k) {
        quad->setOcsPointAt(k, OdGePoint3d(r.corners[k].x, r.corners[k].y, r.elevation));
    }
}

void writeQuad(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbQuadEntity* quad = static_cast<const OdDbQuadEntity*>(object);
    QuadRecord r;
    r.thickness = quad->thickness();
    r.elevation = quad->ocsPointAt(0).z;
    for (int k = 0; k < 4; ++k) {
        const OdGePoint3d p = quad->ocsPointAt(k);
        r.corners[k] = OdGePoint2d(p.x, p.y);
    }
    r.normal = quad->normal();
    odDwgWriteRecord(out, r);
}

void readShape(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbShape* shape = static_cast<OdDbShape*>(object);
    const ShapeRecord r = odDwgReadRecord<ShapeRecord>(in);
    shape->setSize(r.size);
    shape->setRotation(r.rotation);
    shape->setWidthFactor(r.widthFactor);
    shape->setOblique(r.oblique);
    shape->setThickness(r.thickness);
    shape->setShapeNumber(r.shapeNumber);
    shape->setNormal(r.normal);
    shape->setOcsPosition(r.position);
    shape->setStyleId(r.style);
}

void writeShape(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbShape* shape = static_cast<const OdDbShape*>(object);
    ShapeRecord r { shape->ocsPosition(), shape->size(), shape->rotation(), shape->widthFactor(), shape->oblique(),
        shape->thickness(), static_cast<OdInt16>(shape->shapeNumber()), shape->normal(), shape->styleId() };
    odDwgWriteRecord(out, r);
}

void readEllipse(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbEllipse* ellipse = static_cast<OdDbEllipse*>(object);
    const EllipseRecord r = odDwgReadRecord<EllipseRecord>(in);
    ellipse->set(r.center, r.normal, r.majorAxis, r.radiusRatio, r.startAngle, r.endAngle);
}

void writeEllipse(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbEllipse* ellipse = static_cast<const OdDbEllipse*>(object);
    EllipseRecord r { ellipse->center(), ellipse->majorAxis(), ellipse->normal(), ellipse->radiusRatio(),
        ellipse->startAngle(), ellipse->endAngle() };
    odDwgWriteRecord(out, r);
}

void readRay(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbUnboundedLine* line = static_cast<OdDbUnboundedLine*>(object);
    const RayRecord r = odDwgReadRecord<RayRecord>(in);
    line->setBasePoint(r.basePoint);
    line->setUnitDir(r.unitDir);
}

void writeRay(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbUnboundedLine* line = static_cast<const OdDbUnboundedLine*>(object);
    RayRecord r { line->basePoint(), line->unitDir() };
    odDwgWriteRecord(out, r);
}

} // namespace OdDwgCurveRecords
