/*
 * Arithmetic, angles and containment tests on three-component points and vectors, using fixed
 * absolute tolerances. Lengths come mostly from Norm, which turns tiny values into exact zero, so
 * Unitize, Pointdist and the box test inherit that cutoff. Signed tests go through Determinant,
 * whose default +Z normal makes them planar.
 */
#include "curvelib/Kv3D.h"
#include "curvelib/KvRandom.h"

#include <cmath>
#include <cstring>
#include <utility>

Kv3D& Kv3D::operator*=(double s)
{
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

Kv3D& Kv3D::operator/=(double s)
{
    return *this *= 1.0 / s;
}

Kv3D& Kv3D::operator+=(const Kv3D& b)
{
    x += b.x;
    y += b.y;
    z += b.z;
    return *this;
}

Kv3D& Kv3D::operator-=(const Kv3D& b)
{
    x -= b.x;
    y -= b.y;
    z -= b.z;
    return *this;
}

bool Kv3D::operator==(const Kv3D& b) const
{
    return std::fabs(x - b.x) < 1e-9 && std::fabs(y - b.y) < 1e-9 && std::fabs(z - b.z) < 1e-9;
}

double Kv3D::Norm() const
{
    const double squared = *this * *this;
    return squared < 1e-15 ? 0.0 : std::sqrt(squared);
}

long Kv3D::Unitize()
{
    const double length = Norm();
    // Norm already answers 0 below about 3.2e-8 (the root of 1e-15), so a vector of length 1e-8 is
    // refused here too.
    if (length <= 1e-9)
        return 2103;
    *this /= length;
    return 0;
}

Kv3D Kv3D::TurnLeft(const Kv3D* normal)
{
    // With the default normal, (x, y, z) becomes (-y, x, 0): z is lost.
    const Kv3D n = normal ? *normal : Kv3D(0, 0, 1);
    *this = n ^ *this;
    return *this;
}

void Kv3D::RandomTurnLeft()
{
    const double c = KvRandom::Next() / 2147483647.0 - 0.5;
    const double s = std::sqrt(1.0 - c * c);
    const double nx = x * c - y * s;
    const double ny = y * c + x * s;
    x = nx;
    y = ny;
}

long Kv3D::Pack(unsigned char*& cursor) const
{
    const double xyz[3] = { x, y, z };
    std::memcpy(cursor, xyz, sizeof xyz);
    cursor += sizeof xyz;
    return 0;
}

long Kv3D::Unpack(unsigned char*& cursor)
{
    double xyz[3];
    std::memcpy(xyz, cursor, sizeof xyz);
    cursor += sizeof xyz;
    x = xyz[0];
    y = xyz[1];
    z = xyz[2];
    return 0;
}

double Pointdist(const Kv3D& a, const Kv3D& b)
{
    return (b - a).Norm();
}

double Determinant(const Kv3D& a, const Kv3D& b, Kv3D* normal)
{
    const Kv3D n = normal ? *normal : Kv3D(0, 0, 1);
    return (a ^ b) * n;
}

double Determinant(const Kv3D& a, const Kv3D& b, const Kv3D& c)
{
    return a * (b ^ c);
}

long Angle(const Kv3D& a, const Kv3D& b, double& angle, Kv3D* normal)
{
    const double dot = a * b;
    // A supplied normal must have unit length, since its length scales the triple product but not
    // the dot and would skew the angle.
    const double triple = Determinant(a, b, normal);
    if (std::fabs(dot) <= 1e-9 && std::fabs(triple) <= 1e-9) {
        angle = 0.0;
        return 2103;
    }
    angle = std::atan2(triple, dot);
    return 0;
}

long CosAngle(const Kv3D& a, const Kv3D& b, double& cosine)
{
    const double aa = a * a;
    const double bb = b * b;
    if (aa < 1e-15 || bb < 1e-15)
        return 2103;
    const double lengths = std::sqrt(aa) * std::sqrt(bb);
    // Catches two short vectors that each pass the test above: lengths of 3e-5 give a product of
    // 9e-10.
    if (lengths <= 1e-9)
        return 2103;
    cosine = (a * b) / lengths;
    return 0;
}

bool Collinear(const Kv3D& p1, const Kv3D& p2, const Kv3D& p3, double tol)
{
    const Kv3D base = p2 - p1;
    const double length = base.Norm();
    if (length <= tol)
        return true;
    // The determinant is base length times the distance of p3 from the line, so scaling the
    // tolerance by length avoids a division.
    return std::fabs(Determinant(base, p3 - p1)) <= 2.0 * tol * length;
}

bool IntervalsOverlap(double a0, double a1, double b0, double b1)
{
    return !(a1 < b0 - 1e-6 || b1 + 1e-6 < a0);
}

int IsPointIn2DBox(const Kv3D& p, Kv3D* corners, double tol)
{
    Kv3D u = corners[0] - corners[1];
    Kv3D v = corners[2] - corners[1];
    const Kv3D d = p - corners[1];
    double r = u.Norm();
    double t = v.Norm();
    if (r < 1e-9 && t < 1e-9)
        return d.Norm() < tol ? 3 : 0;
    // At most one edge is zero here; the swap makes it v, so that u can be divided by its length.
    if (r < 1e-9) {
        std::swap(u, v);
        std::swap(r, t);
    }
    const Kv3D uHat = u / r;
    Kv3D vHat = uHat;
    // A box collapsed to a segment gets a perpendicular as its second axis, so tol still bounds
    // the sideways distance.
    if (t < 1e-9)
        vHat.TurnLeft();
    else
        vHat = v / t;
    const double along = d * uHat;
    if (along < -tol || along > r + tol)
        return 0;
    const double across = d * vHat;
    if (across < -tol || across > t + tol)
        return 0;
    // For edges of 10 and 4 with tol 0.1, along 10.05 and across 2 is near one side only and gives
    // 2.
    const bool nearU = along < tol || along > r - tol;
    const bool nearV = across < tol || across > t - tol;
    if (nearU && nearV)
        return 3;
    return nearU || nearV ? 2 : 1;
}

int IsPointInBox(const Kv3D& p, Kv3D* corners, double tol)
{
    return IsPointIn2DBox(p, corners, tol);
}
