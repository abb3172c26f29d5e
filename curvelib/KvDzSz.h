#pragma once

#include "curvelib/KvSx2dXz.h"
#include "curvelib/KvSxSqXz.h"

// Band matrix of order N and half-bandwidth m: entries with |i - j| > m are zero and not stored. Row i
// stores the columns Lo(i) = max(0, i - m) .. Hi(i) = min(N - 1, i + m).
//
// Entry outside the band hands out a scratch cell that reads 0: it is reset on every such call, so a
// stray write never changes a later read (debug builds stop when they find it written).
class KvDzSz : public KvSxSqXz, public KvSx2dXz {
public:
    // m is reduced to N - 1 when larger. N >= 1 and m >= 0.
    KvDzSz(int n, int m, long& status);
    ~KvDzSz() override = default;

    int Size() const override { return m_n; }
    double& Entry(int i, int j) override;
    long LUFactorNoPivot() override;
    // LUSolveNoPivot(rhs, 0).
    long LUSolveNoPivotP(KvDSz& rhs) override;
    long LUSolveNoPivotR(KvSxXz& rhs) override;
    // The point solve on the N points from index offset.
    long LUSolveNoPivot(KvDSz& rhs, int offset);

    int HalfBandwidth() const { return m_m; }

    // The factoring steps' view of the matrix (and the cyclic matrix's, for its band).
    int Order() const { return m_n; }
    int Lo(int i) const { return i - m_m > 0 ? i - m_m : 0; }
    int Hi(int i) const { return i + m_m < m_n - 1 ? i + m_m : m_n - 1; }
    double& At(int i, int j) { return Row(i)[j - Lo(i)]; }

private:
    int m_n;
    int m_m;
    double m_scratch = 0.0;
};
