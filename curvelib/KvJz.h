#pragma once

#include "curvelib/KvJhDx.h"
#include "curvelib/KvXianL.h"

// Dense matrix of doubles, row-major: entry (i, j) is data[i cols + j]. Meant for small orders (the
// determinant expands by cofactors). Shapes are the caller's duty in the arithmetic and products.
class KvJz : public KvJhDx {
public:
    KvJz() = default;
    KvJz(int rows, int cols, double value);
    KvJz(const KvJz& other);
    ~KvJz() override;

    KvJz* Clone() const { return new KvJz(*this); }
    // rows x cols zeros.
    void Set(int rows, int cols);
    // An empty source leaves 0 x 0; the storage is kept when the entry count is the same.
    KvJz& operator=(const KvJz& other);
    KvJz& operator=(double v);
    // Exactly equal entries over this matrix's shape.
    bool operator==(const KvJz& other) const;

    double& operator()(int i, int j) { return data[i * cols + j]; }
    double operator()(int i, int j) const { return data[i * cols + j]; }

    KvXianL Row(int i) const;
    KvXianL Column(int j) const;
    // 1 on the diagonal, 0 elsewhere, for any shape.
    KvJz& Identity();
    // Square matrices, in place.
    KvJz& Transpose();
    double Determinant() const;
    // The minor without row r and column c.
    KvJz Cofactor(int r, int c) const;
    // The adjugate over the determinant; the zero matrix when |determinant| < 1e-6.
    KvJz Inverse() const;

    KvJz& operator+=(const KvJz& b);
    KvJz& operator-=(const KvJz& b);
    KvJz& operator*=(double s);
    // The matrix product this b.
    KvJz& operator*=(const KvJz& b);

    int cols = 0;
    int rows = 0;
    double* data = nullptr;
};

KvJz operator+(const KvJz& a, const KvJz& b);
KvJz operator-(const KvJz& a, const KvJz& b);
KvJz operator*(const KvJz& a, double s);
KvJz operator*(const KvJz& a, const KvJz& b);
// m v (v has at least cols values) and v m (v has at least rows values).
KvXianL operator*(const KvJz& m, const KvXianL& v);
KvXianL operator*(const KvXianL& v, const KvJz& m);
