// The record below is described once by its `fields` template: the order, the bit codes and the
// version splits of its own data as the file stores them. OdDwgFieldIn reads through the
// description, OdDwgFieldOut writes through it; the read and write functions only move the values
// between the record and the kit object.
#include "kit/dwg/OdDwgLeaderRecords.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbLeader.h"
#include "kit/db/OdDbMText.h"
#include "kit/dwg/OdDwgRecordIo.h"

namespace {

struct LeaderRecord {
    bool unknown = false;
    OdInt16 annoType = OdDbLeader::kNoAnno;
    OdInt16 pathType = 0; // 1 a spline
    OdGePoint3dArray vertices;
    OdGePoint3d origin; // of the leader's plane: the writer gives its first vertex
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    OdGeVector3d horizontalDirection;
    OdGeVector3d blockOffset;
    // The offset of the last vertex from the annotation's place (DXF 213).
    OdGeVector3d annotationOffset;
    double dimgap = 0.0; // DIMGAP at creation
    double annoHeight = 0.0;
    double annoWidth = 0.0;
    bool hookLineOnXDir = false;
    bool arrowHead = false;
    // What the kit does not keep: the arrowhead type, the DIMASZ, two flags and a short of files
    // before 2000, and a short and a flag of every version.
    OdInt16 arrowHeadType = 0;
    double arrowSize = 0.0;
    bool flag1 = false;
    bool flag2 = false;
    OdInt16 short1 = 0;
    OdInt16 byBlockColor = 0;
    bool hookLine = false;
    bool flag3 = false;
    OdDbObjectId annotation;
    OdDbObjectId dimensionStyle;
};

template <class Io> void fields(Io& io, LeaderRecord& r)
{
    io.b(r.unknown);
    io.bs(r.annoType);
    io.checked(r.annoType, 0, 3, static_cast<OdInt16>(OdDbLeader::kNoAnno), "leader annotation type");
    io.bs(r.pathType);
    const OdUInt32 points = io.blCount(r.vertices.size(), 6, "vertices");
    io.resize(r.vertices, points);
    for (OdUInt32 i = 0; i < points; ++i) {
        io.bd3(r.vertices[i]);
    }
    io.bd3(r.origin);
    io.normal3(r.normal);
    io.bd3(r.horizontalDirection);
    io.bd3(r.blockOffset);
    if (io.since(OdDb::vAC14)) {
        io.bd3(r.annotationOffset);
    }
    if (io.version() <= OdDb::vAC14) {
        io.bd(r.dimgap);
    }
    // Files of 2010 and later do not keep the annotation's size.
    if (io.version() <= OdDb::vAC21) {
        io.bd(r.annoHeight);
        io.bd(r.annoWidth);
    }
    io.b(r.hookLineOnXDir);
    io.b(r.arrowHead);
    if (io.version() <= OdDb::vAC14) {
        io.bs(r.arrowHeadType);
        io.bd(r.arrowSize);
        io.b(r.flag1);
        io.b(r.flag2);
        io.bs(r.short1);
        io.bs(r.byBlockColor);
        io.b(r.hookLine);
        io.b(r.flag3);
    } else {
        io.bs(r.short1);
        io.b(r.hookLine);
        io.b(r.flag3);
    }
    io.ref(kDwgHardPointer, r.annotation);
    io.ref(kDwgHardPointer, r.dimensionStyle);
}

} // namespace

namespace OdDwgLeaderRecords {

void readLeader(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbLeader* leader = static_cast<OdDbLeader*>(object);
    const OdDb::DwgVersion v = in.version();
    const LeaderRecord r = odDwgReadRecord<LeaderRecord>(in);
    leader->setAnnoType(static_cast<OdDbLeader::AnnoType>(r.annoType));
    leader->setNormal(r.normal);
    leader->setHorizontalDirection(r.horizontalDirection);
    leader->setBlockOffset(r.blockOffset);
    if (v >= OdDb::vAC14) {
        leader->setEndPointProjection(OdGePoint3d(r.annotationOffset.x, r.annotationOffset.y, r.annotationOffset.z));
        leader->setAnnotationOffset(r.annotationOffset);
    }
    if (v <= OdDb::vAC21) {
        leader->setAnnoHeight(r.annoHeight);
        leader->setAnnoWidth(r.annoWidth);
    } else {
        // The annotation's size is the size of the multiline text the leader annotates, known once
        // every object is read.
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
    leader->setHookLineOnXDir(r.hookLineOnXDir);
    if (r.arrowHead) {
        leader->enableArrowHead();
    } else {
        leader->disableArrowHead();
    }
    if (v <= OdDb::vAC14) {
        leader->setByBlockColor(r.byBlockColor);
    }
    leader->setHasHookLine(r.hookLine);
    leader->setVertices(r.vertices);
    if (r.pathType == 1) {
        leader->setToSplineLeader();
    } else {
        leader->setToStraightLeader();
    }
    leader->setAnnotationObjId(r.annotation);
    leader->setDimensionStyle(r.dimensionStyle);
}

void writeLeader(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbLeader* leader = static_cast<const OdDbLeader*>(object);
    LeaderRecord r;
    r.annoType = static_cast<OdInt16>(leader->annoType());
    r.pathType = leader->isSplined() ? 1 : 0;
    r.vertices = leader->vertices();
    r.origin = r.vertices.isEmpty() ? OdGePoint3d() : r.vertices[0];
    r.normal = leader->normal();
    r.horizontalDirection = leader->horizontalDirection();
    r.blockOffset = leader->blockOffset();
    r.annotationOffset = leader->annotationOffset();
    r.annoHeight = leader->annoHeight();
    r.annoWidth = leader->annoWidth();
    r.hookLineOnXDir = leader->isHookLineOnXDir();
    r.arrowHead = leader->hasArrowHead();
    r.byBlockColor = leader->byBlockColor();
    r.hookLine = leader->hasHookLine();
    r.annotation = leader->annotationObjId();
    r.dimensionStyle = leader->dimensionStyle();
    odDwgWriteRecord(out, r);
}

} // namespace OdDwgLeaderRecords
