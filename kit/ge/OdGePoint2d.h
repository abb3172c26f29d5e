#pragma once

#include "kit/ge/OdGeVector2d.h"

class OdGeMatrix2d;

// 2D point.
class OdGePoint2d {
public:
    double x = 0.0;
    double y = 0.0;

    constexpr OdGePoint2d() = default;
    constexpr OdGePoint2d(double xx, double yy)
        : x(xx)
        , y(yy)
    {
    }

    static const OdGePoint2d kOrigin;

    OdGePoint2d& set(double xx, double yy)
    {
        x = xx;
        y = yy;
        return *this;
    }

    double distanceTo(const OdGePoint2d& p) const;
    // True when the two points are at most tol.equalPoint() apart.
    bool isEqualTo(const OdGePoint2d& p, const OdGeTol& tol = OdGeContext::gTol) const;
    bool operator==(const OdGePoint2d& p) const { return isEqualTo(p); }
    bool operator!=(const OdGePoint2d& p) const { return !isEqualTo(p); }

    OdGePoint2d& transformBy(const OdGeMatrix2d& m);
    OdGeVector2d asVector() const { return OdGeVector2d(x, y); }

    OdGePoint2d operator+(const OdGeVector2d& v) const { return OdGePoint2d(x + v.x, y + v.y); }
    OdGePoint2d operator-(const OdGeVector2d& v) const { return OdGePoint2d(x - v.x, y - v.y); }
    OdGeVector2d operator-(const OdGePoint2d& p) const { return OdGeVector2d(x - p.x, y - p.y); }
    OdGePoint2d& operator+=(const OdGeVector2d& v) { return set(x + v.x, y + v.y); }
    OdGePoint2d& operator-=(const OdGeVector2d& v) { return set(x - v.x, y - v.y); }
};
