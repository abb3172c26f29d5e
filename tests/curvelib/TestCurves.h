#pragma once

// Analytic curves for the curve library's tests: closed-form points and derivatives, and a count of
// evaluations.

#include "curvelib/KvQx.h"

#include <cmath>

namespace testcurves {

constexpr double kTwoPi = 6.283185307179586476925;

// A curve given by its point and derivatives up to the second at t (D[0..2]).
class AnalyticCurve : public KvQx {
public:
    AnalyticCurve(double start, double end, double period)
        : m_start(start)
        , m_end(end)
        , m_period(period)
    {
    }

    double startparam() const override { return m_start; }
    double endParam() const override { return m_end; }
    double loop() const override { return m_period; }

    long CalcParam(double t, Kv3D& P) const override
    {
        Kv3D D[3];
        const long status = CalcParam(t, 2, D);
        P = D[0];
        return status;
    }
    long CalcParam(double t, Kv3D& P, Kv3D& D1) const override
    {
        Kv3D D[3];
        const long status = CalcParam(t, 2, D);
        P = D[0];
        D1 = D[1];
        return status;
    }
    long CalcParam(double t, int n, Kv3D* D) const override
    {
        ++evaluations;
        if (failFrom <= evaluations)
            return 77;
        Kv3D all[3];
        Evaluate(t, all);
        for (int k = 0; k <= n && k < 3; ++k)
            D[k] = all[k];
        return 0;
    }
    long CalcParam(double t, Kv3D& P, Kv3D& T, double& k, double* speed, Kv3D* normal) const override
    {
        return KvQx::CalcParam(t, P, T, k, speed, normal);
    }
    using KvQx::CalcParam;

    mutable int evaluations = 0;
    // Evaluations from this count on fail with 77.
    int failFrom = 1 << 30;

protected:
    virtual void Evaluate(double t, Kv3D* D) const = 0;

    double m_start;
    double m_end;
    double m_period;
};

// Circle or arc about centre, counter-clockwise for a positive radius, parameter the angle. A full
// turn is periodic.
class Arc : public AnalyticCurve {
public:
    Arc(const Kv3D& centre, double radius, double start, double end)
        : AnalyticCurve(start, end, std::fabs(end - start - kTwoPi) < 1e-12 ? kTwoPi : 0.0)
        , m_centre(centre)
        , m_radius(radius)
    {
    }
    KvQx* Clone() const override { return new Arc(*this); }

protected:
    void Evaluate(double t, Kv3D* D) const override
    {
        const double c = std::cos(t);
        const double s = std::sin(t);
        D[0] = m_centre + Kv3D(c, s, 0) * m_radius;
        D[1] = Kv3D(-s, c, 0) * m_radius;
        D[2] = Kv3D(-c, -s, 0) * m_radius;
    }

private:
    Kv3D m_centre;
    double m_radius;
};

// The full circle of radius r about the origin.
inline Arc Circle(double r)
{
    return Arc(Kv3D(), r, 0, kTwoPi);
}

// (3t, t^3 - t^2, 0) on [0, 2]: a cubic polynomial curve.
class Cubic : public AnalyticCurve {
public:
    Cubic()
        : AnalyticCurve(0, 2, 0)
    {
    }
    KvQx* Clone() const override { return new Cubic(*this); }

protected:
    void Evaluate(double t, Kv3D* D) const override
    {
        D[0] = { 3 * t, t * t * t - t * t, 0 };
        D[1] = { 3, 3 * t * t - 2 * t, 0 };
        D[2] = { 0, 6 * t - 2, 0 };
    }
};

// The straight segment from a to b on [0, 1].
class Segment : public AnalyticCurve {
public:
    Segment(const Kv3D& a, const Kv3D& b)
        : AnalyticCurve(0, 1, 0)
        , m_a(a)
        , m_b(b)
    {
    }
    KvQx* Clone() const override { return new Segment(*this); }

protected:
    void Evaluate(double t, Kv3D* D) const override
    {
        D[0] = m_a + (m_b - m_a) * t;
        D[1] = m_b - m_a;
        D[2] = Kv3D();
    }

private:
    Kv3D m_a;
    Kv3D m_b;
};

// (t^2 s, 0, 0) on [-1, 1]: stationary at 0 (its second derivative vanishes too when s is 0).
class Stationary : public AnalyticCurve {
public:
    explicit Stationary(double s)
        : AnalyticCurve(-1, 1, 0)
        , m_s(s)
    {
    }
    KvQx* Clone() const override { return new Stationary(*this); }

protected:
    void Evaluate(double t, Kv3D* D) const override
    {
        D[0] = { m_s * t * t, 0, 0 };
        D[1] = { 2 * m_s * t, 0, 0 };
        D[2] = { 2 * m_s, 0, 0 };
    }

private:
    double m_s;
};

} // namespace testcurves
