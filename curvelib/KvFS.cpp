#include "curvelib/KvFS.h"
#include "curvelib/Kv3X.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kPeriod = 6.2831853071796;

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

void multiply(const double (&a)[3][3], const double (&b)[3][3], double (&out)[3][3])
{
    double product[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            product[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    std::memcpy(out, product, sizeof product);
}

} // namespace

KvFS::KvFS(double sx, double sy)
{
    m[0][0] = sx;
    m[1][1] = sy;
}

KvFS::KvFS(Kv3D* axis, double angle)
{
    axis->Unitize();
    rotationAbout(angle, axis->x, axis->y, axis->z, m);
}

KvFS::KvFS(const Kv3X& normal)
{
    Kv3X n(normal);
    n.Normalized();
    const Kv3D nz = n.Point();
    Kv3D x;
    Kv3D y;
    if (std::fabs(nz.z - 1) <= 5e-6) {
        x = { 1, 0, 0 };
        y = { 0, 1, 0 };
    } else {
        if (std::fabs(nz.x) <= 0.015625 && std::fabs(nz.y) <= 0.015625)
            x = Kv3D(0, 1, 0) ^ nz;
        else
            x = Kv3D(0, 0, 1) ^ nz;
        const double length = std::sqrt(x * x);
        if (length <= 1e-6)
            return;
        x /= length;
        y = nz ^ x;
    }
    Set(Kv3D(), x, y, &nz, true);
}

KvFS::KvFS(Kv3D* origin, Kv3D* x, Kv3D* y, Kv3D* z)
{
    Set(*origin, *x, *y, z, true);
}

KvFS::KvFS(const KvFS& a, const KvFS& b)
{
    multiply(a.m, b.m, m);
    a.DoPoint(b.t, t);
}

void KvFS::Set(const Kv3D& origin, const Kv3D& x, const Kv3D& y, const Kv3D* z, bool normalize)
{
    Kv3D ux = x;
    Kv3D uy = y;
    if (normalize) {
        const double lx = ux.Norm();
        const double ly = uy.Norm();
        if (lx == 0.0 || ly == 0.0)
            return;
        ux /= lx;
        uy /= ly;
    }
    Kv3D uz;
    if (z) {
        uz = *z;
        if (normalize) {
            const double lz = uz.Norm();
            if (lz >= 1e-6)
                uz /= lz;
        }
    } else {
        uz = ux ^ uy;
    }
    const Kv3D columns[3] = { ux, uy, uz };
    for (int j = 0; j < 3; ++j) {
        m[0][j] = columns[j].x;
        m[1][j] = columns[j].y;
        m[2][j] = columns[j].z;
    }
    t = origin;
}

void KvFS::Get(Kv3D& origin, Kv3D& x, Kv3D& y, Kv3D& z) const
{
    origin = t;
    x = { m[0][0], m[1][0], m[2][0] };
    y = { m[0][1], m[1][1], m[2][1] };
    z = { m[0][2], m[1][2], m[2][2] };
}

void KvFS::InitializeMatrix()
{
    const Kv3D kept = t;
    *this = KvFS();
    t = kept;
}

void KvFS::SetFromScratch(double a, double b, double c, double d, double e, double f)
{
    SetFromScratch(a, b, 0, c, d, 0, 0, 0, 1, e, f, 0);
}

void KvFS::SetFromScratch(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
    double m21, double m22, double tx, double ty, double tz)
{
    const double values[3][3] = { { m00, m01, m02 }, { m10, m11, m12 }, { m20, m21, m22 } };
    std::memcpy(m, values, sizeof m);
    t = { tx, ty, tz };
}

void KvFS::Set(unsigned char flipX, unsigned char flipY)
{
    *this = KvFS(flipX ? -1.0 : 1.0, flipY ? -1.0 : 1.0);
}

void KvFS::SetRotation(double angle)
{
    *this = KvFS();
    // Far multiples of the period come down in one exact step (a loop of subtractions would not end).
    if (std::fabs(angle) > 1e6)
        angle = std::fmod(angle, kPeriod);
    while (angle >= kPeriod)
        angle -= kPeriod;
    while (angle < 0)
        angle += kPeriod;
    double c;
    double s;
    if (std::fabs(angle) <= 5e-6) {
        c = 1;
        s = 0;
    } else if (std::fabs(angle - 1.5707963267949) <= 5e-6) {
        c = 0;
        s = 1;
    } else if (std::fabs(angle - 3.1415926535898) <= 5e-6) {
        c = -1;
        s = 0;
    } else if (std::fabs(angle - 4.7123889803847) <= 5e-6) {
        c = 0;
        s = -1;
    } else {
        c = std::cos(angle);
        s = std::sin(angle);
    }
    m[0][0] = c;
    m[0][1] = -s;
    m[1][0] = s;
    m[1][1] = c;
}

void KvFS::SetScale(double s)
{
    *this = KvFS(s, s);
    m[2][2] = s;
}

void KvFS::SetMove(const Kv3D& v)
{
    *this = KvFS();
    t = v;
}

void KvFS::SetOriginAndX(const Kv3D& origin, const Kv3D& xdir)
{
    SetFromScratch(xdir.x, -xdir.y, xdir.y, xdir.x, origin.x, origin.y);
    t.z = origin.z;
}

long KvFS::RayToXAxis(const Kv3D& origin, const Kv3D& dir)
{
    SetFromScratch(dir.x, dir.y, -dir.y, dir.x, -(origin * dir), Determinant(origin, dir));
    return 0;
}

long KvFS::SetInverse(const KvFS& other)
{
    double inv[3][3];
    if (inverse(other.m, inv) != 0)
        return 2104;
    std::memcpy(m, inv, sizeof m);
    t = -(m * other.t);
    return 0;
}

void KvFS::Move(const Kv3D& v)
{
    t += v;
}

void KvFS::Rotate(double angle)
{
    KvFS rotation;
    rotation.SetRotation(angle);
    *this = KvFS(rotation, *this);
}

void KvFS::RotateAbout(double angle, const Kv3D& centre)
{
    t -= centre;
    Rotate(angle);
    t += centre;
}

void KvFS::RotateAbout(double angle, const Kv3X& axis)
{
    rotationAbout(angle, axis.X(), axis.Y(), axis.Z(), m);
}

void KvFS::Scale(double sx, double sy)
{
    m[0][0] *= sx;
    m[0][1] *= sx;
    t.x *= sx;
    m[1][0] *= sy;
    m[1][1] *= sy;
    t.y *= sy;
    t.z = 0;
}

void KvFS::ResetScale(double s)
{
    const double length = std::sqrt(m[0][0] * m[0][0] + m[1][0] * m[1][0]);
    if (length <= 1e-9)
        return;
    const double factor = s / length;
    m[0][0] *= factor;
    m[0][1] *= factor;
    m[1][0] *= factor;
    m[1][1] *= factor;
}

long KvFS::DoPoint(Kv3D p, Kv3D& out) const
{
    out = m * p + t;
    return 0;
}

long KvFS::DoToVector(Kv3D v, Kv3D& out) const
{
    out = m * v;
    return 0;
}

long KvFS::DoInverseToPoint(Kv3D p, Kv3D& out) const
{
    double inv[3][3];
    if (inverse(m, inv) != 0)
        return 2104;
    out = inv * (p - t);
    return 0;
}

long KvFS::DoInverseToVector(Kv3D v, Kv3D& out) const
{
    double inv[3][3];
    if (inverse(m, inv) != 0)
        return 2104;
    out = inv * v;
    return 0;
}

double KvFS::GetRotation(FLIP_TYPE* flip) const
{
    const double angle = std::atan2(m[1][0], m[1][1]);
    if (!flip)
        return angle;
    if (m[0][0] * m[1][1] - m[0][1] * m[1][0] > 0) {
        *flip = FLIP_NONE;
        return angle;
    }
    if (std::fabs(angle) > 1.5707963267949) {
        *flip = FLIP_Y;
        return angle > 0 ? 3.1415926535898 - angle : -angle - 3.1415926535898;
    }
    *flip = FLIP_X;
    return -angle;
}

double KvFS::GetXScale() const
{
    Kv3D image;
    DoToVector(Kv3D(1, 0, 0), image);
    return image.Norm();
}

double KvFS::GetYScale() const
{
    Kv3D image;
    DoToVector(Kv3D(0, 1, 0), image);
    return image.Norm();
}

bool KvFS::IsXY() const
{
    return m[2][0] == 0 && m[2][1] == 0 && m[0][2] == 0 && m[1][2] == 0 && m[2][2] == 1;
}

bool KvFS::IsRotated() const
{
    return m[1][0] != 0 || m[0][1] != 0;
}

Kv3Jz KvFS::GetMatrix() const
{
    Kv3Jz matrix;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            matrix(i, j) = m[i][j];
    return matrix;
}

bool KvFS::operator==(const KvFS& other) const
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (m[i][j] != other.m[i][j])
                return false;
    return t == other.t;
}

long inverse(const double m[3][3], double (&out)[3][3])
{
    const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    if (!(std::fabs(det) >= 1e-9))
        return 2104;
    const double inv[3][3] = {
        { c00 / det, (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det, (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det },
        { c01 / det, (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det, (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det },
        { c02 / det, (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det, (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det },
    };
    std::memcpy(out, inv, sizeof inv);
    return 0;
}

Kv3D operator*(const double (&m)[2][2], const Kv3D& p)
{
    return { m[0][0] * p.x + m[0][1] * p.y, m[1][0] * p.x + m[1][1] * p.y, p.z };
}

Kv3D operator*(const double (&m)[3][3], const Kv3D& p)
{
    return { m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z, m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
        m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z };
}

long Near3Pt(Kv3D* p, Kv3D* q, KvFS& out)
{
    for (int i = 0; i < 3; ++i) {
        if (p[i].z != 0 || q[i].z != 0)
            return -1;
    }
    const double a[3][3] = { { p[1].x - p[0].x, p[2].x - p[0].x, 0 }, { p[1].y - p[0].y, p[2].y - p[0].y, 0 },
        { 0, 0, 1 } };
    const double b[3][3] = { { q[1].x - q[0].x, q[2].x - q[0].x, 0 }, { q[1].y - q[0].y, q[2].y - q[0].y, 0 },
        { 0, 0, 1 } };
    double aInverse[3][3];
    double bInverse[3][3];
    if (inverse(a, aInverse) != 0 || inverse(b, bInverse) != 0)
        return -1;
    KvFS result;
    multiply(b, aInverse, result.m);
    result.t = q[0] - result.m * p[0];
    out = result;
    return 0;
}

long Orthogonal2Pt(Kv3D* p, Kv3D* q, KvFS& out)
{
    const auto coincide = [](const Kv3D& a, const Kv3D& b) {
        return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 && std::fabs(a.z - b.z) < 1e-6;
    };
    if (coincide(p[0], p[1]) || coincide(q[0], q[1]))
        return -1;
    Kv3D pEdge = p[1] - p[0];
    Kv3D qEdge = q[1] - q[0];
    Kv3D pTriangle[3] = { p[0], p[1], p[0] + pEdge.TurnLeft() };
    Kv3D qTriangle[3] = { q[0], q[1], q[0] + qEdge.TurnLeft() };
    return Near3Pt(pTriangle, qTriangle, out);
}
