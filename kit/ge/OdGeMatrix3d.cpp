/*
 * Builds, combines and inverts 4x4 transformations of space, with the translation in the last
 * column. The setters for translation, rotation, scaling and frames start from the identity, fill
 * the upper 3x3 part where needed and finish with setTranslation(). Determinant and inverse share
 * one set of 2x2 minors, so both rest on the same value. The plane transformations derive a
 * repeatable frame from a normal alone. A zero normal or rotation axis is reported and leaves the
 * identity.
 */
#include "kit/ge/OdGeMatrix3d.h"

#include "kit/ge/OdGeScale3d.h"

#include <cmath>

constinit const OdGeMatrix3d OdGeMatrix3d::kIdentity;

OdGeMatrix3d& OdGeMatrix3d::setToIdentity()
{
    return *this = OdGeMatrix3d();
}

bool OdGeMatrix3d::isEqualTo(const OdGeMatrix3d& m, const OdGeTol& tol) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!(std::fabs(entry[r][c] - m.entry[r][c]) <= tol.equalVector()))
                return false;
    return true;
}

OdGeMatrix3d OdGeMatrix3d::operator*(const OdGeMatrix3d& m) const
{
    // The result is built apart from both operands, so preMultBy() and postMultBy() can assign it
    // over one of them.
    OdGeMatrix3d p;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            p.entry[r][c] = entry[r][0] * m.entry[0][c] + entry[r][1] * m.entry[1][c] + entry[r][2] * m.entry[2][c]
                + entry[r][3] * m.entry[3][c];
    return p;
}

OdGeMatrix3d& OdGeMatrix3d::preMultBy(const OdGeMatrix3d& left)
{
    return *this = left * *this;
}

OdGeMatrix3d& OdGeMatrix3d::postMultBy(const OdGeMatrix3d& right)
{
    return *this = *this * right;
}

OdGeMatrix3d& OdGeMatrix3d::setToProduct(const OdGeMatrix3d& a, const OdGeMatrix3d& b)
{
    return *this = a * b;
}

namespace {
// The 2x2 minors of the top two rows (s) and of the bottom two rows (c) that the Laplace expansion of
// a 4x4 determinant and its adjugate are built from.
struct Minors {
    // Indices 0 to 5 stand for the column pairs 01, 02, 03, 12, 13, 23, in s and c alike.
    double s[6];
    double c[6];
    double det;
};

Minors minorsOf(const double (&a)[4][4])
{
    Minors m;
    m.s[0] = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    m.s[1] = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    m.s[2] = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    m.s[3] = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    m.s[4] = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    m.s[5] = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    m.c[5] = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    m.c[4] = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    m.c[3] = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    m.c[2] = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    m.c[1] = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    m.c[0] = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    // Each s is multiplied by the c of the two other columns, hence indices adding up to 5.
    // Scaling by (2, 3, 4) gives s[0] = 6, c[5] = 4 and det = 24.
    m.det = m.s[0] * m.c[5] - m.s[1] * m.c[4] + m.s[2] * m.c[3] + m.s[3] * m.c[2] - m.s[4] * m.c[1] + m.s[5] * m.c[0];
    return m;
}
} // namespace

double OdGeMatrix3d::det() const
{
    return minorsOf(entry).det;
}

bool OdGeMatrix3d::inverse(OdGeMatrix3d& out, double tol) const
{
    const Minors m = minorsOf(entry);
    if (!(std::fabs(m.det) > tol))
        return false;
    const auto& a = entry;
    const double* s = m.s;
    const double* c = m.c;
    const double k = 1.0 / m.det;
    OdGeMatrix3d b;
    // The first two columns of the inverse use the bottom minors, the last two the top ones.
    // Scaling by (2, 3, 4) gives entry[0][0] = 3 * 4 / 24 = 0.5.
    b.entry[0][0] = (a[1][1] * c[5] - a[1][2] * c[4] + a[1][3] * c[3]) * k;
    b.entry[0][1] = (-a[0][1] * c[5] + a[0][2] * c[4] - a[0][3] * c[3]) * k;
    b.entry[0][2] = (a[3][1] * s[5] - a[3][2] * s[4] + a[3][3] * s[3]) * k;
    b.entry[0][3] = (-a[2][1] * s[5] + a[2][2] * s[4] - a[2][3] * s[3]) * k;
    b.entry[1][0] = (-a[1][0] * c[5] + a[1][2] * c[2] - a[1][3] * c[1]) * k;
    b.entry[1][1] = (a[0][0] * c[5] - a[0][2] * c[2] + a[0][3] * c[1]) * k;
    b.entry[1][2] = (-a[3][0] * s[5] + a[3][2] * s[2] - a[3][3] * s[1]) * k;
    b.entry[1][3] = (a[2][0] * s[5] - a[2][2] * s[2] + a[2][3] * s[1]) * k;
    b.entry[2][0] = (a[1][0] * c[4] - a[1][1] * c[2] + a[1][3] * c[0]) * k;
    b.entry[2][1] = (-a[0][0] * c[4] + a[0][1] * c[2] - a[0][3] * c[0]) * k;
    b.entry[2][2] = (a[3][0] * s[4] - a[3][1] * s[2] + a[3][3] * s[0]) * k;
    b.entry[2][3] = (-a[2][0] * s[4] + a[2][1] * s[2] - a[2][3] * s[0]) * k;
    b.entry[3][0] = (-a[1][0] * c[3] + a[1][1] * c[1] - a[1][2] * c[0]) * k;
    b.entry[3][1] = (a[0][0] * c[3] - a[0][1] * c[1] + a[0][2] * c[0]) * k;
    b.entry[3][2] = (-a[3][0] * s[3] + a[3][1] * s[1] - a[3][2] * s[0]) * k;
    b.entry[3][3] = (a[2][0] * s[3] - a[2][1] * s[1] + a[2][2] * s[0]) * k;
    // Assigned last because out may be this matrix, whose entries a still refers to.
    out = b;
    return true;
}

OdGeMatrix3d OdGeMatrix3d::inverse() const
{
    OdGeMatrix3d inv;
    // Tolerance 0 rejects just a zero or NaN determinant; inv then remains the identity it was
    // constructed as.
    if (!inverse(inv, 0.0))
        OdGeContext::reportError(eDegenerateGeometry);
    return inv;
}

OdGeMatrix3d OdGeMatrix3d::transpose() const
{
    OdGeMatrix3d t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.entry[r][c] = entry[c][r];
    return t;
}

double OdGeMatrix3d::scale() const
{
    // Compares squared column lengths and takes one root at the end. Scaling by (2, 3, 4) gives 4,
    // a mirroring factor of -5 counts as 5, and the translation has no influence.
    double largest = 0.0;
    for (int c = 0; c < 3; ++c) {
        const double sq = entry[0][c] * entry[0][c] + entry[1][c] * entry[1][c] + entry[2][c] * entry[2][c];
        if (sq > largest)
            largest = sq;
    }
    return std::sqrt(largest);
}

OdGeMatrix3d& OdGeMatrix3d::setToTranslation(const OdGeVector3d& v)
{
    setToIdentity();
    return setTranslation(v);
}

// Replaces the translation alone; unlike setToTranslation() it keeps the 3x3 part and the bottom
// row.
OdGeMatrix3d& OdGeMatrix3d::setTranslation(const OdGeVector3d& v)
{
    entry[0][3] = v.x;
    entry[1][3] = v.y;
    entry[2][3] = v.z;
    return *this;
}

OdGeMatrix3d& OdGeMatrix3d::setToRotation(double angle, const OdGeVector3d& axis, const OdGePoint3d& center)
{
    setToIdentity();
    // The formula below holds for a unit axis, so (0, 0, 5) is first reduced to (0, 0, 1).
    const OdGeVector3d k = axis.normal(OdGeContext::gZeroTol);
    if (k.isZeroLength(OdGeContext::gZeroTol)) {
        OdGeContext::reportError(eInvalidInput);
        return *this;
    }
    // Rodrigues: R = cos I + sin [k]x + (1 - cos) k k^T.
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double t = 1.0 - c;
    // A quarter turn about z has c = 0, s = 1 and t = 1, so entry[1][0] = 1 sends the x axis to
    // the y axis.
    entry[0][0] = c + t * k.x * k.x;
    entry[0][1] = t * k.x * k.y - s * k.z;
    entry[0][2] = t * k.x * k.z + s * k.y;
    entry[1][0] = t * k.x * k.y + s * k.z;
    entry[1][1] = c + t * k.y * k.y;
    entry[1][2] = t * k.y * k.z - s * k.x;
    entry[2][0] = t * k.x * k.z - s * k.y;
    entry[2][1] = t * k.y * k.z + s * k.x;
    entry[2][2] = c + t * k.z * k.z;
    // The center stays where it is: translation = center - R center.
    const OdGeVector3d rc = OdGeVector3d(center.x, center.y, center.z).transformBy(*this);
    // rc was computed while the translation was still zero. A quarter turn about z through (1, 0,
    // 0) has rc = (0, 1, 0) and so the translation (1, -1, 0).
    return setTranslation(OdGeVector3d(center.x - rc.x, center.y - rc.y, center.z - rc.z));
}

OdGeMatrix3d& OdGeMatrix3d::setToScaling(double scale, const OdGePoint3d& center)
{
    return setToScaling(OdGeScale3d(scale), center);
}

OdGeMatrix3d& OdGeMatrix3d::setToScaling(const OdGeScale3d& scale, const OdGePoint3d& center)
{
    setToIdentity();
    entry[0][0] = scale.sx;
    entry[1][1] = scale.sy;
    entry[2][2] = scale.sz;
    return setTranslation(
        OdGeVector3d(center.x - scale.sx * center.x, center.y - scale.sy * center.y, center.z - scale.sz * center.z));
}

// The axes become columns as given, neither normalized nor checked for right angles, so their
// lengths act as scale factors.
OdGeMatrix3d& OdGeMatrix3d::setCoordSystem(
    const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis, const OdGeVector3d& zAxis)
{
    setToIdentity();
    const OdGeVector3d* axes[3] = { &xAxis, &yAxis, &zAxis };
    for (int c = 0; c < 3; ++c) {
        entry[0][c] = axes[c]->x;
        entry[1][c] = axes[c]->y;
        entry[2][c] = axes[c]->z;
    }
    return setTranslation(origin.asVector());
}

void OdGeMatrix3d::getCoordSystem(
    OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis, OdGeVector3d& zAxis) const
{
    origin = getCsOrigin();
    xAxis = getCsXAxis();
    yAxis = getCsYAxis();
    zAxis = getCsZAxis();
}

OdGeMatrix3d& OdGeMatrix3d::setToPlaneToWorld(const OdGeVector3d& normal)
{
    setToIdentity();
    const OdGeVector3d n = normal.normal(OdGeContext::gZeroTol);
    if (n.isZeroLength(OdGeContext::gZeroTol)) {
        OdGeContext::reportError(eInvalidInput);
        return *this;
    }
    // Crossing z with a normal almost along z would give a nearly zero vector, so y takes over
    // when |n.x| and |n.y| are both below 0.015625. This is the arbitrary axis algorithm; changing
    // the limit would turn the frame of some normals and so change what their plane coordinates
    // mean.
    const double limit = 1.0 / 64.0;
    const OdGeVector3d& reference
        = (std::fabs(n.x) < limit && std::fabs(n.y) < limit) ? OdGeVector3d::kYAxis : OdGeVector3d::kZAxis;
    // Normal (0, 0, 1) picks y and gives the x axis (1, 0, 0); normal (1, 0, 0) picks z and gives
    // (0, 1, 0). The cross product is shorter than 1 unless n is perpendicular to the reference,
    // hence the normalizing.
    const OdGeVector3d xAxis = reference.crossProduct(n).normal(OdGeContext::gZeroTol);
    const OdGeVector3d yAxis = n.crossProduct(xAxis).normal(OdGeContext::gZeroTol);
    return setCoordSystem(OdGePoint3d::kOrigin, xAxis, yAxis, n);
}

// The frame also has to sit at the origin, because transposing would move a translation into the
// bottom row. A zero normal gives the identity, which is its own transpose.
OdGeMatrix3d& OdGeMatrix3d::setToWorldToPlane(const OdGeVector3d& normal)
{
    // The plane's frame is orthonormal, so its inverse is its transpose.
    return *this = OdGeMatrix3d().setToPlaneToWorld(normal).transpose();
}

OdGeMatrix3d OdGeMatrix3d::translation(const OdGeVector3d& v)
{
    return OdGeMatrix3d().setToTranslation(v);
}

OdGeMatrix3d OdGeMatrix3d::rotation(double angle, const OdGeVector3d& axis, const OdGePoint3d& center)
{
    return OdGeMatrix3d().setToRotation(angle, axis, center);
}

OdGeMatrix3d OdGeMatrix3d::scaling(double scale, const OdGePoint3d& center)
{
    return OdGeMatrix3d().setToScaling(scale, center);
}

OdGeMatrix3d OdGeMatrix3d::scaling(const OdGeScale3d& scale, const OdGePoint3d& center)
{
    return OdGeMatrix3d().setToScaling(scale, center);
}

OdGeMatrix3d OdGeMatrix3d::planeToWorld(const OdGeVector3d& normal)
{
    return OdGeMatrix3d().setToPlaneToWorld(normal);
}

// For the normal (1, 0, 0) the world point (5, 6, 7) becomes (6, 7, 5), the last value being the
// distance along the normal.
OdGeMatrix3d OdGeMatrix3d::worldToPlane(const OdGeVector3d& normal)
{
    return OdGeMatrix3d().setToWorldToPlane(normal);
}
