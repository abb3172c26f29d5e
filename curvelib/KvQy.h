#pragma once

#include "curvelib/KvJhDxSz.h"

struct Kv3D;
class KvBianH;
class KvFS;
class KvFw;
class KvQx;
class KvXlLj;
class KvZzJj;

// A region: the paths (owned, in the order added) that together bound an area, such as an outer
// boundary with its holes. Where a point lies is told by the parity of random rays, drawn from the
// curve library's generator; the point test reseeds it first, so answers repeat. Hidden paths take
// no part in the point test, the extents or the hit test; paths that are not fillable add no
// crossings.
class KvQy : public KvJhDxSz {
public:
    KvQy() = default;
    // Copies every path in order; status 0, or the first failing path's (the copy stops there).
    KvQy(KvQy& other, long& status);

    KvXlLj* Path(int index) const;
    // The sum of the paths' lengths; the first failure.
    long Length(double& total) const;
    long Move(const Kv3D& offset);
    // Nothing for a null transform.
    long transform(KvBianH* t);
    // Widens the box by every visible path; 0.
    long getExtents(unsigned char mode, KvFw& box, KvFS* frame);
    int intricate() const;
    // The parity of a ray's crossings with the paths, over up to attempts rays in random directions
    // (a ray a path cannot count is cast again). 0 at once (outside) without paths, -1 for no
    // attempts, the last failure when every ray failed (inside 0 then).
    long TestIfContained(const Kv3D& p, int attempts, unsigned char& inside) const;
    // where: 0 outside, 1 within the tolerance (at least 1e-6) of a visible path, 2 inside by the
    // parity test. 0.
    long pointTest(const Kv3D& p, double tol, int& where) const;
    // Inside (unless boundaryOnly), or the first visible path's hit within the tolerance; 0 for none.
    unsigned char QuickHitTest(const Kv3D& p, double tol, unsigned char boundaryOnly) const;
    // The nearest point over the paths (snappable ones only when asked); every output optional. 14
    // when no path answers.
    long closedPoint(unsigned char snappableOnly, Kv3D p, Kv3D& nearest, double* distance, KvQx** curve,
        double* param, int* pathIndex, int* curveIndex) const;
};

// Whether region a lies inside region b: points of a's paths tested against b (up to 5 each). A path
// whose every sample fails leaves the question open: included 0 and the failure answered. aEmpty
// tells a region without curves (included 0); fillableInside that a fillable path was found inside.
long TestIfIncluded(KvQy* a, KvQy* b, unsigned char& included, unsigned char* aEmpty, unsigned char* fillableInside);
// The distance between two regions: the nearest pair of paths, 0 when they touch or one lies
// inside the other.
long Regionsdist(KvQy* a, KvQy* b, double& distance);
// Feeds the region's closed fillable paths (copies of their curves) to a boolean engine as one
// operand and operates it.
long SubmitRegion(KvQy* region, KvZzJj& engine);
// How two regions relate: near is set when they come within the tolerance of each other (code
// 0x102 when they share area, 1 when they only touch), else when a lies inside b (code 0x10) or b
// inside a (0x20); 0x200 notes a region without curves, 0x100 a fillable path found inside.
long TestProximity(KvQy* a, KvQy* b, double tol, unsigned char& near, short* code);
