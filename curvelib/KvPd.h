#pragma once

#include "curvelib/KvZzJj.h"

class KvSx;

// The region partition: from any paths, open or closed, touching or crossing, every region of the
// plane they bound, each sent to the sink as one shape whose first path is its outer boundary
// (counter-clockwise) and whose further paths are the boundaries of its holes (clockwise).
class KvPd : public KvZzJj {
public:
    KvPd();
    KvPd(double tolerance, KvCcq* sink);
    ~KvPd() override = default;

    // Takes any path.
    long AddNewPath(unsigned char closed, unsigned char fillable, long long id) override;
    // The current list cut at the crossings of its paths with themselves and each other (found at
    // the realistic tolerance, cut at the caller's).
    long Organize(long long id) override;
    // Organizes the paths fed so far and cuts them against an earlier batch.
    long Operate(long long id) override;
    // Files the path unless a single-curve edge between the same junctions (either way) duplicates it.
    long AddPathToJunction(KvZzJjPath* path, KvJj* junction) override;
    // The graph with a twin for every edge, the loops assembled, sorted into regions and holes, sent.
    long WrapUp() override;
    // Sends every region.
    virtual long ProduceResults();

    // A twin for every path of every junction.
    long CreateTwins();
    // Counter-clockwise loops become regions, loops of no area go, then each clockwise loop becomes a
    // hole of the innermost region that contains it (Locate).
    long SortOut();
    // Files the clockwise loop as a hole of the innermost region containing it, or in the outside list.
    long Locate(KvZzJjPath* loop);

    KvJhDxSz regions;
    KvXlLjLb outside;
};
