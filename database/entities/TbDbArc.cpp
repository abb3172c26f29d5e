/*
 * Stores an arc as a center, a radius and two angles, and answers curve queries by building a
 * temporary 2D arc from them through planar(). Grip moves and mirroring turn the arc into three
 * points, change those and rebuild it with computeArc. Both computeArc and transformBy write their
 * result back through setFrom, which keeps the arc counter-clockwise and sets the center's z to 0.
 * Distance queries go through the angle parameter, so they depend on the parameter queries. The
 * normal matters only to worldDraw; the 2D work does not look at it.
 */
#include "database/entities/TbDbArc.h"

#include "database/core/TbDbDwgFiler.h"
#include "database/entities/KvArcGeometry.h"
#include "database/entities/TbDbExtents.h"
#include "database/gi/TbGiWorldDraw.h"
#include "database/gi/TbGiWorldGeometry.h"
#include "foundation/KvBase.h"
#include "foundation/KvT.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeContext.h"
#include "geometry/facade/TbGeInterval.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <cmath>
#include <map>
#include <numbers>

TB_DEFINE_MEMBERS(TbDbArc)

namespace {

Kcad::ErrorStatus statusOf(bool ok)
{
    return ok ? Kcad::eOk : Kcad::eInvalidInput;
}

// Whether angle, or the same direction a turn away, lies in [from, to].
bool angleWithin(double angle, double from, double to)
{
    // The whole turns are needed because an arc across the X axis has an upper limit above 2pi.
    // With limits 6.0 and 7.0 the angle 0.5 fails as it is, but 0.5 + 6.283 = 6.783 lies inside.
    // Both limits count as inside, and from must not exceed to.
    for (const double turn : { 0.0, KvBase::k2PI, -KvBase::k2PI }) {
        if (angle + turn >= from && angle + turn <= to)
            return true;
    }
    return false;
}

} // namespace

TbRxObject* makeTbDbArc()
{
    return new TbDbArc();
}

TbDbArc::TbDbArc() = default;

TbDbArc::TbDbArc(const TbGePoint3d& center, double radius, double startAngle, double endAngle)
    : m_radius(radius)
    , m_center(center)
    , m_startAngle(KvArcGeometry::normalizeAngle(startAngle))
    , m_endAngle(KvArcGeometry::normalizeAngle(endAngle))
{
}

TbDbArc::~TbDbArc() = default;

TbGePoint3d TbDbArc::center() const
{
    assertReadEnabled();
    return m_center;
}

double TbDbArc::radius() const
{
    assertReadEnabled();
    return m_radius;
}

double TbDbArc::startAngle() const
{
    assertReadEnabled();
    return m_startAngle;
}

double TbDbArc::endAngle() const
{
    assertReadEnabled();
    return m_endAngle;
}

Kcad::ErrorStatus TbDbArc::setCenter(const TbGePoint3d& center)
{
    assertWriteEnabled();
    m_center = center;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbArc::setRadius(double radius)
{
    assertWriteEnabled();
    m_radius = radius;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbArc::setStartAngle(double angle)
{
    assertWriteEnabled();
    // The getter may answer another number than was set: -1.0 is stored as 5.283, the same
    // direction.
    m_startAngle = KvArcGeometry::normalizeAngle(angle);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbArc::setEndAngle(double angle)
{
    assertWriteEnabled();
    m_endAngle = KvArcGeometry::normalizeAngle(angle);
    return Kcad::eOk;
}

// Builds a fresh 2D arc from the current fields, without the center's z. It is a copy: a change
// made to it, as in transformBy, reaches the entity only through setFrom.
TbGeCircArc2d TbDbArc::planar() const
{
    return TbGeCircArc2d(m_center.convertXYPlanar2d(), m_radius, m_startAngle, m_endAngle, TbGeVector2d::kXAxis, false);
}

// Makes no write check of its own; computeArc and transformBy do that first, and getSplitCurves
// calls it on an arc it has just created.
void TbDbArc::setFrom(const TbGeCircArc2d& arc)
{
    const TbGePoint2d center = arc.center();
    m_radius = arc.radius();
    m_center.set(center.x, center.y, 0.0);
    // The entity has no field for direction, so a 2D arc that runs clockwise must have its ends
    // exchanged before the angles are stored.
    KvArcGeometry::counterClockwiseAngles(arc, m_startAngle, m_endAngle);
}

Kcad::ErrorStatus TbDbArc::computeArc(TbGePoint3d p1, TbGePoint3d p2, TbGePoint3d p3)
{
    assertWriteEnabled();
    // This test comes before any field is written. moveGripPointsAt and Mirror rely on that: they
    // pass the status on and leave the old arc in place.
    if (KvArcGeometry::noArcThrough(p1, p2, p3))
        return Kcad::eInvalidInput;
    setFrom(TbGeCircArc2d(p1.convertXYPlanar2d(), p2.convertXYPlanar2d(), p3.convertXYPlanar2d()));
    return Kcad::eOk;
}

double TbDbArc::middleAngle() const
{
    const double s = m_startAngle;
    const double e = m_endAngle;
    // When the arc crosses the X axis the end is raised by a turn first. From 6.0 to 2.0 the sweep
    // is 2.0 + 6.283 - 6.0 = 2.283, so the middle is 6.0 + 1.142 = 7.142; the result can therefore
    // exceed 2pi.
    return s < e ? s + (e - s) / 2.0 : s + (e + KvBase::k2PI - s) / 2.0;
}

// The points come out as start, end, middle, but computeArc takes start, middle, end; callers that
// rebuild the arc must reorder them.
void TbDbArc::gripPoints(TbGePoint3d& start, TbGePoint3d& end, TbGePoint3d& middle) const
{
    start = KvArcGeometry::pointAt(m_center, m_radius, m_startAngle);
    end = KvArcGeometry::pointAt(m_center, m_radius, m_endAngle);
    middle = KvArcGeometry::pointAt(m_center, m_radius, middleAngle());
}

// ---- Filing and drawing -------------------------------------------------------------------------

Kcad::ErrorStatus TbDbArc::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus base = TbDbCurve::dwgOutFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    // Radius, center, start angle, end angle is the order dwgInFields reads, so a change here
    // needs the same change there. Writing stops at the first failure.
    Kcad::ErrorStatus status = filer->writeReal(m_radius);
    if (status == Kcad::eOk)
        status = filer->writePoint3d(m_center);
    if (status == Kcad::eOk)
        status = filer->writeReal(m_startAngle);
    return status != Kcad::eOk ? status : filer->writeReal(m_endAngle);
}

Kcad::ErrorStatus TbDbArc::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus base = TbDbCurve::dwgInFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    // All four reads are made even when an earlier one fails, and the first failure in reading
    // order is then reported. After an error the arc may hold a mixture of old and new fields.
    const Kcad::ErrorStatus radius = filer->readReal(&m_radius);
    const Kcad::ErrorStatus center = filer->readPoint3d(&m_center);
    const Kcad::ErrorStatus start = filer->readReal(&m_startAngle);
    const Kcad::ErrorStatus end = filer->readReal(&m_endAngle);
    for (const Kcad::ErrorStatus status : { radius, center, start, end }) {
        if (status != Kcad::eOk)
            return status;
    }
    return Kcad::eOk;
}

bool TbDbArc::worldDraw(TbGiWorldDraw* draw)
{
    assertReadEnabled();
    // Without a geometry to draw on nothing is drawn and the answer is false.
    if (draw == nullptr || draw->geometry() == nullptr)
        return false;
    TbGiWorldGeometry* geometry = draw->geometry();
    const TbGeVector3d n = normal();
    if (n.isEqualTo(TbGeVector3d::kZAxis, TbGeContext::gTol)) {
        geometry->Arc(m_center, m_radius, m_startAngle, m_endAngle);
        return true;
    }
    // The angles count from the X axis of the arc's own plane (the arbitrary-axis frame).
    const TbGeVector3d start
        = TbGeMatrix3d::planeToWorld(n) * TbGeVector3d(std::cos(m_startAngle), std::sin(m_startAngle), 0.0);
    // A negative difference means the arc crosses its zero direction: from 5.5 to 1.0 gives -4.5,
    // and a turn more makes the true sweep 1.783.
    double sweep = m_endAngle - m_startAngle;
    if (sweep < 0.0)
        sweep += KvBase::k2PI;
    // Angles read from a file are not normalised, so their difference can exceed a turn; it is cut
    // to one full circle.
    geometry->circularArc(m_center, m_radius, n, start, std::fmin(sweep, KvBase::k2PI));
    return true;
}

// ---- Grips, extents, transforms and snaps -----------------------------------------------------

Kcad::ErrorStatus TbDbArc::getGripPoints(TbArray<TbGePoint3d>& points, TbArray<int>&, TbArray<int>&) const
{
    assertReadEnabled();
    TbGePoint3d start;
    TbGePoint3d end;
    TbGePoint3d middle;
    gripPoints(start, end, middle);
    // The order of these appends gives the grips the indices that moveGripPointsAt switches on: 0
    // start, 1 end, 2 middle.
    points.append(start);
    points.append(end);
    points.append(middle);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbArc::moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset)
{
    assertWriteEnabled();
    if (indices.length() == 0)
        return Kcad::eOk;
    TbGePoint3d start;
    TbGePoint3d end;
    TbGePoint3d middle;
    gripPoints(start, end, middle);
    switch (indices[0]) {
    case 0:
        start += offset;
        break;
    case 1:
        end += offset;
        break;
    default:
        middle += offset;
        break;
    }
    // The two unmoved grips stay on the arc while center and radius follow from the three points.
    // If the moved grip makes them run clockwise, the ends are exchanged, so grip 0 may afterwards
    // be the former end.
    return computeArc(start, middle, end);
}

Kcad::ErrorStatus TbDbArc::getGeomExtents(TbDbExtents& box, bool flag) const
{
    assertReadEnabled();
    if (flag) {
        // The bulge between the ends is ignored. A unit half circle from 0 to pi about the origin
        // gives a box of no height here, while the exact box below reaches y = 1.
        box.set(KvArcGeometry::pointAt(m_center, m_radius, m_startAngle),
            KvArcGeometry::pointAt(m_center, m_radius, m_endAngle));
        return Kcad::eOk;
    }
    const TbGeBoundBlock2d block = planar().orthoBoundBlock();
    box.set(TbGePoint3d(block.minX(), block.minY(), 0.0), TbGePoint3d(block.maxX(), block.maxY(), 0.0));
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbArc::transformBy(const TbGeMatrix3d& transform)
{
    assertWriteEnabled();
    TbGeVector3d zAxis = TbGeVector3d::kZAxis;
    double elevation = 0.0;
    TbGeCircArc2d arc = planar();
    // convertToLocal reduces the 3D matrix to a 2D one. Nothing reads zAxis or elevation after
    // this call, so neither the normal nor a height is taken from them.
    arc.transformBy(transform.convertToLocal(zAxis, elevation));
    setFrom(arc);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbArc::getOsnapPoints(TbDb::OsnapMode mode, int, const TbGePoint3d& pickPoint,
    const TbGePoint3d& lastPoint, const TbGeMatrix3d&, TbArray<TbGePoint3d>& snapPoints, TbArray<int>&) const
{
    assertReadEnabled();
    TbGePoint3d start;
    TbGePoint3d end;
    TbGePoint3d middle;
    gripPoints(start, end, middle);
    switch (mode) {
    case TbDb::kOsModeEnd:
        snapPoints.append(start);
        snapPoints.append(end);
        break;
    case TbDb::kOsModeMid:
        snapPoints.append(middle);
        break;
    case TbDb::kOsModeCen:
        // The stored center is given out with its own z, unlike the computed points, which have z
        // 0.
        snapPoints.append(m_center);
        break;
    case TbDb::kOsModePerp: {
        TbGePoint3d foot;
        if (getClosestPointTo(lastPoint, foot, false) != Kcad::eOk)
            break;
        TbGeVector3d tangent;
        getFirstDeriv(foot, tangent);
        // The closest point may be just an end of the arc, where the line from lastPoint does not
        // meet it at a right angle. On the unit quarter from 0 to pi/2, the point (0, -2) is
        // closest to the end (1, 0); the angle test rejects that foot.
        if (KvT::IsEqual((lastPoint - foot).angleTo(tangent), std::numbers::pi / 2, KvBase::kDblEpsilon))
            snapPoints.append(foot);
        break;
    }
    case TbDb::kOsModeTan: {
        double t = 0;
        double a = 0;
        if (!KvArcGeometry::tangentAngles(m_center, m_radius, lastPoint, t, a))
            break;
        const double s = m_startAngle;
        // angleWithin needs ascending limits, so an end below the start is raised by a turn.
        const double e = m_endAngle < s ? m_endAngle + KvBase::k2PI : m_endAngle;
        // There are two candidate tangent points, and each is kept only if it lies on the arc.
        // With radius 1 and lastPoint at distance 2 along X they lie at 1.047 and -1.047; an arc
        // from 0 to 1.571 keeps only the first.
        for (const double angle : { t - a, t + a }) {
            if (angleWithin(angle, s, e))
                snapPoints.append(KvArcGeometry::pointAt(m_center, m_radius, angle));
        }
        break;
    }
    case TbDb::kOsModeNear: {
        TbGePoint3d nearest;
        // This mode works from pickPoint, whereas the perpendicular and tangent modes work from
        // lastPoint.
        if (getClosestPointTo(pickPoint, nearest, false) == Kcad::eOk)
            snapPoints.append(nearest);
        break;
    }
    default:
        break;
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbArc::Mirror(TbGePoint3d first, TbGePoint3d second)
{
    assertWriteEnabled();
    // Two coinciding points define no mirror line, so they are refused before the matrix is built.
    if (first.isEqualTo(second, TbGeContext::gTol))
        return Kcad::eInvalidInput;
    const TbGeMatrix3d mirror = TbGeMatrix3d::mirroring(first, second);
    TbGePoint3d start;
    TbGePoint3d end;
    TbGePoint3d middle;
    gripPoints(start, end, middle);
    start.transformBy(mirror);
    end.transformBy(mirror);
    middle.transformBy(mirror);
    // The mirrored points run clockwise: the rebuilt arc starts at the image of the old end.
    return computeArc(start, middle, end);
}

// ---- Curve queries --------------------------------------------------------------------------------

Kcad::ErrorStatus TbDbArc::getStartParam(double& param) const
{
    assertReadEnabled();
    return KvArcGeometry::startParam(planar(), param);
}

Kcad::ErrorStatus TbDbArc::getEndParam(double& param) const
{
    assertReadEnabled();
    return KvArcGeometry::endParam(planar(), param);
}

Kcad::ErrorStatus TbDbArc::getStartPoint(TbGePoint3d& point) const
{
    assertReadEnabled();
    return KvArcGeometry::startPoint(planar(), point);
}

Kcad::ErrorStatus TbDbArc::getEndPoint(TbGePoint3d& point) const
{
    assertReadEnabled();
    return KvArcGeometry::endPoint(planar(), point);
}

Kcad::ErrorStatus TbDbArc::getPointAtParam(double param, TbGePoint3d& point) const
{
    assertReadEnabled();
    return KvArcGeometry::pointAtParam(planar(), param, point);
}

Kcad::ErrorStatus TbDbArc::getParamAtPoint(const TbGePoint3d& point, double& param) const
{
    assertReadEnabled();
    return KvArcGeometry::paramAtPoint(planar(), point, param);
}

Kcad::ErrorStatus TbDbArc::getDistAtParam(double param, double& dist) const
{
    assertReadEnabled();
    TbGeInterval interval;
    planar().getInterval(interval);
    if (param < interval.lowerBound - KvBase::kDblEpsilon || param > interval.upperBound + KvBase::kDblEpsilon)
        return Kcad::eInvalidInput;
    // Arc length is angle times radius, counted from the interval's start. With radius 2 and
    // angles 6.0 to 1.0 the interval is [6.0, 7.283], and parameter 7.0 gives the distance 2.0.
    dist = (param - interval.lowerBound) * m_radius;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbArc::getParamAtDist(double dist, double& param) const
{
    assertReadEnabled();
    if (dist < 0.0)
        return Kcad::eInvalidInput;
    TbGeInterval interval;
    planar().getInterval(interval);
    // The inverse of getDistAtParam: with radius 2 and start 6.0, a distance of 2.0 gives the
    // parameter 7.0.
    param = dist / m_radius + interval.lowerBound;
    return param > interval.upperBound ? Kcad::eInvalidInput : Kcad::eOk;
}

Kcad::ErrorStatus TbDbArc::getDistAtPoint(const TbGePoint3d& point, double& dist) const
{
    assertReadEnabled();
    double param = 0;
    const Kcad::ErrorStatus status = getParamAtPoint(point, param);
    // Only getDistAtParam writes dist, so a point without a parameter leaves it as it was.
    return status != Kcad::eOk ? status : getDistAtParam(param, dist);
}

Kcad::ErrorStatus TbDbArc::getPointAtDist(double dist, TbGePoint3d& point) const
{
    assertReadEnabled();
    double param = 0;
    const Kcad::ErrorStatus status = getParamAtDist(dist, param);
    // getParamAtDist may fill param with a value past the end, but its status then stops that
    // value from reaching getPointAtParam.
    return status != Kcad::eOk ? status : getPointAtParam(param, point);
}

Kcad::ErrorStatus TbDbArc::getFirstDeriv(double param, TbGeVector3d& deriv) const
{
    assertReadEnabled();
    return KvArcGeometry::firstDeriv(planar(), param, deriv);
}

Kcad::ErrorStatus TbDbArc::getFirstDeriv(const TbGePoint3d& point, TbGeVector3d& deriv) const
{
    assertReadEnabled();
    return KvArcGeometry::firstDeriv(planar(), point, deriv);
}

Kcad::ErrorStatus TbDbArc::getClosestPointTo(const TbGePoint3d& given, TbGePoint3d& closest, bool extend) const
{
    assertReadEnabled();
    const TbGeCircArc2d curve = extend
        ? TbGeCircArc2d(m_center.convertXYPlanar2d(), m_radius, 0.0, KvBase::k2PI, TbGeVector2d::kXAxis, false)
        : planar();
    bool ok = false;
    const TbGePoint2d found = curve.closestPointTo(given.convertXYPlanar2d(), TbGeContext::gTol, &ok);
    // Both coordinates are assigned before ok is looked at, so a caller must check the status
    // before it uses closest, as the snap and offset code here does.
    closest.x = found.x;
    closest.y = found.y;
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbArc::getArea(double& area) const
{
    assertReadEnabled();
    // A zero radius is answered before any 2D arc is built from it.
    if (KvT::IsZero(m_radius, KvBase::kDblEpsilon)) {
        area = 0.0;
        return Kcad::eOk;
    }
    const TbGeCircArc2d arc = planar();
    TbGeInterval interval;
    arc.getInterval(interval);
    arc.area(interval.lowerBound, interval.upperBound, area, TbGeContext::gTol);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbArc::getSamplePoints(
    double approxEps, TbArray<TbGePoint3d>& points, TbArray<double>& params) const
{
    assertReadEnabled();
    return KvArcGeometry::samplePoints(planar(), approxEps, points, params);
}

// ---- Offsets and splits -----------------------------------------------------------------------------

Kcad::ErrorStatus TbDbArc::getOffsetCurvesEx(double dist, TbArray<void*>& curves, TbGePoint3d side) const
{
    assertReadEnabled();
    TbGePoint3d closest;
    if (getClosestPointTo(side, closest, false) != Kcad::eOk)
        return Kcad::eDegenerateGeometry;
    TbGeVector3d tangent;
    const Kcad::ErrorStatus status = getFirstDeriv(closest, tangent);
    if (status != Kcad::eOk)
        return Kcad::eDegenerateGeometry;
    // The left of the counter-clockwise tangent points to the center.
    double radius = m_radius + dist;
    // For radius 5 about the origin and the closest point (5, 0), the tangent points along +Y and
    // its left is -X. A side point (2, 0) gives a positive product, so an offset of 2 makes radius
    // 3; (8, 0) gives a negative one and radius 7. A side point on the arc itself gives 0 and
    // counts as inward.
    if (tangent.perpVector().dotProduct(side - closest) >= 0.0) {
        // Inward: an offset that reaches the center is no curve.
        if (dist >= m_radius)
            return Kcad::eDegenerateGeometry;
        radius = m_radius - dist;
    }
    // Nothing here keeps the new arc; whoever holds curves must delete it, as a TbDbArc because
    // the array stores void pointers.
    curves.append(new TbDbArc(m_center, radius, m_startAngle, m_endAngle));
    return status;
}

Kcad::ErrorStatus TbDbArc::getSplitCurves(const TbArray<double>& params, TbArray<void*>& curves) const
{
    assertReadEnabled();
    const TbGeCircArc2d arc = planar();
    // The map sorts the cuts by parameter and keeps equal ones. Parameters 1.0 and 0.5 on an arc
    // from 0 to 1.5 give cuts at 0, 0.5, 1.0 and 1.5, hence three pieces.
    std::multimap<double, TbGePoint2d> cuts;
    for (int i = 0; i < params.length(); ++i) {
        bool ok = false;
        const TbGePoint2d point = arc.evalPoint(params[i], &ok);
        if (!ok)
            return Kcad::eInvalidInput;
        cuts.emplace(params[i], point);
    }
    TbGeInterval interval;
    arc.getInterval(interval);
    TbGePoint2d start;
    TbGePoint2d end;
    if (!arc.hasStartPoint(start) || !arc.hasEndPoint(end))
        return Kcad::eInvalidInput;
    cuts.emplace(interval.lowerBound, start);
    cuts.emplace(interval.upperBound, end);

    // curves may already hold the caller's entries; a failed split removes only what lies beyond
    // this length.
    const int existing = curves.length();
    const TbGeTol& tol = TbGeContext::gTol;
    // The two interval ends are always in the map by now, so std::next has an element to reach.
    for (auto from = cuts.begin(), to = std::next(from); to != cuts.end(); ++from, ++to) {
        bool ok = false;
        const TbGePoint2d middle = arc.evalPoint((from->first + to->first) / 2.0, &ok);
        if (!ok) {
            // No piece of a failed split stays behind.
            while (curves.length() > existing) {
                // Entries beyond existing were created in this loop as TbDbArc, which makes the
                // cast valid; a void pointer cannot be deleted directly.
                delete static_cast<TbDbArc*>(curves[curves.length() - 1]);
                curves.removeLast();
            }
            return Kcad::eInvalidInput;
        }
        const TbGePoint2d& p0 = from->second;
        const TbGePoint2d& p1 = to->second;
        // Three distinct points are needed to define a circle, so a repeated cut is passed over
        // here.
        if (p0.isEqualTo(middle, tol) || p0.isEqualTo(p1, tol) || middle.isEqualTo(p1, tol))
            continue;
        const TbGeCircArc2d piece(p0, middle, p1);
        // The circle is computed anew from the points; a piece whose radius does not match the
        // arc's within the tolerance is left out.
        if (!KvT::IsEqual(piece.radius(), m_radius, KvBase::kDblEpsilon))
            continue;
        auto* arcPiece = new TbDbArc();
        arcPiece->setFrom(piece);
        curves.append(arcPiece);
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbArc::getSplitCurves(const TbArray<TbGePoint3d>& points, TbArray<void*>& curves) const
{
    assertReadEnabled();
    const TbGeCircArc2d arc = planar();
    TbArray<double> params;
    for (int i = 0; i < points.length(); ++i) {
        bool ok = false;
        // Every point is turned into a parameter before the split begins, so one without a
        // parameter returns while curves is still untouched.
        const double param = arc.paramOf(points[i].convertXYPlanar2d(), TbGeContext::gTol, &ok);
        if (!ok)
            return Kcad::eInvalidInput;
        params.append(param);
    }
    return getSplitCurves(params, curves);
}
