#pragma once

#include "curvelib/KvJhDxSz.h"

struct Kv3D;
class KvSx;
class KvZzJjPath;

// A list of region engine paths (owned) with one tag, the id of the operation that organised it.
class KvXlLjLb : public KvJhDxSz {
public:
    KvXlLjLb() = default;

    KvZzJjPath* Path(int index) const;
    // Every pair of paths whose boxes overlap in x and y intersected: each path of this list with
    // each of other from the same index on when the lists are one, else from 0. The first failure.
    long GetIntersections(KvXlLjLb* other, double tol);
    // Every path cut at all its split parameters, from the last path to the first; the pieces are
    // appended to the list. The first failure other than "nothing left" (14).
    long SplitAtIntersections(double tol);
    // All states 0.
    void Reset();
    // Half the sum of every curve's shoelace term; a negative total gives 0.
    long GetArea(double& area) const;
    // Whether the point lies inside the paths by the parity of a ray's crossings (up to 4 rays in
    // random directions; a ray through a curve's end is cast again). False on a boundary, after four
    // abandoned rays and for an empty list.
    bool pointTest(const Kv3D& point) const;
    // Every path oriented (up to 50 rays each; the failure of a path that never succeeds is
    // answered), then the copies (state 4) deleted.
    long Orient();
    // Every path in state 0 classified against other (up to 50 rays each); the last status.
    long Classify(KvXlLjLb& other);
    // Every path's crossings with the ray, stopping at a failure or at the path the ray starts on
    // (which is struck out).
    long UpdateInOrOut(KvSx* ray, int& count, int& state);
    // Deletes every path whose state is neither 1 nor the operation code (2 keeps the pieces inside
    // the other operand, 3 those outside).
    void UnionOrIntersect(int operation);
    // Takes the path out of the list without deleting it; false when it is not there.
    bool Take(KvZzJjPath* path);

    long long tag = 0;
};
