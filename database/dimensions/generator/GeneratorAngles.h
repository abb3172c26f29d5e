#pragma once

// The angles of the dimension generator. Besides π and its multiples it turns by, and compares with,
// a quarter and three quarters of a turn written to twelve decimals (2e-12 short of π/2, 5e-12 above
// 3π/2), and bounds 1e-11 either side of those; the layouts depend on these exact values, so they
// are not π/2 and 3π/2.
namespace GeneratorAngles {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;

// A quarter and three quarters of a turn as the generator writes them.
constexpr double kQuarterTurn = 1.570796326795;
constexpr double kThreeQuarterTurn = 4.712388980385;

} // namespace GeneratorAngles
