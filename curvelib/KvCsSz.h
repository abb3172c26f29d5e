#pragma once

#include "curvelib/KvQbSqSz.h"
#include "curvelib/KvSxSqXz.h"

#include <vector>

class KvDzSz;

// Cyclic system: a band matrix A of order n bordered by k rows and columns, order N = n + k.
// Rows 0..n-1 x columns n..N-1 are the right border, rows n..N-1 x columns 0..n-1 the bottom border,
// and the k x k corner is a full matrix. The band matrix is borrowed: it outlives this matrix and is
// factored by it.
class KvCsSz : public KvSxSqXz {
public:
    // k >= 1.
    KvCsSz(KvDzSz* band, int k, long& status);

    int Size() const override { return m_size; }
    // Both indices wrapped into [0, N); the block they fall in answers.
    double& Entry(int i, int j) override;
    // Block elimination: A, the borders, the corner's Schur complement, then the corner.
    long LUFactorNoPivot() override;
    long LUSolveNoPivotP(KvDSz& rhs) override;
    long LUSolveNoPivotR(KvSxXz& rhs) override;

private:
    double& Border(int c, int i) { return m_border[size_t(c) * size_t(m_n) + size_t(i)]; }
    double& Bottom(int r, int j) { return m_bottom[size_t(r) * size_t(m_n) + size_t(j)]; }
    template <typename T>
    void Solve(T* b);

    KvDzSz* m_band;
    int m_n;
    int m_k;
    std::vector<double> m_bottom;
    std::vector<double> m_border;
    KvQbSqSz m_corner;
    int m_size;
};
