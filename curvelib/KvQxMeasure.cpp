// The curve base's measurement, tessellation and cubic knot placement: defaults that need only point
// and derivative evaluation.
#include "curvelib/KvCZSz.h"
#include "curvelib/KvDSz.h"
#include "curvelib/KvFS.h"
#include "curvelib/KvHC.h"
#include "curvelib/KvJf.h"
#include "curvelib/KvLxHs.h"
#include "curvelib/KvQx.h"
#include "curvelib/KvRandom.h"
#include "curvelib/KvSpd.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvYsQx.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The 6-point Gauss-Legendre rule on [0, 1], by symmetric pairs.
constexpr double kNodes[3] = { 0.033765242898424, 0.169395306766868, 0.380690406958402 };
constexpr double kWeights[3] = { 0.085662246189585, 0.18038078652407, 0.233956967286345 };

double length(const Kv3D& v)
{
    return std::sqrt(v * v);
}

// Sends a tessellation point, mapped by the transform when there is one.
long emit(KvHC& sink, KvFS* transform, const Kv3D& point, double t)
{
    Kv3D mapped = point;
    if (transform)
        transform->DoPoint(point, mapped);
    return sink.Accept(mapped, t);
}

} // namespace

long KvQx::Integrate(KvSxHs& f, double a, double b, double& value) const
{
    const double width = b - a;
    double sum = 0.0;
    for (int i = 0; i < 3; ++i) {
        for (double x : { a + kNodes[i] * width, b - kNodes[i] * width }) {
            double y = 0.0;
            const long status = f.CalcParam(x, y);
            if (status != 0) {
                value = width * sum;
                return status;
            }
            sum += kWeights[i] * y;
        }
    }
    value = width * sum;
    return 0;
}

long KvQx::Length(double& len) const
{
    return GetLength(startparam(), endParam(), len);
}

long KvQx::ArcLengthCopy(double a, double b, KvQx*& out)
{
    out = nullptr;
    // 33 samples of the arc length s(t) with the slopes dt/ds, through which the parameter is
    // interpolated as a monotone function of the length.
    KvSpd speed(this);
    KvSxXz params;
    KvSxXz lengths;
    KvSxXz slopes;
    const double h = (b - a) / 32;
    double t = a;
    double s = 0;
    for (int i = 0; i <= 32; ++i) {
        if (i > 0) {
            double piece = 0;
            const long status = Integrate(speed, t, t + h, piece);
            if (status != 0)
                return status;
            t += h;
            s += piece;
        }
        double r = 0;
        const long status = speed.EvaluateInverse(t, r);
        if (status != 0)
            return status;
        params.Add(t);
        lengths.Add(s);
        slopes.Add(r);
    }
    long status = 0;
    auto map = std::make_unique<KvLxHs>(lengths, params, slopes, status);
    if (status != 0)
        return status;
    out = new KvYsQx(this, map.release());
    return 0;
}

long KvQx::GetDist(double t, double& len)
{
    return GetLength(startparam(), t, len);
}

long KvQx::GetLength(double t0, double t1, double& len) const
{
    len = 0.0;
    if (t0 == t1)
        return 0;
    KvSpd speed(this);
    const double piece = (t1 - t0) / 10;
    for (int i = 0; i < 10; ++i) {
        const double a = t0 + i * piece;
        const double b = i == 9 ? t1 : t0 + (i + 1) * piece;
        double value = 0.0;
        const long status = Integrate(speed, a, b, value);
        len += value;
        if (status != 0)
            return status;
    }
    return 0;
}

long KvQx::FindPointByLength(double len, double& t, Kv3D& P) const
{
    double total = 0.0;
    long status = Length(total);
    if (status != 0)
        return status;
    if (std::fabs(total) <= 1e-9 || len < 0 || len > total)
        return -1;
    const double start = startparam();
    const double end = endParam();
    if (len == 0)
        return CalcParam(start, P);
    if (len == total)
        return CalcParam(end, P);
    double x = (1 - len / total) * start + (len / total) * end;
    Kv3D point;
    for (int step = 0; step < 50; ++step) {
        double s = 0.0;
        status = GetLength(start, x, s);
        if (status != 0)
            return status;
        Kv3D D;
        status = CalcParam(x, point, D);
        if (status != 0)
            return status;
        if (std::fabs(s - len) < 1e-6)
            break;
        const double speed = length(D);
        if (speed <= 5e-6)
            return -1;
        x -= (s - len) / speed;
    }
    t = x;
    P = point;
    return 0;
}

namespace {

// Clears the outputs of a division; the failure passes through.
long clearDivision(long status, KvDSz& points, KvSxXz* params)
{
    points.RemoveAll();
    if (params)
        params->RemoveAll();
    return status;
}

// The n - 1 inner division points that locate(i, t, P) finds, and the end point of a closed curve.
template <typename Locate>
long divide(const KvQx& curve, int n, KvDSz& points, KvSxXz* params, Locate locate)
{
    const auto take = [&](long status, double t, const Kv3D& P) {
        if (status != 0)
            return clearDivision(status, points, params);
        points.Add(P);
        if (params)
            params->Add(t);
        return 0L;
    };
    for (int i = 1; i < n; ++i) {
        double t = curve.startparam();
        Kv3D P;
        const long located = locate(i, t, P);
        if (take(located, t, P) != 0)
            return located;
    }
    if (curve.isclosed()) {
        const double end = curve.endParam();
        Kv3D P;
        const long status = curve.CalcParam(end, P);
        return take(status, end, P);
    }
    return 0;
}

} // namespace

long KvQx::GetPointsWithEqualInterval(int n, KvDSz& points, KvSxXz* params) const
{
    clearDivision(0, points, params);
    if (n <= 1)
        return 0;
    const double start = startparam();
    const double step = (endParam() - start) / n;
    return divide(*this, n, points, params, [&](int i, double& t, Kv3D& P) {
        t = start + i * step;
        return CalcParam(t, P);
    });
}

long KvQx::GetPointsWithEqualArcLength(int n, KvDSz& points, KvSxXz* params) const
{
    clearDivision(0, points, params);
    if (n <= 1)
        return 0;
    double total = 0.0;
    if (Length(total) != 0)
        return -1;
    return divide(*this, n, points, params,
        [&](int i, double& t, Kv3D& P) { return FindPointByLength(i * total / n, t, P); });
}

long KvQx::updateAI(double& area, Kv3D* normal) const
{
    KvJf integrand(this, normal ? *normal : Kv3D(0, 0, 1));
    double value = 0.0;
    const long status = Integrate(integrand, startparam(), endParam(), value);
    if (status == 0)
        area += value;
    return status;
}

long KvQx::linear(double tol, KvFS* transform, KvHC& sink) const
{
    return linearPart(startparam(), endParam(), tol, transform, sink);
}

long GetSquaredError(const KvQx* c, double t0, Kv3D& P0, double t1, Kv3D& P1, double& maxErr, double& tm, Kv3D& Pm)
{
    tm = t0 + (1 + KvRandom::Next() / 2147483647.0) * ((t1 - t0) * 0.3333);
    const long status = c->CalcParam(tm, Pm);
    if (status != 0)
        return status;
    const Kv3D v = Pm - P0;
    const Kv3D chord = P1 - P0;
    const double vv = v * v;
    double err;
    if (std::fabs(vv) <= 1e-9) {
        err = chord * chord;
    } else {
        const double cross = (chord ^ v).z;
        err = 4 * cross * cross / vv;
    }
    maxErr = std::max(maxErr, err);
    return 0;
}

long KvQx::linearPart(double t0, double t1, double tol, KvFS* transform, KvHC& sink) const
{
    if (t1 < t0 + 1e-6)
        return 0;
    KvRandom::Seed(0);
    Kv3D Pa;
    long status = CalcParam(t0, Pa);
    if (status != 0)
        return status;
    if (!sink.Started()) {
        status = emit(sink, transform, Pa, t0);
        if (status != 0)
            return status;
    }
    const double tol2 = tol * tol;
    double h = (t1 - t0) / 32;
    double a = t0;
    for (int segment = 0; segment < 4095 && a < t1; ++segment) {
        double lo = a;
        double hi = t1;
        double u = a + h;
        double accepted = u;
        Kv3D Pu;
        for (int trial = 0; trial < 99; ++trial) {
            status = CalcParam(u, Pu);
            if (status != 0)
                return status;
            accepted = u;
            // Three chord samples: the whole trial, then the halves at its random middle sample.
            double err = 0.0;
            double m = 0.0;
            Kv3D Pm;
            status = GetSquaredError(this, a, Pa, u, Pu, err, m, Pm);
            if (status == 0 && err <= tol2) {
                double unused = 0.0;
                Kv3D unusedPoint;
                status = GetSquaredError(this, a, Pa, m, Pm, err, unused, unusedPoint);
                if (status == 0 && err <= tol2)
                    status = GetSquaredError(this, m, Pm, u, Pu, err, unused, unusedPoint);
            }
            if (status != 0)
                return status;
            if (err > tol2) {
                hi = std::max(a, u);
            } else if (err > tol2 / 4) {
                break;
            } else {
                lo = u;
            }
            const double middle = (lo + hi) / 2;
            if (err < 1e-9) {
                u = trial == 0 ? hi : middle;
            } else {
                const double f = std::pow(0.6 * tol2 / err, 0.25);
                u = std::fabs(f - 1) <= 0.2 ? middle : a + f * (u - a);
            }
            if (u < lo || u > hi)
                u = middle;
            if (lo + 1e-9 > hi)
                break;
        }
        double end = accepted;
        if (end > t1) {
            end = t1;
            status = CalcParam(end, Pu);
            if (status != 0)
                return status;
        }
        status = emit(sink, transform, Pu, end);
        if (status != 0)
            return status;
        h = end - a;
        a = end;
        Pa = Pu;
    }
    return 0;
}

long KvQx::CubicError(double t, double h, double tol, Kv3D* S, double& err)
{
    const auto sample = [&](int k) { return CalcParam(t + k * h / 8, S[k]); };
    for (int k : { 2, 4, 6, 8 }) {
        const long status = sample(k);
        if (status != 0)
            return status;
    }
    err = length(S[0] - S[2] * 4 + S[4] * 6 - S[6] * 4 + S[8]);
    if (err > tol)
        return 14;
    for (int k : { 1, 3, 5, 7 }) {
        const long status = sample(k);
        if (status != 0)
            return status;
    }
    err = std::max(err, 16 * length(S[0] - S[1] * 4 + S[2] * 6 - S[3] * 4 + S[4]));
    if (err > tol)
        return 14;
    err = std::max(err, 16 * length(S[4] - S[5] * 4 + S[6] * 6 - S[7] * 4 + S[8]));
    return err > tol ? 14 : 0;
}

long KvQx::CubicNextKnot(double tol, double minStep, double& t, Kv3D* S, double& h, unsigned char& atEnd)
{
    const double end = endParam();
    double trialEnd = t + h;
    double lo = t;
    double hi = 1e30;
    long result = 0;
    for (int round = 0; round < 100; ++round) {
        double err = 0.0;
        const long status = CubicError(t, h, tol, S, err);
        if (status == 14) {
            hi = t + h;
        } else if (status != 0) {
            result = status;
            break;
        } else {
            lo = t + h;
            if (err > 0.7 * tol)
                break;
        }
        if (lo >= end || hi - lo < minStep)
            break;
        if (err < 1e-9) {
            trialEnd = end;
        } else {
            h *= std::pow(0.85 * tol / err, 0.25);
            trialEnd = t + h;
        }
        if (trialEnd > hi - minStep || trialEnd < lo + minStep)
            trialEnd = (lo + hi) / 2;
        h = trialEnd - t;
    }
    if (lo - t < 1e-9) {
        t = trialEnd;
    } else {
        atEnd = lo >= end;
        if (atEnd)
            lo = end;
        t = lo;
    }
    const long status = CalcParam(t, S[0]);
    return result != 0 ? result : status;
}

namespace {

// Whether the first and second derivatives at the start equal those at the end: a smoothly closed
// curve.
bool smoothlyClosed(const KvQx& curve)
{
    Kv3D atStart[3];
    Kv3D atEnd[3];
    if (curve.CalcParam(curve.startparam(), 2, atStart) != 0 || curve.CalcParam(curve.endParam(), 2, atEnd) != 0)
        return false;
    for (int k = 1; k <= 2; ++k) {
        const Kv3D d = atStart[k] - atEnd[k];
        if (std::fabs(d.x) > 1e-9 || std::fabs(d.y) > 1e-9 || std::fabs(d.z) > 1e-9)
            return false;
    }
    return true;
}

} // namespace

long KvQx::CubicKnots(double tol, KvCZSz*& knots)
{
    knots = nullptr;
    double tolerance = 0.03 * tol;
    const double start = startparam();
    const double end = endParam();
    if (std::fabs(tolerance) <= 1e-9 || end - start < 1e-9)
        return 2104;
    long status = 0;
    auto vector = std::make_unique<KvCZSz>(3, 0, status);
    if (status != 0)
        return status;
    const int startMultiplicity = smoothlyClosed(*this) ? 2 : 4;
    const double minStep = (end - start) / 10000;
    for (int attempt = 0; attempt < 10; ++attempt, tolerance *= 4) {
        vector->RemoveAll();
        for (int i = 0; i < startMultiplicity; ++i)
            vector->Add(start);
        double t = start;
        double h = end - start;
        Kv3D S[9];
        if (CalcParam(start, S[0]) != 0)
            continue;
        unsigned char atEnd = 0;
        bool failed = false;
        while (!atEnd) {
            if (CubicNextKnot(tolerance, minStep, t, S, h, atEnd) != 0 || (!atEnd && vector->count >= KvCZSz::kMaxKnots)) {
                failed = true;
                break;
            }
            if (!atEnd)
                vector->Add(t);
        }
        if (failed)
            continue;
        if (vector->count > 4) {
            const int n = vector->count;
            vector->values[n - 1] = std::max((end + vector->values[n - 2]) / 2, end - h);
        }
        vector->Set(vector->count, end);
        knots = vector.release();
        return 0;
    }
    return -1;
}
