#include "database/entities/TbDbLine.h"

#include "database/core/TbDbDwgFiler.h"
#include "database/entities/TbDbExtents.h"
#include "database/gi/TbGiWorldDraw.h"
#include "database/gi/TbGiWorldGeometry.h"
#include "foundation/KvT.h"
#include "geometry/facade/TbGeContext.h"
#include "geometry/facade/TbGeInterval.h"
#include "geometry/facade/TbGeLineSeg2d.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGeVector2d.h"

#include <numbers>
#include <set>

TB_DEFINE_MEMBERS(TbDbLine)

namespace {

// The 2D segment of two points' x and y.
TbGeLineSeg2d planar(const TbGePoint3d& start, const TbGePoint3d& end)
{
    return TbGeLineSeg2d(start.convertXYPlanar2d(), end.convertXYPlanar2d());
}

Kcad::ErrorStatus statusOf(bool ok)
{
    return ok ? Kcad::eOk : Kcad::eInvalidInput;
}

} // namespace

TbRxObject* makeTbDbLine()
{
    return new TbDbLine();
}

TbDbLine::TbDbLine() = default;

TbDbLine::TbDbLine(const TbGePoint3d& start, const TbGePoint3d& end)
    : m_start(start)
    , m_end(end)
{
}

TbDbLine::~TbDbLine() = default;

TbGePoint3d TbDbLine::startPoint() const
{
    assertReadEnabled();
    return m_start;
}

TbGePoint3d TbDbLine::endPoint() const
{
    assertReadEnabled();
    return m_end;
}

Kcad::ErrorStatus TbDbLine::setStartPoint(const TbGePoint3d& point)
{
    assertWriteEnabled();
    m_start = point;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbLine::setEndPoint(const TbGePoint3d& point)
{
    assertWriteEnabled();
    m_end = point;
    return Kcad::eOk;
}

// ---- Filing and drawing -------------------------------------------------------------------------

Kcad::ErrorStatus TbDbLine::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus base = TbDbCurve::dwgOutFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    const Kcad::ErrorStatus start = filer->writePoint3d(m_start);
    return start != Kcad::eOk ? start : filer->writePoint3d(m_end);
}

Kcad::ErrorStatus TbDbLine::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus base = TbDbCurve::dwgInFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    const Kcad::ErrorStatus start = filer->readPoint3d(&m_start);
    const Kcad::ErrorStatus end = filer->readPoint3d(&m_end);
    return start != Kcad::eOk ? start : end;
}

bool TbDbLine::worldDraw(TbGiWorldDraw* draw)
{
    assertReadEnabled();
    if (draw == nullptr || draw->geometry() == nullptr)
        return false;
    draw->geometry()->line(m_start, m_end);
    return true;
}

// ---- Grips, extents, transforms and snaps -----------------------------------------------------

Kcad::ErrorStatus TbDbLine::getGripPoints(TbArray<TbGePoint3d>& points, TbArray<int>&, TbArray<int>&) const
{
    assertReadEnabled();
    points.append(m_start);
    points.append(m_end);
    points.append(m_start + (m_end - m_start) * 0.5);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbLine::moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset)
{
    assertWriteEnabled();
    if (indices.length() == 0)
        return Kcad::eOk;
    const int index = indices[0];
    if (index == 0 || index == 2)
        m_start += offset;
    if (index == 1 || index == 2)
        m_end += offset;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbLine::getGeomExtents(TbDbExtents& box, bool) const
{
    assertReadEnabled();
    box.set(m_start, m_end);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbLine::transformBy(const TbGeMatrix3d& transform)
{
    assertWriteEnabled();
    m_start.transformBy(transform);
    m_end.transformBy(transform);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbLine::getOsnapPoints(TbDb::OsnapMode mode, int, const TbGePoint3d& pickPoint,
    const TbGePoint3d& lastPoint, const TbGeMatrix3d&, TbArray<TbGePoint3d>& snapPoints, TbArray<int>&) const
{
    switch (mode) {
    case TbDb::kOsModeEnd:
        snapPoints.append(m_start);
        snapPoints.append(m_end);
        break;
    case TbDb::kOsModeMid:
        snapPoints.append(m_start + (m_end - m_start) * 0.5);
        break;
    case TbDb::kOsModePerp: {
        // The foot counts only inside the segment: a foot clamped to an end makes no right angle.
        TbGePoint3d foot;
        if (getClosestPointTo(lastPoint, foot, false) == Kcad::eOk
            && KvT::IsEqual((lastPoint - foot).angleTo(m_start - m_end), std::numbers::pi / 2, 1e-10))
            snapPoints.append(foot);
        break;
    }
    case TbDb::kOsModeNear: {
        TbGePoint3d nearest;
        if (getClosestPointTo(pickPoint, nearest, false) == Kcad::eOk)
            snapPoints.append(nearest);
        break;
    }
    default:
        break;
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbLine::Mirror(TbGePoint3d first, TbGePoint3d second)
{
    assertWriteEnabled();
    if (first.isEqualTo(second, TbGeContext::gTol))
        return Kcad::eInvalidInput;
    const TbGeMatrix3d mirror = TbGeMatrix3d::mirroring(first, second);
    m_start.transformBy(mirror);
    m_end.transformBy(mirror);
    return Kcad::eOk;
}

// ---- Curve queries --------------------------------------------------------------------------------

Kcad::ErrorStatus TbDbLine::getStartParam(double& param) const
{
    assertReadEnabled();
    TbGeInterval interval;
    planar(m_start, m_end).getInterval(interval);
    param = interval.lowerBound;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbLine::getEndParam(double& param) const
{
    assertReadEnabled();
    TbGeInterval interval;
    planar(m_start, m_end).getInterval(interval);
    param = interval.upperBound;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbLine::getStartPoint(TbGePoint3d& point) const
{
    assertReadEnabled();
    point = m_start;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbLine::getEndPoint(TbGePoint3d& point) const
{
    assertReadEnabled();
    point = m_end;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbLine::getPointAtParam(double param, TbGePoint3d& point) const
{
    assertReadEnabled();
    bool ok = false;
    point = planar(m_start, m_end).evalPoint(param, &ok).Point3d();
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbLine::getParamAtPoint(const TbGePoint3d& point, double& param) const
{
    assertReadEnabled();
    bool ok = false;
    param = planar(m_start, m_end).paramOf(point.convertXYPlanar2d(), TbGeContext::gTol, &ok);
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbLine::getDistAtParam(double param, double& dist) const
{
    assertReadEnabled();
    bool ok = false;
    dist = planar(m_start, m_end).distanceOfParam(param, &ok);
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbLine::getParamAtDist(double dist, double& param) const
{
    assertReadEnabled();
    bool ok = false;
    param = planar(m_start, m_end).paramOfDis(dist, &ok);
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbLine::getDistAtPoint(const TbGePoint3d& point, double& dist) const
{
    assertReadEnabled();
    bool ok = false;
    dist = planar(m_start, m_end).distanceTo(point.convertXYPlanar2d(), TbGeContext::gTol, &ok);
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbLine::getPointAtDist(double dist, TbGePoint3d& point) const
{
    assertReadEnabled();
    const TbGeLineSeg2d segment = planar(m_start, m_end);
    bool ok = false;
    const double param = segment.paramOfDis(dist, &ok);
    if (!ok)
        return Kcad::eInvalidInput;
    const TbGePoint2d found = segment.evalPoint(param, &ok);
    if (!ok)
        return Kcad::eInvalidInput;
    point = found.Point3d();
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbLine::getFirstDeriv(double param, TbGeVector3d& deriv) const
{
    assertReadEnabled();
    bool ok = false;
    const TbGeVector2d d = planar(m_start, m_end).getFirstDeriv(param, &ok);
    deriv.x = d.x;
    deriv.y = d.y;
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbLine::getFirstDeriv(const TbGePoint3d& point, TbGeVector3d& deriv) const
{
    assertReadEnabled();
    bool ok = false;
    const double param = planar(m_start, m_end).paramOf(point.convertXYPlanar2d(), TbGeContext::gTol, &ok);
    if (!ok)
        return Kcad::eInvalidInput;
    return getFirstDeriv(param, deriv);
}

Kcad::ErrorStatus TbDbLine::getClosestPointTo(const TbGePoint3d& given, TbGePoint3d& closest, bool extend) const
{
    assertReadEnabled();
    TbGePoint3d from = m_start;
    TbGePoint3d to = m_end;
    if (extend) {
        // The unbounded line, as a segment 10^8 times as long again at each end.
        const TbGeVector3d along = (m_end - m_start) * 1e8;
        from = m_start - along;
        to = m_end + along;
    }
    bool ok = false;
    const TbGePoint2d found = planar(from, to).closestPointTo(given.convertXYPlanar2d(), TbGeContext::gTol, &ok);
    closest.x = found.x;
    closest.y = found.y;
    return statusOf(ok);
}

// ---- Offsets, splits and samples --------------------------------------------------------------------

Kcad::ErrorStatus TbDbLine::getOffsetCurvesEx(double dist, TbArray<void*>& curves, TbGePoint3d side) const
{
    assertReadEnabled();
    if (m_start.isEqualTo(m_end, TbGeContext::gTol))
        return Kcad::eDegenerateGeometry;
    TbGeVector3d n = (m_end - m_start).perpVector();
    if (n.dotProduct(side - m_start) < 0)
        n = -n;
    n = n.normal(TbGeContext::gTol);
    curves.append(new TbDbLine(m_start + n * dist, m_end + n * dist));
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbLine::getSplitCurves(const TbArray<double>& params, TbArray<void*>& curves) const
{
    assertReadEnabled();
    std::set<double> ordered;
    for (int i = 0; i < params.length(); ++i)
        ordered.insert(params[i]);
    TbArray<TbGePoint3d> points;
    points.append(m_start);
    for (double param : ordered) {
        TbGePoint3d point;
        if (getPointAtParam(param, point) != Kcad::eOk)
            return Kcad::eInvalidInput;
        points.append(point);
    }
    points.append(m_end);
    for (int i = 0; i + 1 < points.length(); ++i)
        curves.append(new TbDbLine(points[i], points[i + 1]));
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbLine::getSplitCurves(const TbArray<TbGePoint3d>& points, TbArray<void*>& curves) const
{
    assertReadEnabled();
    TbArray<double> params;
    for (int i = 0; i < points.length(); ++i) {
        double param = 0;
        if (getParamAtPoint(points[i], param) != Kcad::eOk)
            return Kcad::eInvalidInput;
        params.append(param);
    }
    return getSplitCurves(params, curves);
}

Kcad::ErrorStatus TbDbLine::getSamplePoints(double, TbArray<TbGePoint3d>& points, TbArray<double>& params) const
{
    assertReadEnabled();
    double start = 0;
    double end = 1;
    getStartParam(start);
    getEndParam(end);
    points.append(m_start);
    points.append(m_end);
    params.append(start);
    params.append(end);
    return Kcad::eOk;
}
