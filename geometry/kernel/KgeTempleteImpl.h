#pragma once

#include "geometry/kernel/Kge.h"
#include "geometry/kernel/KgeArcAngles.h"
#include "geometry/kernel/KgeArrays.h"
#include "geometry/kernel/KgeContext.h"
#include "geometry/kernel/KgeInterval.h"

#include <cstdint>
#include <type_traits>

class KgeEllipArc3dImpl;
class KgeObject3d;
class KgePlane;
class KgeVector3d;

// The implementation shared by circular and elliptical arcs in the plane and in space. An arc is a
// centre C, a unit major axis M (angle 0), a unit minor axis N (angle pi/2), a radius field r (the
// radius of a circle, the minor radius of an ellipse), a parameter range [start, end] (start <= end
// after every setter; the sweep may exceed a turn) and an angle offset phi. With R the major radius,
// which only the implementation classes know (getMjrRadius), the point at parameter t is
//
//     P(t) = C + R cos(t + phi) M + r sin(t + phi) N.
//
// A planar arc runs clockwise exactly when M x N < 0; an arc in space runs counter-clockwise about
// M x N. The operations below call one another through the virtual table, so an implementation class
// that replaces paramOf, isOn, getInterval, isClosed or the major-radius pair changes everything built
// on them.
//
// The template is instantiated for the four arc kinds in KgeTempleteImpl.cpp only; its operations are
// defined there.
template <class Base, class Point, class Vector, class PointArray, class ObjectRoot, class Handle, class Matrix,
    class Extents, class CurveHandle, class Counterpart, class Own, class OtherBase, class ClosestPoint, class Linear,
    class CurveIntersect>
class KgeTempleteImpl : public Base {
public:
    // Arcs in space have a plane and a projection; planar arcs have a sense of rotation.
    static constexpr bool kIsSpatial = std::is_same_v<Vector, KgeVector3d>;

    // The unit circle at the origin over [0, 2 pi].
    KgeTempleteImpl();
    KgeTempleteImpl(const KgeTempleteImpl&) = default;
    KgeTempleteImpl& operator=(const KgeTempleteImpl&) = default;

    const Point& center() const { return m_center; }
    const Vector& majorAxis() const { return m_majorAxis; }
    const Vector& minorAxis() const { return m_minorAxis; }
    // The radius field: the radius of a circle, the minor radius of an ellipse.
    double radius() const { return m_radius; }
    double startParam() const { return m_startParam; }
    double endParam() const { return m_endParam; }
    double angleOffset() const { return m_angleOffset; }
    // The start and end angles from the major axis: the parameters plus the angle offset.
    double startAng() const { return m_startParam + m_angleOffset; }
    double endAng() const { return m_endParam + m_angleOffset; }
    Point startPoint() const { return this->evalPoint(m_startParam); }
    Point endPoint() const { return this->evalPoint(m_endParam); }

    void setCenter(const Point& center) { m_center = center; }
    // The end angle advanced by whole turns up to the start angle; the parameters are the angles less
    // the offset.
    void setAngles(double startAng, double endAng);
    // |radius| as the major radius (as the radius field); a negative radius reverses the major (minor)
    // axis. Setting both of a circle with a negative radius turns it half a turn.
    void setMajorRadius(double radius);
    void setMinorRadius(double radius);
    // Perpendicular axes within equalVector and radii within equalPoint.
    bool isCircular(const KgeTol& tol) const;
    // Within the full ellipse (or circle) by the distance from the centre alone, within equalPoint: a
    // point off the plane counts by its distance; the range is not considered.
    bool isInside(const Point& point, const KgeTol& tol) const;

    // Same type, equal centres (equalPoint), equal axes (equalVector), radii within equalVector and
    // start, end and offset within equalPoint.
    bool isEqualTo(const ObjectRoot& other, const KgeTol& tol) const override;
    // The centre as a point, each axis scaled by its radius through the linear part; then each
    // scaled axis is split again into a unit axis and a radius. Parameters and offset stay.
    KgeTempleteImpl& transformBy(const Matrix& m) override;
    KgeTempleteImpl& translateBy(const Vector& v) override;

    // [start, end], bounded at both ends; the interval's tolerance is not written.
    void getInterval(KgeInterval& interval) const override;
    void getInterval(KgeInterval& interval, Point& start, Point& end) const override;
    // The same points run the other way: the point at t moves to start + end - t. The axis M is
    // reversed and the offset absorbs the change (kept within [-pi, pi]).
    KgeTempleteImpl& reverseParam() override;
    // [0, 2 pi]; the offset stays.
    KgeTempleteImpl& setInterval() override;
    // The interval's bounds, the upper one advanced by whole turns up to the lower; false and no
    // change unless the interval is bounded at both ends.
    bool setInterval(const KgeInterval& interval) override;

    // isOn(point, param, tol).
    bool isOn(const CurveHandle& curve, const Point& point, double& param, const KgeTol& tol) const override;
    // The parameter moved next to the range by whole turns; then the curve base's test on it.
    bool isOn(double param, const KgeTol& tol) const override;
    // paramOf(point, tol).
    double paramOf(const CurveHandle& curve, const Point& point, const KgeTol& tol) const override;
    // paramOf(point, tol) moved within half a turn of the middle of the interval (the arc's own when
    // null), then clamped into it.
    double paramOf(
        const CurveHandle& curve, const Point& point, const KgeInterval* interval, const KgeTol& tol) const override;
    using Base::isOn;
    // The record gets the curve and the parameter of closestPointTo(curve, point, param, no interval).
    void getClosestPointTo(
        const CurveHandle& curve, const Point& point, ClosestPoint& result, const KgeTol& tol) const override;
    using Base::getClosestPointTo;

    // The sweep is a whole turn within tol.equalPoint.
    bool isClosed(const KgeTol& tol) const override;
    // Period 2 pi; the answer is isClosed(KgeContext::gTol).
    bool isPeriodic(double& period) const override;
    // The signed area between the arc from startParam to endParam and its chord; false beyond a turn
    // either way.
    bool area(
        const CurveHandle& curve, double startParam, double endParam, double& value, const KgeTol& tol) const override;
    // A point (kind 5) when both radii vanish or the range is empty, a segment (kind 23) when one
    // radius does.
    bool isDegenerate(Kge::EntityId& kind, const KgeTol& tol) const override;
    using Base::isDegenerate;
    // Two plain curve handles holding copies of this arc cut to [start, param] and [param, end], owned
    // by the caller; both null when param lies at or beyond an end (after moving it by whole turns).
    void getSplitCurves(double param, CurveHandle*& piece1, CurveHandle*& piece2) const override;
    // The axis-aligned box of the part of the arc within the interval (the whole arc for the default
    // unbounded interval), under the inverse of matrix when one is given; the invalid extents when the
    // two ranges do not meet.
    Extents getGeomExtents(const KgeInterval& interval, const Matrix* matrix) const override;
    bool hasStartPoint(Point& point) const override;
    bool hasEndPoint(Point& point) const override;
    // The point and any number of derivatives; from the fourth on they repeat with period 4.
    void evaluate(double param, int numDeriv, Vector* out) const override;
    // Points at equal parameter steps from fromParam to toParam, their count set by the chordal
    // deviation approxEps on the larger radius (at most 1500 segments); sines and cosines are advanced
    // by rotation, not computed per point.
    void appendSamplePoints(
        double fromParam, double toParam, double approxEps, PointArray& points, KgeDoubleArray* params) const override;
    using Base::appendSamplePoints;

    // The parameter of a point: its angle from the major axis (for an ellipse the eccentric angle, the
    // coordinates divided by the radii), less the offset, brought next to the range. It is 0 at the
    // centre, and in space anywhere on the normal line through the centre (the coordinates along the
    // axes ignore the distance from the plane).
    virtual double paramOf(const Point& point, const KgeTol& tol) const;
    virtual bool isOn(const Point& point, const KgeTol& tol) const;
    // param = paramOf(point, tol) whatever the answer. Beyond the range only an end point counts;
    // within it the point at param must equal the given one.
    virtual bool isOn(const Point& point, double& param, const KgeTol& tol) const;
    // Both axes stored, each normalised unless it is 1e-12 long or shorter.
    virtual KgeTempleteImpl& setAxes(const Vector& major, const Vector& minor);
    virtual double getMjrRadius() const = 0;
    virtual KgeTempleteImpl& setMjrRadius(double radius) = 0;

    // Turns a pair of conjugate axes of an ellipse in space into its principal axes, the major radius
    // the larger: the normal keeps its direction, centre and parameters stay, and the offset absorbs
    // the rotation so that every parameter keeps its point. Perpendicular axes with the major radius
    // not the smaller change nothing. Status 13, and no change, for parallel or vanishing axes.
    // Only the 3D elliptical arc has it; the other instances answer status 13 and change nothing.
    void orthogonalizeAxes(const KgeTol& tol, Kge::ErrorCondition& status);
    // The arc projected onto the plane along dir, as a new entity owned by the caller: a circle when a
    // circle's plane is parallel to the target plane, a segment between the outermost projected points
    // when dir lies in the arc's plane, an ellipse otherwise. Each parameter keeps its (projected) point.
    template <class CircHandle, class CircImpl, class EllipHandle, class EllipImpl>
    KgeObject3d* projectImpl(const KgePlane& plane, const KgeVector3d& dir, const KgeTol& tol) const;

protected:
    // The nearest point of the full ellipse within the angles of the interval (the arc's own when
    // null), its parameter clamped into the interval and written to param.
    Point closestOnEllipse(const Point& point, double& param, const KgeInterval* interval) const;
    // The eccentric angle of the frame coordinates (x, y) on radii (a, b). A zero radius flattens the
    // arc onto the other axis, whose coordinate alone then gives the angle; both zero give 0.
    static double eccentricAngle(double x, double y, double a, double b);
    // The parameter where the tangent of the full arc is parallel to the plane's direction, in the
    // frame of the two scaled axes; false when direction has no component in the arc's plane. The
    // other such parameter lies half a turn away.
    // Planar instances answer false.
    bool tangentParallelTo(const KgeVector3d& direction, double& param) const;
    // Whether the parameter, moved by whole turns, lies within the sweep from the start.
    bool withinSweep(double param) const;
    // Keeps, in order, those of the first count points that lie on the linear entity (within its range,
    // unless it is an unbounded line) and on the arc, each tested at its own parameter; they go to p1
    // and p2 and their number to count. p1 and p2 are not written beyond that number.
    static bool keepOnArcAndLinear(const CurveHandle& arc, const Linear& linear, Point* points, int& count, Point& p1,
        Point& p2, const KgeTol& tol);
    // The first kept points (at most two) go to p1 and p2, kept to count; the answer is kept > 0.
    static bool writeKept(const Point* points, int kept, int& count, Point& p1, Point& p2);
    // Appends pointCount points from fromParam on at parameter steps of delta (and the parameters when
    // params is given), each list growing once; the sine and cosine advance by rotation through delta.
    void appendByRotation(
        double fromParam, double delta, uint32_t pointCount, PointArray& points, KgeDoubleArray* params) const;
    // The degeneracy test reporting the given kinds for a point and for a segment.
    bool isDegenerateAs(
        Kge::EntityId& kind, const KgeTol& tol, Kge::EntityId pointKind, Kge::EntityId segmentKind) const;

    Point m_center;
    Vector m_majorAxis;
    Vector m_minorAxis;
    double m_radius = 1.0;
    double m_startParam = 0.0;
    double m_endParam = KgeArcAngles::kTurn;
    double m_angleOffset = 0.0;

    friend Handle;
    template <class, class, class, class, class, class, class, class, class, class, class, class, class, class, class>
    friend class KgeTempleteImpl;
};
