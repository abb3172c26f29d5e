#include "curvelib/DorozOffset.h"

#include "curvelib/KvEnds.h"
#include "curvelib/KvFw.h"
#include "curvelib/KvQxPair.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvUndX.h"
#include "curvelib/KvXlLj.h"
#include "curvelib/KvZx.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kTwoPi = 6.283185307179586;

bool IsArc(const KvQx* c)
{
    return c && c->Type() == 4;
}

// A segment as its unbounded line with the same parameters, an arc as its full ellipse.
std::unique_ptr<KvQx> Extension(const KvQx* c)
{
    if (IsArc(c)) {
        const auto* arc = static_cast<const KvTyQx*>(c);
        return std::make_unique<KvTyQx>(arc->centre, arc->majorAxis, arc->minorAxis, 0, kTwoPi);
    }
    const Kv3D a = StartPointOf(c);
    return std::make_unique<KvUndX>(a, EndPointOf(c) - a);
}

// Cur's end to p and next's start to q, the arcs' parameters first brought next to their domains.
void Join(KvQx* cur, KvQx* next, double p, double q)
{
    if (!std::isfinite(p) || !std::isfinite(q))
        return;
    if (IsArc(cur))
        while (p < cur->startparam())
            p += kTwoPi;
    if (IsArc(next))
        while (next->endParam() < q)
            q -= kTwoPi;
    cur->ResetEnd(p);
    next->ResetStart(q);
}

} // namespace

bool DorozOffset::areCoincident(KvQx* a, KvQx* b)
{
    if (!a || !b)
        return false;
    if (a->Type() == 0 && b->Type() == 0) {
        const Kv3D a0 = StartPointOf(a);
        const Kv3D a1 = EndPointOf(a);
        const Kv3D b0 = StartPointOf(b);
        const Kv3D b1 = EndPointOf(b);
        Kv3D u = a1 - a0;
        Kv3D v = b1 - b0;
        if (Pointdist(a0, a1) < 1e-6 || Pointdist(b0, b1) < 1e-6)
            return true;
        u.Unitize();
        v.Unitize();
        if (std::fabs(u * v - 1) > 1e-6)
            return false;
        if (Pointdist(a1, b0) > 1e-6) {
            const Kv3D middle = (a1 + b0) * 0.5;
            static_cast<KvZx*>(a)->SetEndPoint(middle);
            static_cast<KvZx*>(b)->SetStartPoint(middle);
        }
        return true;
    }
    if (IsArc(a) && IsArc(b)) {
        const auto* p = static_cast<const KvTyQx*>(a);
        const auto* q = static_cast<const KvTyQx*>(b);
        double ra = 0;
        double rb = 0;
        return p->IsCircular(ra) && q->IsCircular(rb) && p->centre == q->centre && std::fabs(ra - rb) <= 1e-9;
    }
    return false;
}

long DorozOffset::trim_or_extend(IntType type, bool, KvQx* cur, KvQx* next, bool& dropCur, bool& dropNext)
{
    if (type != kEndToStart)
        return -1;
    return trim_or_extend(cur, next, dropCur, dropNext);
}

long DorozOffset::trim_or_extend(KvQx* cur, KvQx* next, bool& dropCur, bool& dropNext)
{
    dropCur = false;
    dropNext = false;
    const std::unique_ptr<KvQx> a = Extension(cur);
    const std::unique_ptr<KvQx> b = Extension(next);
    KvSxXz P;
    KvSxXz Q;
    if (a->GetExtents().Overlap(b->GetExtents(), false)) {
        const long status = Intersect(a.get(), b.get(), P, Q, 1e-9);
        if (status != 0)
            return status;
    }
    const double cs = cur->startparam();
    const double ce = cur->endParam();
    const double ns = next->startparam();
    const double ne = next->endParam();
    if (P.count == 1 && Q.count == 1) {
        double p = P[0];
        double q = Q[0];
        if (IsArc(next) && std::fabs(q - kTwoPi) <= 5e-6)
            q = 0;
        if (cs < p && ne > q) {
            Join(cur, next, p, q);
            return 0;
        }
        dropCur = cs >= p;
        dropNext = ne <= q;
        return 0;
    }
    if (P.count == 2 && Q.count == 2) {
        bool valid[2];
        for (int k = 0; k < 2; ++k)
            valid[k] = P[k] > cs - 1e-6 && P[k] < ce + 1e-6 && Q[k] > ns - 1e-6 && Q[k] < ne + 1e-6;
        int k = 0;
        if (valid[0] != valid[1])
            k = valid[0] ? 0 : 1;
        else
            k = std::fabs(P[0] - ce) < std::fabs(P[1] - ce) ? 0 : 1;
        const double p = P[k];
        const double q = Q[k];
        if (p > 0 && q < kTwoPi) {
            Join(cur, next, p, q);
            return 0;
        }
        dropCur = p <= 0;
        dropNext = q >= kTwoPi;
        return 0;
    }
    return -1;
}

KvQx* DorozOffset::ConstructCuspOffset(KvQx* cur, KvQx* next, double signedDistance)
{
    if (!cur || !next || (!IsArc(cur) && !IsArc(next)))
        return nullptr;
    Kv3D P;
    Kv3D T;
    Kv3D Q;
    Kv3D U;
    if (cur->CalcParam(cur->endParam(), P, T) != 0 || next->CalcParam(next->startparam(), Q, U) != 0)
        return nullptr;
    if (T * U >= 0)
        return nullptr;
    long status = 0;
    auto arc = std::make_unique<KvTyQx>(P, T, Q, std::fabs(signedDistance), status);
    if (status != 0)
        return nullptr;
    if (Pointdist(StartPointOf(arc.get()), P) > 1e-6 || Pointdist(EndPointOf(arc.get()), Q) > 1e-6
        || arc->endParam() - arc->startparam() > KvTyQx::kHalfTurn)
        return nullptr;
    return arc.release();
}

long DorozOffset::JoinOffsets(KvXlLj* input, KvXlLj* offsets, double d, KvXlLj*& joined, std::vector<int>& drops)
{
    const int n = offsets->count;
    auto result = std::make_unique<KvXlLj>();
    // The input curve each joined curve came from; -1 for the cusp arcs.
    std::vector<int> origin;
    const auto append = [&](KvQx* curve, int from) {
        result->Add(curve, 1);
        origin.push_back(from);
    };
    // Each offset curve is appended once, after the joins at both its ends; a curve whose next
    // neighbour was dropped is tried once more against the curve after it.
    int cur = 0;
    int next = 1;
    bool carried = false;
    while (next < n) {
        KvQx* C = offsets->Curve(cur);
        KvQx* N = offsets->Curve(next);
        if (areCoincident(C, N)) {
            append(C->Clone(), cur);
            cur = next++;
            carried = false;
            continue;
        }
        bool dropCur = false;
        bool dropNext = false;
        if (trim_or_extend(C, N, dropCur, dropNext) != 0) {
            KvQx* cusp = ConstructCuspOffset(C, N, d);
            if (!cusp)
                return kNoCusp;
            append(C->Clone(), cur);
            append(cusp, -1);
            cur = next++;
            carried = false;
            continue;
        }
        if (dropCur)
            drops.push_back(cur);
        if (dropNext)
            drops.push_back(next);
        if (dropNext && !dropCur && !carried) {
            carried = true;
            ++next;
            continue;
        }
        if (!dropCur)
            append(C->Clone(), cur);
        cur = dropNext ? next + 1 : next;
        next = cur + 1;
        carried = false;
    }
    if (cur < n)
        append(offsets->Curve(cur)->Clone(), cur);

    if ((input->flags & KvXlLj::kClosed) && result->count > 1) {
        KvQx* last = result->Curve(result->count - 1);
        KvQx* first = result->Curve(0);
        if (!areCoincident(last, first)) {
            bool dropLast = false;
            bool dropFirst = false;
            if (trim_or_extend(last, first, dropLast, dropFirst) != 0) {
                KvQx* cusp = ConstructCuspOffset(last, first, d);
                if (!cusp)
                    return kNoCusp;
                append(cusp, -1);
            } else {
                // The input curves whose offsets lie beyond the closing joint.
                if (dropLast && origin.back() >= 0)
                    drops.push_back(origin.back());
                if (dropFirst && origin.front() >= 0)
                    drops.push_back(origin.front());
            }
        }
        result->SetProperty(KvXlLj::kClosed, 1);
    }
    joined = result.release();
    return 0;
}

void DorozOffset::FixupPath(KvXlLj*& path)
{
    if (!path || path->count <= 1)
        return;
    const auto apart = [](const Kv3D& a, const Kv3D& b) {
        return std::fabs(a.x - b.x) >= 1e-6 || std::fabs(a.y - b.y) >= 1e-6 || std::fabs(a.z - b.z) >= 1e-6;
    };
    for (int i = path->count - 1; i >= 1; --i) {
        const Kv3D end = EndPointOf(path->Curve(i - 1));
        const Kv3D start = StartPointOf(path->Curve(i));
        if (apart(end, start))
            path->Insert(new KvZx(end, start), i);
    }
    if (path->flags & KvXlLj::kClosed) {
        const Kv3D end = EndPointOf(path->Curve(path->count - 1));
        const Kv3D start = StartPointOf(path->Curve(0));
        if (apart(end, start))
            path->Add(new KvZx(end, start), 1);
    }
}

IntType DorozOffset::get_IntType(KvQx* a, KvQx* b)
{
    const Kv3D a0 = StartPointOf(a);
    const Kv3D a1 = EndPointOf(a);
    const Kv3D b0 = StartPointOf(b);
    const Kv3D b1 = EndPointOf(b);
    if (Pointdist(a0, b0) < 1e-6)
        return kStartToStart;
    if (Pointdist(a1, b0) < 1e-6)
        return kEndToStart;
    if (Pointdist(a0, b1) < 1e-6)
        return kStartToEnd;
    if (Pointdist(a1, b1) < 1e-6)
        return kEndToEnd;
    return kUnconnected;
}

long DorozOffset::AlignCurves(KvXlLj*& path)
{
    const auto align = [](KvQx* a, KvQx* b) -> long {
        const IntType type = get_IntType(a, b);
        if (type == kUnconnected)
            return -1;
        if (type == kStartToStart || type == kStartToEnd)
            return a->Reverse();
        return 0;
    };
    for (int i = 0; i + 1 < path->count; ++i) {
        const long status = align(path->Curve(i), path->Curve(i + 1));
        if (status != 0)
            return status;
    }
    if (!(path->flags & KvXlLj::kClosed) || path->count == 0)
        return 0;
    KvQx* last = path->Curve(path->count - 1);
    KvQx* first = path->Curve(0);
    const long status = align(last, first);
    if (status != 0)
        return status;
    return get_IntType(last, first) == kEndToStart ? 0 : -1;
}

void DorozOffset::AdjustStart(KvQx* curve, double& t)
{
    if (IsArc(curve) && std::isfinite(t))
        while (curve->endParam() < t)
            t -= kTwoPi;
}

void DorozOffset::AdjustEnd(KvQx* curve, double& t)
{
    if (IsArc(curve) && std::isfinite(t))
        while (t < curve->startparam())
            t += kTwoPi;
}

long DorozOffset::AdjustAndResetStart(KvQx* curve, double& t)
{
    AdjustStart(curve, t);
    return curve->ResetStart(t);
}

long DorozOffset::AdjustAndResetEnd(KvQx* curve, double& t)
{
    AdjustEnd(curve, t);
    return curve->ResetEnd(t);
}
