#pragma once

#include "geometry/kernel/Kge.h"
#include "geometry/kernel/KgeContext.h"

class KgeMatrix3d;
class KgePlanar;
class KgeVector2d;

// A 3D direction or displacement of the geometry kernel. Every tolerance test takes a KgeTol;
// the comparison operators use KgeContext::gTol.
class KgeVector3d {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    static const KgeVector3d kIdentity; // (0, 0, 0)
    static const KgeVector3d kXAxis; // (1, 0, 0)
    static const KgeVector3d kYAxis; // (0, 1, 0)
    static const KgeVector3d kZAxis; // (0, 0, 1)

    constexpr KgeVector3d() = default;
    constexpr KgeVector3d(double xx, double yy, double zz)
        : x(xx)
        , y(yy)
        , z(zz)
    {
    }
    // w.x u + w.y v with the (unnormalised) axes of the planar entity.
    KgeVector3d(const KgePlanar& planar, const KgeVector2d& w);

    KgeVector3d& set(double xx, double yy, double zz)
    {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }
    KgeVector3d& set(const KgePlanar& planar, const KgeVector2d& w);

    KgeVector3d operator+(const KgeVector3d& v) const { return { x + v.x, y + v.y, z + v.z }; }
    KgeVector3d operator-(const KgeVector3d& v) const { return { x - v.x, y - v.y, z - v.z }; }
    KgeVector3d operator-() const { return { -x, -y, -z }; }
    KgeVector3d operator*(double f) const { return { x * f, y * f, z * f }; }
    KgeVector3d operator/(double f) const { return { x / f, y / f, z / f }; }
    KgeVector3d& operator+=(const KgeVector3d& v);
    KgeVector3d& operator-=(const KgeVector3d& v);
    KgeVector3d& operator*=(double f);
    KgeVector3d& operator/=(double f);
    KgeVector3d& negate();

    double dotProduct(const KgeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    KgeVector3d crossProduct(const KgeVector3d& v) const
    {
        return { y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x };
    }
    double lengthSqrd() const { return x * x + y * y + z * z; }
    // The Euclidean length; above a squared length of 1e300 computed without overflow.
    double length() const;
    // Divides by the length when it exceeds 1e-300, then multiplies by len.
    KgeVector3d& setLength(double len);

    // The upper-left 3x3 of the matrix only: no translation, no projective division.
    KgeVector3d& transformBy(const KgeMatrix3d& m);
    KgeVector3d& setToProduct(const KgeMatrix3d& m, const KgeVector3d& v);
    // Right-handed rotation about the axis (through the origin).
    KgeVector3d& rotateBy(double angle, const KgeVector3d& axis);
    // Reflection across the plane with normal n.
    KgeVector3d& mirror(const KgeVector3d& n);

    // A unit vector perpendicular to this one, from KgeContext::gOrthoVector.
    KgeVector3d perpVector() const;

    // Unsigned angle in [0, pi]; 0 when either vector is of length 1e-10 or less.
    double angleTo(const KgeVector3d& v) const;
    // Counter-clockwise angle about reference, in [0, 2pi).
    double angleTo(const KgeVector3d& v, const KgeVector3d& reference) const;
    // The 2D angle of the vector expressed in the planar entity's unit axes.
    double angleOnPlane(const KgePlanar& planar) const;
    // The vector expressed in the planar entity's unit axes.
    KgeVector2d convert2d(const KgePlanar& planar) const;

    KgeVector3d normal(const KgeTol& tol = KgeContext::gTol) const;
    KgeVector3d& normalize(const KgeTol& tol = KgeContext::gTol);
    KgeVector3d& normalize(const KgeTol& tol, Kge::ErrorCondition& condition);
    double normalizeGetLength(double t);

    bool isUnitLength(const KgeTol& tol = KgeContext::gTol) const;
    bool isZeroLength(const KgeTol& tol = KgeContext::gTol) const;
    // Every component differs by at most tol.equalVector.
    bool isEqualTo(const KgeVector3d& v, const KgeTol& tol = KgeContext::gTol) const;
    bool operator==(const KgeVector3d& v) const { return isEqualTo(v, KgeContext::gTol); }
    bool operator!=(const KgeVector3d& v) const { return !isEqualTo(v, KgeContext::gTol); }

    bool isParallelTo(const KgeVector3d& v, const KgeTol& tol = KgeContext::gTol) const;
    bool isParallelTo(const KgeVector3d& v, const KgeTol& tol, Kge::ErrorCondition& condition) const;
    bool isCodirectionalTo(const KgeVector3d& v, const KgeTol& tol = KgeContext::gTol) const;
    bool isCodirectionalTo(const KgeVector3d& v, const KgeTol& tol, Kge::ErrorCondition& condition) const;
    // A zero-length vector counts as perpendicular to everything.
    bool isPerpendicularTo(const KgeVector3d& v, const KgeTol& tol = KgeContext::gTol) const;
    bool isPerpendicularTo(const KgeVector3d& v, const KgeTol& tol, Kge::ErrorCondition& condition) const;

    // The component of this vector in the plane with normal n.
    KgeVector3d orthoProject(const KgeVector3d& n) const;
    KgeVector3d orthoProject(const KgeVector3d& n, const KgeTol& tol, Kge::ErrorCondition& condition) const;
    // This vector moved along direction into the plane through the origin with normal n;
    // (0, 0, 0) when the direction is parallel to that plane.
    KgeVector3d project(const KgeVector3d& n, const KgeVector3d& direction) const;
    KgeVector3d project(
        const KgeVector3d& n, const KgeVector3d& direction, const KgeTol& tol, Kge::ErrorCondition& condition) const;

    // Index (0, 1, 2) of the component of largest absolute value; ties go to the later index.
    int largestElement() const;

    // The translation matrix by this vector.
    operator KgeMatrix3d() const;

    // The parallel (parallel true) or codirectional test on a and b, which it normalises in place.
    static bool testParallelCoDir(
        KgeVector3d& a, KgeVector3d& b, const KgeTol& tol, bool parallel, Kge::ErrorCondition& condition);
};

inline KgeVector3d operator*(double f, const KgeVector3d& v)
{
    return v * f;
}
KgeVector3d operator*(const KgeMatrix3d& m, const KgeVector3d& v);
