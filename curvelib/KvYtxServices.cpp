/*
 * Answers questions about a spline, such as crossings with a ray, perpendicular feet, cusps, arc
 * length and self-crossings, chiefly by walking its knot spans. The curve is smooth between
 * distinct knots, so integrals and samples are cut there, and seeds for iterative searches are
 * spread inside the spans. The self-crossing search first drops span pairs through DisjointSpans
 * and then refines from seeds; the arc-length copy turns integrals of the speed into a map from
 * length to parameter. Status 0 means success, and the searches use 14 for nothing found.
 */
#include "curvelib/KvFw.h"
#include "curvelib/KvKzDXz.h"
#include "curvelib/KvLj.h"
#include "curvelib/KvTcz.h"
#include "curvelib/KvLxHs.h"
#include "curvelib/KvQxPair.h"
#include "curvelib/KvSpd.h"
#include "curvelib/KvSx.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvUndX.h"
#include "curvelib/KvYsQx.h"
#include "curvelib/KvYtx.h"

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <cmath>
#include <functional>
#include <memory>


long KvYtx::UpdateIntercepts(KvSx* ray, int& count)
{
    if (!knots || !points)
        return 2102;
    long status = 0;
    KvYtxLjJsq prober(this, ray, status);
    if (status == 0)
        status = prober.linear();
    // The prober is itself a KvSxXz list, and its inherited count is what gets added. The caller's
    // running total is raised only on success, so an error leaves it as it was.
    if (status == 0)
        count += prober.KvSxXz::count;
    return status;
}

long KvYtx::UpdateIntercepts(KvUndX* line, unsigned char keepZero, double* nearPos, double* farPos, double* nearNeg,
    double* farNeg)
{
    if (!knots || !points)
        return 2102;
    long status = 0;
    KvZjLj prober(this, line, status, nearPos, farPos, nearNeg, farNeg, keepZero);
    return status == 0 ? prober.linear() : status;
}

// Refuses an offset whose distance exceeds the radius of curvature on the side it moves to,
// because the parallel curve would fold back there. The curvature is tested at samples inside
// start to end; a distance of at most 1e-9 passes at once, which also keeps 1 / d finite.
long KvYtx::AdmitOffset(double d, double, Kv3D*)
{
    const int p = Degree();
    const int m = 10 * p;
    if (m <= 0)
        return 2100;
    if (std::fabs(d) <= 1e-9)
        return 0;
    const double g = 1 / d;
    std::vector<double> samples;
    if (knots->Knot(0) >= start && knots->Knot(0) <= end)
        samples.push_back(knots->Knot(0));
    for (int i = 0; i < knots->count; ++i) {
        // Degree 3 gives 30 steps per span. Repeated knots give a step of zero and are skipped, as
        // they would only repeat one parameter.
        const double step = (knots->Knot(i + 1) - knots->Knot(i)) / m;
        if (std::fabs(step) <= 1e-9)
            continue;
        for (int j = 0; j < m; ++j) {
            const double t = knots->Knot(i) + j * step;
            if (t >= start && t <= end)
                samples.push_back(t);
        }
    }
    for (const double t : samples) {
        double k = 0;
        const long status = GetCurvature(t, k, nullptr);
        if (status != 0)
            return status;
        // With d = 2, g is 0.5: a curvature of 0.8 (radius 1.25) has the same sign and is larger,
        // so it gives 2105, while -0.8 bends the other way and passes.
        if (k * g >= 0 && std::fabs(g) < std::fabs(k))
            return 2105;
    }
    return 0;
}

// Newton search in XY for the parameter where the tangent is at right angles to P - C(t), started
// at the curve point nearest to Q. Q therefore chooses which of several feet is found. Gives -1
// when the derivative vanishes or 50 steps do not settle.
long KvYtx::PerpendicularThru(const Kv3D& P, const Kv3D& Q, Kv3D& foot, double& t) const
{
    Kv3D nearest;
    double dist = 0;
    if (closedPoint(Q, nearest, t, dist, 0) != 0)
        return -1;
    for (int step = 0; step < 50; ++step) {
        Kv3D C[3];
        if (CalcParam(t, 2, C) != 0)
            return -1;
        const double dx = P.x - C[0].x;
        const double dy = P.y - C[0].y;
        const double f = C[1].x * dx + C[1].y * dy;
        const double df = C[2].x * dx + C[2].y * dy - (C[1].x * C[1].x + C[1].y * C[1].y);
        if (std::fabs(df) <= 1e-6)
            return -1;
        double delta = -f / df;
        // Long steps are capped: a delta of 0.5 moves t by only 0.09, and delta becomes 0.1 so
        // that the convergence test below cannot pass on a capped step. Shorter steps are damped
        // to nine tenths.
        if (std::fabs(delta) > 0.1) {
            t += delta > 0 ? 0.09 : -0.09;
            delta = delta > 0 ? 0.1 : -0.1;
        } else {
            t += 0.9 * delta;
        }
        // A periodic parameter stays in the domain: the search never runs off by whole periods.
        if (period != 0.0) {
            double wrapped = t;
            if (pullDomain(wrapped))
                t = wrapped;
        }
        if (std::fabs(delta) <= 1e-6) {
            Kv3D D;
            return CalcParam(t, foot, D);
        }
    }
    return -1;
}

// Finds the next corner strictly after t and before the end. With no corner left, next is the end
// and the status 14; if no span is found for t, next stays at t.
long KvYtx::NextCusp(double t, double& next)
{
    next = t;
    int span = 0;
    if (!knots || knots->FindSpan(t, span) != 0)
        return 14;
    const int p = Degree();
    int i = span + 1;
    while (next < end) {
        while (i < knots->count + span + 2 * p + 2 && knots->Knot(i) <= next)
            ++i;
        const double value = knots->Knot(i);
        int multiplicity = 0;
        while (knots->Knot(i + multiplicity) == value && multiplicity <= p)
            ++multiplicity;
        // Cusps lie before the end.
        if (value >= end)
            break;
        // A knot repeated fewer times than the degree keeps the tangent continuous. For degree 3,
        // a double knot is passed over and a triple one goes on to the control point test.
        if (multiplicity < p) {
            next = value;
            continue;
        }
        next = value;
        // Control points in one line around the knot mean no corner, so the loop continues from
        // next, which is already set to this value and makes the inner loop skip all its copies.
        if (!Collinear(ControlPointGeom(i), ControlPointGeom(i - 2), ControlPointGeom(i - 1), 1e-6))
            return 0;
    }
    next = end;
    return 14;
}

// Spreads starting parameters for iterative searches over the range, with null bounds standing for
// the spline's own. A periodic spline is covered for at most one period from a; an open one gets
// two extra seeds on each side where the range reaches past its knots.
long KvYtx::Seeds(KvSxXz& list, double* from, double* to) const
{
    const double a = from ? *from : start;
    const double b = to ? *to : end;
    const int p = Degree();
    const double K0 = knots->Knot(0);
    const double T = knots->period;
    const double K1 = period != 0.0 ? a + period : K0 + T;
    if (period == 0.0 && a < K0) {
        list.Add(K0 - T / 2);
        list.Add(K0);
    }
    double t = std::max(a, K0);
    for (int i = 1; i < 10 * knots->count + 10 && t < b && t < K1; ++i) {
        const double knot = std::min(knots->Knot(i), b);
        if (knot <= t)
            continue;
        // The seeds are interior points of the piece, so neighbouring pieces do not share one:
        // degree 3 on [0, 1] gives 0.25, 0.5 and 0.75.
        for (int k = 1; k <= p; ++k)
            list.Add(t + k * (knot - t) / (p + 1));
        t = knot;
    }
    if (period == 0.0 && K1 < b) {
        list.Add(K1);
        list.Add(K1 + T / 2);
    }
    return 0;
}

// Sums the integral piece by piece between knots, since a quadrature across a knot would lose
// accuracy where the derivatives jump. The range may not leave an open spline's knots or exceed
// one period, else 2100. On a failed piece, value holds a partial sum.
long KvYtx::Integrate(KvSxHs& f, double a, double b, double& value) const
{
    value = 0;
    const double K0 = knots->Knot(0);
    if (period == 0.0) {
        if (a < K0 - 1e-9 || b > knots->Knot(knots->count) + 1e-9)
            return 2100;
    } else if (a + period + 1e-9 < b) {
        return 2100;
    }
    int s = 0;
    long status = knots->FindSpan(a, s);
    if (status != 0)
        return status;
    double from = a;
    while (from < b) {
        const double to = std::min(b, knots->Knot(s + 1));
        if (to > from) {
            double piece = 0;
            status = KvQx::Integrate(f, from, to, piece);
            value += piece;
            if (status != 0)
                return status;
            from = to;
        }
        ++s;
    }
    return 0;
}

long KvYtx::Breaks(int continuity, KvSxXz*& list) const
{
    return knots->Breaks(start, end, continuity, list);
}

double KvYtx::GetLength(double a, double b) const
{
    if (Degree() == 1) {
        // The chords through the curve points at the knots inside (a, b), from C(a) to C(b).
        if (a > b)
            std::swap(a, b);
        // Swapping first keeps the knot filter below valid when a > b.
        Kv3D previous;
        CalcParam(a, previous);
        double length = 0;
        for (int i = 0; i < 3 * knots->count + 2; ++i) {
            const double k = knots->Knot(i);
            if (!(k > a && k < b))
                continue;
            Kv3D P;
            CalcParam(k, P);
            length += (P - previous).Norm();
            previous = P;
        }
        Kv3D last;
        CalcParam(b, last);
        return length + (last - previous).Norm();
    }
    double sum = 0;
    Kv3D P;
    Kv3D D;
    for (int j = 0; j <= 12; ++j) {
        CalcParam(a + j * (b - a) / 12, P, D);
        const double y = D.Norm();
        // Simpson's rule on the speed with 12 intervals. The weights 1, 4, 2, ..., 4, 1 add up to
        // 36, so a constant speed v yields exactly v * (b - a) after the division.
        sum += (j == 0 || j == 12 ? 1 : (j % 2 == 1 ? 4 : 2)) * y;
    }
    return sum * (b - a) / 36;
}

// Builds three parallel lists, one entry per break: parameter, length from a, and the value of
// EvaluateInverse there. They must grow together, because the map pairs them by index. out stays
// null on each failure.
long KvYtx::ArcLengthCopy(double a, double b, KvQx*& out)
{
    out = nullptr;
    KvSpd speed(this);
    KvSxXz params;
    KvSxXz lengths;
    KvSxXz inverse;
    double r = 0;
    long status = speed.EvaluateInverse(a, r);
    if (status != 0)
        return status;
    params.Add(a);
    lengths.Add(0);
    inverse.Add(r);
    int s = 0;
    status = knots->FindSpan(a, s);
    if (status != 0)
        return status;
    const int p = Degree();
    double from = a;
    for (int guard = 0; from < b && guard < 4 * knots->count + 8; ++guard, ++s) {
        const double d = std::min(knots->Knot(s + 1), b);
        // A sliver is not integrated alone: from stays where it is while s advances, so the next
        // piece takes it in.
        if (d - from < 1e-9) {
            if (d >= b)
                break;
            continue;
        }
        for (int k = 1; k <= p; ++k) {
            // Each span is cut into as many pieces as the degree; for degree 3, a span from 0 to 3
            // ends its pieces at 1, 2 and 3.
            const double t0 = from + (k - 1) * (d - from) / p;
            const double t1 = from + k * (d - from) / p;
            double piece = 0;
            status = KvQx::Integrate(speed, t0, t1, piece);
            if (status == 0)
                status = speed.EvaluateInverse(t1, r);
            if (status != 0)
                return status;
            params.Add(t1);
            lengths.Add(lengths[lengths.count - 1] + piece);
            inverse.Add(r);
        }
        from = d;
    }
    auto map = std::make_unique<KvLxHs>(lengths, params, inverse, status);
    if (status != 0)
        return status;
    // The map is released only after its status is checked, so a failed map is freed here.
    out = new KvYsQx(this, map.release());
    return 0;
}

// Returns 1 when a pair of spans can be skipped. Close spans share control points, so their boxes
// would overlap regardless: for degree 3, spans 5 and 8 both use point 5, while 5 and 9 use 2 to 5
// and 6 to 9 and are compared by box.
int KvYtx::DisjointSpans(int i, int j) const
{
    const int p = Degree();
    if (std::abs(i - j) <= p)
        return 1;
    KvFw a;
    KvFw b;
    for (int k = 0; k <= p; ++k) {
        a.Update((*points)[i - p + k]);
        b.Update((*points)[j - p + k]);
    }
    return a.Overlap(b, true) ? 0 : 1;
}

// Starts a search from degree times degree seed pairs in each remaining pair of spans and stores
// both parameters of a crossing. Spans are clipped to start and end first, and empty ones dropped.
long KvYtx::SelfIntersect(KvSxXz& list, double tol)
{
    if (!knots || !points)
        return 2102;
    const int p = Degree();
    struct Span {
        int index;
        double a;
        double b;
    };
    std::vector<Span> spans;
    int first = 0;
    long status = knots->FindSpan(start, first);
    if (status != 0)
        return status;
    for (int s = first; s < first + knots->count + 2 * p + 2; ++s) {
        const double a = std::max(start, knots->Knot(s));
        const double b = std::min(end, knots->Knot(s + 1));
        if (a >= end)
            break;
        if (b > a)
            spans.push_back({ s, a, b });
    }
    int index = 0;
    for (const Span& si : spans) {
        for (const Span& sj : spans) {
            if (DisjointSpans(si.index, sj.index))
                continue;
            for (int k = 1; k <= p; ++k) {
                for (int l = 1; l <= p; ++l) {
                    const double t1 = si.a + k * (si.b - si.a) / (p + 1);
                    const double t2 = sj.a + l * (sj.b - sj.a) / (p + 1);
                    double o1 = 0;
                    double o2 = 0;
                    status = Intersect(this, this, t1, t2, o1, o2, tol);
                    if (status == 14)
                        continue;
                    if (status != 0)
                        return status;
                    // Equal parameters solve the equation at every point of the curve, so they are
                    // no crossing.
                    double same = o2;
                    if (SnapParameter(o1, tol, same))
                        continue;
                    list.AddSort(o1, 1e-6, index);
                    list.AddSort(o2, 1e-6, index);
                }
            }
        }
    }
    const double length = end - start;
    // A spline running over its full period has no free ends, so the end test is left out.
    if (std::fabs(period - length) <= length * 1e-9)
        return 0;
    for (const double at : { start, end }) {
        Kv3D P;
        if (CalcParam(at, P) != 0)
            continue;
        Kv3D foot;
        double t = 0;
        double dist = 0;
        // The end's own parameter is excluded; otherwise the nearest point would be the end itself
        // at distance zero.
        if (clacBack(P, foot, t, dist, 1e30, at) == 0 && dist < tol) {
            list.AddSort(at, 1e-6, index);
            list.AddSort(t, 1e-6, index);
        }
    }
    return 0;
}
