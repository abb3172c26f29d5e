#pragma once

#include "geometry/kernel/KgeContext.h"
#include "geometry/kernel/KgePoint3d.h"
#include "geometry/kernel/KgeVector3d.h"

class KgeLine3d;
class KgeMatrix2d;
class KgePlane;
class KgePlanar;
struct KgeScale3d;

// A 4x4 transformation of space, row-major: entry[row][column]. Points are columns (x, y, z, 1)
// and are divided by the bottom row's result; vectors use the upper-left 3x3 only. The translation
// is the last column and a * b applies b first. Every product is computed in full, and an operand
// may be the matrix itself. "Columns" below are the first three columns of the 3x3 block.
class KgeMatrix3d {
public:
    double entry[4][4];

    static const KgeMatrix3d kIdentity;

    constexpr KgeMatrix3d()
        : entry { { 1.0, 0.0, 0.0, 0.0 }, { 0.0, 1.0, 0.0, 0.0 }, { 0.0, 0.0, 1.0, 0.0 }, { 0.0, 0.0, 0.0, 1.0 } }
    {
    }

    KgeMatrix3d& setToIdentity();

    KgeMatrix3d operator*(const KgeMatrix3d& m) const;
    KgeMatrix3d& operator*=(const KgeMatrix3d& m);
    KgeMatrix3d& preMultBy(const KgeMatrix3d& m);
    KgeMatrix3d& postMultBy(const KgeMatrix3d& m);
    KgeMatrix3d& setToProduct(const KgeMatrix3d& a, const KgeMatrix3d& b);

    // The affine inverse into the first three rows of result (its bottom row is not written), unless
    // |det| < tol: then false and result untouched.
    bool inverse(KgeMatrix3d& result, double tol) const;
    // The affine inverse; the identity when |det| < 1e-300 (or < tol.equalPoint).
    KgeMatrix3d inverse() const;
    KgeMatrix3d inverse(const KgeTol& tol) const;
    KgeMatrix3d& invert();

    bool isEqualTo(const KgeMatrix3d& m, const KgeTol& tol = KgeContext::gTol) const;
    bool operator==(const KgeMatrix3d& m) const { return isEqualTo(m, KgeContext::gTol); }
    bool operator!=(const KgeMatrix3d& m) const { return !isEqualTo(m, KgeContext::gTol); }

    // Determinant of the 3x3 block.
    double det() const;

    KgeMatrix3d& setTranslation(const KgeVector3d& v);
    KgeVector3d translation() const;

    KgeMatrix3d& setToTranslation(const KgeVector3d& v);
    KgeMatrix3d& setToScaling(double factor, const KgePoint3d& center = KgePoint3d::kOrigin);
    KgeMatrix3d& setToScaling(const KgeScale3d& scale, const KgePoint3d& center = KgePoint3d::kOrigin);
    // Right-handed rotation about the axis through center; the identity for |angle| < 1e-10 or > 1e10.
    KgeMatrix3d& setToRotation(double angle, const KgeVector3d& axis, const KgePoint3d& center = KgePoint3d::kOrigin);
    // Reflection through a point.
    KgeMatrix3d& setToMirroring(const KgePoint3d& point);
    // Half-turn about a line.
    KgeMatrix3d& setToMirroring(const KgeLine3d& line);
    // Reflection in a plane.
    KgeMatrix3d& setToMirroring(const KgePlane& plane);
    // Parallel projection onto the plane along direction; the identity for a direction parallel to
    // the plane.
    KgeMatrix3d& setToProjection(const KgePlane& plane, const KgeVector3d& direction);
    // Frame of the plane: its unit axes and unit normal as columns, its origin as translation.
    KgeMatrix3d& setToPlaneToWorld(const KgePlane& plane);
    // The arbitrary-axis frame of the normal (no translation).
    KgeMatrix3d& setToPlaneToWorld(const KgeVector3d& normal);
    KgeMatrix3d& setToWorldToPlane(const KgeVector3d& normal);
    KgeMatrix3d& setToWorldToPlane(const KgePlane& plane);
    // Maps coordinates in the first system to the point with the same coordinates in the second.
    KgeMatrix3d& setToAlignCoordSys(const KgePoint3d& fromOrigin, const KgeVector3d& fromXAxis,
        const KgeVector3d& fromYAxis, const KgeVector3d& fromZAxis, const KgePoint3d& toOrigin,
        const KgeVector3d& toXAxis, const KgeVector3d& toYAxis, const KgeVector3d& toZAxis);

    static KgeMatrix3d translation(const KgeVector3d& v);
    static KgeMatrix3d scaling(double factor, const KgePoint3d& center = KgePoint3d::kOrigin);
    static KgeMatrix3d scaling(const KgeScale3d& scale, const KgePoint3d& center = KgePoint3d::kOrigin);
    static KgeMatrix3d rotation(double angle, const KgeVector3d& axis, const KgePoint3d& center = KgePoint3d::kOrigin);
    static KgeMatrix3d mirroring(const KgePoint3d& point);
    static KgeMatrix3d mirroring(const KgeLine3d& line);
    static KgeMatrix3d mirroring(const KgePlane& plane);
    static KgeMatrix3d projection(const KgePlane& plane, const KgeVector3d& direction);
    static KgeMatrix3d planeToWorld(const KgePlane& plane);
    static KgeMatrix3d planeToWorld(const KgeVector3d& normal);
    static KgeMatrix3d worldToPlane(const KgeVector3d& normal);
    static KgeMatrix3d worldToPlane(const KgePlane& plane);
    static KgeMatrix3d alignCoordSys(const KgePoint3d& fromOrigin, const KgeVector3d& fromXAxis,
        const KgeVector3d& fromYAxis, const KgeVector3d& fromZAxis, const KgePoint3d& toOrigin,
        const KgeVector3d& toXAxis, const KgeVector3d& toYAxis, const KgeVector3d& toZAxis);

    KgeMatrix3d& setCoordSystem(
        const KgePoint3d& origin, const KgeVector3d& xAxis, const KgeVector3d& yAxis, const KgeVector3d& zAxis);
    void getCoordSystem(KgePoint3d& origin, KgeVector3d& xAxis, KgeVector3d& yAxis, KgeVector3d& zAxis) const;
    KgePoint3d getCsOrigin() const;
    KgeVector3d getCsXAxis() const;
    KgeVector3d getCsYAxis() const;
    KgeVector3d getCsZAxis() const;

    // The largest column length.
    double scale() const;
    // The largest absolute entry of the 3x3 block.
    double norm() const;
    KgeMatrix3d& transposeIt();
    KgeMatrix3d transpose() const;

    // A zero column, two parallel columns, or three coplanar ones.
    bool isSingular(const KgeTol& tol = KgeContext::gTol) const;
    bool isScaledOrtho(const KgeTol& tol = KgeContext::gTol) const;
    bool isUniScaledOrtho(const KgeTol& tol = KgeContext::gTol) const;
    // An entry of the bottom row other than the last lies outside [-equalVector, equalVector].
    bool isPerspective(const KgeTol& tol = KgeContext::gTol) const;
    // Sets every entry of magnitude up to tol.equalPoint to 0.
    KgeMatrix3d& validateZero(const KgeTol& tol = KgeContext::gTol);

    // The 2D transformation that this matrix induces between two object coordinate systems: the
    // system of normal and elevation before, and after (both written back).
    KgeMatrix2d convertToLocal(KgeVector3d& normal, double& elevation) const;
};
