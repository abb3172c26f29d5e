#include "curvelib/KvQxJj.h"
#include "curvelib/Kv2QxJj.h"
#include "curvelib/KvQx.h"

#include <algorithm>
#include <cmath>

KvQxJj::KvQxJj(const KvQx* c)
    : curve(c)
{
}

void KvQxJj::init()
{
    curve = nullptr;
    t = 0;
    dt = 0;
    s = 0;
    r = 0;
    singular = 0;
}

long KvQxJj::Solve(double t0)
{
    const double period = curve->loop();
    const double cap = period != 0.0 ? period : 100 * (curve->endParam() - curve->startparam());
    t = t0;
    long status = 0;
    for (int round = 0; round < 21; ++round) {
        status = GetCurveGeometry(curve, t, P, T, C, s, r);
        if (status != 0 || IsSatisfied() || r == 0.0)
            break;
        status = r == 1e30 ? xzLine() : xzArc();
        if (status != 0 || singular || std::fabs(dt) > cap)
            break;
        t += dt;
        if (std::fabs(dt) <= 1e-15 * std::max(1.0, std::fabs(t)))
            break;
    }
    if (!curve->pullDomain(t))
        return 14;
    return status;
}

long KvQxJj::xzLine()
{
    dt = 0;
    return 14;
}

long KvQxJj::xzArc()
{
    dt = 0;
    return 14;
}

bool KvQxJj::IsSatisfied()
{
    return false;
}

KvTlFh::KvTlFh(const KvQx* c, Kv3D point, double tolSq)
    : KvQxJj(c)
    , target(point)
    , tolSquared(tolSq)
{
}

long KvTlFh::xzLine()
{
    dt = (T * (target - P)) / s;
    return 0;
}

long KvTlFh::xzArc()
{
    double angle = 0;
    if (Angle(P - C, target - C, angle) != 0) {
        singular = 1;
        dt = 0;
        return 0;
    }
    dt = angle * r / s;
    return 0;
}

bool KvTlFh::IsSatisfied()
{
    const Kv3D D = P - target;
    lastDistSquared = D * D;
    return lastDistSquared < tolSquared;
}

KvXYTlFh::KvXYTlFh(const KvQx* c, Kv3D point, double tolSq)
    : KvTlFh(c, point, tolSq)
{
}

long KvXYTlFh::xzLine()
{
    const Kv3D Txy(T.x, T.y, 0);
    const double g = std::sqrt(Txy * Txy);
    if (std::fabs(g) <= 1e-6) {
        dt = 0;
        return 0;
    }
    const Kv3D D(target.x - P.x, target.y - P.y, 0);
    dt = (Txy * D) / (g * g * s);
    return 0;
}

bool KvXYTlFh::IsSatisfied()
{
    const double dx = P.x - target.x;
    const double dy = P.y - target.y;
    lastDistSquared = dx * dx + dy * dy;
    return lastDistSquared < tolSquared;
}
