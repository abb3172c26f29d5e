#include "curvelib/KvDzSz.h"
#include "curvelib/KvDSz.h"
#include "curvelib/KvLUSteps.h"
#include "curvelib/KvSxXz.h"

KvDzSz::KvDzSz(int n, int m, long& status)
    : m_n(n)
    , m_m(m >= n ? n - 1 : m)
{
    KV_CHECK_INDEX(n >= 1 && m >= 0);
    std::vector<int> lengths(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        lengths[size_t(i)] = Hi(i) - Lo(i) + 1;
    AllocateRows(n, lengths);
    status = 0;
}

double& KvDzSz::Entry(int i, int j)
{
    if (j >= i - m_m && j <= i + m_m) {
        const int column = IndexInRange(j);
        if (column >= Lo(i) && column <= Hi(i))
            return At(i, column);
    }
    KV_CHECK_INDEX(m_scratch == 0.0);
    m_scratch = 0.0;
    return m_scratch;
}

long KvDzSz::LUFactorNoPivot()
{
    if (factored)
        return 0;
    const long status = KvLUSteps::Factor(*this);
    factored = status == 0;
    return status;
}

long KvDzSz::LUSolveNoPivotP(KvDSz& rhs)
{
    return LUSolveNoPivot(rhs, 0);
}

long KvDzSz::LUSolveNoPivot(KvDSz& rhs, int offset)
{
    KV_CHECK_INDEX(offset >= 0 && offset + m_n <= rhs.count);
    KvLUSteps::Forward(*this, rhs.points + offset);
    KvLUSteps::Backward(*this, rhs.points + offset);
    return 0;
}

long KvDzSz::LUSolveNoPivotR(KvSxXz& rhs)
{
    KV_CHECK_INDEX(rhs.count >= m_n);
    KvLUSteps::Forward(*this, rhs.values);
    KvLUSteps::Backward(*this, rhs.values);
    return 0;
}
