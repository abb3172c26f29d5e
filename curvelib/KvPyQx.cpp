#include "curvelib/KvPyQx.h"

#include <cmath>

KvPyQx::KvPyQx(const KvQx* base, double d, Kv3D* n)
    : baseCurve(base)
    , distance(d)
    , normal(n)
    , m_start(base ? base->startparam() : 0.0)
    , m_end(base ? base->endParam() : 0.0)
{
}

KvPyQx::KvPyQx(const KvPyQx& other)
    : KvQx()
    , baseCurve(other.baseCurve)
    , distance(other.distance)
    , normal(other.normal)
    , m_start(other.m_start)
    , m_end(other.m_end)
{
}

KvQx* KvPyQx::Clone() const
{
    return new KvPyQx(*this);
}

double KvPyQx::loop() const
{
    return baseCurve ? baseCurve->loop() : 0.0;
}

bool KvPyQx::flat() const
{
    return baseCurve && baseCurve->flat();
}

long KvPyQx::CalcParam(double t, Kv3D& P) const
{
    if (!baseCurve)
        return 2100;
    Kv3D B;
    Kv3D D;
    const long status = baseCurve->CalcParam(t, B, D);
    if (status != 0)
        return status;
    Kv3D m = normal;
    Kv3D N = D;
    N.TurnLeft(&m);
    const double length = std::sqrt(N * N);
    if (length < 1e-9)
        return 2103;
    P = B + N * (distance / length);
    return 0;
}

long KvPyQx::CalcParam(double t, Kv3D& P, Kv3D& D) const
{
    if (!baseCurve)
        return 2100;
    Kv3D B[3];
    const long status = baseCurve->CalcParam(t, 2, B);
    if (status != 0)
        return status;
    const double a = std::sqrt(B[1] * B[1]);
    if (a < 1e-9)
        return 2103;
    Kv3D m = normal;
    const Kv3D U = B[1] / a;
    const double b = B[2] * U;
    Kv3D N = U;
    N.TurnLeft(&m);
    Kv3D M = B[2];
    M.TurnLeft(&m);
    P = B[0] + N * distance;
    D = B[1] + (M - N * b) * (distance / a);
    return 0;
}

long KvPyQx::CalcParam(double t, Kv3D& P, Kv3D& T, double& k, double* speed, Kv3D* n) const
{
    if (!baseCurve)
        return 2100;
    double s = 0;
    const long status = baseCurve->CalcParam(t, P, T, k, &s, n);
    if (status != 0)
        return status;
    Kv3D left = T;
    left.TurnLeft(n);
    P = P + left * distance;
    const double h = 1 - distance * k;
    double offsetSpeed = 0;
    if (std::fabs(h) * 1e30 < std::fabs(k)) {
        // The offset passes through the centre of curvature.
        k = k * h > 0 ? 1e30 : -1e30;
    } else {
        offsetSpeed = h * s;
        k = k / h;
        if (offsetSpeed < 0) {
            // Past the centre of curvature the offset runs backwards.
            T = -T;
            offsetSpeed = -offsetSpeed;
        }
    }
    if (speed)
        *speed = offsetSpeed;
    return 0;
}

long KvPyQx::Seeds(KvSxXz& list, double* from, double* to) const
{
    if (!baseCurve)
        return 2100;
    double lo = from ? *from : m_start;
    double hi = to ? *to : m_end;
    return baseCurve->Seeds(list, &lo, &hi);
}

long KvPyQx::SetDomain(double start, double end)
{
    if (start > end)
        return 2100;
    m_start = start;
    m_end = end;
    SetExtents(nullptr);
    return 0;
}

long KvPyQx::ResetStart(double start)
{
    if (!(start < m_end))
        return 2100;
    m_start = start;
    SetExtents(nullptr);
    return 0;
}

long KvPyQx::ResetEnd(double end)
{
    if (!(end > m_start))
        return 2100;
    m_end = end;
    SetExtents(nullptr);
    return 0;
}
