/*
 * Fits a monotone function through samples with given slopes and evaluates it as a quotient. The
 * constructor turns the samples into a degree-1 spline whose points carry the numerator in x and
 * the weight in y, with one extra point at the middle of each interval. Both CalcParam forms
 * evaluate that curve and divide.
 */
#include "curvelib/KvLxHs.h"
#include "curvelib/KvCZSz.h"
#include "curvelib/KvKzDXz.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvYtx.h"

#include <cmath>

KvLxHs::KvLxHs(const KvSxXz& xs, const KvSxXz& ys, const KvSxXz& slopes, long& status)
{
    const int n = xs.count;
    if (n < 2 || ys.count < n || slopes.count < n) {
        status = 2100;
        return;
    }
    status = 0;
    // For x = 0, 2, 4 the knots are 0, 0, 1, 2, 3, 4, with 5 points.
    auto* knots = new KvCZSz(1, 2 * n - 1, status);
    auto* points = status == 0 ? new KvKzDXz(2 * n - 1, status) : nullptr;
    const auto fail = [&](long code) {
        delete knots;
        delete points;
        status = code;
    };
    if (status != 0) {
        fail(status);
        return;
    }
    if (std::fabs(slopes[0]) <= 1e-9) {
        fail(2100);
        return;
    }
    // The sign of the first slope sets the direction; testing the others against it keeps the
    // ratio under the square root positive.
    const double sigma = slopes[0] > 0 ? 1 : -1;
    knots->Set(0, xs[0]);
    knots->Set(1, xs[0]);
    (*points)[0] = Kv3D(ys[0], 1, 0);
    double wPrevious = 1;
    for (int i = 1; i < n; ++i) {
        const double dx = xs[i] - xs[i - 1];
        const double dy = ys[i] - ys[i - 1];
        if (sigma * slopes[i] < 1e-9 || sigma * dy < 1e-9 || dx < 1e-9) {
            fail(2100);
            return;
        }
        // The last knot closes the vector (its period).
        knots->Set(2 * i + 1, xs[i]);
        // This weight makes the two slopes fit at the samples. From (0, 0) to (1, 1) with slopes 4
        // and 1, w is 2, e is 3 and the middle point is (2, 3), so the value halfway is 2/3.
        const double w = wPrevious * std::sqrt(slopes[i - 1] / slopes[i]);
        (*points)[2 * i] = Kv3D(w * ys[i], w, 0);
        const double e = (slopes[i - 1] * wPrevious + slopes[i] * w) * dx / (2 * dy);
        (*points)[2 * i - 1] = Kv3D(e * (wPrevious * ys[i - 1] + w * ys[i]) / (wPrevious + w), e, 0);
        knots->Set(2 * i, (xs[i - 1] + xs[i]) / 2);
        wPrevious = w;
    }
    // From here on failure deletes only the curve, no longer the knots and points separately.
    curve = new KvYtx(knots, points, nullptr, status);
    if (status != 0) {
        delete curve;
        curve = nullptr;
        return;
    }
    start = curve->startparam();
    end = curve->endParam();
}

KvLxHs::~KvLxHs()
{
    delete curve;
}

KvSxHs* KvLxHs::Clone() const
{
    auto* copy = new KvLxHs;
    // Copied field by field because the copy constructor is deleted.
    copy->start = start;
    copy->end = end;
    copy->valueTolerance = valueTolerance;
    copy->stepTolerance = stepTolerance;
    copy->maxIterations = maxIterations;
    if (curve) {
        copy->curve = static_cast<KvYtx*>(curve->Clone());
        if (!copy->curve) {
            delete copy;
            return nullptr;
        }
    }
    return copy;
}

long KvLxHs::CalcParam(double x, double& value)
{
    if (!curve)
        return 2100;
    if (x < start)
        x = start;
    if (x > end)
        x = end;
    Kv3D P;
    const long status = curve->CalcParam(x, P);
    if (status != 0)
        return status;
    if (std::fabs(P.y) <= 1e-9)
        return 1;
    value = P.x / P.y;
    return 0;
}

long KvLxHs::CalcParam(double x, double& value, double& derivative)
{
    if (!curve)
        return 2100;
    Kv3D P;
    Kv3D D;
    const long status = curve->CalcParam(x, P, D);
    if (status != 0)
        return status;
    if (std::fabs(P.y) <= 1e-9)
        return 2104;
    value = P.x / P.y;
    // The quotient rule with the value already divided out. In the example above, x = 0 has P =
    // (0, 1) and D = (4, 4), which returns the given slope 4.
    derivative = (D.x - value * D.y) / P.y;
    return 0;
}
