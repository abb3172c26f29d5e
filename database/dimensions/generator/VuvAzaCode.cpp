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
