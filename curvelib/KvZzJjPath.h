#pragma once

#include "curvelib/KvFw.h"
#include "curvelib/KvJhDxSz.h"

struct Kv3D;
class KvCcq;
class KvJj;
class KvQx;
class KvSx;
class KvXlLjLb;
class KvZzJjCurve;

// A path of the region engine: its curves (owned, in order) with the links of the graph: previous
// and next on a walk being assembled, the reversed twin, the start and end junctions. The state
// classifies a piece against another operand (0 unknown, 1 and -1 on its boundary the same or the
// opposite way, 2 inside, 3 outside, 4 to be discarded). The fill byte marks a path that bounds a
// fillable area, the closed byte a closed input path (whose first cut only rotates it) or, at
// output, a path whose ends meet.
class KvZzJjPath : public KvJhDx {
public:
    KvZzJjPath(unsigned char closed, unsigned char fill, long long id);
    KvZzJjPath(const KvZzJjPath&) = delete;
    KvZzJjPath& operator=(const KvZzJjPath&) = delete;
    // Cuts the previous, next and twin links on both sides, then deletes the curves.
    ~KvZzJjPath() override;

    int Count() const { return curves.count; }
    KvZzJjCurve* Curve(int index) const;
    // Appends the wrapper (owned from now on); the box grows by the curve's box.
    long Add(KvZzJjCurve* curve);
    // The curve wrapped (owned from now on) and appended; a degenerate curve is deleted and skipped
    // with 0.
    long AcceptCurve(KvQx* curve, double tol, long long id);

    // Records where this path's curves cross themselves and the other path's curves (other may be
    // this path: each curve with itself and the later ones, the joints of consecutive curves left
    // out). The first failure.
    long GetIntersections(KvZzJjPath* other, double tol);
    // Cuts the path once at its last remaining split parameter; piece is the new path of the curves
    // after the cut, null when the cut only rotated a closed path. 14 when no cut is left.
    long Split(double tol, KvZzJjPath*& piece);
    // Every curve reversed (stopping at a failure) and always the order.
    long Reverse();
    bool Bounded() const;
    // The box recomputed from the curve boxes, widened by tol.
    void getExtents(double tol);
    long GetEndPoints(Kv3D& start, Kv3D& end) const;
    // Moves the other's curves to the end of this path; this path takes over its next link and end
    // junction.
    long Append(KvZzJjPath* other);
    // same is set only for two paths of one curve each that are duplicates of each other.
    long TestForDuplicate(KvZzJjPath* other, double tol, unsigned char& same) const;
    // The sign of the shoelace sum: 1, -1, or 0 within 1e-9; -1 status without curves.
    long Orientation(int& sign) const;
    // Whether following next links from from reaches this path before coming back to from or ending.
    bool Closes(KvZzJjPath* from) const;
    // Cuts the previous, next and twin links on both sides.
    void Unlink();
    // Links this path after previous.
    void LinkTo(KvZzJjPath* previous);
    // Sets the closed byte when the start and end lie closer than tol.
    void WrapUp(double tol);
    // A path in state 0 heads a chain: it and its twin get state 1. Whether the state is 1.
    bool PathHead();
    // State 4 for the path and its twin.
    void StrikeOut();

    // The reversed twin: each curve from the last cloned and reversed, filed at this path's end
    // junction and ending at its start junction. 0 when there is one already, 2 when a clone fails.
    long CreateTwin(double tol);
    // Cuts the closed walk that starts with this path out of the graph into this path (curves of the
    // others moved to its end), sets its fill byte and appends it to list. tail becomes null when it
    // was one of the paths taken.
    long AddClosedPath(KvXlLjLb& list, KvZzJjPath*& tail);
    // Sends the curves to the sink (restricted to their domains with restrict), the sink owning each
    // one it takes; then the sink's WrapUpPath.
    long AddCurvesToPath(unsigned char restrict, KvCcq* sink);
    // Tests a ray against this boundary for the partition: 14 when it passes through a joint or
    // grazes a curve; on the boundary (crossing at the ray's start) inside stays false and nearest
    // unchanged; otherwise an odd crossing count nearer than nearest makes it the new nearest and
    // sets inside.
    long Locate(KvSx* ray, double& nearest, bool& inside) const;

    // Turns the path to run with its inside on its left, by a ray cast to its left against every
    // path of its own list: an even crossing count reverses it; a ray starting on another path marks
    // that path as a copy (state 4), an odd number of such hits this one. 14 when every ray passed
    // through a joint.
    long Orient(KvXlLjLb& own);
    // This piece against the other operand: state 1 or -1 when it runs along a path of it (that path
    // gets state 4), else 2 inside or 3 outside by the parity of a ray cast to its left.
    long Classify(KvXlLjLb& other);
    // The ray's crossings with this path added to count. With countOrigin a crossing at the ray's
    // start adds to onState instead; without it onState becomes 1 or -1 when the ray starts on this
    // path running the same or the opposite way. 14 for a crossing at a curve end or a grazing start.
    long Intercept(KvSx* ray, unsigned char countOrigin, int& count, int& onState) const;
    // Chains other behind this path: other and this path's twin are struck out, other's twin takes
    // this path's twin's curves and becomes its twin. When other is this path the chain has closed
    // (state 2, fill set, both twins) and 14 is answered.
    long Extend(KvZzJjPath* other);

    KvZzJjPath* previous = nullptr;
    KvZzJjPath* next = nullptr;
    KvJhDxSz curves;
    int state = 0;
    KvFw box;
    KvZzJjPath* twin = nullptr;
    KvJj* endJunction = nullptr;
    KvJj* startJunction = nullptr;
    unsigned char fill = 0;
    unsigned char closed = 0;
    long long id = 0;
};

// A ray from a random point of the inner part of the curve, along its direction there turned left
// by 60 to 120 degrees; the caller owns it. Null when the point cannot be had.
KvSx* CastRay(const KvQx* curve);
