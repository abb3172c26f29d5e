#pragma once

#include "curvelib/KvSx.h"

// Line through an origin O along D, P(t) = O + t D over the domain [t0, t1]; t0 <= -1e30 or t1 >= 1e30
// leaves that side unbounded. A line made from a segment or ray coincides with it on [0, 1]; one made
// for extension or by projection is unbounded both ways.
class KvUndX : public KvSx {
public:
    KvUndX() = default;
    // Origin and velocity of the segment or ray, domain [0, 1].
    explicit KvUndX(const KvZx* curve);
    // Unbounded both ways.
    KvUndX(const Kv3D& origin, const Kv3D& direction);
    // Origin, direction and domain; the flag byte and the tag start cleared.
    KvUndX(const KvUndX& other);
    KvUndX& operator=(const KvUndX&) = delete;

    KvQx* Clone() const override;
    double startparam() const override { return t0; }
    double endParam() const override { return t1; }
    int Type() const override { return 2; }
    // The domain rule of the base: [t0, t1], ends snapped within 1e-9.
    bool pullDomain(double& t) const override;
    bool Degenerate() const override { return t1 < t0 + 1e-9; }
    // The points at t1 and t0 (an unbounded side at the parameter +-1e30).
    long getExtents(unsigned char flag1, unsigned char skipStart, KvFw& box, KvFS* transform) override;
    // 14 with 1e30 when unbounded.
    long Length(double& length) const override;
    // 14 with the area set to 1e30 when unbounded.
    long updateAI(double& area, Kv3D* normal) const override;
    // Bounded: both ends; else two rays from the origin, along D and -D.
    long linear(double tol, KvFS* transform, KvHC& sink) const override;
    long linearPart(double a, double b, double tol, KvFS* transform, KvHC& sink) const override;
    // -1 unless start < end - 1e-9.
    long SetDomain(double start, double end) override;
    long ResetStart(double t) override;
    long ResetEnd(double t) override;
    long ReplaceWithRestriction(double a, double b, KvQx*& out) override;
    // D becomes -D and the domain [-t1, -t0]: the same points in the opposite order.
    long Reverse() override;
    // Bounded: the sink's general accept; else 0 without calling it.
    long InitiatePath(KvCcq* sink) const override;
    // Bounded: a segment of the domain ends; else the line itself as an unbounded line.
    long Persist(KvCcq* sink) const override;
    long GetStartPoint(Kv3D& point) const override;
    long GetEndPoint(Kv3D& point) const override;
    long GetPolylineEdges(Kv3D* points, double* bulges, int& count) override;
    KvQx* ProjectTo(const KvPm& plane, const Kv3X* direction, bool to2D) const override;
    long FindPointByLength(double length, double& t, Kv3D& P) const override;
    long GetDist(double t, double& length) override;
    // The start when bounded there (no error otherwise); the end, or 14.
    long GetEnds(Kv3D& start, Kv3D& end) const override;
    bool IsDegenerated() const override;

    double t0 = -1e30;
    double t1 = 1e30;

private:
    // O + t D without the evaluation's bound.
    Kv3D At(double t) const { return m_p0 + m_p1 * t; }
};
