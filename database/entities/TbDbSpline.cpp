/*
 * Implements a spline entity on a planar NURBS curve, m_curve, held by the implementation object,
 * so points and vectors lose their z on the way in. Queries ask the curve directly. Intersections,
 * splits and the fallback for a point at a distance go through InnerGetSamplePoints() instead: the
 * samples become a temporary TbDbPolyline, which does the work. Where the curve has fit data,
 * grips and grip moves use the fit points, otherwise the control points.
 */
#include "database/entities/TbDbSpline.h"

#include "database/curves/TbDbPolyline.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbSplineImp.h"
#include "database/gi/TbGiWorldDraw.h"
#include "database/gi/TbGiWorldGeometry.h"
#include "geometry/facade/KvTDrawing.h"
#include "geometry/facade/TbGeBoundBlock2d.h"
#include "geometry/facade/TbGeContext.h"
#include "geometry/facade/TbGeInterval.h"
#include "geometry/facade/TbGeLine2d.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <algorithm>
#include <memory>
#include <vector>

TB_DEFINE_MEMBERS(TbDbSpline)

namespace {

// The curve reports success through a bool. The queries below write their output only when it is
// true, so a failed query leaves the caller's value as it was.
Kcad::ErrorStatus statusOf(bool ok)
{
    return ok ? Kcad::eOk : Kcad::eInvalidInput;
}

// The z of the target is left alone: a query into a point that came in with z = 5 returns it with
// z = 5. Callers that want z = 0 must start from such a point.
void writeXY(const TbGePoint2d& from, TbGePoint3d& to)
{
    to.x = from.x;
    to.y = from.y;
}

void writeXY(const TbGeVector2d& from, TbGeVector3d& to)
{
    to.x = from.x;
    to.y = from.y;
}

// Count and order stay the same, which matters for control points because weights belong to them
// by index.
TbArray<TbGePoint2d> planar(const TbArray<TbGePoint3d>& points)
{
    TbArray<TbGePoint2d> flat;
    for (int i = 0; i < points.length(); ++i)
        flat.append(points[i].convertXYPlanar2d());
    return flat;
}

// Sampling steps: intersections and distances, and the finer one of splitting.
constexpr double kSampleEps = 0.05;
constexpr double kSplitEps = 0.01;

} // namespace

TbRxObject* makeTbDbSpline()
{
    return new TbDbSpline();
}

TbDbSpline::TbDbSpline()
    : TbDbCurve(new TbDbSplineImp(this))
{
}

TbDbSpline::~TbDbSpline() = default;

TbDbSplineImp* TbDbSpline::splineImp() const
{
    return static_cast<TbDbSplineImp*>(entityImp());
}

// ---- Definition and fit data --------------------------------------------------------------------

Kcad::ErrorStatus TbDbSpline::setNurbsData(int degree, bool, bool, bool periodic,
    const TbArray<TbGePoint3d>& controlPoints, const TbArray<double>& knots, const TbArray<double>& weights, double,
    double)
{
    assertWriteEnabled();
    // The unnamed flags and the two unnamed doubles have no effect; degree, knots, weights, the
    // periodic flag and the planar control points define the curve.
    splineImp()->m_curve.set(degree, knots, planar(controlPoints), weights, periodic);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbSpline::getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
    TbArray<TbGePoint3d>& controlPoints, TbArray<double>& knots, TbArray<double>& weights, double& controlPtTol,
    double& knotTol) const
{
    assertReadEnabled();
    TbArray<TbGePoint2d> points;
    splineImp()->m_curve.getDefinitionData(degree, rational, periodic, knots, points, weights, knotTol);
    closed = false;
    // The definition data carries a single tolerance, so the knot tolerance is reported for the
    // control points too.
    controlPtTol = knotTol;
    // The points are appended without clearing the array, so the caller must pass an empty one to
    // get this spline's control points alone.
    for (int i = 0; i < points.length(); ++i)
        controlPoints.append(points[i].Point3d());
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbSpline::setFitData(const TbArray<TbGePoint3d>& fitPoints, int, double fitTolerance,
    const TbGeVector3d& startTangent, const TbGeVector3d& endTangent, bool tangentsExist, bool refit)
{
    assertWriteEnabled();
    const TbGeVector2d start(startTangent.x, startTangent.y);
    const TbGeVector2d end(endTangent.x, endTangent.y);
    // The one fit tolerance serves for both points and vectors. The tangentsExist argument reaches
    // the curve only when refitting; addFitData() gets the tangents without it.
    const TbGeTol tolerance(fitTolerance, fitTolerance);
    if (refit)
        splineImp()->m_curve.setFitData(planar(fitPoints), start, end, tolerance, tangentsExist, true);
    else
        splineImp()->m_curve.addFitData(planar(fitPoints), start, end, tolerance);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbSpline::getFitData(TbArray<TbGePoint3d>& fitPoints, int& degree, double& fitTolerance,
    bool& tangentsExist, TbGeVector3d& startTangent, TbGeVector3d& endTangent) const
{
    assertReadEnabled();
    const TbGeNurbCurve2d& curve = splineImp()->m_curve;
    // Two failures are told apart: eKeyNotFound when there is no fit data, eNotApplicable when the
    // curve has some but does not hand it out. Both return before fitPoints is touched.
    if (!curve.hasFitData())
        return Kcad::eKeyNotFound;
    TbArray<TbGePoint2d> points;
    TbGeTol tol;
    TbGeVector2d start;
    TbGeVector2d end;
    if (!curve.getFitData(points, tol, tangentsExist, start, end))
        return Kcad::eNotApplicable;
    for (int i = 0; i < points.length(); ++i)
        fitPoints.append(points[i].Point3d());
    fitTolerance = tol.equalPoint;
    startTangent.set(start.x, start.y, 0.0);
    endTangent.set(end.x, end.y, 0.0);
    int definitionDegree = 0;
    bool rational = false;
    bool periodic = false;
    TbArray<double> knots;
    TbArray<TbGePoint2d> controlPoints;
    TbArray<double> weights;
    double knotTol = 0.0;
    // The fit data comes without a degree, so the whole definition is fetched for this one value
    // and the rest is dropped. If the definition gives no positive degree, 3 is reported.
    curve.getDefinitionData(definitionDegree, rational, periodic, knots, controlPoints, weights, knotTol);
    degree = definitionDegree > 0 ? definitionDegree : 3;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbSpline::InnerGetSamplePoints(
    double approxEps, TbArray<TbGePoint3d>& points, TbArray<double>& params) const
{
    assertReadEnabled();
    TbArray<TbGePoint2d> samples;
    TbArray<double> sampleParams;
    splineImp()->m_curve.getSamplePoints(approxEps, samples, sampleParams);
    // The guard keeps the tail index at 1 or more and asks for one parameter per sample, since
    // both arrays are handed over to be edited together. With five samples the tail call starts at
    // index 1 and the head call at 0.
    if (samples.length() > 4 && samples.length() == sampleParams.length()) {
        // A spike at either end, left by the sampling of a clamped curve, is dropped.
        KvT::ProcNurbCurveDispersePoint(samples.length() - 4, samples, sampleParams);
        KvT::ProcNurbCurveDispersePoint(0, samples, sampleParams);
    }
    // Samples are added to what the caller's arrays hold, and the closing test looks at the
    // caller's array. It means "no samples" only if that array came in empty, as it does in the
    // calls from this class.
    for (int i = 0; i < samples.length(); ++i)
        points.append(samples[i].Point3d());
    for (int i = 0; i < sampleParams.length(); ++i)
        params.append(sampleParams[i]);
    return points.isEmpty() ? Kcad::eNotApplicable : Kcad::eOk;
}

// ---- Filing and drawing -------------------------------------------------------------------------

Kcad::ErrorStatus TbDbSpline::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus base = TbDbCurve::dwgOutFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    return TbDbSplineImp::StaticDwgOutFields(filer, &splineImp()->m_curve);
}

Kcad::ErrorStatus TbDbSpline::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus base = TbDbCurve::dwgInFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    return TbDbSplineImp::StaticDwgInFields(filer, &splineImp()->m_curve);
}

bool TbDbSpline::worldDraw(TbGiWorldDraw* draw)
{
    assertReadEnabled();
    // The spline primitive is used only with a geometry that builds graph units; without one
    // nothing is drawn and the answer is false.
    if (draw == nullptr || draw->geometry() == nullptr || !draw->geometry()->buildsGraphUnits())
        return false;
    return draw->geometry()->Spline(splineImp());
}

// ---- Grips, extents, intersections, transforms and snaps ------------------------------------------

Kcad::ErrorStatus TbDbSpline::getGripPoints(TbArray<TbGePoint3d>& points, TbArray<int>&, TbArray<int>&) const
{
    assertReadEnabled();
    const TbGeNurbCurve2d& curve = splineImp()->m_curve;
    // A grip's position in this list is the index that moveGripPointsAt() receives, so both
    // methods must choose between fit and control points in the same way and keep the same order.
    if (curve.hasFitData()) {
        TbArray<TbGePoint2d> fitPoints;
        TbGeTol tol;
        bool tangentsExist = false;
        TbGeVector2d start;
        TbGeVector2d end;
        if (!curve.getFitData(fitPoints, tol, tangentsExist, start, end))
            return Kcad::eNotApplicable;
        for (int i = 0; i < fitPoints.length(); ++i)
            points.append(fitPoints[i].Point3d());
        return Kcad::eOk;
    }
    int count = curve.numControlPoints();
    int degree = 0;
    bool rational = false;
    bool periodic = false;
    TbArray<double> knots;
    TbArray<TbGePoint2d> controlPoints;
    TbArray<double> weights;
    double knotTol = 0.0;
    curve.getDefinitionData(degree, rational, periodic, knots, controlPoints, weights, knotTol);
    // Example: five control points whose last repeats the first give four grips. Otherwise two
    // grips would lie on one spot, and dragging one of them could tear the curve open.
    if (count > 0 && curve.isClosed() && !periodic)
        --count; // the last control point is the first again
    for (int i = 0; i < count && i < controlPoints.length(); ++i)
        points.append(controlPoints[i].Point3d());
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbSpline::moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset)
{
    assertWriteEnabled();
    if (indices.isEmpty())
        return Kcad::eNotApplicable;
    // Only the first index counts; any others are ignored.
    const int index = indices[0];
    TbGeNurbCurve2d& curve = splineImp()->m_curve;
    const TbGeVector2d shift(offset.x, offset.y);
    if (curve.hasFitData()) {
        TbArray<TbGePoint2d> fitPoints;
        TbGeTol tol;
        bool tangentsExist = false;
        TbGeVector2d start;
        TbGeVector2d end;
        if (!curve.getFitData(fitPoints, tol, tangentsExist, start, end) || index < 0 || index >= fitPoints.length())
            return Kcad::eNotApplicable;
        // The fit points are a copy, so the move takes effect only when setFitData() below fits
        // the curve again through the changed list.
        fitPoints[index] += shift;
        curve.setFitData(fitPoints, start, end, tol, false, true);
        return Kcad::eOk;
    }
    TbArray<TbGePoint3d> grips;
    TbArray<int> modes;
    TbArray<int> ids;
    // The grips are fetched only for their number. That way the repeated last control point of a
    // closed spline is refused as an index, just as it is not offered as a grip.
    getGripPoints(grips, modes, ids);
    if (index < 0 || index >= grips.length())
        return Kcad::eNotApplicable;
    // This is asked before anything moves: once control point 0 has left the last one, the curve
    // may no longer count as closed and the last point would stay behind.
    const bool closed = curve.isClosed();
    TbGePoint2d point;
    curve.getControlPointAt(index, point);
    curve.setControlPointAt(index, point + shift);
    const int last = curve.numControlPoints() - 1;
    // The last control point makes the same move as the first so that the ends still meet. With
    // five control points, index 0 moves points 0 and 4.
    if (index == 0 && closed && last > 0) {
        curve.getControlPointAt(last, point);
        curve.setControlPointAt(last, point + shift);
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbSpline::getGeomExtents(TbDbExtents& box, bool) const
{
    assertReadEnabled();
    TbGePoint2d low;
    TbGePoint2d high;
    splineImp()->m_curve.orthoBoundBlock().getMinMaxPoints(low, high);
    box.set(low.Point3d(), high.Point3d());
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbSpline::intersectWith(const TbDbEntity* other, TbDb::Intersect type, TbArray<TbGePoint3d>& points,
    int thisMarker, int otherMarker, int flags) const
{
    assertReadEnabled();
    TbArray<TbGePoint3d> samples;
    TbArray<double> params;
    // The status is not needed: a failed sampling shows up as fewer than two samples, too few for
    // a single segment.
    InnerGetSamplePoints(kSampleEps, samples, params);
    if (samples.length() < 2)
        return Kcad::eNotApplicable;
    TbDbPolyline polyline;
    // The vertices are joined by straight segments, so the intersections found lie on chords and
    // approximate those of the spline itself.
    for (int i = 0; i < samples.length(); ++i)
        polyline.addVertexAt(samples[i], 0.0, -1.0, -1.0);
    return polyline.intersectWith(other, type, points, thisMarker, otherMarker, flags);
}

Kcad::ErrorStatus TbDbSpline::transformBy(const TbGeMatrix3d& transform)
{
    assertWriteEnabled();
    TbGeVector3d zAxis = TbGeVector3d::kZAxis;
    double elevation = 0.0;
    // The conversion takes the axis and the elevation by reference. Both are dropped afterwards
    // because the planar curve has no place for them, so only the planar part of the transform
    // takes effect.
    splineImp()->m_curve.transformBy(transform.convertToLocal(zAxis, elevation));
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbSpline::getOsnapPoints(TbDb::OsnapMode mode, int, const TbGePoint3d& pickPoint,
    const TbGePoint3d&, const TbGeMatrix3d&, TbArray<TbGePoint3d>& snapPoints, TbArray<int>&) const
{
    assertReadEnabled();
    TbGePoint3d point;
    switch (mode) {
    case TbDb::kOsModeEnd:
        // A curve without a start or an end adds no point for it. Finding nothing is not an error,
        // and modes not handled here also return eOk with the list unchanged.
        if (getStartPoint(point) == Kcad::eOk)
            snapPoints.append(point);
        if (getEndPoint(point) == Kcad::eOk)
            snapPoints.append(point);
        break;
    case TbDb::kOsModeNear:
        if (getClosestPointTo(pickPoint, point, false) == Kcad::eOk)
            snapPoints.append(point);
        break;
    default:
        break;
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbSpline::Mirror(TbGePoint3d first, TbGePoint3d second)
{
    assertWriteEnabled();
    // The mirror line lies in the XY plane: two points that differ only in z give none.
    const TbGePoint2d a = first.convertXYPlanar2d();
    const TbGePoint2d b = second.convertXYPlanar2d();
    // Example: (1, 2, 0) and (1, 2, 9) both become (1, 2), which fixes no direction for a line, so
    // the call is refused before the curve is touched.
    if (a.isEqualTo(b, TbGeContext::gTol))
        return Kcad::eInvalidInput;
    splineImp()->m_curve.transformBy(TbGeMatrix2d::mirroring(TbGeLine2d(a, b)));
    return Kcad::eOk;
}

// ---- Curve queries --------------------------------------------------------------------------------

Kcad::ErrorStatus TbDbSpline::getStartParam(double& param) const
{
    assertReadEnabled();
    TbGeInterval interval;
    // The parameter range of a NURBS curve follows its knots and need not start at 0, so callers
    // should ask for it here and in getEndParam().
    splineImp()->m_curve.getInterval(interval);
    param = interval.lowerBound;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbSpline::getEndParam(double& param) const
{
    assertReadEnabled();
    TbGeInterval interval;
    splineImp()->m_curve.getInterval(interval);
    param = interval.upperBound;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbSpline::getStartPoint(TbGePoint3d& point) const
{
    assertReadEnabled();
    TbGePoint2d found;
    if (!splineImp()->m_curve.hasStartPoint(found))
        return Kcad::eInvalidInput;
    writeXY(found, point);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbSpline::getEndPoint(TbGePoint3d& point) const
{
    assertReadEnabled();
    TbGePoint2d found;
    if (!splineImp()->m_curve.hasEndPoint(found))
        return Kcad::eInvalidInput;
    writeXY(found, point);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbSpline::getPointAtParam(double param, TbGePoint3d& point) const
{
    assertReadEnabled();
    bool ok = false;
    const TbGePoint2d found = splineImp()->m_curve.evalPoint(param, &ok);
    if (ok)
        writeXY(found, point);
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbSpline::getParamAtPoint(const TbGePoint3d& point, double& param) const
{
    assertReadEnabled();
    bool ok = false;
    // The z is dropped before the search, so points that differ only in z give the same parameter.
    const double found = splineImp()->m_curve.paramOf(point.convertXYPlanar2d(), TbGeContext::gTol, &ok);
    if (ok)
        param = found;
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbSpline::getDistAtParam(double param, double& dist) const
{
    assertReadEnabled();
    bool ok = false;
    const double found = splineImp()->m_curve.distanceOfParam(param, &ok);
    if (ok)
        dist = found;
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbSpline::getDistAtPoint(const TbGePoint3d& point, double& dist) const
{
    assertReadEnabled();
    bool ok = false;
    const double found = splineImp()->m_curve.distanceTo(point.convertXYPlanar2d(), TbGeContext::gTol, &ok);
    if (ok)
        dist = found;
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbSpline::getPointAtDist(double dist, TbGePoint3d& point) const
{
    assertReadEnabled();
    const TbGeNurbCurve2d& curve = splineImp()->m_curve;
    TbGePoint2d found;
    // The curve's own answer comes first. Failing that, the distance is walked along a polyline
    // through the samples, and the point found there is moved onto the curve, because a chord runs
    // slightly beside it. The fallback result is therefore approximate.
    if (curve.getPointAtDist_NurbCurve2d(dist, found)) {
        writeXY(found, point);
        return Kcad::eOk;
    }
    TbArray<TbGePoint3d> samples;
    TbArray<double> params;
    if (InnerGetSamplePoints(kSampleEps, samples, params) != Kcad::eOk)
        return Kcad::eInvalidInput;
    TbDbPolyline polyline;
    for (int i = 0; i < samples.length(); ++i)
        polyline.addVertexAt(samples[i], 0.0, -1.0, -1.0);
    TbGePoint3d along;
    if (polyline.getPointAtDist(dist, along) != Kcad::eOk)
        return Kcad::eInvalidInput;
    bool ok = false;
    found = curve.closestPointTo(along.convertXYPlanar2d(), TbGeContext::gTol, &ok);
    if (ok)
        writeXY(found, point);
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbSpline::getFirstDeriv(double param, TbGeVector3d& deriv) const
{
    assertReadEnabled();
    bool ok = false;
    const TbGeVector2d found = splineImp()->m_curve.getFirstDeriv(param, &ok);
    if (ok)
        writeXY(found, deriv);
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbSpline::getFirstDeriv(const TbGePoint3d& point, TbGeVector3d& deriv) const
{
    assertReadEnabled();
    double param = 0.0;
    // The derivative is taken by parameter, so a point for which the curve finds no parameter has
    // none.
    if (getParamAtPoint(point, param) != Kcad::eOk)
        return Kcad::eInvalidInput;
    return getFirstDeriv(param, deriv);
}

Kcad::ErrorStatus TbDbSpline::getClosestPointTo(const TbGePoint3d& given, TbGePoint3d& closest, bool) const
{
    assertReadEnabled();
    bool ok = false;
    const TbGePoint2d found = splineImp()->m_curve.closestPointTo(given.convertXYPlanar2d(), TbGeContext::gTol, &ok);
    if (ok)
        writeXY(found, closest);
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbSpline::getOffsetCurvesEx(double, TbArray<void*>&, TbGePoint3d) const
{
    assertReadEnabled();
    return Kcad::eDegenerateGeometry;
}

// ---- Splits -----------------------------------------------------------------------------------------

Kcad::ErrorStatus TbDbSpline::getSplitCurves(const TbArray<double>& params, TbArray<void*>& curves) const
{
    assertReadEnabled();
    TbArray<TbGePoint3d> points;
    // Parameters are turned into points so that one routine does the cutting. A parameter that
    // cannot be evaluated ends the call before curves is cleared, leaving the caller's array as it
    // was.
    for (int i = 0; i < params.length(); ++i) {
        TbGePoint3d point;
        if (getPointAtParam(params[i], point) != Kcad::eOk)
            return Kcad::eInvalidInput;
        points.append(point);
    }
    return getSplitCurves(points, curves);
}

Kcad::ErrorStatus TbDbSpline::getSplitCurves(const TbArray<TbGePoint3d>& points, TbArray<void*>& curves) const
{
    assertReadEnabled();
    // Clearing first means that a later failure returns an empty array and that the closing test
    // counts only new pieces. The array holds raw pointers, so entities it listed before are not
    // deleted here.
    curves.setLogicalLength(0);
    TbArray<TbGePoint3d> samples;
    TbArray<double> params;
    const Kcad::ErrorStatus sampled = InnerGetSamplePoints(kSplitEps, samples, params);
    if (sampled != Kcad::eOk)
        return sampled;
    if (samples.length() < 2)
        return Kcad::eInvalidInput;
    TbDbPolyline polyline;
    for (int i = 0; i < samples.length(); ++i)
        polyline.addVertexAt(samples[i], 0.0, -1.0, -1.0);

    // The cuts on the polyline, in its own order: the polyline cuts in ascending order, and each piece
    // must end at its own cut.
    struct Cut {
        double along;
        TbGePoint3d point;
    };
    std::vector<Cut> cuts;
    for (int i = 0; i < points.length(); ++i) {
        Cut cut { 0.0, TbGePoint3d() };
        // The given points need not lie on the polyline: each is replaced by the nearest point on
        // it, which is where the cut is made.
        if (polyline.getClosestPointTo(points[i], cut.point, false) != Kcad::eOk)
            return Kcad::eInvalidInput;
        bool ok = false;
        cut.along = splineImp()->m_curve.paramOf(cut.point.convertXYPlanar2d(), TbGeContext::gTol, &ok);
        if (!ok)
            cut.along = static_cast<double>(i);
        cuts.push_back(cut);
    }
    // Cuts given at parameters 0.8 and 0.2 are made at 0.2 and then 0.8. The stable sort keeps
    // cuts with equal keys in the order they were given.
    std::stable_sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.along < b.along; });
    TbArray<TbGePoint3d> cutPoints;
    for (const Cut& cut : cuts)
        cutPoints.append(cut.point);

    TbArray<void*> pieces;
    if (polyline.getSplitCurves(cutPoints, pieces) != Kcad::eOk)
        return Kcad::eInvalidInput;
    // The polyline pieces are only an intermediate result. Holding them here frees them on every
    // return below, once their vertices have been copied into splines.
    std::vector<std::unique_ptr<TbDbPolyline>> owned;
    bool allPolylines = true;
    for (int i = 0; i < pieces.length(); ++i) {
        auto* entity = static_cast<TbDbEntity*>(pieces[i]);
        if (entity != nullptr && entity->isKindOf(TbDbPolyline::desc()))
            owned.emplace_back(static_cast<TbDbPolyline*>(entity));
        else {
            // One piece of another kind fails the whole split, but the loop goes on so that the
            // remaining pieces are also taken over and freed. Deleting a null entity does nothing.
            allPolylines = false;
            delete entity;
        }
    }
    if (!allPolylines)
        return Kcad::eInvalidInput;
    // Two cuts normally give three pieces: cut 0 joins pieces 0 and 1, cut 1 joins pieces 1 and 2,
    // and setting both ends to the cut point makes neighbours meet exactly. With any other number
    // of pieces this pairing does not hold, so their ends stay as they were cut.
    if (owned.size() == static_cast<size_t>(cutPoints.length()) + 1) {
        for (int i = 0; i < cutPoints.length(); ++i) {
            TbDbPolyline* before = owned[static_cast<size_t>(i)].get();
            before->setPointAt(before->numVerts() - 1, cutPoints[i]);
            owned[static_cast<size_t>(i) + 1]->setPointAt(0, cutPoints[i]);
        }
    }
    for (const auto& piece : owned) {
        TbArray<TbGePoint3d> vertices;
        for (unsigned i = 0; i < piece->numVerts(); ++i) {
            TbGePoint3d vertex;
            piece->getPointAt(i, vertex);
            vertices.append(vertex);
        }
        // The new splines go to the caller as raw pointers in curves, and nothing here frees them.
        auto* spline = new TbDbSpline();
        // A new spline has no shape yet, so refit is true. Each piece is fitted through sampled
        // vertices and therefore follows the original closely without taking over its control
        // points or knots.
        spline->setFitData(
            vertices, 3, TbGeContext::gTol.equalVector, TbGeVector3d::kIdentity, TbGeVector3d::kIdentity, false, true);
        curves.append(spline);
    }
    return curves.isEmpty() ? Kcad::eInvalidInput : Kcad::eOk;
}
