#include "curvelib/KvFzQx.h"

#include "curvelib/KvQxPair.h"

#include <cmath>

KvFzQx::KvFzQx(const KvFzQx& other)
    : KvQx(other)
    , breaks(other.breaks)
    , start(other.start)
    , end(other.end)
{
    path = other.path;
}

KvFzQx::KvFzQx(KvXlLj* from, int first, int last, long& status)
{
    status = 0;
    for (int i = first; i <= last && status == 0; ++i) {
        KvQx* curve = from->Curve(i);
        if (!curve) {
            status = -1;
            break;
        }
        status = Add(curve, i == 0 ? from->startParam : curve->startparam(), curve->endParam());
    }
}

KvQx* KvFzQx::Clone() const
{
    return new KvFzQx(*this);
}

int KvFzQx::SegmentOf(double t) const
{
    return FindSpan(t) + 1;
}

long KvFzQx::CalcParam(double t, Kv3D& P) const
{
    if (path.count == 0)
        return -1;
    if (t < start) {
        if (!isclosed())
            return -1;
        t += end;
    }
    if (t > end) {
        if (!isclosed())
            return -1;
        t -= end;
    }
    const int j = SegmentOf(t);
    const KvQx* piece = Segment(j);
    return piece->CalcParam(t - Begin(j) + piece->startparam(), P);
}

long KvFzQx::CalcParam(double t, Kv3D& P, Kv3D& D) const
{
    if (path.count == 0)
        return -1;
    if (isclosed()) {
        if (t < start)
            t += end;
        if (t > end)
            t -= end;
    }
    int j = SegmentOf(t);
    if (t < start)
        j = 0;
    else if (t > end)
        j = path.count - 1;
    const KvQx* piece = Segment(j);
    return piece->CalcParam(t - Begin(j) + piece->startparam(), P, D);
}

long KvFzQx::GetStartPoint(Kv3D& point) const
{
    return path.count == 0 ? -1 : Segment(0)->GetStartPoint(point);
}

long KvFzQx::GetEndPoint(Kv3D& point) const
{
    return path.count == 0 ? -1 : Segment(path.count - 1)->GetEndPoint(point);
}

long KvFzQx::Add(KvQx* curve, double a, double b)
{
    if (!curve->pullDomain(a) || !curve->pullDomain(b))
        return -1;
    KvQx* copy = curve->Clone();
    if (!copy)
        return -1;
    // A curve that cannot be restricted is only taken when it already spans [a, b]: otherwise the
    // composite axis would no longer match the segment.
    const long restricted = copy->SetDomain(a, b);
    if (restricted != 0
        && !(std::fabs(copy->startparam() - a) <= 1e-9 && std::fabs(copy->endParam() - b) <= 1e-9)) {
        delete copy;
        return restricted;
    }
    const long status = path.Add(copy, 1);
    if (status != 0) {
        delete copy;
        return status;
    }
    if (path.count > 1)
        breaks.Add(end);
    end += copy->endParam() - copy->startparam();
    return 0;
}

long KvFzQx::GetSegmentDomain(int i, double& from, double& to) const
{
    from = Begin(i);
    to = i + 1 < path.count ? breaks[i] : end;
    return 0;
}

int KvFzQx::FindSpan(double x) const
{
    if (breaks.count == 0 || x < breaks[0])
        return -1;
    int i = 0;
    while (i + 1 < breaks.count && breaks[i + 1] <= x)
        ++i;
    return i;
}

long KvFzQx::SegmentToCurve(int seg, double u, double& t) const
{
    if (seg < 1 || seg > breaks.count + 1 || seg > path.count)
        return -1;
    t = u - Segment(seg - 1)->startparam() + Begin(seg - 1);
    return 0;
}

long KvFzQx::CurveToSegment(double t, int& seg, double& u) const
{
    if (path.count == 0)
        return -1;
    const int j = SegmentOf(t);
    seg = j + 1;
    u = t - Begin(j) + Segment(j)->startparam();
    return 0;
}

long KvFzQx::Reverse()
{
    const long status = path.Reverse();
    if (status != 0)
        return status;
    breaks.RemoveAll();
    double at = start;
    for (int i = 0; i + 1 < path.count; ++i) {
        at += Segment(i)->endParam() - Segment(i)->startparam();
        breaks.Add(at);
    }
    SetExtents(nullptr);
    return 0;
}

long KvFzQx::transform(KvBianH& t)
{
    const long status = path.transform(&t);
    SetExtents(nullptr);
    return status;
}

long KvFzQx::TransformCopy(KvBianH& t, KvQx*& out) const
{
    out = Clone();
    if (!out)
        return -1;
    const long status = out->transform(t);
    if (status != 0) {
        delete out;
        out = nullptr;
    }
    return status;
}

long KvFzQx::clacBack(const Kv3D& P, double seed, Kv3D& foot, double& t, double& distance) const
{
    distance = 1e30;
    for (int j = 0; j < path.count; ++j) {
        const KvQx* piece = Segment(j);
        double from = 0;
        double to = 0;
        GetSegmentDomain(j, from, to);
        double u = piece->startparam();
        if (seed > to)
            u = piece->endParam();
        else if (seed >= from)
            u = seed - from + piece->startparam();
        Kv3D at;
        double tu = 0;
        double d = 0;
        if (piece->clacBack(P, u, at, tu, d, 1e-9) == 0 && d < distance) {
            distance = d;
            foot = at;
            t = tu - piece->startparam() + from;
        }
    }
    return 0;
}

long KvFzQx::clacBack(Kv3D P, Kv3D& nearest, double& t, double& dist, double tol, double excluded) const
{
    dist = 1e30;
    for (int j = 0; j < path.count; ++j) {
        Kv3D at;
        double tu = 0;
        double d = 0;
        if (Segment(j)->clacBack(P, at, tu, d, tol, excluded) == 0 && d < dist) {
            dist = d;
            nearest = at;
            SegmentToCurve(j + 1, tu, t);
        }
    }
    return 0;
}

bool KvFzQx::pointTest(const Kv3D& P, const Kv3X& dir, double tol, double& t)
{
    for (int j = 0; j < path.count; ++j) {
        double u = 0;
        if (Segment(j)->pointTest(P, dir, tol, u)) {
            SegmentToCurve(j + 1, u, t);
            return true;
        }
    }
    return false;
}

long KvFzQx::SelfIntersect(KvSxXz& params, double tol)
{
    params.RemoveAll();
    for (int i = 0; i < path.count; ++i) {
        for (int k = i + 1; k < path.count; ++k) {
            KvQx* first = Segment(i);
            KvQx* second = Segment(k);
            KvSxXz us;
            KvSxXz vs;
            if (Intersect(first, second, us, vs, tol) != 0 || us.count != vs.count)
                continue;
            for (int m = 0; m < us.count; ++m) {
                if (std::fabs(us[m] - first->endParam()) <= tol && std::fabs(vs[m] - second->startparam()) <= tol)
                    continue;
                double t = 0;
                int at = 0;
                SegmentToCurve(i + 1, us[m], t);
                params.AddSort(t, 1e-6, at);
                SegmentToCurve(k + 1, vs[m], t);
                params.AddSort(t, 1e-6, at);
            }
        }
    }
    return params.count == 0 ? -1 : 0;
}

KvQx* KvFzQx::ProjectTo(const KvPm& plane, const Kv3X* direction, bool to2D) const
{
    if (path.count == 0)
        return nullptr;
    KvXlLj projected;
    for (int j = 0; j < path.count; ++j) {
        KvQx* piece = Segment(j)->ProjectTo(plane, direction, to2D);
        if (!piece)
            return nullptr;
        projected.Add(piece, 1);
    }
    // The first projected segment keeps its own start.
    projected.startParam = projected.Curve(0)->startparam();
    long status = 0;
    auto* result = new KvFzQx(&projected, 0, projected.count - 1, status);
    if (status != 0) {
        delete result;
        return nullptr;
    }
    return result;
}
