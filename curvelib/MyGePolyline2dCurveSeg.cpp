#include "curvelib/MyGePolyline2dCurveSeg.h"

#include "curvelib/KvQx.h"

MyGePolyline2dCurveSeg::MyGePolyline2dCurveSeg(KvQx* curve, bool reversed)
    : curve(curve)
    , reversed(reversed)
{
}

MyGePolyline2dCurveSeg::~MyGePolyline2dCurveSeg()
{
    delete curve;
}

double MyGePolyline2dCurveSeg::endParam() const
{
    return curve->endParam() - curve->startparam();
}

double MyGePolyline2dCurveSeg::ToCurve(double t) const
{
    return reversed ? curve->endParam() - t : curve->startparam() + t;
}

double MyGePolyline2dCurveSeg::FromCurve(double u) const
{
    const double local = u - curve->startparam();
    return reversed ? endParam() - local : local;
}

long MyGePolyline2dCurveSeg::CalcParam(double t, Kv3D& P) const
{
    return curve->CalcParam(ToCurve(t), P);
}

long MyGePolyline2dCurveSeg::CalcParam(double t, Kv3D& P, Kv3D& D) const
{
    const long status = curve->CalcParam(ToCurve(t), P, D);
    if (status == 0 && reversed)
        D = -D;
    return status;
}

long MyGePolyline2dCurveSeg::clacBack(Kv3D P, Kv3D& nearest, double& t, double& dist, double tol, double excluded) const
{
    double u = 0;
    const long status = curve->clacBack(P, nearest, u, dist, tol, excluded);
    if (status == 0)
        t = FromCurve(u);
    return status;
}

long MyGePolyline2dCurveSeg::GetDist(double t, double& length) const
{
    const long status = curve->GetDist(ToCurve(t), length);
    if (status != 0 || !reversed)
        return status;
    double total = 0;
    const long measured = curve->Length(total);
    if (measured != 0)
        return measured;
    length = total - length;
    return 0;
}

long MyGePolyline2dCurveSeg::Length(double& length) const
{
    return curve->Length(length);
}

long MyGePolyline2dCurveSeg::GetParamAtDist(double length, double& t) const
{
    if (reversed) {
        double total = 0;
        const long measured = curve->Length(total);
        if (measured != 0)
            return measured;
        length = total - length;
    }
    double u = 0;
    const long status = curve->GetParamAtDist(length, u);
    if (status == 0)
        t = FromCurve(u);
    return status;
}
