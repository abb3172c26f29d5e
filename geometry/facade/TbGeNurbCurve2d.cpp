#include "geometry/facade/TbGeNurbCurve2d.h"

#include "geometry/facade/TbGeCurveLibrary.h"
#include "geometry/facade/TbGeKernel.h"
#include "geometry/kernel/KgeKnotVector.h"
#include "geometry/kernel/KgeMemoryAllocator.h"
#include "geometry/kernel/KgeNurbCurve.h"
#include "geometry/kernel/TbgeArray.h"

#include <algorithm>
#include <cstdint>

namespace {

KgePoint2dArray toKernel(const TbArray<TbGePoint2d>& points)
{
    KgePoint2dArray result;
    for (int i = 0; i < points.logicalLength(); ++i)
        result.push_back(TbGeKernel::toKge(points[i]));
    return result;
}

KgeDoubleArray toKernel(const TbArray<double>& values)
{
    KgeDoubleArray result;
    for (int i = 0; i < values.logicalLength(); ++i)
        result.push_back(values[i]);
    return result;
}

} // namespace

TbGeNurbCurve2d::TbGeNurbCurve2d()
    : TbGeCurve2d(new KgeNurbCurve())
{
}

TbGeNurbCurve2d::TbGeNurbCurve2d(void* kernelCurve)
    : TbGeCurve2d(static_cast<KgeNurbCurve*>(kernelCurve))
{
}

TbGeNurbCurve2d& TbGeNurbCurve2d::transformBy(const TbGeMatrix2d& m)
{
    m_pImpObj->transformBy(TbGeKernel::toKge(m));
    return *this;
}

TbGeBoundBlock2d TbGeNurbCurve2d::orthoBoundBlock() const
{
    int degree = 0;
    bool rational = false;
    bool periodic = false;
    KgeKnotVector knots(KgeKnotVector::globalKnotTolerance);
    KgePoint2dArray controlPoints;
    KgeDoubleArray weights;
    handle<KgeNurbCurve>().getDefinitionData(degree, rational, periodic, knots, controlPoints, weights);
    bool hull = !controlPoints.isEmpty();
    for (double w : weights)
        hull = hull && w >= 0.0;
    // Five samples can miss the extremes; they stand in only where the control points do not bound the
    // curve.
    KgePoint2dArray points;
    if (hull)
        points = controlPoints;
    else
        curve().getSamplePoints(5, points);
    double minX = 1e20;
    double minY = 1e20;
    double maxX = -1e20;
    double maxY = -1e20;
    for (uint32_t i = 0; i < points.length(); ++i) {
        const KgePoint2d& p = points[i];
        if (i == 0) {
            minX = maxX = p.x;
            minY = maxY = p.y;
            continue;
        }
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    TbGeBoundBlock2d block;
    return block.set(minX, minY, maxX, maxY);
}

KgeObject* TbGeNurbCurve2d::cloneImpObject() const
{
    return new KgeNurbCurve(handle<KgeNurbCurve>());
}

void TbGeNurbCurve2d::set(int degree, const TbArray<double>& knots, const TbArray<TbGePoint2d>& controlPoints,
    const TbArray<double>& weights, bool isPeriodic)
{
    const KgeKnotVector knotVector(toKernel(knots), KgeKnotVector::globalKnotTolerance);
    handle<KgeNurbCurve>().set(degree, knotVector, toKernel(controlPoints), toKernel(weights), isPeriodic);
}

void TbGeNurbCurve2d::getDefinitionData(int& degree, bool& rational, bool& periodic, TbArray<double>& knots,
    TbArray<TbGePoint2d>& controlPoints, TbArray<double>& weights, double& knotTol) const
{
    KgeKnotVector knotVector(KgeKnotVector::globalKnotTolerance);
    KgePoint2dArray kernelPoints;
    KgeDoubleArray kernelWeights;
    handle<KgeNurbCurve>().getDefinitionData(degree, rational, periodic, knotVector, kernelPoints, kernelWeights);
    knotTol = knotVector.tolerance();
    for (int i = 0; i < knotVector.length(); ++i)
        knots.append(knotVector[i]);
    for (const KgePoint2d& p : kernelPoints)
        controlPoints.append(TbGeKernel::fromKge<TbGePoint2d>(p));
    for (double w : kernelWeights)
        weights.append(w);
}

TbGeNurbCurve2d& TbGeNurbCurve2d::setFitData(const TbArray<TbGePoint2d>& fitPoints, const TbGeVector2d& startTangent,
    const TbGeVector2d& endTangent, const TbGeTol& fitTol, bool, bool rebuild)
{
    const KgePoint2dArray kernelFit = toKernel(fitPoints);
    const KgeVector2d start = TbGeKernel::toKge(startTangent);
    const KgeVector2d end = TbGeKernel::toKge(endTangent);
    KgeNurbCurve& nurb = handle<KgeNurbCurve>();
    if (!rebuild) {
        nurb.setFitData(kernelFit, start, end, TbGeKernel::toKge(fitTol), true);
        return *this;
    }
    const TbGeCurveLibrary& library = TbGe::GetCurveLibrary();
    if (!library.getFittingSpline)
        return *this;
    TbArray<TbGePoint3d> points;
    for (int i = 0; i < fitPoints.logicalLength(); ++i)
        points.append(TbGePoint3d(fitPoints[i].x, fitPoints[i].y, 0.0));
    TbArray<TbGePoint3d> controlPoints;
    TbArray<double> knots;
    if (!library.getFittingSpline(3, points, fitTol.equalPoint, TbGeVector3d(startTangent.x, startTangent.y, 0.0),
            TbGeVector3d(endTangent.x, endTangent.y, 0.0), false, controlPoints, knots))
        return *this;
    KgePoint2dArray kernelControl;
    for (int i = 0; i < controlPoints.logicalLength(); ++i)
        kernelControl.push_back(KgePoint2d(controlPoints[i].x, controlPoints[i].y));
    const KgeKnotVector knotVector(toKernel(knots), KgeKnotVector::globalKnotTolerance);
    nurb.set(3, knotVector, kernelControl, KgeDoubleArray(), false);
    nurb.setFitData(kernelFit, start, end, TbGeKernel::toKge(fitTol), false);
    return *this;
}

TbGeNurbCurve2d& TbGeNurbCurve2d::addFitData(const TbArray<TbGePoint2d>& fitPoints,
    const TbGeVector2d& startTangent, const TbGeVector2d& endTangent, const TbGeTol& fitTol)
{
    handle<KgeNurbCurve>().setFitData(toKernel(fitPoints), TbGeKernel::toKge(startTangent),
        TbGeKernel::toKge(endTangent), TbGeKernel::toKge(fitTol), false);
    return *this;
}

bool TbGeNurbCurve2d::getFitData(TbArray<TbGePoint2d>& fitPoints, TbGeTol& fitTol, bool& tangentsExist,
    TbGeVector2d& startTangent, TbGeVector2d& endTangent) const
{
    KgePoint2dArray kernelFit;
    KgeTol kernelTol(1e-10, 1e-10);
    bool exist = false;
    KgeVector2d start(0.0, 0.0);
    KgeVector2d end(0.0, 0.0);
    handle<KgeNurbCurve>().getFitData(kernelFit, kernelTol, exist, start, end);
    for (const KgePoint2d& p : kernelFit)
        fitPoints.append(TbGeKernel::fromKge<TbGePoint2d>(p));
    fitTol = TbGeKernel::fromKge<TbGeTol>(kernelTol);
    tangentsExist = exist;
    startTangent = TbGeKernel::fromKge<TbGeVector2d>(start);
    endTangent = TbGeKernel::fromKge<TbGeVector2d>(end);
    return true;
}

bool TbGeNurbCurve2d::hasFitData() const
{
    return handle<KgeNurbCurve>().hasFitData();
}

bool TbGeNurbCurve2d::isClosed() const
{
    return curve().isClosed(KgeContext::gTol);
}

double TbGeNurbCurve2d::startParam() const
{
    return handle<KgeNurbCurve>().startParam();
}

double TbGeNurbCurve2d::endParam() const
{
    return handle<KgeNurbCurve>().endParam();
}

TbGePoint2d TbGeNurbCurve2d::startPoint() const
{
    return TbGeKernel::fromKge<TbGePoint2d>(handle<KgeNurbCurve>().startPoint());
}

TbGePoint2d TbGeNurbCurve2d::endPoint() const
{
    return TbGeKernel::fromKge<TbGePoint2d>(handle<KgeNurbCurve>().endPoint());
}

int TbGeNurbCurve2d::numControlPoints() const
{
    return handle<KgeNurbCurve>().numControlPoints();
}

void TbGeNurbCurve2d::getControlPointAt(int i, TbGePoint2d& point) const
{
    point = TbGeKernel::fromKge<TbGePoint2d>(handle<KgeNurbCurve>().controlPointAt(i));
}

void TbGeNurbCurve2d::setControlPointAt(int i, const TbGePoint2d& point)
{
    handle<KgeNurbCurve>().setControlPointAt(i, TbGeKernel::toKge(point));
}

bool TbGeNurbCurve2d::set(const TbArray<TbGePoint2d>&)
{
    return false;
}

bool TbGeNurbCurve2d::getPointAtDist_NurbCurve2d(double, TbGePoint2d&) const
{
    return false;
}
