#pragma once

#include "curvelib/Kv3D.h"
#include "curvelib/KvJhDx.h"

class Kv3X;
class KvBianH;
class KvSx;

// Surface of the curve library. The base answers that it does not handle a call: -1, false, null.
class KvSufe : public KvJhDx {
public:
    virtual KvSufe* Clone() const = 0;
    virtual int Type() const = 0;
    virtual long transform(KvBianH& t);
    // A transformed copy owned by the caller, null on failure.
    virtual long TransformCopy(KvBianH& t, KvSufe*& out) const;
    // The surface point of parameters (u, v).
    virtual long CalcParam(double u, double v, Kv3D& p) const;
    // The nearest surface point of p and p's surface coordinates.
    virtual long closedPoint(Kv3D p, Kv3D& foot, double& u, double& v, double& w) const;
    // Whether the ray's line meets the surface, and how far from its start.
    virtual bool pointTest(const KvSx& ray, double& distance) const;
    // p projected along direction onto the surface, in surface coordinates when inPlane.
    virtual long ProjectPoint(const Kv3D& p, const Kv3X& direction, Kv3D& out, bool inPlane) const;
    virtual long ProjectVector(const Kv3X& v, const Kv3X& direction, Kv3X& out, bool inPlane) const;
    virtual bool equal(const KvSufe& other) const;
    virtual double distTo(const Kv3D& p) const;
};
