#pragma once

#include "curvelib/Kv3D.h"
#include "curvelib/KvXianL.h"

// Three-component vector (x, y, z) of the library: directions, normals and axes. The n-vector's dot,
// norm and scaling operations apply unchanged.
class Kv3X : public KvXianL {
public:
    // (0, 0, 0).
    Kv3X();
    Kv3X(double x, double y, double z);
    explicit Kv3X(const Kv3D& p);
    Kv3X(const Kv3X& other) = default;
    Kv3X& operator=(const Kv3X& other) = default;

    double X() const { return values[0]; }
    double Y() const { return values[1]; }
    double Z() const { return values[2]; }
    Kv3D Point() const { return { values[0], values[1], values[2] }; }

    // Cross product.
    Kv3X operator^(const Kv3X& b) const;
    // Negates the components in place.
    void operator-();
    // Rotates in place by angle about the axis through the library's affine transform.
    Kv3X& RotatedBy(double angle, const Kv3X& axis);
    // The unsigned angle acos(a . b / (|a| |b|)), the cosine not clamped (NaN for a zero vector).
    double GetAngleTo(const Kv3X& b) const;
    // The angle from this vector to b in [0, 6.2831853071796), counter-clockwise seen against ref.
    double GetAngleTo(const Kv3X& b, const Kv3X& ref) const;
    // The length of the part perpendicular to the unit vector u.
    double GetdistTo(const Kv3X& u) const;
    Kv3D operator+(const Kv3D& p) const;
    // This vector minus the point, component-wise.
    Kv3D operator-(const Kv3D& p) const;
};

Kv3D operator+(const Kv3D& p, const Kv3X& v);
Kv3D operator-(const Kv3D& p, const Kv3X& v);
