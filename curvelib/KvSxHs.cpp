#include "curvelib/KvSxHs.h"

#include <cfloat>
#include <cmath>

long KvSxHs::CalcParam(double, double&)
{
    return -1;
}

long KvSxHs::CalcParam(double, double&, double&)
{
    return -1;
}

void KvSxHs::WrapUp(double& x, double period) const
{
    const double rest = std::fmod(start - x, std::fabs(period));
    x = rest == 0.0 ? start : start + std::fabs(period) - rest;
}

void KvSxHs::WrapDown(double& x, double period) const
{
    const double rest = std::fmod(x - end, std::fabs(period));
    x = rest == 0.0 ? end : end - std::fabs(period) + rest;
}

long KvSxHs::NewtonRaphson(double x0, double& x)
{
    x = x0;
    double f = DBL_MAX;
    double df = 1.0;
    unsigned char lowClamped = 0;
    unsigned char highClamped = 0;
    for (int i = 1; i <= maxIterations; ++i) {
        const long status = CalcParam(x, f, df);
        if (status != 0)
            return status;
        if (!std::isfinite(f) || !std::isfinite(df))
            return 14;
        if (std::fabs(f) <= stepTolerance || std::fabs(df) <= 1e-9)
            break;
        const double step = -f / df;
        if (std::fabs(step) <= stepTolerance)
            break;
        x += step;
        if (!std::isfinite(x))
            return 14;
        // Clamped at the same end twice in a row: x keeps the iterate outside the domain.
        if (Clip(x, lowClamped, highClamped) != 0)
            break;
    }
    return std::fabs(f) <= valueTolerance ? 0 : 14;
}

int KvSxHs::Clip(double& x, unsigned char& lowClamped, unsigned char& highClamped)
{
    if (x < start - 1e-9) {
        const double period = loop();
        if (period != 0.0) {
            WrapUp(x, period);
            return 0;
        }
        if (lowClamped)
            return 1;
        lowClamped = 1;
        x = start;
    } else {
        lowClamped = 0;
    }
    if (x > end + 1e-9) {
        const double period = loop();
        if (period != 0.0) {
            WrapDown(x, period);
            return 0;
        }
        if (highClamped)
            return 1;
        highClamped = 1;
        x = end;
        return 0;
    }
    highClamped = 0;
    return 0;
}

KvXxHs::KvXxHs()
{
    end = 1.0;
}

KvXxHs::KvXxHs(double s, double e, double sv, double ev)
    : startValue(sv)
    , endValue(ev)
{
    start = s;
    end = e;
}

KvSxHs* KvXxHs::Clone() const
{
    return new KvXxHs(*this);
}

long KvXxHs::CalcParam(double x, double& value)
{
    double derivative = 0.0;
    return CalcParam(x, value, derivative);
}

long KvXxHs::CalcParam(double x, double& value, double& derivative)
{
    const double d = end - start;
    if (std::fabs(d) <= 1e-9) {
        value = startValue;
        derivative = 0.0;
        return -1;
    }
    value = ((x - start) * endValue + (end - x) * startValue) / d;
    derivative = (endValue - startValue) / d;
    return 0;
}

long SolveQuadratic(double a, double b, double c, double& root1, double& root2)
{
    const double disc = b * b - a * c;
    if (disc < 0)
        return 14;
    const double h = std::sqrt(disc);
    const double q = b > 0 ? -b - h : h - b;
    if (q == 0.0) {
        // b = 0 and a c = 0: without a, no equation is left to solve; with it, c is 0 and 0 is a double root.
        if (a == 0.0)
            return 14;
        root1 = root2 = 0.0;
        return 0;
    }
    if (std::fabs(a) < 1e-15 * std::fabs(q)) {
        if (std::fabs(b) < 1e-15 * std::fabs(c))
            return 14;
        root1 = root2 = -c / (2 * b);
        return 0;
    }
    root2 = q / a;
    root1 = c / q;
    return 0;
}

long SolveTrigEquation1(double p, double q, double c, int& count, double& t1, double& t2)
{
    count = 0;
    const double r = std::sqrt(p * p + q * q);
    if (std::fabs(r) <= 1e-9)
        return -1;
    const double phi = std::atan2(q, p);
    t1 = phi;
    const double k = -c / r;
    if (std::fabs(k) > 1.000000001)
        return 0;
    count = 1;
    if (k > 0.999999999)
        return 0;
    if (k < -0.999999999) {
        t1 = phi + 3.1415926535898;
        return 0;
    }
    count = 2;
    const double d = std::acos(k);
    t2 = phi + d;
    t1 = phi - d;
    return 0;
}
