#pragma once

#include "geometry/kernel/KgeVector2d.h"

class KgeMatrix2d;

// A 2D position of the geometry kernel.
class KgePoint2d {
public:
    double x = 0.0;
    double y = 0.0;

    static const KgePoint2d kOrigin; // (0, 0)

    constexpr KgePoint2d() = default;
    constexpr KgePoint2d(double xx, double yy)
        : x(xx)
        , y(yy)
    {
    }

    KgePoint2d& set(double xx, double yy)
    {
        x = xx;
        y = yy;
        return *this;
    }

    KgePoint2d operator+(const KgeVector2d& v) const { return { x + v.x, y + v.y }; }
    KgePoint2d operator-(const KgeVector2d& v) const { return { x - v.x, y - v.y }; }
    KgeVector2d operator-(const KgePoint2d& p) const { return { x - p.x, y - p.y }; }
    KgePoint2d& operator+=(const KgeVector2d& v);
    KgePoint2d& operator-=(const KgeVector2d& v);
    KgeVector2d asVector() const { return { x, y }; }

    double distanceTo(const KgePoint2d& p) const { return (*this - p).length(); }

    // Counter-clockwise rotation about center.
    KgePoint2d& rotateBy(double angle, const KgePoint2d& center = kOrigin);
    KgePoint2d& scaleBy(double factor, const KgePoint2d& center = kOrigin);
    // Affine: the bottom row of the matrix is not used.
    KgePoint2d& transformBy(const KgeMatrix2d& m);
    KgePoint2d& setToProduct(const KgeMatrix2d& m, const KgePoint2d& p);

    // The distance is at most tol.equalPoint.
    bool isEqualTo(const KgePoint2d& p, const KgeTol& tol = KgeContext::gTol) const;
    bool operator==(const KgePoint2d& p) const { return isEqualTo(p, KgeContext::gTol); }
    bool operator!=(const KgePoint2d& p) const { return !isEqualTo(p, KgeContext::gTol); }
};

KgePoint2d operator*(const KgeMatrix2d& m, const KgePoint2d& p);
