#pragma once

#include "curvelib/KvSx2dXz.h"
#include "curvelib/KvSxSqXz.h"

// Full square matrix of order N, row i at offset i N of one block. The caller sets every entry.
class KvQbSqSz : public KvSxSqXz, public KvSx2dXz {
public:
    KvQbSqSz(int n, long& status);

    int Size() const override { return m_n; }
    // Both indices wrapped into [0, N).
    double& Entry(int i, int j) override;
    long LUFactorNoPivot() override;
    long LUSolveNoPivotP(KvDSz& rhs) override;
    long LUSolveNoPivotR(KvSxXz& rhs) override;

    // The factoring steps' view of the matrix (and the cyclic matrix's, for its corner).
    int Order() const { return m_n; }
    int Lo(int) const { return 0; }
    int Hi(int) const { return m_n - 1; }
    double& At(int i, int j) { return Row(i)[j]; }

private:
    int m_n;
};
