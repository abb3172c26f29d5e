#include "kit/dxf/OdDxfHatchFields.h"

#include "kit/db/OdDbHatch.h"
#include "kit/dxf/OdDxfFields.h"
#include "kit/dxf/OdDxfReadContext.h"
#include "kit/ge/OdGeCircArc2d.h"
#include "kit/ge/OdGeEllipArc2d.h"
#include "kit/ge/OdGeKnotVector.h"
#include "kit/ge/OdGeLineSeg2d.h"
#include "kit/ge/OdGeNurbCurve2d.h"
#include "kit/runtime/OdError.h"

#include <memory>
#include <vector>

namespace {

// Reads a sequence of groups in the order the format gives them.
class Cursor {
public:
    Cursor(const OdDxfFields& f, std::size_t at)
        : m_d(f.data())
        , m_i(at)
    {
    }

    std::size_t index() const { return m_i; }
    bool atCode(int code) const { return m_i < m_d.size() && m_d[m_i].code == code; }
    // The group of the code when it is next, consumed; null otherwise.
    const OdDxfGroup* take(int code)
    {
        if (!atCode(code)) {
            return nullptr;
        }
        return &m_d[m_i++];
    }
    double real(int code, double fallback = 0.0)
    {
        const OdDxfGroup* g = take(code);
        return g != nullptr ? g->real : fallback;
    }
    std::int64_t integer(int code, std::int64_t fallback = 0)
    {
        const OdDxfGroup* g = take(code);
        return g != nullptr ? g->integer : fallback;
    }
    // A 2D point (x, then y) when its x group is next.
    bool point(int code, OdGePoint2d& p)
    {
        if (!atCode(code)) {
            return false;
        }
        std::size_t i = m_i;
        p = OdDxfFields::point2d(m_d, i);
        m_i = i + 1;
        return true;
    }

private:
    const std::vector<OdDxfGroup>& m_d;
    std::size_t m_i;
};

OdGeCurve2d* ReadEdge(OdDxfReadContext& ctx, Cursor& c, const OdDxfGroup& typeGroup, bool fitData)
{
    OdGePoint2d a;
    OdGePoint2d b;
    const std::int64_t type = typeGroup.integer;
    switch (type) {
    case OdDbHatch::kLine: {
        if (!c.point(10, a) || !c.point(11, b)) {
            return nullptr;
        }
        return new OdGeLineSeg2d(a, b);
    }
    case OdDbHatch::kCirArc: {
        if (!c.point(10, a)) {
            return nullptr;
        }
        const double radius = c.real(40);
        const double start = OdDxfFields::radians(c.real(50));
        const double end = OdDxfFields::radians(c.real(51));
        // A clockwise arc gives its angles measured clockwise.
        const bool ccw = c.integer(73, 1) != 0;
        return new OdGeCircArc2d(a, radius, start, end, OdGeVector2d::kXAxis, !ccw);
    }
    case OdDbHatch::kEllArc: {
        if (!c.point(10, a) || !c.point(11, b)) {
            return nullptr;
        }
        const double ratio = c.real(40, 1.0);
        const double start = OdDxfFields::radians(c.real(50));
        const double end = OdDxfFields::radians(c.real(51));
        const bool ccw = c.integer(73, 1) != 0;
        OdGeVector2d major(b.x, b.y);
        const double majorRadius = major.length();
        if (!(majorRadius > 0.0)) {
            return nullptr;
        }
        major /= majorRadius;
        const OdGeVector2d minor = ccw ? OdGeVector2d(-major.y, major.x) : OdGeVector2d(major.y, -major.x);
        return new OdGeEllipArc2d(a, major, minor, majorRadius, majorRadius * ratio, start, end);
    }
    case OdDbHatch::kSpline: {
        const int degree = static_cast<int>(c.integer(94, 3));
        const bool rational = c.integer(73) != 0;
        const bool periodic = c.integer(74) != 0;
        const std::int64_t knotCount = c.integer(95);
        const std::int64_t controlCount = c.integer(96);
        OdGeDoubleArray knots;
        for (std::int64_t k = 0; k < knotCount && c.atCode(40); ++k) {
            knots.append(c.real(40));
        }
        OdGePoint2dArray controls;
        OdGeDoubleArray weights;
        for (std::int64_t k = 0; k < controlCount && c.point(10, a); ++k) {
            controls.append(a);
            if (rational) {
                weights.append(c.real(42, 1.0));
            }
        }
        auto* spline = new OdGeNurbCurve2d(degree, OdGeKnotVector(knots), controls, weights, periodic);
        // Files of release 2010 and later add the fit data to every spline edge.
        if (fitData && c.atCode(97)) {
            const std::int64_t fitCount = c.integer(97);
            OdGePoint2dArray fit;
            for (std::int64_t k = 0; k < fitCount && c.point(11, a); ++k) {
                fit.append(a);
            }
            OdGePoint2d startTangent;
            OdGePoint2d endTangent;
            c.point(12, startTangent);
            c.point(13, endTangent);
            if (!fit.isEmpty()) {
                spline->setFitData(
                    fit, OdGeVector2d(startTangent.x, startTangent.y), OdGeVector2d(endTangent.x, endTangent.y));
            }
        }
        return spline;
    }
    default:
        ctx.warn(typeGroup.position, "HATCH: unknown edge type %lld", static_cast<long long>(type));
        return nullptr;
    }
}

// The loops after a 91 group; answers the index after them.
std::size_t ReadLoops(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbHatch* hatch, std::size_t at, std::int64_t count)
{
    Cursor c(f, at);
    const bool fitData = ctx.version() >= OdDb::vAC24;
    for (std::int64_t n = 0; n < count; ++n) {
        const OdDxfGroup* typeGroup = c.take(92);
        if (typeGroup == nullptr) {
            ctx.warn(f.position(), "HATCH: %lld of %lld boundary loops read; the data ends", static_cast<long long>(n),
                static_cast<long long>(count));
            break;
        }
        const std::int64_t type = typeGroup->integer;
        bool appended = true;
        if ((type & OdDbHatch::kPolyline) != 0) {
            const bool bulges = c.integer(72) != 0;
            const bool closed = c.integer(73, 1) != 0;
            const std::int64_t vertexCount = c.integer(93);
            OdGePoint2dArray vertices;
            OdGeDoubleArray bulgeValues;
            OdGePoint2d p;
            for (std::int64_t k = 0; k < vertexCount && c.point(10, p); ++k) {
                vertices.append(p);
                bulgeValues.append(bulges ? c.real(42) : 0.0);
            }
            hatch->appendLoop(static_cast<OdInt32>(type), vertices, bulgeValues);
            hatch->setPolylineLoopClosedAt(hatch->numLoops() - 1, closed);
        } else {
            const std::int64_t edgeCount = c.integer(93);
            OdDbHatch::EdgeArray edges;
            for (std::int64_t k = 0; k < edgeCount && c.atCode(72); ++k) {
                OdGeCurve2d* edge = ReadEdge(ctx, c, *c.take(72), fitData);
                if (edge == nullptr) {
                    break;
                }
                edges.append(edge);
            }
            try {
                hatch->appendLoop(static_cast<OdInt32>(type), edges);
            } catch (const OdError&) {
                // The hatch took the edges over and freed them with the refused loop.
                ctx.warn(typeGroup->position, "HATCH: a boundary loop without edges is dropped");
                appended = false;
            }
        }
        const std::int64_t sources = c.integer(97);
        OdDbObjectIdArray ids;
        for (std::int64_t k = 0; k < sources && c.atCode(330); ++k) {
            const OdDbObjectId id = ctx.ref(*c.take(330));
            if (!id.isNull()) {
                ids.append(id);
            }
        }
        if (!ids.isEmpty() && appended) {
            hatch->setAssocObjIdsAt(hatch->numLoops() - 1, ids);
        }
    }
    return c.index();
}

std::size_t ReadPatternLines(const OdDxfFields& f, std::size_t at, std::int64_t count, OdHatchPattern& lines)
{
    Cursor c(f, at);
    for (std::int64_t n = 0; n < count && c.atCode(53); ++n) {
        OdHatchPatternLine line;
        line.m_dLineAngle = OdDxfFields::radians(c.real(53));
        line.m_basePoint.x = c.real(43);
        line.m_basePoint.y = c.real(44);
        line.m_patternOffset.x = c.real(45);
        line.m_patternOffset.y = c.real(46);
        const std::int64_t dashes = c.integer(79);
        for (std::int64_t k = 0; k < dashes && c.atCode(49); ++k) {
            line.m_dashes.append(c.real(49));
        }
        lines.append(line);
    }
    return c.index();
}

} // namespace

void OdDxfHatchFields::hatch(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    OdDbHatch* hatch = static_cast<OdDbHatch*>(entity);
    const auto& d = f.data();
    OdString patternName;
    std::int64_t patternType = OdDbHatch::kPreDefined;
    double patternAngle = 0.0;
    double patternScale = 1.0;
    bool patternDouble = false;
    OdHatchPattern lines;
    bool hasLines = false;
    OdGePoint2dArray seeds;
    bool gradient = false;
    OdString gradientName;
    std::vector<OdCmColor> colors;
    std::vector<double> values;
    bool seenLoops = false;
    for (std::size_t i = 0; i < d.size(); ++i) {
        const OdDxfGroup& g = d[i];
        switch (g.code) {
        case 10:
            if (!seenLoops) {
                hatch->setElevation(f.point3d(i).z);
            }
            break;
        case 210:
            hatch->setNormal(ctx.normal(f, i));
            break;
        case 2:
            patternName = ctx.text(g);
            break;
        case 71:
            hatch->setAssociative(g.integer != 0);
            break;
        case 91:
            seenLoops = true;
            i = ReadLoops(ctx, f, hatch, i + 1, g.integer) - 1;
            break;
        case 75:
            hatch->setHatchStyle(static_cast<OdDbHatch::HatchStyle>(g.integer));
            break;
        case 76:
            patternType = g.integer;
            break;
        case 52:
            patternAngle = OdDxfFields::radians(g.real);
            break;
        case 41:
            patternScale = g.real;
            break;
        case 77:
            patternDouble = g.integer != 0;
            break;
        case 78:
            hasLines = true;
            i = ReadPatternLines(f, i + 1, g.integer, lines) - 1;
            break;
        case 47:
            hatch->setPixelSize(g.real);
            break;
        case 98: {
            Cursor c(f, i + 1);
            OdGePoint2d p;
            for (std::int64_t k = 0; k < g.integer && c.point(10, p); ++k) {
                seeds.append(p);
            }
            i = c.index() - 1;
            break;
        }
        case 450:
            gradient = g.integer != 0;
            break;
        case 452:
            hatch->setGradientOneColorMode(g.integer != 0);
            break;
        case 460:
            hatch->setGradientAngle(g.real);
            break;
        case 461:
            hatch->setGradientShift(g.real);
            break;
        case 462:
            hatch->setShadeTintValue(g.real);
            break;
        case 463:
            // Each gradient colour: its value, then its index colour (63) and true colour (421).
            colors.emplace_back();
            values.push_back(g.real);
            break;
        case 63:
            if (!colors.empty()) {
                colors.back().setColorIndex(static_cast<OdUInt16>(g.integer < 0 || g.integer > 257 ? 256 : g.integer));
            }
            break;
        case 421:
            if (!colors.empty()) {
                const auto rgb = static_cast<OdUInt32>(g.integer);
                colors.back().setRGB(
                    static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8), static_cast<OdUInt8>(rgb));
            }
            break;
        case 470:
            gradientName = ctx.text(g);
            break;
        default:
            break;
        }
    }
    hatch->setPattern(static_cast<OdDbHatch::HatchPatternType>(patternType), patternName);
    hatch->setPatternAngle(patternAngle);
    if (patternType == OdDbHatch::kUserDefined) {
        hatch->setPatternSpace(patternScale);
    } else {
        hatch->setPatternScale(patternScale);
    }
    hatch->setPatternDouble(patternDouble);
    if (hasLines) {
        hatch->setPatternDefinitions(lines);
    }
    hatch->setSeedPoints(seeds);
    if (gradient) {
        hatch->setHatchObjectType(OdDbHatch::kGradientObject);
        hatch->setGradient(OdDbHatch::kPreDefinedGradient, gradientName);
        if (!colors.empty() && colors.size() <= 2) {
            hatch->setGradientColors(static_cast<unsigned>(colors.size()), colors.data(), values.data());
        }
    }
}
