// The spline converter: fit data first, then the NURBS data, each copied value by value. Helices
// reach it through the kit's class tree: the engine has no helix, so a helix becomes its spline
// curve, with a line in the report.
#include "conversion/EntityCreator.h"
#include "conversion/KvConversionReport.h"
#include "conversion/KvGeConvert.h"
#include "database/entities/TbDbSpline.h"
#include "foundation/KvLossKind.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGeCurveLibrary.h"
#include "kit/db/OdDbHelix.h"
#include "kit/db/OdDbSpline.h"

#include <cmath>
#include <memory>

using KvGeConvert::toEngine;
using KvGeConvert::toKit;

namespace {

// The tolerances a spline keeps when its side gives none.
constexpr double kDefaultTolerance = 1e-8;

TbArray<TbGePoint3d> enginePoints(const OdGePoint3dArray& points)
{
    TbArray<TbGePoint3d> out;
    for (OdGePoint3dArray::size_type i = 0; i < points.size(); ++i)
        out.append(toEngine(points[i]));
    return out;
}

OdGePoint3dArray kitPoints(const TbArray<TbGePoint3d>& points)
{
    OdGePoint3dArray out;
    for (int i = 0; i < points.length(); ++i)
        out.append(toKit(points[i]));
    return out;
}

// Whether every point lies at z 0, where the engine's plane curves lie.
bool inDrawingPlane(const OdGePoint3dArray& points)
{
    for (OdGePoint3dArray::size_type i = 0; i < points.size(); ++i)
        if (std::fabs(points[i].z) > kDefaultTolerance)
            return false;
    return true;
}

// A spline that the drawing defines by fit points alone: the cubic fitted through them, closed
// through the first point again when the spline is closed, with the fit data as given.
void setFittedCurve(TbDbSpline& out, const TbArray<TbGePoint3d>& fitPoints, double tolerance,
    const TbGeVector3d& startTangent, const TbGeVector3d& endTangent, bool tangentsExist, bool closed)
{
    const TbGeCurveLibrary& library = TbGe::GetCurveLibrary();
    const bool open = fitPoints.length() > 1 && !fitPoints[0].isEqualTo(fitPoints[fitPoints.length() - 1]);
    if (!closed || !open || !library.getFittingSpline) {
        out.setFitData(fitPoints, 3, tolerance, startTangent, endTangent, tangentsExist, true);
        return;
    }
    TbArray<TbGePoint3d> loop = fitPoints;
    loop.append(fitPoints[0]);
    TbArray<TbGePoint3d> controlPoints;
    TbArray<double> knots;
    if (!library.getFittingSpline(3, loop, tolerance, startTangent, endTangent, true, controlPoints, knots)) {
        out.setFitData(fitPoints, 3, tolerance, startTangent, endTangent, tangentsExist, true);
        return;
    }
    out.setNurbsData(3, false, true, false, controlPoints, knots, TbArray<double>(), tolerance, tolerance);
    out.setFitData(fitPoints, 3, tolerance, startTangent, endTangent, tangentsExist, false);
}

} // namespace

TbDbEntity* CreatorOdDbSpline::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbSplinePtr spline = OdDbSplinePtr(source);
    if (source->isKindOf(OdDbHelix::desc()))
        KvConversionReport::Failure(KvLoss::kKindsChanged,
            KvConversionReport::Name(source) + " kept as its spline curve", "the engine has no helix entity");
    auto out = std::make_unique<TbDbSpline>();
    int degree = 2;
    OdGePoint3dArray fitPoints;
    double fitTolerance = kDefaultTolerance;
    bool tangentsExist = false;
    OdGeVector3d startTangent;
    OdGeVector3d endTangent;
    const bool fitted = spline->hasFitData()
        && spline->getFitData(fitPoints, degree, fitTolerance, tangentsExist, startTangent, endTangent) == eOk;
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    OdGePoint3dArray controlPoints;
    OdGeDoubleArray knots;
    OdGeDoubleArray weights;
    double controlPtTol = kDefaultTolerance;
    double knotTol = kDefaultTolerance;
    bool reported = false;
    try {
        spline->getNurbsData(
            degree, rational, closed, periodic, controlPoints, knots, weights, controlPtTol, knotTol);
    } catch (...) {
        KvConversionReport::Caught("spline data",
            KvConversionReport::Name(source)
                + (fitted ? ": no control points, only the fit points kept"
                          : ": no control points, the spline is empty"));
        reported = true;
    }
    if (!fitted && controlPoints.isEmpty() && !reported) {
        KvConversionReport::Failure("spline data", KvConversionReport::Name(source) + ": the spline is empty",
            "it has no fit or control points");
    }
    if (!controlPoints.isEmpty()) {
        // The definition as the drawing gives it, with its fit data beside it where it has them.
        out->setNurbsData(degree, rational, closed, periodic, enginePoints(controlPoints), toEngine(knots),
            toEngine(weights), controlPtTol, knotTol);
        if (fitted)
            out->setFitData(enginePoints(fitPoints), degree, fitTolerance, toEngine(startTangent),
                toEngine(endTangent), tangentsExist, false);
    } else if (fitted) {
        setFittedCurve(*out, enginePoints(fitPoints), fitTolerance, toEngine(startTangent), toEngine(endTangent),
            tangentsExist, spline->isClosed() || spline->isPeriodic());
    }
    if (!inDrawingPlane(controlPoints) || !inDrawingPlane(fitPoints))
        KvConversionReport::Failure(KvLoss::kValuesReplaced, KvConversionReport::Name(source) + ": its points are laid into the XY plane",
            "the engine's splines are plane curves at elevation 0");
    KvEntityProp(out.get(), source, target, TbGeVector3d::kZAxis, false, nullptr, false);
    return out.release();
}

OdDbEntityPtr CreatorOdDbSpline::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    auto* spline = static_cast<TbDbSpline*>(source);
    OdDbSplinePtr out = OdDbSpline::createObject();

    TbArray<TbGePoint3d> fitPoints;
    int fitDegree = 3;
    double fitTolerance = kDefaultTolerance;
    bool tangentsExist = false;
    TbGeVector3d startTangent;
    TbGeVector3d endTangent;
    if (spline->getFitData(fitPoints, fitDegree, fitTolerance, tangentsExist, startTangent, endTangent) == Kcad::eOk)
        out->setFitData(kitPoints(fitPoints), fitDegree, fitTolerance, toKit(startTangent), toKit(endTangent));

    int degree = 3;
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    TbArray<TbGePoint3d> controlPoints;
    TbArray<double> knots;
    TbArray<double> weights;
    double controlPtTol = kDefaultTolerance;
    double knotTol = kDefaultTolerance;
    if (spline->getNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights, controlPtTol, knotTol)
        == Kcad::eOk) {
        // The engine keeps no closed flag: a spline is closed where its curve ends at its start.
        TbGePoint3d start;
        TbGePoint3d end;
        closed = periodic
            || (spline->getStartPoint(start) == Kcad::eOk && spline->getEndPoint(end) == Kcad::eOk
                && start.isEqualTo(end));
        out->setNurbsData(degree, rational, closed, periodic, kitPoints(controlPoints), toKit(knots),
            toKit(weights), controlPtTol, knotTol);
    }
    // The engine's splines lie in the XY plane.
    out->setPlanarFlag(true);
    out->setNormal(OdGeVector3d::kZAxis);

    OdEntityProp(source, out, target, true, true);
    return out;
}
