#pragma once

#include "curvelib/Kv3D.h"
#include "curvelib/KvJhDx.h"

#include <cstdint>

class Kv3X;
class KvBianH;
class KvCcq;
class KvCZSz;
class KvDSz;
class KvFS;
class KvFw;
class KvHC;
class KvPm;
class KvSx;
class KvSxHs;
class KvSxXz;
class KvUndX;

// Base of every curve of the planar curve library. A curve has a parameter domain [startparam(),
// endParam()] and a period loop() (0 when not periodic); statuses are long codes, 0 for success.
//
// The base works for any curve that evaluates points and derivatives: domain handling, curvature,
// measurement, tessellation, cubic knot placement, the general offset curve, nearest points by Newton
// searches from its breaks and seeds, the hit test along a view, transformed copies, self-intersections
// and line intercepts through the curve-pair intersector. The point test by tolerance and the
// approximation wrapper come with the curve kinds they need and answer -1 (false, no hit) here, leaving
// their outputs alone.
//
// Type codes: 0 segment, 1 ray, 2 infinite line, 4 elliptical arc, 5 NURBS curve, 6 polyline, 7 gap,
// 8 transformed, 9 composite, 10 reparametrised, 11 any other curve.
class KvQx : public KvJhDx {
public:
    // The status of a query that has no answer here.
    static constexpr long kNoAnswer = -1;

    enum SIDE {
        START_SIDE = 0,
        END_SIDE = 1,
    };

    KvQx() = default;
    // Copies carry projected2D and tag; the extents box is a cache and is computed again.
    KvQx(const KvQx& other);
    KvQx& operator=(const KvQx& other);
    ~KvQx() override;

    virtual KvQx* Clone() const = 0;
    virtual double startparam() const = 0;
    virtual double endParam() const = 0;
    virtual double loop() const = 0;
    virtual long CalcParam(double t, Kv3D& P) const;
    virtual int Type() const { return 11; }
    // Complexity measure of the curve.
    virtual int intricate() const { return 10000000; }
    // Wraps t into the domain by the period (false from 1000 periods away) and snaps it to an end within
    // 1e-9; true, t written, when it ends inside the domain.
    virtual bool pullDomain(double& t) const;
    virtual bool flat() const { return false; }
    virtual bool nearInvariant() const { return false; }
    virtual bool Rational() const { return false; }
    // The domain is shorter than 1e-9.
    virtual bool Degenerate() const;
    // Point and first derivative.
    virtual long CalcParam(double t, Kv3D& P, Kv3D& D) const;
    // Point and the first n derivatives into D[0..n].
    virtual long CalcParam(double t, int n, Kv3D* D) const;
    // Point, unit tangent, curvature signed about the normal (+Z when null; 1e30 where the speed
    // vanishes) and speed. Where the speed is within 1e-9 of 0 the tangent is D1 scaled by |D2|; 2103
    // when both derivatives vanish.
    virtual long CalcParam(double t, Kv3D& P, Kv3D& T, double& k, double* speed, Kv3D* normal) const;
    // w = 1 and the point.
    virtual long calcHomogeneous(double t, Kv3D& P, double& w) const;
    virtual long SnapEnd(SIDE side, const Kv3D& point);
    virtual long getExtents(unsigned char flag1, unsigned char flag2, KvFw& box, KvFS* transform);
    // getExtents(1, flag, box, transform).
    virtual long Wireframe(unsigned char flag, KvFw& box, KvFS* transform);
    // Arc length of the domain.
    virtual long Length(double& length) const;
    // Adds the integral of (C x C') . normal over the domain: twice the signed area swept about the
    // origin.
    virtual long updateAI(double& area, Kv3D* normal) const;
    // Foot point of P from a seed by the Newton foot-point search (tol: the distance at which it stops);
    // the search's status, outputs untouched on failure.
    virtual long clacBack(const Kv3D& P, double seed, Kv3D& foot, double& t, double& sqDist, double tol) const;
    // Nearest point of P, away from the excluded parameter (by more than 1e-6): the breaks, then Newton
    // searches from the seeds, stopping once within tol. 14 when nothing qualifies.
    virtual long clacBack(Kv3D P, Kv3D& nearest, double& t, double& dist, double tol, double excluded) const;
    // Nearest point of P, the ends included (the start unless noStart); dist 1e30 when none is found.
    virtual long closedPoint(const Kv3D& point, Kv3D& nearest, double& param, double& distance,
        unsigned char noStart) const;
    // Whether the line through P along dir passes within tol of the curve, and where (by distance
    // searches in the frame of dir from every pair of seeds).
    virtual bool pointTest(const Kv3D& P, const Kv3X& dir, double tol, double& t);
    virtual bool pointTest(const Kv3D& P, double tol);
    // Tessellation of the domain into the sink within tol.
    virtual long linear(double tol, KvFS* transform, KvHC& sink) const;
    virtual long linearPart(double t0, double t1, double tol, KvFS* transform, KvHC& sink) const;
    // Start and end points equal (false when either cannot be evaluated).
    virtual bool isclosed() const;
    // Appends five parameters from -> to in equal steps (the domain ends by default).
    virtual long Seeds(KvSxXz& list, double* from, double* to) const;
    virtual long SetDomain(double start, double end);
    virtual long ResetStart(double start);
    virtual long ResetEnd(double end);
    // SetDomain(a, b); out is this curve on success, else null.
    virtual long ReplaceWithRestriction(double a, double b, KvQx*& out);
    // A new list owned by the caller: empty for a periodic curve, else the domain ends.
    virtual long Breaks(int continuity, KvSxXz*& list) const;
    virtual long ArcLengthCopy(double a, double b, KvQx*& out);
    // next = endParam; 14.
    virtual long NextCusp(double t, double& next);
    // The knot vector of a cubic approximation within tol: a new vector owned by the caller, null on
    // failure (2104 for a tolerance or domain too small, -1 after ten attempts).
    virtual long CubicKnots(double tol, KvCZSz*& knots);
    // Error estimate of the cubic span [t, t + h] from fourth differences of nine samples (S[0] = C(t)
    // from the caller); 14 when above tol.
    virtual long CubicError(double t, double h, double tol, Kv3D* S, double& err);
    virtual long transform(KvBianH& t);
    // A transformed clone when the curve maps its defining points and t is affine, else a transformed
    // curve over this one (borrowing it and t); 2 without a clone.
    virtual long TransformCopy(KvBianH& t, KvQx*& out) const;
    virtual long Reverse();
    // Adds, sorted and without repeats within 1e-6, both parameters of every crossing found from a pair
    // of seeds.
    virtual long SelfIntersect(KvSxXz& list, double tol);
    // The self-intersections of the projection onto the plane of normal -dir (through origin when
    // given); -1 when the curve does not project.
    virtual long projSelfI(KvSxXz& list, double tol, const Kv3X& dir, const Kv3D* origin);
    // 6-point Gauss-Legendre rule of f over [a, b]; on a failed evaluation the partial sum and the
    // status.
    virtual long Integrate(KvSxHs& f, double a, double b, double& value) const;
    virtual long Pack(unsigned char*& cursor) const;
    virtual int PackingSize() const { return 0; }
    virtual long GetCurvature(double t, double& k, Kv3D* normal) const;
    virtual long Move(const Kv3D& v);
    virtual long GetApproximation(double tol, KvQx*& out);
    // A new offset curve (KvPyQx) at d to the left about the normal, owned by the caller.
    virtual long Offset(double d, KvQx*& out, Kv3D* normal) const;
    // The sink's InitiateCurve with this curve.
    virtual long InitiatePath(KvCcq* sink) const;
    virtual long Persist(KvCcq* sink) const;
    virtual long HorizontalBorder(unsigned char flag, double value);
    virtual long AdmitOffset(double d, double tol, Kv3D* normal);
    virtual long GetStartPoint(Kv3D& point) const;
    virtual long GetEndPoint(Kv3D& point) const;
    // The domain lies within (-1e30, 1e30).
    virtual bool Bounded() const;
    // The parameter where the tangent passes through Q, by Newton's method from the seed.
    virtual long TangentThru(const Kv3D& Q, double seed, double& t);
    virtual long PerpendicularThru(const Kv3D& from, const Kv3D& near, Kv3D& foot, double& t) const;
    virtual long UpdateIntercepts(KvSx* ray, int& count);
    // The nearest and farthest crossings with the line on both sides of its origin.
    virtual long UpdateIntercepts(KvUndX* line, unsigned char keepZero, double* nearPos, double* farPos,
        double* nearNeg, double* farNeg);
    virtual long GetPolylineEdges(Kv3D* points, double* bulges, int& count);
    // slice = this curve, index + 1; 14.
    virtual long NextSlice(int& index, KvQx*& slice);
    virtual bool CoalescedWith(KvQx* other);
    virtual KvQx* ProjectTo(const KvPm& plane, const Kv3X* direction, bool to2D) const;
    // Arc length from t0 to t1 in 10 pieces (negative when t1 < t0, 0 without evaluating when equal).
    virtual long GetLength(double t0, double t1, double& length) const;
    // The parameter and point at an arc length from the start (t left at the ends).
    virtual long FindPointByLength(double length, double& t, Kv3D& P) const;
    // The n - 1 inner points of n equal parameter steps, and the end point for a closed curve.
    virtual long GetPointsWithEqualInterval(int n, KvDSz& points, KvSxXz* params) const;
    // The same by equal arc lengths.
    virtual long GetPointsWithEqualArcLength(int n, KvDSz& points, KvSxXz* params) const;
    // Arc length from the start to t.
    virtual long GetDist(double t, double& length);
    virtual long GetParamAtDist(double length, double& t);

    // Replaces the cached extents box (the curve owns box) and deletes the old one.
    void SetExtents(KvFw* box);
    // A copy of the cached box, computed with getExtents the first time.
    KvFw GetExtents();
    // t becomes target when |t - target| times the speed at their middle is at most tol.
    bool SnapParameter(double target, double tol, double& t) const;
    // A point at a random parameter of the inner 80% of the domain (the library's generator), with its
    // derivative.
    long RandomPoint(double& t, Kv3D& P, Kv3D& T) const;
    // Places the next knot of a cubic approximation from t: t moves on, S[0] is its point, h the step.
    long CubicNextKnot(double tol, double minStep, double& t, Kv3D* S, double& h, unsigned char& atEnd);

    // Set when the curve was made in plane coordinates; carried by copies.
    uint8_t projected2D = 0;
    // Carried unchanged by copies; the library does not interpret it.
    int32_t tag = 0;

private:
    KvFw* m_extents = nullptr;
};

// Reads a packed curve (type code, then a straight curve's two points or a spline's record) into a new
// curve owned by the caller and advances the cursor past it; -1 with curve null for any other type,
// or the spline's failure.
long UnpackCurve(unsigned char*& cursor, KvQx*& curve);

// Updates the nearest and farthest positive and negative positions with u (u >= 0 the positive slots,
// u <= 0 the negative ones); null slots are skipped, and with keepZero a slot within 1e-9 of 0 is
// kept. Answers u.
double UpdateNearAndFar(double u, unsigned char keepZero, double* nearPos, double* farPos, double* nearNeg,
    double* farNeg);

// The chord error of [t0, t1] at a random inner sample tm (between a third and two thirds, from the
// library's generator): maxErr is raised to it.
long GetSquaredError(const KvQx* c, double t0, Kv3D& P0, double t1, Kv3D& P1, double& maxErr, double& tm,
    Kv3D& Pm);
