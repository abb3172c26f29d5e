#pragma once

#include "curvelib/KvDSz.h"
#include "curvelib/KvQx.h"

// Polyline curve: straight spans through its own vertex array, vertex k at t = k over [0, n - 1].
// Span i = clamp(floor(t), 0, n - 2) holds t, so parameters outside the domain extrapolate the first
// or last span. Evaluating needs two vertices: with fewer every evaluation answers -1 and writes
// nothing. The point-in-polygon and orientation tests read the vertices as a closed ring whose last
// vertex repeats the first.
class KvDyx : public KvQx, public KvDSz {
public:
    KvDyx() = default;
    // The vertices of points; status 0, or the array's failure.
    KvDyx(const KvDSz& points, long& status);
    // The vertices copied; the flag byte and tag start cleared.
    KvDyx(const KvDyx& other);
    KvDyx& operator=(const KvDyx&) = delete;

    // Null when the vertices cannot be copied.
    KvQx* Clone() const override;
    double startparam() const override { return 0.0; }
    double endParam() const override { return count - 1; }
    double loop() const override { return 0.0; }
    long CalcParam(double t, Kv3D& P) const override;
    int Type() const override { return 6; }
    int intricate() const override { return count; }
    bool nearInvariant() const override { return true; }
    long CalcParam(double t, Kv3D& P, Kv3D& D) const override;
    // D[0] the point, D[1] the span's velocity, zero vectors up to D[n].
    long CalcParam(double t, int n, Kv3D* D) const override;
    using KvQx::CalcParam;
    // START_SIDE moves the first vertex, any other side the last.
    long SnapEnd(SIDE side, const Kv3D& point) override;
    // Every vertex (both flags ignored).
    long getExtents(unsigned char flag1, unsigned char skipStart, KvFw& box, KvFS* transform) override;
    using KvQx::clacBack;
    // The nearest point on the spans away from the excluded parameter; the vertices when no span
    // gives a point within tol. 14 without a candidate.
    long clacBack(Kv3D P, Kv3D& nearest, double& t, double& dist, double tol, double excluded) const override;
    // The vertices with their indices (the first unless the sink started).
    long linear(double tol, KvFS* transform, KvHC& sink) const override;
    long linearPart(double a, double b, double tol, KvFS* transform, KvHC& sink) const override;
    // Every vertex parameter.
    long Seeds(KvSxXz& list, double* from, double* to) const override;
    // Cuts the spans before x (nothing for x <= 0).
    long ResetStart(double x) override;
    // Cuts the spans after x (nothing for x >= n - 1), inside the first span too.
    long ResetEnd(double x) override;
    // The span starts 0 .. n - 2.
    long Breaks(int continuity, KvSxXz*& list) const override;
    // The next interior vertex after t: 0; the last vertex: 14.
    long NextCusp(double t, double& next) override;
    // Affine transforms only (2100 otherwise).
    long transform(KvBianH& t) override;
    long Reverse() override;
    // Integrated span by span.
    long Integrate(KvSxHs& f, double a, double b, double& value) const override;
    long Move(const Kv3D& v) override;
    long Persist(KvCcq* sink) const override;
    // Adds the distinct crossings ahead of the ray's origin; crossings at vertices are dropped, never
    // answered with 14.
    long UpdateIntercepts(KvSx* ray, int& count) override;
    // The nearest and farthest crossings with the line on both sides of its origin.
    long UpdateIntercepts(KvUndX* line, unsigned char keepZero, double* nearAfter, double* farAfter,
        double* nearBefore, double* farBefore) override;
    // The line of span index over [0, 1]; 0 while spans follow. After the last span the polyline
    // deletes itself and answers 14: the caller puts the last slice in its place.
    long NextSlice(int& index, KvQx*& slice) override;
    KvQx* ProjectTo(const KvPm& plane, const Kv3X* direction, bool to2D) const override;
    // The length between a and b in either order.
    long GetLength(double a, double b, double& length) const override;
    // -1 for a length outside [0, total].
    long FindPointByLength(double length, double& t, Kv3D& P) const override;

    // The span of t; t becomes its local parameter.
    int Localize(double& t) const;
    // Whether P lies inside the ring or on its boundary, in XY.
    bool IsPointInside(const Kv3D& P) const;
    // Whether the ring runs clockwise in XY.
    bool IsClockwiseProjection() const;
    // Drops vertices within tol of the chord of their neighbours, pass after pass.
    void Simplified(double tol);

private:
    // The span of t (n >= 2).
    int Span(double t) const;
};
