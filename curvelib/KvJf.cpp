#include "curvelib/KvJf.h"
#include "curvelib/KvQx.h"

KvJf::KvJf(const KvQx* curve, const Kv3D& normal)
    : N(normal)
    , m_curve(curve)
{
    start = curve->startparam();
    end = curve->endParam();
}

long KvJf::CalcParam(double t, double& value)
{
    Kv3D P;
    Kv3D D;
    const long status = m_curve->CalcParam(t, P, D);
    if (status != 0)
        return status;
    value = (P ^ D) * N;
    return 0;
}
