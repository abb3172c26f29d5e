#pragma once

#include "geometry/kernel/KgeContext.h"
#include "geometry/kernel/KgePoint2d.h"
#include "geometry/kernel/KgeVector2d.h"

class KgeLine;

// A 3x3 transformation of the plane, row-major: entry[row][column]. Points are columns (x, y, 1),
// vectors (x, y, 0); the translation is the last column and a * b applies b first. Every product
// is computed in full, and an operand may be the matrix itself.
class KgeMatrix2d {
public:
    double entry[3][3];

    static const KgeMatrix2d kIdentity;

    constexpr KgeMatrix2d()
        : entry { { 1.0, 0.0, 0.0 }, { 0.0, 1.0, 0.0 }, { 0.0, 0.0, 1.0 } }
    {
    }

    KgeMatrix2d& setToIdentity();

    KgeMatrix2d operator*(const KgeMatrix2d& m) const;
    KgeMatrix2d& operator*=(const KgeMatrix2d& m);
    KgeMatrix2d& preMultBy(const KgeMatrix2d& m);
    KgeMatrix2d& postMultBy(const KgeMatrix2d& m);
    KgeMatrix2d& setToProduct(const KgeMatrix2d& a, const KgeMatrix2d& b);

    // The affine inverse; a matrix whose 2x2 block has |det| <= 1e-100 becomes the identity.
    KgeMatrix2d& invert();
    KgeMatrix2d inverse() const;

    // Every entry within tol.equalVector.
    bool isEqualTo(const KgeMatrix2d& m, const KgeTol& tol = KgeContext::gTol) const;
    bool operator==(const KgeMatrix2d& m) const { return isEqualTo(m, KgeContext::gTol); }
    bool operator!=(const KgeMatrix2d& m) const { return !isEqualTo(m, KgeContext::gTol); }

    // Determinant of the 2x2 block.
    double det() const;

    KgeMatrix2d& setTranslation(const KgeVector2d& v);
    KgeVector2d translation() const;

    KgeMatrix2d& setToTranslation(const KgeVector2d& v);
    KgeMatrix2d& setToRotation(double angle, const KgePoint2d& center = KgePoint2d::kOrigin);
    KgeMatrix2d& setToScaling(double factor, const KgePoint2d& center = KgePoint2d::kOrigin);
    // Reflection through a point.
    KgeMatrix2d& setToMirroring(const KgePoint2d& point);
    // Reflection in a line.
    KgeMatrix2d& setToMirroring(const KgeLine& line);
    // Maps coordinates in the first system to the point with the same coordinates in the second.
    KgeMatrix2d& setToAlignCoordSys(const KgePoint2d& fromOrigin, const KgeVector2d& fromXAxis,
        const KgeVector2d& fromYAxis, const KgePoint2d& toOrigin, const KgeVector2d& toXAxis,
        const KgeVector2d& toYAxis);

    static KgeMatrix2d translation(const KgeVector2d& v);
    static KgeMatrix2d rotation(double angle, const KgePoint2d& center = KgePoint2d::kOrigin);
    static KgeMatrix2d scaling(double factor, const KgePoint2d& center = KgePoint2d::kOrigin);
    static KgeMatrix2d mirroring(const KgePoint2d& point);
    static KgeMatrix2d mirroring(const KgeLine& line);
    static KgeMatrix2d alignCoordSys(const KgePoint2d& fromOrigin, const KgeVector2d& fromXAxis,
        const KgeVector2d& fromYAxis, const KgePoint2d& toOrigin, const KgeVector2d& toXAxis,
        const KgeVector2d& toYAxis);

    KgeMatrix2d& setCoordSystem(const KgePoint2d& origin, const KgeVector2d& xAxis, const KgeVector2d& yAxis);
    void getCoordSystem(KgePoint2d& origin, KgeVector2d& xAxis, KgeVector2d& yAxis) const;

    // The larger length of the two columns.
    double scale() const;
    KgeMatrix2d& transposeIt();
    KgeMatrix2d transpose() const;

    // |det| <= tol.equalPoint.
    bool isSingular(const KgeTol& tol = KgeContext::gTol) const;
    bool isScaledOrtho(const KgeTol& tol = KgeContext::gTol) const;
    bool isUniScaledOrtho(const KgeTol& tol = KgeContext::gTol) const;
    // A rotation, possibly mirrored, times a uniform scale. When the columns are non-zero and
    // perpendicular it writes scale (the larger column length), angle (of the first column), isMirror
    // (det < 0) and reflex (the unit direction of the mirror line, the zero vector without a mirror),
    // and answers whether the column lengths agree within 1e-10.
    bool isConformal(double& scale, double& angle, bool& isMirror, KgeVector2d& reflex) const;
};
