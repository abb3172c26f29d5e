#include "curvelib/KvJhJd.h"

KvJhJd KvJhJd::s_instance;

bool KvJhJd::IsEqual(double a, double b) const
{
    const double d = a - b;
    return -m_tol <= d && d <= m_tol;
}

bool KvJhJd::IsGreater(double a, double b) const
{
    return b + m_tol < a;
}

bool KvJhJd::IsGreaterAndEqual(double a, double b) const
{
    return a + m_tol > b;
}

KvJhJdSz::KvJhJdSz(double tol)
    : m_saved(KvJhJd::Instance()->Tol())
{
    KvJhJd::Instance()->SetTol(tol);
}

KvJhJdSz::~KvJhJdSz()
{
    KvJhJd::Instance()->SetTol(m_saved);
}
