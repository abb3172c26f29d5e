#include "curvelib/Kv3Jz.h"
#include "curvelib/Kv3X.h"
#include "curvelib/KvFS.h"
#include "curvelib/KvJz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

KvJz matrixOf(std::initializer_list<std::initializer_list<double>> rows)
{
    KvJz m(int(rows.size()), int(rows.begin()->size()), 0.0);
    int i = 0;
    for (const auto& row : rows) {
        int j = 0;
        for (double v : row)
            m(i, j++) = v;
        ++i;
    }
    return m;
}

std::vector<double> entriesOf(const KvJz& m)
{
    return std::vector<double>(m.data, m.data + m.rows * m.cols);
}

} // namespace

TEST(KvJz, ShapeRowsAndColumns)
{
    const KvJz m(2, 3, 1.5);
    EXPECT_EQ(m.cols, 3);
    EXPECT_EQ(m.rows, 2);
    EXPECT_EQ(entriesOf(m), std::vector<double>(6, 1.5));
    EXPECT_EQ(m.Row(1).count, 3);
    EXPECT_EQ(m.Column(2).count, 2);

    KvJz target(2, 2, 7);
    target = KvJz();
    EXPECT_EQ(target.rows, 0);
    EXPECT_EQ(target.cols, 0);
    EXPECT_EQ(target.data, nullptr);

    KvJz copy(3, 2, 0);
    copy = m; // same entry count: the storage is reused
    EXPECT_EQ(copy.rows, 2);
    EXPECT_EQ(copy.cols, 3);
    EXPECT_TRUE(copy == m);
    KvJz* clone = m.Clone();
    EXPECT_TRUE(*clone == m);
    delete clone;

    KvJz identity(2, 3, 9);
    identity.Identity();
    EXPECT_EQ(entriesOf(identity), (std::vector<double> { 1, 0, 0, 0, 1, 0 }));
    KvJz t = matrixOf({ { 1, 2 }, { 3, 4 } });
    t.Transpose();
    EXPECT_EQ(entriesOf(t), (std::vector<double> { 1, 3, 2, 4 }));
    identity.Set(1, 2);
    EXPECT_EQ(entriesOf(identity), (std::vector<double> { 0, 0 }));
    identity = 4.0;
    EXPECT_EQ(entriesOf(identity), (std::vector<double> { 4, 4 }));
}

TEST(KvJz, DeterminantCofactorAndInverse)
{
    EXPECT_EQ(matrixOf({ { 2, 0, 0 }, { 0, 3, 0 }, { 0, 0, 4 } }).Determinant(), 24);
    EXPECT_EQ(matrixOf({ { 0, 1, 0 }, { 1, 0, 0 }, { 0, 0, 1 } }).Determinant(), -1);
    EXPECT_EQ(matrixOf({ { 1, 2 }, { 3, 4 } }).Determinant(), -2);
    EXPECT_EQ(matrixOf({ { 1, 2, 0, 0 }, { 3, 4, 0, 0 }, { 0, 0, 2, 0 }, { 0, 0, 0, 5 } }).Determinant(), -20);

    EXPECT_EQ(entriesOf(matrixOf({ { 2, 0 }, { 0, 4 } }).Inverse()), (std::vector<double> { 0.5, 0, 0, 0.25 }));
    EXPECT_EQ(entriesOf(matrixOf({ { 1, 2 }, { 2, 4 } }).Inverse()), (std::vector<double> { 0, 0, 0, 0 }));
    const KvJz a = matrixOf({ { 2, 1, 0 }, { 1, 3, 1 }, { 0, 1, 4 } });
    const KvJz product = a * a.Inverse();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(product(i, j), i == j ? 1 : 0, 1e-15);

    const KvJz minor = matrixOf({ { 1, 2, 3 }, { 4, 5, 6 }, { 7, 8, 9 } }).Cofactor(1, 2);
    EXPECT_EQ(entriesOf(minor), (std::vector<double> { 1, 2, 7, 8 }));
}

TEST(KvJz, ArithmeticAndProducts)
{
    KvJz a = matrixOf({ { 1, 2 }, { 3, 4 } });
    a *= matrixOf({ { 0, 1 }, { 1, 0 } });
    EXPECT_EQ(entriesOf(a), (std::vector<double> { 2, 1, 4, 3 }));
    const KvJz rectangular = matrixOf({ { 1, 2, 3 }, { 4, 5, 6 } }) * matrixOf({ { 1 }, { 0 }, { 1 } });
    EXPECT_EQ(rectangular.rows, 2);
    EXPECT_EQ(rectangular.cols, 1);
    EXPECT_EQ(entriesOf(rectangular), (std::vector<double> { 4, 10 }));
    EXPECT_EQ(entriesOf(a + a), (std::vector<double> { 4, 2, 8, 6 }));
    EXPECT_EQ(entriesOf(a - a), (std::vector<double> { 0, 0, 0, 0 }));
    EXPECT_EQ(entriesOf(a * 0.5), (std::vector<double> { 1, 0.5, 2, 1.5 }));

    const KvJz m = matrixOf({ { 1, 2, 3 }, { 4, 5, 6 } });
    KvXianL three(3, 1.0);
    const KvXianL column = m * three;
    ASSERT_EQ(column.count, 2);
    EXPECT_EQ(column[1], 15);
    KvXianL two(2, 1.0);
    const KvXianL row = two * m;
    ASSERT_EQ(row.count, 3);
    EXPECT_EQ(row[2], 9);

    KvFS quarter;
    quarter.SetRotation(std::acos(0.0));
    const Kv3Jz r = quarter.GetMatrix();
    EXPECT_EQ(entriesOf(r), (std::vector<double> { 0, -1, 0, 1, 0, 0, 0, 0, 1 }));
    EXPECT_EQ(r * Kv3D(1, 2, 3), Kv3D(-2, 1, 3));
    EXPECT_EQ(Kv3D(1, 2, 3) * r, Kv3D(2, -1, 3));
    EXPECT_EQ((r * Kv3X(1, 2, 3)).Point(), Kv3D(-2, 1, 3));
    EXPECT_EQ((Kv3X(1, 2, 3) * r).Point(), Kv3D(2, -1, 3));
}
