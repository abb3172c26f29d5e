#include "curvelib/KvFzQx.h"

KvFzQx::KvFzQx(const KvFzQx& other)
    : KvQx(other)
    , start(other.start)
    , end(other.end)
    , breaks(other.breaks)
    , closed(other.closed)
{
    for (int i = 0; i < other.segments.count; ++i)
        segments.Add(other.Segment(i)->Clone());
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
    if (segments.count == 0)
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
    if (segments.count == 0)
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
        j = segments.count - 1;
    const KvQx* piece = Segment(j);
    return piece->CalcParam(t - Begin(j) + piece->startparam(), P, D);
}

long KvFzQx::GetStartPoint(Kv3D& point) const
{
    return segments.count == 0 ? -1 : Segment(0)->GetStartPoint(point);
}

long KvFzQx::GetEndPoint(Kv3D& point) const
{
    return segments.count == 0 ? -1 : Segment(segments.count - 1)->GetEndPoint(point);
}

long KvFzQx::Add(KvQx* curve, double a, double b)
{
    if (!curve->pullDomain(a) || !curve->pullDomain(b))
        return -1;
    KvQx* copy = curve->Clone();
    if (!copy)
        return -1;
    copy->SetDomain(a, b);
    const long status = segments.Add(copy);
    if (status != 0) {
        delete copy;
        return status;
    }
    if (segments.count > 1)
        breaks.Add(end);
    end += copy->endParam() - copy->startparam();
    return 0;
}

long KvFzQx::GetSegmentDomain(int i, double& from, double& to) const
{
    from = Begin(i);
    to = i + 1 < segments.count ? breaks[i] : end;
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
    if (seg < 1 || seg > breaks.count + 1 || seg > segments.count)
        return -1;
    t = u - Segment(seg - 1)->startparam() + Begin(seg - 1);
    return 0;
}

long KvFzQx::CurveToSegment(double t, int& seg, double& u) const
{
    if (segments.count == 0)
        return -1;
    const int j = SegmentOf(t);
    seg = j + 1;
    u = t - Begin(j) + Segment(j)->startparam();
    return 0;
}

long KvFzQx::Reverse()
{
    for (int i = 0; i < segments.count; ++i) {
        const long status = Segment(i)->Reverse();
        if (status != 0)
            return status;
    }
    segments.Reverse();
    breaks.RemoveAll();
    double at = start;
    for (int i = 0; i + 1 < segments.count; ++i) {
        at += Segment(i)->endParam() - Segment(i)->startparam();
        breaks.Add(at);
    }
    SetExtents(nullptr);
    return 0;
}

long KvFzQx::transform(KvBianH& t)
{
    for (int i = 0; i < segments.count; ++i) {
        const long status = Segment(i)->transform(t);
        if (status != 0)
            return status;
    }
    SetExtents(nullptr);
    return 0;
}
