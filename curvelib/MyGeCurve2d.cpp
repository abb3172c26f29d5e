#include "curvelib/MyGeCurve2d.h"

#include "curvelib/DorozHelp.h"
#include "curvelib/KvQx.h"

MyGeCurve2d::MyGeCurve2d(KvQx* curve, bool ownsCurve)
    : curve(curve)
    , ownsCurve(ownsCurve)
{
}

MyGeCurve2d::~MyGeCurve2d()
{
    if (ownsCurve)
        delete curve;
}

namespace {

Kv3D In(const TbGePoint2d& p)
{
    return Kv3D(p.x, p.y, 0);
}

TbGePoint2d Out(const Kv3D& p)
{
    return TbGePoint2d(p.x, p.y);
}

void SetBounds(TbGeInterval& interval, double lower, double upper)
{
    interval.lowerBound = lower;
    interval.upperBound = upper;
    interval.boundedBelow = true;
    interval.boundedAbove = true;
}

} // namespace

void MyGeCurve2d::getInterval(TbGeInterval& interval) const
{
    if (!curve) {
        SetBounds(interval, 0, 1);
        return;
    }
    SetBounds(interval, curve->startparam(), curve->endParam());
}

void MyGeCurve2d::getInterval(TbGeInterval& interval, TbGePoint2d& start, TbGePoint2d& end) const
{
    getInterval(interval);
    if (!curve)
        return;
    Kv3D a;
    Kv3D b;
    curve->GetStartPoint(a);
    curve->GetEndPoint(b);
    start = Out(a);
    end = Out(b);
}

TbGePoint2d MyGeCurve2d::evalPoint(double t, bool& ok) const
{
    ok = false;
    if (!curve)
        return TbGePoint2d::kOrigin;
    Kv3D P;
    ok = curve->CalcParam(t, P) == 0;
    return ok ? Out(P) : TbGePoint2d(0, 0);
}

double MyGeCurve2d::paramOf(const TbGePoint2d& point, bool& ok, const TbGeTol&) const
{
    ok = false;
    if (!curve)
        return 0;
    Kv3D nearest;
    double t = 0;
    double distance = 0;
    ok = curve->clacBack(In(point), nearest, t, distance, 1e-9, 1e30) == 0;
    return t;
}

double MyGeCurve2d::distanceTo(const TbGePoint2d& point, bool& ok, const TbGeTol&) const
{
    ok = false;
    if (!curve)
        return 0;
    Kv3D nearest;
    double t = 0;
    double distance = 0;
    if (curve->clacBack(In(point), nearest, t, distance, 1e-9, 1e30) != 0)
        return distance;
    double length = 0;
    ok = curve->GetDist(t, length) == 0;
    return length;
}

double MyGeCurve2d::paramOfDis(double length, bool& ok) const
{
    ok = false;
    if (!curve)
        return 0;
    double t = 0;
    ok = curve->GetParamAtDist(length, t) == 0;
    return t;
}

double MyGeCurve2d::distanceOfParam(double t, bool& ok) const
{
    ok = false;
    if (!curve)
        return 0;
    double length = 0;
    ok = curve->GetDist(t, length) == 0;
    return length;
}

TbGeVector2d MyGeCurve2d::getFirstDeriv(double t, bool& ok) const
{
    ok = false;
    if (!curve)
        return TbGeVector2d::kIdentity;
    Kv3D P;
    Kv3D D;
    ok = curve->CalcParam(t, P, D) == 0;
    return ok ? TbGeVector2d(D.x, D.y) : TbGeVector2d(0, 0);
}

TbGePoint2d MyGeCurve2d::closestPointTo(const TbGePoint2d& point, bool& ok, const TbGeTol&) const
{
    ok = false;
    if (!curve)
        return TbGePoint2d::kOrigin;
    Kv3D nearest;
    double t = 0;
    double distance = 0;
    ok = curve->closedPoint(In(point), nearest, t, distance, 0) == 0;
    return ok ? Out(nearest) : TbGePoint2d(0, 0);
}

bool MyGeCurve2d::hasStartPoint(TbGePoint2d& point) const
{
    Kv3D P;
    if (!curve || curve->GetStartPoint(P) != 0)
        return false;
    point = Out(P);
    return true;
}

bool MyGeCurve2d::hasEndPoint(TbGePoint2d& point) const
{
    Kv3D P;
    if (!curve || curve->GetEndPoint(P) != 0)
        return false;
    point = Out(P);
    return true;
}

void MyGeCurve2d::transformBy(const TbGeMatrix2d& m)
{
    if (!curve)
        return;
    KvFS f = DorozHelp::TbGeMatrix2dToCTransform(m);
    curve->transform(f);
}

long MyGeCurve2d::getSamplePoints(double approxEps, TbArray<TbGePoint3d>& points, TbArray<double>& params) const
{
    return curve ? DorozHelp::GetSamplePoints(curve, approxEps, points, params) : 0;
}

long MyGeCurve2d::getSamplePoints(
    double fromParam, double toParam, double approxEps, TbArray<TbGePoint3d>& points, TbArray<double>& params) const
{
    return curve ? DorozHelp::GetSamplePoints(curve, approxEps, fromParam, toParam, points, params) : 0;
}
