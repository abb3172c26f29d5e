#pragma once

#include "geometry/kernel/KgeVector3d.h"

class KgeMatrix3d;
class KgePlanar;
class KgePlane;
class KgePoint2d;

// A 3D position of the geometry kernel. Its transforms are projective: they divide by the result
// of the matrix's bottom row.
class KgePoint3d {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    static const KgePoint3d kOrigin; // (0, 0, 0)

    constexpr KgePoint3d() = default;
    constexpr KgePoint3d(double xx, double yy, double zz)
        : x(xx)
        , y(yy)
        , z(zz)
    {
    }
    // origin + p.x u + p.y v with the origin and the (unnormalised) axes of the planar entity.
    KgePoint3d(const KgePlanar& planar, const KgePoint2d& p);

    KgePoint3d& set(double xx, double yy, double zz)
    {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }
    KgePoint3d& set(const KgePlanar& planar, const KgePoint2d& p);

    KgePoint3d operator+(const KgeVector3d& v) const { return { x + v.x, y + v.y, z + v.z }; }
    KgePoint3d operator-(const KgeVector3d& v) const { return { x - v.x, y - v.y, z - v.z }; }
    KgeVector3d operator-(const KgePoint3d& p) const { return { x - p.x, y - p.y, z - p.z }; }
    KgePoint3d& operator+=(const KgeVector3d& v);
    KgePoint3d& operator-=(const KgeVector3d& v);
    KgeVector3d asVector() const { return { x, y, z }; }

    double distanceTo(const KgePoint3d& p) const { return (*this - p).length(); }

    // Projective: each affine result is divided by w = m30 x + m31 y + m32 z + m33. A w of
    // magnitude below 1e-300 is not divided by; the affine result is kept.
    KgePoint3d& transformBy(const KgeMatrix3d& m);
    KgePoint3d& setToProduct(const KgeMatrix3d& m, const KgePoint3d& p);
    // Right-handed rotation about the axis through center.
    KgePoint3d& rotateBy(double angle, const KgeVector3d& axis, const KgePoint3d& center = kOrigin);
    KgePoint3d& scaleBy(double factor, const KgePoint3d& center = kOrigin);
    KgePoint3d& swapWithPoint(KgePoint3d& other);

    // The point expressed in the planar entity's origin and (unnormalised) axes.
    KgePoint2d convert2d(const KgePlanar& planar) const;
    // Where the line through this point along direction meets the plane; (0, 0, 0) when the
    // direction is parallel to the plane.
    KgePoint3d project(const KgePlane& plane, const KgeVector3d& direction) const;

    // The squared distance is at most tol.equalPoint squared.
    bool isEqualTo(const KgePoint3d& p, const KgeTol& tol = KgeContext::gTol) const;
    bool operator==(const KgePoint3d& p) const { return isEqualTo(p, KgeContext::gTol); }
    bool operator!=(const KgePoint3d& p) const { return !isEqualTo(p, KgeContext::gTol); }
};

KgePoint3d operator*(const KgeMatrix3d& m, const KgePoint3d& p);
