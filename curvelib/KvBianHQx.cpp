/*
 * Presents a curve through a transform: range, period and flatness are passed on from the base
 * curve, and only evaluated points go through the transformation.
 */
#include "curvelib/KvBianHQx.h"
#include "curvelib/KvBianH.h"

KvBianHQx::KvBianHQx(const KvQx* curve, KvBianH* transform, long& status)
{
    // Both members stay null here, so later calls take their no-curve branches.
    if (!curve) {
        status = 2100;
        return;
    }
    baseCurve = curve;
    transformation = transform;
    status = 0;
}

KvQx* KvBianHQx::Clone() const
{
    if (!baseCurve)
        return nullptr;
    long status = 0;
    return new KvBianHQx(baseCurve, transformation, status);
}

double KvBianHQx::startparam() const
{
    return baseCurve ? baseCurve->startparam() : 0.0;
}

double KvBianHQx::endParam() const
{
    return baseCurve ? baseCurve->endParam() : 0.0;
}

double KvBianHQx::loop() const
{
    return baseCurve ? baseCurve->loop() : 0.0;
}

long KvBianHQx::CalcParam(double t, Kv3D& P) const
{
    if (!baseCurve)
        return 2100;
    // Evaluating into a local leaves P untouched when the base curve fails.
    Kv3D q;
    const long status = baseCurve->CalcParam(t, q);
    if (status != 0)
        return status;
    if (transformation)
        transformation->DoPoint(q, P);
    else
        P = q;
    return 0;
}

bool KvBianHQx::flat() const
{
    return baseCurve && baseCurve->flat();
}
