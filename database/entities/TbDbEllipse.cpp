/*
 * Implements an elliptical arc entity whose center, axis direction, radii and angles live in a
 * TbDbEllipseImp; setters and queries reach that shared state through ellipseImp(). Most geometry
 * goes through a temporary 2D arc built from those members on request, so nothing is cached and a
 * changed member shows up in the next query. That arc works in curve parameters while the members
 * hold polar angles, so the two must not be mixed. arc() takes the view from below into account,
 * whereas grips of an open arc, transforms, the area of an open arc and sampling ask for the
 * unmirrored arc. Grip indices form a contract between getGripPoints and moveGripPointsAt.
 */
#include "database/entities/TbDbEllipse.h"

#include "database/core/TbDbDwgFiler.h"
#include "database/entities/TbDbEllipseImp.h"
#include "database/entities/TbDbExtents.h"
#include "database/gi/TbGiWorldDraw.h"
#include "database/gi/TbGiWorldGeometry.h"
#include "foundation/KvBase.h"
#include "foundation/KvT.h"
#include "geometry/facade/TbGeBoundBlock2d.h"
#include "geometry/facade/TbGeContext.h"
#include "geometry/facade/TbGeEllipArc2d.h"
#include "geometry/facade/TbGeEllipArc3d.h"
#include "geometry/facade/TbGeInterval.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGeTool.h"

#include <algorithm>
#include <cmath>

TB_DEFINE_MEMBERS(TbDbEllipse)

namespace {

// Turns the ok flag that the 2D curve calls report into the status returned by the queries below.
Kcad::ErrorStatus statusOf(bool ok)
{
    return ok ? Kcad::eOk : Kcad::eInvalidInput;
}

// Tolerance shared by the tests for a reversed normal, a zero major radius and the full-ellipse
// angles in Mirror; it is also the smallest distance a dragged radius grip can give.
constexpr double kNear = 1e-10;

} // namespace

TbRxObject* makeTbDbEllipse()
{
    return new TbDbEllipse();
}

TbDbEllipse::TbDbEllipse()
    : TbDbCurve(new TbDbEllipseImp(this))
{
}

// The implementation's set does not store the normal, so the entity's normal has to be set
// separately afterwards.
TbDbEllipse::TbDbEllipse(const TbGePoint3d& center, const TbGeVector3d& normal, const TbGeVector3d& majorAxis,
    double radiusRatio, double startAngle, double endAngle)
    : TbDbCurve(new TbDbEllipseImp(this))
{
    ellipseImp()->set(center, normal, majorAxis, radiusRatio, startAngle, endAngle);
    TbDbEntity::setNormal(normal);
}

TbDbEllipse::~TbDbEllipse() = default;

// The cast is valid because both constructors hand a TbDbEllipseImp to TbDbCurve; a new
// constructor must do the same.
TbDbEllipseImp* TbDbEllipse::ellipseImp() const
{
    return static_cast<TbDbEllipseImp*>(entityImp());
}

// Only the z component of the normal is compared, which is enough for a unit normal: z can be -1
// only when x and y are 0.
bool TbDbEllipse::mirrored() const
{
    return KvT::IsEqual(normal().z, -1.0, kNear);
}

// Builds a new arc on each call. Code that needs several answers about one curve, such as
// getPointAtDist, keeps the result in a local instead of calling this repeatedly.
TbGeEllipArc2d TbDbEllipse::arc() const
{
    return ellipseImp()->GetGeEllipArc2d(mirrored());
}

// ---- Properties ---------------------------------------------------------------------------------

TbGePoint3d TbDbEllipse::center() const
{
    assertReadEnabled();
    return ellipseImp()->m_center;
}

Kcad::ErrorStatus TbDbEllipse::setCenter(const TbGePoint3d& center)
{
    assertWriteEnabled();
    ellipseImp()->m_center = center;
    return Kcad::eOk;
}

// The stored direction need not have unit length (the constructor and Mirror store it with the
// length of the axis), so it is normalised before it is scaled. Without that, a direction (4, 0,
// 0) with major radius 4 would give length 16.
TbGeVector3d TbDbEllipse::majorAxis() const
{
    assertReadEnabled();
    const TbDbEllipseImp* imp = ellipseImp();
    return imp->m_direction.normal() * imp->m_majorRadius;
}

TbGeVector3d TbDbEllipse::minorAxis() const
{
    assertReadEnabled();
    const TbDbEllipseImp* imp = ellipseImp();
    TbGeVector3d axis = imp->m_direction.normal() * imp->m_minorRadius;
    return axis.rotateBy(KvBase::kPI / 2, TbGeVector3d::kZAxis);
}

Kcad::ErrorStatus TbDbEllipse::setMajorAxis(const TbGeVector3d& v)
{
    assertWriteEnabled();
    ellipseImp()->m_direction = v.normal(TbGeContext::gTol);
    ellipseImp()->m_majorRadius = v.length();
    return Kcad::eOk;
}

// The direction member is that of the major axis, so v is turned back by a quarter turn, the
// inverse of minorAxis(). For v = (0, 2, 0) the direction becomes (1, 0, 0) and the minor radius
// 2.
Kcad::ErrorStatus TbDbEllipse::setMinorAxis(const TbGeVector3d& v)
{
    assertWriteEnabled();
    TbGeVector3d direction = v;
    direction.rotateBy(KvBase::kPI / 2, -TbGeVector3d::kZAxis);
    ellipseImp()->m_direction = direction.normal(TbGeContext::gTol);
    ellipseImp()->m_minorRadius = v.length();
    return Kcad::eOk;
}

double TbDbEllipse::radiusRatio() const
{
    assertReadEnabled();
    const TbDbEllipseImp* imp = ellipseImp();
    return KvT::IsZero(imp->m_majorRadius, kNear) ? 1.0 : imp->m_minorRadius / imp->m_majorRadius;
}

Kcad::ErrorStatus TbDbEllipse::setRadiusRatio(double ratio)
{
    assertWriteEnabled();
    ellipseImp()->m_minorRadius = ellipseImp()->m_majorRadius * ratio;
    return Kcad::eOk;
}

double TbDbEllipse::startAngle() const
{
    assertReadEnabled();
    return ellipseImp()->m_startAngle;
}

Kcad::ErrorStatus TbDbEllipse::setStartAngle(double angle)
{
    assertWriteEnabled();
    ellipseImp()->m_startAngle = angle;
    return Kcad::eOk;
}

double TbDbEllipse::endAngle() const
{
    assertReadEnabled();
    return ellipseImp()->m_endAngle;
}

Kcad::ErrorStatus TbDbEllipse::setEndAngle(double angle)
{
    assertWriteEnabled();
    ellipseImp()->m_endAngle = angle;
    return Kcad::eOk;
}

bool TbDbEllipse::isClosed() const
{
    assertReadEnabled();
    return ellipseImp()->isEllipse();
}

Kcad::ErrorStatus TbDbEllipse::set(
    const TbGePoint3d& center, const TbGeVector3d&, double radiusRatio, double startAngle, double endAngle)
{
    assertWriteEnabled();
    ellipseImp()->set(center, TbGeVector3d::kZAxis, TbGeVector3d::kZAxis, radiusRatio, startAngle, endAngle);
    return Kcad::eOk;
}

// ---- Filing and drawing -------------------------------------------------------------------------

Kcad::ErrorStatus TbDbEllipse::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus base = TbDbCurve::dwgOutFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    const TbDbEllipseImp* imp = ellipseImp();
    // All six writes run while the braced list is built, left to right, before the loop looks at
    // any status. A failed write therefore does not stop those after it; the loop then returns the
    // first failure. The order must match dwgInFields.
    for (const Kcad::ErrorStatus status : { filer->writePoint3d(imp->m_center), filer->writeVector3d(imp->m_direction),
             filer->writeReal(imp->m_majorRadius), filer->writeReal(imp->m_minorRadius),
             filer->writeReal(imp->m_startAngle), filer->writeReal(imp->m_endAngle) }) {
        if (status != Kcad::eOk)
            return status;
    }
    return Kcad::eOk;
}

// Reads straight into the members, so a failure part way leaves the values read so far in place.
Kcad::ErrorStatus TbDbEllipse::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus base = TbDbCurve::dwgInFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    TbDbEllipseImp* imp = ellipseImp();
    Kcad::ErrorStatus status = filer->readPoint3d(&imp->m_center);
    if (status != Kcad::eOk)
        return status;
    if (static_cast<int>(filer->getEntityFileVersion()) >= 9) {
        status = filer->readVector3d(&imp->m_direction);
    } else {
        // Older records keep the direction as its angle from the X axis.
        double angle = 0.0;
        status = filer->readReal(&angle);
        imp->m_direction.set(std::cos(angle), std::sin(angle), 0.0);
    }
    for (double* value : { &imp->m_majorRadius, &imp->m_minorRadius, &imp->m_startAngle, &imp->m_endAngle }) {
        // Tests the status of the previous read, which on the first pass is that of the direction.
        // The status of the last read is returned after the loop.
        if (status != Kcad::eOk)
            return status;
        status = filer->readReal(value);
    }
    return status;
}

bool TbDbEllipse::worldDraw(TbGiWorldDraw* draw)
{
    assertReadEnabled();
    if (draw == nullptr || draw->geometry() == nullptr)
        return false;
    TbGiWorldGeometry* geometry = draw->geometry();
    const TbDbEllipseImp* imp = ellipseImp();
    if ((draw->flag() & 2) != 0) {
        const TbGePoint2d from = draw->getCurrentPostion();
        geometry->line(TbGePoint3d(from.x, from.y, 0.0), imp->m_center);
    }
    if (is2d()) {
        const bool below = mirrored();
        // Seen from below the sweep runs the other way, so the two angles swap roles as well as
        // being subtracted: 0 to pi/2 becomes 3pi/2 to 2pi, which keeps start below end.
        const double start = below ? KvBase::k2PI - imp->m_endAngle : imp->m_startAngle;
        const double end = below ? KvBase::k2PI - imp->m_startAngle : imp->m_endAngle;
        geometry->Ellipse(imp->m_center, imp->m_majorRadius, imp->m_minorRadius, imp->rotation(), start, end);
        return true;
    }
    // From here the ellipse lies in a tilted plane and is drawn as a polyline. A zero major radius
    // gets ratio 1 to avoid the division.
    const double ratio = KvT::IsZero(imp->m_majorRadius, kNear) ? 1.0 : imp->m_minorRadius / imp->m_majorRadius;
    // Normal cross major direction gives the minor direction within the ellipse's own plane,
    // counter-clockwise about the normal; minorAxis() turns about Z and would not fit here.
    const TbGeVector3d minorDirection = normal().crossProduct(imp->m_direction);
    TbGeEllipArc3d ellipse;
    // The 3D curve takes parameters, so the polar angles are converted. With ratio 0.5, the point
    // at polar angle pi/4 has parameter atan(2), about 1.107; the two agree only at quarter turns
    // or on a circle.
    ellipse.set(imp->m_center, imp->m_direction, minorDirection, imp->m_majorRadius, imp->m_minorRadius,
        TbGeTool::paramFromAngle(imp->m_startAngle, ratio), TbGeTool::paramFromAngle(imp->m_endAngle, ratio));
    TbGeInterval interval;
    ellipse.getInterval(interval);
    TbArray<TbGePoint3d> points;
    ellipse.getSamplePoints(interval.lowerBound, interval.upperBound,
        geometry->getCalcDisperseApproxEps(imp->m_majorRadius), points, nullptr);
    geometry->lines3d(points);
    return true;
}

// ---- Grips, extents, transforms and snaps -----------------------------------------------------

Kcad::ErrorStatus TbDbEllipse::getGripPoints(TbArray<TbGePoint3d>& points, TbArray<int>&, TbArray<int>&) const
{
    assertReadEnabled();
    const TbDbEllipseImp* imp = ellipseImp();
    points.append(imp->m_center);
    if (imp->isEllipse()) {
        double from = 0.0;
        double to = 0.0;
        getStartParam(from);
        getEndParam(to);
        const double h = to - from;
        // The halves come before the quarters so that, with a start parameter of 0, grips 1 and 2
        // are the two major-axis ends and 3 and 4 the minor-axis ends. moveGripPointsAt relies on
        // this order.
        for (const double step : { 0.0, 0.5, 0.25, 0.75 }) {
            TbGePoint3d point;
            getPointAtParam(from + h * step, point);
            points.append(point);
        }
        return Kcad::eOk;
    }
    // moveGripPointsAt takes the same unmirrored arc, so index 1 stands for the stored start angle
    // and index 2 for the stored end angle in both methods.
    const TbGeEllipArc2d plain = imp->GetGeEllipArc2d(false);
    TbGePoint2d start;
    TbGePoint2d end;
    if (plain.hasStartPoint(start) && plain.hasEndPoint(end) && !start.isEqualTo(end, TbGeContext::gTol)) {
        points.append(start.Point3d());
        points.append(end.Point3d());
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbEllipse::moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset)
{
    assertWriteEnabled();
    if (indices.isEmpty())
        return Kcad::eOk;
    TbDbEllipseImp* imp = ellipseImp();
    const int index = indices[0];
    if (index == 0) {
        imp->m_center += offset;
        return Kcad::eOk;
    }
    if (!imp->isEllipse()) {
        if (index != 1 && index != 2)
            return Kcad::eOk;
        const TbGeEllipArc2d plain = imp->GetGeEllipArc2d(false);
        TbGePoint2d end;
        if (!(index == 1 ? plain.hasStartPoint(end) : plain.hasEndPoint(end)))
            return Kcad::eOk;
        const TbGePoint3d moved = end.Point3d() + offset;
        // Built from x and y only, so a vertical part of the drag does not influence the angle.
        TbGeVector3d toMoved(moved.x - imp->m_center.x, moved.y - imp->m_center.y, 0.0);
        toMoved = toMoved.normal();
        // Measured counter-clockwise about Z from the major axis, the form in which the angles are
        // stored. The end point only has to give a direction; the radii stay, so the grip slides
        // along the ellipse.
        const double angle = majorAxis().angleTo(toMoved, TbGeVector3d::kZAxis);
        (index == 1 ? imp->m_startAngle : imp->m_endAngle) = angle;
        return Kcad::eOk;
    }
    if (index < 1 || index > 4)
        return Kcad::eOk;
    TbArray<TbGePoint3d> grips;
    TbArray<int> modes;
    TbArray<int> ids;
    // Fetches the grips again before any member changes, since the offset is relative to the
    // grip's old position.
    getGripPoints(grips, modes, ids);
    const TbGePoint3d moved = grips[index] + offset;
    // The lower limit keeps d above zero, as it is a divisor below when a major grip is dropped on
    // the center.
    const double d = std::max(moved.convertXYPlanar2d().distanceTo(imp->m_center.convertXYPlanar2d()), kNear);
    TbGeVector3d major = majorAxis();
    const double minorLength = minorAxis().length();
    double ratio = 0.0;
    if (index <= 2) {
        major = major.normal() * d;
        // Chosen so that the minor radius survives the multiplication below. With radii 4 and 2
        // and a major grip moved to distance 5, the ratio is 0.4 and the minor radius 0.4 * 5 = 2.
        ratio = minorLength / d;
    } else {
        // Here the major axis stays and the ratio carries the new minor radius: radii 4 and 2 with
        // a minor grip moved to distance 3 give 0.75, then 0.75 * 4 = 3.
        ratio = d / major.length();
    }
    imp->m_direction = major;
    imp->m_majorRadius = major.length();
    imp->m_minorRadius = ratio * imp->m_majorRadius;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbEllipse::getGeomExtents(TbDbExtents& box, bool) const
{
    assertReadEnabled();
    TbGePoint2d low;
    TbGePoint2d high;
    arc().orthoBoundBlock().getMinMaxPoints(low, high);
    box.set(low.Point3d(), high.Point3d());
    return Kcad::eOk;
}

// Lets the 2D arc work out the new axes and copies them back. The angles are relative to the major
// axis, so a move, rotation or uniform scaling needs no change to them.
Kcad::ErrorStatus TbDbEllipse::transformBy(const TbGeMatrix3d& transform)
{
    assertWriteEnabled();
    TbDbEllipseImp* imp = ellipseImp();
    TbGeVector3d zAxis = TbGeVector3d::kZAxis;
    double elevation = 0.0;
    TbGeEllipArc2d plain = imp->GetGeEllipArc2d(false);
    plain.transformBy(transform.convertToLocal(zAxis, elevation));
    const TbGePoint2d center = plain.center();
    imp->m_center.x = center.x;
    imp->m_center.y = center.y;
    imp->m_majorRadius = plain.majorRadius();
    imp->m_minorRadius = plain.minorRadius();
    const TbGeVector2d direction = plain.majorAxis();
    imp->m_direction.set(direction.x, direction.y, 0.0);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbEllipse::getOsnapPoints(TbDb::OsnapMode, int, const TbGePoint3d&, const TbGePoint3d&,
    const TbGeMatrix3d&, TbArray<TbGePoint3d>&, TbArray<int>&) const
{
    assertReadEnabled();
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbEllipse::Mirror(TbGePoint3d first, TbGePoint3d second)
{
    assertWriteEnabled();
    if (first.isEqualTo(second, TbGeContext::gTol))
        return Kcad::eInvalidInput;
    TbDbEllipseImp* imp = ellipseImp();
    const TbGeMatrix3d mirror = TbGeMatrix3d::mirroring(first, second);
    // The tip of the major axis is taken from the old center, so this must come before the center
    // is mirrored. Mirroring tip and center and subtracting gives the new direction: center (1,
    // 0), tip (5, 0) across the Y axis become (-1, 0) and (-5, 0), direction (-4, 0).
    TbGePoint3d axisEnd = imp->m_center + imp->m_direction.normal() * imp->m_majorRadius;
    axisEnd.transformBy(mirror);
    imp->m_center.transformBy(mirror);
    imp->m_direction = axisEnd - imp->m_center;
    const bool full = KvT::IsZero(imp->m_startAngle, kNear) && KvT::IsEqual(imp->m_endAngle, KvBase::k2PI, kNear);
    if (!full) {
        // Saved because the next line overwrites it. Mirroring reverses the sweep, so an arc from
        // 0 to pi/2 becomes 3pi/2 to 2pi relative to the mirrored axis.
        const double start = imp->m_startAngle;
        imp->m_startAngle = KvBase::k2PI - imp->m_endAngle;
        imp->m_endAngle = KvBase::k2PI - start;
    }
    return Kcad::eOk;
}

// ---- Curve queries --------------------------------------------------------------------------------

Kcad::ErrorStatus TbDbEllipse::getStartParam(double& param) const
{
    assertReadEnabled();
    TbGeInterval interval;
    arc().getInterval(interval);
    param = interval.lowerBound;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbEllipse::getEndParam(double& param) const
{
    assertReadEnabled();
    TbGeInterval interval;
    arc().getInterval(interval);
    param = interval.upperBound;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbEllipse::getStartPoint(TbGePoint3d& point) const
{
    assertReadEnabled();
    TbGePoint2d found;
    if (!arc().hasStartPoint(found))
        return Kcad::eInvalidInput;
    point.x = found.x;
    point.y = found.y;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbEllipse::getEndPoint(TbGePoint3d& point) const
{
    assertReadEnabled();
    TbGePoint2d found;
    if (!arc().hasEndPoint(found))
        return Kcad::eInvalidInput;
    point.x = found.x;
    point.y = found.y;
    return Kcad::eOk;
}

// The output is assigned before the status is formed, so a failed call still changes it; the same
// goes for getParamAtPoint, getDistAtParam and getParamAtDist. Callers must test the status first.
Kcad::ErrorStatus TbDbEllipse::getPointAtParam(double param, TbGePoint3d& point) const
{
    assertReadEnabled();
    bool ok = false;
    point = arc().evalPoint(param, &ok).Point3d();
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbEllipse::getParamAtPoint(const TbGePoint3d& point, double& param) const
{
    assertReadEnabled();
    bool ok = false;
    param = arc().paramOf(point.convertXYPlanar2d(), TbGeContext::gTol, &ok);
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbEllipse::getDistAtParam(double param, double& dist) const
{
    assertReadEnabled();
    bool ok = false;
    dist = arc().distanceOfParam(param, &ok);
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbEllipse::getParamAtDist(double dist, double& param) const
{
    assertReadEnabled();
    bool ok = false;
    param = arc().paramOfDis(dist, &ok);
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbEllipse::getDistAtPoint(const TbGePoint3d& point, double& dist) const
{
    assertReadEnabled();
    bool ok = false;
    dist = arc().distanceTo(point.convertXYPlanar2d(), TbGeContext::gTol, &ok);
    return statusOf(ok);
}

// Goes from distance to parameter to point on one curve. A failure in the second step has already
// written the point.
Kcad::ErrorStatus TbDbEllipse::getPointAtDist(double dist, TbGePoint3d& point) const
{
    assertReadEnabled();
    const TbGeEllipArc2d curve = arc();
    bool ok = false;
    const double param = curve.paramOfDis(dist, &ok);
    if (!ok)
        return Kcad::eInvalidInput;
    point = curve.evalPoint(param, &ok).Point3d();
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbEllipse::getFirstDeriv(double param, TbGeVector3d& deriv) const
{
    assertReadEnabled();
    bool ok = false;
    const TbGeVector2d d = arc().getFirstDeriv(param, &ok);
    deriv.x = d.x;
    deriv.y = d.y;
    return statusOf(ok);
}

// Finds the parameter of the point, then the derivative there. The point is first projected to XY,
// so its z has no influence.
Kcad::ErrorStatus TbDbEllipse::getFirstDeriv(const TbGePoint3d& point, TbGeVector3d& deriv) const
{
    assertReadEnabled();
    const TbGeEllipArc2d curve = arc();
    bool ok = false;
    const double param = curve.paramOf(point.convertXYPlanar2d(), TbGeContext::gTol, &ok);
    if (!ok)
        return Kcad::eInvalidInput;
    const TbGeVector2d d = curve.getFirstDeriv(param, &ok);
    deriv.x = d.x;
    deriv.y = d.y;
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbEllipse::getClosestPointTo(const TbGePoint3d& given, TbGePoint3d& closest, bool) const
{
    assertReadEnabled();
    bool ok = false;
    const TbGePoint2d found = arc().closestPointTo(given.convertXYPlanar2d(), TbGeContext::gTol, &ok);
    closest.x = found.x;
    closest.y = found.y;
    return statusOf(ok);
}

Kcad::ErrorStatus TbDbEllipse::getClosestPointTo(
    const TbGePoint3d& given, const TbGeVector3d&, TbGePoint3d& closest, bool extend) const
{
    return getClosestPointTo(given, closest, extend);
}

Kcad::ErrorStatus TbDbEllipse::getOffsetCurves(double, TbArray<void*>&) const
{
    assertReadEnabled();
    return Kcad::eInvalidInput;
}

Kcad::ErrorStatus TbDbEllipse::getOffsetCurvesEx(double dist, TbArray<void*>& curves, TbGePoint3d side) const
{
    assertReadEnabled();
    const TbDbEllipseImp* imp = ellipseImp();
    const TbGeEllipArc2d curve = arc();
    const TbGePoint2d given = side.convertXYPlanar2d();
    bool ok = false;
    const TbGePoint2d closest = curve.closestPointTo(given, TbGeContext::gTol, &ok);
    if (!ok)
        return Kcad::eDegenerateGeometry;
    const double param = curve.paramOf(closest, TbGeContext::gTol, &ok);
    if (!ok)
        return Kcad::eDegenerateGeometry;
    const TbGeVector2d d = curve.getFirstDeriv(param, &ok);
    if (!ok)
        return Kcad::eDegenerateGeometry;
    double grow = dist;
    // (-d.y, d.x) is the tangent turned left, which points inward on a counter-clockwise curve.
    // For radii 4 and 2 and side (6, 0), the closest point is (4, 0) and the product is negative,
    // so the offset grows. A side point on the curve gives 0 and counts as inward.
    if ((given - closest).dotProduct(TbGeVector2d(-d.y, d.x)) >= 0.0) {
        // Inward: an offset that reaches the smaller radius is no curve.
        if (dist >= std::min(imp->m_majorRadius, imp->m_minorRadius))
            return Kcad::eDegenerateGeometry;
        grow = -dist;
    }
    // Created only after the last failure return, so no error path has to release it. It leaves as
    // an untyped pointer in curves and is not deleted here; releasing it falls to the receiver.
    auto* offset = new TbDbEllipse();
    TbDbEllipseImp* made = offset->ellipseImp();
    made->m_center = imp->m_center;
    made->m_direction = imp->m_direction;
    made->m_majorRadius = imp->m_majorRadius + grow;
    made->m_minorRadius = imp->m_minorRadius + grow;
    made->m_startAngle = imp->m_startAngle;
    made->m_endAngle = imp->m_endAngle;
    curves.append(offset);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbEllipse::getSplitCurves(const TbArray<double>&, TbArray<void*>&) const
{
    assertReadEnabled();
    return Kcad::eInvalidInput;
}

Kcad::ErrorStatus TbDbEllipse::getSplitCurves(const TbArray<TbGePoint3d>&, TbArray<void*>&) const
{
    assertReadEnabled();
    return Kcad::eInvalidInput;
}

Kcad::ErrorStatus TbDbEllipse::getArea(double& area) const
{
    assertReadEnabled();
    const TbDbEllipseImp* imp = ellipseImp();
    if (imp->isEllipse()) {
        area = imp->m_minorRadius * KvBase::kPI * imp->m_majorRadius;
        return Kcad::eOk;
    }
    // The arc's own parameter interval: the stored angles are polar angles, not parameters.
    const TbGeEllipArc2d plain = imp->GetGeEllipArc2d(false);
    TbGeInterval interval;
    plain.getInterval(interval);
    return statusOf(plain.area(interval.lowerBound, interval.upperBound, area, TbGeContext::gTol));
}

// Samples are appended to points, which is not cleared, so they start at index 0 only when the
// list was empty on entry.
Kcad::ErrorStatus TbDbEllipse::getSamplePoints(
    double approxEps, TbArray<TbGePoint3d>& points, TbArray<double>& params) const
{
    assertReadEnabled();
    TbArray<TbGePoint2d> samples;
    ellipseImp()->GetGeEllipArc2d(false).getSamplePoints(approxEps, samples, params);
    for (int i = 0; i < samples.length(); ++i)
        points.append(samples[i].Point3d());
    return points.isEmpty() ? Kcad::eNotApplicable : Kcad::eOk;
}
