#pragma once

#include "curvelib/Kv3D.h"

class KvQx;

// Newton scheme on one curve: each step replaces the curve by its local model (point, tangent line or
// osculating circle, as GetCurveGeometry gives it), solves the model problem and turns the motion into
// a parameter step. The curve is borrowed.
class KvQxJj {
public:
    explicit KvQxJj(const KvQx* c);
    virtual ~KvQxJj() = default;

    void init();
    // At most 21 rounds from t0; a point model, a singular model or a step beyond the period (or 100
    // domain lengths) ends them. 14 when t ends outside the domain, else the status of the rounds.
    long Solve(double t0);

    const KvQx* curve = nullptr;
    double t = 0;
    double dt = 0;
    Kv3D P;
    Kv3D T;
    double s = 0;
    Kv3D C;
    double r = 0;
    unsigned char singular = 0;

protected:
    // The base sets dt = 0 and answers 14.
    virtual long xzLine();
    virtual long xzArc();
    virtual bool IsSatisfied();
};

// The foot of the perpendicular from target onto the curve.
class KvTlFh : public KvQxJj {
public:
    // tolSquared: the squared distance at which the search stops.
    KvTlFh(const KvQx* c, Kv3D target, double tolSquared);

    Kv3D target;
    double tolSquared;
    double lastDistSquared = 1e30;

protected:
    long xzLine() override;
    long xzArc() override;
    bool IsSatisfied() override;
};

// The same in x and y only.
class KvXYTlFh : public KvTlFh {
public:
    KvXYTlFh(const KvQx* c, Kv3D target, double tolSquared);

protected:
    long xzLine() override;
    bool IsSatisfied() override;
};
