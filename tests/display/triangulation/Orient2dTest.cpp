#include "display/triangulation/Orient2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

struct OrientCase {
    double a[2];
    double b[2];
    double c[2];
    int sign;
    double value; // checked when sign is 0 or the value is exact
};

TEST(Orient2d, GivesTheExactSignOfTheDeterminant)
{
    const double tiny = std::ldexp(1.0, -53);
    OrientCase cases[] = {
        { { 0, 0 }, { 10, 0 }, { 5, 10 }, 1, 100 },
        { { 10, 0 }, { 0, 0 }, { 5, 10 }, -1, -100 },
        { { 0, 0 }, { 1, 1 }, { 3, 3 }, 0, 0 },
        // The plain determinant rounds to 0; the exact value is 12 * 2^-53.
        { { 0.5, 0.5 + tiny }, { 12, 12 }, { 24, 24 }, 1, 0 },
        { { 0.5 + tiny, 0.5 }, { 12, 12 }, { 24, 24 }, -1, 0 },
    };
    for (auto& k : cases) {
        const double plain = (k.a[0] - k.c[0]) * (k.b[1] - k.c[1]) - (k.a[1] - k.c[1]) * (k.b[0] - k.c[0]);
        const double result = orient2d(k.a, k.b, k.c);
        EXPECT_EQ((result > 0) - (result < 0), k.sign) << k.a[0] << "," << k.a[1];
        if (k.value != 0 || k.sign == 0) {
            EXPECT_EQ(result, k.value);
        } else {
            EXPECT_EQ(plain, 0.0);
        }
    }
    EXPECT_EQ(splitter, std::ldexp(1.0, 27) + 1);
    EXPECT_EQ(ccwerrboundA, (3.0 + 16.0 * tiny) * tiny);
    EXPECT_GT(ccwerrboundB, 0.0);
    EXPECT_GT(ccwerrboundC, 0.0);
    EXPECT_GT(resulterrbound, 0.0);
}

// Points near a line with integer coordinates below 2^50: the determinant is computed exactly in 128-bit
// integers and the predicate must agree in sign on every one, most of which the plain double
// determinant gets wrong or calls zero.
TEST(Orient2d, AgreesWithExactIntegerArithmeticNearALine)
{
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::int64_t> coordinate(-(std::int64_t(1) << 49), std::int64_t(1) << 49);
    std::uniform_int_distribution<int> nudge(-2, 2);
    int plainWrong = 0;
    for (int k = 0; k < 20000; ++k) {
        const std::int64_t ax = coordinate(random);
        const std::int64_t ay = coordinate(random);
        const std::int64_t dx = coordinate(random) >> 20;
        const std::int64_t dy = coordinate(random) >> 20;
        const std::int64_t t = std::int64_t(1) << (k % 20);
        const std::int64_t bx = ax + dx;
        const std::int64_t by = ay + dy;
        const std::int64_t cx = ax + dx * t + nudge(random);
        const std::int64_t cy = ay + dy * t + nudge(random);
        const __int128 exact = __int128(ax - cx) * (by - cy) - __int128(ay - cy) * (bx - cx);
        double a[2] = { double(ax), double(ay) };
        double b[2] = { double(bx), double(by) };
        double c[2] = { double(cx), double(cy) };
        const double result = orient2d(a, b, c);
        const int want = (exact > 0) - (exact < 0);
        ASSERT_EQ((result > 0) - (result < 0), want) << k;
        const double plain = (a[0] - c[0]) * (b[1] - c[1]) - (a[1] - c[1]) * (b[0] - c[0]);
        plainWrong += ((plain > 0) - (plain < 0)) != want;
    }
    EXPECT_GT(plainWrong, 100); // the cases reach the refinement stages
}

TEST(Orient2d, ExpansionSumDropsZeroComponents)
{
    double a[4] = { 0.0, 1.0, 0.0, std::ldexp(1.0, 60) };
    double b[4] = { -1.0, 0.0, 0.0, 0.0 };
    double sum[8];
    const int length = fast_expansion_sum_zeroelim(4, a, 4, b, sum);
    ASSERT_EQ(length, 1);
    EXPECT_EQ(sum[0], std::ldexp(1.0, 60));
    double zeros[4] = { 0.0, 0.0, 0.0, 0.0 };
    ASSERT_EQ(fast_expansion_sum_zeroelim(4, zeros, 4, zeros, sum), 1);
    EXPECT_EQ(sum[0], 0.0);
}

} // namespace
