#include "curvelib/KvJdDQx.h"
#include "curvelib/KvQx.h"

KvJdDQx::KvJdDQx(const KvQx* curve, const Kv3D& point)
    : Q(point)
    , m_curve(curve)
{
    start = curve->startparam();
    end = curve->endParam();
}

double KvJdDQx::loop() const
{
    return m_curve->loop();
}

long KvJdDQx::CalcParam(double t, double& value, double& derivative)
{
    Kv3D D[3];
    const long status = m_curve->CalcParam(t, 2, D);
    if (status != 0)
        return status;
    const Kv3D offset = D[0] - Q;
    value = (offset ^ D[1]).z;
    derivative = (offset ^ D[2]).z;
    return 0;
}
