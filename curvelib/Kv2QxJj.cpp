#include "curvelib/Kv2QxJj.h"
#include "curvelib/KvQx.h"
#include "curvelib/KvSxXz.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLine = 1e30;

Kv3D Left(const Kv3D& v)
{
    return { -v.y, v.x, 0 };
}

double Det(const Kv3D& a, const Kv3D& b)
{
    return a.x * b.y - a.y * b.x;
}

// Signed angle from a to b about +Z.
double SignedAngle(const Kv3D& a, const Kv3D& b)
{
    return std::atan2(Det(a, b), a * b);
}

double StepCap(const KvQx* c)
{
    const double period = c->loop();
    return period != 0.0 ? period : 100 * (c->endParam() - c->startparam());
}

enum Kind { kPoint, kLineKind, kCircle };

Kind KindOf(double r)
{
    if (r == 0.0)
        return kPoint;
    if (r == kLine)
        return kLineKind;
    return kCircle;
}

} // namespace

long GetCurveGeometry(const KvQx* curve, double t, Kv3D& P, Kv3D& T, Kv3D& C, double& s, double& r)
{
    double k = 0;
    const long status = curve->CalcParam(t, P, T, k, &s, nullptr);
    if (status != 0) {
        if (r == 0.0)
            C = P;
        return status;
    }
    if (std::fabs(k * s) <= 0.001) {
        if (s < 1e-9) {
            r = 0;
            s = 0;
        } else {
            r = kLine;
        }
    } else {
        r = 1 / k;
        C = P + Left(T) * r;
    }
    if (r == 0.0)
        C = P;
    return 0;
}

Kv2QxJj::Kv2QxJj(KvQx* c0, KvQx* c1)
{
    curve[0] = c0;
    curve[1] = c1;
}

void Kv2QxJj::init()
{
    for (int i = 0; i < 2; ++i) {
        curve[i] = nullptr;
        t[i] = 0;
        dt[i] = 0;
        s[i] = 0;
        r[i] = 0;
    }
    singular = 0;
}

long Kv2QxJj::BuildModels()
{
    for (int i = 0; i < 2; ++i) {
        const long status = GetCurveGeometry(curve[i], t[i], P[i], T[i], C[i], s[i], r[i]);
        if (status != 0)
            return status;
    }
    return 0;
}

long Kv2QxJj::Correct(bool& stop)
{
    stop = false;
    const Kind k0 = KindOf(r[0]);
    const Kind k1 = KindOf(r[1]);
    if (k0 == kPoint) {
        if (k1 == kPoint) {
            stop = true;
            return 0;
        }
        return k1 == kLineKind ? xzPointToLine(0, 1) : xzPointToArc(0, 1);
    }
    if (k0 == kLineKind) {
        if (k1 == kPoint)
            return xzPointToLine(1, 0);
        return k1 == kLineKind ? xzLineToLine() : xzLineToArc(0, 1);
    }
    if (k1 == kPoint)
        return xzPointToArc(1, 0);
    return k1 == kLineKind ? xzLineToArc(1, 0) : xzArcToArc();
}

long Kv2QxJj::Solve(double t0, double t1)
{
    const double cap[2] = { StepCap(curve[0]), StepCap(curve[1]) };
    t[0] = t0;
    t[1] = t1;
    long status = 0;
    for (int round = 0; round < 21; ++round) {
        status = BuildModels();
        if (status != 0 || IsSatisfied())
            break;
        bool stop = false;
        status = Correct(stop);
        if (stop || status != 0 || singular)
            break;
        if (std::fabs(dt[0]) > cap[0] || std::fabs(dt[1]) > cap[1])
            break;
        t[0] += dt[0];
        t[1] += dt[1];
        if (std::fabs(dt[0]) <= 1e-15 * std::max(1.0, std::fabs(t[0]))
            && std::fabs(dt[1]) <= 1e-15 * std::max(1.0, std::fabs(t[1])))
            break;
    }
    if (!curve[0]->pullDomain(t[0]) || !curve[1]->pullDomain(t[1]))
        return 14;
    return status;
}

bool Kv2QxJj::Singular()
{
    if (singular)
        return true;
    if (BuildModels() != 0)
        return singular != 0;
    const Kind k0 = KindOf(r[0]);
    const Kind k1 = KindOf(r[1]);
    bool flag = false;
    if (k0 == kPoint && k1 == kPoint)
        flag = true;
    else if (k0 == kLineKind && k1 == kLineKind)
        flag = std::fabs(Det(T[0], T[1])) <= 5e-6 && T[0] * T[1] > 0;
    else if (k0 == kCircle && k1 == kCircle)
        flag = std::fabs(r[0] - r[1]) <= 0.0001 * std::max(std::fabs(r[0]), std::fabs(r[1]));
    singular = flag ? 1 : 0;
    return flag;
}

double Kv2QxJj::ArcStep(int i, const Kv3D& dir) const
{
    return (r[i] / s[i]) * SignedAngle(P[i] - C[i], dir);
}

long Kv2QxJj::xzPointToLine(int, int)
{
    dt[0] = dt[1] = 0;
    return 14;
}

long Kv2QxJj::xzPointToArc(int, int)
{
    dt[0] = dt[1] = 0;
    return 14;
}

long Kv2QxJj::xzLineToLine()
{
    dt[0] = dt[1] = 0;
    return 14;
}

long Kv2QxJj::xzLineToArc(int, int)
{
    dt[0] = dt[1] = 0;
    return 14;
}

long Kv2QxJj::xzArcToArc()
{
    dt[0] = dt[1] = 0;
    return 14;
}

bool Kv2QxJj::IsSatisfied()
{
    return false;
}

KvQxsdist::KvQxsdist(KvQx* c0, KvQx* c1, double tol)
    : Kv2QxJj(c0, c1)
    , tolSquared(tol * tol)
{
}

long KvQxsdist::xzPointToLine(int a, int b)
{
    dt[a] = 0;
    dt[b] = ((P[a] - P[b]) * T[b]) / s[b];
    return 0;
}

long KvQxsdist::xzLineToLine()
{
    const Kv3D D = P[1] - P[0];
    const double c = Det(T[0], T[1]);
    if (std::fabs(c) <= 1e-9) {
        // Parallel: each moves half way towards the foot of the other's point.
        dt[0] = (D * T[0]) / 2 / s[0];
        dt[1] = -(D * T[1]) / 2 / s[1];
        return 0;
    }
    // Both move to the crossing of the two tangents. Lines crossing at a right angle are the best
    // conditioned case and are not singular.
    dt[0] = Det(D, T[1]) / c / s[0];
    dt[1] = Det(D, T[0]) / c / s[1];
    return 0;
}

long KvQxsdist::xzPointToArc(int a, int b)
{
    dt[a] = dt[b] = 0;
    const Kv3D D = P[a] - C[b];
    const double L = D.Norm();
    if (L < 0.001 * std::max(s[0], s[1])) {
        // The point sits at the centre: every point of the circle is as near.
        singular = 1;
        return 0;
    }
    dt[b] = ArcStep(b, D);
    return 0;
}

long KvQxsdist::xzLineToArc(int a, int b)
{
    const double G = -((P[a] - C[b]) * T[a]);
    const Kv3D F = P[a] + T[a] * G;
    const double footSq = (F - C[b]) * (F - C[b]);
    const double rr = r[b] * r[b];
    double position = G;
    Kv3D target = F;
    if (footSq < rr - 1e-9) {
        // The line cuts the circle: take the crossing nearer the circle's current point.
        const double n = std::sqrt(rr - footSq);
        const Kv3D X1 = P[a] + T[a] * (G - n);
        const Kv3D X2 = P[a] + T[a] * (G + n);
        const Kv3D radius = P[b] - C[b];
        if (std::fabs(SignedAngle(radius, X2 - C[b])) < std::fabs(SignedAngle(radius, X1 - C[b]))) {
            position = G + n;
            target = X2;
        } else {
            position = G - n;
            target = X1;
        }
    }
    dt[a] = position / s[a];
    dt[b] = ArcStep(b, target - C[b]);
    return 0;
}

long KvQxsdist::xzArcToArc()
{
    const Kv3D between = C[1] - C[0];
    const double A = between.Norm();
    const double u = std::fabs(r[0]);
    const double w = std::fabs(r[1]);
    const double B = (u + w) * 1e-9;
    const double big = std::max(u, w);
    const double small = std::min(u, w);
    dt[0] = dt[1] = 0;
    if (A < B) {
        singular = 1;
        return 0;
    }
    Kv3D dir[2] = { between, -between };
    if (A < u + w - 1e-6) {
        if (A > big - small + B) {
            if (2 * big * A < B) {
                singular = 1;
                return 0;
            }
            const int bigIndex = u >= w ? 0 : 1;
            const Kv3D Cbig = C[bigIndex];
            const Kv3D e = (C[1 - bigIndex] - Cbig) / A;
            const double q = (A * A + (big - small) * (u + w)) / (2 * big * A);
            const double h = std::sqrt(std::max(0.0, 1 - q * q));
            const Kv3D X1 = Cbig + (e * q + Left(e) * h) * big;
            const Kv3D X2 = Cbig + (e * q - Left(e) * h) * big;
            const auto score = [this](const Kv3D& X) {
                return (X - C[0]) * (P[0] - C[0]) + (X - C[1]) * (P[1] - C[1]);
            };
            const Kv3D X = score(X2) > score(X1) ? X2 : X1;
            dir[0] = X - C[0];
            dir[1] = X - C[1];
        } else {
            // One circle inside the other: both targets point from the bigger centre the same way.
            const int smallIndex = u < w ? 0 : 1;
            dir[smallIndex] = -dir[smallIndex];
        }
    }
    dt[0] = ArcStep(0, dir[0]);
    dt[1] = ArcStep(1, dir[1]);
    return 0;
}

bool KvQxsdist::IsSatisfied()
{
    const Kv3D D = P[0] - P[1];
    lastDistSquared = D * D;
    return lastDistSquared <= tolSquared;
}

KvQxsXYdist::KvQxsXYdist(KvQx* c0, KvQx* c1, double tol)
    : KvQxsdist(c0, c1, tol)
{
}

bool KvQxsXYdist::IsSatisfied()
{
    const double dx = P[0].x - P[1].x;
    const double dy = P[0].y - P[1].y;
    lastDistSquared = dx * dx + dy * dy;
    return lastDistSquared < tolSquared;
}

KvCjQx::KvCjQx(KvQx* c0, KvQx* c1)
    : Kv2QxJj(c0, c1)
{
}

bool KvCjQx::IsSatisfied()
{
    const Kv3D D = P[0] - P[1];
    const double limit = 0.0001 * (D * D);
    return std::fabs(Det(T[0], D)) < limit && std::fabs(Det(T[1], D)) < limit;
}

long KvCjQx::xzArcToArc()
{
    dt[0] = dt[1] = 0;
    r[0] = std::fabs(r[0]);
    r[1] = std::fabs(r[1]);
    Kv3D U = C[1] - C[0];
    const double L = U.Norm();
    if (L <= 1e-9 * std::max(r[0], r[1]))
        return 14;
    Kv3D W[2] = { P[0] - C[0], P[1] - C[1] };
    if (W[0].Unitize() != 0 || W[1].Unitize() != 0)
        return 14;
    U = U / L;
    double d[2];
    double sigma[2];
    double k[2] = { 1, 1 };
    for (int i = 0; i < 2; ++i) {
        d[i] = Det(U, W[i]);
        sigma[i] = d[i] < 0 ? -1 : 1;
    }
    double v;
    if (d[0] * d[1] >= 0) {
        v = r[0] - r[1];
        if (std::fabs(v) > L)
            return 14;
    } else {
        v = r[0] + r[1];
        k[1] = -1;
        if (L < r[0] + r[1]) {
            v = r[0] - r[1];
            k[1] = 1;
            if (std::fabs(v) > L)
                return 14;
            if (v >= 0)
                sigma[1] = -sigma[1];
            else
                sigma[0] = -sigma[0];
        }
    }
    const double c = v / L;
    const double n = std::sqrt(std::max(0.0, 1 - c * c));
    for (int i = 0; i < 2; ++i) {
        const Kv3D target = U * (c * k[i]) + Left(U) * (n * sigma[i]);
        double step = (r[i] / s[i]) * SignedAngle(W[i], target);
        if (Det(W[i], T[i]) < 0)
            step = -step;
        dt[i] = step;
    }
    return 0;
}

namespace {

// Offers the pair's distance to the running best; true when it lies below tol^2 (done).
bool Offer(double sq, double a, double b, const Kv3D& A, const Kv3D& B, double& d, double& t0, double& t1,
    Kv3D& P0, Kv3D& P1, double tol)
{
    if (sq < d * d) {
        d = std::sqrt(sq);
        t0 = a;
        t1 = b;
        P0 = A;
        P1 = B;
    }
    return d < tol * tol;
}

// The cusp parameters of c: its start, then each answer of NextCusp up to the end.
void Cusps(KvQx* c, KvSxXz& list)
{
    double t = c->startparam();
    list.Add(t);
    for (int guard = 0; guard < 100000; ++guard) {
        double next = t;
        const long status = c->NextCusp(t, next);
        if (!(next > t))
            break;
        list.Add(next);
        t = next;
        if (status != 0)
            break;
    }
}

} // namespace

long dist(KvQx* c0, KvQx* c1, double& d, double& t0, double& t1, Kv3D& P0, Kv3D& P1, double tol)
{
    KvSxXz seeds0;
    KvSxXz seeds1;
    if (c0->Seeds(seeds0, nullptr, nullptr) != 0 || c1->Seeds(seeds1, nullptr, nullptr) != 0)
        return 14;
    bool found = false;
    for (int i = 0; i < seeds0.count; ++i) {
        for (int j = 0; j < seeds1.count; ++j) {
            KvQxsdist solver(c0, c1, tol);
            const long status = solver.Solve(seeds0[i], seeds1[j]);
            if (status == 14)
                continue;
            if (status != 0)
                return found ? status : 14;
            // The distance at the parameters the solver ended on.
            Kv3D A;
            Kv3D B;
            if (c0->CalcParam(solver.t[0], A) != 0 || c1->CalcParam(solver.t[1], B) != 0)
                continue;
            found = true;
            if (Offer((A - B) * (A - B), solver.t[0], solver.t[1], A, B, d, t0, t1, P0, P1, tol))
                return 0;
        }
    }
    KvQx* curves[2] = { c0, c1 };
    for (int side = 0; side < 2; ++side) {
        KvQx* from = curves[side];
        KvQx* onto = curves[1 - side];
        KvSxXz cusps;
        Cusps(from, cusps);
        for (int i = 0; i < cusps.count; ++i) {
            Kv3D X;
            if (from->CalcParam(cusps[i], X) != 0)
                continue;
            Kv3D foot;
            double u = 0;
            double gap = 0;
            if (onto->clacBack(X, foot, u, gap, 1e-9, 1e30) != 0)
                continue;
            found = true;
            const double sq = (X - foot) * (X - foot);
            const bool done = side == 0 ? Offer(sq, cusps[i], u, X, foot, d, t0, t1, P0, P1, tol)
                                        : Offer(sq, u, cusps[i], foot, X, d, t0, t1, P0, P1, tol);
            if (done)
                return 0;
        }
    }
    return found ? 0 : 14;
}

long CommonTangent(KvQx* c0, KvQx* c1, double t0, double t1, double& out0, double& out1)
{
    // Only circle models are corrected: the base corrections answer 14 for any other pair of kinds,
    // and two point models end the rounds.
    KvCjQx solver(c0, c1);
    const long status = solver.Solve(t0, t1);
    if (status != 0)
        return status;
    out0 = solver.t[0];
    out1 = solver.t[1];
    return 0;
}
