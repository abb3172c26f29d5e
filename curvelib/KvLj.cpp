/*
 * Finds where a walked sequence of points passes from one side of a line to the other.
 * FindIntercept compares each point's signed offset with the previous one, so points must come in
 * walking order; the derived probes decide what to keep of a crossing.
 */
#include "curvelib/KvLj.h"
#include "curvelib/KvQx.h"
#include "curvelib/KvZx.h"

#include <cmath>

KvLj::KvLj(KvZx* probed, long& status)
    : curve(probed)
{
    const Kv3D v = probed->Velocity();
    n = v;
    n.TurnLeft();
    c = probed->Origin() * n;
    vv = v * v;
    // Must be checked before probing, since FindIntercept divides by vv.
    status = vv < 1e-9 ? 2103 : 0;
}

bool KvLj::FindIntercept(const Kv3D& point, double& t, double& w)
{
    const double s = n * point - c;
    bool found = false;
    t = 0;
    w = 0;
    // A point on the carrier gives a product of 0 both on arrival and on leaving.
    if (!first && s * sPrevious < 0) {
        const double g = std::fabs(s) + std::fabs(sPrevious);
        double wPrevious = 0.5;
        double wCurrent = 0.5;
        if (std::fabs(g) > 1e-9) {
            // Each end is weighted by the other's offset: offsets -3 then 1 give weights 0.25 and
            // 0.75, favouring the nearer point.
            wPrevious = std::fabs(s) / g;
            wCurrent = std::fabs(sPrevious) / g;
        }
        const Kv3D X = previous * wPrevious + point * wCurrent;
        const Kv3D v = curve->Velocity();
        t = (v * X - v * curve->Origin()) / vv;
        w = wPrevious;
        found = true;
    }
    previous = point;
    sPrevious = s;
    first = 0;
    return found;
}

KvZjDxLj::KvZjDxLj(KvZx* line, long& status, const KvDyx* walked, double* nearA, double* farA, double* nearB,
    double* farB, unsigned char keep)
    : KvDyxLj(line, status)
    , polyline(walked)
    , nearAfter(nearA)
    , farAfter(farA)
    , nearBefore(nearB)
    , farBefore(farB)
    , keepZero(keep)
{
}

long KvZjDxLj::ProcessOneIntercept(double t, double)
{
    UpdateNearAndFar(t, keepZero, nearAfter, farAfter, nearBefore, farBefore);
    return 0;
}

KvDyxJsq::KvDyxJsq(KvZx* ray, long& status, const KvDyx* walked)
    : KvDyxLj(ray, status)
    , polyline(walked)
{
}

long KvDyxJsq::ProcessOneIntercept(double t, double w)
{
    if (std::fabs(w) <= 1e-9 || std::fabs(w - 1) <= 1e-9 || t < 1e-9)
        return 0;
    int index = -1;
    if (Search(t, 1e-9, index))
        return 0;
    // index stays -1 for an empty position before the first entry, which makes the insertion go to
    // the front.
    return Insert(t, index + 1);
}
