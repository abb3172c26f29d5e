#pragma once

#include "kit/ge/OdGeContext.h"

class OdGeMatrix2d;

// 2D vector. Angles are radians, counter-clockwise.
class OdGeVector2d {
public:
    double x = 0.0;
    double y = 0.0;

    constexpr OdGeVector2d() = default;
    constexpr OdGeVector2d(double xx, double yy)
        : x(xx)
        , y(yy)
    {
    }

    static const OdGeVector2d kIdentity; // (0, 0)
    static const OdGeVector2d kXAxis;
    static const OdGeVector2d kYAxis;

    OdGeVector2d& set(double xx, double yy)
    {
        x = xx;
        y = yy;
        return *this;
    }

    double length() const;
    double lengthSqrd() const { return x * x + y * y; }
    double dotProduct(const OdGeVector2d& v) const { return x * v.x + y * v.y; }
    // The z component of the 3D cross product: positive when v lies counter-clockwise of this.
    double crossProduct(const OdGeVector2d& v) const { return x * v.y - y * v.x; }
    // Counter-clockwise angle from the x axis, in [0, 2pi); 0 for the zero vector.
    double angle() const;
    // Unsigned angle between the two vectors, in [0, pi]; 0 when either is of zero length.
    double angleTo(const OdGeVector2d& v) const;

    // The unit vector; the zero vector stays zero (its length is within tol.equalVector()).
    OdGeVector2d normal(const OdGeTol& tol = OdGeContext::gTol) const;
    OdGeVector2d& normalize(const OdGeTol& tol = OdGeContext::gTol);
    OdGeVector2d perpVector() const { return OdGeVector2d(-y, x); }
    OdGeVector2d& rotateBy(double angle);
    // Applies the linear part of the matrix (a vector has no position).
    OdGeVector2d& transformBy(const OdGeMatrix2d& m);

    bool isZeroLength(const OdGeTol& tol = OdGeContext::gTol) const;
    bool isUnitLength(const OdGeTol& tol = OdGeContext::gTol) const;
    // True when the difference of the two vectors is at most tol.equalVector() long.
    bool isEqualTo(const OdGeVector2d& v, const OdGeTol& tol = OdGeContext::gTol) const;
    bool operator==(const OdGeVector2d& v) const { return isEqualTo(v); }
    bool operator!=(const OdGeVector2d& v) const { return !isEqualTo(v); }

    OdGeVector2d operator-() const { return OdGeVector2d(-x, -y); }
    OdGeVector2d operator+(const OdGeVector2d& v) const { return OdGeVector2d(x + v.x, y + v.y); }
    OdGeVector2d operator-(const OdGeVector2d& v) const { return OdGeVector2d(x - v.x, y - v.y); }
    OdGeVector2d operator*(double s) const { return OdGeVector2d(x * s, y * s); }
    OdGeVector2d operator/(double s) const { return OdGeVector2d(x / s, y / s); }
    OdGeVector2d& operator+=(const OdGeVector2d& v) { return set(x + v.x, y + v.y); }
    OdGeVector2d& operator-=(const OdGeVector2d& v) { return set(x - v.x, y - v.y); }
    OdGeVector2d& operator*=(double s) { return set(x * s, y * s); }
    OdGeVector2d& operator/=(double s) { return set(x / s, y / s); }
};

inline OdGeVector2d operator*(double s, const OdGeVector2d& v)
{
    return v * s;
}
