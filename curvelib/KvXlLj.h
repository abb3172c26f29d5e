#pragma once

#include "curvelib/Kv3D.h"
#include "curvelib/KvJhDxSz.h"

class KvBianH;
class KvFS;
class KvFw;
class KvHC;
class KvQx;
class KvSx;
class KvUndX;

// Path: an ordered list of curves the path owns, normally each beginning where the previous one ends,
// with a flag byte saying how it is drawn, filled and snapped, and the parameters on the first and last
// curve where it begins and ends. Every operation walks the curves in order and stops at the first one
// that reports a non-zero status, which it answers. The start and end parameters are recorded by WrapUp
// (the end also by Append) and by nothing else.
class KvXlLj : public KvJhDxSz {
public:
    enum : unsigned char {
        kNotFillable = 0x01,
        kNoBorder = 0x02,
        kHidden = 0x04,
        kNotSnappable = 0x08,
        kClosed = 0x10,
        kHasGaps = 0x20,
    };

    KvXlLj() = default;
    explicit KvXlLj(int n);
    // Flags, parameters and a clone of each of other's curves; status 2 when a clone cannot be made
    // (the copy stops there).
    KvXlLj(const KvXlLj& other, long& status);
    // Deletes the curves held, then copies as the copy constructor does; a failed clone ends the copy.
    KvXlLj& operator=(const KvXlLj& other);

    virtual bool Fillable() const { return (flags & kNotFillable) == 0; }
    virtual bool ShowBorder() const { return (flags & kNoBorder) == 0; }
    virtual bool Hidden() const { return (flags & kHidden) != 0; }
    virtual bool Snappable() const { return (flags & kNotSnappable) == 0; }
    virtual bool HasGaps() const { return (flags & kHasGaps) != 0; }
    // 0 at once for a hidden path, else every curve's crossings with the line.
    virtual long UpdateIntercepts(KvUndX* line, unsigned char keepZero, double* nearPos, double* farPos,
        double* nearNeg, double* farNeg);

    using KvJhDxSz::Add;
    // Appends and owns the curve; a curve not connected to the previous one marks the path as having
    // gaps.
    long Add(KvQx* curve, unsigned char connected);
    // Moves other's curves behind this path's; the end parameter becomes the new last curve's end.
    // -1 and nothing changes when both paths are empty.
    long Append(KvXlLj& other);
    void SetProperty(unsigned char mask, unsigned char on);
    // Records both parameters and whether the ends meet within 1e-6; 14 (path emptied) when empty.
    long WrapUp();
    KvQx* Curve(int i) const;

    // -1 on an empty path.
    long GetStartPoint(Kv3D& point) const;
    long GetEndPoint(Kv3D& point) const;
    long EndPoints(Kv3D& start, Kv3D& end) const;
    long EndPointGeometry(int atEnd, Kv3D& point, Kv3D& derivative, double& curvature) const;
    // The sum of the curves' lengths (the partial sum on failure).
    long Length(double& total) const;
    // Widens the box by every curve, the later ones told that their start is already in it.
    long getExtents(unsigned char mode, KvFw& box, KvFS* frame);
    long Wireframe(KvFw& box, KvFS* frame);
    long Move(const Kv3D& offset);
    long transform(KvBianH* t);
    // Every curve reversed, then their order.
    long Reverse();
    int intricate() const;
    // The nearest point over the curves (ties keep the earlier curve); every output optional. Distance
    // 1e30, origin, null curve and index -1 when no curve answers.
    void closedPoint(Kv3D p, Kv3D* nearest, double* distance, KvQx** curve, double* param, int* index) const;
    // 1 within tol of the start point (inclusive), strictly within tol of a curve's end, or where a
    // curve's own test hits; else 0.
    unsigned char pointTest(const Kv3D& p, double tol) const;
    // 2100 on an empty path; the closed bit follows whether the two points are equal.
    long SnapEnds(const Kv3D& start, const Kv3D& end);
    // Replaces every curve by its slices, in order.
    long SplitAtCusps();
    // The path between its start and end parameters into the sink; with a transform each curve is seen
    // through it.
    long linear(double tol, KvFS* frame, KvBianH* transform, KvHC* sink) const;
    // 0 without counting for a hidden or unfillable path.
    long UpdateIntercepts(KvSx* ray, int& count);

    unsigned char flags = 0;
    double startParam = 0;
    double endParam = 0;

private:
    long CopyCurves(const KvXlLj& other);
};

// The smallest distance between two paths (1e30 when either is empty).
long Pathdist(KvXlLj* a, KvXlLj* b, double& distance, double tol);
