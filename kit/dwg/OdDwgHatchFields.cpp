// The hatch of a DWG file: gradient (2004 and later), plane, pattern name, boundary loops with
// their edges, pattern lines and seed points, then the objects each loop was made from.
#include "kit/db/OdDbHatch.h"
#include "kit/dwg/OdDwgObjectIn.h"
#include "kit/dwg/OdDwgObjectTypes.h"
#include "kit/dwg/OdDwgReadContext.h"
#include "kit/ge/OdGeCircArc2d.h"
#include "kit/ge/OdGeEllipArc2d.h"
#include "kit/ge/OdGeLineSeg2d.h"
#include "kit/ge/OdGeNurbCurve2d.h"
#include "kit/runtime/OdError.h"

#include <memory>
#include <vector>

namespace {

// Reads the fields of one boundary edge from the data stream, in stored order, and hands the new
// curve to the caller. Null comes back only for an ellipse without a major axis, after its fields
// have been consumed, so the next edge still starts at the right place. An unknown type cannot be
// skipped, since the length of its fields is not known.
std::unique_ptr<OdGeCurve2d> ReadEdge(OdDwgObjectIn& in, unsigned type)
{
    switch (type) {
    case OdDbHatch::kLine: {
        const OdGePoint2d a = in.data.rd2();
        const OdGePoint2d b = in.data.rd2();
        return std::make_unique<OdGeLineSeg2d>(a, b);
    }
    case OdDbHatch::kCirArc: {
        const OdGePoint2d center = in.data.rd2();
        const double radius = in.data.bd();
        const double start = in.data.bd();
        const double end = in.data.bd();
        const bool ccw = in.data.b();
        // The file's flag says counterclockwise while the last argument of the curve takes the
        // opposite sense, hence the negation; the angles are passed as read.
        return std::make_unique<OdGeCircArc2d>(center, radius, start, end, OdGeVector2d::kXAxis, !ccw);
    }
    case OdDbHatch::kEllArc: {
        const OdGePoint2d center = in.data.rd2();
        const OdGePoint2d end = in.data.rd2();
        const double ratio = in.data.bd();
        const double startAngle = in.data.bd();
        const double endAngle = in.data.bd();
        const bool ccw = in.data.b();
        OdGeVector2d major(end.x, end.y);
        const double majorRadius = major.length();
        // Written as a negation so that a length that is not a number is turned away along with
        // zero; the division below needs a positive length.
        if (!(majorRadius > 0.0)) {
            return nullptr;
        }
        major /= majorRadius;
        // The end point is used as a vector from the center. An end of (3, 4) with ratio 0.5 gives
        // radii 5 and 2.5 and the major axis (0.6, 0.8). The minor axis is the major one turned a
        // quarter left, here (-0.8, 0.6), or right for a clockwise edge, (0.8, -0.6), so the
        // direction lies in the axes and the angles stay as read.
        const OdGeVector2d minor = ccw ? OdGeVector2d(-major.y, major.x) : OdGeVector2d(major.y, -major.x);
        return std::make_unique<OdGeEllipArc2d>(center, major, minor, majorRadius, majorRadius * ratio, startAngle, endAngle);
    }
    case OdDbHatch::kSpline: {
        const int degree = in.data.bl();
        const bool rational = in.data.b();
        const bool periodic = in.data.b();
        // Both counts come before either array. The second argument is the fewest bits one item
        // takes: 2 for a bit-coded double, 128 for two raw doubles.
        const OdUInt32 knotCount = in.count(in.data.bl(), 2);
        const OdUInt32 controlCount = in.count(in.data.bl(), 128);
        OdGeDoubleArray knots;
        for (OdUInt32 k = 0; k < knotCount; ++k) {
            knots.append(in.data.bd());
        }
        OdGePoint2dArray controls;
        OdGeDoubleArray weights;
        for (OdUInt32 k = 0; k < controlCount; ++k) {
            controls.append(in.data.rd2());
            // Each weight follows its own control point, so the two cannot be read in separate
            // loops; without weights the array stays empty.
            if (rational) {
                weights.append(in.data.bd());
            }
        }
        auto spline = std::make_unique<OdGeNurbCurve2d>(degree, OdGeKnotVector(knots), controls, weights, periodic);
        if (in.version() >= OdDb::vAC24) {
            const OdUInt32 fitCount = in.count(in.data.bl(), 128);
            OdGePoint2dArray fit;
            for (OdUInt32 k = 0; k < fitCount; ++k) {
                fit.append(in.data.rd2());
            }
            // The tangents are stored only when there are fit points; reading them after a count
            // of zero would shift all that follows.
            if (fitCount > 0) {
                const OdGePoint2d startTangent = in.data.rd2();
                const OdGePoint2d endTangent = in.data.rd2();
                spline->setFitData(
                    fit, OdGeVector2d(startTangent.x, startTangent.y), OdGeVector2d(endTangent.x, endTangent.y));
            }
        }
        return spline;
    }
    default:
        in.data.fail("a hatch edge of an unknown type");
    }
}

} // namespace

// Fills the hatch, which the object must be, from two streams: the data stream gives all the
// fields, the handle stream the source objects at the end. The reads must keep their order, as
// each starts where the last one stopped. Gradient colors, pattern and source counts wait in
// locals until the calls that need them complete.
void odDwgReadHatch(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbHatch* hatch = static_cast<OdDbHatch*>(object);
    const OdDb::DwgVersion v = in.version();
    bool gradient = false;
    std::vector<OdCmColor> colors;
    std::vector<double> values;
    OdString gradientName;
    if (v >= OdDb::vAC18) {
        gradient = in.data.bl() != 0;
        in.data.bl(); // reserved
        hatch->setGradientAngle(in.data.bd());
        hatch->setGradientShift(in.data.bd());
        hatch->setGradientOneColorMode(in.data.bl() != 0);
        hatch->setShadeTintValue(in.data.bd());
        // At least 14 bits per color: 2 each for the bit-coded double, short and long, 8 for the
        // raw byte.
        const OdUInt32 count = in.count(in.data.bl(), 2 + 2 + 2 + 8);
        for (OdUInt32 i = 0; i < count; ++i) {
            values.push_back(in.data.bd());
            in.data.bs();
            OdDwgColor c;
            c.rgb = static_cast<OdUInt32>(in.data.bl());
            c.hasRgb = true;
            in.data.rc();
            colors.push_back(OdDwgObjectIn::kitColor(c));
        }
        gradientName = in.tv();
    }
    hatch->setElevation(in.data.bd());
    const OdGePoint3d normal = in.data.bd3();
    hatch->setNormal(OdDwgObjectIn::normal(OdGeVector3d(normal.x, normal.y, normal.z)));
    const OdString patternName = in.tv();
    const bool solid = in.data.b();
    hatch->setAssociative(in.data.b());
    const OdUInt32 loops = in.count(in.data.bl(), 2 + 2 + 2);
    bool pixelSize = false;
    std::vector<OdUInt32> sourceCounts;
    for (OdUInt32 n = 0; n < loops; ++n) {
        const OdInt32 type = in.data.bl();
        // One loop with this bit is enough for a pixel size to be stored after the pattern.
        if ((type & 4) != 0) {
            pixelSize = true;
        }
        if ((type & OdDbHatch::kPolyline) == 0) {
            const OdUInt32 edgeCount = in.count(in.data.bl(), 8);
            // Owning pointers free the edges already read if a later one throws; they are released
            // only when the whole loop has been read.
            std::vector<std::unique_ptr<OdGeCurve2d>> read;
            for (OdUInt32 k = 0; k < edgeCount; ++k) {
                std::unique_ptr<OdGeCurve2d> edge = ReadEdge(in, in.data.rc());
                if (edge != nullptr) {
                    read.push_back(std::move(edge));
                }
            }
            OdDbHatch::EdgeArray edges;
            for (std::unique_ptr<OdGeCurve2d>& edge : read) {
                edges.append(edge.release());
            }
            try {
                hatch->appendLoop(type, edges);
            } catch (const OdError&) {
                in.ctx().warn(KvLoss::kLoopsDropped, "object %llX: a hatch boundary loop without edges is dropped",
                    static_cast<unsigned long long>(in.handle));
                // A dropped loop leaves two entries, the marker and then its count, because its
                // handles are still in the handle stream. Loops with 2, 1 and 3 sources, the
                // second dropped, give 2, 0xFFFFFFFF, 1, 3.
                sourceCounts.push_back(0xFFFFFFFF);
                sourceCounts.push_back(in.refCount(in.data.bl()));
                continue;
            }
        } else {
            const bool bulges = in.data.b();
            const bool closed = in.data.b();
            const OdUInt32 vertexCount = in.count(in.data.bl(), 128);
            OdGePoint2dArray vertices;
            OdGeDoubleArray bulgeValues;
            for (OdUInt32 k = 0; k < vertexCount; ++k) {
                vertices.append(in.data.rd2());
                // A zero is appended when no bulges are stored, so both arrays keep the same
                // length.
                bulgeValues.append(bulges ? in.data.bd() : 0.0);
            }
            hatch->appendLoop(type, vertices, bulgeValues);
            // The index comes from the hatch and not from n, which runs ahead once a loop has been
            // dropped.
            hatch->setPolylineLoopClosedAt(hatch->numLoops() - 1, closed);
        }
        sourceCounts.push_back(in.refCount(in.data.bl()));
    }
    const OdInt16 style = in.data.bs();
    // Values outside 0 to 2 become the normal style, so the cast only sees that range.
    hatch->setHatchStyle(style >= 0 && style <= 2 ? static_cast<OdDbHatch::HatchStyle>(style) : OdDbHatch::kNormal);
    const OdInt16 patternType = in.data.bs();
    const OdDbHatch::HatchPatternType type
        = patternType >= 0 && patternType <= 2 ? static_cast<OdDbHatch::HatchPatternType>(patternType) : OdDbHatch::kPreDefined;
    double angle = 0.0;
    double scale = 1.0;
    bool isDouble = false;
    OdHatchPattern lines;
    bool hasLines = false;
    if (!solid) {
        angle = in.data.bd();
        scale = in.data.bd();
        isDouble = in.data.b();
        const OdInt16 lineCount = in.data.bs();
        // A line takes at least 12 bits: five doubles and the dash count. A negative count is
        // checked as zero, and the loop below then does not run.
        in.data.requireItems(lineCount < 0 ? 0 : static_cast<std::uint64_t>(lineCount), 2 * 5 + 2);
        hasLines = true;
        for (OdInt16 n = 0; n < lineCount; ++n) {
            OdHatchPatternLine line;
            line.m_dLineAngle = in.data.bd();
            line.m_basePoint = in.data.bd2();
            const OdGePoint2d offset = in.data.bd2();
            line.m_patternOffset = OdGeVector2d(offset.x, offset.y);
            const OdInt16 dashes = in.data.bs();
            in.data.requireItems(dashes < 0 ? 0 : static_cast<std::uint64_t>(dashes), 2);
            for (OdInt16 k = 0; k < dashes; ++k) {
                line.m_dashes.append(in.data.bd());
            }
            lines.append(line);
        }
    }
    if (pixelSize) {
        hatch->setPixelSize(in.data.bd());
    }
    const OdUInt32 seedCount = in.count(in.data.bl(), 128);
    OdGePoint2dArray seeds;
    for (OdUInt32 i = 0; i < seedCount; ++i) {
        seeds.append(in.data.rd2());
    }
    // A null pointer tells a solid fill from a pattern stored with zero lines.
    hatch->setPatternAsStored(type, patternName, solid, angle, scale, isDouble, hasLines ? &lines : nullptr);
    hatch->setSeedPoints(seeds);
    if (gradient) {
        hatch->setGradientAsStored(gradientName, colors, values);
    }
    // The objects each loop was made from.
    int loopIndex = 0;
    // Here i walks the entries and loopIndex the loops the hatch kept. With 2, 0xFFFFFFFF, 1, 3
    // the first two handles go to loop 0, the next is read and discarded, and the last three go to
    // loop 1.
    for (std::size_t i = 0; i < sourceCounts.size(); ++i) {
        const bool dropped = sourceCounts[i] == 0xFFFFFFFF;
        if (dropped) {
            ++i;
        }
        const OdUInt32 count = sourceCounts[i];
        in.handles.requireItems(count, 8);
        OdDbObjectIdArray ids;
        for (OdUInt32 k = 0; k < count; ++k) {
            // Every reference is read, even a null one or one of a dropped loop, since reading is
            // what moves the handle stream on to the next loop's.
            const OdDbObjectId id = in.ref();
            if (!id.isNull()) {
                ids.append(id);
            }
        }
        if (!dropped) {
            if (!ids.isEmpty()) {
                hatch->setAssocObjIdsAt(loopIndex, ids);
            }
            ++loopIndex;
        }
    }
}
