#include "geometry/kernel/KgeTempleteImpl.h"

#include "geometry/kernel/KgeCircArc.h"
#include "geometry/kernel/KgeCircArc3d.h"
#include "geometry/kernel/KgeCircArc3dImpl.h"
#include "geometry/kernel/KgeCircArcImpl.h"
#include "geometry/kernel/KgeClosestPoint.h"
#include "geometry/kernel/KgeClosestPoint3d.h"
#include "geometry/kernel/KgeCurve.h"
#include "geometry/kernel/KgeCurve3d.h"
#include "geometry/kernel/KgeCurve3dImpl.h"
#include "geometry/kernel/KgeCurveImpl.h"
#include "geometry/kernel/KgeCurveIntersect.h"
#include "geometry/kernel/KgeCurveSampling.h"
#include "geometry/kernel/KgeEllipArc.h"
#include "geometry/kernel/KgeEllipArc3d.h"
#include "geometry/kernel/KgeEllipArc3dImpl.h"
#include "geometry/kernel/KgeEllipArcImpl.h"
#include "geometry/kernel/KgeExtents.h"
#include "geometry/kernel/KgeFXUtils.h"
#include "geometry/kernel/KgeLineSeg3d.h"
#include "geometry/kernel/KgeLinear.h"
#include "geometry/kernel/KgeLinear3d.h"
#include "geometry/kernel/KgeMatrix2d.h"
#include "geometry/kernel/KgeMatrix3d.h"
#include "geometry/kernel/KgeMemoryAllocator.h"
#include "geometry/kernel/KgePlane.h"
#include "geometry/kernel/TbgeArray.h"
#include "geometry/kernel/TbgeCalcUtils.h"
#include "geometry/kernel/TbgeTempUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#define ARC_TEMPLATE                                                                                                   \
    template <class Base, class Point, class Vector, class PointArray, class ObjectRoot, class Handle, class Matrix,   \
        class Extents, class CurveHandle, class Counterpart, class Own, class OtherBase, class ClosestPoint,           \
        class Linear, class CurveIntersect>
#define ARC                                                                                                            \
    KgeTempleteImpl<Base, Point, Vector, PointArray, ObjectRoot, Handle, Matrix, Extents, CurveHandle, Counterpart,    \
        Own, OtherBase, ClosestPoint, Linear, CurveIntersect>

namespace {

constexpr double kTurn = KgeArcAngles::kTurn;

// 2^-50: the relative rounding of a point on an arc, which the on-arc test allows beyond equalPoint.
constexpr double kRoundingFraction = 8.881784197001252e-16;

// The sweep above which sampling stops adding segments.
constexpr int kMaxSegments = 1500;

// The arc's own range as an interval with the tolerance of kernel-made intervals.
template <class C> KgeInterval ownInterval(const C& arc)
{
    KgeInterval interval(1e-12);
    arc.getInterval(interval);
    return interval;
}

} // namespace

ARC_TEMPLATE
ARC::KgeTempleteImpl()
    : m_majorAxis(Vector::kXAxis)
    , m_minorAxis(Vector::kYAxis)
{
}

ARC_TEMPLATE
bool ARC::isEqualTo(const ObjectRoot& other, const KgeTol& tol) const
{
    if (other.type() != this->type())
        return false;
    const auto* arc = dynamic_cast<const KgeTempleteImpl*>(&other);
    if (!arc)
        return false;
    return m_center.isEqualTo(arc->m_center, tol) && m_majorAxis.isEqualTo(arc->m_majorAxis, tol)
        && std::fabs(getMjrRadius() - arc->getMjrRadius()) <= tol.equalVector
        && m_minorAxis.isEqualTo(arc->m_minorAxis, tol) && std::fabs(m_radius - arc->m_radius) <= tol.equalVector
        && std::fabs(m_startParam - arc->m_startParam) <= tol.equalPoint
        && std::fabs(m_endParam - arc->m_endParam) <= tol.equalPoint
        && std::fabs(m_angleOffset - arc->m_angleOffset) <= tol.equalPoint;
}

ARC_TEMPLATE
ARC& ARC::transformBy(const Matrix& m)
{
    m_center.transformBy(m);
    const double majorRadius = getMjrRadius();
    m_majorAxis = m * ((majorRadius != 0.0 ? std::fabs(majorRadius) : 1.0) * m_majorAxis);
    m_minorAxis = m * ((m_radius != 0.0 ? std::fabs(m_radius) : 1.0) * m_minorAxis);
    if (getMjrRadius() != 0.0)
        setMjrRadius(m_majorAxis.normalizeGetLength(1e-300));
    if (m_radius != 0.0)
        m_radius = m_minorAxis.normalizeGetLength(1e-300);
    return *this;
}

ARC_TEMPLATE
ARC& ARC::translateBy(const Vector& v)
{
    m_center += v;
    return *this;
}

ARC_TEMPLATE
void ARC::getInterval(KgeInterval& interval) const
{
    interval.set(m_startParam, m_endParam);
}

ARC_TEMPLATE
void ARC::getInterval(KgeInterval& interval, Point& start, Point& end) const
{
    getInterval(interval);
    if (interval.isBoundedBelow())
        start = this->evalPoint(interval.lowerBound());
    if (interval.isBoundedAbove())
        end = this->evalPoint(interval.upperBound());
}

ARC_TEMPLATE
ARC& ARC::reverseParam()
{
    m_majorAxis = -m_majorAxis;
    m_angleOffset = KgeArcAngles::toHalfTurn(std::numbers::pi - m_startParam - m_endParam - m_angleOffset);
    return *this;
}

ARC_TEMPLATE
ARC& ARC::setInterval()
{
    m_startParam = 0.0;
    m_endParam = kTurn;
    return *this;
}

ARC_TEMPLATE
bool ARC::setInterval(const KgeInterval& interval)
{
    if (!interval.isBounded())
        return false;
    m_startParam = interval.lowerBound();
    m_endParam = KgeArcAngles::raiseTo(interval.upperBound(), m_startParam);
    return true;
}

ARC_TEMPLATE
void ARC::setAngles(double startAng, double endAng)
{
    endAng = KgeArcAngles::endAfter(startAng, endAng);
    m_startParam = startAng - m_angleOffset;
    m_endParam = endAng - m_angleOffset;
}

ARC_TEMPLATE
void ARC::setMajorRadius(double radius)
{
    setMjrRadius(std::fabs(radius));
    if (radius < 0.0)
        m_majorAxis = -m_majorAxis;
}

ARC_TEMPLATE
void ARC::setMinorRadius(double radius)
{
    m_radius = std::fabs(radius);
    if (radius < 0.0)
        m_minorAxis = -m_minorAxis;
}

ARC_TEMPLATE
bool ARC::isCircular(const KgeTol& tol) const
{
    return std::fabs(m_majorAxis.dotProduct(m_minorAxis)) <= tol.equalVector
        && std::fabs(getMjrRadius() - m_radius) <= tol.equalPoint;
}

ARC_TEMPLATE
bool ARC::isInside(const Point& point, const KgeTol& tol) const
{
    const Vector fromCenter = point - m_center;
    const double distance = fromCenter.length();
    const double a = getMjrRadius();
    const double b = m_radius;
    if (distance < b + tol.equalPoint)
        return true;
    if (distance >= a + tol.equalPoint)
        return false;
    // The ellipse point in the direction of the point, found through its eccentric angle.
    const double angle = fromCenter.angleTo(m_majorAxis);
    double t = 0.0;
    if (std::fabs(angle) > 1e-10) {
        t = std::atan2(std::sin(angle), (b / a) * std::cos(angle));
        if (std::fabs(t - angle) >= kTurn / 2.0)
            t += kTurn * std::floor((angle - t) / kTurn + 0.5);
    }
    const Vector q = a * std::cos(t) * m_majorAxis + b * std::sin(t) * m_minorAxis;
    return distance < q.length() + tol.equalPoint;
}

ARC_TEMPLATE
void ARC::getClosestPointTo(const CurveHandle& curve, const Point& point, ClosestPoint& result, const KgeTol& tol) const
{
    double param = 0.0;
    this->closestPointTo(curve, point, param, nullptr, tol);
    result.setCurve(curve);
    result.setParameter(param);
}

ARC_TEMPLATE
Point ARC::closestOnEllipse(const Point& point, double& param, const KgeInterval* interval) const
{
    const KgeInterval range = interval ? *interval : ownInterval(*this);
    const Vector d = point - m_center;
    param = TbgeTempUtils::findEllipseClosestPoint(KgeVector2d(getMjrRadius(), m_radius),
                KgeVector2d(d.dotProduct(m_majorAxis), d.dotProduct(m_minorAxis)), m_angleOffset + range.lowerBound(),
                m_angleOffset + range.upperBound())
        - m_angleOffset;
    if (range.isBoundedAbove())
        param = std::min(param, range.upperBound());
    if (range.isBoundedBelow())
        param = std::max(param, range.lowerBound());
    return this->evalPoint(param);
}

ARC_TEMPLATE
bool ARC::isOn(const CurveHandle&, const Point& point, double& param, const KgeTol& tol) const
{
    return isOn(point, param, tol);
}

ARC_TEMPLATE
bool ARC::isOn(double param, const KgeTol& tol) const
{
    const double g = KgeArcAngles::raiseTo(
        TbgeCalcUtils::getClosestToInterval(param, m_startParam, m_endParam, kTurn), m_startParam);
    if (g <= m_endParam)
        return Base::isOn(g, tol);
    const double h = KgeArcAngles::lowerTo(g, m_endParam);
    if (h >= m_startParam || m_startParam - h <= g - m_endParam)
        return Base::isOn(h, tol);
    return Base::isOn(g, tol);
}

ARC_TEMPLATE
double ARC::paramOf(const CurveHandle&, const Point& point, const KgeTol& tol) const
{
    return paramOf(point, tol);
}

ARC_TEMPLATE
double ARC::paramOf(const CurveHandle&, const Point& point, const KgeInterval* interval, const KgeTol& tol) const
{
    const KgeInterval range = interval ? *interval : ownInterval(*this);
    double theta
        = TbgeCalcUtils::getClosestToPoint(paramOf(point, tol), (range.lowerBound() + range.upperBound()) / 2.0, kTurn);
    if (range.isBoundedAbove())
        theta = std::min(theta, range.upperBound());
    if (range.isBoundedBelow())
        theta = std::max(theta, range.lowerBound());
    return theta;
}

ARC_TEMPLATE
bool ARC::isClosed(const KgeTol& tol) const
{
    return m_endParam - m_startParam >= kTurn - tol.equalPoint;
}

ARC_TEMPLATE
bool ARC::isPeriodic(double& period) const
{
    period = kTurn;
    return isClosed(KgeContext::gTol);
}

ARC_TEMPLATE
bool ARC::area(const CurveHandle&, double startParam, double endParam, double& value, const KgeTol&) const
{
    const double d = endParam - startParam;
    if (d > kTurn || d < -kTurn)
        return false;
    value = (d - std::sin(d)) * 0.5 * getMjrRadius() * m_radius;
    return true;
}

ARC_TEMPLATE
bool ARC::isDegenerate(Kge::EntityId& kind, const KgeTol& tol) const
{
    return isDegenerateAs(kind, tol, Kge::kPosition3d, Kge::kLineSeg3d);
}

ARC_TEMPLATE
bool ARC::isDegenerateAs(
    Kge::EntityId& kind, const KgeTol& tol, Kge::EntityId pointKind, Kge::EntityId segmentKind) const
{
    const bool noMajor = (m_center + getMjrRadius() * m_majorAxis).isEqualTo(m_center, tol);
    const bool noMinor = (m_center + m_radius * m_minorAxis).isEqualTo(m_center, KgeContext::gTol);
    if ((noMajor && noMinor) || std::fabs(m_startParam - m_endParam) <= tol.equalPoint) {
        kind = pointKind;
        return true;
    }
    if (noMajor || noMinor) {
        kind = segmentKind;
        return true;
    }
    return false;
}

ARC_TEMPLATE
void ARC::getSplitCurves(double param, CurveHandle*& piece1, CurveHandle*& piece2) const
{
    piece1 = nullptr;
    piece2 = nullptr;
    const KgeInterval range = ownInterval(*this);
    const double start = range.lowerBound();
    const double end = range.upperBound();
    if (std::fabs(param - start) <= 1e-10 || std::fabs(param - end) <= 1e-10)
        return;
    double whole = 0.0;
    if (param < start) {
        const double fraction = std::modf((start - param) / kTurn, &whole);
        param += kTurn * (fraction != 0.0 ? whole + 1.0 : whole);
    }
    if (param > end) {
        const double fraction = std::modf((param - end) / kTurn, &whole);
        param -= kTurn * (fraction > 1e-10 ? whole + 1.0 : whole);
    }
    if (param <= std::min(start, end) || param >= std::max(start, end))
        return;
    piece1 = new CurveHandle();
    piece1->connectTo(this->copy());
    piece1->setInterval(KgeInterval(start, param, 1e-12));
    piece2 = new CurveHandle();
    piece2->connectTo(this->copy());
    piece2->setInterval(KgeInterval(param, end, 1e-12));
}

ARC_TEMPLATE
Extents ARC::getGeomExtents(const KgeInterval& interval, const Matrix* matrix) const
{
    KgeInterval own = ownInterval(*this);
    KgeInterval wanted = interval;
    if (wanted.isBounded() && wanted.lowerBound() > wanted.upperBound())
        wanted.set(wanted.upperBound(), wanted.lowerBound());
    if (wanted == KgeInterval())
        wanted = own;
    const double sweep = wanted.upperBound() - wanted.lowerBound();
    double lower = KgeArcAngles::intoRange(wanted.lowerBound(), m_startParam, m_endParam);
    if (std::fabs(lower - m_endParam) < 1e-13 && std::fabs(sweep) > 1e-13)
        lower -= kTurn;
    KgeInterval common;
    if (!own.finiteIntersectWith(KgeInterval(lower, lower + sweep, wanted.tolerance()), common))
        return Extents();
    Matrix inverse;
    if (matrix) {
        inverse = *matrix;
        inverse.invert();
    }
    return KgeFXUtils::getEllipseGeomExtents(m_center, m_majorAxis, m_minorAxis, getMjrRadius(), m_radius,
        m_angleOffset + common.lowerBound(), m_angleOffset + common.upperBound(), matrix ? &inverse : nullptr);
}

ARC_TEMPLATE
bool ARC::hasStartPoint(Point& point) const
{
    point = this->evalPoint(m_startParam);
    return true;
}

ARC_TEMPLATE
bool ARC::hasEndPoint(Point& point) const
{
    point = this->evalPoint(m_endParam);
    return true;
}

ARC_TEMPLATE
void ARC::evaluate(double param, int numDeriv, Vector* out) const
{
    if (!out)
        return;
    double s = 0.0;
    double c = 0.0;
    ::sincos(param + m_angleOffset, &s, &c);
    out[0] = getMjrRadius() * c * m_majorAxis + m_radius * s * m_minorAxis;
    if (numDeriv >= 1)
        out[1] = -getMjrRadius() * s * m_majorAxis + m_radius * c * m_minorAxis;
    if (numDeriv >= 2)
        out[2] = -getMjrRadius() * c * m_majorAxis - m_radius * s * m_minorAxis;
    if (numDeriv >= 3)
        out[3] = getMjrRadius() * s * m_majorAxis - m_radius * c * m_minorAxis;
    for (int k = 4; k <= numDeriv; ++k)
        out[k] = out[k - 4];
    out[0] += m_center.asVector();
}

ARC_TEMPLATE
void ARC::appendSamplePoints(
    double fromParam, double toParam, double approxEps, PointArray& points, KgeDoubleArray* params) const
{
    const double majorRadius = getMjrRadius();
    const double rho = std::max(m_radius, majorRadius);
    const double sweep = toParam - fromParam;
    const double eps = (approxEps >= 0.0 && approxEps <= 2.0 * rho) ? approxEps / rho : 0.5 * rho / rho;

    const double step = KgeCircArc3dImpl_maxArcStepAngle(eps);
    // The segment count; a sweep or a step that is not a number gives none (a single point).
    int segments = 32;
    if (step > 1e-10) {
        const double count = std::fabs(sweep) / step + 1.0;
        if (!(count >= 1.0))
            segments = 0;
        else
            segments = count > kMaxSegments ? kMaxSegments : int(count);
    }
    const uint32_t pointCount = segments == 0 ? 1u : uint32_t(segments) + 1u;
    const double delta = segments == 0 ? sweep : sweep / segments;

    appendByRotation(fromParam, delta, pointCount, points, params);
}

ARC_TEMPLATE
void ARC::appendByRotation(
    double fromParam, double delta, uint32_t pointCount, PointArray& points, KgeDoubleArray* params) const
{
    KgeCurveSampling::reserve(points, points.length() + pointCount);
    if (params)
        KgeCurveSampling::reserve(*params, params->length() + pointCount);
    const double majorRadius = getMjrRadius();
    double sinDelta = 0.0;
    double cosDelta = 1.0;
    ::sincos(delta, &sinDelta, &cosDelta);
    double s = 0.0;
    double c = 0.0;
    ::sincos(fromParam + m_angleOffset, &s, &c);
    double t = fromParam;
    for (uint32_t i = 0; i < pointCount; ++i) {
        points.push_back(m_center + majorRadius * c * m_majorAxis + m_radius * s * m_minorAxis);
        if (params)
            params->push_back(t);
        t += delta;
        const double nextC = cosDelta * c - sinDelta * s;
        s = sinDelta * c + cosDelta * s;
        c = nextC;
    }
}

ARC_TEMPLATE
double ARC::paramOf(const Point& point, const KgeTol& tol) const
{
    const Vector d = point - m_center;
    if constexpr (kIsSpatial) {
        const Vector n = m_majorAxis.crossProduct(m_minorAxis);
        const Point foot = m_center + d.dotProduct(n) * n;
        if (foot.asVector().isEqualTo(point.asVector(), tol))
            return 0.0;
    } else if ((m_center - point).isZeroLength(tol)) {
        return 0.0;
    }
    const double theta = eccentricAngle(d.dotProduct(m_majorAxis), d.dotProduct(m_minorAxis), getMjrRadius(), m_radius);
    return KgeArcAngles::intoRange(theta - m_angleOffset, m_startParam, m_endParam);
}

ARC_TEMPLATE
double ARC::eccentricAngle(double x, double y, double a, double b)
{
    if (b == 0.0 && a != 0.0)
        return std::acos(std::clamp(x / a, -1.0, 1.0));
    if (a == 0.0 && b != 0.0)
        return std::asin(std::clamp(y / b, -1.0, 1.0));
    if (a == 0.0)
        return 0.0;
    return std::atan2(y / b, x / a);
}

ARC_TEMPLATE
bool ARC::tangentParallelTo(const KgeVector3d& direction, double& param) const
{
    if constexpr (!kIsSpatial) {
        return false;
    } else {
        // The tangent at angle u is cos u X + sin u Y with X = b minor and Y = -a major: the direction's
        // coordinates in that frame give u.
        const double a = getMjrRadius();
        const double b = m_radius;
        KgeMatrix3d frame;
        frame.setCoordSystem(
            KgePoint3d::kOrigin, b * m_minorAxis, -a * m_majorAxis, -m_majorAxis.crossProduct(m_minorAxis));
        frame.invert();
        KgeVector3d local = frame * direction;
        const double scale = std::max(b, a);
        local.set(local.x * scale, local.y * scale, 0.0);
        if (local.isZeroLength(KgeContext::gTol))
            return false;
        param = KgeVector3d::kXAxis.angleTo(local, KgeVector3d::kZAxis) - m_angleOffset;
        return true;
    }
}

ARC_TEMPLATE
bool ARC::withinSweep(double param) const
{
    const double start = KgeArcAngles::lowerTo(KgeArcAngles::raiseTo(m_startParam, 0.0), kTurn);
    double delta = param - std::floor(param / kTurn) * kTurn - start;
    delta = KgeArcAngles::lowerTo(KgeArcAngles::raiseTo(delta, 0.0), kTurn);
    return delta >= 0.0 && delta <= m_endParam - m_startParam;
}

ARC_TEMPLATE
bool ARC::keepOnArcAndLinear(
    const CurveHandle& arc, const Linear& linear, Point* points, int& count, Point& p1, Point& p2, const KgeTol& tol)
{
    const bool unbounded = linear.type() == (kIsSpatial ? Kge::kLine3d : Kge::kLine);
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const Point candidate = points[i];
        const bool onLinear = unbounded || linear.isOn(linear.paramOf(candidate, tol), tol);
        if (onLinear && arc.isOn(arc.paramOf(candidate, tol), tol))
            points[kept++] = candidate;
    }
    return writeKept(points, kept, count, p1, p2);
}

ARC_TEMPLATE
bool ARC::writeKept(const Point* points, int kept, int& count, Point& p1, Point& p2)
{
    count = kept;
    if (kept >= 1)
        p1 = points[0];
    if (kept >= 2)
        p2 = points[1];
    return kept > 0;
}

ARC_TEMPLATE
void ARC::orthogonalizeAxes(const KgeTol& tol, Kge::ErrorCondition& status)
{
    if constexpr (!(std::is_same_v<Own, KgeEllipArc3dImpl>)) {
        status = Kge::kAxesNotPerpendicular;
        return;
    } else {
        const double t = tol.equalPoint;
        const double a = getMjrRadius();
        const double b = m_radius;
        const Vector majorVector = a * m_majorAxis;
        const Vector minorVector = b * m_minorAxis;
        Vector normal = majorVector.crossProduct(minorVector);
        const double normalLength = normal.normalizeGetLength(0.0);
        const Point startPoint = this->evalPoint(m_startParam);
        const double lengthA = majorVector.lengthSqrd();
        const double lengthB = minorVector.lengthSqrd();
        if (normalLength <= t * t * lengthA * lengthB || lengthA <= t * t || lengthB <= t * t) {
            status = Kge::kAxesNotPerpendicular;
            return;
        }

        Vector newMajor = majorVector;
        Vector newMinor = minorVector;
        const double d = majorVector.dotProduct(minorVector);
        if (std::fabs(d) <= t * a * b) {
            if (a >= b - 1e-10) {
                status = Kge::kOk;
                return;
            }
        } else if (std::fabs(a - b) <= t) {
            newMajor = (majorVector + minorVector) / std::numbers::sqrt2;
            newMinor = (minorVector - majorVector) / std::numbers::sqrt2;
        } else {
            // A rotation of the parameter by theta with tan 2 theta = q.
            const double q = 2.0 * d / (lengthA - lengthB);
            const double s = 0.5 / std::sqrt(1.0 + q * q);
            const double c = std::sqrt(0.5 + s);
            const double sigma = q < 0.0 ? -std::sqrt(0.5 - s) : std::sqrt(0.5 - s);
            newMajor = c * majorVector + sigma * minorVector;
            newMinor = c * minorVector - sigma * majorVector;
        }
        if (newMinor.lengthSqrd() > newMajor.lengthSqrd())
            std::swap(newMajor, newMinor);
        const Vector newNormal = newMajor.crossProduct(newMinor);
        if (normal.lengthSqrd() > t * t && newNormal.lengthSqrd() > t * t && normal.isCodirectionalTo(-newNormal, tol))
            newMinor = -newMinor;
        if (newNormal.lengthSqrd() <= t * t * newMajor.lengthSqrd() * newMinor.lengthSqrd()
            || newMajor.lengthSqrd() <= t * t || newMinor.lengthSqrd() <= t * t) {
            status = Kge::kAxesNotPerpendicular;
            return;
        }

        setMjrRadius(newMajor.normalizeGetLength(t));
        m_radius = newMinor.normalizeGetLength(t);
        m_majorAxis = newMajor;
        m_minorAxis = normal.crossProduct(m_majorAxis);
        // The offset absorbs the rotation: the start parameter keeps its point.
        double offset = this->paramOf(startPoint, KgeContext::gTol) - m_startParam + m_angleOffset;
        if (offset >= kTurn)
            offset -= kTurn;
        else if (offset < 0.0)
            offset += kTurn;
        m_angleOffset = offset;
        status = Kge::kOk;
    }
}

ARC_TEMPLATE
template <class CircHandle, class CircImpl, class EllipHandle, class EllipImpl>
KgeObject3d* ARC::projectImpl(const KgePlane& plane, const KgeVector3d& dir, const KgeTol& tol) const
{
    if constexpr (!kIsSpatial) {
        return nullptr;
    } else {
        const KgeVector3d normal = m_majorAxis.crossProduct(m_minorAxis);
        const double a = getMjrRadius();
        const double b = m_radius;
        if (!dir.isPerpendicularTo(normal, tol)) {
            const KgeVector3d planeNormal = plane.normal();
            const KgePoint3d center = m_center.project(plane, dir);
            KgeVector3d major = a * m_majorAxis.project(planeNormal, dir);
            KgeVector3d minor = b * m_minorAxis.project(planeNormal, dir);
            const KgePoint3d zeroPoint = center + major;
            if (this->type() == Kge::kEllipArc3d && minor.lengthSqrd() > major.lengthSqrd()) {
                const KgeVector3d longer = minor;
                minor = -major;
                major = longer;
            }
            if (this->type() == Kge::kCircArc3d && normal.isParallelTo(planeNormal)) {
                auto* circle = new CircHandle(
                    center, major.crossProduct(minor), major, major.length(), m_startParam, m_endParam);
                static_cast<CircImpl*>(circle->impl())->m_angleOffset = m_angleOffset;
                return circle;
            }
            auto* ellipse
                = new EllipHandle(center, major, minor, major.length(), minor.length(), m_startParam, m_endParam);
            auto* ellipseImpl = static_cast<EllipImpl*>(ellipse->impl());
            Kge::ErrorCondition status = Kge::kOk;
            ellipseImpl->orthogonalizeAxes(tol, status);
            ellipseImpl->m_angleOffset = 0.0;
            ellipseImpl->m_angleOffset = m_angleOffset + ellipse->paramOf(zeroPoint);
            return ellipse;
        }

        // Seen along dir the arc is a segment, ending at the silhouette points it contains or at its ends.
        auto* segment = new KgeLineSeg3d();
        const auto projected = [&](double param) { return this->evalPoint(param).project(plane, dir); };
        double params[2];
        int retained = 0;
        double first = 0.0;
        if (tangentParallelTo(dir, first)) {
            const double second = first + std::numbers::pi - std::floor((first + std::numbers::pi) / kTurn) * kTurn;
            for (const double param : { first, second }) {
                if (withinSweep(param))
                    params[retained++] = param;
            }
        }
        if (retained == 0) {
            segment->set(projected(m_startParam), projected(m_endParam));
        } else if (retained == 1) {
            const KgePoint3d middle = projected(params[0]);
            const KgePoint3d start = projected(m_startParam);
            const KgePoint3d end = projected(m_endParam);
            if (middle.distanceTo(end) > middle.distanceTo(start))
                segment->set(middle, end);
            else
                segment->set(start, middle);
        } else {
            segment->set(projected(params[0]), projected(params[1]));
        }
        return segment;
    }
}

ARC_TEMPLATE
bool ARC::isOn(const Point& point, const KgeTol& tol) const
{
    double param = 0.0;
    return isOn(point, param, tol);
}

ARC_TEMPLATE
bool ARC::isOn(const Point& point, double& param, const KgeTol& tol) const
{
    const KgeInterval range = ownInterval(*this);
    param = paramOf(point, tol);
    if ((range.isBoundedBelow() && param < range.lowerBound() - 1e-12)
        || (range.isBoundedAbove() && param > range.upperBound() + 1e-12)) {
        if (point.distanceTo(this->evalPoint(m_startParam)) < tol.equalPoint)
            return true;
        return point.distanceTo(this->evalPoint(m_endParam)) < tol.equalPoint;
    }
    const KgeTol widened(tol.equalVector, std::max(tol.equalPoint, m_radius * kRoundingFraction));
    return this->evalPoint(param).isEqualTo(point, widened);
}

ARC_TEMPLATE
ARC& ARC::setAxes(const Vector& major, const Vector& minor)
{
    m_majorAxis = major;
    m_minorAxis = minor;
    m_majorAxis.normalizeGetLength(1e-12);
    m_minorAxis.normalizeGetLength(1e-12);
    return *this;
}

#undef ARC
#undef ARC_TEMPLATE

template class KgeTempleteImpl<KgeCurveImpl, KgePoint2d, KgeVector2d, KgePoint2dArray, KgeObjectzx, KgeCircArc,
    KgeMatrix2d, KgeExtents, KgeCurve, KgeCircArc3dImpl, KgeCircArcImpl, KgeCurve3dImpl, KgeClosestPoint, KgeLinear,
    KgeCurveIntersect>;
template class KgeTempleteImpl<KgeCurveImpl, KgePoint2d, KgeVector2d, KgePoint2dArray, KgeObjectzx, KgeEllipArc,
    KgeMatrix2d, KgeExtents, KgeCurve, KgeEllipArc3dImpl, KgeEllipArcImpl, KgeCurve3dImpl, KgeClosestPoint, KgeLinear,
    KgeCurveIntersect>;
template class KgeTempleteImpl<KgeCurve3dImpl, KgePoint3d, KgeVector3d, KgePoint3dArray, KgeObject3dzx, KgeCircArc3d,
    KgeMatrix3d, KgeExtents3d, KgeCurve3d, KgeCircArcImpl, KgeCircArc3dImpl, KgeCurveImpl, KgeClosestPoint3d,
    KgeLinear3d, KgeCurveIntersect3d>;
template class KgeTempleteImpl<KgeCurve3dImpl, KgePoint3d, KgeVector3d, KgePoint3dArray, KgeObject3dzx, KgeEllipArc3d,
    KgeMatrix3d, KgeExtents3d, KgeCurve3d, KgeEllipArcImpl, KgeEllipArc3dImpl, KgeCurveImpl, KgeClosestPoint3d,
    KgeLinear3d, KgeCurveIntersect3d>;

template KgeObject3d*
KgeCircArc3dTemplete::projectImpl<KgeCircArc3d, KgeCircArc3dImpl, KgeEllipArc3d, KgeEllipArc3dImpl>(
    const KgePlane&, const KgeVector3d&, const KgeTol&) const;
template KgeObject3d*
KgeEllipArc3dTemplete::projectImpl<KgeCircArc3d, KgeCircArc3dImpl, KgeEllipArc3d, KgeEllipArc3dImpl>(
    const KgePlane&, const KgeVector3d&, const KgeTol&) const;
