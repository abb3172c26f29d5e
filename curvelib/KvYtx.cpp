/*
 * Stores a spline as knots, weighted control points and optional weights, and evaluates, edits,
 * validates and packs it. Constructors that take parts or a record pass them through Sanitize,
 * which sets the domain from the knots and drops weights that are all equal. Evaluation finds the
 * knot span, combines the stored points and weights there, and divides by the weight sum when the
 * spline is rational. Failures travel as status codes, and a constructor that fails after taking
 * its arrays leaves the spline without them.
 */
#include "curvelib/KvYtx.h"
#include "curvelib/KvCZSz.h"
#include "curvelib/KvCcq.h"
#include "curvelib/KvKzDXz.h"
#include "curvelib/KvSxXz.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

KvYtx::KvYtx(KvCZSz* k, KvKzDXz* p, KvSxXz* w, long& status)
{
    if (!k || !p) {
        // Ownership has not passed yet, so the caller still has to delete whatever it handed in.
        status = 2100;
        return;
    }
    knots = k;
    points = p;
    weights = w;
    planar = points->IsPlanar() ? 1 : 0;
    status = Sanitize();
    if (status != 0)
        Purge();
}

KvYtx::KvYtx(const KvYtx& other, long& status)
    : start(other.start)
    , end(other.end)
    , period(other.period)
    , planar(other.planar)
{
    status = 0;
    if (other.knots)
        knots = new KvCZSz(*other.knots, status);
    if (status == 0 && other.points)
        points = new KvKzDXz(*other.points, status);
    if (status == 0 && other.weights)
        weights = new KvSxXz(*other.weights, status);
    // A copy that fails halfway gives up the arrays it already made, so no partly filled spline
    // remains.
    if (status != 0)
        Purge();
}

KvYtx::KvYtx(unsigned char*& cursor, long& status)
{
    double header[3];
    std::memcpy(header, cursor, sizeof header);
    cursor += sizeof header;
    knots = new KvCZSz(cursor, status);
    if (status == 0)
        points = new KvKzDXz(cursor, status);
    if (status == 0) {
        planar = points->IsPlanar() ? 1 : 0;
        // The record is outside data: it must make a valid spline before anything evaluates it.
        status = Sanitize() == 0 ? 0 : 2102;
    } else {
        status = 2102;
    }
    if (status != 0) {
        Purge();
        return;
    }
    // Set last because Sanitize overwrites these three from the knots, while the record carries
    // its own domain.
    start = header[0];
    end = header[1];
    period = header[2];
}

KvYtx::~KvYtx()
{
    Purge();
}

KvQx* KvYtx::Clone() const
{
    long status = 0;
    auto* copy = new KvYtx(*this, status);
    if (status != 0) {
        delete copy;
        return nullptr;
    }
    return copy;
}

int KvYtx::Degree() const
{
    return knots ? knots->degree : 0;
}

int KvYtx::ControlPointCount() const
{
    return points ? points->count : 0;
}

int KvYtx::intricate() const
{
    const int p = Degree();
    // A cubic with 10 control points gives 12 * 9 * 10 = 1080.
    return 12 * p * p * ControlPointCount();
}

double KvYtx::Weight(int i) const
{
    if (!weights || weights->count == 0)
        return 1.0;
    int k = i % weights->count;
    // The remainder of a negative index is negative in C++: with 5 weights, -1 stays -1 and
    // becomes 4.
    if (k < 0)
        k += weights->count;
    return weights->values[k];
}

long KvYtx::SetWeight(int i, double w)
{
    if (!weights || weights->count == 0)
        return 2100;
    int k = i % weights->count;
    if (k < 0)
        k += weights->count;
    weights->values[k] = w;
    return 0;
}

Kv3D KvYtx::ControlPointGeom(int i) const
{
    return (*points)[i] / Weight(i);
}

// A given w scales only the stored point; the weight array changes through SetWeight. P = (1, 2,
// 0) with w = 2 is stored as (2, 4, 0), which ControlPointGeom turns back into P once weight i is
// 2.
void KvYtx::SetControlPoint(int i, Kv3D P, double* w)
{
    (*points)[i] = P * (w ? *w : Weight(i));
    SetExtents(nullptr);
}

long KvYtx::Rationalize()
{
    if (weights)
        return 0;
    long status = 0;
    // Weights of 1 need no change to the stored points, since each already equals its point times
    // 1.
    weights = new KvSxXz(ControlPointCount(), status);
    for (int i = 0; i < weights->count; ++i)
        weights->values[i] = 1.0;
    return status;
}

void KvYtx::GetDefData(unsigned char& flatFlag, KvCZSz*& k, KvKzDXz*& p, KvSxXz*& w) const
{
    // The caller receives the spline's own arrays, not copies, and must not delete them.
    flatFlag = planar;
    k = knots;
    p = points;
    w = weights;
}

// A[k] and W[k] receive the k-th derivatives of the weighted point sum and of the weight sum, so
// both arrays need order + 1 entries and order may not exceed 2. The quotient is left to the
// callers.
long KvYtx::Sums(double t, int order, Kv3D* A, double* W) const
{
    if (!knots || !points)
        return 2102;
    int span = 0;
    long status = knots->FindSpan(t, span);
    if (status != 0)
        return status;
    double N[3][KvCZSz::kMaxDegree + 1] = {};
    status = knots->EvaluateBasis(span, t, N[0], order >= 1 ? N[1] : nullptr, order >= 2 ? N[2] : nullptr);
    if (status != 0)
        return status;
    const int p = Degree();
    for (int k = 0; k <= order; ++k) {
        A[k] = Kv3D();
        W[k] = 0;
    }
    for (int i = 0; i <= p; ++i) {
        // Only p + 1 points act on a span: for degree 3 and span 5 they are points 2 to 5. Their
        // weights are already multiplied in, so Q is not scaled again.
        const int index = span - p + i;
        const Kv3D& Q = (*points)[index];
        const double w = Weight(index);
        for (int k = 0; k <= order; ++k) {
            A[k] += Q * N[k][i];
            W[k] += w * N[k][i];
        }
    }
    return 0;
}

long KvYtx::calcHomogeneous(double t, Kv3D& Pw, double& w) const
{
    if (!knots || !points)
        return 2102;
    int span = 0;
    const long status = knots->FindSpan(t, span);
    if (status != 0)
        return status;
    const int p = Degree();
    Kv3D d[KvCZSz::kMaxDegree + 1];
    double h[KvCZSz::kMaxDegree + 1];
    double U[2 * KvCZSz::kMaxDegree + 1];
    for (int i = 0; i <= p; ++i) {
        d[i] = (*points)[span - p + i];
        h[i] = Weight(span - p + i);
    }
    for (int j = 0; j <= 2 * p; ++j)
        U[j] = knots->Knot(span - p + j);
    // Each round blends neighbours and leaves one value fewer, until d[0] and h[0] remain. With
    // degree 1, knots 0 and 1 around the span and t = 0.25, a is 0.25 and the result lies a
    // quarter of the way from d[0] to d[1].
    for (int r = 0; r < p; ++r) {
        // i must rise: slot i - 1 is overwritten while d[i] and h[i] still hold the previous
        // round's values.
        for (int i = 1; i <= p - r; ++i) {
            const double a = (t - U[r + i]) / (U[p + i] - U[r + i]);
            d[i - 1] = d[i - 1] + (d[i] - d[i - 1]) * a;
            h[i - 1] = h[i - 1] + (h[i] - h[i - 1]) * a;
        }
    }
    Pw = d[0];
    w = h[0];
    return 0;
}

long KvYtx::CalcParam(double t, Kv3D& P) const
{
    Kv3D Pw;
    double w = 1;
    const long status = calcHomogeneous(t, Pw, w);
    if (status != 0)
        return status;
    P = Pw / w;
    return 0;
}

long KvYtx::CalcParam(double t, Kv3D& P, Kv3D& D) const
{
    Kv3D A[2];
    double W[2];
    const long status = Sums(t, 1, A, W);
    if (status != 0)
        return status;
    if (!weights) {
        P = A[0];
        D = A[1];
        return 0;
    }
    if (W[0] < 1e-9)
        return 2103;
    P = A[0] / W[0];
    // Quotient rule, from A = P W. In one coordinate, A = 4, A' = 6, W = 2 and W' = 1 give P = 2
    // and D = (6 - 2 * 1) / 2 = 2.
    D = (A[1] - P * W[1]) / W[0];
    return 0;
}

long KvYtx::CalcParam(double t, int n, Kv3D* D) const
{
    if (n > 2 || n < 0)
        return -1;
    Kv3D A[3];
    double W[3];
    // All three orders are computed whatever n is, so the local arrays have three entries and only
    // the first n + 1 are copied out.
    const long status = Sums(t, 2, A, W);
    if (status != 0)
        return status;
    Kv3D C[3] = { A[0], A[1], A[2] };
    if (weights) {
        if (W[0] < 1e-9)
            return 2103;
        C[0] = A[0] / W[0];
        C[1] = (A[1] - C[0] * W[1]) / W[0];
        // Differentiating A = C W twice gives A'' = C'' W + 2 C' W' + C W'', solved here for C''.
        // It needs C[0] and C[1] finished first.
        C[2] = (A[2] - C[1] * (2 * W[1]) - C[0] * W[2]) / W[0];
    }
    for (int k = 0; k <= n; ++k)
        D[k] = C[k];
    return 0;
}

bool KvYtx::isclosed() const
{
    if (period != 0.0)
        return true;
    const int n = ControlPointCount();
    return n >= 2 && (*points)[0] == (*points)[n - 1];
}

long KvYtx::SetDomain(double a, double b)
{
    // The negated comparison also refuses NaN, which a plain a >= b - 1e-6 would let through.
    if (!(a < b - 1e-6))
        return -1;
    start = a;
    end = b;
    SetExtents(nullptr);
    return 0;
}

long KvYtx::ResetStart(double x)
{
    if (!(x <= end))
        return -1;
    start = x;
    SetExtents(nullptr);
    return 0;
}

long KvYtx::ResetEnd(double x)
{
    if (!(x >= start))
        return -1;
    end = x;
    SetExtents(nullptr);
    return 0;
}

long KvYtx::Normalized()
{
    if (!knots)
        return -1;
    const long status = knots->Normalized();
    if (status != 0)
        return status;
    // The domain becomes 0 to 1 whatever restriction it held before.
    start = 0;
    end = 1;
    if (period != 0.0)
        period = 1;
    return 0;
}

long KvYtx::Reparameterized(double a)
{
    if (!knots)
        return -1;
    const long status = knots->StartAt(a);
    if (status != 0)
        return status;
    start = a;
    // A start of 5 with a knot shift of 3 gives the domain 5 to 8. The period stays, as moving the
    // start does not scale it.
    end = a + knots->period;
    return 0;
}

long KvYtx::Reparameterized(double a, double b)
{
    if (!knots)
        return -1;
    const long status = knots->Stretch(a, b);
    if (status != 0)
        return status;
    start = a;
    end = b;
    if (period != 0.0)
        period = b - a;
    return 0;
}

// On failure the arrays stay with the spline; the constructors that call this then purge them.
long KvYtx::Sanitize()
{
    if (!knots || !points || knots->count != points->count || knots->Sanitize() != 0)
        return 2102;
    if (weights) {
        if (weights->count != points->count && weights->count != 0)
            return 2102;
        // An empty weight array means non-rational. Removing it here also guarantees that
        // values[0] exists below.
        if (weights->count == 0) {
            delete weights;
            weights = nullptr;
        }
    }
    if (weights) {
        for (int i = 0; i < weights->count; ++i)
            if (!(weights->values[i] >= 1e-9))
                return 2102;
    }
    knots->SetInterval(start, end, period);
    if (weights) {
        const double w0 = weights->values[0];
        bool same = true;
        for (int i = 1; i < weights->count && same; ++i)
            same = weights->values[i] == w0;
        // The comparison is exact. With every weight 2, a stored point (4, 6, 0) becomes (2, 3, 0)
        // and the weights go.
        if (same) {
            // Equal weights describe the non-rational spline of the Cartesian points.
            for (int i = 0; i < points->count; ++i)
                (*points)[i] = (*points)[i] / w0;
            delete weights;
            weights = nullptr;
        } else {
            const long status = weights->ReallocateToSize();
            if (status != 0)
                return status;
        }
    }
    long status = points->ReallocateToSize();
    if (status == 0)
        status = knots->ReallocateToSize();
    return status;
}

void KvYtx::Purge()
{
    delete points;
    delete knots;
    delete weights;
    // Nulling the pointers lets the destructor call this again after a constructor has already
    // purged.
    points = nullptr;
    knots = nullptr;
    weights = nullptr;
}

void KvYtx::SwapDataWith(KvYtx& other)
{
    std::swap(start, other.start);
    std::swap(end, other.end);
    std::swap(period, other.period);
    std::swap(planar, other.planar);
    std::swap(knots, other.knots);
    std::swap(points, other.points);
    // The weights go with the points they multiply.
    std::swap(weights, other.weights);
    SetExtents(nullptr);
    other.SetExtents(nullptr);
}

// Deletes nothing, so the arrays must already have another owner or they leak.
void KvYtx::init()
{
    start = end = period = 0;
    planar = 1;
    knots = nullptr;
    points = nullptr;
    weights = nullptr;
}

int KvYtx::GetNormal(Kv3D& n) const
{
    n = Kv3D(0, 0, 1);
    return 1;
}

int KvYtx::PackingSize() const
{
    const int n = ControlPointCount();
    // 28 is the 4-byte kind plus three 8-byte doubles. Four knots and four points give 28 + 48 +
    // 100 = 176 bytes.
    return 28 + (16 + 8 * (knots ? knots->count : 0)) + (4 + 24 * n);
}

long KvYtx::Pack(unsigned char*& cursor) const
{
    // Checked before the first write, so a refusal leaves the cursor where it was.
    if (weights || !knots || !points)
        return -1;
    const int32_t kind = 5;
    std::memcpy(cursor, &kind, sizeof kind);
    cursor += sizeof kind;
    // The order of header, knots and points must match the constructor that reads a record, which
    // expects the cursor just behind the kind.
    const double header[3] = { start, end, period };
    std::memcpy(cursor, header, sizeof header);
    cursor += sizeof header;
    long status = knots->Pack(cursor);
    if (status == 0)
        status = points->Pack(cursor);
    return status;
}

long KvYtx::GetApproximation(double, KvQx*& out)
{
    // A copy is exact, so the tolerance is not used; the caller owns it.
    out = Clone();
    return out ? 0 : 2;
}

long KvYtx::InitiatePath(KvCcq* sink) const
{
    return sink->InitiateNURBS(this);
}

long KvYtx::Persist(KvCcq* sink) const
{
    return sink->AcceptNURBS(this);
}
