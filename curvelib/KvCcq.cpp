#include "curvelib/KvCcq.h"

long KvCcq::InitiateCurve(const KvQx*)
{
    return -1;
}

long KvCcq::InitiateNURBS(const KvYtx*)
{
    return -1;
}

long KvCcq::AcceptLine(const KvZx*)
{
    return -1;
}

long KvCcq::AcceptUnboundedLine(const KvZx*)
{
    return -1;
}

long KvCcq::AcceptEllipArc(const KvTyQx*)
{
    return -1;
}

long KvCcq::AcceptEllipse(const KvTyQx*)
{
    return -1;
}

long KvCcq::AcceptNURBS(const KvYtx*)
{
    return -1;
}

long KvCcq::AcceptPolyLine(const KvDyx*)
{
    return -1;
}

long KvCcq::AcceptGap(const KvGAP*)
{
    return -1;
}

long KvCcq::NewShape()
{
    return -1;
}

long KvCcq::NewPath(unsigned char)
{
    return -1;
}

long KvCcq::AcceptCurve(KvQx*, long long)
{
    return -1;
}

long KvCcq::WrapUpPath()
{
    return -1;
}

long KvCcq::WrapUpShape(long long, unsigned char, unsigned char)
{
    return -1;
}
