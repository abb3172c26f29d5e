#include "curvelib/KvGAP.h"
#include "curvelib/KvCcq.h"

KvGAP::KvGAP(const Kv3D& start, const Kv3D& end)
    : KvZx(start, end)
{
}

KvQx* KvGAP::Clone() const
{
    return new KvGAP(*this);
}

long KvGAP::Length(double& length) const
{
    length = 0;
    return 0;
}

long KvGAP::clacBack(Kv3D, Kv3D&, double&, double&, double, double) const
{
    return 14;
}

long KvGAP::linear(double, KvFS* transform, KvHC& sink) const
{
    return EmitPoints(m_p0, 0.0, m_p1, 1.0, transform, sink, true);
}

long KvGAP::linearPart(double t0, double t1, double, KvFS* transform, KvHC& sink) const
{
    return EmitPart(t0, t1, transform, sink, true);
}

long KvGAP::Pack(unsigned char*&) const
{
    return -1;
}

long KvGAP::Persist(KvCcq* sink) const
{
    return sink->AcceptGap(this);
}

bool KvGAP::CoalescedWith(KvQx* next)
{
    return next->Type() == 7 && MergeFollower(next);
}
