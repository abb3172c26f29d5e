#include "curvelib/KvFS.h"
#include "curvelib/Kv3X.h"

#include <cmath>

namespace {

// Rodrigues' rotation by angle about the unit axis (x, y, z).
void rotationAbout(double angle, double x, double y, double z, double (&m)[3][3])
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double k = 1 - c;
    m[0][0] = x * x * k + c;
    m[0][1] = x * y * k - z * s;
    m[0][2] = x * z * k + y * s;
    m[1][0] = x * y * k + z * s;
    m[1][1] = y * y * k + c;
    m[1][2] = y * z * k - x * s;
    m[2][0] = x * z * k - y * s;
    m[2][1] = y * z * k + x * s;
    m[2][2] = z * z * k + c;
}

} // namespace

void KvFS::RotateAbout(double angle, const Kv3X& axis)
{
    rotationAbout(angle, axis.X(), axis.Y(), axis.Z(), m);
}

long KvFS::DoPoint(Kv3D p, Kv3D& out) const
{
    DoToVector(p, out);
    out += t;
    return 0;
}

long KvFS::DoToVector(Kv3D v, Kv3D& out) const
{
    out = { m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
        m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z };
    return 0;
}
