#include "database/entities/KvArcGeometry.h"

#include "foundation/KvBase.h"
#include "foundation/KvT.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeContext.h"
#include "geometry/facade/TbGeInterval.h"

#include <cmath>

double KvArcGeometry::normalizeAngle(double angle)
{
    if (angle > KvBase::k2PI)
        return std::fmod(angle, KvBase::k2PI);
    if (angle < 0.0)
        return KvBase::k2PI + std::fmod(angle, KvBase::k2PI);
    return angle;
}

void KvArcGeometry::counterClockwiseAngles(const TbGeCircArc2d& arc, double& startAngle, double& endAngle)
{
    const double o = arc.refVec().angle();
    if (arc.isClockWise()) {
        startAngle = normalizeAngle(o - arc.endAng());
        endAngle = normalizeAngle(o - arc.startAng());
    } else {
        startAngle = normalizeAngle(o + arc.startAng());
        endAngle = normalizeAngle(o + arc.endAng());
    }
}

double KvArcGeometry::angleAbout(const TbGePoint3d& center, const TbGePoint3d& point)
{
    const TbGeVector3d planar(point.x - center.x, point.y - center.y, 0.0);
    return planar.angleTo(TbGeVector3d::kXAxis, -TbGeVector3d::kZAxis);
}

bool KvArcGeometry::tangentAngles(
    const TbGePoint3d& center, double radius, const TbGePoint3d& last, double& t, double& a)
{
    if (KvT::IsZero(radius, KvBase::kDblEpsilon))
        return false;
    const double d = last.convertXYPlanar2d().distanceTo(center.convertXYPlanar2d());
    if (d < radius)
        return false;
    a = KvT::IsEqual(d, radius, KvBase::kDblEpsilon) ? 0.0 : std::acos(radius / d);
    t = angleAbout(center, last);
    return true;
}

TbGePoint3d KvArcGeometry::pointAt(const TbGePoint3d& center, double radius, double angle)
{
    return TbGePoint3d(center.x + radius * std::cos(angle), center.y + radius * std::sin(angle), 0.0);
}

bool KvArcGeometry::noArcThrough(const TbGePoint3d& p1, const TbGePoint3d& p2, const TbGePoint3d& p3)
{
    const TbGeTol& tol = TbGeContext::gTol;
    if (p1.isEqualTo(p3, tol) || p1.isEqualTo(p2, tol) || p3.isEqualTo(p2, tol))
        return true;
    double dx1 = p1.x - p3.x;
    double dx2 = p1.x - p2.x;
    const bool vertical1 = KvT::IsZero(dx1, KvBase::kDblEpsilon);
    const bool vertical2 = KvT::IsZero(dx2, KvBase::kDblEpsilon);
    if (vertical1 && vertical2)
        return true;
    if (vertical1)
        dx1 = 1e-8;
    if (vertical2)
        dx2 = 1e-8;
    return KvT::IsEqual((p1.y - p3.y) / dx1, (p1.y - p2.y) / dx2, 1.1920928955078125e-6);
}

namespace {

Kcad::ErrorStatus statusOf(bool ok)
{
    return ok ? Kcad::eOk : Kcad::eInvalidInput;
}

} // namespace

Kcad::ErrorStatus KvArcGeometry::startParam(const TbGeCircArc2d& curve, double& param)
{
    TbGeInterval interval;
    curve.getInterval(interval);
    param = interval.lowerBound;
    return Kcad::eOk;
}

Kcad::ErrorStatus KvArcGeometry::endParam(const TbGeCircArc2d& curve, double& param)
{
    TbGeInterval interval;
    curve.getInterval(interval);
    param = interval.upperBound;
    return Kcad::eOk;
}

Kcad::ErrorStatus KvArcGeometry::startPoint(const TbGeCircArc2d& curve, TbGePoint3d& point)
{
    TbGePoint2d found;
    if (!curve.hasStartPoint(found))
        return Kcad::eInvalidInput;
    point.x = found.x;
    point.y = found.y;
    return Kcad::eOk;
}

Kcad::ErrorStatus KvArcGeometry::endPoint(const TbGeCircArc2d& curve, TbGePoint3d& point)
{
    TbGePoint2d found;
    if (!curve.hasEndPoint(found))
        return Kcad::eInvalidInput;
    point.x = found.x;
    point.y = found.y;
    return Kcad::eOk;
}

Kcad::ErrorStatus KvArcGeometry::pointAtParam(const TbGeCircArc2d& curve, double param, TbGePoint3d& point)
{
    bool ok = false;
    point = curve.evalPoint(param, &ok).Point3d();
    return statusOf(ok);
}

Kcad::ErrorStatus KvArcGeometry::paramAtPoint(const TbGeCircArc2d& curve, const TbGePoint3d& point, double& param)
{
    bool ok = false;
    param = curve.paramOf(point.convertXYPlanar2d(), TbGeContext::gTol, &ok);
    return statusOf(ok);
}

Kcad::ErrorStatus KvArcGeometry::firstDeriv(const TbGeCircArc2d& curve, double param, TbGeVector3d& deriv)
{
    bool ok = false;
    const TbGeVector2d d = curve.getFirstDeriv(param, &ok);
    deriv.x = d.x;
    deriv.y = d.y;
    return statusOf(ok);
}

Kcad::ErrorStatus KvArcGeometry::firstDeriv(const TbGeCircArc2d& curve, const TbGePoint3d& point, TbGeVector3d& deriv)
{
    bool ok = false;
    const double param = curve.paramOf(point.convertXYPlanar2d(), TbGeContext::gTol, &ok);
    if (!ok)
        return Kcad::eInvalidInput;
    return firstDeriv(curve, param, deriv);
}

Kcad::ErrorStatus KvArcGeometry::samplePoints(
    const TbGeCircArc2d& curve, double approxEps, TbArray<TbGePoint3d>& points, TbArray<double>& params)
{
    TbArray<TbGePoint2d> samples;
    curve.getSamplePoints(approxEps, samples, params);
    for (int i = 0; i < samples.length(); ++i)
        points.append(samples[i].Point3d());
    return points.isEmpty() ? Kcad::eNotApplicable : Kcad::eOk;
}
