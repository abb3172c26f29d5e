#pragma once

#include "curvelib/Kv3D.h"

class KvQx;

// One segment of a bulge polyline with a local parameter running from 0 at its first vertex to its
// span at its second: the library curve's parameter shifted to 0, or run backwards when the curve
// goes from the second vertex to the first. It owns the curve.
class MyGePolyline2dCurveSeg {
public:
    MyGePolyline2dCurveSeg(KvQx* curve, bool reversed);
    MyGePolyline2dCurveSeg(const MyGePolyline2dCurveSeg&) = delete;
    MyGePolyline2dCurveSeg& operator=(const MyGePolyline2dCurveSeg&) = delete;
    virtual ~MyGePolyline2dCurveSeg();

    virtual double startparam() const { return 0.0; }
    // The span: the curve's parameter length.
    virtual double endParam() const;
    virtual long CalcParam(double t, Kv3D& P) const;
    // The derivative along the local parameter.
    virtual long CalcParam(double t, Kv3D& P, Kv3D& D) const;
    virtual long clacBack(Kv3D P, Kv3D& nearest, double& t, double& dist, double tol, double excluded) const;
    // The length from the first vertex to t.
    virtual long GetDist(double t, double& length) const;
    virtual long Length(double& length) const;
    virtual long GetParamAtDist(double length, double& t) const;

    KvQx* curve;
    bool reversed;

private:
    double ToCurve(double t) const;
    double FromCurve(double u) const;
};
