#pragma once

#include "curvelib/Kv3X.h"
#include "curvelib/KvQx.h"

// Elliptical arc: P(t) = C + cos t U + sin t V for t in [start, end], U and V the axis vectors (kept
// perpendicular by every constructor but the one taking them as given). Seen along a normal N it runs
// counter-clockwise when (U x V) . N > 0; reversing negates V. Circular when the axis lengths differ
// by at most 1e-6. Angles use the library's turns 1.5707963267949, 3.1415926535898, 4.7123889803847
// and 6.2831853071796 as written.
class KvTyQx : public KvQx {
public:
    static constexpr double kQuarterTurn = 1.5707963267949;
    static constexpr double kHalfTurn = 3.1415926535898;
    static constexpr double kThreeQuarterTurn = 4.7123889803847;
    static constexpr double kFullTurn = 6.2831853071796;

    // Zero centre and axes over a full turn.
    KvTyQx() = default;
    // Taken as given, without checks.
    KvTyQx(const Kv3D& C, const Kv3D& U, const Kv3D& V, double start, double end);
    // Full circle in XY; -1 for |r| <= 1e-6.
    KvTyQx(const Kv3D& C, double r, long& status);
    // Full circle about the normal (axes by the arbitrary-axis rule); -1 for |r| <= 1e-6.
    KvTyQx(const Kv3D& C, double r, const Kv3X& normal, long& status);
    // Full ellipse in XY with radii a, b, the first axis turned by rot; status 0.
    KvTyQx(const Kv3D& C, double a, double b, double rot, long& status);
    // Full ellipse inscribed in the box of two corners.
    KvTyQx(double x1, double y1, double x2, double y2);
    // Quarter q of the ellipse with radii a, b along X and Y.
    KvTyQx(int q, const Kv3D& C, double a, double b);
    // Circular arc in XY from start over sweep (a negative sweep runs clockwise); 2104 for
    // |r| <= 1e-6.
    KvTyQx(double r, const Kv3D& C, double start, double sweep, long& status);
    // The same about a normal.
    KvTyQx(double r, const Kv3D& C, const Kv3X& normal, double start, double sweep, long& status);
    // Circular arc from P1 to P2 of a polyline bulge (tan of a quarter of the sweep, positive
    // counter-clockwise about the normal, +Z when null); a bulge of 0 is no arc. Status 0.
    KvTyQx(const Kv3D& P1, const Kv3D& P2, double bulge, long& status, Kv3D* normal);
    // Circular arc from P1 to P2 whose middle lies |h| from the chord, to the right of P1 -> P2 for
    // h > 0 (counter-clockwise) and to the left for h < 0.
    KvTyQx(const Kv3D& P1, double h, const Kv3D& P2, long& status);
    // Circular arc of radius r leaving P1 along T and ending at P2's direction from the centre: 14 for
    // T along the chord or |r| <= 1e-6, -1 for a negative radius (no arc through P1).
    KvTyQx(const Kv3D& P1, const Kv3D& T, const Kv3D& P2, double r, long& status);
    // Elliptical arc in XY from P1 through P2 to P3, its first axis turned by rot, radius ratio first
    // to second; 14 for collinear points.
    KvTyQx(const Kv3D& P1, const Kv3D& P2, const Kv3D& P3, double rot, double ratio, long& status);
    // Arc of the box's ellipse from the ray angle of A to that of B; 2104 for a flat box or a
    // direction point at the centre.
    KvTyQx(double x1, double y1, double x2, double y2, const Kv3D& A, const Kv3D& B, long& status);

    KvQx* Clone() const override;
    double startparam() const override { return startAngle; }
    double endParam() const override { return endAngle; }
    double loop() const override { return kFullTurn; }
    // -1 (with the point at angle 0) for |t| > 1000 or NaN.
    long CalcParam(double t, Kv3D& P) const override;
    int Type() const override { return 4; }
    int intricate() const override { return 4; }
    bool flat() const override { return true; }
    bool nearInvariant() const override { return true; }
    long CalcParam(double t, Kv3D& P, Kv3D& D) const override;
    // Derivatives of any order, with period four after the point.
    long CalcParam(double t, int n, Kv3D* D) const override;
    using KvQx::CalcParam;
    using KvQx::clacBack;
    // Nearest point: closed form on a circular arc (the middle of the arc from the centre), else the
    // Newton search from the angle of P. 14 when the nearest direction lies off the arc or t lies
    // within 1e-9 of avoid. tol is not used.
    long clacBack(Kv3D P, Kv3D& nearest, double& t, double& dist, double tol, double avoid) const override;
    // The sweep is a full turn within 1e-9.
    bool isclosed() const override;
    // -1 unless start < end - 1e-6.
    long SetDomain(double start, double end) override;
    long ResetStart(double start) override;
    long ResetEnd(double end) override;
    // Centre by the point map, axes by the vector map, then perpendicular axes (the angles follow).
    long transform(KvBianH& t) override;
    // The same points in the opposite direction: [-end, -start] and V negated.
    long Reverse() override;
    long SelfIntersect(KvSxXz& list, double tol) override;
    long Move(const Kv3D& v) override;
    long GetApproximation(double tol, KvQx*& out) override;
    // A sweep short of a full turn goes to the sink's general accept; else 0.
    long InitiatePath(KvCcq* sink) const override;
    // A sweep short of a full turn as an arc, else as a full ellipse.
    long Persist(KvCcq* sink) const override;

    // Measures and conversions.
    // Adds the crossings with the ray; 14 for a tangent ray or one through an end; -1 for a degenerate
    // arc.
    long UpdateIntercepts(KvSx* ray, int& count) override;
    using KvQx::UpdateIntercepts;
    // Chords of equal angle whose sagitta stays within tol / 2 on the larger radius, by the rotation
    // recurrence, the last point at exactly t1. -1 without a point for a range that would need more
    // than 1,000,000 chords or is not finite.
    long linearPart(double t0, double t1, double tol, KvFS* transform, KvHC& sink) const override;
    // The ends (the start unless skipStart) and the axis extremes on the arc.
    long getExtents(unsigned char flag1, unsigned char skipStart, KvFw& box, KvFS* transform) override;
    // Closed form on a circular arc, else by integration.
    long Length(double& length) const override;
    long GetDist(double t, double& length) override;
    // Circular arcs only (14 otherwise).
    long GetParamAtDist(double length, double& t) override;
    // By arc length over [a, b]: a linear map on a circular arc, else the base's.
    long ArcLengthCopy(double a, double b, KvQx*& out) override;
    // Cubic knots of equal angle; 2104 for |tol| <= 1e-9.
    long CubicKnots(double tol, KvCZSz*& knots) override;
    // A circular arc as one bulge edge (two for a full turn); -1 for a non-circular arc.
    long GetPolylineEdges(Kv3D* points, double* bulges, int& count) override;
    // The end points and the bulge of a circular arc (1e-6 for any other or a very short one).
    long GetArc(Kv3D* points, double* bulge) const;
    // Adds the integral of (P x P') . normal over the arc.
    long updateAI(double& area, Kv3D* normal) const override;

    // Constructions.
    // A circular arc with scaled axes (toward the centre for a positive distance on a counter-clockwise
    // arc), else the general offset curve; 2103 for a radius at most 1e-6. No check of the result.
    long Offset(double d, KvQx*& out, Kv3D* normal) const override;
    // 2105 when the offset would pass the centre of curvature somewhere on the arc.
    long AdmitOffset(double d, double tol, Kv3D* normal) override;
    // A point whose tangent passes through P, the solution nearer the seed first; 14 when none lies
    // on the arc (also for a seed that is not finite), -1 for P at the centre.
    long TangentThru(const Kv3D& P, double seed, double& t) override;
    // The foot of a normal from P nearest (in angle) to the reference R; 14 when there is none.
    long PerpendicularThru(const Kv3D& P, const Kv3D& R, Kv3D& foot, double& t) const override;
    // The tip C + a when t lies on the arc.
    long TryAxisTip(double t, const Kv3D& a, Kv3D& Q, double& tq, double& len) const;
    // Extends the domain to the parameter nearest P (not a closed arc): 1 when extended (which 1 for
    // the start, 0 for the end), else 0.
    int ExtendTo(const Kv3D& P, unsigned char& which);
    // The arc from this one to the parameter nearest P (transformed when given), or null.
    KvTyQx* GetExtensionCurve(const Kv3D& P, KvBianH* transform) const;
    // The projection: an arc, a segment when seen edge-on, or null.
    KvQx* ProjectTo(const KvPm& plane, const Kv3X* direction, bool to2D) const override;
    using KvQx::pointTest;
    // Whether P seen along dir lies within tol of the arc; t the nearest parameter.
    bool pointTest(const Kv3D& P, const Kv3X& dir, double tol, double& t) override;

    // r the larger axis length; true when the lengths differ by at most 1e-6.
    bool IsCircular(double& r) const;
    double Radius() const;
    // U x V made a unit vector.
    Kv3X GetNormal() const;
    // atan2 of P - C against V and U; -1 for P at the centre.
    long AngleToPoint(const Kv3D& P, double& t) const;
    // The same by the normalised components; 2104 (t 0) for P at the centre.
    long RayAngle(const Kv3D& P, double& t) const;
    bool IsOnXYPlane() const;
    // Within 1e-6 of the arc's plane.
    bool IsOnPlane(const Kv3D& P) const;
    bool IsCoplanarWith(const KvTyQx& other) const;
    // The centre becomes the circumcentre of the three points in XY; -1 for collinear points.
    long CenterFrom3Pts(const Kv3D& A, const Kv3D& B, const Kv3D& D);
    // Start and end so that the arc runs from A through B to D about the centre; -1 for a point at
    // the centre.
    long GetAngles(const Kv3D& A, const Kv3D& B, const Kv3D& D);
    // start and end negated (not exchanged) and V negated: the same arc, start > end afterwards.
    void FlipMinorAxis();
    // U' = V, V' = -U, the angles a quarter turn lower unless closed: the same arc.
    void SwapAxes();
    // Makes the axes perpendicular: P(t) is then the point at t - rot; true when they changed.
    bool RecalcAxes(double& rot);

    double startAngle = 0;
    double endAngle = kFullTurn;
    Kv3D centre;
    Kv3D majorAxis;
    Kv3D minorAxis;

protected:
    // cos and sin of t reduced by the full turn; false (cos 1, sin 0) beyond 1000 or NaN.
    static bool Angles(double t, double& c, double& s);
    // The atan2 of P - C in XY; false when both differences are within 1e-9 of 0.
    bool DirectionAngle(const Kv3D& P, double& angle) const;
    // Sets a circular arc from the in-plane unit axes e1, e2; 2104 for |r| <= 1e-6.
    long SetCircularArc(double r, const Kv3D& C, const Kv3D& e1, const Kv3D& e2, double start, double sweep);
};

// A full ellipse.
class KvTy : public KvTyQx {
public:
    KvTy() = default;
    // U = A - C and V = B - C (conjugate semi-diameters), made perpendicular.
    KvTy(const Kv3D& C, const Kv3D& A, const Kv3D& B);
    explicit KvTy(const KvTyQx& arc);

    KvQx* Clone() const override;
    // A new arc of this ellipse over [s, e] in out, and this ellipse deleted: the caller puts the arc
    // in its place. -1 (out null, the ellipse kept) for a range under 1e-6.
    long ReplaceWithRestriction(double s, double e, KvQx*& out) override;
    long Persist(KvCcq* sink) const override;
};

// A parameter in [a, b] where the arc's tangent is perpendicular to dir (|P' . dir| <= 3e-4), by
// bisection, appended to out: 0, or 255 when none is found.
long FindSilhouettePoints(const KvTyQx& arc, double a, double b, const Kv3X& dir, int depth, KvSxXz& out);

// The unit axes of the plane with the normal by the arbitrary-axis rule (X and Y for +Z).
void ArbitraryAxes(const Kv3X& normal, Kv3D& e1, Kv3D& e2);
