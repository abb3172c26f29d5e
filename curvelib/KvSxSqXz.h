#pragma once

#include "curvelib/KvJhDx.h"

class KvDSz;
class KvSxXz;

// Square matrix that factors itself in place (LU without pivoting, Doolittle: the strict lower
// triangle holds L's multipliers, the rest U) and then solves for right-hand sides of reals or points.
// A pivot of magnitude at most 1e-9 fails the factoring with -1. The solves assume a successful
// factoring and neither factor nor check.
class KvSxSqXz : public KvJhDx {
public:
    virtual int Size() const = 0;
    virtual double& Entry(int i, int j) = 0;
    // 0, at once when already factored; -1 for a vanishing pivot.
    virtual long LUFactorNoPivot() = 0;
    virtual long LUSolveNoPivotP(KvDSz& rhs) = 0;
    virtual long LUSolveNoPivotR(KvSxXz& rhs) = 0;

    // i wrapped into [0, Size()).
    int IndexInRange(int i) const;

    bool factored = false;
};
