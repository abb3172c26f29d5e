#include "curvelib/KvQbSqSz.h"
#include "curvelib/KvDSz.h"
#include "curvelib/KvLUSteps.h"
#include "curvelib/KvSxXz.h"

KvQbSqSz::KvQbSqSz(int n, long& status)
    : m_n(n)
{
    KV_CHECK_INDEX(n >= 1);
    AllocateRows(n, std::vector<int>(size_t(n), n));
    status = 0;
}

double& KvQbSqSz::Entry(int i, int j)
{
    return At(IndexInRange(i), IndexInRange(j));
}

long KvQbSqSz::LUFactorNoPivot()
{
    if (factored)
        return 0;
    const long status = KvLUSteps::Factor(*this);
    factored = status == 0;
    return status;
}

long KvQbSqSz::LUSolveNoPivotP(KvDSz& rhs)
{
    KV_CHECK_INDEX(rhs.count >= m_n);
    KvLUSteps::Forward(*this, rhs.points);
    KvLUSteps::Backward(*this, rhs.points);
    return 0;
}

long KvQbSqSz::LUSolveNoPivotR(KvSxXz& rhs)
{
    KV_CHECK_INDEX(rhs.count >= m_n);
    KvLUSteps::Forward(*this, rhs.values);
    KvLUSteps::Backward(*this, rhs.values);
    return 0;
}
