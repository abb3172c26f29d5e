#include "curvelib/KvJj.h"

#include "curvelib/KvQx.h"
#include "curvelib/KvZzJjCurve.h"
#include "curvelib/KvZzJjPath.h"

#include <cmath>

namespace {

constexpr double kHalfTurn = 3.1415926535898;
constexpr double kAngleTol = 3e-4;

KvQx* firstCurve(const KvZzJjPath* path)
{
    return path->Count() > 0 ? path->Curve(0)->curve : nullptr;
}

KvQx* lastCurve(const KvZzJjPath* path)
{
    return path->Count() > 0 ? path->Curve(path->Count() - 1)->curve : nullptr;
}

long unitDirection(const KvQx* curve, double t, Kv3D& d)
{
    Kv3D P;
    const long status = curve->CalcParam(t, P, d);
    return status != 0 ? status : d.Unitize();
}

} // namespace

long Get3Directions(const KvQx* in, const KvQx* a, const KvQx* b, Kv3D& dIn, Kv3D& dA, Kv3D& dB)
{
    long status = unitDirection(in, in->endParam(), dIn);
    if (status == 0 && a)
        status = unitDirection(a, a->startparam(), dA);
    if (status == 0 && b)
        status = unitDirection(b, b->startparam(), dB);
    return status;
}

bool SharperLeftTurn(const KvQx* in, const KvQx* a, const KvQx* b)
{
    if (!in || !a || !b)
        return false;
    Kv3D dIn;
    Kv3D dA;
    Kv3D dB;
    if (Get3Directions(in, a, b, dIn, dA, dB) != 0)
        return false;
    double alpha = 0;
    double beta = 0;
    if (Angle(dIn, dA, alpha) != 0 || Angle(dIn, dB, beta) != 0)
        return false;
    // Going straight back is the sharpest left turn.
    if (std::fabs(alpha + kHalfTurn) <= kAngleTol)
        alpha = kHalfTurn;
    if (std::fabs(beta + kHalfTurn) <= kAngleTol)
        beta = kHalfTurn;
    bool answer = false;
    if (std::fabs(alpha - beta) > kAngleTol) {
        answer = alpha < beta;
    } else {
        double ka = 0;
        double kb = 0;
        if (a->GetCurvature(a->startparam(), ka, nullptr) != 0 || b->GetCurvature(b->startparam(), kb, nullptr) != 0)
            return false;
        answer = kb > ka;
    }
    if (answer && std::fabs(beta - kHalfTurn) <= kAngleTol) {
        double kIn = 0;
        double kb = 0;
        if (in->GetCurvature(in->endParam(), kIn, nullptr) == 0 && b->GetCurvature(b->startparam(), kb, nullptr) == 0)
            answer = -kIn > kb;
    }
    return answer;
}

KvJj::KvJj(const Kv3D& p)
    : point(p)
{
}

long KvJj::Add(KvZzJjPath* path)
{
    const long status = KvXlLjLb::Add(path);
    if (status == 0)
        path->startJunction = this;
    return status;
}

void KvJj::Remove(KvZzJjPath* path)
{
    if (Take(path))
        path->Unlink();
}

bool KvJj::Forward(KvZzJjPath*& incoming, KvZzJjPath*& next)
{
    next = nullptr;
    if (!incoming) {
        next = count > 0 ? Path(0) : nullptr;
    } else {
        for (int i = 0; i < count; ++i) {
            KvZzJjPath* candidate = Path(i);
            if (candidate == incoming->twin)
                continue;
            if (!next || SharperLeftTurn(lastCurve(incoming), firstCurve(next), firstCurve(candidate)))
                next = candidate;
        }
    }
    if (!next || !incoming)
        return false;
    KvZzJjPath* former = next->previous;
    if (former && former->next == next)
        former->next = nullptr;
    next->LinkTo(incoming);
    if (former) {
        incoming = former;
        return true;
    }
    return false;
}

KvJj* KvJj::BackTrack(KvZzJjPath*& path)
{
    Purge();
    if (!path)
        return nullptr;
    KvZzJjPath* back = path->previous;
    KvJj* start = path->startJunction;
    if (start)
        start->Remove(path);
    path->Unlink();
    delete path;
    path = back;
    return start;
}

long KvJj::Extend(KvZzJjPath* path)
{
    const KvQx* end = lastCurve(path);
    if (!end)
        return 14;
    double endCurvature = 0;
    const bool haveEndCurvature = end->GetCurvature(end->endParam(), endCurvature, nullptr) == 0;
    KvZzJjPath* best = nullptr;
    double bestCos = 0;
    double bestBend = 0;
    for (int i = 0; i < count; ++i) {
        KvZzJjPath* candidate = Path(i);
        if (candidate == path->twin || (candidate->state != 0 && candidate->state != 1))
            continue;
        const KvQx* start = firstCurve(candidate);
        Kv3D dIn;
        Kv3D dOut;
        Kv3D unused;
        double cosine = 0;
        double curvature = 0;
        if (!start || Get3Directions(end, start, nullptr, dIn, dOut, unused) != 0 || CosAngle(dIn, dOut, cosine) != 0
            || !haveEndCurvature || start->GetCurvature(start->startparam(), curvature, nullptr) != 0)
            continue;
        const double bend = std::fabs(curvature - endCurvature);
        // The straighter continuation, or of two as straight the one that bends alike.
        if (!best || cosine > bestCos + kAngleTol || (std::fabs(cosine - bestCos) <= kAngleTol && bend < bestBend)) {
            best = candidate;
            bestCos = cosine;
            bestBend = bend;
        }
    }
    return best ? path->Extend(best) : 14;
}

long KvJj::YieldPaths(KvXlLjLb& out)
{
    while (count > 0) {
        KvZzJjPath* path = Path(count - 1);
        KvJhDxSz::Remove(count - 1);
        if (path->state != 1 && path->state != 2) {
            delete path;
            continue;
        }
        path->StrikeOut();
        const long status = out.Add(path);
        if (status != 0) {
            delete path;
            return status;
        }
    }
    return 0;
}
