/*
 * Measures an elliptical arc and turns it into chords, knots, polyline bulges and area terms.
 * Lengths on a circular arc are radius times sweep; for other arcs they come from the base class
 * or are refused with a status. Results leave through reference and pointer arguments or a sink,
 * and the return value is the status. The crossing count, the box and the area are added to, so
 * the caller must initialise them before the first curve of a loop.
 */
#include "curvelib/KvCZSz.h"
#include "curvelib/KvFS.h"
#include "curvelib/KvFw.h"
#include "curvelib/KvFxYl.h"
#include "curvelib/KvHC.h"
#include "curvelib/KvSx.h"
#include "curvelib/KvSxHs.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvYsQx.h"

#include <cmath>

// N is perpendicular to the ray in XY, so the arc meets the ray's line where N . (P(t) - O) = 0.
// Written out, that is (N . U) cos t + (N . V) sin t + N . (C - O) = 0.
long KvTyQx::UpdateIntercepts(KvSx* ray, int& count)
{
    const Kv3D D = ray->Velocity();
    const Kv3D O = ray->Origin();
    Kv3D N = D;
    N.TurnLeft();
    int solutions = 0;
    double roots[2] = { 0, 0 };
    const long status = SolveTrigEquation1(N * majorAxis, N * minorAxis, N * (centre - O), solutions, roots[0], roots[1]);
    if (status != 0)
        return status;
    // This comes before the tests below, so a touching line is refused even if it touches off the
    // arc or behind the ray's origin.
    if (solutions == 1)
        return 14;
    for (int i = 0; i < solutions; ++i) {
        double t = roots[i];
        if (!pullDomain(t))
            continue;
        Kv3D Q;
        CalcParam(t, Q);
        // Tested before the end check, so an arc end behind the origin does not cause a 14.
        if ((Q - O) * D < -1e-6)
            continue;
        if (std::fabs(t - startAngle) <= 1e-9 || std::fabs(t - endAngle) <= 1e-9)
            return 14;
        ++count;
    }
    return 0;
}

long KvTyQx::linearPart(double t0, double t1, double tol, KvFS* transform, KvHC& sink) const
{
    const double sweep = t1 - t0;
    if (!std::isfinite(sweep))
        return -1;
    const double r = Radius();
    int pieces = 1;
    double step = sweep;
    if (tol <= r && r >= 1e-9) {
        // A chord over the angle theta has the sagitta r (1 - cos(theta / 2)), set equal to tol /
        // 2 here. With r = 1 and tol = 0.02, theta is about 0.283, and a full turn gives
        // trunc(22.2) + 1 = 23 chords.
        const double theta = 2 * std::acos(1 - tol / (2 * r));
        if (theta < 1e-9) {
            pieces = 100;
        } else {
            // Counted in double: a long range would need more chords than an int holds.
            const double count = std::trunc(std::fabs(sweep) / theta) + 1;
            // The negated comparison also catches NaN, which a negative tol produces through acos.
            if (!(count <= 1000000))
                return -1;
            pieces = static_cast<int>(count);
        }
        step = sweep / pieces;
    }
    Kv3D C = centre;
    Kv3D U = majorAxis;
    Kv3D V = minorAxis;
    // Mapping the centre and axes once is enough, since an affine map keeps the form C + cos t U +
    // sin t V. The chord count still comes from the untransformed radius.
    if (transform) {
        transform->DoPoint(centre, C);
        transform->DoToVector(majorAxis, U);
        transform->DoToVector(minorAxis, V);
    }
    double c = 0;
    double s = 0;
    Angles(t0, c, s);
    const double cs = std::cos(step);
    const double sn = std::sin(step);
    int k = 0;
    // A sink that already holds points skips the one at t0, so c and s advance by one step first.
    if (sink.Started()) {
        const double next = c * cs - s * sn;
        s = s * cs + c * sn;
        c = next;
        k = 1;
    }
    for (; k <= pieces; ++k) {
        Kv3D P;
        double angle = t0 + k * step;
        // The last point is computed from t1 itself, so rounding gathered by the recurrence does
        // not reach the end.
        if (k == pieces) {
            angle = t1;
            Angles(t1, c, s);
        }
        P = C + U * c + V * s;
        const long status = sink.Accept(P, angle);
        if (status != 0)
            return status;
        // The angle addition formulas; next holds the new cosine because the sine still needs the
        // old one.
        const double next = c * cs - s * sn;
        s = s * cs + c * sn;
        c = next;
    }
    return 0;
}

long KvTyQx::getExtents(unsigned char, unsigned char skipStart, KvFw& box, KvFS* transform)
{
    KvTyQx copy(centre, majorAxis, minorAxis, startAngle, endAngle);
    if (transform)
        copy.transform(*transform);
    Kv3D P;
    if (!skipStart) {
        // The angles are read from the copy, since transform may shift them while making the axes
        // perpendicular.
        copy.CalcParam(copy.startAngle, P);
        box.Update(P);
    }
    copy.CalcParam(copy.endAngle, P);
    box.Update(P);
    const Kv3D& U = copy.majorAxis;
    const Kv3D& V = copy.minorAxis;
    const bool flatX = std::fabs(U.x) <= 1e-9 && std::fabs(V.x) <= 1e-9;
    const bool flatY = std::fabs(U.y) <= 1e-9 && std::fabs(V.y) <= 1e-9;
    if (flatX || flatY) {
        for (const double t : { 0.0, kQuarterTurn, kHalfTurn, -kQuarterTurn }) {
            copy.CalcParam(t, P);
            box.Update(P);
        }
        return 0;
    }
    // x(t) = C.x + U.x cos t + V.x sin t has its extremes where tan t = V.x / U.x, half a turn
    // apart; y works alike.
    for (const double first : { std::atan2(V.x, U.x), std::atan2(V.y, U.y) }) {
        for (double t : { first, first + kHalfTurn }) {
            if (!copy.pullDomain(t))
                continue;
            copy.CalcParam(t, P);
            box.Update(P);
        }
    }
    return 0;
}

long KvTyQx::Length(double& length) const
{
    double r = 0;
    if (!IsCircular(r))
        return KvQx::Length(length);
    length = std::fabs(endAngle - startAngle) * r;
    return 0;
}

long KvTyQx::GetDist(double t, double& length)
{
    double r = 0;
    if (!IsCircular(r))
        return KvQx::GetDist(t, length);
    length = std::fabs(t - startAngle) * r;
    return 0;
}

long KvTyQx::GetParamAtDist(double length, double& t)
{
    double r = 0;
    if (!IsCircular(r))
        return 14;
    // Not limited to the arc: a length beyond the arc's own gives an angle past endAngle.
    t = length / r + startAngle;
    return 0;
}

long KvTyQx::ArcLengthCopy(double a, double b, KvQx*& out)
{
    double r = 0;
    if (IsCircular(r)) {
        // The map takes lengths 0 to (b - a) r onto angles a to b: for r = 2 over [0, 1.5], length
        // 3 gives 1.5.
        out = new KvYsQx(this, new KvXxHs(0, (b - a) * r, a, b));
        return 0;
    }
    const long status = KvQx::ArcLengthCopy(a, b, out);
    if (status != 0) {
        delete out;
        out = nullptr;
    }
    return status;
}

long KvTyQx::CubicKnots(double tol, KvCZSz*& knots)
{
    knots = nullptr;
    if (std::fabs(tol) <= 1e-9)
        return 2104;
    const double sweep = endAngle - startAngle;
    const double g = sweep * Radius() / (64 * tol);
    double n = std::trunc(g);
    double step = 0;
    // An arc over a quarter turn gets at least two spans, a shorter one at least one, also when a
    // negative tol makes n negative.
    if (sweep > kQuarterTurn) {
        if (n <= 1) {
            n = 2;
            step = sweep / 2;
        } else {
            step = sweep / n;
        }
    } else if (n > 0) {
        step = sweep / n;
    } else {
        n = 1;
        step = sweep;
    }
    const bool periodic = std::fabs(step - kFullTurn) <= 1e-9;
    const double count = periodic ? n : n + 3;
    // Checked while still a double, so a huge or NaN count never reaches the cast.
    if (!(count <= 1640))
        return 2101;
    long status = 0;
    auto* vector = new KvCZSz(3, static_cast<int>(count), status);
    if (status != 0) {
        delete vector;
        return status;
    }
    const int stored = static_cast<int>(count);
    const int clamped = periodic ? 0 : 3;
    // In the non-periodic case the start value fills indices 0 to 3 and the inner knots follow:
    // two spans over [0, 2] store 0, 0, 0, 0, 1, 2.
    for (int i = 0; i < stored; ++i)
        vector->Set(i, startAngle + (i <= clamped ? 0 : (i - clamped) * step));
    vector->Set(stored, endAngle);
    knots = vector;
    return 0;
}

long KvTyQx::GetPolylineEdges(Kv3D* points, double* bulges, int& count)
{
    count = 0;
    CalcParam(startAngle, points[0]);
    bulges[0] = 0;
    double r = 0;
    if (!IsCircular(r))
        return -1;
    const double sweep = endAngle - startAngle;
    if (std::fabs(sweep * r) <= 1e-6)
        return 0;
    double piece = sweep;
    count = 1;
    // The bulge tan(sweep / 4) grows without bound towards a full turn, so such a sweep is split
    // into halves. Each half of a full circle has the bulge tan(pi / 4) = 1. Both arrays need room
    // for two entries.
    if (sweep > 6.2821853071796) {
        count = 2;
        piece = sweep / 2;
    }
    bulges[0] = std::tan(piece / 4);
    // A negative z of U x V means the arc runs clockwise seen from +Z, where bulges are negative.
    if ((majorAxis ^ minorAxis).z < 0)
        bulges[0] = -bulges[0];
    if (count == 2) {
        bulges[1] = bulges[0];
        CalcParam(startAngle + piece, points[1]);
    }
    return 0;
}

long KvTyQx::GetArc(Kv3D* points, double* bulge) const
{
    CalcParam(startAngle, points[0]);
    CalcParam(endAngle, points[1]);
    *bulge = 1e-6;
    double r = 0;
    const double sweep = endAngle - startAngle;
    // A nearly full sweep takes a fixed large bulge instead of the diverging tangent, because
    // there is just one edge to return.
    if (IsCircular(r) && std::fabs(sweep * r) > 1e-6) {
        *bulge = sweep > 6.2821853071796 ? 1999.9998333475166 : std::tan(sweep / 4);
        if ((majorAxis ^ minorAxis).z < 0)
            *bulge = -*bulge;
    }
    return 0;
}

long KvTyQx::updateAI(double& area, Kv3D* normal) const
{
    const KvFxYl N(normal);
    // In P x P' the U x V terms combine to cos^2 + sin^2 = 1, leaving the plain sweep; the C x U
    // and C x V terms integrate to the cosine and sine differences. A unit circle about the origin
    // adds 2 pi, twice its area.
    area += (endAngle - startAngle) * ((majorAxis ^ minorAxis) * N)
        + (std::cos(endAngle) - std::cos(startAngle)) * ((centre ^ majorAxis) * N)
        + (std::sin(endAngle) - std::sin(startAngle)) * ((centre ^ minorAxis) * N);
    return 0;
}
