#include "curvelib/KvCsSz.h"
#include "curvelib/KvDSz.h"
#include "curvelib/KvDzSz.h"
#include "curvelib/KvQbSqSz.h"
#include "curvelib/KvSxXz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

KvSxXz reals(std::vector<double> v)
{
    KvSxXz a;
    for (double x : v)
        a.Add(x);
    return a;
}

// Fills a band or full matrix with the tridiagonal 4, 1 system of order n.
void tridiagonal(KvSxSqXz& m, int n)
{
    for (int i = 0; i < n; ++i) {
        m.Entry(i, i) = 4;
        if (i > 0)
            m.Entry(i, i - 1) = 1;
        if (i + 1 < n)
            m.Entry(i, i + 1) = 1;
    }
}

} // namespace

TEST(KvSxSqXz, OneByOneSystems)
{
    long status = -1;
    KvDzSz band(1, 0, status);
    KvQbSqSz full(1, status);
    for (KvSxSqXz* m : { static_cast<KvSxSqXz*>(&band), static_cast<KvSxSqXz*>(&full) }) {
        EXPECT_EQ(m->Size(), 1);
        m->Entry(0, 0) = 2;
        EXPECT_EQ(m->LUFactorNoPivot(), 0);
        KvSxXz b = reals({ 6 });
        EXPECT_EQ(m->LUSolveNoPivotR(b), 0);
        EXPECT_EQ(b[0], 3);
    }
    KvDzSz tinyBand(1, 0, status);
    KvQbSqSz tinyFull(1, status);
    for (KvSxSqXz* m : { static_cast<KvSxSqXz*>(&tinyBand), static_cast<KvSxSqXz*>(&tinyFull) }) {
        m->Entry(0, 0) = 1e-10;
        EXPECT_EQ(m->LUFactorNoPivot(), -1);
        EXPECT_FALSE(m->factored);
    }
}

TEST(KvSxSqXz, TridiagonalByBandAndFullMatrix)
{
    long status = -1;
    KvDzSz band(4, 1, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(band.Size(), 4);
    KvQbSqSz full(4, status);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            full.Entry(i, j) = 0;
    for (KvSxSqXz* m : { static_cast<KvSxSqXz*>(&band), static_cast<KvSxSqXz*>(&full) }) {
        tridiagonal(*m, 4);
        ASSERT_EQ(m->LUFactorNoPivot(), 0);
        const double u11 = m->Entry(1, 1);
        EXPECT_EQ(m->LUFactorNoPivot(), 0);
        EXPECT_EQ(m->Entry(1, 1), u11); // factored once only
        KvSxXz b = reals({ 5, 6, 6, 5 });
        m->LUSolveNoPivotR(b);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(b[i], 1, 1e-12) << i;

        // The point solve is three real solves.
        KvDSz points;
        KvSxXz xs = reals({ 5, 6, 6, 5 }), ys = reals({ 1, -2, 3.5, 7 }), zs = reals({ 0, 0, 1, 0 });
        for (int i = 0; i < 4; ++i)
            points.Add({ xs[i], ys[i], zs[i] });
        m->LUSolveNoPivotR(xs);
        m->LUSolveNoPivotR(ys);
        m->LUSolveNoPivotR(zs);
        m->LUSolveNoPivotP(points);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(points[i].x, xs[i]);
            EXPECT_EQ(points[i].y, ys[i]);
            EXPECT_EQ(points[i].z, zs[i]);
        }
    }

    // The offset form solves the points from the offset on.
    KvDSz shifted;
    shifted.Add({ 99, 99, 99 });
    for (double v : { 5, 6, 6, 5 })
        shifted.Add({ v, 0, 0 });
    EXPECT_EQ(band.LUSolveNoPivot(shifted, 1), 0);
    EXPECT_EQ(shifted[0].x, 99);
    EXPECT_NEAR(shifted[4].x, 1, 1e-12);
}

TEST(KvDzSz, BandwidthAndEntriesOutsideTheBand)
{
    long status = -1;
    KvDzSz wide(4, 10, status);
    EXPECT_EQ(wide.HalfBandwidth(), 3);
    wide.Entry(0, 3) = 5;
    EXPECT_EQ(wide.Entry(0, 3), 5);

    KvDzSz band(4, 1, status);
    EXPECT_EQ(band.Entry(0, 3), 0);
    EXPECT_EQ(band.Entry(3, 0), 0);
#ifdef NDEBUG
    band.Entry(0, 2) = 7;
    EXPECT_EQ(band.Entry(0, 3), 0);
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            band.Entry(0, 2) = 7;
            band.Entry(0, 3);
        },
        "");
#endif
}

TEST(KvCsSz, CyclicSystemMatchesTheFullOne)
{
    // The 4 x 4 system: a tridiagonal band of order 3 with one border row and column.
    const double a[4][4] = { { 4, 1, 0, 1 }, { 1, 4, 1, 0.5 }, { 0, 1, 4, 1 }, { 1, 0.5, 1, 5 } };
    long status = -1;
    KvDzSz band(3, 1, status);
    KvCsSz cyclic(&band, 1, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(cyclic.Size(), 4);
    KvQbSqSz full(4, status);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            full.Entry(i, j) = a[i][j];
            if (i == 3 || j == 3 || std::abs(i - j) <= 1)
                cyclic.Entry(i, j) = a[i][j];
        }
    }
    EXPECT_EQ(cyclic.Entry(-1, 7), a[3][3]); // indices wrap
    ASSERT_EQ(cyclic.LUFactorNoPivot(), 0);
    EXPECT_EQ(cyclic.LUFactorNoPivot(), 0);
    ASSERT_EQ(full.LUFactorNoPivot(), 0);
    KvSxXz x = reals({ 1, 2, 3, 4 });
    KvSxXz y = reals({ 1, 2, 3, 4 });
    cyclic.LUSolveNoPivotR(x);
    full.LUSolveNoPivotR(y);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(x[i], y[i], 1e-12) << i;

    KvDSz points;
    for (double v : { 1, 2, 3, 4 })
        points.Add({ v, -v, 0 });
    cyclic.LUSolveNoPivotP(points);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(points[i].x, y[i], 1e-12);
        EXPECT_NEAR(points[i].y, -y[i], 1e-12);
    }
}

TEST(KvDzSz, RandomDiagonallyDominantBandSystems)
{
    const int n = 50;
    const int m = 3;
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return double((seed >> 8) % 2001) / 1000.0 - 1.0;
    };
    for (int trial = 0; trial < 5; ++trial) {
        long status = -1;
        KvDzSz band(n, m, status);
        std::vector<std::vector<double>> a(n, std::vector<double>(n, 0.0));
        for (int i = 0; i < n; ++i) {
            double row = 0;
            for (int j = std::max(0, i - m); j <= std::min(n - 1, i + m); ++j) {
                if (j == i)
                    continue;
                a[i][j] = next();
                row += std::fabs(a[i][j]);
            }
            a[i][i] = row + 1 + std::fabs(next());
            for (int j = std::max(0, i - m); j <= std::min(n - 1, i + m); ++j)
                band.Entry(i, j) = a[i][j];
        }
        std::vector<double> rhs(n);
        KvSxXz b;
        for (int i = 0; i < n; ++i) {
            rhs[i] = 10 * next();
            b.Add(rhs[i]);
        }
        ASSERT_EQ(band.LUFactorNoPivot(), 0);
        band.LUSolveNoPivotR(b);
        for (int i = 0; i < n; ++i) {
            double sum = 0;
            for (int j = 0; j < n; ++j)
                sum += a[i][j] * b[j];
            EXPECT_NEAR(sum, rhs[i], 1e-9) << trial << " row " << i;
        }
    }
}
