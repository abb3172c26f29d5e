/*
 * Samples splines into polylines and uses the samples for bounding boxes, hit tests and
 * nearest-point searches. linearPart walks the spans from a to b, picks a step count for each from
 * the bend of the control polygon, and feeds points to a sink, whose nonzero status ends the walk.
 * Homogeneous points are stepped and divided by the weight only on output, because the undivided
 * values are polynomials within a span. UpdateDirectionExtents does without samples and searches
 * for extremes from the knots.
 */
#include "curvelib/KvFS.h"
#include "curvelib/KvFw.h"
#include "curvelib/KvHC.h"
#include "curvelib/KvKzDXz.h"
#include "curvelib/KvSxHs.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvYtx.h"
#include "curvelib/KvYtxSinks.h"
#include "curvelib/KvZx.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>


// Estimates the steps for the control points i to i + 2 from how far the middle one lies off the
// midpoint of its neighbours, weights included. Points (0,0), (1,1), (2,0) of weight 1 give u = 1,
// and with tol = 0.25 a cubic gets 2 + 3 = 5.
int KvYtx::RenderingNumber(int i, double tol) const
{
    const Kv3D M = ((*points)[i] + (*points)[i + 2]) / 2 - (*points)[i + 1];
    const double m = Weight(i + 1) - (Weight(i) + Weight(i + 2)) / 2;
    const double u = std::sqrt(M * M + m * m);
    if (std::fabs(u) <= 1e-9)
        return 1;
    const double W = std::max(Weight(i + 2), std::min(Weight(i), Weight(i + 1)));
    // This keeps the division below away from a vanishing divisor.
    if (W * tol < 1e-9)
        return 1;
    return static_cast<int>(std::floor(std::sqrt(u / (W * tol)))) + Degree();
}

long KvYtx::linearPart(double a, double b, double tol, KvFS* transform, KvHC& sink) const
{
    if (!knots || !points)
        return 2102;
    const int p = Degree();
    const int n = ControlPointCount();
    // Limits the steps of one span, more tightly the more control points there are: 10 points
    // allow 819.
    const int cap = std::max(1, 32767 / (4 * n));
    KvSxXz joints;
    knots->GetKnots(p, joints);
    std::vector<double> stops { a };
    for (int i = 0; i < joints.count; ++i)
        if (joints[i] > a && joints[i] < b)
            stops.push_back(joints[i]);
    stops.push_back(b);
    // The weight has to be tested before the division. The transform acts on the plain point,
    // after it.
    const auto emit = [&](const Kv3D& Pw, double w, double t) -> long {
        if (w < 1e-9)
            return 2104;
        return sink.Accept(Mapped(Pw / w, transform), t);
    };
    for (size_t interval = 0; interval + 1 < stops.size(); ++interval) {
        double o = stops[interval];
        const double l = stops[interval + 1];
        int K = 0;
        long status = knots->FindSpan(o, K);
        if (status != 0)
            return status;
        // A span of degree p has p - 1 control point triples, starting at K - p to K - 2. The
        // window holds the first p - 2 and the loop adds the last, so a cubic in span 5 uses the
        // triples at 2 and 3.
        std::deque<int> window;
        for (int j = 0; j <= p - 3; ++j)
            window.push_back(RenderingNumber(K - p + j, tol));
        for (; o < l; ++K) {
            const double L = std::min(l, knots->Knot(K + 1));
            int N = 1;
            if (p > 1) {
                window.push_back(RenderingNumber(K - 2, tol));
                N = *std::max_element(window.begin(), window.end());
                window.pop_front();
                // An empty span is skipped only after the window has moved on; skipping earlier
                // would leave it out of step with K.
                if (knots->Knot(K) == knots->Knot(K + 1))
                    continue;
                N = std::min(N, cap);
            }
            const double h = (L - o) / N;
            Kv3D table[KvCZSz::kMaxDegree + 1];
            double weightsTable[KvCZSz::kMaxDegree + 1];
            // If N is at most p, the points up to and including L are evaluated here, and the next
            // span emits L again. A sink must therefore accept the same parameter twice.
            const int direct = std::min(p, N);
            for (int j = 0; j <= direct; ++j) {
                status = calcHomogeneous(o + j * h, table[j], weightsTable[j]);
                if (status == 0)
                    status = emit(table[j], weightsTable[j], o + j * h);
                if (status != 0)
                    return status;
            }
            if (N > p) {
                // Backward differences at the newest point: e[0] the constant p-th difference, e[p]
                // the point; each further point adds every entry to the next, first to last.
                Kv3D diff[KvCZSz::kMaxDegree + 1][KvCZSz::kMaxDegree + 1];
                double wdiff[KvCZSz::kMaxDegree + 1][KvCZSz::kMaxDegree + 1];
                for (int j = 0; j <= p; ++j) {
                    diff[0][j] = table[j];
                    wdiff[0][j] = weightsTable[j];
                }
                for (int k = 1; k <= p; ++k) {
                    for (int j = 0; j + k <= p; ++j) {
                        diff[k][j] = diff[k - 1][j + 1] - diff[k - 1][j];
                        wdiff[k][j] = wdiff[k - 1][j + 1] - wdiff[k - 1][j];
                    }
                }
                Kv3D e[KvCZSz::kMaxDegree + 1];
                double we[KvCZSz::kMaxDegree + 1];
                for (int k = 0; k <= p; ++k) {
                    e[p - k] = diff[k][p - k];
                    we[p - k] = wdiff[k][p - k];
                }
                // For the values 0, 1, 4 of a square with p = 2, e is 2, 3, 4; one step gives 2,
                // 5, 9. The loop stops before N because the next span, or the final point at b,
                // supplies L.
                for (int j = p + 1; j < N; ++j) {
                    for (int k = 0; k < p; ++k) {
                        e[k + 1] = e[k + 1] + e[k];
                        we[k + 1] += we[k];
                    }
                    status = emit(e[p], we[p], o + j * h);
                    if (status != 0)
                        return status;
                }
            }
            o = L;
        }
    }
    Kv3D end;
    long status = CalcParam(b, end);
    if (status != 0)
        return status;
    return sink.Accept(Mapped(end, transform), b);
}

// Grows box by the curve's extents. Without tight the control points are enough, since with
// positive weights the curve lies within their hull.
long KvYtx::getExtents(unsigned char tight, unsigned char, KvFw& box, KvFS* transform)
{
    KvFw loose;
    for (int i = 0; i < ControlPointCount(); ++i)
        loose.Update(Mapped(ControlPointGeom(i), transform));
    if (!tight) {
        box.Update(loose);
        return 0;
    }
    // A hundredth of the larger side: a 50 by 20 box is sampled with 0.5.
    const double tol = std::max(loose.xmax - loose.xmin, loose.ymax - loose.ymin) / 100;
    KvYtxKzHc sink;
    sink.spline = this;
    sink.transform = transform;
    sink.box = &box;
    if (transform) {
        // The extremes are sought along the directions that the transform maps onto x and y.
        KvFS inverse;
        if (inverse.SetInverse(*transform) == 0) {
            Kv3D x;
            Kv3D y;
            inverse.DoToVector(sink.first, x);
            inverse.DoToVector(sink.second, y);
            sink.first = x;
            sink.second = y;
        }
    }
    // If sampling fails, the control point box is used, which is larger but still encloses the
    // curve.
    if (linear(tol, transform, sink) != 0)
        box.Update(loose);
    return 0;
}

// tol serves both as the sampling tolerance and, squared, as the sink's limit. The status of
// linear is not used; the answer comes from the sink alone.
bool KvYtx::pointTest(const Kv3D& P, double tol)
{
    KvCsHc sink;
    sink.P = P;
    sink.tolSquared = tol * tol;
    sink.curve = this;
    linear(tol, nullptr, sink);
    return sink.found != 0;
}

// Small splines go to the general search of the base class. Larger ones are sampled first, and the
// best sample then starts the Newton search.
long KvYtx::clacBack(Kv3D P, Kv3D& nearest, double& t, double& dist, double tol, double excluded) const
{
    dist = 1e30;
    const int n = ControlPointCount();
    if (n == 0)
        return -1;
    if (n < 20)
        return KvQx::clacBack(P, nearest, t, dist, tol, excluded);
    Kv4DSz samples;
    const long sampled = linearPart(start, end, 0.012, nullptr, samples);
    if (sampled != 0)
        return sampled;
    int best = -1;
    for (int i = 0; i < samples.params.count; ++i) {
        // Samples at the excluded parameter are passed over. If no other sample is left, the call
        // returns -1.
        if (std::fabs(samples.params[i] - excluded) <= 1e-6)
            continue;
        const double d = (samples.points[i] - P).Norm();
        if (d < dist) {
            dist = d;
            nearest = samples.points[i];
            best = i;
        }
    }
    if (best < 0)
        return -1;
    // The Newton search between the neighbouring samples.
    long status = 0;
    KvYtx local(*this, status);
    if (status != 0)
        return status;
    // The search is kept between the samples on either side of the best one, for best = 7 those at
    // 6 and 8, or the domain end where there is none. It runs on a copy because this method is
    // const and SetDomain changes the spline.
    const double lo = best > 0 ? samples.params[best - 1] : start;
    const double hi = best + 1 < samples.params.count ? samples.params[best + 1] : end;
    // Neighbouring samples can share a parameter; the domain is then not narrowed.
    if (lo < hi - 1e-6)
        local.SetDomain(lo, hi);
    double sq = 0;
    status = local.KvQx::clacBack(P, samples.params[best], nearest, t, sq, 1e-9);
    // The search reports a squared distance, while callers expect the plain one.
    if (status == 0)
        dist = std::sqrt(sq);
    return status;
}

// Grows box by the curve's extremes along D: the curve points at knots of multiplicity p or more,
// then the places where the projected control polygon turns.
long KvYtx::UpdateDirectionExtents(const Kv3D& D, KvFw& box, KvFS* transform)
{
    if (!knots || !points)
        return 2102;
    const int p = Degree();
    const int n = ControlPointCount();
    for (int i = 0; i < n + p + 1; ++i) {
        const double k = knots->Knot(i);
        if (k > end + 1e-9)
            break;
        int multiplicity = 1;
        while (knots->Knot(i + multiplicity) == k)
            ++multiplicity;
        // At such a knot the curve can have a corner, where an extreme need not show as a zero of
        // the derivative, so the point is added directly.
        if (multiplicity >= p) {
            Kv3D P;
            if (CalcParam(k, P) == 0)
                box.Update(P, transform);
        }
        i += multiplicity - 1;
    }
    const bool periodic = period != 0.0;
    // o, r and b are three successive projections. A periodic spline starts with the last point,
    // so that the triples across the seam are covered too.
    double o = ControlPointGeom(periodic ? n - 1 : 0) * D;
    double r = ControlPointGeom(periodic ? 0 : 1) * D;
    long result = 0;
    for (int i = periodic ? 1 : 2; i <= (periodic ? n : n - 1); ++i) {
        const double b = ControlPointGeom(i) * D;
        // Projections 0, 2, 1 give -2 and are searched; 0, 1, 3 give 2 and are skipped, since the
        // polygon does not turn there. The small margin also lets flat stretches through.
        if ((b - r) * (r - o) <= 1e-6) {
            // The searches start from the p inner knots of the support of the middle point i - 1:
            // for a cubic and i = 4, knots 4, 5 and 6.
            for (int k = i; k < i + p; ++k) {
                KvYtxKzYs f(this, D);
                double root = 0;
                const long status = f.NewtonRaphson(knots->Knot(k), root);
                if (status != 0) {
                    // Status 14 is passed over. The first other failure is kept for the return
                    // value, while the remaining starts are still tried.
                    if (status != 14 && result == 0)
                        result = status;
                    continue;
                }
                Kv3D P;
                if (pullDomain(root) && CalcParam(root, P) == 0)
                    box.Update(P, transform);
            }
        }
        o = r;
        r = b;
    }
    return result;
}
