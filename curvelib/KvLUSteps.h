#pragma once

#include "curvelib/Kv3D.h"

#include <cmath>

// The steps of LU factoring without pivoting and of the solves, shared by the full and the band matrix.
// A matrix M offers Order(), Lo(i) and Hi(i) (the first and last stored column of row i; the rows below
// a row's diagonal reach no further right than its Hi) and At(i, j) for a stored entry. Zero multipliers
// and zero entries are skipped.
namespace KvLUSteps {

constexpr double kPivot = 1e-9;

template <typename M>
long Factor(M& a)
{
    const int n = a.Order();
    if (std::fabs(a.At(0, 0)) <= kPivot)
        return -1;
    for (int i = 1; i < n; ++i) {
        for (int j = a.Lo(i); j < i; ++j) {
            double& multiplier = a.At(i, j);
            if (multiplier == 0.0)
                continue;
            multiplier /= a.At(j, j);
            const int last = a.Hi(j);
            for (int k = j + 1; k <= last; ++k) {
                const double u = a.At(j, k);
                if (u != 0.0)
                    a.At(i, k) -= u * multiplier;
            }
        }
        if (std::fabs(a.At(i, i)) <= kPivot)
            return -1;
    }
    return 0;
}

inline void Divide(double& value, double by)
{
    value /= by;
}

inline void Divide(Kv3D& value, double by)
{
    value.x /= by;
    value.y /= by;
    value.z /= by;
}

// b(i) -= L(i, j) b(j) over the stored columns left of the diagonal.
template <typename M, typename T>
void Forward(M& a, T* b)
{
    const int n = a.Order();
    for (int i = 0; i < n; ++i) {
        for (int j = a.Lo(i); j < i; ++j)
            b[i] -= b[j] * a.At(i, j);
    }
}

// b(i) = (b(i) - U(i, j) b(j) over the stored columns right of the diagonal - extra(i)) / U(i, i).
template <typename M, typename T, typename Extra>
void Backward(M& a, T* b, Extra extra)
{
    for (int i = a.Order() - 1; i >= 0; --i) {
        const int last = a.Hi(i);
        for (int j = i + 1; j <= last; ++j)
            b[i] -= b[j] * a.At(i, j);
        extra(i, b[i]);
        Divide(b[i], a.At(i, i));
    }
}

template <typename M, typename T>
void Backward(M& a, T* b)
{
    Backward(a, b, [](int, T&) {});
}

} // namespace KvLUSteps
