/*
 * Implements a curve made of straight spans between the vertices of the inherited point array,
 * with vertex k at parameter k. Span turns a parameter into a span index, and evaluation, cutting,
 * length and partial output build on it by using the remainder as the local parameter. Distance
 * and length queries build a temporary KvZx for a span and convert its local results back by
 * adding the span index. Whole-curve operations walk the vertices and pass them to a sink, probe
 * or box. Methods that cut, move, transform or simplify the vertices also call
 * SetExtents(nullptr).
 */
#include "curvelib/KvDyx.h"
#include "curvelib/KvBianH.h"
#include "curvelib/KvCcq.h"
#include "curvelib/KvFS.h"
#include "curvelib/KvFw.h"
#include "curvelib/KvHC.h"
#include "curvelib/KvLj.h"
#include "curvelib/KvSx.h"
#include "curvelib/KvSxHs.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvUndX.h"
#include "curvelib/KvZx.h"

#include <algorithm>
#include <cmath>
#include <vector>

KvDyx::KvDyx(const KvDSz& points, long& status)
    : KvDSz(points, status)
{
}

KvDyx::KvDyx(const KvDyx& other)
    : KvQx()
    , KvDSz(other)
{
}

KvQx* KvDyx::Clone() const
{
    auto* copy = new KvDyx(*this);
    // The copy constructor has no status to report, so a differing count is how a failed vertex
    // copy shows.
    if (copy->count != count) {
        delete copy;
        return nullptr;
    }
    return copy;
}

int KvDyx::Span(double t) const
{
    // The comparisons are made on the double, before the cast, so a huge t cannot overflow the
    // int. The negated test also sends a NaN to span 0.
    const double f = std::floor(t);
    if (!(f > 0))
        return 0;
    // The end parameter belongs to the last span: with 4 vertices t = 3 gives span 2, and its
    // local parameter is 1.
    return f >= count - 2 ? count - 2 : static_cast<int>(f);
}

// The local parameter leaves [0, 1] when t lies outside the domain: t = -0.5 gives span 0 and
// -0.5.
int KvDyx::Localize(double& t) const
{
    const int i = Span(t);
    t -= i;
    return i;
}

long KvDyx::CalcParam(double t, Kv3D& P) const
{
    if (count < 2)
        return -1;
    // t is a by-value parameter, so turning it into the local one does not affect the caller.
    const int i = Localize(t);
    P = points[i] * (1 - t) + points[i + 1] * t;
    return 0;
}

long KvDyx::CalcParam(double t, Kv3D& P, Kv3D& D) const
{
    if (count < 2)
        return -1;
    const int i = Span(t);
    CalcParam(t, P);
    // Spans have unit parameter length, so the difference of the end points is the derivative. At
    // an interior vertex it is that of the span that starts there.
    D = points[i + 1] - points[i];
    return 0;
}

// D must have room for n + 1 vectors.
long KvDyx::CalcParam(double t, int n, Kv3D* D) const
{
    if (count < 2)
        return -1;
    CalcParam(t, D[0]);
    if (n >= 1) {
        const int i = Span(t);
        D[1] = points[i + 1] - points[i];
    }
    for (int k = 2; k <= n; ++k)
        D[k] = Kv3D();
    return 0;
}

long KvDyx::SnapEnd(SIDE side, const Kv3D& point)
{
    if (count < 1)
        return -1;
    points[side == START_SIDE ? 0 : count - 1] = point;
    return 0;
}

// An empty polyline leaves the box as it was.
long KvDyx::getExtents(unsigned char, unsigned char, KvFw& box, KvFS* transform)
{
    for (int k = 0; k < count; ++k)
        box.Update(points[k], transform);
    return 0;
}

long KvDyx::clacBack(Kv3D P, Kv3D& nearest, double& t, double& dist, double tol, double excluded) const
{
    dist = 1e30;
    long result = 14;
    bool hit = false;
    for (int i = 1; i < count; ++i) {
        const KvZx span(points[i - 1], points[i]);
        Kv3D foot;
        double u = 0;
        double d = 0;
        // A span whose search fails is passed over; its vertices may still be chosen in the second
        // pass.
        if (span.clacBack(P, foot, u, d, 1e-9, 1e30) != 0)
            continue;
        const double h = (i - 1) + u;
        // The strict comparison keeps the earliest of equally near points. Excluding parameters
        // within 1e-6 lets a caller that already knows one solution look for another.
        if (d < dist && std::fabs(h - excluded) > 1e-6) {
            nearest = foot;
            t = h;
            dist = d;
            result = 0;
            // A hit does not end the loop, because a later span may be nearer still.
            if (d < tol)
                hit = true;
        }
    }
    if (hit)
        return result;
    // Without a span point within tol the vertices compete too, but one replaces a span's result
    // only if it is strictly nearer.
    for (int k = 0; k < count; ++k) {
        const double d = (P - points[k]).Norm();
        if (d < dist && std::fabs(k - excluded) > 1e-6) {
            nearest = points[k];
            t = k;
            dist = d;
            result = 0;
        }
    }
    return result;
}

long KvDyx::linear(double, KvFS* transform, KvHC& sink) const
{
    for (int k = 0; k < count; ++k) {
        // A sink that has already started is not given the first vertex, so a point shared with
        // the preceding curve is not sent twice.
        if (k == 0 && sink.Started())
            continue;
        const long status = sink.Accept(Mapped(points[k], transform), k);
        if (status != 0)
            return status;
    }
    return 0;
}

// Sends the point at a, the vertices between and the point at b. With 4 vertices, a = 0.5 and b =
// 2.5 the sink gets parameters 0.5, 1, 2 and 2.5.
long KvDyx::linearPart(double a, double b, double, KvFS* transform, KvHC& sink) const
{
    if (count < 2)
        return -1;
    const int i = Span(a);
    const int j = Span(b);
    long status = 0;
    if (!sink.Started()) {
        Kv3D start = points[i];
        double at = i;
        // A start within 1e-9 of the span's first vertex uses the vertex itself, without
        // interpolation. A negative a passes the same test and begins at vertex 0 instead of
        // extrapolating.
        if (!(a - i < 1e-9)) {
            CalcParam(a, start);
            at = a;
        }
        status = sink.Accept(Mapped(start, transform), at);
        if (status != 0)
            return status;
    }
    for (int k = i + 1; k <= j; ++k) {
        status = sink.Accept(Mapped(points[k], transform), k);
        if (status != 0)
            return status;
    }
    Kv3D end = points[j + 1];
    double at = j + 1;
    // Likewise at the other end: b close to the next vertex, or beyond the last one, takes the
    // stored vertex.
    if (!(b - j > 0.999999999)) {
        CalcParam(b, end);
        at = b;
    }
    return sink.Accept(Mapped(end, transform), at);
}

long KvDyx::Seeds(KvSxXz& list, double*, double*) const
{
    for (int k = 0; k < count; ++k) {
        const long status = list.Add(k);
        if (status != 0)
            return status;
    }
    return 0;
}

// With 4 vertices and x = 1.25, vertex 1 moves to the point at 1.25 and vertex 0 is removed. Three
// vertices remain, and the parameters are renumbered, so the old vertex 2 is now at 1.
long KvDyx::ResetStart(double x)
{
    if (x <= 0 || count < 2)
        return 0;
    Kv3D P;
    // The point has to be computed before points[i] is overwritten, since it is interpolated from
    // that vertex.
    CalcParam(x, P);
    const int i = Span(x);
    points[i] = P;
    if (i > 0)
        Remove(0, i);
    SetExtents(nullptr);
    return 0;
}

// With 4 vertices and x = 1.25, vertex 2 moves to the point at 1.25 and vertex 3 is removed.
// Vertices 0 and 1 keep their parameters.
long KvDyx::ResetEnd(double x)
{
    if (x >= count - 1 || count < 2)
        return 0;
    Kv3D P;
    CalcParam(x, P);
    const int i = Span(x);
    points[i + 1] = P;
    if (i + 2 < count)
        Remove(i + 2, count - (i + 2));
    SetExtents(nullptr);
    return 0;
}

long KvDyx::Breaks(int, KvSxXz*& list) const
{
    long status = 0;
    list = new KvSxXz(count - 1, status);
    // Bounded by the list's own count rather than the polyline's.
    for (int k = 0; k < list->count; ++k)
        (*list)[k] = k;
    return status;
}

long KvDyx::NextCusp(double t, double& next)
{
    // The result lies strictly after t, even when t is itself a vertex: with 4 vertices t = 1
    // gives 2 with status 0, and t = 2.3 gives 3 with status 14.
    next = std::floor(t) + 1;
    if (next < count - 1)
        return 0;
    next = count - 1;
    return 14;
}

long KvDyx::transform(KvBianH& t)
{
    // Mapping the vertices is enough only if straight spans stay straight and evenly parametrized,
    // so other transforms are refused before anything changes.
    if (!t.NearGeo())
        return 2100;
    SetExtents(nullptr);
    return t.DoToPointArray(*this);
}

// Vertex k ends up at parameter count - 1 - k.
long KvDyx::Reverse()
{
    ReverseOrder();
    return 0;
}

// The derivative jumps at the vertices, so each span is integrated separately. On failure value
// holds the sum so far, including what the failing piece returned.
long KvDyx::Integrate(KvSxHs& f, double a, double b, double& value) const
{
    value = 0;
    // The pieces between the vertex parameters strictly inside the range, in the range's direction.
    const double step = b >= a ? 1 : -1;
    double from = a;
    // The first vertex parameter strictly past a in the direction of travel. From 0.5 to 2.5 the
    // cuts are 1 and 2; from 2.5 to 0.5 they are 2 and 1.
    double k = b >= a ? std::floor(a) + 1 : std::ceil(a) - 1;
    for (; step * (b - k) > 0; k += step) {
        double piece = 0;
        // The qualified call reaches the base class integration; an unqualified one would come
        // back to this override.
        const long status = KvQx::Integrate(f, from, k, piece);
        value += piece;
        if (status != 0)
            return status;
        from = k;
    }
    double piece = 0;
    const long status = KvQx::Integrate(f, from, b, piece);
    value += piece;
    return status;
}

long KvDyx::Move(const Kv3D& v)
{
    for (int k = 0; k < count; ++k)
        points[k] += v;
    SetExtents(nullptr);
    return 0;
}

long KvDyx::Persist(KvCcq* sink) const
{
    return sink->AcceptPolyLine(this);
}

long KvDyx::UpdateIntercepts(KvSx* ray, int& crossings)
{
    long status = 0;
    KvDyxJsq probe(ray, status, this);
    if (status != 0)
        return status;
    for (int k = 0; k < count; ++k) {
        double t = 0;
        double w = 0;
        if (!probe.FindIntercept(points[k], t, w))
            continue;
        status = probe.ProcessOneIntercept(t, w);
        // Status 14 does not stop the pass; other non-zero answers do.
        if (status != 0 && status != 14)
            return status;
    }
    // The total is added, not assigned, so the caller must initialize it. An early return leaves
    // it unchanged.
    crossings += probe.KvSxXz::count;
    return 0;
}

long KvDyx::UpdateIntercepts(KvUndX* line, unsigned char keepZero, double* nearAfter, double* farAfter,
    double* nearBefore, double* farBefore)
{
    long status = 0;
    KvZjDxLj probe(line, status, this, nearAfter, farAfter, nearBefore, farBefore, keepZero);
    if (status != 0)
        return status;
    for (int k = 0; k < count; ++k) {
        double t = 0;
        double w = 0;
        // The answer for a single crossing is ignored, so once the probe is built the method
        // returns 0.
        if (probe.FindIntercept(points[k], t, w))
            probe.ProcessOneIntercept(t, w);
    }
    return 0;
}

// Has to be called on a polyline created with new. With 3 vertices, index 0 gives the first span
// and status 0, then index 1 gives the second and status 14, after which the object must not be
// touched.
long KvDyx::NextSlice(int& index, KvQx*& slice)
{
    if (index < 0 || index + 1 >= count)
        return -1;
    const KvZx span(points[index], points[index + 1]);
    slice = new KvUndX(&span);
    ++index;
    if (count == index + 1) {
        // The last span: the polyline is gone and the caller keeps the slice in its place.
        delete this;
        return 14;
    }
    return 0;
}

// The caller owns the result. One vertex that cannot be projected stops the loop and gives null
// rather than a partly projected curve.
KvQx* KvDyx::ProjectTo(const KvPm& plane, const Kv3X* direction, bool to2D) const
{
    long status = 0;
    auto* result = new KvDyx(*this);
    for (int k = 0; k < count && status == 0; ++k)
        if (!ProjectCurvePoint(plane, direction, to2D, points[k], result->points[k]))
            status = -1;
    if (status != 0 || result->count != count) {
        delete result;
        return nullptr;
    }
    result->projected2D = to2D ? 1 : 0;
    return result;
}

long KvDyx::GetLength(double a, double b, double& length) const
{
    if (count < 2)
        return -1;
    if (a > b)
        std::swap(a, b);
    length = 0;
    if (a == b)
        return 0;
    const int i = Span(a);
    const int j = Span(b);
    const KvZx first(points[i], points[i + 1]);
    // The local parameters are the offsets from the span index. When a and b fall in different
    // spans, the sum is the rest of the first, the whole spans between and the start of the last:
    // 0.5 to 2.5 takes half of span 0, all of span 1 and half of span 2.
    if (i == j)
        return first.GetLength(a - i, b - i, length);
    double piece = 0;
    long status = first.GetLength(a - i, 1, piece);
    length += piece;
    for (int k = i + 1; k < j && status == 0; ++k) {
        status = KvZx(points[k], points[k + 1]).Length(piece);
        length += piece;
    }
    if (status == 0) {
        status = KvZx(points[j], points[j + 1]).GetLength(0, b - j, piece);
        length += piece;
    }
    return status;
}

long KvDyx::FindPointByLength(double length, double& t, Kv3D& P) const
{
    double total = 0;
    long status = Length(total);
    if (status != 0)
        return status;
    // Both ends are answered before the walk, so they return exact end parameters free of
    // subtraction error.
    if (length == 0) {
        t = 0;
        return GetStartPoint(P);
    }
    if (length == total) {
        t = count - 1;
        return GetEndPoint(P);
    }
    if (length < 0 || length > total)
        return -1;
    double rest = length;
    for (int i = 1; i < count; ++i) {
        const KvZx span(points[i - 1], points[i]);
        double L = 0;
        span.Length(L);
        // With span lengths 2, 3 and 4, a length of 4 passes span 0 and asks span 1 for the
        // remaining 2, so t = 1 + u.
        if (L < rest) {
            rest -= L;
            continue;
        }
        if (L == rest) {
            P = points[i];
            t = i;
            return 0;
        }
        double u = 0;
        status = span.FindPointByLength(rest, u, P);
        t = (i - 1) + u;
        return status;
    }
    return -1;
}

// Tests the edges for P lying on them first, then counts crossings of a ray running from P towards
// larger x; an odd number means inside.
bool KvDyx::IsPointInside(const Kv3D& P) const
{
    if (count <= 1)
        return false;
    const double eps = 1e-9;
    const int m = count - 1;
    int crossings = 0;
    for (int i = 0; i < m; ++i) {
        const int ia = i;
        // The repeated last vertex is left out, and the index wraps so that the last edge ends at
        // vertex 0.
        const int ib = (i + 1) % m;
        const Kv3D& A = points[ia];
        const Kv3D& B = points[ib];
        const bool vertical = std::fabs(A.x - B.x) <= eps;
        const bool horizontal = std::fabs(A.y - B.y) <= eps;
        if (std::fabs(P.x - A.x) <= eps && std::fabs(P.x - B.x) <= eps && P.y >= std::min(A.y, B.y) - eps
            && P.y <= std::max(A.y, B.y) + eps)
            return true;
        if (std::fabs(P.y - A.y) <= eps && std::fabs(P.y - B.y) <= eps && P.x >= std::min(A.x, B.x) - eps
            && P.x <= std::max(A.x, B.x) + eps)
            return true;
        // P.x == A.x is excluded because the slope from A to P would divide by zero. A point
        // exactly on A is recognized by the edge that ends there.
        if (!vertical && !horizontal && P.x != A.x) {
            const double fx = (P.x - A.x) / (B.x - A.x);
            const double fy = (P.y - A.y) / (B.y - A.y);
            if (std::fabs((P.y - A.y) / (P.x - A.x) - (B.y - A.y) / (B.x - A.x)) <= eps && fx >= 0 && fx <= 1
                && fy >= 0 && fy <= 1)
                return true;
        }
        if (horizontal || (A.y > P.y + eps && B.y > P.y + eps) || (A.y < P.y - eps && B.y < P.y - eps))
            continue;
        const int iu = A.y > B.y ? ia : ib;
        const int il = iu == ia ? ib : ia;
        const Kv3D& U = points[iu];
        // When the ray passes through a vertex, the edge having it as upper end decides. A peak,
        // with both neighbours below, counts for neither edge; a vertex where the ring passes
        // through counts once.
        if (std::fabs(P.y - U.y) <= eps && P.x < U.x) {
            const Kv3D& before = points[(iu + m - 1) % m];
            const Kv3D& after = points[(iu + 1) % m];
            const bool bothBelow = before.y < P.y - eps && after.y < P.y - eps;
            const bool bothAbove = before.y > P.y + eps && after.y > P.y + eps;
            if (!bothBelow && !bothAbove)
                ++crossings;
            continue;
        }
        // An edge touching the ray with its lower end adds nothing, as the edge below that vertex
        // has the say.
        if (std::fabs(points[il].y - P.y) <= eps)
            continue;
        // Horizontal edges were skipped above, so the divisor is not zero. For A = (2, 0), B = (4,
        // 4) and P = (1, 2), x = 2 + 0.5 * 2 = 3, which lies right of P and counts.
        const double x = A.x + ((P.y - A.y) / (B.y - A.y)) * (B.x - A.x);
        if (x > P.x)
            ++crossings;
    }
    return crossings % 2 == 1;
}

bool KvDyx::IsClockwiseProjection() const
{
    if (count <= 1)
        return false;
    // The sum is twice the enclosed area, positive for clockwise. The square (0,0), (0,1), (1,1),
    // (1,0), (0,0) gives 0 + 2 + 0 + 0 = 2. A ring without area answers false.
    double sum = 0;
    for (int k = count - 1; k >= 1; --k)
        sum += (points[k].x - points[k - 1].x) * (points[k - 1].y + points[k].y);
    return sum > 0;
}

// A pass tests the vertices at odd positions against the chord of their even neighbours, which
// stay, so two adjacent vertices cannot go together. Five collinear points shrink to 3 and then to
// 2. The distance is measured to the current neighbours, not to the original polyline, so
// deviations can add up over passes.
void KvDyx::Simplified(double tol)
{
    while (count > 2) {
        const std::vector<Kv3D> old(points, points + count);
        const int n = count;
        std::vector<Kv3D> kept { old[0] };
        bool dropped = false;
        for (int i = 0; i + 1 < n - 1; i += 2) {
            const KvZx chord(old[i], old[i + 2]);
            Kv3D foot;
            double u = 0;
            double d = 0;
            if (chord.clacBack(old[i + 1], foot, u, d, 1e-9, 1e30) == 0 && d < tol)
                dropped = true;
            else
                kept.push_back(old[i + 1]);
            kept.push_back(old[i + 2]);
        }
        // With an even count the steps of two stop one short of the last vertex, which has to be
        // kept explicitly.
        if (n % 2 == 0)
            kept.push_back(old[n - 1]);
        // A pass that drops nothing ends the work; otherwise the count shrinks, so the loop
        // terminates.
        if (!dropped)
            return;
        for (size_t k = 0; k < kept.size(); ++k)
            points[k] = kept[k];
        count = static_cast<int>(kept.size());
        SetExtents(nullptr);
    }
}
