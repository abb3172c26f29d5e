#include "database/dimensions/generator/VuvAzaCode.h"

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
