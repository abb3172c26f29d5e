/*
 * Implements a circle entity kept as a center and a radius, with filing, drawing, grips, snaps,
 * curve queries, offsets and splits. Most curve queries build a plane circle from the two fields
 * through planar() and leave the calculation to it or to KvArcGeometry, so parameters and
 * distances depend on the XY position alone. Grips, extents, quadrant snaps and transforms work on
 * the fields directly, along the X and Y axes. Readers assert read access and editing methods
 * assert write access before they touch the fields. Offsets and splits return new entities as raw
 * pointers that the caller must take over.
 */
#include "database/entities/TbDbCircle.h"

#include "database/core/TbDbDwgFiler.h"
#include "database/entities/KvArcGeometry.h"
#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbExtents.h"
#include "database/gi/TbGiWorldDraw.h"
#include "database/gi/TbGiWorldGeometry.h"
#include "foundation/KvBase.h"
#include "foundation/KvT.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeCircArc3d.h"
#include "geometry/facade/TbGeContext.h"
#include "geometry/facade/TbGeInterval.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

TB_DEFINE_MEMBERS(TbDbCircle)

namespace {

// The geometry calls report success through a bool; the queries below turn it into a status here.
Kcad::ErrorStatus statusOf(bool ok)
{
    return ok ? Kcad::eOk : Kcad::eInvalidInput;
}

} // namespace

TbRxObject* makeTbDbCircle()
{
    return new TbDbCircle();
}

TbDbCircle::TbDbCircle() = default;

TbDbCircle::TbDbCircle(const TbGePoint3d& center, const TbGeVector3d& normal, double radius)
    : m_radius(radius)
    , m_center(center)
{
    // A normal equal to +Z within the tolerance makes no setNormal call, and the circle keeps the
    // normal it has by default.
    const bool plusZ = KvT::IsZero(normal.x, KvBase::kDblEpsilon) && KvT::IsZero(normal.y, KvBase::kDblEpsilon)
        && KvT::IsEqual(normal.z, 1.0, KvBase::kDblEpsilon);
    if (!plusZ)
        setNormal(normal);
}

TbDbCircle::~TbDbCircle() = default;

TbGePoint3d TbDbCircle::center() const
{
    assertReadEnabled();
    return m_center;
}

double TbDbCircle::radius() const
{
    assertReadEnabled();
    return m_radius;
}

Kcad::ErrorStatus TbDbCircle::setCenter(const TbGePoint3d& center)
{
    assertWriteEnabled();
    m_center = center;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbCircle::setRadius(double radius)
{
    assertWriteEnabled();
    m_radius = radius;
    return Kcad::eOk;
}

// Builds the circle afresh from the current fields on each call, so nothing has to be refreshed
// after an edit. It runs from 0 to a full turn with angle zero on the X axis, and the elevation is
// left out.
TbGeCircArc2d TbDbCircle::planar() const
{
    return TbGeCircArc2d(m_center.convertXYPlanar2d(), m_radius, 0.0, KvBase::k2PI, TbGeVector2d::kXAxis, false);
}

// ---- Filing and drawing -------------------------------------------------------------------------

Kcad::ErrorStatus TbDbCircle::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus base = TbDbCurve::dwgOutFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    // The radius goes before the center, and dwgInFields reads them in that order; changing one
    // side alone would make stored circles unreadable.
    const Kcad::ErrorStatus radius = filer->writeReal(m_radius);
    return radius != Kcad::eOk ? radius : filer->writePoint3d(m_center);
}

Kcad::ErrorStatus TbDbCircle::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus base = TbDbCurve::dwgInFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    const Kcad::ErrorStatus radius = filer->readReal(&m_radius);
    // The center is read even if the radius failed, but the radius error is the one reported.
    const Kcad::ErrorStatus center = filer->readPoint3d(&m_center);
    return radius != Kcad::eOk ? radius : center;
}

bool TbDbCircle::worldDraw(TbGiWorldDraw* draw)
{
    assertReadEnabled();
    if (draw == nullptr || draw->geometry() == nullptr)
        return false;
    TbGiWorldGeometry* geometry = draw->geometry();
    if (is2d()) {
        // A circle seen from below is the same circle: it is drawn with +Z.
        geometry->circle(m_center, m_radius, TbGeVector3d::kZAxis);
        return false;
    }
    TbGeCircArc3d circle;
    circle.set(m_center, normal(), m_radius);
    // A circle that is not 2d is drawn as a chain of straight segments. The allowed deviation is
    // asked from the geometry for this radius, so the sampling suits the size of the circle.
    const double approxEps = geometry->getCalcDisperseApproxEps(m_radius);
    TbGeInterval interval;
    circle.getInterval(interval);
    TbArray<TbGePoint3d> points;
    circle.getSamplePoints(interval.lowerBound, interval.upperBound, approxEps, points, nullptr);
    geometry->lines3d(points);
    return true;
}

// ---- Grips, extents, transforms and snaps -----------------------------------------------------

Kcad::ErrorStatus TbDbCircle::getGripPoints(TbArray<TbGePoint3d>& points, TbArray<int>&, TbArray<int>&) const
{
    assertReadEnabled();
    // The order of the grips is a contract with moveGripPointsAt: 0 is +X, 1 is -X, 2 is +Y, 3 is
    // -Y and 4 is the center.
    const TbGeVector3d x = TbGeVector3d::kXAxis * m_radius;
    const TbGeVector3d y = TbGeVector3d::kYAxis * m_radius;
    points.append(m_center + x);
    points.append(m_center - x);
    points.append(m_center + y);
    points.append(m_center - y);
    // With a zero radius the four quadrant grips already lie on the center, so a fifth would only
    // repeat them.
    if (m_radius != 0.0)
        points.append(m_center);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbCircle::moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset)
{
    assertWriteEnabled();
    // No grip means no change. Of several indices, just the first is used.
    if (indices.length() == 0)
        return Kcad::eOk;
    const TbGeVector3d x = TbGeVector3d::kXAxis * m_radius;
    const TbGeVector3d y = TbGeVector3d::kYAxis * m_radius;
    TbGePoint3d grip;
    switch (indices[0]) {
    // The center grip moves the circle and keeps its radius; the others keep the center and change
    // the radius.
    case 4:
        m_center += offset;
        return Kcad::eOk;
    case 1:
        grip = m_center - x;
        break;
    case 2:
        grip = m_center + y;
        break;
    case 3:
        grip = m_center - y;
        break;
    default:
        grip = m_center + x;
        break;
    }
    // The new radius is the distance from the center to the moved grip, whatever the direction.
    // With the center at the origin and radius 5, moving grip 0 by (0, 12) puts it at (5, 12) and
    // gives radius 13.
    m_radius = m_center.distanceTo(grip + offset);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbCircle::getGeomExtents(TbDbExtents& box, bool) const
{
    assertReadEnabled();
    // The box is flat, with both corners at the center's elevation: center (1, 2) and radius 3
    // give (-2, -1) to (4, 5).
    box.set(TbGePoint3d(m_center.x - m_radius, m_center.y - m_radius, m_center.z),
        TbGePoint3d(m_center.x + m_radius, m_center.y + m_radius, m_center.z));
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbCircle::transformBy(const TbGeMatrix3d& transform)
{
    assertWriteEnabled();
    // The point on the +X side is taken before the center moves, and the radius is measured again
    // between the two transformed points. Scaling by 3 about the origin takes center (1, 0) with
    // radius 2 to (3, 0), the point (3, 0) to (9, 0), and the radius to 6.
    TbGePoint3d quadrant = m_center + TbGeVector3d::kXAxis * m_radius;
    m_center.transformBy(transform);
    quadrant.transformBy(transform);
    m_radius = quadrant.distanceTo(m_center);
    return Kcad::eOk;
}

// Appends the points for one snap mode. A mode without a result, or one not handled here, adds
// nothing and still returns eOk.
Kcad::ErrorStatus TbDbCircle::getOsnapPoints(TbDb::OsnapMode mode, int, const TbGePoint3d& pickPoint,
    const TbGePoint3d& lastPoint, const TbGeMatrix3d&, TbArray<TbGePoint3d>& snapPoints, TbArray<int>&) const
{
    assertReadEnabled();
    const TbGePoint3d& c = m_center;
    const double r = m_radius;
    switch (mode) {
    case TbDb::kOsModeCen:
        snapPoints.append(c);
        break;
    case TbDb::kOsModeQuad:
        snapPoints.append(TbGePoint3d(c.x + r, c.y, c.z));
        snapPoints.append(TbGePoint3d(c.x, c.y + r, c.z));
        snapPoints.append(TbGePoint3d(c.x - r, c.y, c.z));
        snapPoints.append(TbGePoint3d(c.x, c.y - r, c.z));
        break;
    case TbDb::kOsModePerp: {
        TbGePoint3d foot;
        if (getClosestPointTo(lastPoint, foot, false) != Kcad::eOk)
            break;
        TbGeVector3d tangent;
        getFirstDeriv(foot, tangent);
        // The closest point is offered only if the line from lastPoint really meets the tangent
        // there at a right angle.
        if (KvT::IsEqual((lastPoint - foot).angleTo(tangent), std::numbers::pi / 2, KvBase::kDblEpsilon))
            snapPoints.append(foot);
        break;
    }
    case TbDb::kOsModeTan: {
        double t = 0;
        double a = 0;
        // The two tangent points lie at equal angles a on either side of the direction t. When no
        // tangent can be found, nothing is added.
        if (KvArcGeometry::tangentAngles(c, r, lastPoint, t, a)) {
            snapPoints.append(KvArcGeometry::pointAt(c, r, t - a));
            snapPoints.append(KvArcGeometry::pointAt(c, r, t + a));
        }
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

Kcad::ErrorStatus TbDbCircle::Mirror(TbGePoint3d first, TbGePoint3d second)
{
    assertWriteEnabled();
    // Two equal points define no mirror line.
    if (first.isEqualTo(second, TbGeContext::gTol))
        return Kcad::eInvalidInput;
    // A mirrored circle keeps its radius, so moving the center is enough.
    m_center.transformBy(TbGeMatrix3d::mirroring(first, second));
    return Kcad::eOk;
}

// ---- Curve queries --------------------------------------------------------------------------------

Kcad::ErrorStatus TbDbCircle::getStartParam(double& param) const
{
    assertReadEnabled();
    return KvArcGeometry::startParam(planar(), param);
}

Kcad::ErrorStatus TbDbCircle::getEndParam(double& param) const
{
    assertReadEnabled();
    return KvArcGeometry::endParam(planar(), param);
}

Kcad::ErrorStatus TbDbCircle::getStartPoint(TbGePoint3d& point) const
{
    assertReadEnabled();
    return KvArcGeometry::startPoint(planar(), point);
}

Kcad::ErrorStatus TbDbCircle::getEndPoint(TbGePoint3d& point) const
{
    assertReadEnabled();
    return KvArcGeometry::endPoint(planar(), point);
}

Kcad::ErrorStatus TbDbCircle::getPointAtParam(double param, TbGePoint3d& point) const
{
    assertReadEnabled();
    return KvArcGeometry::pointAtParam(planar(), param, point);
}

Kcad::ErrorStatus TbDbCircle::getParamAtPoint(const TbGePoint3d& point, double& param) const
{
    assertReadEnabled();
    return KvArcGeometry::paramAtPoint(planar(), point, param);
}

Kcad::ErrorStatus TbDbCircle::getDistAtParam(double param, double& dist) const
{
    assertReadEnabled();
    bool ok = false;
    // The output is assigned before the status is known, here and in the two queries that follow,
    // so a caller must check the status before using it.
    dist = planar().distanceOfParam(param, &ok);
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbCircle::getParamAtDist(double dist, double& param) const
{
    assertReadEnabled();
    bool ok = false;
    param = planar().paramOfDis(dist, &ok);
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbCircle::getDistAtPoint(const TbGePoint3d& point, double& dist) const
{
    assertReadEnabled();
    bool ok = false;
    dist = planar().distanceTo(point.convertXYPlanar2d(), TbGeContext::gTol, &ok);
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbCircle::getPointAtDist(double dist, TbGePoint3d& point) const
{
    assertReadEnabled();
    const TbGeCircArc2d circle = planar();
    bool ok = false;
    // Goes from distance to parameter and then to point. Either step may fail, and point is
    // written only after both have succeeded.
    const double param = circle.paramOfDis(dist, &ok);
    if (!ok)
        return Kcad::eInvalidInput;
    const TbGePoint2d found = circle.evalPoint(param, &ok);
    if (!ok)
        return Kcad::eInvalidInput;
    point = found.Point3d();
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbCircle::getFirstDeriv(double param, TbGeVector3d& deriv) const
{
    assertReadEnabled();
    return KvArcGeometry::firstDeriv(planar(), param, deriv);
}

Kcad::ErrorStatus TbDbCircle::getFirstDeriv(const TbGePoint3d& point, TbGeVector3d& deriv) const
{
    assertReadEnabled();
    return KvArcGeometry::firstDeriv(planar(), point, deriv);
}

Kcad::ErrorStatus TbDbCircle::getClosestPointTo(const TbGePoint3d& given, TbGePoint3d& closest, bool) const
{
    assertReadEnabled();
    bool ok = false;
    const TbGePoint2d found = planar().closestPointTo(given.convertXYPlanar2d(), TbGeContext::gTol, &ok);
    closest.x = found.x;
    closest.y = found.y;
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbCircle::getArea(double& area) const
{
    assertReadEnabled();
    area = m_radius * std::numbers::pi * m_radius;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbCircle::getSamplePoints(
    double approxEps, TbArray<TbGePoint3d>& points, TbArray<double>& params) const
{
    assertReadEnabled();
    return KvArcGeometry::samplePoints(planar(), approxEps, points, params);
}

// ---- Offsets and splits -----------------------------------------------------------------------------

Kcad::ErrorStatus TbDbCircle::getOffsetCurvesEx(double dist, TbArray<void*>& curves, TbGePoint3d side) const
{
    assertReadEnabled();
    double radius = m_radius + dist;
    // Inside or outside in the XY plane, as every curve query: a side point picked at another
    // elevation is still inside a circle it lies in.
    if (side.convertXYPlanar2d().distanceTo(m_center.convertXYPlanar2d()) < m_radius) {
        // Inward: an offset that reaches the center is no curve.
        if (dist >= m_radius)
            return Kcad::eDegenerateGeometry;
        radius = m_radius - dist;
    }
    curves.append(new TbDbCircle(m_center, TbGeVector3d::kZAxis, radius));
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbCircle::getSplitCurves(const TbArray<double>& params, TbArray<void*>& curves) const
{
    assertReadEnabled();
    // The parameters are turned into points first and the other overload does the cutting. One bad
    // parameter fails the whole call before any curve is added.
    TbArray<TbGePoint3d> points;
    for (int i = 0; i < params.length(); ++i) {
        TbGePoint3d point;
        if (getPointAtParam(params[i], point) != Kcad::eOk)
            return Kcad::eInvalidInput;
        points.append(point);
    }
    return getSplitCurves(points, curves);
}

// Cuts the circle into arcs that together cover it once, one for each distinct cut. The points may
// come in any order and may repeat.
Kcad::ErrorStatus TbDbCircle::getSplitCurves(const TbArray<TbGePoint3d>& points, TbArray<void*>& curves) const
{
    assertReadEnabled();
    if (points.isEmpty())
        return Kcad::eInvalidInput;
    // Each cut by its clockwise turn from the first point's angle; a cut (nearly) a whole turn away
    // is the first point again.
    const double first = KvArcGeometry::angleAbout(m_center, points[0]);
    std::vector<double> turns;
    for (int i = 1; i < points.length(); ++i) {
        // Adding a full turn before fmod keeps the result from being negative: with the first
        // point at 90 degrees and another at 180, 90 - 180 + 360 gives a clockwise turn of 270.
        const double turn
            = std::fmod(first - KvArcGeometry::angleAbout(m_center, points[i]) + KvBase::k2PI, KvBase::k2PI);
        if (turn > KvBase::kDblEpsilon && turn < KvBase::k2PI - KvBase::kDblEpsilon)
            turns.push_back(turn);
    }
    std::sort(turns.begin(), turns.end());
    std::vector<double> cuts { first };
    double kept = 0.0;
    for (double turn : turns) {
        // The turns are sorted, so comparing with the last one kept is enough to drop repeated
        // cuts.
        if (turn - kept > KvBase::kDblEpsilon) {
            cuts.push_back(KvArcGeometry::normalizeAngle(first - turn));
            kept = turn;
        }
    }
    if (cuts.size() == 1) {
        // A single cut leaves one closed curve, which is accepted only if the cut is at angle
        // zero, where the full arc from 0 to a whole turn starts and ends. Elsewhere the call
        // fails.
        if (first > KvBase::kDblEpsilon && first < KvBase::k2PI - KvBase::kDblEpsilon)
            return Kcad::eInvalidInput;
        curves.append(new TbDbArc(m_center, m_radius, 0.0, KvBase::k2PI));
        return Kcad::eOk;
    }
    // The cuts run clockwise, so pairing each with the one before it gives counterclockwise arcs.
    // Cuts at 90, 0 and 180 degrees are ordered 90, 0, 180 and give the arcs 180 to 0 and 0 to 90.
    for (size_t k = cuts.size() - 1; k > 0; --k)
        curves.append(new TbDbArc(m_center, m_radius, cuts[k], cuts[k - 1]));
    // The last arc closes the circle from the first cut to the one furthest clockwise, 90 to 180
    // in that example.
    curves.append(new TbDbArc(m_center, m_radius, cuts.front(), cuts.back()));
    return Kcad::eOk;
}
