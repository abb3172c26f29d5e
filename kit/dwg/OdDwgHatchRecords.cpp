// The hatch is described once by its `fields` templates: the order, the bit codes and the version
// splits of its data and references as the file stores them. OdDwgFieldIn reads through the
// description, OdDwgFieldOut writes through it; the read and write functions only move the values
// between the record and the hatch.
#include "kit/dwg/OdDwgHatchRecords.h"

#include "kit/db/OdDbHatch.h"
#include "kit/dwg/OdDwgRecordIo.h"
#include "kit/ge/OdGeCircArc2d.h"
#include "kit/ge/OdGeEllipArc2d.h"
#include "kit/ge/OdGeLineSeg2d.h"
#include "kit/ge/OdGeNurbCurve2d.h"
#include "kit/runtime/OdError.h"

#include <memory>
#include <vector>

namespace {

// --- Edges of a boundary loop -----------------------------------------------------------------------

struct EdgeRecord {
    OdUInt8 type = 0; // OdDbHatch::kLine, kCirArc, kEllArc or kSpline; 0 for none of them
    // A line: its ends. An arc: the centre and radius. An elliptical arc: the centre, the end of
    // the major axis (relative to the centre) and the ratio of the minor radius to the major one.
    OdGePoint2d first;
    OdGePoint2d second;
    double radius = 0.0; // the radius of an arc, the ratio of an elliptical arc
    double startAngle = 0.0;
    double endAngle = 0.0;
    bool counterClockwise = false;
    // A spline.
    OdInt32 degree = 0;
    bool rational = false;
    bool periodic = false;
    OdGeDoubleArray knots;
    OdGePoint2dArray controls;
    OdGeDoubleArray weights; // one per control point when rational
    OdGePoint2dArray fit;
    OdGePoint2d startTangent;
    OdGePoint2d endTangent;
};

// The kinds accepted here must stay the same as the cases of the switch in the edge's fields, or a
// kind let through here would end in its default branch.
bool IsEdgeType(unsigned type)
{
    return type == OdDbHatch::kLine || type == OdDbHatch::kCirArc || type == OdDbHatch::kEllArc
        || type == OdDbHatch::kSpline;
}

// Describes one edge for both directions. The check of the kind is made only when writing, because
// when reading the type is not known until the rc below has filled it, and the switch then works
// on the value just read.
template <class Io> void fields(Io& io, EdgeRecord& e)
{
    // An edge of no kind the format has is not written (the hatch keeps none).
    if (!Io::kReading && !IsEdgeType(e.type)) {
        return;
    }
    io.rc(e.type);
    switch (e.type) {
    case OdDbHatch::kLine:
        io.rd2(e.first);
        io.rd2(e.second);
        break;
    case OdDbHatch::kCirArc:
    case OdDbHatch::kEllArc:
        io.rd2(e.first);
        if (e.type == OdDbHatch::kEllArc) {
            // Only the elliptical arc has a second point. The radius slot after it holds its
            // ratio, so the rest of the layout is shared with the circular arc.
            io.rd2(e.second);
        }
        io.bd(e.radius);
        io.bd(e.startAngle);
        io.bd(e.endAngle);
        io.b(e.counterClockwise);
        break;
    case OdDbHatch::kSpline: {
        io.bl(e.degree);
        io.b(e.rational);
        io.b(e.periodic);
        // Both counts are taken before the knots, as the file has them in that order. The second
        // argument matches the least number of bits one item takes: 2 for a bd, 128 for the two
        // raw doubles of an rd2.
        const OdUInt32 knots = io.blCount(e.knots.size(), 2, "knots");
        const OdUInt32 controls = io.blCount(e.controls.size(), 128, "control points");
        io.resize(e.knots, knots);
        for (double& k : e.knots) {
            io.bd(k);
        }
        io.resize(e.controls, controls);
        // The weights are sized only for a rational spline and stay empty otherwise; the loop
        // below touches them under the same condition.
        if (e.rational) {
            io.resize(e.weights, controls);
        }
        for (OdUInt32 k = 0; k < controls; ++k) {
            io.rd2(e.controls[k]);
            if (e.rational) {
                io.bd(e.weights[k]);
            }
        }
        if (io.since(OdDb::vAC24)) {
            const OdUInt32 fit = io.blCount(e.fit.size(), 128, "fit points");
            io.resize(e.fit, fit);
            for (OdGePoint2d& p : e.fit) {
                io.rd2(p);
            }
            // The tangents are stored only behind at least one fit point. With none, they keep the
            // values the record already had.
            if (fit > 0) {
                io.rd2(e.startTangent);
                io.rd2(e.endTangent);
            }
        }
        break;
    }
    default:
        // The layout after an unknown type byte cannot be known, so nothing behind it could be
        // read in its right place. Writing does not get here, because such an edge has already
        // returned above.
        io.fail("a hatch edge of an unknown type");
    }
}

// The curve of an edge read; null for an elliptical arc without a major axis (it is left out).
std::unique_ptr<OdGeCurve2d> CurveOf(const EdgeRecord& e)
{
    // Turns a record back into a curve, the reverse of EdgeOf. The caller owns the result and must
    // expect null.
    switch (e.type) {
    case OdDbHatch::kLine:
        return std::make_unique<OdGeLineSeg2d>(e.first, e.second);
    case OdDbHatch::kCirArc:
        return std::make_unique<OdGeCircArc2d>(
            e.first, e.radius, e.startAngle, e.endAngle, OdGeVector2d::kXAxis, !e.counterClockwise);
    case OdDbHatch::kEllArc: {
        // The stored vector is split into a direction and a length. The vector (3, 4) with the
        // ratio 0.5 gives the major radius 5, the direction (0.6, 0.8) and the minor radius 2.5.
        OdGeVector2d major(e.second.x, e.second.y);
        const double majorRadius = major.length();
        // Written as a negation so that a length that is not a number is refused as well as zero;
        // the division below needs a positive length.
        if (!(majorRadius > 0.0)) {
            return nullptr;
        }
        major /= majorRadius;
        // The direction of travel is carried by the minor axis, a quarter turn to the left of the
        // major axis for counterclockwise and to the right for clockwise. For (0.6, 0.8) that is
        // (-0.8, 0.6) or (0.8, -0.6).
        const OdGeVector2d minor = e.counterClockwise ? OdGeVector2d(-major.y, major.x) : OdGeVector2d(major.y, -major.x);
        return std::make_unique<OdGeEllipArc2d>(
            e.first, major, minor, majorRadius, majorRadius * e.radius, e.startAngle, e.endAngle);
    }
    default: { // a spline: the reader takes no other kind
        // The weights are empty unless the spline is rational, since the reader fills them only
        // then.
        auto spline = std::make_unique<OdGeNurbCurve2d>(e.degree, OdGeKnotVector(e.knots), e.controls, e.weights, e.periodic);
        if (!e.fit.isEmpty()) {
            spline->setFitData(e.fit, OdGeVector2d(e.startTangent.x, e.startTangent.y),
                OdGeVector2d(e.endTangent.x, e.endTangent.y));
        }
        return spline;
    }
    }
}

// Copies a curve into a record and does not keep the pointer. A curve of another kind comes back
// with the type 0, which the edge's fields then leaves unwritten.
EdgeRecord EdgeOf(const OdGeCurve2d* edge)
{
    EdgeRecord e;
    switch (edge->type()) {
    case OdGe::kLineSeg2d:
        e.type = OdDbHatch::kLine;
        e.first = edge->startPoint();
        e.second = edge->endPoint();
        break;
    case OdGe::kCircArc2d: {
        const OdGeCircArc2d* arc = static_cast<const OdGeCircArc2d*>(edge);
        e.type = OdDbHatch::kCirArc;
        e.first = arc->center();
        e.radius = arc->radius();
        odDbHatchArcAngles(arc, e.startAngle, e.endAngle);
        e.counterClockwise = !arc->isClockWise();
        break;
    }
    case OdGe::kEllipArc2d: {
        const OdGeEllipArc2d* ellipse = static_cast<const OdGeEllipArc2d*>(edge);
        const OdGeVector2d major = ellipse->majorAxis() * ellipse->majorRadius();
        e.type = OdDbHatch::kEllArc;
        e.first = ellipse->center();
        e.second = OdGePoint2d(major.x, major.y);
        // The ratio CurveOf multiplies by the major radius again; a zero major radius gives 0.0
        // instead of a division by zero.
        e.radius = ellipse->majorRadius() != 0.0 ? ellipse->minorRadius() / ellipse->majorRadius() : 0.0;
        e.startAngle = ellipse->startAng();
        e.endAngle = ellipse->endAng();
        e.counterClockwise = !ellipse->isClockWise();
        break;
    }
    case OdGe::kNurbCurve2d: {
        const OdGeNurbCurve2d* spline = static_cast<const OdGeNurbCurve2d*>(edge);
        e.type = OdDbHatch::kSpline;
        e.degree = spline->degree();
        e.rational = spline->isRational();
        e.periodic = spline->isPeriodic();
        for (int i = 0; i < spline->numKnots(); ++i) {
            e.knots.append(spline->knotAt(i));
        }
        for (int i = 0; i < spline->numControlPoints(); ++i) {
            e.controls.append(spline->controlPointAt(i));
            if (e.rational) {
                e.weights.append(spline->weightAt(i));
            }
        }
        OdGeVector2d startTangent;
        OdGeVector2d endTangent;
        // The fit data is taken whatever the version of the file, because the version split is
        // made in the edge's fields.
        spline->getFitData(e.fit, startTangent, endTangent);
        e.startTangent = OdGePoint2d(startTangent.x, startTangent.y);
        e.endTangent = OdGePoint2d(endTangent.x, endTangent.y);
        break;
    }
    default:
        break;
    }
    return e;
}

// --- Boundary loops -----------------------------------------------------------------------------------

struct LoopRecord {
    OdInt32 type = 0; // OdDbHatch loop type bits
    // An edge loop.
    std::vector<EdgeRecord> edges;
    // A polyline loop.
    bool closed = true;
    OdGePoint2dArray vertices;
    OdGeDoubleArray bulges; // one per vertex
    // The objects the loop was made from, among the references.
    OdDbObjectIdArray sources;
    // Carries the number of references from the loop's own data to the end of the hatch, where the
    // references themselves are stored.
    OdUInt32 sourceCount = 0;
};

// Describes one loop: its type, then edges or vertices as the polyline bit says, then the number
// of source objects. The references are not part of it and are handled by the fields of the hatch.
template <class Io> void fields(Io& io, LoopRecord& r)
{
    io.bl(r.type);
    if ((r.type & OdDbHatch::kPolyline) == 0) {
        const OdUInt32 n = io.blCount(r.edges.size(), 8, "edges");
        for (OdUInt32 k = 0; k < n; ++k) {
            fields(io, io.item(r.edges, k));
        }
    } else {
        // Bulges are stored only when one of them is not zero.
        bool hasBulges = false;
        // When writing, this finds the flag from the bulges. When reading, the bulges are still
        // empty, so it gives false and the flag read below replaces it.
        for (double b : r.bulges) {
            hasBulges = hasBulges || b != 0.0;
        }
        io.b(hasBulges);
        io.b(r.closed);
        const OdUInt32 n = io.blCount(r.vertices.size(), 128, "vertices");
        io.resize(r.vertices, n);
        io.resize(r.bulges, n);
        for (OdUInt32 k = 0; k < n; ++k) {
            io.rd2(r.vertices[k]);
            if (hasBulges) {
                io.bd(r.bulges[k]);
            }
        }
    }
    // When writing, this is the number of references that will follow. When reading, the sources
    // are still empty, and the count comes from the file in the next call.
    r.sourceCount = r.sources.size();
    io.blRefCount(r.sourceCount);
}

// --- Pattern lines and gradient colours ---------------------------------------------------------------

template <class Io> void fields(Io& io, OdHatchPatternLine& line)
{
    io.bd(line.m_dLineAngle);
    io.bd2(line.m_basePoint);
    // The offset is a vector while bd2 is used with points, so it goes through a local point and
    // back. When writing, the copy back leaves the values as they were.
    OdGePoint2d offset(line.m_patternOffset.x, line.m_patternOffset.y);
    io.bd2(offset);
    line.m_patternOffset = OdGeVector2d(offset.x, offset.y);
    const OdUInt32 n = io.bsCountOrNone(line.m_dashes.size(), 2, "dashes");
    io.resize(line.m_dashes, n);
    for (double& dash : line.m_dashes) {
        io.bd(dash);
    }
}

struct GradientColorRecord {
    double value = 0.0;
    // This field and unknownByte are kept so that the reader stays in step with the data.
    // readHatch uses neither, and writeHatch leaves both at zero.
    OdInt16 unknown = 0;
    OdInt32 rgb = 0;
    OdUInt8 unknownByte = 0;
};

// --- HATCH ----------------------------------------------------------------------------------------

struct HatchRecord {
    // From 2004 on: the gradient.
    bool gradientStored = false;
    // Not zero for a gradient. It stays 0 for a file before 2004, so readHatch then sets no
    // gradient colours or name.
    OdInt32 gradient = 0;
    OdInt32 reserved = 0;
    double gradientAngle = 0.0;
    double gradientShift = 0.0;
    OdInt32 oneColorMode = 0;
    double shadeTint = 0.0;
    std::vector<GradientColorRecord> colors;
    OdString gradientName;
    // The plane and the pattern.
    double elevation = 0.0;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    OdString patternName;
    bool solid = false;
    bool associative = false;
    std::vector<LoopRecord> loops;
    OdInt16 style = 0;
    OdInt16 patternType = 0;
    bool hasLines = false; // a pattern other than a solid fill: angle, scale and lines stored
    double angle = 0.0;
    // Holds the line spacing instead of the scale when the pattern is user-defined.
    double scale = 1.0;
    bool isDouble = false;
    OdHatchPattern lines;
    // Not stored in the file: it is worked out from the loop types, in both directions.
    bool hasPixelSize = false;
    double pixelSize = 0.0;
    OdGePoint2dArray seeds;
};

// Describes the whole hatch in file order. Later parts depend on earlier ones: the solid flag
// decides whether the pattern block is there, the loop types decide on the pixel size, and the
// count in each loop says how many references it has at the end. Moving a step breaks reading and
// writing alike.
template <class Io> void fields(Io& io, HatchRecord& r)
{
    if (io.since(OdDb::vAC18)) {
        r.gradientStored = true;
        io.bl(r.gradient);
        io.bl(r.reserved);
        io.bd(r.gradientAngle);
        io.bd(r.gradientShift);
        io.bl(r.oneColorMode);
        io.bd(r.shadeTint);
        // The least size of a colour is the sum of its four fields: 2 bits each for the bd, the bs
        // and the bl, and 8 for the rc.
        const OdUInt32 n = io.blCount(r.colors.size(), 2 + 2 + 2 + 8, "gradient colours");
        for (OdUInt32 k = 0; k < n; ++k) {
            GradientColorRecord& c = io.item(r.colors, k);
            io.bd(c.value);
            io.bs(c.unknown);
            io.bl(c.rgb);
            io.rc(c.unknownByte);
        }
        io.tv(r.gradientName);
    }
    io.bd(r.elevation);
    io.normal3(r.normal);
    io.tv(r.patternName);
    io.b(r.solid);
    io.b(r.associative);
    // Even an empty loop takes three values of at least 2 bits: the type, the number of edges and
    // the number of source objects.
    const OdUInt32 loops = io.blCount(r.loops.size(), 2 + 2 + 2, "boundary loops");
    // A loop type with the bit 4 says the pixel size follows the pattern.
    r.hasPixelSize = false;
    for (OdUInt32 k = 0; k < loops; ++k) {
        LoopRecord& loop = io.item(r.loops, k);
        fields(io, loop);
        r.hasPixelSize = r.hasPixelSize || (loop.type & 4) != 0;
    }
    io.bs(r.style);
    io.bs(r.patternType);
    if (!r.solid) {
        r.hasLines = true;
        io.bd(r.angle);
        io.bd(r.scale);
        io.b(r.isDouble);
        // The least size of a line is five bd values, the angle and the two coordinates of the
        // base point and of the offset, plus the count of dashes.
        const OdUInt32 n = io.bsCountOrNone(r.lines.size(), 2 * 5 + 2, "pattern lines");
        for (OdUInt32 k = 0; k < n; ++k) {
            fields(io, io.item(r.lines, k));
        }
    }
    if (r.hasPixelSize) {
        io.bd(r.pixelSize);
    }
    const OdUInt32 seeds = io.blCount(r.seeds.size(), 128, "seed points");
    io.resize(r.seeds, seeds);
    for (OdGePoint2d& seed : r.seeds) {
        io.rd2(seed);
    }
    // The objects each loop was made from.
    for (LoopRecord& loop : r.loops) {
        // The references of all loops stand in one run, so the loops must be visited in the order
        // of their counts, each taking as many as its sourceCount.
        io.refs(kDwgSoftPointer, loop.sources, loop.sourceCount);
    }
}

} // namespace

namespace OdDwgHatchRecords {

// Reads the whole record before the hatch is changed, then hands the values over. The cast is
// unchecked: the object has to be an OdDbHatch.
void readHatch(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbHatch* hatch = static_cast<OdDbHatch*>(object);
    const HatchRecord r = odDwgReadRecord<HatchRecord>(in);
    // For a file before 2004 the record holds only defaults here, so the hatch keeps the gradient
    // settings it already has.
    if (r.gradientStored) {
        hatch->setGradientAngle(r.gradientAngle);
        hatch->setGradientShift(r.gradientShift);
        hatch->setGradientOneColorMode(r.oneColorMode != 0);
        hatch->setShadeTintValue(r.shadeTint);
    }
    hatch->setElevation(r.elevation);
    hatch->setNormal(r.normal);
    hatch->setAssociative(r.associative);
    // The loops the hatch takes, by the loop of the file they come from (the others are dropped).
    std::vector<bool> taken;
    // Gets one entry for each loop of the file, so that the pass over the sources at the end can
    // match file loops to hatch loops.
    taken.reserve(r.loops.size());
    for (const LoopRecord& loop : r.loops) {
        if ((loop.type & OdDbHatch::kPolyline) == 0) {
            // The curves stay owned by unique_ptr while the loop is converted, so an exception on
            // a later edge frees those already made.
            std::vector<std::unique_ptr<OdGeCurve2d>> curves;
            for (const EdgeRecord& e : loop.edges) {
                std::unique_ptr<OdGeCurve2d> curve = CurveOf(e);
                if (curve != nullptr) {
                    curves.push_back(std::move(curve));
                }
            }
            OdDbHatch::EdgeArray edges;
            for (std::unique_ptr<OdGeCurve2d>& curve : curves) {
                edges.append(curve.release());
            }
            try {
                // A loop may arrive here with no edges even though the file had some, when CurveOf
                // has left out each of them. An OdError drops only this loop, and the reading goes
                // on with the next.
                hatch->appendLoop(loop.type, edges);
            } catch (const OdError&) {
                in.ctx().warn(KvLoss::kLoopsDropped, "object %llX: a hatch boundary loop without edges is dropped",
                    static_cast<unsigned long long>(in.handle));
                taken.push_back(false);
                continue;
            }
        } else {
            hatch->appendLoop(loop.type, loop.vertices, loop.bulges);
            // The loop just appended is the last one, and its index may be lower than its place in
            // the file if earlier loops were dropped.
            hatch->setPolylineLoopClosedAt(hatch->numLoops() - 1, loop.closed);
        }
        taken.push_back(true);
    }
    // A style outside 0 to 2 is not cast to the enum but becomes kNormal; in the same way a
    // pattern type of 3 becomes kPreDefined below.
    hatch->setHatchStyle(
        r.style >= 0 && r.style <= 2 ? static_cast<OdDbHatch::HatchStyle>(r.style) : OdDbHatch::kNormal);
    const OdDbHatch::HatchPatternType type = r.patternType >= 0 && r.patternType <= 2
        ? static_cast<OdDbHatch::HatchPatternType>(r.patternType)
        : OdDbHatch::kPreDefined;
    if (r.hasPixelSize) {
        hatch->setPixelSize(r.pixelSize);
    }
    // A solid fill has no stored lines, so null is passed for them and the angle and scale are the
    // defaults of the record.
    hatch->setPatternAsStored(
        type, r.patternName, r.solid, r.angle, r.scale, r.isDouble, r.hasLines ? &r.lines : nullptr);
    hatch->setSeedPoints(r.seeds);
    if (r.gradient != 0) {
        std::vector<OdCmColor> colors;
        std::vector<double> values;
        for (const GradientColorRecord& c : r.colors) {
            values.push_back(c.value);
            OdDwgColor color;
            color.rgb = static_cast<OdUInt32>(c.rgb);
            color.hasRgb = true;
            colors.push_back(OdDwgObjectIn::kitColor(color));
        }
        hatch->setGradientAsStored(r.gradientName, colors, values);
    }
    int loopIndex = 0;
    for (std::size_t i = 0; i < r.loops.size(); ++i) {
        // A dropped loop does not advance loopIndex. If the second of three loops was dropped, the
        // sources of the third go to the hatch loop with the index 1.
        if (!taken[i]) {
            continue;
        }
        OdDbObjectIdArray ids;
        for (const OdDbObjectId& id : r.loops[i].sources) {
            // Null ids are left out, and a loop left with none makes no call to setAssocObjIdsAt.
            if (!id.isNull()) {
                ids.append(id);
            }
        }
        if (!ids.isEmpty()) {
            hatch->setAssocObjIdsAt(loopIndex, ids);
        }
        ++loopIndex;
    }
}

// Fills the record from the hatch and lets fields do the writing. Except for the pattern name,
// values are set without regard to the version or the solid flag; fields leaves out those the file
// does not hold and works out hasLines and hasPixelSize itself.
void writeHatch(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbHatch* hatch = static_cast<const OdDbHatch*>(object);
    HatchRecord r;
    const bool gradient = hatch->isGradient();
    OdCmColorArray colors;
    OdGeDoubleArray values;
    if (gradient) {
        hatch->getGradientColors(colors, values);
    }
    r.gradient = gradient ? 1 : 0;
    r.gradientAngle = hatch->gradientAngle();
    r.gradientShift = hatch->gradientShift();
    r.oneColorMode = hatch->getGradientOneColorMode() ? 1 : 0;
    r.shadeTint = hatch->getShadeTintValue();
    for (unsigned i = 0; i < colors.size(); ++i) {
        GradientColorRecord c;
        // The colours and values come as two arrays, and a colour beyond the end of the values
        // gets 0.0.
        c.value = i < values.size() ? values[i] : 0.0;
        c.rgb = static_cast<OdInt32>(colors[i].color());
        r.colors.push_back(c);
    }
    r.gradientName = gradient ? hatch->gradientName() : OdString();
    r.elevation = hatch->elevation();
    r.normal = hatch->normal();
    // Before 2004 a gradient is a solid fill.
    r.patternName = out.version() < OdDb::vAC18 && gradient ? OdString(L"SOLID") : hatch->patternName();
    r.solid = hatch->isSolidFill();
    r.associative = hatch->associative();
    const int loops = hatch->numLoops();
    for (int n = 0; n < loops; ++n) {
        LoopRecord loop;
        loop.type = hatch->loopTypeAt(n);
        if ((loop.type & OdDbHatch::kPolyline) == 0) {
            // The hatch keeps edges of the four kinds the format has.
            OdDbHatch::EdgeArray edges;
            hatch->getLoopAt(n, edges);
            for (const OdGeCurve2d* edge : edges) {
                loop.edges.push_back(EdgeOf(edge));
            }
        } else {
            hatch->getLoopAt(n, loop.vertices, loop.bulges);
            // The loop's fields reads a bulge for every vertex once one of them is not zero, so a
            // shorter array is filled up with zeros: three bulges for four vertices become four.
            if (loop.bulges.size() < loop.vertices.size()) {
                loop.bulges.resize(loop.vertices.size(), 0.0);
            }
            loop.closed = hatch->isPolylineLoopClosedAt(n);
        }
        OdDbObjectIdArray ids;
        hatch->getAssocObjIdsAt(n, ids);
        // Only the objects the file holds.
        for (const OdDbObjectId& id : ids) {
            // The filter must come before the record is written, because the loop's count is taken
            // from the size of this list.
            if (out.ctx().handleOf(id) != 0) {
                loop.sources.append(id);
            }
        }
        r.loops.push_back(std::move(loop));
    }
    r.style = static_cast<OdInt16>(hatch->hatchStyle());
    r.patternType = static_cast<OdInt16>(hatch->patternType());
    r.angle = hatch->patternAngle();
    r.scale = hatch->patternType() == OdDbHatch::kUserDefined ? hatch->patternSpace() : hatch->patternScale();
    r.isDouble = hatch->patternDouble();
    r.lines = hatch->patternDefinitions();
    r.pixelSize = hatch->pixelSize();
    r.seeds = hatch->seedPoints();
    odDwgWriteRecord(out, r);
}

} // namespace OdDwgHatchRecords
