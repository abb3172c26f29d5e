#pragma once

#include "curvelib/KvQx.h"

#include "curvelib/KvCZSz.h"

class KvDSz;
class KvKzDXz;
class KvSxXz;

// Non-uniform rational B-spline curve. The knot vector stores as many knots as there are control
// points and continues by its shift T (KvCZSz); the domain is [k(0), k(0) + T] or a restriction of
// it, periodic for an unclamped start. A rational spline stores its control points multiplied by their
// weights, the weights apart; a non-rational one has no weights. The spline owns its three arrays.
// Evaluation allocates nothing (degree at most 9).
class KvYtx : public KvQx {
public:
    KvYtx() = default;
    // From its parts, taking ownership of all three (weights may be null): 2100 (nothing taken) without
    // knots or points; 2102 or the validation's status for invalid data, the three arrays deleted.
    KvYtx(KvCZSz* knots, KvKzDXz* points, KvSxXz* weights, long& status);
    // Deep copy (the flag byte cleared).
    KvYtx(const KvYtx& other, long& status);
    // The packed record after its kind: validated as any spline (2102 with the spline purged for a
    // record that does not make one).
    KvYtx(unsigned char*& cursor, long& status);
    // The same curve at another degree (2100 for a degree below 1): a copy at its own degree, else
    // control points fitted at the new knots' Greville abscissae.
    KvYtx(const KvYtx& other, int degree, long& status);
    // The same curve as Bezier pieces.
    KvYtx(const KvYtx& other, KvCZSz::BEZTYPE type, long& status);
    // A cubic within tol of a bounded curve (2100 for an unbounded one), its ends the curve's ends
    // and tangents.
    KvYtx(KvQx& curve, double tol, long& status);
    // The interpolant of the points at the parameters: degree 1, 2 or a not-a-knot cubic for two,
    // three, four or more points; periodic (cubic, the last point closing) when asked. 2100 for fewer
    // parameters than points or a periodic interpolant below cubic, 2102 for parameters that do not
    // strictly increase; the spline is then empty.
    KvYtx(KvDSz& data, KvSxXz& params, bool periodic, long& status);
    // The cubic least-squares fit with the given knots, ends interpolated; the same checks.
    KvYtx(KvDSz& data, KvSxXz& params, KvSxXz& knotList, bool periodic, long& status);
    KvYtx(const KvYtx&) = delete;
    KvYtx& operator=(const KvYtx&) = delete;
    ~KvYtx() override;

    // Null when the copy fails.
    KvQx* Clone() const override;
    double startparam() const override { return start; }
    double endParam() const override { return end; }
    double loop() const override { return period; }
    long CalcParam(double t, Kv3D& P) const override;
    int Type() const override { return 5; }
    int intricate() const override;
    bool flat() const override { return planar != 0; }
    bool nearInvariant() const override { return true; }
    bool Rational() const override { return weights != nullptr; }
    long CalcParam(double t, Kv3D& P, Kv3D& D) const override;
    // D[0] .. D[n] for n up to 2, nothing written beyond D[n]; -1 for n > 2.
    long CalcParam(double t, int n, Kv3D* D) const override;
    using KvQx::CalcParam;
    // The homogeneous point and weight sum by de Boor's algorithm.
    long calcHomogeneous(double t, Kv3D& Pw, double& w) const override;
    bool isclosed() const override;
    // -1 unless a < b - 1e-6.
    long SetDomain(double a, double b) override;
    long ResetStart(double x) override;
    long ResetEnd(double x) override;
    // The record of kind 5; -1 and nothing written for a rational spline, which the record cannot
    // carry.
    long Pack(unsigned char*& cursor) const override;
    int PackingSize() const override;
    long GetApproximation(double tol, KvQx*& out) override;
    // Chords within about tol, span by span (restarting at C0 knots), at most 32767 / (4 n) per span,
    // by forward differences of homogeneous points; the point at b last. 2104 for a weight sum below
    // 1e-9.
    long linearPart(double a, double b, double tol, KvFS* transform, KvHC& sink) const override;
    // New pieces before and after t (side -1 the left only, 1 the right only, 2 both), each with t
    // a knot of full multiplicity; near an end of the knot domain a copy or nothing.
    long Split(double t, int side, KvQx*& left, KvQx*& right) const;
    // A new spline for [a, b]: -1 when the range leaves the domain, out null for a range under 1e-6.
    long Subset(double a, double b, KvQx*& out) const;
    // out = the piece over [a, b], this spline then deleted (the caller puts the piece in its place);
    // -1 with out null and the spline kept when there is no piece.
    long ReplaceWithRestriction(double a, double b, KvQx*& out) override;
    // Cuts the part before the next cusp off the front as a new piece (0); without a cusp the piece is
    // this spline itself (14). count grows by one.
    long NextSlice(int& count, KvQx*& piece) override;
    // Raises the degree by one, the curve unchanged.
    long Elevate();
    // Appends other behind this spline (its knots shifted to start at this end; ends within 1e-6,
    // compared as points, become one control point, their mean); on success other is deleted and
    // nulled. Either curve shorter than 1e-6: nothing is joined, 0.
    long JoinWith(KvYtx*& other);
    // The same curve in the opposite direction.
    long Reverse() override;
    // Every Cartesian control point moved or mapped.
    long Move(const Kv3D& v) override;
    long transform(KvBianH& t) override;
    // The first (START_SIDE) or last control point moved onto the point.
    long SnapEnd(SIDE side, const Kv3D& point) override;
    // A spline whose stored control points are projected onto the plane.
    KvQx* ProjectTo(const KvPm& plane, const Kv3X* direction, bool to2D) const override;
    // A non-periodic spline whose last control point lies within tol of its first is closed exactly.
    long SnapClosed(double tol);
    // Loose: the control points; tight: the tessellation with the exact extremes in x and y (the
    // control points when it fails).
    long getExtents(unsigned char tight, unsigned char skipStart, KvFw& box, KvFS* transform) override;
    // Adds the points at knots of full multiplicity and the extremes in direction D (through the
    // transform) to the box; 0 or the first failure other than 14.
    long UpdateDirectionExtents(const Kv3D& D, KvFw& box, KvFS* transform);
    using KvQx::pointTest;
    // 1 when P lies within tol of the curve.
    bool pointTest(const Kv3D& P, double tol) override;
    using KvQx::clacBack;
    // From 20 control points on: coarse samples, then a Newton search near the nearest; the base's
    // search below.
    long clacBack(Kv3D P, Kv3D& nearest, double& t, double& dist, double tol, double excluded) const override;
    // The chords the span around control points i .. i + 2 needs.
    int RenderingNumber(int i, double tol) const;

    // Crossings with a ray (distinct ray parameters above 1e-9) or a line, found on chords of 3p
    // samples per knot interval and refined by Newton.
    long UpdateIntercepts(KvSx* ray, int& count) override;
    long UpdateIntercepts(KvUndX* line, unsigned char keepZero, double* nearPos, double* farPos, double* nearNeg,
        double* farNeg) override;
    // 2105 when an offset by d would pass a centre of curvature (10p samples per knot interval).
    long AdmitOffset(double d, double tol, Kv3D* normal) override;
    // The foot of the perpendicular from P in XY by damped Newton from the point nearest Q, the
    // parameter kept in the domain of a periodic spline; -1 when it fails.
    long PerpendicularThru(const Kv3D& P, const Kv3D& Q, Kv3D& foot, double& t) const override;
    // The next knot of multiplicity p or more after t where the control polygon turns: 0; else 14.
    long NextCusp(double t, double& next) override;
    // p interior points of every knot interval, and points beyond a clamped domain.
    long Seeds(KvSxXz& list, double* from, double* to) const override;
    // Span by span; 2100 outside the knot domain.
    long Integrate(KvSxHs& f, double a, double b, double& value) const override;
    long Breaks(int continuity, KvSxXz*& list) const override;
    // The arc-length copy of [a, b] through the monotone function of lengths.
    long ArcLengthCopy(double a, double b, KvQx*& out) override;
    // Crossings between spans more than p apart whose control boxes overlap (p squared seeds each),
    // and ends lying on the curve elsewhere; sorted, 1e-6 apart.
    long SelfIntersect(KvSxXz& list, double tol) override;
    // 1 when spans i and j (by their last control point) need no search: p or fewer apart, or with
    // control boxes apart.
    int DisjointSpans(int i, int j) const;
    using KvQx::GetLength;
    // Length of [a, b]: the chords through the knots for degree 1, Simpson's rule on 12 parts else.
    double GetLength(double a, double b) const;
    long InitiatePath(KvCcq* sink) const override;
    long Persist(KvCcq* sink) const override;

    // Raises the multiplicity of t (snapped to a knot within 1e-9) to p - r, the curve unchanged;
    // 2101 beyond 1640 knots with the spline unchanged.
    virtual long InsertKnot(double& t, int r, int& index, int& inserted);
    // Exchanges every member, the weights included.
    virtual void SwapDataWith(KvYtx& other);
    // Empty, the arrays left to their owner.
    virtual void init();

    int Degree() const;
    int ControlPointCount() const;
    // Weight i (modulo the count); 1 for a non-rational spline.
    double Weight(int i) const;
    // 2100 for a non-rational spline; the stored point is not rescaled.
    long SetWeight(int i, double w);
    // Control point i as a point (the stored point divided by its weight).
    Kv3D ControlPointGeom(int i) const;
    // Stores w P (w given) or Weight(i) P as point i.
    void SetControlPoint(int i, Kv3D P, double* w);
    // A non-rational spline gets weights of 1.
    long Rationalize();
    void GetDefData(unsigned char& flatFlag, KvCZSz*& k, KvKzDXz*& p, KvSxXz*& w) const;
    // -1 without knots.
    long Normalized();
    long Reparameterized(double a);
    long Reparameterized(double a, double b);
    // Validates counts, knots and weights (2102), takes the domain from the knots and folds weights that
    // all equal the first into the points.
    long Sanitize();
    // Deletes the three arrays.
    void Purge();
    // z = 1; answers 1.
    int GetNormal(Kv3D& n) const;

    // Interpolates the curve at this spline's Greville abscissae, solving for count control points from
    // first (the others fixed).
    long Approximate(const KvQx& curve, int first, int count);
    // The control points (holding the data) become the not-a-knot cubic's.
    long InvertNotAKnot(KvSxXz& params);
    // The control points (holding the data without the closing copy) become the periodic cubic's.
    long InvertPeriodic();
    // The control points of the least-squares fit of the data.
    long LeastSquares(KvDSz& data, KvSxXz& params);
    // The control points of the periodic least-squares fit (a cubic knot vector with too few knots
    // topped up from the parameters).
    long PeriodicLeastSquares(KvDSz& data, KvSxXz& params);
    // Appends a span ending at t with the control point P; 2101 beyond 1640 control points.
    long AddSpan(double t, Kv3D& P);

    double start = 0;
    double end = 0;
    double period = 0;
    unsigned char planar = 1;
    KvCZSz* knots = nullptr;
    KvKzDXz* points = nullptr;
    KvSxXz* weights = nullptr;

private:
    // Basis values and derivatives at t of the span; the rational sums over the stored points.
    long Sums(double t, int order, Kv3D* A, double* W) const;
};

// The periodic cubic through the points (the last closing the loop) at the knots: a new spline owned
// by the caller in out, or the failing step's status.
long GetPeriodicSpline(KvCZSz* knots, KvDSz* points, KvYtx*& out);
