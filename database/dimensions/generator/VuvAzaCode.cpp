#include "database/dimensions/generator/VuvAzaCode.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

void normalise(double& angle)
{
    if (!std::isfinite(angle) || (angle != 0.0 && !std::isnormal(angle)) || std::fabs(angle) > 1000000.0) {
        angle = 0.0;
        return;
    }
    angle = std::fmod(angle, 628318.5307179586);
    angle = std::fmod(angle, 6283.185307179586);
    while (angle < -1e-10)
        angle += kTwoPi;
    while (angle >= kTwoPi + 1e-10)
        angle -= kTwoPi;
}

} // namespace

void VuvAzaCode::xxx_normang(double& angle, double* second)
{
    normalise(angle);
    if (second == nullptr)
        return;
    normalise(*second);
    if (*second < angle)
        *second += kTwoPi;
}

void VuvAzaCode::xxx_polar(const double* point, double angle, double distance, double* out)
{
    const double z = point[2];
    const double x = point[0] + distance * std::cos(angle);
    const double y = point[1] + distance * std::sin(angle);
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

double VuvAzaCode::VUVazaAngle(const double* from, const double* to)
{
    const double dx = to[0] - from[0];
    const double dy = to[1] - from[1];
    if (std::fabs(dx) <= 1e-11 && std::fabs(dy) <= 1e-11)
        return 0.0;
    double angle = std::atan2(dy, dx);
    if (angle < 0.0)
        angle += kTwoPi;
    return angle;
}

double VuvAzaCode::xxx_angle(double dx, double dy)
{
    constexpr double kTiny = 1e-300;
    constexpr double kHalfPi = 1.5707963267948966;
    constexpr double kPi = 3.141592653589793;
    const double ax = std::fabs(dx);
    const double ay = std::fabs(dy);
    if (ax < kTiny && ay < kTiny)
        return 0.0;
    // atan(dy / dx) would overflow or lose dx: the direction is vertical.
    if (ax < kTiny || (ay >= kTiny && std::log10(ay) - std::log10(ax) > 300.0))
        return dy < 0.0 ? -kHalfPi : kHalfPi;
    double angle = std::atan(dy / dx);
    if (dx < 0.0)
        angle += dy >= 0.0 ? kPi : -kPi;
    return angle;
}

bool VuvAzaCode::icadDirectionEqual(const double* a, const double* b, const double* c, const double* d)
{
    const double v[3] = { b[0] - a[0], b[1] - a[1], b[2] - a[2] };
    const double ax = std::fabs(v[0]);
    const double ay = std::fabs(v[1]);
    const double az = std::fabs(v[2]);
    int axis = 0;
    if (ax <= ay && az <= ay)
        axis = 1;
    else if (az > std::max(ax, ay))
        axis = 2;
    return (d[axis] - c[axis]) * v[axis] > 0.0;
}
