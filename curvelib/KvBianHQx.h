#pragma once

#include "curvelib/KvQx.h"

// A curve seen through a transform. Both the curve and the transform are borrowed: their owner keeps
// them alive while the wrapper (or any copy of it) is used. Derivative forms and everything else are
// the base's, working through the point evaluation.
class KvBianHQx : public KvQx {
public:
    KvBianHQx() = default;
    // status 0, or 2100 with both pointers null when curve is null.
    KvBianHQx(const KvQx* curve, KvBianH* transform, long& status);

    // Shares the curve and the transform; null without a curve.
    KvQx* Clone() const override;
    double startparam() const override;
    double endParam() const override;
    double loop() const override;
    // The transform's image of the curve's point.
    long CalcParam(double t, Kv3D& P) const override;
    using KvQx::CalcParam;
    int Type() const override { return 8; }
    bool flat() const override;

    const KvQx* baseCurve = nullptr;
    KvBianH* transformation = nullptr;
};
