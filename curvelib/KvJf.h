#pragma once

#include "curvelib/Kv3D.h"
#include "curvelib/KvSxHs.h"

class KvQx;

// The area integrand (C(t) x C'(t)) . N of a curve (the curve is not owned).
class KvJf : public KvSxHs {
public:
    KvJf(const KvQx* curve, const Kv3D& normal = Kv3D(0, 0, 1));

    KvSxHs* Clone() const override { return new KvJf(*this); }
    long CalcParam(double t, double& value) override;
    using KvSxHs::CalcParam;

    Kv3D N;

private:
    const KvQx* m_curve;
};
