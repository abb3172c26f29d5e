/*
 * Samples a spline interval by interval and turns the samples into crossings with a line. The walk
 * passes homogeneous points in ascending parameter order to ProbeAt, which tests the chord from
 * the previous sample, refines a hit and hands the line parameter to ProcessOneIntercept.
 * previousT carries the last parameter from call to call, so the order of the samples matters.
 */
#include "curvelib/KvTcz.h"
#include "curvelib/KvCZSz.h"
#include "curvelib/KvQxPair.h"
#include "curvelib/KvYtx.h"
#include "curvelib/KvZx.h"

#include <algorithm>

long KvTcz::linear()
{
    const KvCZSz& knots = *spline->knots;
    const int p = spline->Degree();
    const int n = knots.count;
    const int last = spline->loop() != 0.0 ? n + 1 : n;
    double lastKnot = knots.Knot(0);
    const auto probe = [this](double t) {
        Kv3D Pw;
        double w = 1;
        const long status = spline->calcHomogeneous(t, Pw, w);
        return status != 0 ? status : ProbeAt(Pw, w, t, nullptr);
    };
    for (int j = 1; j <= last; ++j) {
        const double t0 = knots.Knot(j - 1);
        const double t1 = j == last ? std::min(knots.Knot(j), spline->endParam()) : knots.Knot(j);
        if (!(t1 > t0))
            continue;
        // Degree 3 on [0, 1] samples 0, 1/9 and so on up to 8/9; the interval's end is left to the
        // next interval or the final probe.
        const double h = (t1 - t0) / (3 * p);
        for (int k = 0; k < 3 * p; ++k) {
            const long status = probe(t0 + k * h);
            if (status != 0)
                return status;
        }
        lastKnot = t1;
    }
    return probe(lastKnot);
}

KvYtxLj::KvYtxLj(const KvYtx* curve, KvZx* line, long& status)
    : KvTcz(curve)
    , KvLj(line, status)
{
}

long KvYtxLj::ProbeAt(const Kv3D& Pw, double w, double t, unsigned char*)
{
    const Kv3D P = spline->Rational() ? Pw / w : Pw;
    double s = 0;
    double u = 0;
    long result = 0;
    if (FindIntercept(P, s, u)) {
        double s2 = 0;
        double t2 = 0;
        // u weighs the previous sample: u = 0.25 between parameters 2 and 4 starts the refinement
        // at 3.5. Status 14 drops the crossing and the walk goes on.
        const long hit = Intersect(curve, const_cast<KvYtx*>(spline), s, u * previousT + (1 - u) * t, s2, t2, 0);
        if (hit == 0)
            result = ProcessOneIntercept(s2);
        else if (hit != 14)
            result = hit;
    }
    previousT = t;
    return result;
}

long KvYtxLjJsq::ProcessOneIntercept(double s)
{
    if (!(s > 1e-9))
        return 0;
    int index = -1;
    // A value below the stored ones gives index -1, so it is inserted at slot 0.
    if (Search(s, 1e-9, index))
        return 0;
    return Insert(s, index + 1);
}

KvZjLj::KvZjLj(const KvYtx* spline, KvZx* line, long& status, double* nearP, double* farP, double* nearN,
    double* farN, unsigned char keep)
    : KvYtxLj(spline, line, status)
    , nearPos(nearP)
    , farPos(farP)
    , nearNeg(nearN)
    , farNeg(farN)
    , keepZero(keep)
{
}

long KvZjLj::ProcessOneIntercept(double s)
{
    UpdateNearAndFar(s, keepZero, nearPos, farPos, nearNeg, farNeg);
    return 0;
}
