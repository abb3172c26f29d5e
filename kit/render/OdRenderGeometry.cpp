// The primitives of the graphics interfaces as paths on the page: curves stay curves (arcs and
// ellipses as cubic pieces, splines as cubic pieces within a hundredth of a millimetre).
#include "kit/render/OdRenderDevice.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/ge/OdGeCircArc3d.h"
#include "kit/ge/OdGeCurve2d.h"
#include "kit/ge/OdGeEllipArc3d.h"
#include "kit/ge/OdGeLineSeg2d.h"
#include "kit/ge/OdGeNurbCurve3d.h"
#include "kit/gi/OdGiPolyline.h"
#include "kit/gi/OdGiPrimitiveData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The most cubic pieces one curve is fitted with.
constexpr int kMaxFitDepth = 12;

bool finite(const OdGePoint3d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool finite(const OdGeVector3d& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The unit vector, or the z axis for a zero or broken vector.
OdGeVector3d unitOrZ(const OdGeVector3d& v)
{
    const double length = v.length();
    if (!(length > 0.0) || !std::isfinite(length))
        return OdGeVector3d::kZAxis;
    return v / length;
}

OdRenderPoint cubicAt(
    const OdRenderPoint& p0, const OdRenderPoint& p1, const OdRenderPoint& p2, const OdRenderPoint& p3, double t)
{
    const double s = 1.0 - t;
    const double a = s * s * s;
    const double b = 3.0 * s * s * t;
    const double c = 3.0 * s * t * t;
    const double d = t * t * t;
    return { a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y };
}

} // namespace

void OdRenderDevice::appendFitted(
    OdRenderPath& path, const std::function<OdRenderPoint(double)>& at, const std::vector<double>& breaks, bool connect)
{
    if (breaks.size() < 2)
        return;
    double tolerance = kToleranceMm * m_settings.unitsPerMm;
    if (m_mode != kDraw) {
        // Measuring happens in drawing units: a ten-thousandth of the curve's size.
        OdRenderBox box;
        for (double t : breaks) {
            const OdRenderPoint p = at(t);
            box.add(p.x, p.y);
        }
        tolerance = std::max(1e-4 * std::max(box.width(), box.height()), 1e-12);
    }
    const OdRenderPoint first = at(breaks.front());
    if (connect && path.hasCurrentPoint())
        path.lineTo(first);
    else
        path.moveTo(first);
    // The cubic through four points of the piece (at 0, 1/3, 2/3 and 1), checked at three others;
    // a piece that is a cubic (a non-rational spline of degree 3 or less) fits at once.
    std::function<void(double, double, const OdRenderPoint&, const OdRenderPoint&, int)> fit;
    fit = [&](double t0, double t1, const OdRenderPoint& p0, const OdRenderPoint& p3, int depth) {
        const double span = t1 - t0;
        const OdRenderPoint q1 = at(t0 + span / 3.0);
        const OdRenderPoint q2 = at(t0 + 2.0 * span / 3.0);
        const OdRenderPoint r1 { 27.0 * q1.x - 8.0 * p0.x - p3.x, 27.0 * q1.y - 8.0 * p0.y - p3.y };
        const OdRenderPoint r2 { 27.0 * q2.x - p0.x - 8.0 * p3.x, 27.0 * q2.y - p0.y - 8.0 * p3.y };
        const OdRenderPoint c1 { (2.0 * r1.x - r2.x) / 18.0, (2.0 * r1.y - r2.y) / 18.0 };
        const OdRenderPoint c2 { (2.0 * r2.x - r1.x) / 18.0, (2.0 * r2.y - r1.y) / 18.0 };
        double error = 0.0;
        for (double f : { 1.0 / 6.0, 0.5, 5.0 / 6.0 }) {
            const OdRenderPoint curve = at(t0 + f * span);
            const OdRenderPoint cubic = cubicAt(p0, c1, c2, p3, f);
            error = std::max(error, std::hypot(curve.x - cubic.x, curve.y - cubic.y));
        }
        if (depth >= kMaxFitDepth || !(error > tolerance)) {
            path.curveTo(c1, c2, p3);
            return;
        }
        const double tm = t0 + span / 2.0;
        const OdRenderPoint pm = at(tm);
        fit(t0, tm, p0, pm, depth + 1);
        fit(tm, t1, pm, p3, depth + 1);
    };
    OdRenderPoint start = first;
    for (std::size_t i = 1; i < breaks.size(); ++i) {
        if (!(breaks[i] > breaks[i - 1]))
            continue;
        const OdRenderPoint end = at(breaks[i]);
        fit(breaks[i - 1], breaks[i], start, end, 0);
        start = end;
    }
}

void OdRenderDevice::circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal)
{
    if (!(radius > 0.0) || !std::isfinite(radius) || !finite(center))
        return;
    const OdGeMatrix3d plane = OdGeMatrix3d::planeToWorld(unitOrZ(normal));
    const ScratchPath scratch(*this);
    OdRenderPath& path = *scratch;
    path.arc(
        page(center), pageVector(plane.getCsXAxis() * radius), pageVector(plane.getCsYAxis() * radius), 0.0, kTwoPi);
    path.close();
    closedShape(path);
}

void OdRenderDevice::circle(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third)
{
    const OdGeCircArc3d arc(first, second, third);
    circle(arc.center(), arc.radius(), arc.normal());
}

void OdRenderDevice::circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
    const OdGeVector3d& startVector, double sweepAngle, OdGiArcType arcType)
{
    if (!(radius > 0.0) || !std::isfinite(radius) || !finite(center) || !std::isfinite(sweepAngle))
        return;
    const OdGeVector3d n = unitOrZ(normal);
    OdGeVector3d x = startVector - n * startVector.dotProduct(n);
    if (!(x.length() > 0.0) || !finite(x))
        x = OdGeMatrix3d::planeToWorld(n).getCsXAxis();
    x = unitOrZ(x);
    const OdGeVector3d y = n.crossProduct(x);
    const double sweep = std::clamp(sweepAngle, -kTwoPi, kTwoPi);
    const ScratchPath scratch(*this);
    OdRenderPath& path = *scratch;
    path.arc(page(center), pageVector(x * radius), pageVector(y * radius), 0.0, sweep);
    if (arcType == kOdGiArcSimple) {
        stroke(path);
        return;
    }
    if (arcType == kOdGiArcSector)
        path.lineTo(page(center));
    path.close();
    closedShape(path);
}

void OdRenderDevice::circularArc(
    const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third, OdGiArcType arcType)
{
    const OdGeCircArc3d arc(first, second, third);
    if (arc.radius() <= 0.0) {
        const OdGePoint3d points[3] = { first, second, third };
        polyline(3, points);
        return;
    }
    const double sweep = arc.endAng() - arc.startAng();
    const OdGeVector3d start = arc.startPoint() - arc.center();
    circularArc(arc.center(), arc.radius(), arc.normal(), start, sweep, arcType);
}

void OdRenderDevice::polyline(OdInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d*, OdGsMarker)
{
    if (numVertices <= 0 || vertexList == nullptr)
        return;
    const ScratchPath scratch(*this);
    OdRenderPath& path = *scratch;
    for (OdInt32 i = 0; i < numVertices; ++i)
        path.lineTo(page(vertexList[i]));
    // A single point is a dot: a piece of no length with round ends.
    if (numVertices == 1)
        path.lineTo(page(vertexList[0]));
    stroke(path);
}

void OdRenderDevice::polygon(OdInt32 numVertices, const OdGePoint3d* vertexList)
{
    if (numVertices <= 0 || vertexList == nullptr)
        return;
    const ScratchPath scratch(*this);
    OdRenderPath& path = *scratch;
    for (OdInt32 i = 0; i < numVertices; ++i)
        path.lineTo(page(vertexList[i]));
    path.close();
    closedShape(path);
}

void OdRenderDevice::pline(const OdGiPolyline& source, OdUInt32 fromIndex, OdUInt32 numSegs)
{
    const unsigned count = source.numVerts();
    if (count == 0)
        return;
    const OdGeMatrix3d ocs = OdGeMatrix3d::planeToWorld(unitOrZ(source.normal()));
    const double elevation = std::isfinite(source.elevation()) ? source.elevation() : 0.0;
    const auto world = [&](const OdGePoint2d& p) { return ocs * OdGePoint3d(p.x, p.y, elevation); };
    const auto pagePoint = [&](double x, double y) { return page(world(OdGePoint2d(x, y))); };
    const OdGeVector3d ocsX = ocs.getCsXAxis();
    const OdGeVector3d ocsY = ocs.getCsYAxis();
    const unsigned segments = source.isClosed() ? count : count - 1;
    const unsigned last = numSegs == 0 ? segments : std::min<unsigned>(segments, fromIndex + numSegs);
    const double constant = source.getConstantWidth();
    const OdDbDatabase* db = m_resources.database();
    const bool filled = db == nullptr || db->getFILLMODE();

    if (count == 1) {
        OdGePoint2d p;
        source.getPointAt(0, p);
        const OdGePoint3d point = world(p);
        polyline(1, &point);
        return;
    }
    OdRenderPath thin;
    // Whether the thin path ends where the segment at hand starts: after a wide or a broken segment
    // the next thin one starts a piece of its own.
    bool thinJoined = false;
    // The previous wide segment's end: its tangent and half width, for the joint to the next.
    bool previousWide = false;
    OdGePoint2d previousEnd;
    OdGeVector2d previousNormal;
    double previousHalf = 0.0;
    for (unsigned i = fromIndex; i < last; ++i) {
        OdGePoint2d a;
        OdGePoint2d b;
        source.getPointAt(i, a);
        source.getPointAt((i + 1) % count, b);
        const double bulge = source.getBulgeAt(i);
        double w0 = 0.0;
        double w1 = 0.0;
        source.getWidthsAt(i, w0, w1);
        if (constant > 0.0 && w0 == 0.0 && w1 == 0.0)
            w0 = w1 = constant;
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) {
            thinJoined = false;
            continue;
        }
        const OdGeVector2d chord = b - a;
        const double length = chord.length();
        const bool arc = std::isfinite(bulge) && std::fabs(bulge) > 1e-12 && length > 0.0;
        // The arc of the segment: centre, radius, start angle and sweep (counter-clockwise for a
        // positive bulge).
        OdGePoint2d center;
        double radius = 0.0;
        double startAngle = 0.0;
        double sweep = 0.0;
        if (arc) {
            sweep = 4.0 * std::atan(bulge);
            radius = length / (2.0 * std::fabs(std::sin(sweep / 2.0)));
            const double toCenter = length / (2.0 * std::tan(sweep / 2.0));
            const OdGeVector2d left = chord.perpVector() / length;
            center = a + chord / 2.0 + left * toCenter;
            startAngle = std::atan2(a.y - center.y, a.x - center.x);
        }
        const auto arcPoint = [&](double t, double offset) {
            const double angle = startAngle + sweep * t;
            const double r = radius + offset;
            return pagePoint(center.x + r * std::cos(angle), center.y + r * std::sin(angle));
        };
        const bool wide = (std::isfinite(w0) && std::isfinite(w1)) && (w0 > 0.0 || w1 > 0.0) && length > 0.0;
        if (!wide) {
            previousWide = false;
            if (!arc) {
                if (!thinJoined)
                    thin.moveTo(pagePoint(a.x, a.y));
                thin.lineTo(pagePoint(b.x, b.y));
            } else {
                thin.arc(page(world(center)), pageVector(ocsX * radius), pageVector(ocsY * radius), startAngle,
                    startAngle + sweep, thinJoined);
            }
            thinJoined = true;
            continue;
        }
        thinJoined = false;
        // A wide segment: its outline, filled.
        const double h0 = w0 / 2.0;
        const double h1 = w1 / 2.0;
        OdRenderPath band;
        OdGeVector2d startNormal;
        OdGeVector2d endNormal;
        if (!arc) {
            const OdGeVector2d n = chord.perpVector() / length;
            startNormal = endNormal = n;
            band.moveTo(pagePoint(a.x + n.x * h0, a.y + n.y * h0));
            band.lineTo(pagePoint(b.x + n.x * h1, b.y + n.y * h1));
            band.lineTo(pagePoint(b.x - n.x * h1, b.y - n.y * h1));
            band.lineTo(pagePoint(a.x - n.x * h0, a.y - n.y * h0));
        } else {
            // Offsets towards the outside of the arc grow the radius.
            const double side = sweep > 0.0 ? -1.0 : 1.0;
            const double endAngle = startAngle + sweep;
            startNormal = OdGeVector2d(std::cos(startAngle), std::sin(startAngle)) * side;
            endNormal = OdGeVector2d(std::cos(endAngle), std::sin(endAngle)) * side;
            if (h0 == h1) {
                const double outer = radius + h0;
                const double inner = std::max(0.0, radius - h0);
                band.arc(page(world(center)), pageVector(ocsX * outer), pageVector(ocsY * outer), startAngle, endAngle);
                band.arc(page(world(center)), pageVector(ocsX * inner), pageVector(ocsY * inner), endAngle, startAngle,
                    true);
            } else {
                const auto half = [&](double t) { return h0 + (h1 - h0) * t; };
                appendFitted(
                    band, [&](double t) { return arcPoint(t, half(t)); }, { 0.0, 0.5, 1.0 }, false);
                appendFitted(
                    band, [&](double t) { return arcPoint(1.0 - t, -std::min(radius, half(1.0 - t))); },
                    { 0.0, 0.5, 1.0 }, true);
            }
        }
        band.close();
        if (filled)
            fill(band);
        else
            stroke(band);
        // The joint with the previous wide segment: the wedges between their ends.
        if (previousWide && previousEnd.isEqualTo(a)) {
            for (double s : { 1.0, -1.0 }) {
                OdRenderPath wedge;
                wedge.moveTo(pagePoint(a.x, a.y));
                wedge.lineTo(
                    pagePoint(a.x + previousNormal.x * previousHalf * s, a.y + previousNormal.y * previousHalf * s));
                wedge.lineTo(pagePoint(a.x + startNormal.x * h0 * s, a.y + startNormal.y * h0 * s));
                wedge.close();
                if (filled)
                    fill(wedge);
            }
        }
        previousWide = true;
        previousEnd = b;
        previousNormal = endNormal;
        previousHalf = h1;
    }
    stroke(thin);
}

void OdRenderDevice::xline(const OdGePoint3d& first, const OdGePoint3d& second)
{
    drawInfiniteLine(page(first), pageVector(second - first), true);
}

void OdRenderDevice::ray(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint)
{
    drawInfiniteLine(page(basePoint), pageVector(throughPoint - basePoint), false);
}

void OdRenderDevice::drawInfiniteLine(const OdRenderPoint& base, const OdRenderPoint& direction, bool bothWays)
{
    // Not counted in the extents nor in outlines; drawn cut at the page.
    if (m_mode != kDraw)
        return;
    const double length = std::hypot(direction.x, direction.y);
    if (!(length > 0.0) || !std::isfinite(length) || !std::isfinite(base.x) || !std::isfinite(base.y))
        return;
    const double margin = 0.05 * std::max(m_pageWidth, m_pageHeight);
    OdRenderBox page;
    page.add(-margin, -margin);
    page.add(m_pageWidth + margin, m_pageHeight + margin);
    // The reach of the line within the page's box along its direction.
    const double reach = std::hypot(page.width(), page.height()) + std::hypot(base.x - page.minX, base.y - page.minY);
    const OdRenderPoint unit { direction.x / length, direction.y / length };
    const ScratchPath scratch(*this);
    OdRenderPath& path = *scratch;
    path.moveTo(bothWays ? OdRenderPoint { base.x - unit.x * reach, base.y - unit.y * reach } : base);
    path.lineTo({ base.x + unit.x * reach, base.y + unit.y * reach });
    stroke(path.strokeClippedTo(page, 1.0));
}

void OdRenderDevice::nurbs(const OdGeNurbCurve3d& curve)
{
    // Pieces from knot to knot within the range: polynomial there, so a cubic piece is exact.
    const std::vector<double> breaks = curve.spanBreaks();
    if (breaks.empty())
        return;
    const ScratchPath scratch(*this);
    OdRenderPath& path = *scratch;
    if (curve.degree() == 1 && !curve.isRational()) {
        for (double t : breaks)
            path.lineTo(page(curve.evalPoint(t)));
    } else {
        appendFitted(
            path, [&](double t) { return page(curve.evalPoint(t)); }, breaks, false);
    }
    stroke(path);
}

void OdRenderDevice::ellipArc(const OdGeEllipArc3d& arc, const OdGePoint3d*, OdGiArcType arcType)
{
    double start = arc.startAng();
    double end = arc.endAng();
    if (!std::isfinite(start) || !std::isfinite(end) || !finite(arc.center()) || !std::isfinite(arc.majorRadius())
        || !std::isfinite(arc.minorRadius()))
        return;
    while (end <= start)
        end += kTwoPi;
    if (end - start > kTwoPi)
        end = start + kTwoPi;
    const ScratchPath scratch(*this);
    OdRenderPath& path = *scratch;
    path.arc(page(arc.center()), pageVector(arc.majorAxis() * arc.majorRadius()),
        pageVector(arc.minorAxis() * arc.minorRadius()), start, end);
    const bool full = end - start >= kTwoPi - 1e-12;
    if (arcType == kOdGiArcSimple && !full) {
        stroke(path);
        return;
    }
    if (arcType == kOdGiArcSector && !full)
        path.lineTo(page(arc.center()));
    path.close();
    closedShape(path);
}

void OdRenderDevice::mesh(OdInt32 rows, OdInt32 columns, const OdGePoint3d* vertices, const OdGiEdgeData* edgeData,
    const OdGiFaceData*, const OdGiVertexData*)
{
    if (rows <= 0 || columns <= 0 || vertices == nullptr || static_cast<long long>(rows) * columns > (1LL << 28))
        return;
    const auto at = [&](OdInt32 r, OdInt32 c) { return page(vertices[static_cast<std::size_t>(r) * columns + c]); };
    if (m_traits.data().fillType == kOdGiFillAlways) {
        for (OdInt32 r = 0; r + 1 < rows; ++r)
            for (OdInt32 c = 0; c + 1 < columns; ++c) {
                OdRenderPath face;
                face.moveTo(at(r, c));
                face.lineTo(at(r, c + 1));
                face.lineTo(at(r + 1, c + 1));
                face.lineTo(at(r + 1, c));
                face.close();
                fill(face);
            }
    }
    // The edges: the rows' first, then the columns', each shown unless marked invisible.
    const OdUInt8* visibility = edgeData != nullptr ? edgeData->visibility() : nullptr;
    std::size_t edge = 0;
    const ScratchPath scratch(*this);
    OdRenderPath& path = *scratch;
    for (OdInt32 r = 0; r < rows; ++r)
        for (OdInt32 c = 0; c + 1 < columns; ++c, ++edge)
            if (visibility == nullptr || visibility[edge] != kOdGiInvisible) {
                path.moveTo(at(r, c));
                path.lineTo(at(r, c + 1));
            }
    for (OdInt32 c = 0; c < columns; ++c)
        for (OdInt32 r = 0; r + 1 < rows; ++r, ++edge)
            if (visibility == nullptr || visibility[edge] != kOdGiInvisible) {
                path.moveTo(at(r, c));
                path.lineTo(at(r + 1, c));
            }
    stroke(path);
}

void OdRenderDevice::shell(OdInt32 numVertices, const OdGePoint3d* vertices, OdInt32 faceListSize,
    const OdInt32* faceList, const OdGiEdgeData* edgeData, const OdGiFaceData*, const OdGiVertexData*)
{
    if (numVertices <= 0 || vertices == nullptr || faceListSize <= 0 || faceList == nullptr)
        return;
    // Faces one after the other, each a count and its vertex indexes; a negative count is a hole in
    // the face before it. A face running past the list or naming a missing vertex ends the list.
    struct Loop {
        OdInt32 start;
        OdInt32 count;
        bool hole;
    };
    std::vector<Loop> loops;
    for (OdInt32 at = 0; at < faceListSize;) {
        const OdInt32 n = faceList[at];
        if (n == 0 || n == std::numeric_limits<OdInt32>::min())
            break;
        const OdInt32 count = n < 0 ? -n : n;
        if (count > faceListSize - at - 1)
            break;
        bool valid = true;
        for (OdInt32 k = 1; k <= count; ++k)
            valid = valid && faceList[at + k] >= 0 && faceList[at + k] < numVertices;
        if (!valid)
            break;
        loops.push_back({ at + 1, count, n < 0 });
        at += count + 1;
    }
    const auto loopPath = [&](OdRenderPath& path, const Loop& loop) {
        for (OdInt32 k = 0; k < loop.count; ++k)
            path.lineTo(page(vertices[faceList[loop.start + k]]));
        path.close();
    };
    const OdGiFillType fillType = m_traits.data().fillType;
    if (fillType == kOdGiFillAlways || fillType == kOdGiFillBackground) {
        // Each face with the holes after it, filled even-odd so the holes stay open.
        for (std::size_t i = 0; i < loops.size();) {
            OdRenderPath area;
            loopPath(area, loops[i]);
            std::size_t j = i + 1;
            for (; j < loops.size() && loops[j].hole; ++j)
                loopPath(area, loops[j]);
            fill(area, fillType == kOdGiFillBackground, true);
            i = j;
        }
        if (edgeData == nullptr || edgeData->visibility() == nullptr)
            return;
    }
    // The edges, face by face; those marked invisible are left out.
    const OdUInt8* visibility = edgeData != nullptr ? edgeData->visibility() : nullptr;
    std::size_t edge = 0;
    const ScratchPath scratch(*this);
    OdRenderPath& path = *scratch;
    for (const Loop& loop : loops) {
        for (OdInt32 k = 0; k < loop.count; ++k, ++edge) {
            if (visibility != nullptr && visibility[edge] == kOdGiInvisible)
                continue;
            path.moveTo(page(vertices[faceList[loop.start + k]]));
            path.lineTo(page(vertices[faceList[loop.start + (k + 1) % loop.count]]));
        }
    }
    stroke(path);
}

void OdRenderDevice::worldLine(const OdGePoint3d points[2])
{
    const OdGePoint3d a = m_worldToPage * points[0];
    const OdGePoint3d b = m_worldToPage * points[1];
    const ScratchPath scratch(*this);
    OdRenderPath& path = *scratch;
    path.moveTo({ a.x, a.y });
    path.lineTo({ b.x, b.y });
    stroke(path);
}

void OdRenderDevice::edge(const OdGiEdge2dArray& edges)
{
    const ScratchPath scratch(*this);
    OdRenderPath& path = *scratch;
    for (unsigned i = 0; i < edges.size(); ++i) {
        const OdGeCurve2d* curve = edges[i];
        if (curve == nullptr)
            continue;
        const auto at = [&](double t) {
            const OdGePoint2d p = curve->evalPoint(t);
            return page(OdGePoint3d(p.x, p.y, 0.0));
        };
        if (curve->type() == OdGe::kLineSeg2d) {
            if (!path.hasCurrentPoint())
                path.moveTo(at(curve->startParam()));
            path.lineTo(at(curve->endParam()));
            continue;
        }
        const double start = curve->startParam();
        const double end = curve->endParam();
        if (!std::isfinite(start) || !std::isfinite(end) || start == end)
            continue;
        const double lo = std::min(start, end);
        const double hi = std::max(start, end);
        std::vector<double> breaks;
        for (int k = 0; k <= 8; ++k)
            breaks.push_back(lo + (hi - lo) * k / 8.0);
        // Fitting runs forward: a curve run backwards is sampled through its reversed parameter.
        const bool backwards = start > end;
        appendFitted(
            path, [&](double t) { return at(backwards ? start + end - t : t); }, breaks, true);
    }
    path.close();
    closedShape(path);
}
