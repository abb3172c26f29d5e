#pragma once

#include "curvelib/KvQx.h"

class KvSxHs;

// A curve whose parameter first passes through a real function: the point at t is the base curve's
// point at f(t). The base curve is borrowed; the function is owned. Never periodic.
class KvYsQx : public KvQx {
public:
    KvYsQx() = default;
    // Takes ownership of function.
    KvYsQx(KvQx* curve, KvSxHs* function);
    // The same base curve and a copy of the function; the base part starts empty.
    KvYsQx(const KvYsQx& other);
    KvYsQx& operator=(const KvYsQx&) = delete;
    ~KvYsQx() override;

    KvQx* Clone() const override;
    // The function's domain.
    double startparam() const override;
    double endParam() const override;
    double loop() const override { return 0.0; }
    long CalcParam(double t, Kv3D& P) const override;
    int Type() const override { return 10; }
    bool flat() const override;
    // Point and derivative by the chain rule: the base curve's derivative times the function's.
    long CalcParam(double t, Kv3D& P, Kv3D& D) const override;
    using KvQx::CalcParam;

    KvQx* baseCurve = nullptr;
    KvSxHs* parameterMap = nullptr;
};
