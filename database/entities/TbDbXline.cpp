#include "database/entities/TbDbXline.h"

#include "database/core/TbDbDwgFiler.h"
#include "database/entities/TbDbLine.h"
#include "database/gi/TbGiWorldDraw.h"
#include "database/gi/TbGiWorldGeometry.h"
#include "geometry/facade/TbGeContext.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <memory>

TB_DEFINE_MEMBERS(TbDbXline)

namespace {

// Half the length, in directions, of the segment that stands for the unbounded line.
constexpr double kHalfLength = 1e6;
// The length, in directions, of the segment that carries the line through drawing, offsetting
// and transforming.
constexpr double kCarrierLength = 100.0;

} // namespace

TbRxObject* makeTbDbXline()
{
    return new TbDbXline();
}

TbDbXline::TbDbXline() = default;

TbDbXline::~TbDbXline() = default;

TbGePoint3d TbDbXline::basePoint() const
{
    assertReadEnabled();
    return m_basePoint;
}

Kcad::ErrorStatus TbDbXline::setBasePoint(const TbGePoint3d& point)
{
    assertWriteEnabled();
    m_basePoint = point;
    return Kcad::eOk;
}

TbGeVector3d TbDbXline::unitDir() const
{
    assertReadEnabled();
    return m_unitDir;
}

Kcad::ErrorStatus TbDbXline::setUnitDir(const TbGeVector3d& direction)
{
    assertWriteEnabled();
    m_unitDir = direction;
    return Kcad::eOk;
}

TbDbLine* TbDbXline::getTmpLine() const
{
    return new TbDbLine(m_basePoint - m_unitDir * kHalfLength, m_basePoint + m_unitDir * kHalfLength);
}

Kcad::ErrorStatus TbDbXline::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus base = TbDbCurve::dwgOutFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    const Kcad::ErrorStatus point = filer->writePoint3d(m_basePoint);
    return point != Kcad::eOk ? point : filer->writeVector3d(m_unitDir);
}

Kcad::ErrorStatus TbDbXline::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus base = TbDbCurve::dwgInFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    const Kcad::ErrorStatus point = filer->readPoint3d(&m_basePoint);
    const Kcad::ErrorStatus direction = filer->readVector3d(&m_unitDir);
    return point != Kcad::eOk ? point : direction;
}

bool TbDbXline::worldDraw(TbGiWorldDraw* draw)
{
    assertReadEnabled();
    if (draw != nullptr && draw->geometry() != nullptr)
        draw->geometry()->xline(m_basePoint, m_basePoint + m_unitDir * kCarrierLength);
    return true;
}

Kcad::ErrorStatus TbDbXline::intersectWith(const TbDbEntity* other, TbDb::Intersect type, TbArray<TbGePoint3d>& points,
    int thisMarker, int otherMarker, int) const
{
    assertReadEnabled();
    // Both operands may extend at both ends: the temporary line only stands for the whole line.
    constexpr int kExtendAll = 15;
    const std::unique_ptr<TbDbLine> line(getTmpLine());
    return line->intersectWith(other, type, points, thisMarker, otherMarker, kExtendAll);
}

Kcad::ErrorStatus TbDbXline::transformBy(const TbGeMatrix3d& transform)
{
    assertWriteEnabled();
    TbGePoint3d base = m_basePoint;
    TbGePoint3d far = m_basePoint + m_unitDir * kCarrierLength;
    base.transformBy(transform);
    far.transformBy(transform);
    m_basePoint = base;
    m_unitDir = (far - base) / kCarrierLength;
    return Kcad::eOk;
}

// Each curve query asks the temporary line the same question.
#define KV_XLINE_ASK(call)                                                                                             \
    assertReadEnabled();                                                                                               \
    const std::unique_ptr<TbDbLine> line(getTmpLine());                                                                \
    return line->call

Kcad::ErrorStatus TbDbXline::getStartParam(double& param) const
{
    KV_XLINE_ASK(getStartParam(param));
}

Kcad::ErrorStatus TbDbXline::getEndParam(double& param) const
{
    KV_XLINE_ASK(getEndParam(param));
}

Kcad::ErrorStatus TbDbXline::getStartPoint(TbGePoint3d& point) const
{
    KV_XLINE_ASK(getStartPoint(point));
}

Kcad::ErrorStatus TbDbXline::getEndPoint(TbGePoint3d& point) const
{
    KV_XLINE_ASK(getEndPoint(point));
}

Kcad::ErrorStatus TbDbXline::getPointAtParam(double param, TbGePoint3d& point) const
{
    KV_XLINE_ASK(getPointAtParam(param, point));
}

Kcad::ErrorStatus TbDbXline::getParamAtPoint(const TbGePoint3d& point, double& param) const
{
    KV_XLINE_ASK(getParamAtPoint(point, param));
}

Kcad::ErrorStatus TbDbXline::getDistAtParam(double param, double& dist) const
{
    KV_XLINE_ASK(getDistAtParam(param, dist));
}

Kcad::ErrorStatus TbDbXline::getParamAtDist(double dist, double& param) const
{
    KV_XLINE_ASK(getParamAtDist(dist, param));
}

Kcad::ErrorStatus TbDbXline::getDistAtPoint(const TbGePoint3d& point, double& dist) const
{
    KV_XLINE_ASK(getDistAtPoint(point, dist));
}

Kcad::ErrorStatus TbDbXline::getPointAtDist(double dist, TbGePoint3d& point) const
{
    KV_XLINE_ASK(getPointAtDist(dist, point));
}

Kcad::ErrorStatus TbDbXline::getFirstDeriv(double param, TbGeVector3d& deriv) const
{
    KV_XLINE_ASK(getFirstDeriv(param, deriv));
}

Kcad::ErrorStatus TbDbXline::getFirstDeriv(const TbGePoint3d& point, TbGeVector3d& deriv) const
{
    KV_XLINE_ASK(getFirstDeriv(point, deriv));
}

Kcad::ErrorStatus TbDbXline::getClosestPointTo(const TbGePoint3d& given, TbGePoint3d& closest, bool extend) const
{
    KV_XLINE_ASK(getClosestPointTo(given, closest, extend));
}

Kcad::ErrorStatus TbDbXline::getSplitCurves(const TbArray<double>& params, TbArray<void*>& curves) const
{
    KV_XLINE_ASK(getSplitCurves(params, curves));
}

Kcad::ErrorStatus TbDbXline::getSplitCurves(const TbArray<TbGePoint3d>& points, TbArray<void*>& curves) const
{
    KV_XLINE_ASK(getSplitCurves(points, curves));
}

#undef KV_XLINE_ASK

Kcad::ErrorStatus TbDbXline::getOffsetCurvesEx(double dist, TbArray<void*>& curves, TbGePoint3d side) const
{
    assertReadEnabled();
    const TbDbLine carrier(m_basePoint, m_basePoint + m_unitDir * kCarrierLength);
    TbArray<void*> offsets;
    carrier.getOffsetCurvesEx(dist, offsets, side);
    const int before = curves.length();
    // The line's offset hands out lines, owned here.
    for (int i = 0; i < offsets.length(); ++i) {
        const std::unique_ptr<TbDbLine> offset(static_cast<TbDbLine*>(offsets[i]));
        if (i == 0) {
            auto* xline = new TbDbXline();
            xline->m_basePoint = offset->startPoint();
            xline->m_unitDir = (offset->endPoint() - offset->startPoint()).normal(TbGeContext::gTol);
            curves.append(xline);
        }
    }
    return curves.length() > before ? Kcad::eOk : Kcad::eInvalidInput;
}
