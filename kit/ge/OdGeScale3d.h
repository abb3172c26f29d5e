#pragma once

#include "kit/ge/OdGeContext.h"

// Scale factors along x, y and z.
class OdGeScale3d {
public:
    double sx = 1.0;
    double sy = 1.0;
    double sz = 1.0;

    constexpr OdGeScale3d() = default;
    constexpr explicit OdGeScale3d(double factor)
        : sx(factor)
        , sy(factor)
        , sz(factor)
    {
    }
    constexpr OdGeScale3d(double x, double y, double z)
        : sx(x)
        , sy(y)
        , sz(z)
    {
    }

    static const OdGeScale3d kIdentity;

    OdGeScale3d& set(double x, double y, double z)
    {
        sx = x;
        sy = y;
        sz = z;
        return *this;
    }

    // True when every factor differs by at most tol.equalVector().
    bool isEqualTo(const OdGeScale3d& s, const OdGeTol& tol = OdGeContext::gTol) const;
    bool operator==(const OdGeScale3d& s) const { return isEqualTo(s); }
    bool operator!=(const OdGeScale3d& s) const { return !isEqualTo(s); }

    OdGeScale3d operator*(double f) const { return OdGeScale3d(sx * f, sy * f, sz * f); }
    OdGeScale3d operator*(const OdGeScale3d& s) const { return OdGeScale3d(sx * s.sx, sy * s.sy, sz * s.sz); }
    OdGeScale3d& operator*=(double f) { return set(sx * f, sy * f, sz * f); }
    OdGeScale3d& operator*=(const OdGeScale3d& s) { return set(sx * s.sx, sy * s.sy, sz * s.sz); }
};

inline OdGeScale3d operator*(double f, const OdGeScale3d& s)
{
    return s * f;
}
