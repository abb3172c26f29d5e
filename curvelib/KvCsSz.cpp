#include "curvelib/KvCsSz.h"
#include "curvelib/KvDSz.h"
#include "curvelib/KvDzSz.h"
#include "curvelib/KvLUSteps.h"
#include "curvelib/KvSxXz.h"

KvCsSz::KvCsSz(KvDzSz* band, int k, long& status)
    : m_band(band)
    , m_n(band->Size())
    , m_k(k)
    , m_bottom(size_t(k) * size_t(band->Size()), 0.0)
    , m_border(size_t(k) * size_t(band->Size()), 0.0)
    , m_corner(k, status)
    , m_size(band->Size() + k)
{
    KV_CHECK_INDEX(k >= 1);
    status = 0;
}

double& KvCsSz::Entry(int i, int j)
{
    i = IndexInRange(i);
    j = IndexInRange(j);
    if (i >= m_n)
        return j < m_n ? Bottom(i - m_n, j) : m_corner.At(i - m_n, j - m_n);
    if (j >= m_n)
        return Border(j - m_n, i);
    return m_band->Entry(i, j);
}

long KvCsSz::LUFactorNoPivot()
{
    if (factored)
        return 0;
    const long status = m_band->LUFactorNoPivot();
    if (status != 0)
        return status;
    KvDzSz& a = *m_band;
    // Right border: L^-1 times each column.
    for (int c = 0; c < m_k; ++c)
        KvLUSteps::Forward(a, &Border(c, 0));
    // Bottom border: each row times U^-1.
    for (int r = 0; r < m_k; ++r) {
        for (int j = 0; j < m_n; ++j) {
            double& value = Bottom(r, j);
            for (int l = a.Lo(j); l < j; ++l)
                value -= Bottom(r, l) * a.At(l, j);
            value /= a.At(j, j);
        }
    }
    // The Schur complement in the corner.
    if (!m_corner.factored) {
        for (int r = 0; r < m_k; ++r) {
            for (int c = 0; c < m_k; ++c) {
                double sum = 0.0;
                for (int j = 0; j < m_n; ++j)
                    sum += Bottom(r, j) * Border(c, j);
                m_corner.At(r, c) -= sum;
            }
        }
    }
    if (m_corner.LUFactorNoPivot() != 0)
        return -1;
    factored = true;
    return 0;
}

template <typename T>
void KvCsSz::Solve(T* b)
{
    KvDzSz& a = *m_band;
    T* y = b + m_n;
    KvLUSteps::Forward(a, b);
    for (int r = 0; r < m_k; ++r) {
        for (int j = 0; j < m_n; ++j)
            y[r] -= b[j] * Bottom(r, j);
        for (int s = 0; s < r; ++s)
            y[r] -= y[s] * m_corner.At(r, s);
    }
    KvLUSteps::Backward(m_corner, y);
    KvLUSteps::Backward(a, b, [&](int i, T& value) {
        for (int c = 0; c < m_k; ++c)
            value -= y[c] * Border(c, i);
    });
}

long KvCsSz::LUSolveNoPivotP(KvDSz& rhs)
{
    KV_CHECK_INDEX(rhs.count >= m_size);
    Solve(rhs.points);
    return 0;
}

long KvCsSz::LUSolveNoPivotR(KvSxXz& rhs)
{
    KV_CHECK_INDEX(rhs.count >= m_size);
    Solve(rhs.values);
    return 0;
}
