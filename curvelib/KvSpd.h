#pragma once

#include "curvelib/Kv3D.h"
#include "curvelib/KvSxHs.h"

class KvQx;

// The speed |C'(t)| of a curve over its domain (the curve is not owned).
class KvSpd : public KvSxHs {
public:
    explicit KvSpd(const KvQx* curve);

    KvSxHs* Clone() const override { return new KvSpd(*this); }
    long CalcParam(double t, double& value) override;
    using KvSxHs::CalcParam;
    // 1 / |C'(t)|; -1 where the speed is at most 1e-9.
    long EvaluateInverse(double t, double& value) const;

private:
    const KvQx* m_curve;
};
