/*
 * Vector operations on top of the general n-vector storage. Cross products, rotation and sums
 * convert to Kv3D through Point(), while dot products and magnitudes come from the base class.
 */
#include "curvelib/Kv3X.h"
#include "curvelib/KvFS.h"

#include <cmath>

Kv3X::Kv3X()
    : KvXianL(3, 0.0)
{
}

Kv3X::Kv3X(double x, double y, double z)
    : KvXianL(3, 0.0)
{
    values[0] = x;
    values[1] = y;
    values[2] = z;
}

Kv3X::Kv3X(const Kv3D& p)
    : Kv3X(p.x, p.y, p.z)
{
}

Kv3X Kv3X::operator^(const Kv3X& b) const
{
    return Kv3X(Point() ^ b.Point());
}

void Kv3X::operator-()
{
    for (int i = 0; i < 3; ++i)
        values[i] = -values[i];
}

Kv3X& Kv3X::RotatedBy(double angle, const Kv3X& axis)
{
    KvFS rotation;
    rotation.RotateAbout(angle, axis);
    Kv3D turned;
    rotation.DoToVector(Point(), turned);
    values[0] = turned.x;
    values[1] = turned.y;
    values[2] = turned.z;
    return *this;
}

double Kv3X::GetAngleTo(const Kv3X& b) const
{
    return std::acos((*this * b) / (Magnitude() * b.Magnitude()));
}

double Kv3X::GetAngleTo(const Kv3X& b, const Kv3X& ref) const
{
    const double cosine = (*this * b) / (Magnitude() * b.Magnitude());
    double angle;
    // Rounding can push the quotient of parallel vectors just past 1, where acos would give NaN.
    if (cosine > 1)
        angle = 0.0;
    else if (cosine < -1)
        angle = 3.1415926535898;
    else
        angle = std::acos(cosine);
    // From (1, 0, 0) to (0, -1, 0) with ref +Z, acos gives 1.5708 and the cross product points to
    // -Z, so the answer is 4.7124.
    if ((*this ^ b) * ref < 0)
        angle = 6.2831853071796 - angle;
    return angle;
}

double Kv3X::GetdistTo(const Kv3X& u) const
{
    const Kv3D a = Point();
    // Subtracts the projection on u, which is right only for a unit u.
    const Kv3D d = a - u.Point() * (a * u.Point());
    return std::sqrt(d * d);
}

Kv3D Kv3X::operator+(const Kv3D& p) const
{
    return Point() + p;
}

Kv3D Kv3X::operator-(const Kv3D& p) const
{
    return Point() - p;
}

Kv3D operator+(const Kv3D& p, const Kv3X& v)
{
    return p + v.Point();
}

Kv3D operator-(const Kv3D& p, const Kv3X& v)
{
    return p - v.Point();
}
