#pragma once

#include "curvelib/Kv3D.h"
#include "curvelib/KvSxHs.h"

class KvQx;

// f(t) = ((C(t) - Q) x C'(t)).z, zero where the tangent passes through Q, with f' = ((C(t) - Q) x
// C''(t)).z; periodic with the curve.
class KvJdDQx : public KvSxHs {
public:
    KvJdDQx(const KvQx* curve, const Kv3D& point);

    KvSxHs* Clone() const override { return new KvJdDQx(*this); }
    double loop() const override;
    long CalcParam(double t, double& value, double& derivative) override;
    using KvSxHs::CalcParam;

    Kv3D Q;

private:
    const KvQx* m_curve;
};
