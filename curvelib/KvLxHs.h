#pragma once

#include "curvelib/KvSxHs.h"

class KvSxXz;
class KvYtx;

// The monotone real function through samples (x(i), y(i)) with slopes s(i): a degree-1 rational spline
// in homogeneous form (value N, weight W), the value N / W, linear-fractional between each sample and
// the next midpoint. It owns its curve.
class KvLxHs : public KvSxHs {
public:
    KvLxHs() = default;
    // 2100 for fewer than two samples, fewer values or slopes than samples, a first slope within 1e-9
    // of 0, or data not strictly increasing in x and moving with the slopes (all of one sign); the
    // function then has no curve.
    KvLxHs(const KvSxXz& xs, const KvSxXz& ys, const KvSxXz& slopes, long& status);
    KvLxHs(const KvLxHs&) = delete;
    KvLxHs& operator=(const KvLxHs&) = delete;
    ~KvLxHs() override;

    // Null when the curve cannot be copied.
    KvSxHs* Clone() const override;
    // x clamped into the domain; 1 (value left) where the weight is within 1e-9 of 0.
    long CalcParam(double x, double& value) override;
    // Not clamped; 2104 where the weight is within 1e-9 of 0.
    long CalcParam(double x, double& value, double& derivative) override;

    KvYtx* curve = nullptr;
};
