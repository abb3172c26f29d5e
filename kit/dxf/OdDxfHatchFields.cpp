/*
 * Fills a hatch from its class data in one pass over the groups. Single values are handled where
 * they stand, while the runs opened by a count (loops, pattern lines, seed points) go to a Cursor,
 * which walks the same group list in strict order and gives back the index where the pass goes on.
 * Loops reach the hatch as they are read; pattern, seed and gradient values are gathered in locals
 * and handed over after the last group, because their setters take them together.
 */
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
#include <optional>
#include <vector>

namespace {

// Reads the groups of the loops, edges, pattern lines and seeds in the order the format gives
// them. A group the order requires that is not there (a count beyond the data) makes the file
// malformed.
class Cursor {
public:
    // Keeps references to the fields and their data, so both must outlive the cursor. The start
    // index may equal the size of the data: atCode() then answers false.
    Cursor(OdDxfReadContext& ctx, const OdDxfFields& f, std::size_t at)
        : m_ctx(ctx)
        , m_f(f)
        , m_d(f.data())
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
    // The next group, which must have the code.
    const OdDxfGroup& expect(int code)
    {
        // malformed() must not return: the read below would otherwise take a wrong group or run
        // past the end. When the data is used up there is no group to point at, so the position of
        // the whole record is reported.
        if (!atCode(code)) {
            const std::size_t where = m_i < m_d.size() ? m_d[m_i].position : m_f.position();
            if (m_i < m_d.size()) {
                m_ctx.malformed(where, "HATCH: group %d where group %d should come", m_d[m_i].code, code);
            }
            m_ctx.malformed(where, "HATCH: the data ends where group %d should come", code);
        }
        return m_d[m_i++];
    }
    double real(int code, double fallback)
    {
        // A group of another code is left in place, so an absent optional group costs nothing and
        // the next call sees the same group.
        const OdDxfGroup* g = take(code);
        return g != nullptr ? g->real : fallback;
    }
    std::int64_t integer(int code, std::int64_t fallback)
    {
        const OdDxfGroup* g = take(code);
        return g != nullptr ? g->integer : fallback;
    }
    // A 2D point (x, then y) that must come next.
    OdGePoint2d point(int code)
    {
        expect(code);
        // expect() has already stepped past x, so the index goes back to it. point2d() leaves it
        // on the last group used: with x at 7 and its y at 8 the cursor moves on to 9, without a y
        // to 8.
        std::size_t i = m_i - 1;
        const OdGePoint2d p = OdDxfFields::point2d(m_d, i);
        m_i = i + 1;
        return p;
    }
    // A count that must come next; negative counts are malformed.
    std::int64_t count(int code)
    {
        const OdDxfGroup& g = expect(code);
        // There is no upper limit here. Callers reserve no memory by the count, and an excessive
        // one stops at the first required group that is missing.
        if (g.integer < 0) {
            m_ctx.malformed(
                g.position, "HATCH: negative count %lld in group %d", static_cast<long long>(g.integer), code);
        }
        return g.integer;
    }

private:
    OdDxfReadContext& m_ctx;
    const OdDxfFields& m_f;
    const std::vector<OdDxfGroup>& m_d;
    std::size_t m_i;
};

// Reads one edge whose type group (72) the caller has already consumed. Null means that the edge
// was dropped but its groups were used up, so the cursor stands where the next edge starts.
std::unique_ptr<OdGeCurve2d> ReadEdge(OdDxfReadContext& ctx, Cursor& c, const OdDxfGroup& typeGroup, bool fitData)
{
    switch (typeGroup.integer) {
    case OdDbHatch::kLine: {
        const OdGePoint2d a = c.point(10);
        const OdGePoint2d b = c.point(11);
        return std::make_unique<OdGeLineSeg2d>(a, b);
    }
    case OdDbHatch::kCirArc: {
        const OdGePoint2d center = c.point(10);
        const double radius = c.expect(40).real;
        const double start = OdDxfFields::radians(c.expect(50).real);
        const double end = OdDxfFields::radians(c.expect(51).real);
        // A clockwise arc gives its angles measured clockwise.
        const bool ccw = c.integer(73, 1) != 0;
        // Without a 73 group the arc counts as counterclockwise. The last argument is the
        // clockwise flag, hence the negation.
        return std::make_unique<OdGeCircArc2d>(center, radius, start, end, OdGeVector2d::kXAxis, !ccw);
    }
    case OdDbHatch::kEllArc: {
        const OdGePoint2d center = c.point(10);
        const OdGePoint2d end = c.point(11);
        const double ratio = c.expect(40).real;
        const double startAngle = OdDxfFields::radians(c.expect(50).real);
        const double endAngle = OdDxfFields::radians(c.expect(51).real);
        const bool ccw = c.integer(73, 1) != 0;
        // The second point is used as a vector from the centre, not as a position. For (3, 4) the
        // major radius is 5 and the unit axis (0.6, 0.8); a ratio of 0.5 gives a minor radius of
        // 2.5.
        OdGeVector2d major(end.x, end.y);
        const double majorRadius = major.length();
        // Written as a negation so that a NaN length is caught as well as zero; the division below
        // needs a positive length.
        if (!(majorRadius > 0.0)) {
            ctx.warn(
                KvLoss::kValuesDropped, typeGroup.position, "HATCH: elliptical edge without a major axis is dropped");
            return nullptr;
        }
        major /= majorRadius;
        // The minor axis is the major one turned by a quarter, to the left for counterclockwise
        // edges and to the right for clockwise ones. This carries the direction, so the angles are
        // passed on unchanged: (0.6, 0.8) gives (-0.8, 0.6) or (0.8, -0.6).
        const OdGeVector2d minor = ccw ? OdGeVector2d(-major.y, major.x) : OdGeVector2d(major.y, -major.x);
        return std::make_unique<OdGeEllipArc2d>(
            center, major, minor, majorRadius, majorRadius * ratio, startAngle, endAngle);
    }
    case OdDbHatch::kSpline: {
        const int degree = static_cast<int>(c.expect(94).integer);
        const bool rational = c.integer(73, 0) != 0;
        const bool periodic = c.integer(74, 0) != 0;
        // Both counts come before the two lists, so they have to be read together here, ahead of
        // the first knot.
        const std::int64_t knotCount = c.count(95);
        const std::int64_t controlCount = c.count(96);
        OdGeDoubleArray knots;
        for (std::int64_t k = 0; k < knotCount; ++k) {
            knots.append(c.expect(40).real);
        }
        OdGePoint2dArray controls;
        OdGeDoubleArray weights;
        for (std::int64_t k = 0; k < controlCount; ++k) {
            controls.append(c.point(10));
            // A rational spline gets one weight per control point, 1.0 where the 42 group is
            // absent, which keeps the two arrays equally long.
            if (rational) {
                weights.append(c.real(42, 1.0));
            }
        }
        auto spline = std::make_unique<OdGeNurbCurve2d>(degree, OdGeKnotVector(knots), controls, weights, periodic);
        // Files of release 2010 and later add the fit data to every spline edge.
        if (fitData && c.atCode(97)) {
            const std::int64_t fitCount = c.count(97);
            OdGePoint2dArray fit;
            for (std::int64_t k = 0; k < fitCount; ++k) {
                fit.append(c.point(11));
            }
            // The tangents are consumed even when there are no fit points; left in place, they
            // would stand where the next edge or the source count is looked for.
            const OdGePoint2d startTangent = c.atCode(12) ? c.point(12) : OdGePoint2d();
            const OdGePoint2d endTangent = c.atCode(13) ? c.point(13) : OdGePoint2d();
            if (!fit.isEmpty()) {
                spline->setFitData(
                    fit, OdGeVector2d(startTangent.x, startTangent.y), OdGeVector2d(endTangent.x, endTangent.y));
            }
        }
        return spline;
    }
    default:
        ctx.malformed(typeGroup.position, "HATCH: unknown edge type %lld", static_cast<long long>(typeGroup.integer));
    }
}

// The loops after a 91 group; answers the index after them.
std::size_t ReadLoops(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbHatch* hatch, std::size_t at, std::int64_t count)
{
    // The cursor lives across all the loops, so each one starts exactly where the previous one
    // ended.
    Cursor c(ctx, f, at);
    const bool fitData = ctx.version() >= OdDb::vAC24;
    for (std::int64_t n = 0; n < count; ++n) {
        const OdDxfGroup& typeGroup = c.expect(92);
        const std::int64_t type = typeGroup.integer;
        bool appended = true;
        // This bit of the loop type decides the layout: vertices with bulges when it is set, a
        // list of typed edges otherwise.
        if ((type & OdDbHatch::kPolyline) != 0) {
            const bool bulges = c.integer(72, 0) != 0;
            const bool closed = c.integer(73, 1) != 0;
            const std::int64_t vertexCount = c.count(93);
            OdGePoint2dArray vertices;
            OdGeDoubleArray bulgeValues;
            for (std::int64_t k = 0; k < vertexCount; ++k) {
                vertices.append(c.point(10));
                // A bulge is stored for each vertex, 0.0 when the loop has none, so that index k
                // means the same vertex in both arrays.
                bulgeValues.append(bulges ? c.real(42, 0.0) : 0.0);
            }
            hatch->appendLoop(static_cast<OdInt32>(type), vertices, bulgeValues);
            hatch->setPolylineLoopClosedAt(hatch->numLoops() - 1, closed);
        } else {
            const std::int64_t edgeCount = c.count(93);
            // The edges stay in owning pointers while reading, so that those already read are
            // freed if a later one turns out malformed. Ownership is released just before the
            // hatch takes them.
            std::vector<std::unique_ptr<OdGeCurve2d>> read;
            for (std::int64_t k = 0; k < edgeCount; ++k) {
                std::unique_ptr<OdGeCurve2d> edge = ReadEdge(ctx, c, c.expect(72), fitData);
                if (edge != nullptr) {
                    read.push_back(std::move(edge));
                }
            }
            // The hatch takes the curves over, also when it refuses the loop.
            OdDbHatch::EdgeArray edges;
            for (std::unique_ptr<OdGeCurve2d>& edge : read) {
                edges.append(edge.release());
            }
            try {
                hatch->appendLoop(static_cast<OdInt32>(type), edges);
            } catch (const OdError&) {
                ctx.warn(KvLoss::kLoopsDropped, typeGroup.position, "HATCH: a boundary loop without edges is dropped");
                // The loop is not in the hatch, so the last index belongs to an earlier loop or to
                // none. The flag keeps the source objects below from being attached there.
                appended = false;
            }
        }
        // The source groups are read for a dropped loop too, because the cursor must get past them
        // to reach the next 92 group.
        const std::int64_t sources = c.atCode(97) ? c.count(97) : 0;
        OdDbObjectIdArray ids;
        for (std::int64_t k = 0; k < sources; ++k) {
            const OdDbObjectId id = ctx.ref(c.expect(330));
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

// Each line must have its angle, base point, offset and dash count in this order, then as many 49
// groups as counted. A negative number of lines reads nothing and answers the start index.
std::size_t ReadPatternLines(
    OdDxfReadContext& ctx, const OdDxfFields& f, std::size_t at, std::int64_t count, OdHatchPattern& lines)
{
    Cursor c(ctx, f, at);
    for (std::int64_t n = 0; n < count; ++n) {
        OdHatchPatternLine line;
        line.m_dLineAngle = OdDxfFields::radians(c.expect(53).real);
        line.m_basePoint.x = c.expect(43).real;
        line.m_basePoint.y = c.expect(44).real;
        line.m_patternOffset.x = c.expect(45).real;
        line.m_patternOffset.y = c.expect(46).real;
        const std::int64_t dashes = c.count(79);
        for (std::int64_t k = 0; k < dashes; ++k) {
            line.m_dashes.append(c.expect(49).real);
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
    // The solid-fill flag (70); without it the pattern name decides.
    std::optional<bool> solidFill;
    OdDbHatch::HatchPatternType patternType = OdDbHatch::kPreDefined;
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
    // Codes 10 and 70 are taken as elevation and solid fill only before the loops; after a 91
    // group they are passed over.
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
        case 70:
            if (!seenLoops) {
                solidFill = g.integer != 0;
            }
            break;
        case 71:
            hatch->setAssociative(g.integer != 0);
            break;
        case 91:
            seenLoops = true;
            // The loop's own ++i follows, hence the minus one. With the 91 group at 5 and the
            // loops ending before 20, i becomes 19 and the pass resumes at 20; with no loops it
            // becomes 5 and resumes at 6.
            i = ReadLoops(ctx, f, hatch, i + 1, g.integer) - 1;
            break;
        case 75:
            if (const auto value = ctx.enumValue<OdDbHatch::HatchStyle>(g)) {
                hatch->setHatchStyle(*value);
            }
            break;
        case 76:
            if (const auto value = ctx.enumValue<OdDbHatch::HatchPatternType>(g)) {
                patternType = *value;
            }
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
            i = ReadPatternLines(ctx, f, i + 1, g.integer, lines) - 1;
            break;
        case 47:
            hatch->setPixelSize(g.real);
            break;
        case 98: {
            Cursor c(ctx, f, i + 1);
            // A negative count gives no seeds here and is not reported as malformed.
            for (std::int64_t k = 0; k < g.integer; ++k) {
                seeds.append(c.point(10));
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
            // Passed on as it stands, unlike the pattern angle of group 52, which is converted
            // from degrees.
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
            // Colours and values grow together, so the same index in both describes one gradient
            // stop.
            values.push_back(g.real);
            break;
        case 63:
            if (!colors.empty()) {
                // The range is tested before the cast to 16 bits: 65543 would otherwise wrap to 7,
                // but becomes 256 like -1 or 300. A 63 group before the first 463 has no colour to
                // go to and is ignored.
                colors.back().setColorIndex(static_cast<OdUInt16>(g.integer < 0 || g.integer > 257 ? 256 : g.integer));
            }
            break;
        case 421:
            if (!colors.empty()) {
                const auto rgb = static_cast<OdUInt32>(g.integer);
                // The value packs red, green and blue from the high byte down: 16711935 (0xFF00FF)
                // gives 255, 0, 255.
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
    // Without a 70 group the name is compared regardless of case, so "Solid" fills and "ANSI31"
    // does not. The line list is null when no 78 group came, which differs from a 78 group with a
    // count of zero: that passes an empty list.
    hatch->setPatternAsStored(patternType, patternName, solidFill.value_or(patternName.iCompare(L"SOLID") == 0),
        patternAngle, patternScale, patternDouble, hasLines ? &lines : nullptr);
    hatch->setSeedPoints(seeds);
    // Names, colours and values gathered without a nonzero 450 group are discarded.
    if (gradient) {
        hatch->setGradientAsStored(gradientName, colors, values);
    }
}
