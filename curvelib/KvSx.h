#pragma once

#include "curvelib/KvZx.h"

// Ray from an origin O along a direction D (kept as given, not normalised): P(t) = O + t D for
// 0 <= t < 1e30. It has no end point, no length and no area term; evaluation at |t| >= 1e30 fails
// with 2100.
class KvSx : public KvZx {
public:
    KvSx() = default;
    KvSx(const Kv3D& origin, const Kv3D& direction);

    KvQx* Clone() const override;
    double endParam() const override { return 1e30; }
    long CalcParam(double t, Kv3D& P) const override;
    int Type() const override { return 1; }
    // Every t >= 0, unchanged.
    bool pullDomain(double& t) const override;
    bool Degenerate() const override { return false; }
    long getExtents(unsigned char flag1, unsigned char skipStart, KvFw& box, KvFS* transform) override;
    // The origin (unless skipStart) and O + D.
    long Wireframe(unsigned char skipStart, KvFw& box, KvFS* transform) override;
    long Length(double& length) const override;
    long updateAI(double& area, Kv3D* normal) const override;
    // The origin (unless the sink started) and the ray as a point and a vector.
    long linear(double tol, KvFS* transform, KvHC& sink) const override;
    long linearPart(double t0, double t1, double tol, KvFS* transform, KvHC& sink) const override;
    // -1: a ray has no end to move.
    long ResetEnd(double t) override;
    // Moves the origin to P(a) when b is unbounded; -1 (out null) for a bounded range.
    long ReplaceWithRestriction(double a, double b, KvQx*& out) override;
    // The origin as a point, the direction as a vector (affine transforms only).
    long transform(KvBianH& t) override;
    long Reverse() override;
    long Move(const Kv3D& v) override;
    long InitiatePath(KvCcq* sink) const override;
    long Persist(KvCcq* sink) const override;
    long GetEndPoint(Kv3D& point) const override;
    long GetPolylineEdges(Kv3D* points, double* bulges, int& count) override;
    // Itself, as one slice.
    long NextSlice(int& index, KvQx*& slice) override;
    bool CoalescedWith(KvQx* next) override;
    KvQx* ProjectTo(const KvPm& plane, const Kv3X* direction, bool to2D) const override;
    long GetPointsWithEqualInterval(int n, KvDSz& points, KvSxXz* params) const override;
    long GetPointsWithEqualArcLength(int n, KvDSz& points, KvSxXz* params) const override;
    // -1: a ray has no length.
    long FindPointByLength(double length, double& t, Kv3D& P) const override;
    long GetDist(double t, double& length) override;

    // D as stored.
    Kv3D Direction() const override;
    // The origin; 14 (no end).
    long GetEnds(Kv3D& start, Kv3D& end) const override;
    Kv3D Velocity() const override;
    // D = p - O.
    void SetEndPoint(const Kv3D& p) override;
    bool IsDegenerated() const override { return false; }
    using KvZx::CalcParam;
    // P(t), D as stored and curvature 0; 2100 for |t| >= 1e30.
    virtual long CalcParam(double t, Kv3D& P, Kv3D& D, double& k) const;

protected:
    // The origin and the direction projected onto the plane along direction (its normal when null).
    bool ProjectOriginAndDirection(const KvPm& plane, const Kv3X* direction, bool to2D, Kv3D& O, Kv3D& D) const;
};
