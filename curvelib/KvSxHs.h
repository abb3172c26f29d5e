#pragma once

#include "curvelib/KvJhDx.h"

// Real function of one variable over the domain [start, end], with its own Newton solver and the rule
// that keeps an iterate in the domain: clamped to an end, or wrapped by the period of a periodic
// function (loop() not 0). Evaluations answer a status, 0 for success.
class KvSxHs : public KvJhDx {
public:
    // A new function of the same kind, owned by the caller.
    virtual KvSxHs* Clone() const = 0;
    // The period; 0 for a function that is not periodic.
    virtual double loop() const { return 0.0; }
    // The base evaluates nothing and answers -1.
    virtual long CalcParam(double x, double& value);
    virtual long CalcParam(double x, double& value, double& derivative);

    // Newton steps for a root from x0; x is the last iterate. 0 when the last evaluated value is within
    // valueTolerance of 0; 14 otherwise, also for an iterate, value or derivative that is not finite;
    // or the first failing evaluation's status. An iterate clamped at the same end twice in a row stops.
    long NewtonRaphson(double x0, double& x);
    // Keeps x in the domain by the same rule; 1 when it was to be clamped at the same end twice in a
    // row (x is then left), 0 otherwise.
    int Clip(double& x, unsigned char& lowClamped, unsigned char& highClamped);

    double start = 0.0;
    double end = 0.0;
    double valueTolerance = 1e-9;
    double stepTolerance = 1e-15;
    int maxIterations = 20;

protected:
    // Brings x into [start, start + period) from below, or (end - period, end] from above, in one step
    // whatever its distance.
    void WrapUp(double& x, double period) const;
    void WrapDown(double& x, double period) const;
};

// The linear function from startValue at start to endValue at end (the identity on [0, 1] by default).
class KvXxHs : public KvSxHs {
public:
    KvXxHs();
    KvXxHs(double start, double end, double startValue, double endValue);

    KvSxHs* Clone() const override;
    // -1 with the start value (and derivative 0) for a domain within 1e-9 of empty.
    long CalcParam(double x, double& value) override;
    long CalcParam(double x, double& value, double& derivative) override;

    double startValue = 0.0;
    double endValue = 1.0;
};

// Real roots of a t^2 + 2 b t + c = 0: 0 with both roots, or 14 (outputs left) when there is none or
// the equation is degenerate (a = b = 0).
long SolveQuadratic(double a, double b, double c, double& root1, double& root2);
// Solutions of p cos t + q sin t + c = 0: count 0, 1 (t1) or 2 (t1 < t2 around atan2(q, p)); -1 when
// p and q are both within 1e-9 of 0, else 0.
long SolveTrigEquation1(double p, double q, double c, int& count, double& t1, double& t2);
