#include "database/curves/VUVAZAComputeViewCenterPoint.h"

#include "geometry/facade/TbGeContext.h"

#include <cmath>

namespace {

struct Vec {
    double x, y, z;
};

Vec cross(const Vec& a, const Vec& b)
{
    return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
}

double length(const Vec& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

Vec scaled(const Vec& v, double factor)
{
    return { v.x * factor, v.y * factor, v.z * factor };
}

void store(double* out, const Vec& v)
{
    if (out == nullptr)
        return;
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

} // namespace

int gr_getucs_2(double* originOut, double* xOut, double* yOut, double* zOut, TbGePoint3d origin,
    TbGeVector3d xDirection, TbGeVector3d yDirection)
{
    Vec x { xDirection.x, xDirection.y, xDirection.z };
    Vec y { yDirection.x, yDirection.y, yDirection.z };
    Vec z { 0.0, 0.0, 1.0 };
    const double xLength = length(x);
    const double yLength = length(y);
    bool world = std::fabs(xLength) <= 1e-11 || std::fabs(yLength) <= 1e-11;
    if (!world) {
        x = scaled(x, 1.0 / xLength);
        y = scaled(y, 1.0 / yLength);
        z = cross(x, y);
        const double zLength = length(z);
        world = zLength < 1e-10;
        if (!world) {
            z = scaled(z, 1.0 / zLength);
            y = cross(z, x);
        }
    }
    if (world) {
        x = { 1.0, 0.0, 0.0 };
        y = { 0.0, 1.0, 0.0 };
        z = { 0.0, 0.0, 1.0 };
    }
    store(originOut, { origin.x, origin.y, origin.z });
    store(xOut, x);
    store(yOut, y);
    store(zOut, z);
    return 0;
}

TbGePoint2d VUVAZAComputeViewCenterPoint::Do(
    TbGePoint2d center, TbGeVector3d viewDirection, double twist, TbGePoint3d target, double elevation)
{
    // The drawing's own frame is the world frame, so coordinates stay as they are.
    double frameX[3];
    double frameY[3];
    double frameZ[3];
    gr_getucs_2(nullptr, frameX, frameY, frameZ, TbGePoint3d(0, 0, 0), TbGeVector3d(1, 0, 0), TbGeVector3d(0, 1, 0));
    const Vec axisX { frameX[0], frameX[1], frameX[2] };
    const Vec axisY { frameY[0], frameY[1], frameY[2] };
    const Vec axisZ { frameZ[0], frameZ[1], frameZ[2] };

    Vec d { viewDirection.x, viewDirection.y, viewDirection.z };
    double dLength = length(d);
    if (dLength <= TbGeContext::gTol.equalPoint) {
        d = axisZ;
        dLength = 1.0;
    }
    d = scaled(d, 1.0 / dLength);
    if (std::fabs(d.z) < 1e-10) {
        d.z = 0.0;
        d = scaled(d, 1.0 / length(d));
    }
    Vec u = cross(axisZ, d);
    Vec v;
    const double uLength = length(u);
    if (uLength < 1e-10) {
        // Looking straight along Z.
        const bool negative = d.z < 0.0;
        u = negative ? scaled(axisX, -1.0) : axisX;
        d = negative ? scaled(axisZ, -1.0) : axisZ;
        v = axisY;
    } else {
        u = scaled(u, 1.0 / uLength);
        v = cross(d, u);
    }
    const double c = std::cos(twist);
    const double s = std::sin(twist);
    const Vec turnedU { c * u.x + s * v.x, c * u.y + s * v.y, c * u.z + s * v.z };
    const Vec turnedV { -s * u.x + c * v.x, -s * u.y + c * v.y, -s * u.z + c * v.z };
    const Vec point { target.x + center.x * turnedU.x + center.y * turnedV.x,
        target.y + center.x * turnedU.y + center.y * turnedV.y,
        target.z + center.x * turnedU.z + center.y * turnedV.z };
    if (std::fabs(d.z) <= 1e-10 * length(d))
        return TbGePoint2d(point.x, point.y);
    const double along = (elevation - point.z) / d.z;
    return TbGePoint2d(point.x + d.x * along, point.y + d.y * along);
}

int cmd_mirrorpt(const double* base, const double* normal, const double* point, double* result)
{
    if (base == nullptr || normal == nullptr || point == nullptr || result == nullptr)
        return -1;
    const double along = (point[0] - base[0]) * normal[0] + (point[1] - base[1]) * normal[1]
        + (point[2] - base[2]) * normal[2];
    for (int i = 0; i < 3; ++i)
        result[i] = point[i] - 2.0 * along * normal[i];
    return 0;
}

namespace Kv {

TbGePoint2d VUVAZAComputeViewCenterPoint_Do(
    TbGePoint2d center, TbGeVector3d viewDirection, double twist, TbGePoint3d target, double elevation)
{
    return VUVAZAComputeViewCenterPoint::Do(center, viewDirection, twist, target, elevation);
}

} // namespace Kv
