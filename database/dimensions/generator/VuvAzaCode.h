#pragma once

// Plane geometry shared by the dimension generators.
namespace VuvAzaCode {

// Brings an angle into [0, 2pi): a value that is not a number, is subnormal or exceeds 1,000,000 in
// magnitude becomes 0; whole multiples of 100000 and then 1000 turns are removed towards 0, then
// whole turns are added or removed, with 1e-10 of tolerance at both ends. A second angle is
// normalised the same way and gets a turn added when it falls below the first.
void xxx_normang(double& angle, double* second = nullptr);
// out = (x + d cos a, y + d sin a, z); out may be point.
void xxx_polar(const double* point, double angle, double distance, double* out);
// The direction angle from the first point to the second in [0, 2pi); 0 when both coordinates
// differ by at most 1e-11.
double VUVazaAngle(const double* from, const double* to);
// The direction angle of (dx, dy) in (-pi, pi] as the plane toolkit takes it: 0 when both are
// below 1e-300, a quarter turn when dx is, or when dy exceeds dx by more than 300 decades.
double xxx_angle(double dx, double dy);
// Whether d - c points the way of b - a on the axis along which b - a is longest.
bool icadDirectionEqual(const double* a, const double* b, const double* c, const double* d);

} // namespace VuvAzaCode
