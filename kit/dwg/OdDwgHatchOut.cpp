// The hatch of a DWG file written field by field, the mirror of odDwgReadHatch: gradient (2004 and
// later), plane, pattern name, boundary loops with their edges, pattern lines and seed points, then
// the objects each loop was made from.
#include "kit/db/OdDbHatch.h"
#include "kit/dwg/OdDwgObjectOut.h"
#include "kit/dwg/OdDwgObjectWriters.h"
#include "kit/ge/OdGeCircArc2d.h"
#include "kit/ge/OdGeEllipArc2d.h"
#include "kit/ge/OdGeLineSeg2d.h"
#include "kit/ge/OdGeNurbCurve2d.h"

namespace {

// Writes one edge as a type byte followed by the values of that kind, in the order that
// fields(Io&, EdgeRecord&) describes for the same data. Nothing at all is written for a curve of
// another kind, not even the type byte, so the edge count that odDwgWriteHatch has already written
// relies on the hatch holding just these four.
void WriteEdge(OdDwgObjectOut& out, const OdGeCurve2d* edge)
{
    switch (edge->type()) {
    case OdGe::kLineSeg2d:
        out.data.rc(OdDbHatch::kLine);
        out.data.rd2(edge->startPoint());
        out.data.rd2(edge->endPoint());
        break;
    case OdGe::kCircArc2d: {
        const OdGeCircArc2d* arc = static_cast<const OdGeCircArc2d*>(edge);
        double start = 0.0;
        double end = 0.0;
        odDbHatchArcAngles(arc, start, end);
        out.data.rc(OdDbHatch::kCirArc);
        out.data.rd2(arc->center());
        out.data.bd(arc->radius());
        out.data.bd(start);
        out.data.bd(end);
        // The stored flag is true for counterclockwise, the opposite sense of isClockWise, here
        // and for the elliptical arc.
        out.data.b(!arc->isClockWise());
        break;
    }
    case OdGe::kEllipArc2d: {
        const OdGeEllipArc2d* ellipse = static_cast<const OdGeEllipArc2d*>(edge);
        // The major axis is stored as a vector from the centre whose length is the major radius,
        // and the minor radius as a ratio to it. An axis of (0.6, 0.8) with radii 5 and 2.5 is
        // written as (3, 4) and 0.5.
        const OdGeVector2d major = ellipse->majorAxis() * ellipse->majorRadius();
        out.data.rc(OdDbHatch::kEllArc);
        out.data.rd2(ellipse->center());
        out.data.rd2(OdGePoint2d(major.x, major.y));
        // A zero major radius gives the ratio 0.0 instead of a division by zero.
        out.data.bd(ellipse->majorRadius() != 0.0 ? ellipse->minorRadius() / ellipse->majorRadius() : 0.0);
        out.data.bd(ellipse->startAng());
        out.data.bd(ellipse->endAng());
        out.data.b(!ellipse->isClockWise());
        break;
    }
    case OdGe::kNurbCurve2d: {
        const OdGeNurbCurve2d* spline = static_cast<const OdGeNurbCurve2d*>(edge);
        const bool rational = spline->isRational();
        out.data.rc(OdDbHatch::kSpline);
        out.data.bl(spline->degree());
        out.data.b(rational);
        out.data.b(spline->isPeriodic());
        // Both counts come before both arrays, and each weight follows its own control point
        // instead of standing in an array of its own. A reader needs the rational flag above to
        // know whether the weights are there.
        out.data.bl(spline->numKnots());
        out.data.bl(spline->numControlPoints());
        for (int i = 0; i < spline->numKnots(); ++i) {
            out.data.bd(spline->knotAt(i));
        }
        for (int i = 0; i < spline->numControlPoints(); ++i) {
            out.data.rd2(spline->controlPointAt(i));
            if (rational) {
                out.data.bd(spline->weightAt(i));
            }
        }
        // The fit count is written even when it is zero, but the tangents follow only when there
        // is at least one fit point, so the count alone tells a reader whether to expect them.
        if (out.version() >= OdDb::vAC24) {
            OdGePoint2dArray fit;
            OdGeVector2d startTangent;
            OdGeVector2d endTangent;
            spline->getFitData(fit, startTangent, endTangent);
            out.data.bl(static_cast<OdInt32>(fit.size()));
            for (const OdGePoint2d& p : fit) {
                out.data.rd2(p);
            }
            if (!fit.isEmpty()) {
                out.data.rd2(OdGePoint2d(startTangent.x, startTangent.y));
                out.data.rd2(OdGePoint2d(endTangent.x, endTangent.y));
            }
        }
        break;
    }
    default:
        break;
    }
}

} // namespace

// Writes the hatch in one pass, so each count and flag must be known before the data it governs.
// The cast is unchecked: the object has to be an OdDbHatch. The handles of the source objects are
// gathered while the loops are written and go out after the seed points.
void odDwgWriteHatch(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbHatch* hatch = static_cast<const OdDbHatch*>(object);
    const OdDb::DwgVersion v = out.version();
    if (v >= OdDb::vAC18) {
        const bool gradient = hatch->isGradient();
        OdCmColorArray colors;
        OdGeDoubleArray values;
        // Without a gradient the colours stay empty, which gives a count of 0 and an empty name
        // below. The block is still written, because its presence depends on the version alone.
        if (gradient) {
            hatch->getGradientColors(colors, values);
        }
        out.data.bl(gradient ? 1 : 0);
        out.data.bl(0);
        out.data.bd(hatch->gradientAngle());
        out.data.bd(hatch->gradientShift());
        out.data.bl(hatch->getGradientOneColorMode() ? 1 : 0);
        out.data.bd(hatch->getShadeTintValue());
        out.data.bl(static_cast<OdInt32>(colors.size()));
        for (unsigned i = 0; i < colors.size(); ++i) {
            // A colour without a value of its own gets 0.0: with two colours and the values
            // {0.25}, the second is written with 0.0.
            out.data.bd(i < values.size() ? values[i] : 0.0);
            out.data.bs(0);
            out.data.bl(static_cast<OdInt32>(colors[i].color()));
            out.data.rc(0);
        }
        out.tv(gradient ? hatch->gradientName() : OdString());
    }
    out.data.bd(hatch->elevation());
    out.data.bd3(hatch->normal());
    const bool solid = hatch->isSolidFill();
    // Before 2004 a gradient is a solid fill.
    out.tv(v < OdDb::vAC18 && hatch->isGradient() ? OdString(L"SOLID") : hatch->patternName());
    out.data.b(solid);
    out.data.b(hatch->associative());
    const int loops = hatch->numLoops();
    out.data.bl(loops);
    bool pixelSize = false;
    // One list of handles per loop, kept until the end. A negative loop count is taken as 0 here,
    // since the cast to size_t would turn it into a huge size.
    std::vector<std::vector<OdUInt64>> sources(static_cast<std::size_t>(loops < 0 ? 0 : loops));
    for (int n = 0; n < loops; ++n) {
        const OdInt32 type = hatch->loopTypeAt(n);
        // One loop with the bit 4 is enough: for loops of types 1 and 5, 5 & 4 is not zero, so a
        // single pixel size is written after the pattern.
        pixelSize = pixelSize || (type & 4) != 0;
        out.data.bl(type);
        if ((type & OdDbHatch::kPolyline) == 0) {
            // The hatch keeps edges of the four kinds the format has.
            OdDbHatch::EdgeArray edges;
            hatch->getLoopAt(n, edges);
            out.data.bl(static_cast<OdInt32>(edges.size()));
            for (const OdGeCurve2d* edge : edges) {
                WriteEdge(out, edge);
            }
        } else {
            OdGePoint2dArray vertices;
            OdGeDoubleArray bulges;
            hatch->getLoopAt(n, vertices, bulges);
            // The flag stands before the vertices, so the bulges are searched first. With four
            // vertices and the bulges {0, 0, 0.5} the flag is true and the fourth vertex gets 0.0;
            // if all are zero, no bulge is written.
            bool hasBulges = false;
            for (double b : bulges) {
                hasBulges = hasBulges || b != 0.0;
            }
            out.data.b(hasBulges);
            out.data.b(hatch->isPolylineLoopClosedAt(n));
            out.data.bl(static_cast<OdInt32>(vertices.size()));
            for (unsigned k = 0; k < vertices.size(); ++k) {
                out.data.rd2(vertices[k]);
                if (hasBulges) {
                    out.data.bd(k < bulges.size() ? bulges[k] : 0.0);
                }
            }
        }
        OdDbObjectIdArray ids;
        hatch->getAssocObjIdsAt(n, ids);
        for (const OdDbObjectId& id : ids) {
            const OdUInt64 h = out.ctx().handleOf(id);
            // An object whose handle is 0 is left out of both the count and the references, which
            // must agree. Three ids of which one gives 0 make a count of 2 and two handles at the
            // end.
            if (h != 0) {
                sources[static_cast<std::size_t>(n)].push_back(h);
            }
        }
        out.data.bl(static_cast<OdInt32>(sources[static_cast<std::size_t>(n)].size()));
    }
    out.data.bs(static_cast<OdInt16>(hatch->hatchStyle()));
    out.data.bs(static_cast<OdInt16>(hatch->patternType()));
    // A reader decides from the solid flag written earlier whether this block is there, so both
    // must use the same value.
    if (!solid) {
        out.data.bd(hatch->patternAngle());
        // One slot serves both meanings: the line spacing of a user-defined pattern, the scale of
        // the others.
        out.data.bd(hatch->patternType() == OdDbHatch::kUserDefined ? hatch->patternSpace() : hatch->patternScale());
        out.data.b(hatch->patternDouble());
        const OdHatchPattern& lines = hatch->patternDefinitions();
        out.data.bs(static_cast<OdInt16>(out.count(lines.size(), OdDwgObjectOut::kMaxText, "pattern lines")));
        for (const OdHatchPatternLine& line : lines) {
            out.data.bd(line.m_dLineAngle);
            out.data.bd2(line.m_basePoint);
            out.data.bd2(OdGePoint2d(line.m_patternOffset.x, line.m_patternOffset.y));
            out.data.bs(static_cast<OdInt16>(out.count(line.m_dashes.size(), OdDwgObjectOut::kMaxText, "dashes")));
            for (double dash : line.m_dashes) {
                out.data.bd(dash);
            }
        }
    }
    if (pixelSize) {
        out.data.bd(hatch->pixelSize());
    }
    const OdGePoint2dArray& seeds = hatch->seedPoints();
    out.data.bl(static_cast<OdInt32>(seeds.size()));
    for (const OdGePoint2d& seed : seeds) {
        out.data.rd2(seed);
    }
    // The handles follow each other with nothing between the loops, and only the counts written
    // with the loops divide them. Counts of 2, 0 and 1 give the first two handles to loop 0 and
    // the third to loop 2.
    for (const std::vector<OdUInt64>& loop : sources) {
        for (OdUInt64 h : loop) {
            out.refHandle(kDwgSoftPointer, h);
        }
    }
}
