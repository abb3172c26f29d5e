// Drawing of the lightweight polyline into graph units: plain runs, arcs, and the filled outlines of
// wide and dashed wide segments.
#include "database/curves/TbDbPolyline.h"
#include "database/curves/TbDbPolylineImp.h"

#include "database/gi/TbGiWorldDraw.h"
#include "database/gi/TbGiWorldGeometry.h"
#include "database/gi/KvTDashedLine.h"
#include "database/gi/TbGiGraphUnitBuilder.h"
#include "foundation/Kv3dBase.h"
#include "foundation/KvBase.h"
#include "foundation/KvT.h"
#include "foundation/KvTmpGraphUnitCount.h"
#include "geometry/facade/KvExtents.h"
#include "geometry/facade/TbGeBoundBlock2d.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeContext.h"
#include "geometry/facade/TbGeInterval.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace {

// kTol judges widths, radii and the ends of arcs, while the ends of wide lines are compared with
// the wider-purpose TbGeContext::gTol.
constexpr double kTol = KvBase::kDblEpsilon;
// A turn smaller than this, or a run straight within kMinProcAng2, joins two wide segments square.
constexpr double kMinProcAng = 0.262;
// Both limits are radians, as they are compared with acos results: about 15 and 3 degrees.
constexpr double kMinProcAng2 = 0.052;

TbGePoint2d xy(const TbDbPolylineImp::stuPoint& vertex)
{
    return vertex.point.convertXYPlanar2d();
}

bool sameXY(const TbGePoint2d& a, const TbGePoint2d& b)
{
    return KvT::IsEqual(a.x, b.x, kTol) && KvT::IsEqual(a.y, b.y, kTol);
}

TbGeVector2d unit(const TbGeVector2d& v)
{
    // A zero vector comes back unchanged instead of being divided by 0, so offsets built from it
    // vanish.
    const double length = v.length();
    return length > 0.0 ? v / length : v;
}

TbGeVector2d leftOf(const TbGeVector2d& u)
{
    // A quarter turn counter-clockwise: (1, 0) becomes (0, 1). Left and right in this code are
    // therefore meant looking along the segment.
    return TbGeVector2d(-u.y, u.x);
}

double cross(const TbGeVector2d& a, const TbGeVector2d& b)
{
    return a.x * b.y - a.y * b.x;
}

// The angle between two vectors, in [0, pi].
double angleBetween(const TbGeVector2d& a, const TbGeVector2d& b)
{
    const double la = a.length();
    const double lb = b.length();
    if (la == 0.0 || lb == 0.0)
        return 0.0;
    // Rounding can push the quotient just past 1 or -1, where acos would return NaN; the clamp
    // prevents that.
    return std::acos(std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0, 1.0));
}

// Whether two directions lie within the angle tol of one line.
bool nearlyParallel(const TbGeVector2d& a, const TbGeVector2d& b, double tol)
{
    const double angle = angleBetween(a, b);
    return angle < tol || KvBase::kPI - angle < tol;
}

// A ray from its origin through a second point (direction not normalised).
struct Ray {
    TbGePoint2d origin;
    TbGeVector2d direction;
};

Ray rayThrough(const TbGePoint2d& from, const TbGePoint2d& through)
{
    return Ray { from, through - from };
}

// Where the infinite line through p along d meets the ray; with bothRays the line is a ray too.
std::optional<TbGePoint2d> meet(const TbGePoint2d& p, const TbGeVector2d& d, const Ray& ray, bool bothRays)
{
    // Solves p + d * t = origin + direction * s by cross products. For p (0, 0), d (1, 0) and a
    // ray from (3, -2) along (0, 1), the denominator is 1, t is 3 and s is 2, so they meet at (3,
    // 0).
    const double denominator = cross(d, ray.direction);
    // The limit grows with both lengths, so it measures the angle between the directions and not
    // their size. A zero direction is turned away here too.
    if (std::fabs(denominator) <= 1e-12 * d.length() * ray.direction.length() || denominator == 0.0)
        return std::nullopt;
    const TbGeVector2d between = ray.origin - p;
    const double t = cross(between, ray.direction) / denominator;
    const double s = cross(between, d) / denominator;
    // The small negative allowance admits a crossing right at a ray's origin. Both s and t are
    // fractions of the unnormalised directions, not distances.
    if (s < -1e-9 || (bothRays && t < -1e-9))
        return std::nullopt;
    return p + d * t;
}

// The four edge rays of a wide segment from s to e: left and right forward (from the start through
// the end), left and right backward.
struct Edges {
    Ray leftForward;
    Ray rightForward;
    Ray leftBackward;
    Ray rightBackward;
};

Edges edgesOf(const TbGePoint2d& s, const TbGePoint2d& e, double ws, double we)
{
    // From (0, 0) to (10, 0) with widths 2 and 4 the corners are (0, 1), (0, -1), (10, 2) and (10,
    // -2). The ends must differ, or there is no left direction and both edges fall on the centre
    // line.
    const TbGeVector2d v = leftOf(unit(e - s));
    const TbGePoint2d sl = s + v * (ws / 2);
    const TbGePoint2d sr = s - v * (ws / 2);
    const TbGePoint2d el = e + v * (we / 2);
    const TbGePoint2d er = e - v * (we / 2);
    return Edges { rayThrough(sl, el), rayThrough(sr, er), rayThrough(el, sl), rayThrough(er, sr) };
}

// The left and right corners where a wide segment meets its wide neighbour, the segment from n0 to
// n1 described by the record neighbour, at the shared point at (away being the segment's other end
// and left, right its edge rays arriving at at). A wide arc meets it on its radial line through at;
// a wide line mitres its edges. None (a square end) for a zero radius, a radial line within 0.262 of
// an edge, a zero width at the join, a turn below 0.262, a straight run within 0.052, or edges that
// do not meet.
std::optional<std::pair<TbGePoint2d, TbGePoint2d>> joinCorners(const TbDbPolylineImp::stuPoint& neighbour,
    const TbGePoint2d& n0, const TbGePoint2d& n1, const TbGePoint2d& at, const TbGePoint2d& away, const Ray& left,
    const Ray& right, bool neighbourBefore)
{
    std::optional<TbGePoint2d> l;
    std::optional<TbGePoint2d> r;
    if (neighbour.kind == TbDbPolylineImp::kBulgeWidthPoint) {
        const TbGeCircArc2d arc(n0, n1, neighbour.bulge, false);
        // A wide arc's strip is cut off along its radius, as stripOf offsets each sample toward or
        // away from the centre. Ending the line's edges on that same radius leaves no gap and no
        // overlap.
        const TbGeVector2d radial = at - arc.center();
        if (!(arc.radius() > kTol) || nearlyParallel(radial, left.direction, kMinProcAng)
            || nearlyParallel(radial, right.direction, kMinProcAng))
            return std::nullopt;
        l = meet(arc.center(), radial, left, false);
        r = meet(arc.center(), radial, right, false);
    } else {
        if (KvT::IsZero(neighbourBefore ? neighbour.endWidth : neighbour.startWidth, kTol))
            return std::nullopt;
        // Measured between the two legs leaving the joint, so a straight run gives pi and a
        // hairpin nearly 0. A hairpin's mitre would shoot far out, and the edges of a straight run
        // are too parallel to cross reliably.
        const double a = angleBetween((neighbourBefore ? n0 : n1) - at, away - at);
        if (a < kMinProcAng || std::fabs(a - KvBase::kPI) <= kMinProcAng2)
            return std::nullopt;
        const Edges edges = edgesOf(n0, n1, neighbour.startWidth, neighbour.endWidth);
        // The rays arriving at the joint are chosen, and left pairs with left because both
        // segments run in the polyline's direction. For width 2 and a left turn at (10, 0) from +x
        // to +y, the corners are (9, 1) and (11, -1).
        const Ray& nl = neighbourBefore ? edges.leftForward : edges.leftBackward;
        const Ray& nr = neighbourBefore ? edges.rightForward : edges.rightBackward;
        l = meet(nl.origin, nl.direction, left, true);
        r = meet(nr.origin, nr.direction, right, true);
    }
    if (!l || !r)
        return std::nullopt;
    return std::make_pair(*l, *r);
}

void grow(KvExtents& box, const TbGePoint2d& p)
{
    box.addPoint(p);
}

void boxCorners(const KvExtents& box, TbGePoint2d& min, TbGePoint2d& max)
{
    min.set(box.minX, box.minY);
    max.set(box.maxX, box.maxY);
}

// Maps a dash piece's corners and ends through the matrix (when there is one) and gives the piece
// its own box, growing the whole run's box by its corners.
void placeDashUnit(TbGiGraphUnitBuilder::stuPlDashedFillUnit& unit, const TbGeMatrix2d* matrix, KvExtents& box)
{
    KvExtents pieceBox;
    for (TbGePoint2d& p : unit.ptCorner) {
        if (matrix != nullptr)
            p.transformBy(*matrix);
        grow(pieceBox, p);
        grow(box, p);
    }
    if (matrix != nullptr) {
        unit.ptStart.transformBy(*matrix);
        unit.ptEnd.transformBy(*matrix);
    }
    boxCorners(pieceBox, unit.ptMin, unit.ptMax);
}

TbGeMatrix2d planeOf(const TbGeMatrix3d& matrix)
{
    TbGeVector3d zAxis = TbGeVector3d::kZAxis;
    double elevation = 0.0;
    // The axis and elevation outputs are dropped; outlines need only the mapping within the plane.
    return matrix.convertToLocal(zAxis, elevation);
}

// The dash scale that keeps dash lengths in drawing units for pieces later mapped by the matrix.
double dashScaleOf(const TbGeMatrix2d* matrix)
{
    if (matrix == nullptr)
        return 1.0;
    const double scale = matrix->scale();
    // With a matrix of scale 2 the result is 0.5: a dash of length 3 is cut 1.5 long and measures
    // 3 again after mapping. A vanishing scale falls back to 1 to avoid dividing by it.
    return scale > 1e-9 ? 1.0 / scale : 1.0;
}

// The dash pieces along the segment a-b: the simple pattern, else the complex units.
bool dashPieces(const TbGePoint2d& a, const TbGePoint2d& b, const std::vector<double>& dashes,
    const std::vector<Kv::stuComplexLineTypeUnit>& complexUnits, TbGiGraphUnitBuilder* builder,
    std::vector<Kv::stuLineSeg>& pieces, Kv::stuUnitDoubleArray*& dashArray, const TbGeMatrix2d* matrix,
    double scale)
{
    // The simple pattern wins when both kinds are given. dashArray is filled only by the complex
    // branch.
    if (!dashes.empty())
        return KvT::CalcDashedLine(a.x, a.y, b.x, b.y, dashes, pieces, true, scale);
    if (complexUnits.empty() || builder == nullptr)
        return false;
    return builder->CalcComplexDashedLine(a.x, a.y, b.x, b.y, complexUnits, pieces, dashArray, true, matrix, scale);
}

// Outer and inner offset points of a wide arc's samples, the half-widths going from a / 2 at the
// arc's start to b / 2 at its end; the inner side collapses to the centre when it reaches it at both
// ends.
struct ArcStrip {
    std::vector<TbGePoint2d> outer;
    std::vector<TbGePoint2d> inner;
    bool toCentre = false;
};

ArcStrip stripOf(const TbGeCircArc2d& arc, const TbArray<TbGePoint2d>& samples, const TbArray<double>& params,
    double a, double b)
{
    ArcStrip strip;
    const double r = arc.radius();
    const TbGePoint2d centre = arc.center();
    // The inner half-widths stop at the radius, so inner points never pass through the centre to
    // the other side. The outer side has no such limit.
    const double m1 = std::min(r, a / 2);
    const double m2 = std::min(r, b / 2);
    strip.toCentre = KvT::IsEqual(m1, r, kTol) && KvT::IsEqual(m2, r, kTol);
    const int count = samples.length();
    if (count == 0)
        return strip;
    // Without one parameter per sample, the sample's index serves as its position, running from 0
    // to 1.
    const double low = params.length() == count ? params[0] : 0.0;
    const double high = params.length() == count ? params[count - 1] : 1.0;
    for (int i = 0; i < count; ++i) {
        const double t = params.length() == count ? params[i] : static_cast<double>(i) / std::max(1, count - 1);
        // The share of the start width: 1 at the first sample, 0 at the last. With widths 2 and 6,
        // the half-width midway is 3 - (3 - 1) * 0.5 = 2. If all parameters agree, the start width
        // holds throughout.
        const double o = high != low ? (high - t) / (high - low) : 1.0;
        const TbGeVector2d n = unit(samples[i] - centre);
        strip.outer.push_back(samples[i] + n * (b / 2 - (b / 2 - a / 2) * o));
        if (!strip.toCentre)
            strip.inner.push_back(samples[i] - n * (m2 - (m2 - m1) * o));
    }
    return strip;
}

// Emits an arc segment by its counter-clockwise angles through the arc primitive.
void emitArc(const TbGeCircArc2d& arc, TbGiGraphUnitBuilder* builder, const TbGeMatrix3d* matrix, bool uniformScale)
{
    double from = 0.0;
    double to = 0.0;
    TbDbPolylineImp::GetArcCcwAngles(arc, from, to);
    builder->ImpArc(arc.center(), arc.radius(), from, to, matrix, uniformScale, 1.0);
}

// The walk of ImpWorldDraw: the polyline's segments in order, plain ones gathered into runs.
class PolylineWalk {
public:
    PolylineWalk(const TbDbPolylineImp& polyline, TbGiGraphUnitBuilder* builder, const TbGeMatrix3d* matrix,
        bool uniformScale, double scale, bool threeD)
        : m_vertices(polyline.m_vertices)
        , m_closed(polyline.getStateFlag(TbDbObjectImp::kPolylineClosed))
        , m_builder(builder)
        , m_matrix(matrix)
        , m_uniformScale(uniformScale)
        , m_scale(scale)
        , m_threeD(threeD)
    {
        // m_plane is set only with a matrix, so code using it has to test m_matrix first.
        if (matrix != nullptr)
            m_plane = planeOf(*matrix);
    }

    void Run()
    {
        const size_t count = m_vertices.size();
        if (count < 2)
            return;
        // A closed polyline has one segment more, from the last vertex back to the first.
        const size_t segments = m_closed ? count : count - 1;
        for (size_t i = 0; i < segments; ++i)
            Segment(i);
        // Each segment adds only its start point, so the end of the last one must be added before
        // the final run goes out. After a trailing arc this leaves a single point, which EmitRun
        // drops.
        Append(m_vertices[m_closed ? 0 : count - 1].point);
        EmitRun();
    }

private:
    const TbDbPolylineImp::stuPoint* at(long i) const
    {
        const long count = static_cast<long>(m_vertices.size());
        // The second modulo handles negative indices, whose remainder is negative in C++: with 4
        // vertices, -1 gives -1, then 3, the last vertex.
        if (m_closed)
            return &m_vertices[static_cast<size_t>(((i % count) + count) % count)];
        return i >= 0 && i < count ? &m_vertices[static_cast<size_t>(i)] : nullptr;
    }

    TbGePoint3d Mapped(const TbGePoint3d& point) const
    {
        TbGePoint3d p = point;
        if (m_matrix != nullptr)
            p.transformBy(*m_matrix);
        // Flattened after the mapping, since the matrix itself can bring in a height.
        if (!m_threeD)
            p.z = 0.0;
        return p;
    }

    void Append(const TbGePoint3d& point) { m_run.push_back(Mapped(point)); }

    void EmitRun()
    {
        // A run of one point is discarded without drawing. That is the normal case between two
        // neighbouring arcs, where the run holds just the second arc's start.
        if (m_run.size() == 2) {
            m_builder->Line(m_run[0], m_run[1]);
        } else if (m_run.size() > 2) {
            if (m_threeD) {
                m_builder->Lines3d_VBO(m_run, true, false);
            } else {
                std::vector<TbGePoint2d> flat;
                flat.reserve(m_run.size());
                for (const TbGePoint3d& p : m_run)
                    flat.push_back(p.convertXYPlanar2d());
                m_builder->Lines(flat, true, false);
            }
        }
        m_run.clear();
    }

    void Dot(const TbGePoint3d& point)
    {
        // A line of no length, so that a segment whose ends coincide still leaves a mark.
        const TbGePoint3d p = Mapped(point);
        m_builder->Line(p, p);
    }

    bool DrawsDashed() const
    {
        // Once KvTmpGraphUnitCount no longer admits dashed wide segments, the answer is no and the
        // segment takes the solid fill path.
        return m_builder->TestCurrentIsDrawDashedLine(1.0) && KvTmpGraphUnitCount::IsInPolylineWidthDashedLineNum();
    }

    const std::vector<double>& Dashes() const { return m_builder->DashPattern(); }
    const std::vector<Kv::stuComplexLineTypeUnit>& ComplexUnits() const { return m_builder->ComplexUnits(); }

    void DashedFill(std::vector<TbGiGraphUnitBuilder::stuPlDashedFillUnit>& units, const TbGePoint2d& min,
        const TbGePoint2d& max, double width, Kv::stuUnitDoubleArray* dashArray)
    {
        // Read before units is handed to the builder, so the count does not depend on what happens
        // to the vector there. The width still needs scaling because only the pieces' coordinates
        // were mapped.
        const size_t made = units.size();
        m_builder->PlDashedLineFill(units, min, max, dashArray, m_matrix != nullptr ? width * m_scale : width);
        KvTmpGraphUnitCount::AddPolylineWidthDashedLineNum(static_cast<long>(made));
    }

    void Segment(size_t i)
    {
        const TbDbPolylineImp::stuPoint& vertex = m_vertices[i];
        // Not null here: in an open polyline the walk stops at the segment before the last vertex,
        // and a closed one wraps round.
        const TbDbPolylineImp::stuPoint& next = *at(static_cast<long>(i) + 1);
        Append(vertex.point);

        // The kind is a local copy because it may be downgraded. When the counter admits no more
        // wide segments, a wide arc is drawn as a thin one and a wide line joins the plain run.
        int kind = vertex.kind;
        if (kind == TbDbPolylineImp::kBulgeWidthPoint) {
            if (KvTmpGraphUnitCount::IsInPolylineWidthLineNum())
                KvTmpGraphUnitCount::AddPolylineWidthLineNum(1);
            else
                kind = TbDbPolylineImp::kBulgePoint;
        } else if (kind == TbDbPolylineImp::kWidthPoint) {
            if (KvTmpGraphUnitCount::IsInPolylineWidthLineNum())
                KvTmpGraphUnitCount::AddPolylineWidthLineNum(1);
            else
                kind = TbDbPolylineImp::kPoint;
        }
        if (kind == TbDbPolylineImp::kPoint)
            return;
        // The run already includes this segment's start, so the plain lines reach up to it and go
        // out before it. For A, B, C with an arc from B to C, the line A-B is emitted here.
        EmitRun();

        const TbGePoint2d start = xy(vertex);
        const TbGePoint2d end = xy(next);
        if (kind == TbDbPolylineImp::kWidthPoint) {
            WideLine(i, vertex, next);
            return;
        }
        // Coinciding ends determine no circle, so this must come before the arc is built.
        if (sameXY(start, end)) {
            Dot(vertex.point);
            return;
        }
        TbGeCircArc2d arc(start, end, vertex.bulge, false);
        if (kind == TbDbPolylineImp::kBulgePoint) {
            emitArc(arc, m_builder, m_matrix, m_uniformScale);
            return;
        }
        WideArc(arc, vertex);
    }

    void WideArc(TbGeCircArc2d& arc, const TbDbPolylineImp::stuPoint& vertex)
    {
        const TbGeMatrix2d* plane = m_matrix != nullptr ? &m_plane : nullptr;
        const double r = arc.radius();
        // A width is capped at the diameter, so half of it reaches the centre at most.
        const double ws = std::min(2 * r, vertex.startWidth);
        const double we = std::min(2 * r, vertex.endWidth);
        const double eps = m_builder->ToolCalcDisperseApproxEps(r);
        TbGePoint2d min;
        TbGePoint2d max;
        if (DrawsDashed()) {
            std::vector<TbGiGraphUnitBuilder::stuPlDashedFillUnit> units;
            Kv::stuUnitDoubleArray* dashArray = nullptr;
            // On success the dash array goes on to the builder with the pieces; otherwise it has
            // to be given back here.
            if (TbDbPolylineImp::CreateWidthDashedArcFillData(
                    arc, ws, we, eps, Dashes(), ComplexUnits(), m_builder, min, max, units, dashArray, plane))
                DashedFill(units, min, max, std::max(ws, we), dashArray);
            else
                m_builder->FreeUnitDoubleArray(dashArray);
            return;
        }
        std::vector<TbGePoint2d> outline;
        if (TbDbPolylineImp::CreateWidthArcFillData(arc, ws, we, eps, min, max, outline, plane)) {
            double width = std::max(ws, we);
            if (plane != nullptr) {
                // The outline was mapped while it was built, so arc and width must follow before
                // they join it. The arc is changed in place, which is why the emitArc after the
                // fill gets no matrix: a second mapping would misplace it.
                arc.transformBy(*plane);
                width *= m_scale;
            }
            double from = 0.0;
            double to = 0.0;
            TbDbPolylineImp::GetArcCcwAngles(arc, from, to);
            m_builder->PlArcFill(arc.center(), arc.radius(), from, to, outline, width, min, max, false);
            emitArc(arc, m_builder, nullptr, m_uniformScale);
            return;
        }
        emitArc(arc, m_builder, m_matrix, m_uniformScale);
    }

    void WideLine(size_t i, const TbDbPolylineImp::stuPoint& vertex, const TbDbPolylineImp::stuPoint& next)
    {
        const TbGePoint2d start = xy(vertex);
        const TbGePoint2d end = xy(next);
        const bool degenerate = start.isEqualTo(end, TbGeContext::gTol);
        if (DrawsDashed()) {
            const TbGeMatrix2d* plane = m_matrix != nullptr ? &m_plane : nullptr;
            std::vector<TbGiGraphUnitBuilder::stuPlDashedFillUnit> units;
            Kv::stuUnitDoubleArray* dashArray = nullptr;
            TbGePoint2d min;
            TbGePoint2d max;
            if (TbDbPolylineImp::CreateWidthDashedLineFillData(start, end, Dashes(), ComplexUnits(), m_builder, units,
                    min, vertex.startWidth, vertex.endWidth, max, dashArray, plane)) {
                DashedFill(units, min, max, std::max(vertex.startWidth, vertex.endWidth), dashArray);
            } else {
                m_builder->FreeUnitDoubleArray(dashArray);
                if (degenerate)
                    Dot(vertex.point);
            }
            return;
        }
        std::vector<TbGePoint2d> outline;
        double width = 0.0;
        TbGePoint2d min;
        TbGePoint2d max;
        TbGePoint2d from;
        TbGePoint2d to;
        // The neighbours only shape the joints. At the ends of an open polyline they are null,
        // which gives square ends.
        const TbDbPolylineImp::stuPoint* previous = at(static_cast<long>(i) - 1);
        const TbDbPolylineImp::stuPoint* afterNext = at(static_cast<long>(i) + 2);
        // The segment after the last one of an open polyline does not exist.
        if (!m_closed && i + 2 >= m_vertices.size())
            afterNext = nullptr;
        if (TbDbPolylineImp::CreateWidthLineFillData(
                vertex, next, previous, afterNext, outline, width, min, max, m_scale, from, to, m_matrix))
            m_builder->PlLineFill(outline, width, from, to, min, max, true);
        else if (degenerate)
            Dot(vertex.point);
    }

    // A reference into the polyline, so the walk must not outlive it and the vertices must not
    // change meanwhile.
    const std::vector<TbDbPolylineImp::stuPoint>& m_vertices;
    bool m_closed;
    TbGiGraphUnitBuilder* m_builder;
    const TbGeMatrix3d* m_matrix;
    TbGeMatrix2d m_plane;
    bool m_uniformScale;
    double m_scale;
    bool m_threeD;
    // Points of the pending run, already mapped and, outside 3D, flattened.
    std::vector<TbGePoint3d> m_run;
};

} // namespace

bool TbDbPolylineImp::ImpWorldDraw(
    TbGiWorldDraw*, TbGiGraphUnitBuilder* builder, bool, const TbGeMatrix3d* matrix, bool uniformScale, double scale) const
{
    // The global 3D switch decides whether heights are kept. A null builder draws nothing but
    // still reports success.
    if (builder != nullptr)
        PolylineWalk(*this, builder, matrix, uniformScale, scale, Kv3d::_kv_is3D).Run();
    return true;
}

bool TbDbPolylineImp::ImpWorldDraw3D(
    TbGiWorldDraw*, TbGiGraphUnitBuilder* builder, bool, const TbGeMatrix3d* matrix, bool uniformScale, double scale) const
{
    // Keeps the heights whatever the global switch says.
    if (builder != nullptr)
        PolylineWalk(*this, builder, matrix, uniformScale, scale, true).Run();
    return true;
}

bool TbDbPolylineImp::CreateWidthLineFillData(const stuPoint& record, const stuPoint& next, const stuPoint* previous,
    const stuPoint* afterNext, std::vector<TbGePoint2d>& outline, double& width, TbGePoint2d& min, TbGePoint2d& max,
    double scale, TbGePoint2d& start, TbGePoint2d& end, const TbGeMatrix3d* matrix)
{
    // Emptied first, so a segment without length returns false with no old outline left behind.
    outline.clear();
    const TbGePoint2d s = xy(record);
    const TbGePoint2d e = xy(next);
    if (s.isEqualTo(e, TbGeContext::gTol))
        return false;
    const double ws = record.startWidth;
    const double we = record.endWidth;
    const TbGeVector2d u = unit(e - s);
    const TbGeVector2d v = leftOf(u);
    // Joints are worked out in the polyline's own coordinates, where the widths apply; the mapping
    // follows at the end for everything at once.
    const Edges own = edgesOf(s, e, ws, we);
    std::vector<TbGePoint2d> left;
    std::vector<TbGePoint2d> right;

    // The start against the wide segment before, the end against the one after.
    const auto before = previous != nullptr && previous->hasWidths() && !xy(*previous).isEqualTo(s, TbGeContext::gTol)
        ? joinCorners(*previous, xy(*previous), s, s, e, own.leftBackward, own.rightBackward, true)
        : std::nullopt;
    if (before) {
        // The neighbour's corner replaces the square one. The neighbouring line finds the same
        // point from its side, so the two fills share an edge.
        left.push_back(before->first);
        right.push_back(before->second);
    } else {
        // A zero width puts both corners on the vertex, so only one is kept. From (0, 0) to (10,
        // 0) with widths 0 and 4 the outline is the triangle (0, 0), (10, 2), (10, -2).
        left.push_back(s + v * (ws / 2));
        if (!KvT::IsZero(ws, kTol))
            right.push_back(s - v * (ws / 2));
    }
    const auto after = afterNext != nullptr && next.hasWidths() && !xy(*afterNext).isEqualTo(e, TbGeContext::gTol)
        ? joinCorners(next, e, xy(*afterNext), e, s, own.leftForward, own.rightForward, false)
        : std::nullopt;
    if (after) {
        left.push_back(after->first);
        right.push_back(after->second);
    } else {
        left.push_back(e + v * (we / 2));
        if (!KvT::IsZero(we, kTol))
            right.push_back(e - v * (we / 2));
    }

    outline = left;
    // Forward along the left and back along the right makes one closed loop that does not cross
    // itself between the sides.
    outline.insert(outline.end(), right.rbegin(), right.rend());
    start = s;
    end = e;
    width = std::max(ws, we);
    if (matrix != nullptr) {
        const TbGeMatrix2d plane = planeOf(*matrix);
        for (TbGePoint2d& p : outline)
            p.transformBy(plane);
        start.transformBy(plane);
        end.transformBy(plane);
        width *= scale;
    }
    KvExtents box;
    for (const TbGePoint2d& p : outline)
        grow(box, p);
    boxCorners(box, min, max);
    // Two points enclose no area, which happens when both widths are zero and neither end is
    // joined.
    return outline.size() > 2;
}

bool TbDbPolylineImp::CreateWidthArcFillData(const TbGeCircArc2d& arc, double startWidth, double endWidth,
    double approxEps, TbGePoint2d& min, TbGePoint2d& max, std::vector<TbGePoint2d>& outline, const TbGeMatrix2d* matrix)
{
    outline.clear();
    if (arc.radius() <= kTol)
        return false;
    TbArray<TbGePoint2d> samples;
    TbArray<double> params;
    arc.getSamplePoints(approxEps, samples, params);
    const ArcStrip strip = stripOf(arc, samples, params, startWidth, endWidth);
    // When the inner side has collapsed, the centre alone replaces it and the outline is a sector.
    // Otherwise the outer points run forward and the inner ones back, forming a band.
    if (strip.toCentre)
        outline.push_back(arc.center());
    outline.insert(outline.end(), strip.outer.begin(), strip.outer.end());
    outline.insert(outline.end(), strip.inner.rbegin(), strip.inner.rend());
    KvExtents box;
    for (TbGePoint2d& p : outline) {
        if (matrix != nullptr)
            p.transformBy(*matrix);
        grow(box, p);
    }
    boxCorners(box, min, max);
    return outline.size() > 2;
}

bool TbDbPolylineImp::CreateWidthDashedLineFillData(TbGePoint2d start, TbGePoint2d end,
    const std::vector<double>& dashes, const std::vector<Kv::stuComplexLineTypeUnit>& complexUnits,
    TbGiGraphUnitBuilder* builder, std::vector<TbGiGraphUnitBuilder::stuPlDashedFillUnit>& units, TbGePoint2d& min, double startWidth,
    double endWidth, TbGePoint2d& max, Kv::stuUnitDoubleArray*& dashArray, const TbGeMatrix2d* matrix)
{
    if (start.isEqualTo(end, TbGeContext::gTol))
        return false;
    double scale = dashScaleOf(matrix);
    // Simple dashes of an even width are cut in drawing coordinates: the segment and its width are
    // mapped first, and the pieces need no mapping afterwards.
    if (!dashes.empty() && KvT::IsEqual(startWidth, endWidth, kTol) && matrix != nullptr) {
        // The side point is taken from the unmapped start, so it must be computed before start is
        // transformed. Its mapped distance gives the new width: at scale 2 a width of 3 has half
        // 1.5, mapped to 3, hence 6.
        const TbGeVector2d half = leftOf(unit(end - start)) * (startWidth / 2);
        const TbGePoint2d side = (start + half).transformBy(*matrix);
        start.transformBy(*matrix);
        end.transformBy(*matrix);
        startWidth = endWidth = 2 * side.distanceTo(start);
        // Clearing the matrix and scale tells the steps below that the mapping is done; otherwise
        // it would be applied twice.
        matrix = nullptr;
        scale = 1.0;
        if (start.isEqualTo(end, TbGeContext::gTol))
            return false;
    }
    std::vector<Kv::stuLineSeg> pieces;
    dashPieces(start, end, dashes, complexUnits, builder, pieces, dashArray, matrix, scale);

    const TbGeVector2d v = leftOf(unit(end - start));
    const TbGePoint2d leftStart = start + v * (startWidth / 2);
    const TbGePoint2d rightStart = start - v * (startWidth / 2);
    const TbGeVector2d leftEdge = (end + v * (endWidth / 2)) - leftStart;
    const TbGeVector2d rightEdge = (end - v * (endWidth / 2)) - rightStart;
    const bool even = KvT::IsEqual(startWidth, endWidth, kTol);
    // Finds the two corners of a cut square to the segment at p. In a tapered segment the cut
    // meets the slanted edges: with widths 2 to 4 over length 10, the cut at 5 has its left corner
    // 1.5 from the axis.
    const auto corners = [&](const TbGePoint2d& p, TbGePoint2d& onLeft, TbGePoint2d& onRight) {
        if (even) {
            onLeft = p + v * (startWidth / 2);
            onRight = p - v * (startWidth / 2);
            return;
        }
        onLeft = meet(leftStart, leftEdge, Ray { p, v }, false).value_or(p + v * (startWidth / 2));
        onRight = meet(rightStart, rightEdge, Ray { p, -v }, false).value_or(p - v * (startWidth / 2));
    };

    KvExtents box;
    for (const Kv::stuLineSeg& piece : pieces) {
        const TbGePoint2d a(piece.dStartX, piece.dStartY);
        const TbGePoint2d b(piece.dEndX, piece.dEndY);
        TbGiGraphUnitBuilder::stuPlDashedFillUnit unitOut;
        // Corners run round the piece: left and right at its end, then right and left at its
        // start. Swapping the last two would twist the quadrilateral.
        corners(b, unitOut.ptCorner[0], unitOut.ptCorner[1]);
        corners(a, unitOut.ptCorner[3], unitOut.ptCorner[2]);
        unitOut.ptStart = a;
        unitOut.ptEnd = b;
        placeDashUnit(unitOut, matrix, box);
        units.push_back(unitOut);
    }
    // The segment's ends join the box as well, because the pattern may begin or stop with a gap
    // that no piece covers.
    TbGePoint2d ends[2] { start, end };
    for (TbGePoint2d& p : ends) {
        if (matrix != nullptr)
            p.transformBy(*matrix);
        grow(box, p);
    }
    boxCorners(box, min, max);
    // Pieces or a dash array alone are enough to draw; the array comes from the complex pattern.
    return !units.empty() || dashArray != nullptr;
}

bool TbDbPolylineImp::CreateWidthDashedArcFillData(const TbGeCircArc2d& arc, double startWidth, double endWidth,
    double approxEps, const std::vector<double>& dashes, const std::vector<Kv::stuComplexLineTypeUnit>& complexUnits,
    TbGiGraphUnitBuilder* builder, TbGePoint2d& min, TbGePoint2d& max, std::vector<TbGiGraphUnitBuilder::stuPlDashedFillUnit>& units,
    Kv::stuUnitDoubleArray*& dashArray, const TbGeMatrix2d* matrix)
{
    KvExtents box;
    {
        // The box of the mapped arc is written out before the early returns, so min and max are
        // set even when the result is false. Dash corners enlarge it later.
        TbGeCircArc2d placed = arc;
        if (matrix != nullptr)
            placed.transformBy(*matrix);
        const TbGeBoundBlock2d block = placed.orthoBoundBlock();
        grow(box, TbGePoint2d(block.minX(), block.minY()));
        grow(box, TbGePoint2d(block.maxX(), block.maxY()));
    }
    boxCorners(box, min, max);
    TbGeInterval interval;
    arc.getInterval(interval);
    if (!(interval.upperBound - interval.lowerBound > kTol) || arc.radius() <= kTol)
        return false;
    TbArray<TbGePoint2d> samples;
    TbArray<double> params;
    arc.getSamplePoints(interval.lowerBound, interval.upperBound, approxEps, samples, &params);
    if (samples.length() < 2)
        return false;
    const ArcStrip strip = stripOf(arc, samples, params, startWidth, endWidth);
    const TbGePoint2d centre = arc.center();
    const double scale = dashScaleOf(matrix);

    // index, consumed and tail carry the pattern's position from chord to chord. Starting them
    // anew inside the loop would restart the dashes at each sample point.
    int index = 0;
    double consumed = 0.0;
    Kv::stuUnitDoubleArray* tail = nullptr;
    const int chords = samples.length() - 1;
    for (int k = 0; k < chords; ++k) {
        const TbGePoint2d& a = samples[k];
        const TbGePoint2d& b = samples[k + 1];
        std::vector<Kv::stuLineSeg> pieces;
        // Lets the dash routine know which chord ends the arc.
        const bool last = k + 1 == chords;
        if (!dashes.empty()) {
            KvT::CalcDashedLine2(a.x, a.y, b.x, b.y, dashes, pieces, index, consumed, last, scale);
        } else if (!complexUnits.empty() && builder != nullptr) {
            builder->CalcComplexDashedLine2(a.x, a.y, b.x, b.y, complexUnits, pieces, tail, dashArray, index, consumed,
                last, matrix, false, false, scale);
        }
        // A piece's ends project from the centre onto the outer and inner offset chords.
        const auto onChord = [&](const TbGePoint2d& p, const TbGePoint2d& c0, const TbGePoint2d& c1) {
            // Should the ray miss the chord, the point itself is used, which lies on the centre
            // line of the strip.
            return meet(c0, c1 - c0, Ray { centre, p - centre }, false).value_or(p);
        };
        for (const Kv::stuLineSeg& piece : pieces) {
            const TbGePoint2d from(piece.dStartX, piece.dStartY);
            const TbGePoint2d to(piece.dEndX, piece.dEndY);
            TbGiGraphUnitBuilder::stuPlDashedFillUnit unitOut;
            // The same corner order as for lines, with outer and inner in place of left and right.
            // With a collapsed inner side, corners 1 and 2 both sit at the centre and the piece is
            // a triangle.
            unitOut.ptCorner[0] = onChord(to, strip.outer[k], strip.outer[k + 1]);
            unitOut.ptCorner[1] = strip.toCentre ? centre : onChord(to, strip.inner[k], strip.inner[k + 1]);
            unitOut.ptCorner[2] = strip.toCentre ? centre : onChord(from, strip.inner[k], strip.inner[k + 1]);
            unitOut.ptCorner[3] = onChord(from, strip.outer[k], strip.outer[k + 1]);
            unitOut.ptStart = from;
            unitOut.ptEnd = to;
            placeDashUnit(unitOut, matrix, box);
            units.push_back(unitOut);
        }
    }
    boxCorners(box, min, max);
    return !units.empty() || dashArray != nullptr;
}

// ---- The entity ----------------------------------------------------------------------------------

bool TbDbPolyline::worldDraw(TbGiWorldDraw* draw)
{
    assertReadEnabled();
    if (draw == nullptr || draw->geometry() == nullptr)
        return false;
    const TbGeVector3d zAxis = normal();
    // The usual upright normal needs no coordinate system of its own, so the polyline is passed on
    // directly.
    if (zAxis.isEqualTo(TbGeVector3d::kZAxis, TbGeContext::gTol))
        return draw->geometry()->pline(*this, 0, 0, false);
    // Kept in a local so that the pushed coordinate system lasts until pline has returned; a
    // discarded result would end it before anything is drawn.
    const std::unique_ptr<TbGiScope> scope = draw->pushEcs(TbGeMatrix3d::planeToWorld(zAxis), false, 1.0);
    if (scope == nullptr)
        return false;
    return draw->geometry()->pline(*this, 0, 0, false);
}
