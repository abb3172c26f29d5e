/*
 * Copies, counts and compares spline knots under a tolerance stored with the vector.
 */
#include "kit/ge/OdGeKnotVector.h"

#include <cmath>

OdGeKnotVector::OdGeKnotVector(int size, const double* knots, double tolerance)
    : m_tolerance(tolerance)
{
    set(size, knots, tolerance);
}

OdGeKnotVector& OdGeKnotVector::set(int size, const double* knots, double tolerance)
{
    m_tolerance = tolerance;
    m_knots.clear();
    // A null pointer or a size of zero or less leaves the vector empty.
    if (knots) {
        m_knots.reserve(size > 0 ? static_cast<unsigned>(size) : 0u);
        for (int i = 0; i < size; ++i)
            m_knots.append(knots[i]);
    }
    return *this;
}

int OdGeKnotVector::multiplicityAt(int i) const
{
    if (i < 0 || i >= length())
        return 0;
    const double k = (*this)[i];
    int count = 0;
    // The whole vector is scanned, not just the neighbours: knots 0, 0, 0, 1 give 3 for index 1.
    for (int j = 0; j < length(); ++j)
        if (std::fabs((*this)[j] - k) <= m_tolerance)
            ++count;
    return count;
}

bool OdGeKnotVector::isEqualTo(const OdGeKnotVector& other) const
{
    if (length() != other.length())
        return false;
    // The tolerance of this object decides, not that of other, and the negated test makes a NaN
    // knot unequal.
    for (int i = 0; i < length(); ++i)
        if (!(std::fabs((*this)[i] - other[i]) <= m_tolerance))
            return false;
    return true;
}
