#pragma once

#include "database/dimensions/generator/VuvAzaCode.h"
#include "geometry/facade/TbGePoint3d.h"

#include <cmath>

// Points of the radius and diameter layout as arrays of three doubles and as TbGePoint3d.
namespace DimPoints {

inline void set(double* out, const TbGePoint3d& p)
{
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

// The point at distance along the angle from the point, with its z.
inline TbGePoint3d polar(const TbGePoint3d& from, double angle, double distance)
{
    return TbGePoint3d(from.x + distance * std::cos(angle), from.y + distance * std::sin(angle), from.z);
}

// The direction angle from one point to the other in [0, 2pi); 0 when they coincide.
inline double angleOf(const TbGePoint3d& from, const TbGePoint3d& to)
{
    const double a[3] = { from.x, from.y, from.z };
    const double b[3] = { to.x, to.y, to.z };
    return VuvAzaCode::VUVazaAngle(a, b);
}

// Whether the angle, brought into one turn, points into the left half of the plane, where a text
// along it would read upside down.
inline bool leftward(double angle)
{
    VuvAzaCode::xxx_normang(angle);
    return angle > 1.570796326795 && angle < 4.712388980385;
}

// Whether the angle lies within 15 degrees of the horizontal.
inline bool nearlyLevel(double angle)
{
    return std::fabs(std::remainder(angle, 3.14159265358979323846)) <= 0.2617993877991494;
}

// The direction across a line of the angle towards the top of a text that reads along it.
inline double upward(double angle)
{
    return leftward(angle) ? angle - 1.5707963267948966 : angle + 1.5707963267948966;
}

} // namespace DimPoints
