/*
 * Builds, combines and inverts 3x3 transformations of the plane. The setters for translation,
 * rotation, scaling and frames first reset the matrix to the identity, then write the entries they
 * need, and the static makers run them on a temporary. Products are computed into a separate
 * matrix before being assigned, so an operand can be the target itself. Inversion divides the
 * adjugate by the determinant.
 */
#include "kit/ge/OdGeMatrix2d.h"

#include <cmath>

// constinit guarantees constant initialization, so static initializers in other files can use this
// object whatever their order.
constinit const OdGeMatrix2d OdGeMatrix2d::kIdentity;

OdGeMatrix2d& OdGeMatrix2d::setToIdentity()
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            entry[r][c] = r == c ? 1.0 : 0.0;
    return *this;
}

bool OdGeMatrix2d::isEqualTo(const OdGeMatrix2d& m, const OdGeTol& tol) const
{
    // The negated comparison makes a NaN entry count as a difference.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (!(std::fabs(entry[r][c] - m.entry[r][c]) <= tol.equalVector()))
                return false;
    return true;
}

OdGeMatrix2d OdGeMatrix2d::operator*(const OdGeMatrix2d& m) const
{
    OdGeMatrix2d p;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.entry[r][c] = entry[r][0] * m.entry[0][c] + entry[r][1] * m.entry[1][c] + entry[r][2] * m.entry[2][c];
    return p;
}

OdGeMatrix2d& OdGeMatrix2d::preMultBy(const OdGeMatrix2d& left)
{
    return *this = left * *this;
}

OdGeMatrix2d& OdGeMatrix2d::postMultBy(const OdGeMatrix2d& right)
{
    return *this = *this * right;
}

OdGeMatrix2d& OdGeMatrix2d::setToProduct(const OdGeMatrix2d& a, const OdGeMatrix2d& b)
{
    return *this = a * b;
}

double OdGeMatrix2d::det() const
{
    const auto& e = entry;
    return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) - e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0])
        + e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}

bool OdGeMatrix2d::inverse(OdGeMatrix2d& out, double tol) const
{
    const double d = det();
    // A NaN determinant fails this test too. With tol 0 a tiny determinant such as 1e-12 is still
    // inverted.
    if (!(std::fabs(d) > tol))
        return false;
    const auto& e = entry;
    // Each entry is the cofactor of the mirrored position divided by d: scaling by 2 has d = 4 and
    // entry[0][0] = 2 / 4 = 0.5. Working in a local matrix lets out be this matrix.
    OdGeMatrix2d inv;
    inv.entry[0][0] = (e[1][1] * e[2][2] - e[1][2] * e[2][1]) / d;
    inv.entry[0][1] = (e[0][2] * e[2][1] - e[0][1] * e[2][2]) / d;
    inv.entry[0][2] = (e[0][1] * e[1][2] - e[0][2] * e[1][1]) / d;
    inv.entry[1][0] = (e[1][2] * e[2][0] - e[1][0] * e[2][2]) / d;
    inv.entry[1][1] = (e[0][0] * e[2][2] - e[0][2] * e[2][0]) / d;
    inv.entry[1][2] = (e[0][2] * e[1][0] - e[0][0] * e[1][2]) / d;
    inv.entry[2][0] = (e[1][0] * e[2][1] - e[1][1] * e[2][0]) / d;
    inv.entry[2][1] = (e[0][1] * e[2][0] - e[0][0] * e[2][1]) / d;
    inv.entry[2][2] = (e[0][0] * e[1][1] - e[0][1] * e[1][0]) / d;
    out = inv;
    return true;
}

OdGeMatrix2d OdGeMatrix2d::inverse() const
{
    OdGeMatrix2d inv;
    // A failed call leaves inv as constructed, which is the identity returned after the report.
    if (!inverse(inv, 0.0))
        OdGeContext::reportError(eDegenerateGeometry);
    return inv;
}

OdGeMatrix2d& OdGeMatrix2d::setToTranslation(const OdGeVector2d& v)
{
    setToIdentity();
    entry[0][2] = v.x;
    entry[1][2] = v.y;
    return *this;
}

OdGeMatrix2d& OdGeMatrix2d::setToRotation(double angle, const OdGePoint2d& center)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    setToIdentity();
    entry[0][0] = c;
    entry[0][1] = -s;
    entry[1][0] = s;
    entry[1][1] = c;
    // The translation is center - R center, which keeps the center fixed: a quarter turn about (1,
    // 0) gives (1, -1).
    entry[0][2] = center.x - c * center.x + s * center.y;
    entry[1][2] = center.y - s * center.x - c * center.y;
    return *this;
}

OdGeMatrix2d& OdGeMatrix2d::setToScaling(double scale, const OdGePoint2d& center)
{
    setToIdentity();
    entry[0][0] = scale;
    entry[1][1] = scale;
    // Scaling by 2 about (3, 0) needs a shift of -3, so that x = 3 maps to 6 - 3 = 3.
    entry[0][2] = center.x - scale * center.x;
    entry[1][2] = center.y - scale * center.y;
    return *this;
}

OdGeMatrix2d& OdGeMatrix2d::setCoordSystem(
    const OdGePoint2d& origin, const OdGeVector2d& xAxis, const OdGeVector2d& yAxis)
{
    setToIdentity();
    entry[0][0] = xAxis.x;
    entry[1][0] = xAxis.y;
    entry[0][1] = yAxis.x;
    entry[1][1] = yAxis.y;
    entry[0][2] = origin.x;
    entry[1][2] = origin.y;
    return *this;
}

// Reads the columns back without normalizing them, so a scaling by 2 yields axes of length 2.
void OdGeMatrix2d::getCoordSystem(OdGePoint2d& origin, OdGeVector2d& xAxis, OdGeVector2d& yAxis) const
{
    xAxis.set(entry[0][0], entry[1][0]);
    yAxis.set(entry[0][1], entry[1][1]);
    origin.set(entry[0][2], entry[1][2]);
}

OdGeMatrix2d OdGeMatrix2d::translation(const OdGeVector2d& v)
{
    return OdGeMatrix2d().setToTranslation(v);
}

OdGeMatrix2d OdGeMatrix2d::rotation(double angle, const OdGePoint2d& center)
{
    return OdGeMatrix2d().setToRotation(angle, center);
}

OdGeMatrix2d OdGeMatrix2d::scaling(double scale, const OdGePoint2d& center)
{
    return OdGeMatrix2d().setToScaling(scale, center);
}
