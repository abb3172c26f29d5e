#pragma once

#include "curvelib/Kv3D.h"
#include "curvelib/KvSxXz.h"

class KvDyx;
class KvZx;

// Intercept probe: fed the points of a sequence in order, it reports each place where the sequence
// strictly crosses the carrier line of a ray or line, with the carrier's parameter there. A point
// exactly on the carrier never makes a crossing. One probe serves one walk.
class KvLj {
public:
    KvLj() = default;
    // status 2103 when the curve's velocity has a squared length below 1e-9.
    KvLj(KvZx* curve, long& status);
    virtual ~KvLj() = default;

    // True when the piece from the previous point to this one crosses the carrier: t is the carrier's
    // parameter of the crossing (no domain test) and w the weight of the previous point in it.
    bool FindIntercept(const Kv3D& point, double& t, double& w);

    KvZx* curve = nullptr;
    // The carrier's normal (its velocity turned left about +Z) and offset: n . P - c is signed.
    Kv3D n;
    double c = 0;
    Kv3D previous;
    double sPrevious = 0;
    double vv = 0;
    unsigned char first = 1;
};

// A probe with a callback per crossing.
class KvDyxLj : public KvLj {
public:
    using KvLj::KvLj;
    virtual long ProcessOneIntercept(double t, double w) = 0;
};

// Keeps the nearest and farthest crossings on both sides of a line's origin (null slots skipped).
class KvZjDxLj : public KvDyxLj {
public:
    KvZjDxLj(KvZx* line, long& status, const KvDyx* polyline, double* nearAfter, double* farAfter,
        double* nearBefore, double* farBefore, unsigned char keepZero);
    long ProcessOneIntercept(double t, double w) override;

    const KvDyx* polyline;
    double* nearAfter;
    double* farAfter;
    double* nearBefore;
    double* farBefore;
    unsigned char keepZero;
};

// Collects the distinct crossings ahead of a ray's origin in its own sorted list; crossings at a
// point of the sequence (w within 1e-9 of 0 or 1), at or behind the origin, or within 1e-9 of one
// held are dropped.
class KvDyxJsq : public KvDyxLj, public KvSxXz {
public:
    KvDyxJsq(KvZx* ray, long& status, const KvDyx* polyline);
    long ProcessOneIntercept(double t, double w) override;

    const KvDyx* polyline;
};
