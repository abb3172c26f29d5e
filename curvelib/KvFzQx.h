#pragma once

#include "curvelib/KvJhDxSz.h"
#include "curvelib/KvQx.h"
#include "curvelib/KvSxXz.h"

// Composite curve: copies of curves restricted to sub-ranges (its segments), laid one after the other
// on one parameter axis from 0. Segment j covers [b(j), b(j + 1)] with b(0) = 0, b(j) = breaks[j - 1]
// and b(n) = end; a composite parameter t in segment j is the segment parameter t - b(j) + s(j), s(j)
// the segment's own start. The composite owns its segments. This is the form the curve-pair
// intersection walks; paths, projection and the segment-wise queries join it with the path class.
class KvFzQx : public KvQx {
public:
    KvFzQx() = default;
    // Clones of the segments with the same breaks and domain.
    KvFzQx(const KvFzQx& other);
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
    bool isclosed() const override { return closed != 0; }
    // -1 without segments.
    long GetStartPoint(Kv3D& point) const override;
    long GetEndPoint(Kv3D& point) const override;

    // Reverses the order and the direction of the segments; the breaks are rebuilt from the reversed
    // lengths, so the parameter axis matches the segments again.
    long Reverse() override;
    // Every segment transformed; breaks and domain stay.
    long transform(KvBianH& t) override;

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
    void SetClosed(unsigned char value) { closed = value ? 1 : 0; }
    int SegmentCount() const { return segments.count; }
    KvQx* Segment(int i) const { return static_cast<KvQx*>(segments[i]); }

    double start = 0;
    double end = 0;
    KvSxXz breaks;
    unsigned char closed = 0;

private:
    // The segment index (from 0) holding t.
    int SegmentOf(double t) const;
    double Begin(int j) const { return j == 0 ? start : breaks[j - 1]; }

    KvJhDxSz segments;
};
