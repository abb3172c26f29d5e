#pragma once

namespace DariVORFun {

// Angle of the vector (x, y) in (-pi, pi], guarded against zero and overflowing ratios. Uses the
// shortened pi of the tool functions.
double ic_atan2(double y, double x);

} // namespace DariVORFun
