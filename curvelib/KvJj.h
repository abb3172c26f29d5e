#pragma once

#include "curvelib/Kv3D.h"
#include "curvelib/KvXlLjLb.h"

class KvQx;

// A junction of the region engine's graph: the point where pieces end and the paths that start there
// (owned).
class KvJj : public KvXlLjLb {
public:
    explicit KvJj(const Kv3D& point);

    using KvXlLjLb::Add;
    // Appends the path and makes this its start junction; the list's status.
    long Add(KvZzJjPath* path);
    // Takes the first occurrence of the path out of the list and cuts its links.
    void Remove(KvZzJjPath* path);
    // One step of the walk: next is the first path without an incoming path, else the one of
    // sharpest left turn from the incoming path's end (its twin left out), linked after it. True
    // when next was already on the walk: the walk has closed and incoming is next's former previous.
    bool Forward(KvZzJjPath*& incoming, KvZzJjPath*& next);
    // The dead-end step: deletes what is left here, takes path out of its start junction, unlinks and
    // deletes it; path becomes its previous path, and its start junction is answered (null for null).
    KvJj* BackTrack(KvZzJjPath*& path);
    // Chains path on with the straightest continuation filed here (state 0 or 1, its twin left out;
    // of two equally straight the one whose curvature is nearer); 14 without one.
    long Extend(KvZzJjPath* path);
    // Moves the chains (state 1 or 2) to out, striking out their twins, and deletes the rest.
    long YieldPaths(KvXlLjLb& out);

    Kv3D point;
};

// Whether leaving the end of in along b turns further left than along a: by the angles of the start
// directions from in's end direction (straight back counts as the sharpest left turn), by the start
// curvatures when both leave the same way. False when a direction or angle cannot be had.
bool SharperLeftTurn(const KvQx* in, const KvQx* a, const KvQx* b);
// The unit directions at in's end and at the starts of a and b; the first failure.
long Get3Directions(const KvQx* in, const KvQx* a, const KvQx* b, Kv3D& dIn, Kv3D& dA, Kv3D& dB);
