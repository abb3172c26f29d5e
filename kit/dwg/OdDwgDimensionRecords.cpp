// Each dimension below is described once by its `fields` template: the data every dimension shares,
// the kind's own points, then the style and block references. OdDwgFieldIn reads through the
// description, OdDwgFieldOut writes through it; the read and write functions only move the values
// between the record and the kit object.
#include "kit/dwg/OdDwgDimensionRecords.h"

#include "kit/db/OdDb2LineAngularDimension.h"
#include "kit/db/OdDb3PointAngularDimension.h"
#include "kit/db/OdDbAlignedDimension.h"
#include "kit/db/OdDbArcDimension.h"
#include "kit/db/OdDbDiametricDimension.h"
#include "kit/db/OdDbOrdinateDimension.h"
#include "kit/db/OdDbRadialDimension.h"
#include "kit/db/OdDbRadialDimensionLarge.h"
#include "kit/db/OdDbRotatedDimension.h"
#include "kit/dwg/OdDwgRecordIo.h"

namespace {

// --- The data every dimension shares --------------------------------------------------------------

struct DimensionRecord {
    // Stored from vAC24 on. For an older file it stays 0, and SetCommon does not pass it to the
    // dimension.
    OdUInt8 version = 0;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    OdGePoint2d textPosition; // in object coordinates
    double elevation = 0.0;
    bool defaultTextPosition = false;
    bool singleReferenced = false; // the block shows this dimension alone
    OdString text;
    double textRotation = 0.0;
    double horizontalRotation = 0.0;
    OdGeScale3d blockScale;
    double blockRotation = 0.0;
    // Starts as middle centre, the same value commonFields gives as the fallback for its range
    // check. The spacing style below is paired with its fallback in the same way.
    OdInt16 attachment = OdDbMText::kMiddleCenter;
    OdInt16 spacingStyle = OdDb::kAtLeast;
    double spacingFactor = 1.0;
    double measurement = 0.0;
    bool flag73 = false;
    bool flipArrow1 = false;
    bool flipArrow2 = false;
    OdGePoint2d blockPosition; // in object coordinates
    // The two references are kept apart from the other shared values: refFields stores them at the
    // end of a record, and SetRefs applies them after the kind's own points.
    OdDbObjectId style;
    OdDbObjectId block;
};

// One body serves both directions: with a reading Io each call fills the record's member, with a
// writing Io it puts the member out. The order of the calls is the layout of the file, so a call
// moved or added here changes reading and writing of every kind at once.
template <class Io> void commonFields(Io& io, DimensionRecord& r)
{
    if (io.since(OdDb::vAC24)) {
        io.rc(r.version);
    }
    io.normal3(r.normal);
    io.rd2(r.textPosition);
    io.bd(r.elevation);
    // Flags: 1 the text at its default place, 2 the block shows this dimension alone; the writer
    // sets 8 too (the type gives the rest of the 70 group).
    OdUInt8 flags = static_cast<OdUInt8>((r.defaultTextPosition ? 1 : 0) | (r.singleReferenced ? 2 : 0) | 8);
    // The byte is built from the record before this call and taken apart after it, so the same
    // lines work both ways. The default place without single reference is written as 1 | 0 | 8 =
    // 9; a byte of 11 read from a file turns both booleans on. Other bits that are read are not
    // kept.
    io.rc(flags);
    r.defaultTextPosition = (flags & 1) != 0;
    r.singleReferenced = (flags & 2) != 0;
    io.tv(r.text);
    io.bd(r.textRotation);
    io.bd(r.horizontalRotation);
    io.bd(r.blockScale.sx);
    io.bd(r.blockScale.sy);
    io.bd(r.blockScale.sz);
    io.bd(r.blockRotation);
    // A file older than vAC15 has none of these four values. The record then keeps its defaults,
    // and SetCommon leaves the dimension's own values alone under the same version test.
    if (io.since(OdDb::vAC15)) {
        io.bs(r.attachment);
        // SetCommon casts this number to the attachment enumeration without a test of its own, so
        // the limits 1 to 9 and the fallback are given here, straight after the value is read.
        io.checked(r.attachment, 1, 9, static_cast<OdInt16>(OdDbMText::kMiddleCenter), "dimension text attachment");
        io.bs(r.spacingStyle);
        io.checked(r.spacingStyle, 1, 2, static_cast<OdInt16>(OdDb::kAtLeast), "dimension line spacing style");
        io.bd(r.spacingFactor);
        io.bd(r.measurement);
    }
    // These three bits sit between the measurement and the block position. The version limit must
    // match the one in SetCommon, or defaults would be set over the dimension's values or values
    // read would be lost.
    if (io.since(OdDb::vAC21)) {
        io.b(r.flag73);
        io.b(r.flipArrow1);
        io.b(r.flipArrow2);
    }
    // Present in every version, after the parts that depend on the version.
    io.rd2(r.blockPosition);
}

// Separate from commonFields because the kind's own data lies between the two: each fields
// template starts with commonFields and ends with this call. The style goes before the block.
template <class Io> void refFields(Io& io, DimensionRecord& r)
{
    io.ref(kDwgHardPointer, r.style);
    io.ref(kDwgHardPointer, r.block);
}

// Moves the shared values, without the references, from a record that has been read into the
// dimension. The version must be that of the file, since it decides which members were filled and
// which still hold defaults.
void SetCommon(OdDbDimension* dim, const DimensionRecord& r, OdDb::DwgVersion v)
{
    if (v >= OdDb::vAC24) {
        dim->setDimensionVersion(r.version);
    }
    // The positions are in the object coordinates of the normal, which is set first.
    dim->setNormal(r.normal);
    // Both branches call a setter, so the state the dimension had before does not matter. The text
    // position itself is set further down in either case.
    if (r.defaultTextPosition) {
        dim->useDefaultTextPosition();
    } else {
        dim->useSetTextPosition();
    }
    // Gives a null block for now, only to store the single reference flag with it. SetRefs asks
    // the dimension for this flag again when it sets the real block.
    dim->setDimBlockId(OdDbObjectId(), r.singleReferenced);
    dim->setDimensionText(r.text);
    dim->setTextRotation(r.textRotation);
    dim->setHorizontalRotation(r.horizontalRotation);
    dim->setDimBlockScale(r.blockScale);
    dim->setDimBlockRotation(r.blockRotation);
    // The casts rely on the range checks made in commonFields for the same two numbers.
    if (v >= OdDb::vAC15) {
        dim->setTextAttachment(static_cast<OdDbMText::AttachmentPoint>(r.attachment));
        dim->setTextLineSpacingStyle(static_cast<OdDb::LineSpacingStyle>(r.spacingStyle));
        dim->setTextLineSpacingFactor(r.spacingFactor);
        dim->setMeasurement(r.measurement);
    }
    if (v >= OdDb::vAC21) {
        dim->setDimensionFlag73(r.flag73);
        dim->setFlipArrow1(r.flipArrow1);
        dim->setFlipArrow2(r.flipArrow2);
    }
    dim->setElevation(r.elevation);
    dim->setOcsTextPosition(r.textPosition);
    dim->setOcsDimBlockPosition(r.blockPosition);
}

// Called last by every read function, after SetCommon has stored the single reference flag that is
// read back here.
void SetRefs(OdDbDimension* dim, const DimensionRecord& r)
{
    dim->setDimensionStyle(r.style);
    // With a null block reference the dimension keeps the null block and the flag it got in
    // SetCommon. Otherwise the flag is passed on unchanged along with the block.
    if (!r.block.isNull()) {
        dim->setDimBlockId(r.block, dim->isDimBlockSingleReferenced());
    }
}

// Takes all shared values whatever the target version is, as commonFields leaves out those an
// older file has no place for. The style and block are taken here too, so writing needs no
// counterpart to SetRefs.
void GetCommon(const OdDbDimension* dim, DimensionRecord& r)
{
    r.version = dim->dimensionVersion();
    r.normal = dim->normal();
    r.textPosition = dim->ocsTextPosition();
    r.elevation = dim->elevation();
    r.defaultTextPosition = dim->isUsingDefaultTextPosition();
    r.singleReferenced = dim->isDimBlockSingleReferenced();
    r.text = dim->dimensionText();
    r.textRotation = dim->textRotation();
    r.horizontalRotation = dim->horizontalRotation();
    r.blockScale = dim->dimBlockScale();
    r.blockRotation = dim->dimBlockRotation();
    r.attachment = static_cast<OdInt16>(dim->textAttachment());
    r.spacingStyle = static_cast<OdInt16>(dim->textLineSpacingStyle());
    r.spacingFactor = dim->textLineSpacingFactor();
    r.measurement = dim->measurement();
    r.flag73 = dim->dimensionFlag73();
    r.flipArrow1 = dim->flipArrow1();
    r.flipArrow2 = dim->flipArrow2();
    r.blockPosition = dim->ocsDimBlockPosition();
    r.style = dim->dimensionStyle();
    r.block = dim->dimBlockId();
}

// --- The kinds ------------------------------------------------------------------------------------

struct OrdinateRecord : DimensionRecord {
    OdGePoint3d origin;
    OdGePoint3d definingPoint;
    OdGePoint3d leaderEndPoint;
    // False means the dimension measures along y; readOrdinate picks the axis from this.
    bool xAxis = false;
};

// The fields templates share one name and are told apart by the type of the record, so a new kind
// needs its own record type or, like LinearRecord, an extra argument.
template <class Io> void fields(Io& io, OrdinateRecord& r)
{
    commonFields(io, r);
    io.bd3(r.origin);
    io.bd3(r.definingPoint);
    io.bd3(r.leaderEndPoint);
    OdUInt8 flags = r.xAxis ? 1 : 0; // 1: the dimension measures along x
    // Only the lowest bit is kept. A byte of 3 read from a file sets the x axis, and the same
    // record is written back as 1.
    io.rc(flags);
    r.xAxis = (flags & 1) != 0;
    refFields(io, r);
}

// DIMENSION_LINEAR (with its rotation) and DIMENSION_ALIGNED (without).
struct LinearRecord : DimensionRecord {
    OdGePoint3d xLine1Point;
    OdGePoint3d xLine2Point;
    OdGePoint3d dimLinePoint;
    double oblique = 0.0;
    // Stays zero for an aligned dimension, where it is neither stored nor passed to the kit
    // object.
    double rotation = 0.0;
};

// Nothing in the record tells whether the rotation is there, so the caller must say it. The read
// and write functions of one kind have to pass the same value.
template <class Io> void fields(Io& io, LinearRecord& r, bool rotated)
{
    commonFields(io, r);
    io.bd3(r.xLine1Point);
    io.bd3(r.xLine2Point);
    io.bd3(r.dimLinePoint);
    io.bd(r.oblique);
    if (rotated) {
        io.bd(r.rotation);
    }
    refFields(io, r);
}

struct Angular3PtRecord : DimensionRecord {
    OdGePoint3d arcPoint;
    OdGePoint3d xLine1Point;
    OdGePoint3d xLine2Point;
    OdGePoint3d centerPoint;
};

// The arc point comes first and the centre last, as in the arc dimension, which goes on with
// further fields after the centre.
template <class Io> void fields(Io& io, Angular3PtRecord& r)
{
    commonFields(io, r);
    io.bd3(r.arcPoint);
    io.bd3(r.xLine1Point);
    io.bd3(r.xLine2Point);
    io.bd3(r.centerPoint);
    refFields(io, r);
}

struct Angular2LineRecord : DimensionRecord {
    OdGePoint2d arcPoint; // in object coordinates
    OdGePoint3d xLine1Start;
    OdGePoint3d xLine1End;
    OdGePoint3d xLine2Start;
    OdGePoint3d xLine2End;
};

// The arc point is stored with two coordinates, unlike the four line points after it and unlike
// the arc point of the three-point kind, so it needs the object coordinate calls of the kit.
template <class Io> void fields(Io& io, Angular2LineRecord& r)
{
    commonFields(io, r);
    io.rd2(r.arcPoint);
    io.bd3(r.xLine1Start);
    io.bd3(r.xLine1End);
    io.bd3(r.xLine2Start);
    io.bd3(r.xLine2End);
    refFields(io, r);
}

// DIMENSION_RADIUS (center, chord point) and DIMENSION_DIAMETER (chord point, DXF group 15, then
// the far chord point, group 10).
struct RadialRecord : DimensionRecord {
    // The meaning of both points depends on the kind, and the record does not hold which kind it
    // is. The read and write functions of each kind give them their meaning and must agree on it.
    OdGePoint3d first;
    OdGePoint3d second;
    double leaderLength = 0.0;
};

template <class Io> void fields(Io& io, RadialRecord& r)
{
    commonFields(io, r);
    io.bd3(r.first);
    io.bd3(r.second);
    io.bd(r.leaderLength);
    refFields(io, r);
}

struct ArcDimensionRecord : DimensionRecord {
    OdGePoint3d arcPoint;
    OdGePoint3d xLine1Point;
    OdGePoint3d xLine2Point;
    OdGePoint3d centerPoint;
    bool partial = false;
    double arcStartParam = 0.0;
    double arcEndParam = 0.0;
    bool hasLeader = false;
    OdGePoint3d leader1Point;
    OdGePoint3d leader2Point;
};

// Both leader points have their place in the record even when hasLeader is false, so they are read
// and written without a condition.
template <class Io> void fields(Io& io, ArcDimensionRecord& r)
{
    commonFields(io, r);
    io.bd3(r.arcPoint);
    io.bd3(r.xLine1Point);
    io.bd3(r.xLine2Point);
    io.bd3(r.centerPoint);
    io.b(r.partial);
    io.bd(r.arcStartParam);
    io.bd(r.arcEndParam);
    io.b(r.hasLeader);
    io.bd3(r.leader1Point);
    io.bd3(r.leader2Point);
    refFields(io, r);
}

struct LargeRadialRecord : DimensionRecord {
    OdGePoint3d center;
    OdGePoint3d chordPoint;
    double unused = 0.0; // written as zero, not kept
    OdGePoint3d overrideCenter;
    OdGePoint3d jogPoint;
};

template <class Io> void fields(Io& io, LargeRadialRecord& r)
{
    commonFields(io, r);
    io.bd3(r.center);
    io.bd3(r.chordPoint);
    // Has to be passed through although nobody uses the value, because it holds the place between
    // the chord point and the override centre. Without it the points after it would be read from
    // the wrong position.
    io.bd(r.unused);
    io.bd3(r.overrideCenter);
    io.bd3(r.jogPoint);
    refFields(io, r);
}

// Reads the whole record, references included, before the dimension is changed, then applies the
// shared values. The caller sets the kind's own values from the returned record and finishes with
// SetRefs. The extra arguments go on to the record's fields template.
template <class R, class... Args> R Read(OdDwgObjectIn& in, OdDbDimension* dim, Args... args)
{
    R r = odDwgReadRecord<R>(in, args...);
    SetCommon(dim, r, in.version());
    return r;
}

// The caller fills the members of its kind first; this adds the shared ones and writes the record.
// GetCommon touches only the DimensionRecord part, so the caller's values stay. The record is not
// const because the fields templates take it by plain reference for both directions.
template <class R, class... Args> void Write(OdDwgObjectOut& out, R& r, const OdDbDimension* dim, Args... args)
{
    GetCommon(dim, r);
    odDwgWriteRecord(out, r, args...);
}

} // namespace

namespace OdDwgDimensionRecords {

// The cast is not checked at run time, here or in the functions below: the caller must pass an
// object of the class that belongs to the record.
void readOrdinate(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbOrdinateDimension* dim = static_cast<OdDbOrdinateDimension*>(object);
    const OrdinateRecord r = Read<OrdinateRecord>(in, dim);
    dim->setOrigin(r.origin);
    dim->setDefiningPoint(r.definingPoint);
    dim->setLeaderEndPoint(r.leaderEndPoint);
    // The axis is set in both cases, so a y dimension does not depend on what a new object starts
    // with.
    if (r.xAxis) {
        dim->useXAxis();
    } else {
        dim->useYAxis();
    }
    SetRefs(dim, r);
}

void writeOrdinate(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbOrdinateDimension* dim = static_cast<const OdDbOrdinateDimension*>(object);
    OrdinateRecord r;
    r.origin = dim->origin();
    r.definingPoint = dim->definingPoint();
    r.leaderEndPoint = dim->leaderEndPoint();
    r.xAxis = dim->isUsingXAxis();
    Write(out, r, dim);
}

void readLinear(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbRotatedDimension* dim = static_cast<OdDbRotatedDimension*>(object);
    // True makes the fields template expect the rotation after the oblique angle; writeLinear
    // passes true as well.
    const LinearRecord r = Read<LinearRecord>(in, dim, true);
    dim->setXLine1Point(r.xLine1Point);
    dim->setXLine2Point(r.xLine2Point);
    dim->setDimLinePoint(r.dimLinePoint);
    dim->setOblique(r.oblique);
    dim->setRotation(r.rotation);
    SetRefs(dim, r);
}

void writeLinear(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbRotatedDimension* dim = static_cast<const OdDbRotatedDimension*>(object);
    LinearRecord r;
    r.xLine1Point = dim->xLine1Point();
    r.xLine2Point = dim->xLine2Point();
    r.dimLinePoint = dim->dimLinePoint();
    r.oblique = dim->oblique();
    r.rotation = dim->rotation();
    Write(out, r, dim, true);
}

void readAligned(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbAlignedDimension* dim = static_cast<OdDbAlignedDimension*>(object);
    // False because this record has no rotation. The member keeps its zero, and it is not handed
    // to the dimension.
    const LinearRecord r = Read<LinearRecord>(in, dim, false);
    dim->setXLine1Point(r.xLine1Point);
    dim->setXLine2Point(r.xLine2Point);
    dim->setDimLinePoint(r.dimLinePoint);
    dim->setOblique(r.oblique);
    SetRefs(dim, r);
}

void writeAligned(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbAlignedDimension* dim = static_cast<const OdDbAlignedDimension*>(object);
    LinearRecord r;
    r.xLine1Point = dim->xLine1Point();
    r.xLine2Point = dim->xLine2Point();
    r.dimLinePoint = dim->dimLinePoint();
    r.oblique = dim->oblique();
    Write(out, r, dim, false);
}

void readAngular3Pt(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDb3PointAngularDimension* dim = static_cast<OdDb3PointAngularDimension*>(object);
    const Angular3PtRecord r = Read<Angular3PtRecord>(in, dim);
    dim->setArcPoint(r.arcPoint);
    dim->setXLine1Point(r.xLine1Point);
    dim->setXLine2Point(r.xLine2Point);
    dim->setCenterPoint(r.centerPoint);
    SetRefs(dim, r);
}

void writeAngular3Pt(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDb3PointAngularDimension* dim = static_cast<const OdDb3PointAngularDimension*>(object);
    Angular3PtRecord r;
    r.arcPoint = dim->arcPoint();
    r.xLine1Point = dim->xLine1Point();
    r.xLine2Point = dim->xLine2Point();
    r.centerPoint = dim->centerPoint();
    Write(out, r, dim);
}

void readAngular2Line(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDb2LineAngularDimension* dim = static_cast<OdDb2LineAngularDimension*>(object);
    const Angular2LineRecord r = Read<Angular2LineRecord>(in, dim);
    // Given in object coordinates, so it relies on the normal that Read has already set through
    // SetCommon.
    dim->setOcsArcPoint(r.arcPoint);
    dim->setXLine1Start(r.xLine1Start);
    dim->setXLine1End(r.xLine1End);
    dim->setXLine2Start(r.xLine2Start);
    dim->setXLine2End(r.xLine2End);
    SetRefs(dim, r);
}

void writeAngular2Line(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDb2LineAngularDimension* dim = static_cast<const OdDb2LineAngularDimension*>(object);
    Angular2LineRecord r;
    r.arcPoint = dim->ocsArcPoint();
    r.xLine1Start = dim->xLine1Start();
    r.xLine1End = dim->xLine1End();
    r.xLine2Start = dim->xLine2Start();
    r.xLine2End = dim->xLine2End();
    Write(out, r, dim);
}

void readRadial(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbRadialDimension* dim = static_cast<OdDbRadialDimension*>(object);
    const RadialRecord r = Read<RadialRecord>(in, dim);
    // Here the first point is the centre, while readDiametric takes the first point of the same
    // record type as the chord point.
    dim->setCenter(r.first);
    dim->setChordPoint(r.second);
    dim->setLeaderLength(r.leaderLength);
    SetRefs(dim, r);
}

void writeRadial(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbRadialDimension* dim = static_cast<const OdDbRadialDimension*>(object);
    RadialRecord r;
    r.first = dim->center();
    r.second = dim->chordPoint();
    r.leaderLength = dim->leaderLength();
    Write(out, r, dim);
}

void readDiametric(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbDiametricDimension* dim = static_cast<OdDbDiametricDimension*>(object);
    const RadialRecord r = Read<RadialRecord>(in, dim);
    dim->setChordPoint(r.first);
    dim->setFarChordPoint(r.second);
    dim->setLeaderLength(r.leaderLength);
    SetRefs(dim, r);
}

void writeDiametric(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbDiametricDimension* dim = static_cast<const OdDbDiametricDimension*>(object);
    RadialRecord r;
    // The order mirrors readDiametric. Swapping the points in just one of the two functions would
    // exchange them each time a drawing is read and written.
    r.first = dim->chordPoint();
    r.second = dim->farChordPoint();
    r.leaderLength = dim->leaderLength();
    Write(out, r, dim);
}

void readArcDimension(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbArcDimension* dim = static_cast<OdDbArcDimension*>(object);
    const ArcDimensionRecord r = Read<ArcDimensionRecord>(in, dim);
    dim->setArcPoint(r.arcPoint);
    dim->setXLine1Point(r.xLine1Point);
    dim->setXLine2Point(r.xLine2Point);
    dim->setCenterPoint(r.centerPoint);
    dim->setIsPartial(r.partial);
    dim->setArcStartParam(r.arcStartParam);
    dim->setArcEndParam(r.arcEndParam);
    // Set apart from the two leader points, which are handed over even when the flag is false.
    dim->setHasLeader(r.hasLeader);
    dim->setLeader1Point(r.leader1Point);
    dim->setLeader2Point(r.leader2Point);
    SetRefs(dim, r);
}

void writeArcDimension(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbArcDimension* dim = static_cast<const OdDbArcDimension*>(object);
    ArcDimensionRecord r;
    r.arcPoint = dim->arcPoint();
    r.xLine1Point = dim->xLine1Point();
    r.xLine2Point = dim->xLine2Point();
    r.centerPoint = dim->centerPoint();
    r.partial = dim->isPartial();
    r.arcStartParam = dim->arcStartParam();
    r.arcEndParam = dim->arcEndParam();
    r.hasLeader = dim->hasLeader();
    r.leader1Point = dim->leader1Point();
    r.leader2Point = dim->leader2Point();
    Write(out, r, dim);
}

void readLargeRadial(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbRadialDimensionLarge* dim = static_cast<OdDbRadialDimensionLarge*>(object);
    // The record's unused number is read along with the rest and dropped here, since no setter
    // receives it.
    const LargeRadialRecord r = Read<LargeRadialRecord>(in, dim);
    dim->setCenter(r.center);
    dim->setChordPoint(r.chordPoint);
    dim->setOverrideCenter(r.overrideCenter);
    dim->setJogPoint(r.jogPoint);
    SetRefs(dim, r);
}

void writeLargeRadial(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbRadialDimensionLarge* dim = static_cast<const OdDbRadialDimensionLarge*>(object);
    // The unused member is left at its initial zero, which is what goes into the file whatever
    // number was read before.
    LargeRadialRecord r;
    r.center = dim->center();
    r.chordPoint = dim->chordPoint();
    r.overrideCenter = dim->overrideCenter();
    r.jogPoint = dim->jogPoint();
    Write(out, r, dim);
}

} // namespace OdDwgDimensionRecords
