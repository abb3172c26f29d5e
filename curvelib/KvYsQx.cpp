/*
 * Evaluates a curve through a parameter function: t is mapped to u, then the base curve is
 * evaluated at u. Both parts are needed, and evaluation answers 2100 without them.
 */
#include "curvelib/KvYsQx.h"
#include "curvelib/KvSxHs.h"

KvYsQx::KvYsQx(KvQx* curve, KvSxHs* function)
    : baseCurve(curve)
    , parameterMap(function)
{
}

// Both copies point to the same base curve, which must outlive them; only the function is cloned.
KvYsQx::KvYsQx(const KvYsQx& other)
    : KvQx()
    , baseCurve(other.baseCurve)
    , parameterMap(other.parameterMap ? other.parameterMap->Clone() : nullptr)
{
}

KvYsQx::~KvYsQx()
{
    // The base curve is borrowed and so is not deleted.
    delete parameterMap;
}

KvQx* KvYsQx::Clone() const
{
    return new KvYsQx(*this);
}

double KvYsQx::startparam() const
{
    return parameterMap ? parameterMap->start : 0.0;
}

double KvYsQx::endParam() const
{
    return parameterMap ? parameterMap->end : 0.0;
}

long KvYsQx::CalcParam(double t, Kv3D& P) const
{
    if (!baseCurve || !parameterMap)
        return 2100;
    double u = 0;
    const long status = parameterMap->CalcParam(t, u);
    if (status != 0)
        return status;
    return baseCurve->CalcParam(u, P);
}

bool KvYsQx::flat() const
{
    return baseCurve && baseCurve->flat();
}

long KvYsQx::CalcParam(double t, Kv3D& P, Kv3D& D) const
{
    if (!baseCurve || !parameterMap)
        return 2100;
    double u = 0;
    double du = 0;
    const long status = parameterMap->CalcParam(t, u, du);
    if (status != 0)
        return status;
    const long result = baseCurve->CalcParam(u, P, D);
    // With du = 2, a base derivative of (3, 0, 0) becomes (6, 0, 0).
    D *= du;
    return result;
}
