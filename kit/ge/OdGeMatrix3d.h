#pragma once

#include "kit/ge/OdGePoint3d.h"

class OdGeScale3d;

// 4x4 transformation of space, row-major: entry[row][column]. Points are column vectors
// (x, y, z, 1), so the translation is the last column (entry[0..2][3]) and affine matrices have the
// bottom row (0, 0, 0, 1); a * b applies b first, then a. The sixteen values have the layout of the
// engine's own 4x4 matrix and may be copied across entry by entry.
class OdGeMatrix3d {
public:
    double entry[4][4];

    constexpr OdGeMatrix3d()
        : entry { { 1.0, 0.0, 0.0, 0.0 }, { 0.0, 1.0, 0.0, 0.0 }, { 0.0, 0.0, 1.0, 0.0 }, { 0.0, 0.0, 0.0, 1.0 } }
    {
    }

    static const OdGeMatrix3d kIdentity;

    OdGeMatrix3d& setToIdentity();
    // True when every entry differs by at most tol.equalVector().
    bool isEqualTo(const OdGeMatrix3d& m, const OdGeTol& tol = OdGeContext::gTol) const;
    bool operator==(const OdGeMatrix3d& m) const { return isEqualTo(m); }
    bool operator!=(const OdGeMatrix3d& m) const { return !isEqualTo(m); }

    OdGeMatrix3d operator*(const OdGeMatrix3d& m) const;
    OdGeMatrix3d& operator*=(const OdGeMatrix3d& m) { return postMultBy(m); }
    OdGeMatrix3d& preMultBy(const OdGeMatrix3d& left); // this = left * this
    OdGeMatrix3d& postMultBy(const OdGeMatrix3d& right); // this = this * right
    OdGeMatrix3d& setToProduct(const OdGeMatrix3d& a, const OdGeMatrix3d& b);

    // Determinant of the whole 4x4 matrix (for an affine matrix, that of its upper-left 3x3).
    double det() const;
    // The inverse; a singular matrix is reported through OdGeContext and gives the identity.
    OdGeMatrix3d inverse() const;
    OdGeMatrix3d& invert() { return *this = inverse(); }
    // False (out unchanged) when |det| <= tol.
    bool inverse(OdGeMatrix3d& out, double tol) const;
    OdGeMatrix3d transpose() const;
    // The largest length of the three axis columns.
    double scale() const;

    OdGeMatrix3d& setToTranslation(const OdGeVector3d& v);
    OdGeMatrix3d& setTranslation(const OdGeVector3d& v);
    OdGeVector3d translation() const { return OdGeVector3d(entry[0][3], entry[1][3], entry[2][3]); }
    // Counter-clockwise rotation about the axis (seen with the axis pointing at the viewer) through
    // center. A zero axis is reported and gives the identity.
    OdGeMatrix3d& setToRotation(
        double angle, const OdGeVector3d& axis, const OdGePoint3d& center = OdGePoint3d::kOrigin);
    OdGeMatrix3d& setToScaling(double scale, const OdGePoint3d& center = OdGePoint3d::kOrigin);
    OdGeMatrix3d& setToScaling(const OdGeScale3d& scale, const OdGePoint3d& center = OdGePoint3d::kOrigin);
    // Columns xAxis, yAxis, zAxis and origin: maps local coordinates of that system to world.
    OdGeMatrix3d& setCoordSystem(
        const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis, const OdGeVector3d& zAxis);
    void getCoordSystem(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis, OdGeVector3d& zAxis) const;
    OdGePoint3d getCsOrigin() const { return OdGePoint3d(entry[0][3], entry[1][3], entry[2][3]); }
    OdGeVector3d getCsXAxis() const { return OdGeVector3d(entry[0][0], entry[1][0], entry[2][0]); }
    OdGeVector3d getCsYAxis() const { return OdGeVector3d(entry[0][1], entry[1][1], entry[2][1]); }
    OdGeVector3d getCsZAxis() const { return OdGeVector3d(entry[0][2], entry[1][2], entry[2][2]); }
    // Object coordinate system of a normal by the arbitrary-axis rule of the drawing exchange
    // format: the plane's x axis is (0, 1, 0) x n when |n.x| and |n.y| are both below 1/64, else
    // (0, 0, 1) x n; y = n x x. planeToWorld maps plane coordinates to world coordinates,
    // worldToPlane back. A zero normal is reported and gives the identity.
    OdGeMatrix3d& setToPlaneToWorld(const OdGeVector3d& normal);
    OdGeMatrix3d& setToWorldToPlane(const OdGeVector3d& normal);

    static OdGeMatrix3d translation(const OdGeVector3d& v);
    static OdGeMatrix3d rotation(
        double angle, const OdGeVector3d& axis, const OdGePoint3d& center = OdGePoint3d::kOrigin);
    static OdGeMatrix3d scaling(double scale, const OdGePoint3d& center = OdGePoint3d::kOrigin);
    static OdGeMatrix3d scaling(const OdGeScale3d& scale, const OdGePoint3d& center = OdGePoint3d::kOrigin);
    static OdGeMatrix3d planeToWorld(const OdGeVector3d& normal);
    static OdGeMatrix3d worldToPlane(const OdGeVector3d& normal);
};

inline OdGePoint3d operator*(const OdGeMatrix3d& m, const OdGePoint3d& p)
{
    return OdGePoint3d(p).transformBy(m);
}
inline OdGeVector3d operator*(const OdGeMatrix3d& m, const OdGeVector3d& v)
{
    return OdGeVector3d(v).transformBy(m);
}
