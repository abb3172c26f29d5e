#include "geometry/kernel/KgeMatrix3d.h"

#include "geometry/kernel/KgeLine3d.h"
#include "geometry/kernel/KgeMatrix2d.h"
#include "geometry/kernel/KgePlane.h"
#include "geometry/kernel/KgeScale3d.h"

#include <algorithm>
#include <cmath>

constinit const KgeMatrix3d KgeMatrix3d::kIdentity;

namespace {

KgeMatrix3d diagonal(double a, double b, double c)
{
    KgeMatrix3d m;
    m.entry[0][0] = a;
    m.entry[1][1] = b;
    m.entry[2][2] = c;
    return m;
}

KgeVector3d column(const KgeMatrix3d& m, int j)
{
    return { m.entry[0][j], m.entry[1][j], m.entry[2][j] };
}

} // namespace

KgeMatrix3d& KgeMatrix3d::setToIdentity()
{
    *this = KgeMatrix3d();
    return *this;
}

KgeMatrix3d KgeMatrix3d::operator*(const KgeMatrix3d& m) const
{
    KgeMatrix3d r;
    return r.setToProduct(*this, m);
}

KgeMatrix3d& KgeMatrix3d::operator*=(const KgeMatrix3d& m)
{
    return setToProduct(*this, m);
}

KgeMatrix3d& KgeMatrix3d::preMultBy(const KgeMatrix3d& m)
{
    return setToProduct(m, *this);
}

KgeMatrix3d& KgeMatrix3d::postMultBy(const KgeMatrix3d& m)
{
    return setToProduct(*this, m);
}

KgeMatrix3d& KgeMatrix3d::setToProduct(const KgeMatrix3d& a, const KgeMatrix3d& b)
{
    // Both operands are read in full before anything is written, so either may be this matrix.
    double r[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r[i][j] = a.entry[i][0] * b.entry[0][j] + a.entry[i][1] * b.entry[1][j] + a.entry[i][2] * b.entry[2][j]
                + a.entry[i][3] * b.entry[3][j];
    std::copy(&r[0][0], &r[0][0] + 16, &entry[0][0]);
    return *this;
}

bool KgeMatrix3d::inverse(KgeMatrix3d& result, double tol) const
{
    const auto& e = entry;
    const double d = det();
    if (std::fabs(d) < tol)
        return false;
    double inv[3][3];
    inv[0][0] = (e[1][1] * e[2][2] - e[1][2] * e[2][1]) / d;
    inv[0][1] = (e[0][2] * e[2][1] - e[0][1] * e[2][2]) / d;
    inv[0][2] = (e[0][1] * e[1][2] - e[0][2] * e[1][1]) / d;
    inv[1][0] = (e[1][2] * e[2][0] - e[1][0] * e[2][2]) / d;
    inv[1][1] = (e[0][0] * e[2][2] - e[0][2] * e[2][0]) / d;
    inv[1][2] = (e[0][2] * e[1][0] - e[0][0] * e[1][2]) / d;
    inv[2][0] = (e[1][0] * e[2][1] - e[1][1] * e[2][0]) / d;
    inv[2][1] = (e[0][1] * e[2][0] - e[0][0] * e[2][1]) / d;
    inv[2][2] = (e[0][0] * e[1][1] - e[0][1] * e[1][0]) / d;
    const double t[3] = { e[0][3], e[1][3], e[2][3] };
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            result.entry[i][j] = inv[i][j];
        result.entry[i][3] = -(inv[i][0] * t[0] + inv[i][1] * t[1] + inv[i][2] * t[2]);
    }
    return true;
}

KgeMatrix3d KgeMatrix3d::inverse() const
{
    KgeMatrix3d r;
    inverse(r, 1e-300);
    return r;
}

KgeMatrix3d KgeMatrix3d::inverse(const KgeTol& tol) const
{
    KgeMatrix3d r;
    inverse(r, tol.equalPoint);
    return r;
}

KgeMatrix3d& KgeMatrix3d::invert()
{
    return *this = inverse();
}

bool KgeMatrix3d::isEqualTo(const KgeMatrix3d& m, const KgeTol& tol) const
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (std::fabs(entry[i][j] - m.entry[i][j]) > tol.equalVector)
                return false;
    return true;
}

double KgeMatrix3d::det() const
{
    const auto& e = entry;
    return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) - e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0])
        + e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}

KgeMatrix3d& KgeMatrix3d::setTranslation(const KgeVector3d& v)
{
    entry[0][3] = v.x;
    entry[1][3] = v.y;
    entry[2][3] = v.z;
    return *this;
}

KgeVector3d KgeMatrix3d::translation() const
{
    return { entry[0][3], entry[1][3], entry[2][3] };
}

KgeMatrix3d& KgeMatrix3d::setToTranslation(const KgeVector3d& v)
{
    setToIdentity();
    return setTranslation(v);
}

KgeMatrix3d& KgeMatrix3d::setToScaling(double factor, const KgePoint3d& center)
{
    return setToScaling(KgeScale3d(factor, factor, factor), center);
}

KgeMatrix3d& KgeMatrix3d::setToScaling(const KgeScale3d& scale, const KgePoint3d& center)
{
    *this = diagonal(scale.sx, scale.sy, scale.sz);
    entry[0][3] = center.x - scale.sx * center.x;
    entry[1][3] = center.y - scale.sy * center.y;
    entry[2][3] = center.z - scale.sz * center.z;
    return *this;
}

KgeMatrix3d& KgeMatrix3d::setToRotation(double angle, const KgeVector3d& axis, const KgePoint3d& center)
{
    setToIdentity();
    if (std::fabs(angle) < 1e-10 || std::fabs(angle) > 1e10)
        return *this;
    KgeMatrix3d rz;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    rz.entry[0][0] = c;
    rz.entry[0][1] = -s;
    rz.entry[1][0] = s;
    rz.entry[1][1] = c;
    const KgeVector3d toCenter = center.asVector();
    if (axis == KgeVector3d::kZAxis)
        return *this = translation(toCenter) * rz * translation(-toCenter);
    // Rotate in the axis' own arbitrary-axis frame.
    const KgeMatrix3d p = planeToWorld(axis);
    return *this = translation(toCenter) * p * rz * p.inverse() * translation(-toCenter);
}

KgeMatrix3d& KgeMatrix3d::setToMirroring(const KgePoint3d& point)
{
    *this = diagonal(-1.0, -1.0, -1.0);
    return setTranslation(point.asVector() * 2.0);
}

KgeMatrix3d& KgeMatrix3d::setToMirroring(const KgeLine3d& line)
{
    const KgeVector3d d = line.direction();
    const KgeVector3d u = d.perpVector();
    KgeMatrix3d frame;
    frame.setCoordSystem(line.pointOnLine(), d, u, d.crossProduct(u));
    return *this = frame * diagonal(1.0, -1.0, -1.0) * frame.inverse();
}

KgeMatrix3d& KgeMatrix3d::setToMirroring(const KgePlane& plane)
{
    // The three principal planes are recognised by identity, not by value.
    if (&plane == &KgePlane::kYZPlane)
        return *this = diagonal(-1.0, 1.0, 1.0);
    if (&plane == &KgePlane::kZXPlane)
        return *this = diagonal(1.0, -1.0, 1.0);
    if (&plane == &KgePlane::kXYPlane)
        return *this = diagonal(1.0, 1.0, -1.0);
    const KgeMatrix3d p = planeToWorld(plane);
    return *this = p * diagonal(1.0, 1.0, -1.0) * p.inverse();
}

KgeMatrix3d& KgeMatrix3d::setToProjection(const KgePlane& plane, const KgeVector3d& direction)
{
    setToIdentity();
    double a, b, c, d;
    plane.getCoefficients(a, b, c, d);
    const double n[3] = { a, b, c };
    const double v[3] = { direction.x, direction.y, direction.z };
    const double k = a * v[0] + b * v[1] + c * v[2];
    // A direction parallel to the plane has no projection; the identity is answered instead of
    // dividing by zero.
    if (std::fabs(k) < 1e-300)
        return *this;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            entry[i][j] = ((i == j ? k : 0.0) - v[i] * n[j]) / k;
        entry[i][3] = -v[i] * d / k;
    }
    return *this;
}

KgeMatrix3d& KgeMatrix3d::setToPlaneToWorld(const KgePlane& plane)
{
    KgePoint3d origin;
    KgeVector3d xAxis, yAxis;
    plane.getCoordSystem(origin, xAxis, yAxis);
    return setCoordSystem(origin, xAxis, yAxis, plane.normal());
}

KgeMatrix3d& KgeMatrix3d::setToPlaneToWorld(const KgeVector3d& normal)
{
    const KgeVector3d n = normal.normal(KgeContext::gTol);
    constexpr double nearZ = 1.0 / 64.0;
    const KgeVector3d& reference
        = std::fabs(n.x) < nearZ && std::fabs(n.y) < nearZ ? KgeVector3d::kYAxis : KgeVector3d::kZAxis;
    const KgeVector3d x = reference.crossProduct(n).normal(KgeContext::gTol);
    return setCoordSystem(KgePoint3d::kOrigin, x, n.crossProduct(x), n);
}

KgeMatrix3d& KgeMatrix3d::setToWorldToPlane(const KgeVector3d& normal)
{
    return *this = planeToWorld(normal).inverse();
}

KgeMatrix3d& KgeMatrix3d::setToWorldToPlane(const KgePlane& plane)
{
    return *this = planeToWorld(plane).inverse();
}

KgeMatrix3d& KgeMatrix3d::setToAlignCoordSys(const KgePoint3d& fromOrigin, const KgeVector3d& fromXAxis,
    const KgeVector3d& fromYAxis, const KgeVector3d& fromZAxis, const KgePoint3d& toOrigin, const KgeVector3d& toXAxis,
    const KgeVector3d& toYAxis, const KgeVector3d& toZAxis)
{
    KgeMatrix3d from, to;
    from.setCoordSystem(fromOrigin, fromXAxis, fromYAxis, fromZAxis);
    to.setCoordSystem(toOrigin, toXAxis, toYAxis, toZAxis);
    return setToProduct(to, from.inverse());
}

KgeMatrix3d KgeMatrix3d::translation(const KgeVector3d& v)
{
    KgeMatrix3d m;
    return m.setToTranslation(v);
}

KgeMatrix3d KgeMatrix3d::scaling(double factor, const KgePoint3d& center)
{
    KgeMatrix3d m;
    return m.setToScaling(factor, center);
}

KgeMatrix3d KgeMatrix3d::scaling(const KgeScale3d& scale, const KgePoint3d& center)
{
    KgeMatrix3d m;
    return m.setToScaling(scale, center);
}

KgeMatrix3d KgeMatrix3d::rotation(double angle, const KgeVector3d& axis, const KgePoint3d& center)
{
    KgeMatrix3d m;
    return m.setToRotation(angle, axis, center);
}

KgeMatrix3d KgeMatrix3d::mirroring(const KgePoint3d& point)
{
    KgeMatrix3d m;
    return m.setToMirroring(point);
}

KgeMatrix3d KgeMatrix3d::mirroring(const KgeLine3d& line)
{
    KgeMatrix3d m;
    return m.setToMirroring(line);
}

KgeMatrix3d KgeMatrix3d::mirroring(const KgePlane& plane)
{
    KgeMatrix3d m;
    return m.setToMirroring(plane);
}

KgeMatrix3d KgeMatrix3d::projection(const KgePlane& plane, const KgeVector3d& direction)
{
    KgeMatrix3d m;
    return m.setToProjection(plane, direction);
}

KgeMatrix3d KgeMatrix3d::planeToWorld(const KgePlane& plane)
{
    KgeMatrix3d m;
    return m.setToPlaneToWorld(plane);
}

KgeMatrix3d KgeMatrix3d::planeToWorld(const KgeVector3d& normal)
{
    KgeMatrix3d m;
    return m.setToPlaneToWorld(normal);
}

KgeMatrix3d KgeMatrix3d::worldToPlane(const KgeVector3d& normal)
{
    KgeMatrix3d m;
    return m.setToWorldToPlane(normal);
}

KgeMatrix3d KgeMatrix3d::worldToPlane(const KgePlane& plane)
{
    KgeMatrix3d m;
    return m.setToWorldToPlane(plane);
}

KgeMatrix3d KgeMatrix3d::alignCoordSys(const KgePoint3d& fromOrigin, const KgeVector3d& fromXAxis,
    const KgeVector3d& fromYAxis, const KgeVector3d& fromZAxis, const KgePoint3d& toOrigin, const KgeVector3d& toXAxis,
    const KgeVector3d& toYAxis, const KgeVector3d& toZAxis)
{
    KgeMatrix3d m;
    return m.setToAlignCoordSys(fromOrigin, fromXAxis, fromYAxis, fromZAxis, toOrigin, toXAxis, toYAxis, toZAxis);
}

KgeMatrix3d& KgeMatrix3d::setCoordSystem(
    const KgePoint3d& origin, const KgeVector3d& xAxis, const KgeVector3d& yAxis, const KgeVector3d& zAxis)
{
    const KgeVector3d columns[4] = { xAxis, yAxis, zAxis, origin.asVector() };
    for (int j = 0; j < 4; ++j) {
        entry[0][j] = columns[j].x;
        entry[1][j] = columns[j].y;
        entry[2][j] = columns[j].z;
        entry[3][j] = j == 3 ? 1.0 : 0.0;
    }
    return *this;
}

void KgeMatrix3d::getCoordSystem(KgePoint3d& origin, KgeVector3d& xAxis, KgeVector3d& yAxis, KgeVector3d& zAxis) const
{
    origin = getCsOrigin();
    xAxis = getCsXAxis();
    yAxis = getCsYAxis();
    zAxis = getCsZAxis();
}

KgePoint3d KgeMatrix3d::getCsOrigin() const
{
    return { entry[0][3], entry[1][3], entry[2][3] };
}

KgeVector3d KgeMatrix3d::getCsXAxis() const
{
    return column(*this, 0);
}

KgeVector3d KgeMatrix3d::getCsYAxis() const
{
    return column(*this, 1);
}

KgeVector3d KgeMatrix3d::getCsZAxis() const
{
    return column(*this, 2);
}

double KgeMatrix3d::scale() const
{
    return std::max({ column(*this, 0).length(), column(*this, 1).length(), column(*this, 2).length() });
}

double KgeMatrix3d::norm() const
{
    double m = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m = std::max(m, std::fabs(entry[i][j]));
    return m;
}

KgeMatrix3d& KgeMatrix3d::transposeIt()
{
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            std::swap(entry[i][j], entry[j][i]);
    return *this;
}

KgeMatrix3d KgeMatrix3d::transpose() const
{
    KgeMatrix3d m(*this);
    return m.transposeIt();
}

bool KgeMatrix3d::isSingular(const KgeTol& tol) const
{
    const KgeVector3d c0 = column(*this, 0);
    const KgeVector3d c1 = column(*this, 1);
    const KgeVector3d c2 = column(*this, 2);
    if (c0.isZeroLength(tol) || c1.isZeroLength(tol) || c2.isZeroLength(tol))
        return true;
    if (c0.isParallelTo(c1, tol) || c1.isParallelTo(c2, tol) || c2.isParallelTo(c0, tol))
        return true;
    // Pairwise independent columns can still be coplanar: the volume spanned by the unit columns
    // is then (close to) zero. Measuring it on unit columns keeps the test independent of scale.
    const KgeVector3d u0 = c0.normal(tol);
    const KgeVector3d u1 = c1.normal(tol);
    const KgeVector3d u2 = c2.normal(tol);
    return std::fabs(u0.crossProduct(u1).dotProduct(u2)) <= tol.equalVector;
}

bool KgeMatrix3d::isScaledOrtho(const KgeTol& tol) const
{
    const KgeVector3d c0 = column(*this, 0);
    const KgeVector3d c1 = column(*this, 1);
    const KgeVector3d c2 = column(*this, 2);
    return c0.isPerpendicularTo(c1, tol) && c1.isPerpendicularTo(c2, tol) && c2.isPerpendicularTo(c0, tol);
}

bool KgeMatrix3d::isUniScaledOrtho(const KgeTol& tol) const
{
    const double l0 = column(*this, 0).length();
    const double l1 = column(*this, 1).length();
    const double l2 = column(*this, 2).length();
    if (std::fabs(l0 - l1) > tol.equalVector || std::fabs(l1 - l2) > tol.equalVector
        || std::fabs(l2 - l0) > tol.equalVector)
        return false;
    return isScaledOrtho(tol);
}

bool KgeMatrix3d::isPerspective(const KgeTol& tol) const
{
    for (int j = 0; j < 3; ++j)
        if (std::fabs(entry[3][j]) > tol.equalVector)
            return true;
    return false;
}

KgeMatrix3d& KgeMatrix3d::validateZero(const KgeTol& tol)
{
    for (auto& row : entry)
        for (double& e : row)
            if (std::fabs(e) <= tol.equalPoint)
                e = 0.0;
    return *this;
}

KgeMatrix2d KgeMatrix3d::convertToLocal(KgeVector3d& normal, double& elevation) const
{
    const KgeVector3d oldNormal = normal;
    normal = (*this * oldNormal).normal(KgeContext::gTol);
    const KgeMatrix3d f = worldToPlane(normal) * *this * planeToWorld(oldNormal);
    const KgePoint3d p = f * KgePoint3d(0.0, 0.0, elevation);
    elevation = p.z;
    KgeMatrix2d m;
    m.entry[0][0] = f.entry[0][0];
    m.entry[0][1] = f.entry[0][1];
    m.entry[0][2] = p.x;
    m.entry[1][0] = f.entry[1][0];
    m.entry[1][1] = f.entry[1][1];
    m.entry[1][2] = p.y;
    return m;
}
