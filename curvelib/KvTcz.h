#pragma once

#include "curvelib/KvLj.h"
#include "curvelib/KvSxXz.h"

class KvYtx;

// Prober: walks a spline's knot intervals at 3p samples each (and the walk's last knot), handing each
// homogeneous sample to ProbeAt; a non-zero answer ends the walk with it.
class KvTcz {
public:
    explicit KvTcz(const KvYtx* curve)
        : spline(curve)
    {
    }
    virtual ~KvTcz() = default;
    virtual long ProbeAt(const Kv3D& Pw, double w, double t, unsigned char* stop) = 0;
    long linear();

    const KvYtx* spline;
    double previousT = 0;
};

// Finds where the spline's chords cross a ray or line and refines each crossing by Newton on the
// curve pair; each refined line parameter goes to ProcessOneIntercept.
class KvYtxLj : public KvTcz, public KvLj {
public:
    KvYtxLj(const KvYtx* curve, KvZx* line, long& status);
    long ProbeAt(const Kv3D& Pw, double w, double t, unsigned char* stop) override;
    virtual long ProcessOneIntercept(double s) = 0;
};

// The distinct ray parameters above 1e-9, sorted.
class KvYtxLjJsq : public KvYtxLj, public KvSxXz {
public:
    using KvYtxLj::KvYtxLj;
    long ProcessOneIntercept(double s) override;
};

// The nearest and farthest line parameters on both sides of the origin.
class KvZjLj : public KvYtxLj {
public:
    KvZjLj(const KvYtx* curve, KvZx* line, long& status, double* nearPos, double* farPos, double* nearNeg,
        double* farNeg, unsigned char keepZero);
    long ProcessOneIntercept(double s) override;

    double* nearPos;
    double* farPos;
    double* nearNeg;
    double* farNeg;
    unsigned char keepZero;
};
