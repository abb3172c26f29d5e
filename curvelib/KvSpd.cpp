#include "curvelib/KvSpd.h"
#include "curvelib/KvQx.h"

#include <cmath>

KvSpd::KvSpd(const KvQx* curve)
    : m_curve(curve)
{
    start = curve->startparam();
    end = curve->endParam();
}

long KvSpd::CalcParam(double t, double& value)
{
    Kv3D P;
    Kv3D D;
    const long status = m_curve->CalcParam(t, P, D);
    if (status != 0)
        return status;
    value = std::sqrt(D * D);
    return 0;
}

long KvSpd::EvaluateInverse(double t, double& value) const
{
    Kv3D P;
    Kv3D D;
    const long status = m_curve->CalcParam(t, P, D);
    if (status != 0)
        return status;
    const double speed = std::sqrt(D * D);
    if (speed <= 1e-9)
        return -1;
    value = 1.0 / speed;
    return 0;
}
