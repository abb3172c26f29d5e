#pragma once

#include "kit/ge/OdGeContext.h"

class OdGeMatrix3d;
class OdGeVector2d;

// 3D vector. Angles are radians.
class OdGeVector3d {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr OdGeVector3d() = default;
    constexpr OdGeVector3d(double xx, double yy, double zz)
        : x(xx)
        , y(yy)
        , z(zz)
    {
    }

    static const OdGeVector3d kIdentity; // (0, 0, 0)
    static const OdGeVector3d kXAxis;
    static const OdGeVector3d kYAxis;
    static const OdGeVector3d kZAxis;

    OdGeVector3d& set(double xx, double yy, double zz)
    {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }

    double length() const;
    double lengthSqrd() const { return x * x + y * y + z * z; }
    double dotProduct(const OdGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    OdGeVector3d crossProduct(const OdGeVector3d& v) const
    {
        return OdGeVector3d(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }
    // Unsigned angle between the two vectors, in [0, pi]; 0 when either is of zero length.
    double angleTo(const OdGeVector3d& v) const;
    // Angle from this vector to v measured counter-clockwise about reference (looking against it),
    // in [0, 2pi).
    double angleTo(const OdGeVector3d& v, const OdGeVector3d& reference) const;

    // The unit vector; the zero vector stays zero (its length is within tol.equalVector()).
    OdGeVector3d normal(const OdGeTol& tol = OdGeContext::gTol) const;
    OdGeVector3d& normalize(const OdGeTol& tol = OdGeContext::gTol);
    // Applies the linear part of the matrix (a vector has no position).
    OdGeVector3d& transformBy(const OdGeMatrix3d& m);
    OdGeVector2d convert2d() const;

    bool isZeroLength(const OdGeTol& tol = OdGeContext::gTol) const;
    bool isUnitLength(const OdGeTol& tol = OdGeContext::gTol) const;
    // True when the difference of the two vectors is at most tol.equalVector() long.
    bool isEqualTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const;
    // True when the two directions are the same or opposite within tol.equalVector() (as an angle).
    bool isParallelTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const;
    bool operator==(const OdGeVector3d& v) const { return isEqualTo(v); }
    bool operator!=(const OdGeVector3d& v) const { return !isEqualTo(v); }

    OdGeVector3d operator-() const { return OdGeVector3d(-x, -y, -z); }
    OdGeVector3d operator+(const OdGeVector3d& v) const { return OdGeVector3d(x + v.x, y + v.y, z + v.z); }
    OdGeVector3d operator-(const OdGeVector3d& v) const { return OdGeVector3d(x - v.x, y - v.y, z - v.z); }
    OdGeVector3d operator*(double s) const { return OdGeVector3d(x * s, y * s, z * s); }
    OdGeVector3d operator/(double s) const { return OdGeVector3d(x / s, y / s, z / s); }
    OdGeVector3d& operator+=(const OdGeVector3d& v) { return set(x + v.x, y + v.y, z + v.z); }
    OdGeVector3d& operator-=(const OdGeVector3d& v) { return set(x - v.x, y - v.y, z - v.z); }
    OdGeVector3d& operator*=(double s) { return set(x * s, y * s, z * s); }
    OdGeVector3d& operator/=(double s) { return set(x / s, y / s, z / s); }
};

inline OdGeVector3d operator*(double s, const OdGeVector3d& v)
{
    return v * s;
}
