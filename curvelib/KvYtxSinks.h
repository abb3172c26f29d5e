/*
 * Receives curve points one by one with their parameters and turns the stream into extents, a hit
 * test or stored lists. Two of the sinks refine what samples miss: a turn in x or y starts a
 * Newton search on the derivative, and a chord passing close to the tested point starts a
 * nearest-point search on the curve. Both compare with the previous sample, so points must come in
 * curve order. The public fields are set before the first point and hold the results afterwards.
 */
#pragma once

#include "curvelib/KvDSz.h"
#include "curvelib/KvFS.h"
#include "curvelib/KvFw.h"
#include "curvelib/KvHC.h"
#include "curvelib/KvSxHs.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvYtx.h"

// The real function and the point sinks that a spline's extents, point test and nearest point feed.

// f(t) = D . C'(t): its roots are the extremes of the spline in direction D.
class KvYtxKzYs : public KvSxHs {
public:
    KvYtxKzYs(const KvYtx* curve, const Kv3D& direction)
        : spline(curve)
        , D(direction)
    {
        // Three periods of room on each side let a Newton step cross the seam of a periodic
        // spline; a loop of 0 leaves the domain as it is.
        const double p = curve->loop();
        start = curve->startparam() - 3 * p;
        end = curve->endParam() + 3 * p;
        stepTolerance = 1e-12;
    }
    KvSxHs* Clone() const override { return new KvYtxKzYs(*this); }
    double loop() const override { return spline->loop(); }
    long CalcParam(double t, double& f, double& df) override
    {
        Kv3D d[3];
        const long status = spline->CalcParam(t, 2, d);
        f = D * d[1];
        df = D * d[2];
        return status;
    }
    using KvSxHs::CalcParam;

    // Borrowed: clones share this pointer, so the spline must outlive them.
    const KvYtx* spline;
    Kv3D D;
};

// Tight extents: every sample, and the exact extreme between samples where x or y turns.
class KvYtxKzHc : public KvHC {
public:
    long Accept(const Kv3D& P, double t) override
    {
        // Samples are added as they come, whereas a point found by Turn is computed on the spline
        // itself and goes through the transform.
        box->Update(P);
        Turn(P.x, previousX, previousDx, first, t);
        Turn(P.y, previousY, previousDy, second, t);
        return 0;
    }
    bool Started() override { return false; }

    const KvYtx* spline = nullptr;
    // The directions searched when a sample's x or y turns. They are multiplied with the spline's
    // own derivative, so under a transform they must be given in the spline's space.
    Kv3D first { 1, 0, 0 };
    Kv3D second { 0, 1, 0 };
    KvFS* transform = nullptr;
    KvFw* box = nullptr;
    double previousX = 0;
    double previousDx = 0;
    double previousY = 0;
    double previousDy = 0;

private:
    void Turn(double value, double& previous, double& previousDelta, const Kv3D& direction, double t)
    {
        const double delta = value - previous;
        // Values 1, 3, 2 give differences 2 and -1; the negative product shows an extreme near the
        // last samples. previousDelta starts at 0, so the first sample cannot trigger a search.
        if (delta * previousDelta < 0) {
            KvYtxKzYs f(spline, direction);
            double root = t;
            // The search domain is wider than the spline's, so the root has to be pulled back
            // before it is used.
            if (f.NewtonRaphson(t, root) == 0 && spline->pullDomain(root)) {
                Kv3D X;
                if (spline->CalcParam(root, X) == 0)
                    box->Update(X, transform);
            }
        }
        previous = value;
        previousDelta = delta;
    }
};

// Point test: stops (14) at a sample or a chord's Newton foot within tol.
class KvCsHc : public KvHC {
public:
    long Accept(const Kv3D& Q, double t) override
    {
        if ((Q - P) * (Q - P) < tolSquared) {
            found = 1;
            return 14;
        }
        if (!noPrevious) {
            const Kv3D e = Q - previous;
            const Kv3D f = P - previous;
            const double ee = e * e;
            // Too short a chord gives no usable direction and would make the division below
            // unstable.
            if (ee > 1e-9) {
                const double r = (e * f) / ee;
                const Kv3D g = f - e * r;
                // The limit on the chord is wider than the one on the curve, because the curve may
                // bulge away from its chord towards P.
                if (r > 0 && r < 1 && g * g < 2 * tolSquared) {
                    Kv3D foot;
                    double u = 0;
                    double sq = 0;
                    // The search starts at the parameter interpolated along the chord: between 2
                    // and 4 with r = 0.25, that is 2.5.
                    if (curve->clacBack(P, (1 - r) * previousT + r * t, foot, u, sq, 1e-9) == 0 && sq < tolSquared) {
                        found = 1;
                        return 14;
                    }
                }
            }
        }
        previous = Q;
        previousT = t;
        noPrevious = 0;
        return 0;
    }

    Kv3D P;
    double tolSquared = 0;
    Kv3D previous;
    double previousT = 0;
    unsigned char found = 0;
    // While this is 1, previous and previousT hold no sample and no chord is tested.
    unsigned char noPrevious = 1;
    const KvQx* curve = nullptr;
};

// Collects the samples.
class Kv4DSz : public KvHC {
public:
    long Accept(const Kv3D& P, double t) override
    {
        // Both lists grow together, so entry i of one belongs to entry i of the other.
        points.Add(P);
        params.Add(t);
        return 0;
    }
    KvDSz points;
    KvSxXz params;
};

