#pragma once

#include "curvelib/KvQx.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvXlLj.h"

// Composite curve: copies of curves restricted to sub-ranges (its segments), laid one after the other
// on one parameter axis from 0. Segment j covers [b(j), b(j + 1)] with b(0) = 0, b(j) = breaks[j - 1]
// and b(n) = end; a composite parameter t in segment j is the segment parameter t - b(j) + s(j), s(j)
// the segment's own start. The composite owns its segments through its path, whose closed bit is the
// composite's closed flag. The curve-pair intersection walks it segment by segment.
class KvFzQx : public KvQx {
public:
    KvFzQx() = default;
    // Clones of the segments with the same breaks and domain.
    KvFzQx(const KvFzQx& other);
    // Copies of the path's curves first..last, each over its whole domain except curve 0, which begins
    // at the path's start parameter. The first failing copy ends the construction (status), the
    // segments made so far kept.
    KvFzQx(KvXlLj* path, int first, int last, long& status);
    KvFzQx& operator=(const KvFzQx&) = delete;

    KvQx* Clone() const override;
    double startparam() const override { return start; }
    double endParam() const override { return end; }
    // end - start, closed or not.
    double loop() const override { return end - start; }
    // -1 outside [start, end] when open (a closed composite wraps once); -1 without segments.
    long CalcParam(double t, Kv3D& P) const override;
    int Type() const override { return 9; }
    bool flat() const override { return false; }
    // Outside the domain an open composite hands the parameter to its first or last segment.
    long CalcParam(double t, Kv3D& P, Kv3D& D) const override;
    using KvQx::CalcParam;
    // Nearest point over the segments by their searches without seeds (excluded passed unchanged); the
    // smallest distance wins, its parameter on the composite axis. dist 1e30 when none answers; 0.
    long clacBack(Kv3D P, Kv3D& nearest, double& t, double& dist, double tol, double excluded) const override;
    // The first segment hit along dir gives t on the composite axis.
    bool pointTest(const Kv3D& P, const Kv3X& dir, double tol, double& t) override;
    using KvQx::pointTest;
    bool isclosed() const override { return (path.flags & KvXlLj::kClosed) != 0; }
    // -1 without segments.
    long GetStartPoint(Kv3D& point) const override;
    long GetEndPoint(Kv3D& point) const override;

    // Reverses the order and the direction of the segments; the breaks are rebuilt from the reversed
    // lengths, so the parameter axis matches the segments again.
    long Reverse() override;
    // Every segment transformed; breaks and domain stay.
    long transform(KvBianH& t) override;
    // A transformed clone; -1 without a clone, or the transform's failure with out null.
    long TransformCopy(KvBianH& t, KvQx*& out) const override;
    // Composite parameters of the segments' crossings with each other, sorted and without repeats
    // within 1e-6; the joint of a segment's end with a later segment's start is left out. -1 when none.
    long SelfIntersect(KvSxXz& params, double tol) override;
    // A new composite of the projected segments; null when a segment does not project.
    KvQx* ProjectTo(const KvPm& plane, const Kv3X* direction, bool to2D) const override;
    // Nearest point over the segments, each searched from the seed's place on it (inside its range, or
    // its nearer end); distance as the segments' seeded search gives it (squared), 1e30 when none
    // answers. 0.
    virtual long clacBack(const Kv3D& P, double seed, Kv3D& foot, double& t, double& distance) const;
    using KvQx::clacBack;

    // Appends a copy of the curve restricted to [a, b] (each brought into its domain); -1 when a bound
    // is off the curve or no copy can be made, the composite then unchanged.
    long Add(KvQx* curve, double a, double b);
    // [b(i), b(i + 1)] for i in 0 .. n - 1.
    long GetSegmentDomain(int i, double& from, double& to) const;
    // -1 without breaks or before the first; else the index of the last break at or below x.
    int FindSpan(double x) const;
    // The composite parameter of u on segment seg (from 1); -1 for no such segment.
    long SegmentToCurve(int seg, double u, double& t) const;
    // The segment (from 1) holding t and its own parameter: on a break, the segment that begins there.
    long CurveToSegment(double t, int& seg, double& u) const;
    void SetClosed(unsigned char value) { path.SetProperty(KvXlLj::kClosed, value); }
    int SegmentCount() const { return path.count; }
    KvQx* Segment(int i) const { return path.Curve(i); }

    KvXlLj path;
    KvSxXz breaks;
    double start = 0;
    double end = 0;

private:
    // The segment index (from 0) holding t.
    int SegmentOf(double t) const;
    double Begin(int j) const { return j == 0 ? start : breaks[j - 1]; }
};
