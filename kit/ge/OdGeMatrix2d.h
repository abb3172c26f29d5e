#pragma once

#include "kit/ge/OdGePoint2d.h"

// 3x3 transformation of the plane, row-major: entry[row][column]. Points are column vectors
// (x, y, 1), so the translation is the last column; a * b applies b first, then a.
class OdGeMatrix2d {
public:
    double entry[3][3];

    constexpr OdGeMatrix2d()
        : entry { { 1.0, 0.0, 0.0 }, { 0.0, 1.0, 0.0 }, { 0.0, 0.0, 1.0 } }
    {
    }

    static const OdGeMatrix2d kIdentity;

    OdGeMatrix2d& setToIdentity();
    // True when every entry differs by at most tol.equalVector().
    bool isEqualTo(const OdGeMatrix2d& m, const OdGeTol& tol = OdGeContext::gTol) const;
    bool operator==(const OdGeMatrix2d& m) const { return isEqualTo(m); }
    bool operator!=(const OdGeMatrix2d& m) const { return !isEqualTo(m); }

    OdGeMatrix2d operator*(const OdGeMatrix2d& m) const;
    OdGeMatrix2d& operator*=(const OdGeMatrix2d& m) { return postMultBy(m); }
    OdGeMatrix2d& preMultBy(const OdGeMatrix2d& left); // this = left * this
    OdGeMatrix2d& postMultBy(const OdGeMatrix2d& right); // this = this * right
    OdGeMatrix2d& setToProduct(const OdGeMatrix2d& a, const OdGeMatrix2d& b);

    double det() const;
    // The inverse; a singular matrix is reported through OdGeContext and gives the identity.
    OdGeMatrix2d inverse() const;
    OdGeMatrix2d& invert() { return *this = inverse(); }
    // False (out unchanged) when |det| <= tol.
    bool inverse(OdGeMatrix2d& out, double tol) const;

    OdGeMatrix2d& setToTranslation(const OdGeVector2d& v);
    OdGeMatrix2d& setToRotation(double angle, const OdGePoint2d& center = OdGePoint2d::kOrigin);
    OdGeMatrix2d& setToScaling(double scale, const OdGePoint2d& center = OdGePoint2d::kOrigin);
    // Maps (1, 0) to origin + xAxis, (0, 1) to origin + yAxis and the origin to origin.
    OdGeMatrix2d& setCoordSystem(const OdGePoint2d& origin, const OdGeVector2d& xAxis, const OdGeVector2d& yAxis);
    void getCoordSystem(OdGePoint2d& origin, OdGeVector2d& xAxis, OdGeVector2d& yAxis) const;
    OdGeVector2d translation() const { return OdGeVector2d(entry[0][2], entry[1][2]); }

    static OdGeMatrix2d translation(const OdGeVector2d& v);
    // Counter-clockwise rotation about center.
    static OdGeMatrix2d rotation(double angle, const OdGePoint2d& center = OdGePoint2d::kOrigin);
    static OdGeMatrix2d scaling(double scale, const OdGePoint2d& center = OdGePoint2d::kOrigin);
};

inline OdGePoint2d operator*(const OdGeMatrix2d& m, const OdGePoint2d& p)
{
    return OdGePoint2d(p).transformBy(m);
}
inline OdGeVector2d operator*(const OdGeMatrix2d& m, const OdGeVector2d& v)
{
    return OdGeVector2d(v).transformBy(m);
}
