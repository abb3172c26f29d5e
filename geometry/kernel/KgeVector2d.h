#pragma once

#include "geometry/kernel/Kge.h"
#include "geometry/kernel/KgeContext.h"

class KgeMatrix2d;

// A 2D direction or displacement of the geometry kernel. Every tolerance test takes a KgeTol;
// the comparison operators use KgeContext::gTol.
class KgeVector2d {
public:
    double x = 0.0;
    double y = 0.0;

    static const KgeVector2d kIdentity; // (0, 0)
    static const KgeVector2d kXAxis; // (1, 0)
    static const KgeVector2d kYAxis; // (0, 1)

    constexpr KgeVector2d() = default;
    constexpr KgeVector2d(double xx, double yy)
        : x(xx)
        , y(yy)
    {
    }

    KgeVector2d& set(double xx, double yy)
    {
        x = xx;
        y = yy;
        return *this;
    }

    KgeVector2d operator+(const KgeVector2d& v) const { return { x + v.x, y + v.y }; }
    KgeVector2d operator-(const KgeVector2d& v) const { return { x - v.x, y - v.y }; }
    KgeVector2d operator-() const { return { -x, -y }; }
    KgeVector2d operator*(double f) const { return { x * f, y * f }; }
    KgeVector2d operator/(double f) const { return { x / f, y / f }; }
    KgeVector2d& operator+=(const KgeVector2d& v);
    KgeVector2d& operator-=(const KgeVector2d& v);
    KgeVector2d& operator*=(double f);
    KgeVector2d& operator/=(double f);
    KgeVector2d& negate();

    double dotProduct(const KgeVector2d& v) const { return x * v.x + y * v.y; }
    // The z component of the 3D cross product: x * v.y - y * v.x.
    double crossProduct(const KgeVector2d& v) const { return x * v.y - y * v.x; }
    double lengthSqrd() const { return x * x + y * y; }
    // The Euclidean length; above a squared length of 1e300 computed without overflow.
    double length() const;

    KgeVector2d& rotateBy(double angle);
    // Reflection across the line whose normal is m.
    KgeVector2d& mirror(const KgeVector2d& m);

    // Counter-clockwise angle from the X axis in [0, 2pi); the zero vector answers 3pi/2.
    double angle() const;
    // Unsigned angle to v in [0, pi]; 0 when either vector is of length 1e-10 or less.
    double angleTo(const KgeVector2d& v) const;

    // The unit vector when the length exceeds tol.equalVector, else an unchanged copy.
    KgeVector2d normal(const KgeTol& tol = KgeContext::gTol) const;
    KgeVector2d& normalize(const KgeTol& tol = KgeContext::gTol);
    KgeVector2d& normalize(const KgeTol& tol, Kge::ErrorCondition& condition);
    // Divides by the length L and answers L when L > t; otherwise answers 0 and changes nothing.
    double normalizeGetLength(double t);

    bool isUnitLength(const KgeTol& tol = KgeContext::gTol) const;
    bool isZeroLength(const KgeTol& tol = KgeContext::gTol) const;
    // The length of the difference is at most tol.equalVector.
    bool isEqualTo(const KgeVector2d& v, const KgeTol& tol = KgeContext::gTol) const;
    bool operator==(const KgeVector2d& v) const { return isEqualTo(v, KgeContext::gTol); }
    bool operator!=(const KgeVector2d& v) const { return !isEqualTo(v, KgeContext::gTol); }

    bool isCodirectionalTo(const KgeVector2d& v, const KgeTol& tol = KgeContext::gTol) const;
    bool isCodirectionalTo(const KgeVector2d& v, const KgeTol& tol, Kge::ErrorCondition& condition) const;
    // Parallel in either sense; two zero vectors are parallel.
    bool isParallelTo(const KgeVector2d& v, const KgeTol& tol = KgeContext::gTol) const;
    bool isParallelTo(const KgeVector2d& v, const KgeTol& tol, Kge::ErrorCondition& condition) const;
    // The plain dot product is within tol.equalVector of 0.
    bool isPerpendicularTo(const KgeVector2d& v, const KgeTol& tol = KgeContext::gTol) const;
    bool isPerpendicularTo(const KgeVector2d& v, const KgeTol& tol, Kge::ErrorCondition& condition) const;

    // The translation matrix by this vector.
    operator KgeMatrix2d() const;
};

inline KgeVector2d operator*(double f, const KgeVector2d& v)
{
    return v * f;
}
// The linear part of the matrix applied to the vector (no translation).
KgeVector2d operator*(const KgeMatrix2d& m, const KgeVector2d& v);
