#pragma once

#include "kit/ge/OdGeVector3d.h"

class OdGeMatrix3d;
class OdGePoint2d;

// 3D point.
class OdGePoint3d {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr OdGePoint3d() = default;
    constexpr OdGePoint3d(double xx, double yy, double zz)
        : x(xx)
        , y(yy)
        , z(zz)
    {
    }

    static const OdGePoint3d kOrigin;

    OdGePoint3d& set(double xx, double yy, double zz)
    {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }

    double distanceTo(const OdGePoint3d& p) const;
    // True when the two points are at most tol.equalPoint() apart.
    bool isEqualTo(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const;
    bool operator==(const OdGePoint3d& p) const { return isEqualTo(p); }
    bool operator!=(const OdGePoint3d& p) const { return !isEqualTo(p); }

    OdGePoint3d& transformBy(const OdGeMatrix3d& m);
    OdGeVector3d asVector() const { return OdGeVector3d(x, y, z); }
    OdGePoint2d convert2d() const;

    OdGePoint3d operator+(const OdGeVector3d& v) const { return OdGePoint3d(x + v.x, y + v.y, z + v.z); }
    OdGePoint3d operator-(const OdGeVector3d& v) const { return OdGePoint3d(x - v.x, y - v.y, z - v.z); }
    OdGeVector3d operator-(const OdGePoint3d& p) const { return OdGeVector3d(x - p.x, y - p.y, z - p.z); }
    OdGePoint3d& operator+=(const OdGeVector3d& v) { return set(x + v.x, y + v.y, z + v.z); }
    OdGePoint3d& operator-=(const OdGeVector3d& v) { return set(x - v.x, y - v.y, z - v.z); }
};
