// The plane geometry the dimension generators share.
#include "database/dimensions/generator/VuvAzaCode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kTwoPi = 6.283185307179586;

TEST(GeneratorToolkitTest, AnglesAreNormalisedIntoOneTurn)
{
    const struct {
        double angle, normalised;
    } cases[] = {
        { std::numeric_limits<double>::quiet_NaN(), 0.0 },
        { std::numeric_limits<double>::infinity(), 0.0 },
        { 1e-310, 0.0 },
        { 2e6, 0.0 },
        { -0.5, kTwoPi - 0.5 },
        { kTwoPi + 0.5, 0.5 },
        { 1000 * kTwoPi + 1.0, 1.0 },
        { -1e-11, -1e-11 },
    };
    for (const auto& c : cases) {
        double angle = c.angle;
        VuvAzaCode::xxx_normang(angle);
        EXPECT_NEAR(angle, c.normalised, 1e-9) << c.angle;
    }
    double start = 1.0;
    double end = -1.0;
    VuvAzaCode::xxx_normang(start, &end);
    EXPECT_DOUBLE_EQ(start, 1.0);
    EXPECT_NEAR(end, kTwoPi - 1.0, 1e-12);
    start = 6.0;
    end = 1.0;
    VuvAzaCode::xxx_normang(start, &end);
    EXPECT_NEAR(end, kTwoPi + 1.0, 1e-12);
}

} // namespace
