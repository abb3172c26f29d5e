// The drawing of hatches: the area their loops bound, filled or covered with clipped, dashed pattern
// lines.
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbHatch.h"
#include "kit/db/OdDbLog.h"
#include "kit/ge/OdGeMatrix3d.h"
#include "kit/ge/OdGeNurbCurve2d.h"
#include "kit/gi/OdGiFill.h"
#include "kit/gi/OdGiSubEntityTraits.h"
#include "kit/gi/OdGiWorldDraw.h"
#include "kit/gi/OdGiWorldGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// More dash segments than this draw the boundary only.
constexpr double kMaxDashSegments = 10000000.0;
// Arcs and elliptical arcs are drawn with a segment every 2.8 degrees or so (at most 512 segments).
constexpr double kArcStep = std::numbers::pi / 64.0;
constexpr int kMaxArcSegments = 512;
constexpr int kMaxSplineSegments = 4096;

typedef std::vector<OdGePoint2d> Ring;

bool finite(const OdGePoint2d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

void addPoint(Ring& ring, const OdGePoint2d& p)
{
    if (!finite(p))
        return;
    if (ring.empty() || !ring.back().isEqualTo(p))
        ring.push_back(p);
}

int arcSegments(double sweep)
{
    const double n = std::ceil(std::fabs(sweep) / kArcStep);
    return static_cast<int>(std::clamp(std::isfinite(n) ? n : 1.0, 1.0, static_cast<double>(kMaxArcSegments)));
}

// The points of a curve from its start to its end (the end included).
void addCurve(Ring& ring, const OdGeCurve2d& curve)
{
    const double start = curve.startParam();
    const double end = curve.endParam();
    int segments = 1;
    switch (curve.type()) {
    case OdGe::kCircArc2d:
    case OdGe::kEllipArc2d:
        segments = arcSegments(end - start);
        break;
    case OdGe::kNurbCurve2d: {
        const auto& nurbs = static_cast<const OdGeNurbCurve2d&>(curve);
        segments = std::clamp(nurbs.numControlPoints() * 8, 8, kMaxSplineSegments);
        break;
    }
    default:
        break;
    }
    for (int i = 0; i <= segments; ++i)
        addPoint(ring, curve.evalPoint(start + (end - start) * i / segments));
}

// The points of a polyline segment with a bulge (the tangent of a quarter of its arc's angle).
void addBulgeSegment(Ring& ring, const OdGePoint2d& a, const OdGePoint2d& b, double bulge)
{
    addPoint(ring, a);
    if (!(std::fabs(bulge) > 1e-12) || !std::isfinite(bulge) || a.isEqualTo(b))
        return;
    const double sweep = 4.0 * std::atan(bulge);
    const OdGeVector2d chord = b - a;
    const double length = chord.length();
    const double radius = length / (2.0 * std::sin(std::fabs(sweep) / 2.0));
    // The centre lies off the chord's middle, to the left for a counter-clockwise arc.
    const OdGeVector2d normal(-chord.y / length, chord.x / length);
    const double apothem = radius * std::cos(sweep / 2.0) * (sweep > 0.0 ? 1.0 : -1.0);
    const OdGePoint2d center = a + chord * 0.5 + normal * apothem;
    const double startAngle = std::atan2(a.y - center.y, a.x - center.x);
    const int segments = arcSegments(sweep);
    for (int i = 1; i < segments; ++i) {
        const double angle = startAngle + sweep * i / segments;
        addPoint(ring, OdGePoint2d(center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)));
    }
}

// True when the point lies inside the ring (crossings of a ray to +x).
bool contains(const Ring& ring, const OdGePoint2d& p)
{
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const OdGePoint2d& a = ring[i];
        const OdGePoint2d& b = ring[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

struct Loop {
    Ring points;
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    int depth = 0;
    int parent = -1;
};

struct Edge {
    OdGePoint2d a;
    OdGePoint2d b;
    double tMin = 0.0;
    double tMax = 0.0;
    double ta = 0.0;
    double tb = 0.0;
};

class HatchDrawer {
public:
    HatchDrawer(const OdDbHatch& hatch, OdGiWorldDraw* worldDraw)
        : m_hatch(hatch)
        , m_draw(worldDraw)
        , m_toWorld(OdGeMatrix3d::planeToWorld(hatch.normal()))
    {
    }

    void run()
    {
        collectLoops();
        if (m_loops.empty())
            return;
        if (m_hatch.isSolidFill()) {
            fill();
            return;
        }
        const double count = countSegments();
        if (count > kMaxDashSegments) {
            odDbWarning(m_hatch.database(), KvLoss::kGraphicsCutShort,
                "hatch %llx: its pattern gives more than %.0f dash segments; the boundary is drawn",
                static_cast<unsigned long long>(m_hatch.getDbHandle().value()), kMaxDashSegments);
            boundary();
            return;
        }
        for (const OdHatchPatternLine& family : m_hatch.patternDefinitions())
            drawFamily(family, true);
    }

private:
    OdGePoint3d world(const OdGePoint2d& p) const
    {
        return m_toWorld * OdGePoint3d(p.x, p.y, m_hatch.elevation());
    }

    // The loops of the area: each as a ring of points in the hatch's plane, with its nesting depth
    // among all loops; then those the hatch style keeps.
    void collectLoops()
    {
        std::vector<Loop> all;
        for (int i = 0; i < m_hatch.numLoops(); ++i) {
            Loop loop;
            if ((m_hatch.loopTypeAt(i) & OdDbHatch::kPolyline) != 0) {
                OdGePoint2dArray vertices;
                OdGeDoubleArray bulges;
                m_hatch.getLoopAt(i, vertices, bulges);
                for (unsigned j = 0; j < vertices.size(); ++j)
                    addBulgeSegment(loop.points, vertices[j], vertices[(j + 1) % vertices.size()],
                        j < bulges.size() ? bulges[j] : 0.0);
            } else {
                OdDbHatch::EdgeArray edges;
                m_hatch.getLoopAt(i, edges);
                for (const OdGeCurve2d* edge : edges)
                    if (edge != nullptr)
                        addCurve(loop.points, *edge);
            }
            while (loop.points.size() > 1 && loop.points.front().isEqualTo(loop.points.back()))
                loop.points.pop_back();
            if (loop.points.size() < 3)
                continue;
            loop.minX = loop.maxX = loop.points[0].x;
            loop.minY = loop.maxY = loop.points[0].y;
            for (const OdGePoint2d& p : loop.points) {
                loop.minX = std::min(loop.minX, p.x);
                loop.maxX = std::max(loop.maxX, p.x);
                loop.minY = std::min(loop.minY, p.y);
                loop.maxY = std::max(loop.maxY, p.y);
            }
            all.push_back(std::move(loop));
        }
        nest(all);
        const OdDbHatch::HatchStyle style = m_hatch.hatchStyle();
        for (Loop& loop : all)
            if (style == OdDbHatch::kNormal || (style == OdDbHatch::kOuter && loop.depth <= 1) || loop.depth == 0)
                m_loops.push_back(std::move(loop));
        nest(m_loops);
    }

    // Depth: how many other loops hold the loop's first point; parent: the one of them with the
    // smallest box (the nearest). Only loops whose box begins left of the point are tried.
    static void nest(std::vector<Loop>& loops)
    {
        auto area = [](const Loop& loop) { return (loop.maxX - loop.minX) * (loop.maxY - loop.minY); };
        std::vector<std::size_t> byLeft(loops.size());
        for (std::size_t i = 0; i < byLeft.size(); ++i)
            byLeft[i] = i;
        std::sort(byLeft.begin(), byLeft.end(), [&](std::size_t a, std::size_t b) { return loops[a].minX < loops[b].minX; });
        for (std::size_t i = 0; i < loops.size(); ++i) {
            Loop& loop = loops[i];
            loop.depth = 0;
            loop.parent = -1;
            const OdGePoint2d& p = loop.points.front();
            for (std::size_t j : byLeft) {
                const Loop& other = loops[j];
                if (other.minX > p.x)
                    break;
                if (i == j || p.x > other.maxX || p.y < other.minY || p.y > other.maxY || !contains(other.points, p))
                    continue;
                ++loop.depth;
                if (loop.parent < 0 || area(other) < area(loops[static_cast<std::size_t>(loop.parent)]))
                    loop.parent = static_cast<int>(j);
            }
        }
    }

    // A shell of the loops: every loop at an even depth a face, followed by the loops directly inside
    // it as holes.
    void fill()
    {
        std::vector<OdGePoint3d> vertices;
        std::vector<OdInt32> faces;
        auto addFace = [&](const Loop& loop, bool hole) {
            const OdInt32 n = static_cast<OdInt32>(loop.points.size());
            faces.push_back(hole ? -n : n);
            for (const OdGePoint2d& p : loop.points) {
                faces.push_back(static_cast<OdInt32>(vertices.size()));
                vertices.push_back(world(p));
            }
        };
        for (std::size_t i = 0; i < m_loops.size(); ++i) {
            if (m_loops[i].depth % 2 != 0)
                continue;
            addFace(m_loops[i], false);
            for (const Loop& inner : m_loops)
                if (inner.parent == static_cast<int>(i) && inner.depth % 2 != 0)
                    addFace(inner, true);
        }
        if (faces.empty())
            return;
        OdGiSubEntityTraits& traits = m_draw->subEntityTraits();
        OdGiGradientFill gradient;
        const bool graded = m_hatch.isGradient() && makeGradient(gradient);
        if (graded) {
            // Sessions that draw no gradients fill in the first colour.
            traits.setTrueColor(gradient.firstColor);
            traits.setFill(&gradient);
        }
        const OdDbDatabase* db = m_hatch.database();
        traits.setFillType(db == nullptr || db->getFILLMODE() ? kOdGiFillAlways : kOdGiFillNever);
        m_draw->geometry().shell(static_cast<OdInt32>(vertices.size()), vertices.data(),
            static_cast<OdInt32>(faces.size()), faces.data());
        traits.setFillType(kOdGiFillNever);
        if (graded)
            traits.setFill(nullptr);
    }

    // The gradient of the hatch over its loops, in its plane turned by the gradient's angle: the
    // loops' box there is what the kinds of gradient span; the shift moves their middle towards the
    // start of the box by that share of its length. False when the hatch has no colours.
    bool makeGradient(OdGiGradientFill& out) const
    {
        OdCmColorArray colors;
        OdGeDoubleArray values;
        m_hatch.getGradientColors(colors, values);
        if (colors.isEmpty())
            return false;
        out.firstColor = colors.first().entityColor();
        out.secondColor = colors.size() > 1 ? colors[1].entityColor() : out.firstColor;
        out.tint = m_hatch.getGradientOneColorMode() ? std::clamp(m_hatch.getShadeTintValue(), 0.0, 1.0) : -1.0;

        const double angle = std::isfinite(m_hatch.gradientAngle()) ? m_hatch.gradientAngle() : 0.0;
        const OdGeVector2d along(std::cos(angle), std::sin(angle));
        const OdGeVector2d across(-along.y, along.x);
        double u0 = std::numeric_limits<double>::infinity();
        double v0 = u0;
        double u1 = -u0;
        double v1 = -u0;
        for (const Loop& loop : m_loops)
            for (const OdGePoint2d& p : loop.points) {
                const double u = p.x * along.x + p.y * along.y;
                const double v = p.x * across.x + p.y * across.y;
                u0 = std::min(u0, u);
                u1 = std::max(u1, u);
                v0 = std::min(v0, v);
                v1 = std::max(v1, v);
            }
        if (!(u0 <= u1) || !(v0 <= v1))
            return false;
        out.origin = world(OdGePoint2d(0.0, 0.0));
        out.xAxis = m_toWorld * OdGeVector3d(along.x, along.y, 0.0);
        out.yAxis = m_toWorld * OdGeVector3d(across.x, across.y, 0.0);

        const double shift
            = std::isfinite(m_hatch.gradientShift()) ? std::clamp(m_hatch.gradientShift(), -1.0, 1.0) : 0.0;
        const double width = u1 - u0;
        const double height = v1 - v0;
        const double middleU = (u0 + u1) / 2.0 - shift * width;
        const double middleV = (v0 + v1) / 2.0;
        const double middle = std::clamp(0.5 - shift, 0.0, 1.0);
        OdString name = m_hatch.gradientName();
        name.makeUpper();
        const bool inverted = name.left(3) == L"INV";
        if (inverted)
            name = name.mid(3);
        // The share of the second colour where a kind's way starts; the inverted kinds swap them.
        const double a = inverted ? 1.0 : 0.0;
        const double b = 1.0 - a;
        const auto farthest = [&](double x, double y) {
            return std::max({ std::hypot(u0 - x, v0 - y), std::hypot(u1 - x, v0 - y), std::hypot(u0 - x, v1 - y),
                std::hypot(u1 - x, v1 - y) });
        };
        if (name == L"CYLINDER") {
            // Across the box: the first colour at its sides, the second along its middle.
            out.startX = u0;
            out.endX = u1;
            out.startY = out.endY = middleV;
            out.stops = { { 0.0, a }, { middle, b }, { 1.0, a } };
        } else if (name == L"SPHERICAL" || name == L"HEMISPHERICAL") {
            // Round a point, the second colour there: the middle of the box, or of its lower side.
            out.shape = OdGiGradientFill::kRadial;
            out.centerX = middleU;
            out.centerY = name == L"SPHERICAL" ? middleV : v0;
            out.radius = farthest(out.centerX, out.centerY);
            out.stops = { { 0.0, b }, { 1.0, a } };
        } else if (name == L"CURVED") {
            // Up the box, the second colour from the lower side bending into the first.
            out.startX = out.endX = middleU;
            out.startY = v0;
            out.endY = v1;
            out.stops = { { 0.0, b }, { 0.25, b * 0.9375 + a * 0.0625 }, { 0.5, b * 0.75 + a * 0.25 },
                { 0.75, b * 0.4375 + a * 0.5625 }, { 1.0, a } };
        } else {
            // LINEAR, and any name not known: along the box from the first colour to the second.
            out.startX = u0 - shift * width;
            out.endX = u1 - shift * width;
            out.startY = out.endY = middleV;
            out.stops = { { 0.0, a }, { 1.0, b } };
        }
        if (out.shape == OdGiGradientFill::kLinear && out.startX == out.endX && out.startY == out.endY)
            out.endX = out.startX + 1.0; // a box of no size: any way will do
        if (out.shape == OdGiGradientFill::kRadial && !(out.radius > 0.0))
            out.radius = std::max({ width, height, 1.0 });
        return true;
    }

    void boundary()
    {
        for (const Loop& loop : m_loops) {
            std::vector<OdGePoint3d> points;
            for (const OdGePoint2d& p : loop.points)
                points.push_back(world(p));
            points.push_back(points.front());
            m_draw->geometry().polyline(static_cast<OdInt32>(points.size()), points.data());
        }
    }

    // The family's lines in the plane: line k runs through base + k x offset along the direction; the
    // offset across the lines (spacing) is made positive.
    struct Family {
        OdGeVector2d along;
        OdGeVector2d across;
        OdGePoint2d base;
        double spacing = 0.0;
        double shift = 0.0;
        long long first = 0;
        long long last = -1;
        double period = 0.0;
        double drawnDashes = 0.0;
    };

    enum class SetUp { kDrawn, kSkipped, kTooDense };

    // The family's lines over the area. Families that cannot be drawn (not finite, no spacing across
    // the lines) are skipped; more lines than the segment limit make the pattern too dense.
    SetUp setUp(const OdHatchPatternLine& line, Family& family) const
    {
        const double angle = line.m_dLineAngle;
        if (!std::isfinite(angle) || !finite(line.m_basePoint) || !std::isfinite(line.m_patternOffset.x)
            || !std::isfinite(line.m_patternOffset.y))
            return SetUp::kSkipped;
        family.along = OdGeVector2d(std::cos(angle), std::sin(angle));
        family.across = OdGeVector2d(-family.along.y, family.along.x);
        family.base = line.m_basePoint;
        OdGeVector2d offset = line.m_patternOffset;
        family.spacing = offset.dotProduct(family.across);
        if (family.spacing < 0.0) {
            offset = -offset;
            family.spacing = -family.spacing;
        }
        family.shift = offset.dotProduct(family.along);
        double extent = 0.0;
        double tMin = std::numeric_limits<double>::infinity();
        double tMax = -std::numeric_limits<double>::infinity();
        for (const Loop& loop : m_loops)
            for (const OdGePoint2d& p : loop.points) {
                const double t = (p - family.base).dotProduct(family.across);
                tMin = std::min(tMin, t);
                tMax = std::max(tMax, t);
                extent = std::max({ extent, std::fabs(p.x), std::fabs(p.y) });
            }
        if (!(family.spacing > 1e-12 * std::max(1.0, extent)))
            return SetUp::kSkipped;
        const double first = std::ceil(tMin / family.spacing);
        const double last = std::floor(tMax / family.spacing);
        if (!(last - first < kMaxDashSegments))
            return SetUp::kTooDense;
        family.first = static_cast<long long>(first);
        family.last = static_cast<long long>(last);
        for (double dash : line.m_dashes) {
            if (!std::isfinite(dash))
                return SetUp::kSkipped;
            family.period += std::fabs(dash);
            if (dash >= 0.0)
                family.drawnDashes += 1.0;
        }
        return SetUp::kDrawn;
    }

    // An upper bound of the dash segments the pattern gives: from the families' reach over the area
    // when that is within the limit (nearly every hatch), else by clipping each line to the area.
    double countSegments()
    {
        const double bound = reachBound();
        if (bound <= kMaxDashSegments)
            return bound;
        double total = 0.0;
        for (const OdHatchPatternLine& line : m_hatch.patternDefinitions()) {
            Family family;
            const SetUp state = setUp(line, family);
            if (state == SetUp::kTooDense)
                return kMaxDashSegments + 1.0;
            if (state == SetUp::kSkipped)
                continue;
            total += drawFamily(line, false);
            if (total > kMaxDashSegments)
                return total;
        }
        return total;
    }

    // A bound of the segments without clipping the lines: a line crosses the loops' edges at most
    // once each, so it has at most half as many pieces as there are edges; its pieces lie within the
    // area's reach along it, and a piece holds at most its length in periods and two more (a few more
    // for rounding). Infinite when a family has too many lines or a number is not finite.
    double reachBound() const
    {
        constexpr double inf = std::numeric_limits<double>::infinity();
        std::size_t edges = 0;
        for (const Loop& loop : m_loops)
            edges += loop.points.size();
        const double pieces = static_cast<double>(edges) / 2.0 + 1.0;
        double total = 0.0;
        for (const OdHatchPatternLine& line : m_hatch.patternDefinitions()) {
            Family family;
            const SetUp state = setUp(line, family);
            if (state == SetUp::kTooDense)
                return inf;
            if (state == SetUp::kSkipped || family.last < family.first)
                continue;
            double low = inf;
            double high = -inf;
            for (const Loop& loop : m_loops)
                for (const OdGePoint2d& p : loop.points) {
                    const double s = (p - family.base).dotProduct(family.along);
                    low = std::min(low, s);
                    high = std::max(high, s);
                }
            double perLine = pieces;
            if (!line.m_dashes.isEmpty() && family.period > 0.0)
                perLine += ((high - low) / family.period + 4.0 * pieces) * family.drawnDashes;
            total += static_cast<double>(family.last - family.first + 1) * perLine;
        }
        return std::isfinite(total) ? total * (1.0 + 1e-9) + 1.0 : inf;
    }

    // Clips each line of the family to the area (crossings of the loops' edges, even-odd) and dashes
    // the pieces. Draws them when draw is set; answers the number of segments (an upper bound when
    // not drawing).
    double drawFamily(const OdHatchPatternLine& line, bool draw)
    {
        Family family;
        if (setUp(line, family) != SetUp::kDrawn)
            return 0.0;
        // The buffers are the drawer's, kept from one family to the next.
        std::vector<Edge>& edges = m_edges;
        edges.clear();
        std::size_t edgeCount = 0;
        for (const Loop& loop : m_loops)
            edgeCount += loop.points.size();
        edges.reserve(edgeCount);
        for (const Loop& loop : m_loops)
            for (std::size_t i = 0; i < loop.points.size(); ++i) {
                Edge edge;
                edge.a = loop.points[i];
                edge.b = loop.points[(i + 1) % loop.points.size()];
                edge.ta = (edge.a - family.base).dotProduct(family.across);
                edge.tb = (edge.b - family.base).dotProduct(family.across);
                edge.tMin = std::min(edge.ta, edge.tb);
                edge.tMax = std::max(edge.ta, edge.tb);
                edges.push_back(edge);
            }
        std::sort(edges.begin(), edges.end(), [](const Edge& x, const Edge& y) { return x.tMin < y.tMin; });
        std::vector<const Edge*>& active = m_active;
        active.clear();
        std::vector<double>& crossings = m_crossings;
        std::size_t next = 0;
        double segments = 0.0;
        for (long long k = family.first; k <= family.last; ++k) {
            const double t = static_cast<double>(k) * family.spacing;
            while (next < edges.size() && edges[next].tMin <= t)
                active.push_back(&edges[next++]);
            crossings.clear();
            for (std::size_t i = 0; i < active.size();) {
                const Edge& edge = *active[i];
                if (edge.tMax < t) {
                    active[i] = active.back();
                    active.pop_back();
                    continue;
                }
                ++i;
                if ((edge.ta > t) == (edge.tb > t))
                    continue;
                const double f = (t - edge.ta) / (edge.tb - edge.ta);
                const OdGePoint2d at = edge.a + (edge.b - edge.a) * f;
                crossings.push_back((at - family.base).dotProduct(family.along));
            }
            if (crossings.size() < 2)
                continue;
            std::sort(crossings.begin(), crossings.end());
            // Along the line, measured from its own origin (base + k x offset).
            const double origin = static_cast<double>(k) * family.shift;
            const OdGePoint2d lineBase = family.base + family.across * t;
            for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
                segments += dash(line, family, lineBase, crossings[i] - origin, crossings[i + 1] - origin, origin, draw);
            if (!draw && segments > kMaxDashSegments)
                return segments;
        }
        return segments;
    }

    // The dashes of one piece [u0, u1] of a line (u from the line's origin). Answers the number of
    // segments and dots (an upper bound when not drawing).
    double dash(const OdHatchPatternLine& line, const Family& family, const OdGePoint2d& lineBase, double u0,
        double u1, double origin, bool draw)
    {
        if (!(u1 > u0))
            return 0.0;
        auto at = [&](double u) { return world(lineBase + family.along * (u + origin)); };
        if (line.m_dashes.isEmpty() || !(family.period > 1e-12 * (std::fabs(u0) + std::fabs(u1)))) {
            if (draw) {
                const OdGePoint3d points[2] = { at(u0), at(u1) };
                m_draw->geometry().polyline(2, points);
            }
            return 1.0;
        }
        if (family.drawnDashes == 0.0)
            return 0.0;
        const double firstPeriod = std::floor(u0 / family.period);
        const double periods = std::floor(u1 / family.period) - firstPeriod + 1.0;
        if (!draw)
            return periods * family.drawnDashes;
        double count = 0.0;
        for (double m = 0.0; m < periods; m += 1.0) {
            double c = (firstPeriod + m) * family.period;
            for (double length : line.m_dashes) {
                const double end = c + std::fabs(length);
                if (length > 0.0) {
                    const double a = std::max(c, u0);
                    const double b = std::min(end, u1);
                    if (b > a) {
                        const OdGePoint3d points[2] = { at(a), at(b) };
                        m_draw->geometry().polyline(2, points);
                        count += 1.0;
                    }
                } else if (length == 0.0 && c >= u0 && c <= u1) {
                    const OdGePoint3d point = at(c);
                    m_draw->geometry().polypoint(1, &point);
                    count += 1.0;
                }
                c = end;
            }
        }
        return count;
    }

    const OdDbHatch& m_hatch;
    OdGiWorldDraw* m_draw;
    OdGeMatrix3d m_toWorld;
    std::vector<Loop> m_loops;
    // drawFamily's edges of the loops, those the current line meets and its crossings.
    std::vector<Edge> m_edges;
    std::vector<const Edge*> m_active;
    std::vector<double> m_crossings;
};

} // namespace

bool OdDbHatch::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    HatchDrawer(*this, worldDraw).run();
    return true;
}
