#pragma once

#include "curvelib/KvQx.h"

// Line segment from S to E over [0, 1]: P(t) = S + t (E - S). The base of the ray, the unbounded line
// and the gap, which keep their origin and their direction (or end) in the same two fields. Crossing,
// turning and point tests work in the XY plane (or in the frame of a given normal).
class KvZx : public KvQx {
public:
    KvZx() = default;
    KvZx(const Kv3D& start, const Kv3D& end);
    // The two points of a packed record (after its type code); the cursor advances past them.
    explicit KvZx(unsigned char*& cursor);
    // The line's points at its domain ends; status 14 when it is unbounded at either end (the points
    // read so far are kept).
    KvZx(const KvUndX* line, long& status);

    KvQx* Clone() const override;
    double startparam() const override { return 0.0; }
    double endParam() const override { return 1.0; }
    double loop() const override { return 0.0; }
    long CalcParam(double t, Kv3D& P) const override;
    int Type() const override { return 0; }
    int intricate() const override { return 1; }
    bool nearInvariant() const override { return true; }
    // The ends are less than 1e-9 apart.
    bool Degenerate() const override;
    long CalcParam(double t, Kv3D& P, Kv3D& D) const override;
    // D[0] the point, D[1] the velocity, D[2..n] zero.
    long CalcParam(double t, int n, Kv3D* D) const override;
    using KvQx::CalcParam;
    // START_SIDE moves the start, any other side the end.
    long SnapEnd(SIDE side, const Kv3D& point) override;
    long getExtents(unsigned char flag1, unsigned char skipStart, KvFw& box, KvFS* transform) override;
    long Length(double& length) const override;
    long updateAI(double& area, Kv3D* normal) const override;
    using KvQx::clacBack;
    // The foot of the perpendicular within the domain (snapped to an end within 1e-9); 14 outside the
    // domain or within 1e-6 of the excluded parameter. tol is not used.
    long clacBack(Kv3D P, Kv3D& nearest, double& t, double& dist, double tol, double excluded) const override;
    using KvQx::pointTest;
    // Whether P lies within tol of the curve in the plane of the normal (z ignored).
    bool pointTest(const Kv3D& P, const Kv3X& normal, double tol, double& t) override;
    long linear(double tol, KvFS* transform, KvHC& sink) const override;
    long linearPart(double t0, double t1, double tol, KvFS* transform, KvHC& sink) const override;
    // The single seed 0.
    long Seeds(KvSxXz& list, double* from, double* to) const override;
    long ResetStart(double t) override;
    long ResetEnd(double t) override;
    // S = P(a), E = P(b) in place; 2100 (out null) when a > b.
    long ReplaceWithRestriction(double a, double b, KvQx*& out) override;
    // A reparametrised copy by arc length from P(a).
    long ArcLengthCopy(double a, double b, KvQx*& out) override;
    // Affine transforms only (-1 otherwise).
    long transform(KvBianH& t) override;
    long Reverse() override;
    long SelfIntersect(KvSxXz& list, double tol) override;
    // Type code (int32), then the two stored vectors: 52 bytes.
    long Pack(unsigned char*& cursor) const override;
    int PackingSize() const override { return 4 + 2 * 24; }
    long Move(const Kv3D& v) override;
    // A copy; 2 when none can be made.
    long GetApproximation(double tol, KvQx*& out) override;
    // A parallel copy, moved d to the left about the normal; 2103 (out null) for a direction shorter
    // than 1e-6, 2 when no copy can be made.
    long Offset(double d, KvQx*& out, Kv3D* normal) const override;
    long Persist(KvCcq* sink) const override;
    // Horizontal; without strict also vertical on x = 0 or x = xmax.
    long HorizontalBorder(unsigned char strict, double xmax) override;
    long AdmitOffset(double d, double tol, Kv3D* normal) override;
    long GetStartPoint(Kv3D& point) const override;
    long GetEndPoint(Kv3D& point) const override;
    // The foot of the perpendicular from the point (hint unused); 14 when it lies outside the domain.
    long PerpendicularThru(const Kv3D& from, const Kv3D& hint, Kv3D& foot, double& t) const override;
    // Adds 1 for a crossing with the ray; 14 for a parallel ray or one through an end point.
    long UpdateIntercepts(KvSx* ray, int& count) override;
    using KvQx::UpdateIntercepts;
    // The start with bulge 0 (count 1), or nothing for ends within 1e-6.
    long GetPolylineEdges(Kv3D* points, double* bulges, int& count) override;
    // The segment hands itself over as its carrier line over [0, 1] and deletes itself: slice receives
    // the line, which the caller puts in the segment's place; 14.
    long NextSlice(int& index, KvQx*& slice) override;
    // Merges a following collinear segment, ray or line of the same sense: the end becomes its end.
    bool CoalescedWith(KvQx* next) override;
    KvQx* ProjectTo(const KvPm& plane, const Kv3X* direction, bool to2D) const override;
    long GetLength(double t0, double t1, double& length) const override;
    long FindPointByLength(double length, double& t, Kv3D& P) const override;
    long GetPointsWithEqualArcLength(int n, KvDSz& points, KvSxXz* params) const override;
    // Distance from the start to P(t) for t in [0, 1] (ends snapped by the shared tolerance); -1
    // outside.
    long GetDist(double t, double& length) override;
    long GetParamAtDist(double length, double& t) override;

    virtual KvZx* SetOrigin(const Kv3D& p);
    // The start point (the ray's origin).
    virtual Kv3D Origin() const;
    // The unit vector from start to end; (1, 0, 0) for a segment shorter than 1e-9.
    virtual Kv3D Direction() const;
    virtual long GetEnds(Kv3D& start, Kv3D& end) const;
    // E - S (the ray's direction).
    virtual Kv3D Velocity() const;
    virtual void SetStartPoint(const Kv3D& p);
    virtual void SetEndPoint(const Kv3D& p);
    // Point, unit tangent and curvature 0; 2103 for a zero-length segment.
    virtual long CalcParam(double t, Kv3D& P, Kv3D& T, double& k, Kv3D* normal) const;
    // z of both stored vectors becomes 0.
    virtual bool ProjectToXYPlane();
    // Every coordinate of the ends differs by at most 1e-6.
    virtual bool IsDegenerated() const;

    // Extends to the foot of the point on the carrier when it lies beyond an end: side 1 for the
    // start, 0 for the end; true when extended.
    bool ExtendTo(const Kv3D& point, unsigned char& side);
    // The piece that ExtendTo would add, as a new segment (mapped by an affine transform when given),
    // or null.
    KvZx* GetExtensionCurve(const Kv3D& point, KvBianH* transform) const;

protected:
    // Merges next under the segment's rule (collinear, same sense).
    bool MergeFollower(KvQx* next);
    // The foot of point on the unbounded carrier line, and its parameter.
    void CarrierFoot(const Kv3D& point, Kv3D& foot, double& t) const;
    // Emits A at a unless the sink started, then B at b (by SkipTo when skip); points mapped by the
    // transform when given.
    long EmitPoints(const Kv3D& A, double a, const Kv3D& B, double b, KvFS* transform, KvHC& sink,
        bool skip) const;
    // The same for the points at a and b.
    long EmitPart(double a, double b, KvFS* transform, KvHC& sink, bool skip) const;

    Kv3D m_p0;
    Kv3D m_p1;
};

// The transform's image of p (p itself without a transform): how the curves hand points to sinks.
Kv3D Mapped(const Kv3D& p, KvBianH* transform);

// The projection of p onto the plane as the straight and polyline curves make it: along direction when
// given, else by the plane's kind (in plane coordinates when to2D), along the negated normal for a
// general plane. False when p cannot be projected.
bool ProjectCurvePoint(const KvPm& plane, const Kv3X* direction, bool to2D, const Kv3D& p, Kv3D& out);

// The crossing of the line through p along d with the line through q along e, in XY (x keeps the
// first line's z); 14 for parallel lines.
long IntersectLines(const Kv3D& p, const Kv3D& d, const Kv3D& q, const Kv3D& e, Kv3D& x);
