/*
 * Implements a small dense matrix that owns one row-major buffer. Copy assignment is the one place
 * that resizes the buffer, and the copy constructor, Set and the matrix product all go through it.
 * Determinant and Cofactor call each other down to order 2, and Inverse is built on both. The free
 * operators copy their left operand and apply the compound form to the copy.
 */
#include "curvelib/KvJz.h"

#include <algorithm>
#include <cmath>
#include <utility>

KvJz::KvJz(int r, int c, double value)
    : cols(c)
    , rows(r)
{
    if (r > 0 && c > 0) {
        data = new double[size_t(r) * size_t(c)];
        std::fill(data, data + r * c, value);
    } else {
        // A non-positive dimension gives 0 x 0 with null data, so that the shape never promises
        // entries without storage.
        cols = rows = 0;
    }
}

// The members start from their defaults (null data, 0 x 0), which the assignment needs because it
// reads and may delete the old buffer.
KvJz::KvJz(const KvJz& other)
    : KvJhDx()
{
    *this = other;
}

KvJz::~KvJz()
{
    delete[] data;
}

void KvJz::Set(int r, int c)
{
    *this = KvJz(r, c, 0.0);
}

KvJz& KvJz::operator=(const KvJz& other)
{
    if (this == &other)
        return *this;
    const int n = other.rows * other.cols;
    if (!other.data || n <= 0) {
        delete[] data;
        data = nullptr;
        rows = cols = 0;
        return *this;
    }
    // Only the entry count matters for reuse: a 2 x 3 matrix takes a 3 x 2 source into its old
    // buffer, and the new shape is set below.
    if (n != rows * cols || !data) {
        delete[] data;
        data = new double[size_t(n)];
    }
    rows = other.rows;
    cols = other.cols;
    std::copy(other.data, other.data + n, data);
    return *this;
}

KvJz& KvJz::operator=(double v)
{
    std::fill(data, data + rows * cols, v);
    return *this;
}

bool KvJz::operator==(const KvJz& other) const
{
    return std::equal(data, data + rows * cols, other.data);
}

KvXianL KvJz::Row(int i) const
{
    KvXianL row(cols, 0.0);
    for (int j = 0; j < cols; ++j)
        row[j] = (*this)(i, j);
    return row;
}

KvXianL KvJz::Column(int j) const
{
    KvXianL column(rows, 0.0);
    for (int i = 0; i < rows; ++i)
        column[i] = (*this)(i, j);
    return column;
}

KvJz& KvJz::Identity()
{
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            (*this)(i, j) = i == j ? 1.0 : 0.0;
    return *this;
}

KvJz& KvJz::Transpose()
{
    // Starting at i + 1 swaps each pair once; a full inner loop would swap every pair twice and
    // undo the transposition.
    for (int i = 0; i < rows; ++i)
        for (int j = i + 1; j < cols; ++j)
            std::swap((*this)(i, j), (*this)(j, i));
    return *this;
}

double KvJz::Determinant() const
{
    if (rows == 1)
        return data[0];
    if (rows == 2)
        return data[cols + 1] * data[0] - data[cols] * data[1];
    // Expands along column 0 with alternating signs. The work grows factorially with the order,
    // and each term allocates a minor.
    double sum = 0.0;
    for (int i = 0; i < rows; ++i) {
        const double term = (*this)(i, 0) * Cofactor(i, 0).Determinant();
        sum += i % 2 == 0 ? term : -term;
    }
    return sum;
}

KvJz KvJz::Cofactor(int r, int c) const
{
    KvJz minor(rows - 1, cols - 1, 0.0);
    // mi and mj count the rows and columns of the minor, and advance only when the source row or
    // column is kept.
    for (int i = 0, mi = 0; i < rows; ++i) {
        if (i == r)
            continue;
        for (int j = 0, mj = 0; j < cols; ++j) {
            if (j == c)
                continue;
            minor(mi, mj++) = (*this)(i, j);
        }
        ++mi;
    }
    return minor;
}

KvJz KvJz::Inverse() const
{
    const double d = Determinant();
    KvJz result(rows, cols, 0.0);
    if (std::fabs(d) < 1e-6)
        return result;
    // Order 1 needs its own case: its minor would be 0 x 0, whose determinant comes out as 0
    // instead of 1.
    if (rows == 1) {
        result(0, 0) = 1.0 / d;
        return result;
    }
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            const double minor = Cofactor(i, j).Determinant();
            // Signed minors are stored at their own position and the final Transpose makes them
            // the adjugate. For rows (2, 1) and (4, 3) the determinant is 2, this gives (1.5, -2)
            // and (-0.5, 1), and the transposed result is (1.5, -0.5) and (-2, 1).
            result(i, j) = ((i + j) % 2 == 0 ? minor : -minor) / d;
        }
    }
    return result.Transpose();
}

KvJz& KvJz::operator+=(const KvJz& b)
{
    for (int k = 0; k < rows * cols; ++k)
        data[k] += b.data[k];
    return *this;
}

KvJz& KvJz::operator-=(const KvJz& b)
{
    for (int k = 0; k < rows * cols; ++k)
        data[k] -= b.data[k];
    return *this;
}

KvJz& KvJz::operator*=(double s)
{
    for (int k = 0; k < rows * cols; ++k)
        data[k] *= s;
    return *this;
}

KvJz& KvJz::operator*=(const KvJz& b)
{
    // The product is gathered in a separate matrix because the entries of this one, and of b when
    // it is the same object, are still being read. The assignment at the end also takes over the
    // new column count.
    KvJz product(rows, b.cols, 0.0);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < b.cols; ++j) {
            double sum = 0.0;
            for (int k = 0; k < cols; ++k)
                sum += (*this)(i, k) * b(k, j);
            product(i, j) = sum;
        }
    return *this = product;
}

KvJz operator+(const KvJz& a, const KvJz& b)
{
    KvJz sum(a);
    return sum += b;
}

KvJz operator-(const KvJz& a, const KvJz& b)
{
    KvJz difference(a);
    return difference -= b;
}

KvJz operator*(const KvJz& a, double s)
{
    KvJz scaled(a);
    return scaled *= s;
}

KvJz operator*(const KvJz& a, const KvJz& b)
{
    KvJz product(a);
    return product *= b;
}

KvXianL operator*(const KvJz& m, const KvXianL& v)
{
    KvXianL result(m.rows, 0.0);
    for (int i = 0; i < m.rows; ++i)
        for (int j = 0; j < m.cols; ++j)
            result[i] += m(i, j) * v[j];
    return result;
}

KvXianL operator*(const KvXianL& v, const KvJz& m)
{
    KvXianL result(m.cols, 0.0);
    for (int j = 0; j < m.cols; ++j)
        for (int i = 0; i < m.rows; ++i)
            result[j] += v[i] * m(i, j);
    return result;
}
