/*
 * Builds B-spline curves by refitting an existing curve over new knots, by interpolating points at
 * given parameters, or by least squares over a given knot list. The knots are in place before a
 * fitting method runs, because that method reads them to size and fill a linear system whose
 * solution becomes the control points. In a rational spline the points are stored multiplied by
 * their weights, and the weights are solved as a second right side of the same matrix. Failure
 * travels through status, and a constructor that fails after starting to allocate calls Purge.
 */
#include "curvelib/KvCsSz.h"
#include "curvelib/KvDzSz.h"
#include "curvelib/KvKzDXz.h"
#include "curvelib/KvQbSqSz.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvYtx.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Fewer parameters than points, or parameters that do not strictly increase, make no spline.
long CheckParameters(const KvDSz& data, const KvSxXz& params)
{
    // The count is tested first because the loop reads params up to data.count - 1. Surplus
    // parameters are accepted and go unused.
    if (params.count < data.count)
        return 2100;
    // The negated comparison also refuses a NaN, which a test written as params[i] <= params[i -
    // 1] would let through.
    for (int i = 1; i < data.count; ++i)
        if (!(params[i] > params[i - 1]))
            return 2102;
    return 0;
}

// The knot span holding u and the basis functions that do not vanish on it.
long SpanAndBasis(const KvCZSz& knots, double u, int& span, double* N)
{
    // N needs room for degree + 1 values, which belong to control points span - degree to span. It
    // stays unfilled when the span search fails.
    long status = knots.FindSpan(u, span);
    if (status == 0)
        status = knots.EvaluateBasis(span, u, N, nullptr, nullptr);
    return status;
}

// The first n values of a list.
KvSxXz Head(const KvSxXz& list, int n)
{
    KvSxXz head;
    head.Copy(list, 0, n);
    return head;
}

} // namespace

// Copies the spline at the given degree. The same degree takes the control points over as they
// are; another degree allocates as many points as the new knot list has and lets Approximate solve
// for them from other.
KvYtx::KvYtx(const KvYtx& other, int degree, long& status)
{
    if (degree < 1 || !other.knots || !other.points) {
        status = 2100;
        return;
    }
    knots = new KvCZSz(*other.knots, degree, status);
    if (status == 0 && degree == other.Degree()) {
        points = new KvKzDXz(*other.points, status);
        if (status == 0 && other.weights)
            weights = new KvSxXz(*other.weights, status);
        planar = other.planar;
    } else if (status == 0) {
        points = new KvKzDXz(knots->count, status);
        if (status == 0 && other.weights)
            weights = new KvSxXz(knots->count, status);
        // Approximate reads period to decide whether its system is cyclic, so the interval has to
        // be set before that call.
        knots->SetInterval(start, end, period);
        if (status == 0)
            status = Approximate(other, 0, knots->count);
        planar = points->IsPlanar() ? 1 : 0;
    }
    if (status == 0)
        status = Sanitize();
    if (status != 0)
        Purge();
}

// Rebuilds the spline over its knots converted to the given type. The control points are solved
// for again from other even if the conversion changes no knot.
KvYtx::KvYtx(const KvYtx& other, KvCZSz::BEZTYPE type, long& status)
{
    if (!other.knots || !other.points) {
        status = 2100;
        return;
    }
    knots = new KvCZSz(*other.knots, type, status);
    if (status == 0)
        points = new KvKzDXz(knots->count, status);
    if (status == 0 && other.weights)
        weights = new KvSxXz(knots->count, status);
    planar = other.planar;
    if (status == 0) {
        knots->SetInterval(start, end, period);
        status = Approximate(other, 0, knots->count);
    }
    if (status == 0)
        status = Sanitize();
    if (status != 0)
        Purge();
}

// Turns a bounded curve into a cubic over the knots that CubicKnots picks for tol. No weights are
// created, so the curve is matched by its plain points and not by homogeneous ones.
KvYtx::KvYtx(KvQx& curve, double tol, long& status)
{
    if (!curve.Bounded()) {
        status = 2100;
        return;
    }
    planar = curve.flat() ? 1 : 0;
    status = curve.CubicKnots(tol, knots);
    if (status != 0 || !knots) {
        // A zero status without knots still has to count as failure, because the steps below
        // dereference knots.
        if (status == 0)
            status = 2;
        Purge();
        return;
    }
    const int n = knots->count;
    points = new KvKzDXz(n, status);
    knots->SetInterval(start, end, period);
    // With a nonzero loop() no end point is pinned and the n points are solved together. Otherwise
    // the ends and end tangents are taken straight from the curve.
    if (status == 0 && knots->loop() != 0.0) {
        status = Approximate(curve, 0, n);
    } else if (status == 0) {
        const double s = curve.startparam();
        const double e = curve.endParam();
        Kv3D Cs;
        Kv3D Ds;
        Kv3D Ce;
        Kv3D De;
        status = curve.CalcParam(s, Cs, Ds);
        if (status == 0)
            status = curve.CalcParam(e, Ce, De);
        if (status == 0) {
            // A clamped cubic starts with derivative 3 * (P1 - P0) / span, so the second point
            // lies a third of the first span along the tangent: a span of 0.6 gives Cs + Ds * 0.2.
            // At the end Knot(n - 1) - e is negative, which steps back from Ce.
            const double third = 0.3333333333333333;
            (*points)[0] = Cs;
            (*points)[1] = Cs + Ds * ((knots->Knot(4) - s) * third);
            (*points)[n - 1] = Ce;
            (*points)[n - 2] = Ce + De * ((knots->Knot(n - 1) - e) * third);
            // The two points at each end must be set by now, since Approximate moves the terms of
            // fixed points to the right side. With n = 4 nothing is left to solve; n = 6 leaves
            // points 2 and 3.
            if (n > 4)
                status = Approximate(curve, 2, n - 4);
        }
    }
    if (status == 0)
        knots->SetInterval(start, end, period);
    else
        Purge();
}

// Interpolates the data at their parameters. For a cubic, points begins as a copy of the data,
// serves as the right side and is overwritten by the solution.
KvYtx::KvYtx(KvDSz& data, KvSxXz& params, bool periodic, long& status)
{
    status = CheckParameters(data, params);
    if (status != 0)
        return;
    const int h = data.count;
    points = new KvKzDXz(data, status);
    if (status == 0)
        planar = points->IsPlanar() ? 1 : 0;
    // The number of points sets the degree: 2 give degree 1, 3 give degree 2, and 4 or more give a
    // cubic.
    const int d = std::min(h, 4) - 1;
    if (status == 0)
        knots = new KvCZSz(Head(params, h), d, status);
    if (status == 0 && periodic) {
        if (d != 3) {
            status = 2100;
        } else {
            // The last data point is taken as the repeat of the first and dropped, so
            // InvertPeriodic solves for h - 1 points.
            points->Remove(h - 1, 1);
            status = InvertPeriodic();
        }
    } else if (status == 0) {
        const double u0 = params[0];
        knots->Insert(u0, 0, d);
        if (d == 2) {
            // Without the inner knot a single parabola remains, and its middle point follows from
            // its value at r. Parameters 0, 1, 2 give r = 0.5 and the middle point 2 * data[1] -
            // (data[0] + data[2]) / 2. Increasing parameters keep r strictly between 0 and 1, so
            // the divisor is not zero.
            knots->Remove(3, 1);
            const double r = (params[1] - params[0]) / (params[2] - params[0]);
            (*points)[1] = (data[1] - data[2] * (r * r) - data[0] * ((1 - r) * (1 - r))) / (2 * r * (1 - r));
        } else if (d == 3) {
            // The not-a-knot condition: the second and the last but one parameter remain data
            // sites but stop being knots. The higher index goes first, because removing index 4
            // would shift it; with h = 6 the indices are 7 and 4.
            knots->Remove(h + 1, 1);
            knots->Remove(4, 1);
            status = InvertNotAKnot(params);
        }
    }
    if (status == 0 && knots)
        knots->SetInterval(start, end, period);
    else
        Purge();
}

// Fits a cubic to the data over the caller's knots. Both fitting methods may add knots, so the
// interval is read only after they have run.
KvYtx::KvYtx(KvDSz& data, KvSxXz& params, KvSxXz& knotList, bool periodic, long& status)
{
    status = CheckParameters(data, params);
    if (status != 0)
        return;
    knots = new KvCZSz(knotList, 3, status);
    if (status == 0)
        status = periodic ? PeriodicLeastSquares(data, params) : LeastSquares(data, params);
    if (status == 0) {
        planar = points->IsPlanar() ? 1 : 0;
        knots->SetInterval(start, end, period);
    } else {
        Purge();
    }
}

// Row r of the system says that the curve passes through data point r at params[r]. The knots must
// already be clamped and thinned as the constructor does it. Such B-spline matrices are totally
// positive, so elimination needs no row exchanges, which would also widen the band.
long KvYtx::InvertNotAKnot(KvSxXz& params)
{
    const int n = ControlPointCount();
    long status = 0;
    KvDzSz A(n, 2, status);
    if (status != 0)
        return status;
    double N[4];
    // A clamped curve begins and ends on its outer control points, so these two rows only copy the
    // data.
    A.Entry(0, 0) = 1;
    A.Entry(n - 1, n - 1) = 1;
    const auto row = [&](int r, int span, double u, int firstColumn) {
        knots->EvaluateBasis(span, u, N, nullptr, nullptr);
        for (int j = 0; j < 4; ++j)
            A.Entry(r, firstColumn + j) = N[j];
    };
    // These two sites are no longer knots and fall inside the first and last spans, 3 and n - 1,
    // where four functions are nonzero. Their columns stay within two of the diagonal, which is
    // the half-width given to A.
    row(1, 3, params[1], 0);
    row(n - 2, n - 1, params[n - 2], n - 4);
    // After the thinning Knot(i + 2) is params[i], for example Knot(4) is params[2]. It is
    // evaluated as the right end of span i + 1, where the first of the four values is zero and the
    // others fall on columns i - 1 to i + 1.
    for (int i = 2; i <= n - 3; ++i)
        row(i, i + 1, knots->Knot(i + 2), i - 2);
    status = A.LUFactorNoPivot();
    if (status == 0)
        status = A.LUSolveNoPivot(*points, 0);
    return status;
}

// Replaces the data in points by the control points of the closed cubic through them. It expects
// one data point per stored knot, without the repeated closing point.
long KvYtx::InvertPeriodic()
{
    const int m = ControlPointCount();
    long status = 0;
    KvDzSz band(m - 1, 1, status);
    if (status != 0)
        return status;
    KvCsSz A(&band, 1, status);
    if (status != 0)
        return status;
    // Row a is evaluated at knot a + 2, so the data are rotated to bring point 2 into row 0.
    // Changing one of the two offsets alone would pair points with the wrong knots.
    points->StartAt(2);
    double N[4];
    for (int a = 0; a < m; ++a) {
        knots->EvaluateBasis(a + 2, knots->Knot(a + 2), N, nullptr, nullptr);
        // At the left end of a span the last of the four functions is zero, so three are stored.
        // Row 0 asks for column -1 and row m - 1 for column m, which the cyclic matrix has to
        // wrap.
        for (int j = 0; j < 3; ++j)
            A.Entry(a, a - 1 + j) = N[j];
    }
    status = A.LUFactorNoPivot();
    if (status == 0)
        status = A.LUSolveNoPivotP(*points);
    return status;
}

// Solves for control points first to first + count - 1 so that the spline meets the curve at one
// parameter per unknown; the other points stay fixed. If the fixed points are right and the knots
// can represent the curve, it is reproduced, which knot insertion and degree elevation rely on.
// Results are written back only after the solves succeed.
long KvYtx::Approximate(const KvQx& curve, int first, int count)
{
    const int p = Degree();
    const int n = ControlPointCount();
    const int w = period != 0.0 ? p : 0;
    count = std::min(count, n);
    if (count <= 0)
        return 0;
    long status = 0;
    std::unique_ptr<KvDzSz> band;
    std::unique_ptr<KvSxSqXz> matrix;
    // With 2 * p unknowns or fewer a band would cover nearly the whole matrix, so a dense one is
    // used; a cubic turns banded at 7. In a periodic spline p rows and columns are split off as a
    // border for the entries that wrap round.
    if (count > 2 * p) {
        band = std::make_unique<KvDzSz>(count - w, p, status);
        if (status == 0 && w > 0)
            matrix = std::make_unique<KvCsSz>(band.get(), w, status);
    } else {
        matrix = std::make_unique<KvQbSqSz>(count, status);
    }
    if (status != 0)
        return status;
    KvSxSqXz& A = matrix ? *matrix : *band;
    KvDSz rhs(count, status);
    KvSxXz rhsWeights(count, status);
    if (status != 0)
        return status;
    double N[KvCZSz::kMaxDegree + 1];
    for (int e = 0; e < count; ++e) {
        double u = 0;
        // The site is the mean of the p inner knots of the support of control point first + e. For
        // a cubic with knots 0, 0, 0, 0, 1 the first two sites are 0 and 1/3.
        for (int k = 1; k <= p; ++k)
            u += knots->Knot(first + e + k);
        u /= p;
        if (weights) {
            double h = 1;
            status = curve.calcHomogeneous(u, rhs[e], h);
            rhsWeights[e] = h;
        } else {
            status = curve.CalcParam(u, rhs[e]);
        }
        if (status != 0)
            return status;
        int span = 0;
        status = SpanAndBasis(*knots, u, span, N);
        if (status != 0)
            return status;
        for (int j = 0; j <= p; ++j) {
            const int c = span - p + j;
            // Unknowns are numbered from first, round the n control points. With first = 2, count
            // = 4 and n = 10, point 3 is unknown 1, while point 1 gives -1, becomes 9 and so
            // counts as fixed.
            int L = (c - first) % n;
            if (L < 0)
                L += n;
            if (L < count) {
                // Adding instead of assigning matters when a closed spline has p points or fewer,
                // because two basis functions then share a column. It relies on the matrix
                // starting at zero.
                A.Entry(e, L) += N[j];
            } else {
                rhs[e] -= (*points)[c] * N[j];
                rhsWeights[e] -= Weight(c) * N[j];
            }
        }
    }
    status = A.LUFactorNoPivot();
    if (status == 0)
        status = A.LUSolveNoPivotP(rhs);
    if (status == 0 && weights)
        status = A.LUSolveNoPivotR(rhsWeights);
    if (status != 0)
        return status;
    for (int j = 0; j < count; ++j) {
        (*points)[first + j] = rhs[j];
        if (weights)
            SetWeight(first + j, rhsWeights[j]);
    }
    SetExtents(nullptr);
    return 0;
}

// Solves the normal equations for the inner control points, with the first and last data points
// fixed as the ends. An inner point whose basis function covers none of the inner parameters gets
// a row of zeros, so the knots must suit the data.
long KvYtx::LeastSquares(KvDSz& data, KvSxXz& params)
{
    const int m = data.count;
    // Three more copies of the first knot clamp the start, so that the curve begins at data[0].
    // The data fix two control points, which leaves count - 2 unknowns.
    knots->Insert(knots->Knot(0), 0, 3);
    const int n = knots->count - 2;
    if (n < 1 || m < 2)
        return 2100;
    long status = 0;
    std::unique_ptr<KvSxSqXz> A;
    std::unique_ptr<KvDzSz> band;
    if (n <= 6) {
        A = std::make_unique<KvQbSqSz>(n, status);
    } else {
        band = std::make_unique<KvDzSz>(n, 3, status);
    }
    if (status != 0)
        return status;
    KvSxSqXz& M = A ? *A : *band;
    KvDSz rhs(n, status);
    if (status != 0)
        return status;
    double N[4];
    for (int i = 1; i <= m - 2; ++i) {
        int s = 0;
        status = SpanAndBasis(*knots, params[i], s, N);
        if (status != 0)
            return status;
        for (int j = 0; j < 4; ++j) {
            // Span s uses control points s - 3 to s, and unknown r is control point r + 1, hence
            // the 4. In span 3 the first function gives r = -1, the fixed start, which has no
            // equation.
            const int r = s - 4 + j;
            if (r < 0 || r >= n)
                continue;
            rhs[r] += data[i] * N[j];
            for (int k = 0; k < 4; ++k) {
                const int c = s - 4 + k;
                // Products with a fixed end are known and go to the right side: c = -1 means
                // data[0] and c = n means data[m - 1].
                if (c < 0)
                    rhs[r] -= data[0] * (N[j] * N[k]);
                else if (c >= n)
                    rhs[r] -= data[m - 1] * (N[j] * N[k]);
                else
                    M.Entry(r, c) += N[j] * N[k];
            }
        }
    }
    status = M.LUFactorNoPivot();
    if (status == 0)
        status = M.LUSolveNoPivotP(rhs);
    if (status != 0)
        return status;
    delete points;
    points = new KvKzDXz(n + 2, status);
    (*points)[0] = data[0];
    for (int i = 0; i < n; ++i)
        (*points)[i + 1] = rhs[i];
    (*points)[n + 1] = data[m - 1];
    return status;
}

// Adds one knot and one control point, so the two lists grow together. With 1639 control points
// the call is still accepted, with 1640 it is refused.
long KvYtx::AddSpan(double t, Kv3D& P)
{
    if (ControlPointCount() > 1639)
        return 2101;
    long status = knots->AddAsLast(t);
    if (status == 0)
        status = ResetEnd(t);
    if (status == 0)
        status = points->Add(P);
    return status;
}

// The points must repeat the first one at the end, so 4 of them give 3 control points. The spline
// works on copies of both lists; out is null on failure, and on success the caller owns it.
long GetPeriodicSpline(KvCZSz* knots, KvDSz* points, KvYtx*& out)
{
    out = nullptr;
    if (!knots || !points || points->count < 4)
        return 2100;
    auto spline = std::make_unique<KvYtx>();
    long status = 0;
    spline->knots = new KvCZSz(*knots, status);
    if (status == 0)
        spline->points = new KvKzDXz(*points, status);
    if (status == 0) {
        spline->points->Remove(spline->points->count - 1, 1);
        status = spline->InvertPeriodic();
    }
    if (status == 0)
        status = spline->Sanitize();
    if (status != 0)
        return status;
    out = spline.release();
    return 0;
}

long KvYtx::PeriodicLeastSquares(KvDSz& data, KvSxXz& params)
{
    const int m = data.count;
    if (m < 4)
        return 2100;
    const auto insert = [this](double t) {
        int index = 0;
        int added = 0;
        return knots->InsertKnot(t, 2, index, added);
    };
    long status = 0;
    // One or two knots are too few for a closed cubic fit, so knots are added at quarters of the
    // data. With m = 8 a single knot is joined by params 2, 4 and 6.
    if (knots->count == 1) {
        for (const int at : { m / 4, m / 2, 3 * m / 4 })
            if (status == 0)
                status = insert(params[at]);
    } else if (knots->count == 2) {
        const double K1 = (*knots)[1];
        int pick[2] = { 0, 3 * m / 4 };
        // The existing knot K1 can stand in for one of the quarters. With m = 8, K1 at or after
        // params[6] adds params 2 and 4, and K1 at or before params[2] adds params 4 and 6.
        if (params[3 * m / 4] <= K1) {
            pick[0] = m / 4;
            pick[1] = m / 2;
        } else if (params[m / 4] >= K1) {
            pick[0] = m / 2;
            pick[1] = 3 * m / 4;
        }
        for (const int at : pick)
            if (status == 0)
                status = insert(params[at]);
    }
    if (status != 0)
        return status;
    const int n = knots->count;
    std::unique_ptr<KvDzSz> band;
    std::unique_ptr<KvSxSqXz> A;
    // A row reaches three columns to either side, 7 together. Below n = 7 these would wrap onto
    // each other, so the matrix is dense.
    if (n < 7) {
        A = std::make_unique<KvQbSqSz>(n, status);
    } else {
        band = std::make_unique<KvDzSz>(n - 3, 3, status);
        if (status == 0)
            A = std::make_unique<KvCsSz>(band.get(), 3, status);
    }
    if (status != 0)
        return status;
    delete points;
    // points first gathers the right side by addition and then receives the solution, so it has to
    // start at zero.
    points = new KvKzDXz(n, status);
    if (status != 0)
        return status;
    double N[4];
    for (int i = 0; i < m; ++i) {
        int s = 0;
        status = SpanAndBasis(*knots, params[i], s, N);
        if (status != 0)
            return status;
        for (int j = 0; j < 4; ++j) {
            // In the first spans s + j - 3 is negative and wraps to the end of the list. Rows and
            // columns are wrapped alike, which keeps the matrix symmetric.
            const int r = A->IndexInRange(s + j - 3);
            (*points)[r] += data[i] * N[j];
            for (int k = 0; k < 4; ++k)
                A->Entry(r, A->IndexInRange(s + k - 3)) += N[j] * N[k];
        }
    }
    status = A->LUFactorNoPivot();
    if (status == 0)
        status = A->LUSolveNoPivotP(*points);
    return status;
}
