#include "geometry/kernel/KgeMatrix2d.h"

#include "geometry/kernel/KgeLine.h"
#include "geometry/kernel/KgeLineImpl.h"

#include <algorithm>
#include <cmath>

constinit const KgeMatrix2d KgeMatrix2d::kIdentity;

KgeMatrix2d& KgeMatrix2d::setToIdentity()
{
    *this = KgeMatrix2d();
    return *this;
}

KgeMatrix2d KgeMatrix2d::operator*(const KgeMatrix2d& m) const
{
    KgeMatrix2d r;
    return r.setToProduct(*this, m);
}

KgeMatrix2d& KgeMatrix2d::operator*=(const KgeMatrix2d& m)
{
    return setToProduct(*this, m);
}

KgeMatrix2d& KgeMatrix2d::preMultBy(const KgeMatrix2d& m)
{
    return setToProduct(m, *this);
}

KgeMatrix2d& KgeMatrix2d::postMultBy(const KgeMatrix2d& m)
{
    return setToProduct(*this, m);
}

KgeMatrix2d& KgeMatrix2d::setToProduct(const KgeMatrix2d& a, const KgeMatrix2d& b)
{
    // Both operands are read in full before anything is written, so either may be this matrix.
    double r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a.entry[i][0] * b.entry[0][j] + a.entry[i][1] * b.entry[1][j] + a.entry[i][2] * b.entry[2][j];
    std::copy(&r[0][0], &r[0][0] + 9, &entry[0][0]);
    return *this;
}

KgeMatrix2d& KgeMatrix2d::invert()
{
    const double d = det();
    if (std::fabs(d) <= 1e-100)
        return setToIdentity();
    const double a = entry[1][1] / d;
    const double b = -entry[0][1] / d;
    const double c = -entry[1][0] / d;
    const double e = entry[0][0] / d;
    const double tx = entry[0][2];
    const double ty = entry[1][2];
    entry[0][0] = a;
    entry[0][1] = b;
    entry[1][0] = c;
    entry[1][1] = e;
    entry[0][2] = -(a * tx + b * ty);
    entry[1][2] = -(c * tx + e * ty);
    entry[2][0] = 0.0;
    entry[2][1] = 0.0;
    entry[2][2] = 1.0;
    return *this;
}

KgeMatrix2d KgeMatrix2d::inverse() const
{
    KgeMatrix2d r(*this);
    return r.invert();
}

bool KgeMatrix2d::isEqualTo(const KgeMatrix2d& m, const KgeTol& tol) const
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(entry[i][j] - m.entry[i][j]) > tol.equalVector)
                return false;
    return true;
}

double KgeMatrix2d::det() const
{
    return entry[0][0] * entry[1][1] - entry[1][0] * entry[0][1];
}

KgeMatrix2d& KgeMatrix2d::setTranslation(const KgeVector2d& v)
{
    entry[0][2] = v.x;
    entry[1][2] = v.y;
    return *this;
}

KgeVector2d KgeMatrix2d::translation() const
{
    return { entry[0][2], entry[1][2] };
}

KgeMatrix2d& KgeMatrix2d::setToTranslation(const KgeVector2d& v)
{
    setToIdentity();
    return setTranslation(v);
}

KgeMatrix2d& KgeMatrix2d::setToRotation(double angle, const KgePoint2d& center)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    setToIdentity();
    entry[0][0] = c;
    entry[0][1] = -s;
    entry[0][2] = center.x - c * center.x + s * center.y;
    entry[1][0] = s;
    entry[1][1] = c;
    entry[1][2] = center.y - s * center.x - c * center.y;
    return *this;
}

KgeMatrix2d& KgeMatrix2d::setToScaling(double factor, const KgePoint2d& center)
{
    setToIdentity();
    entry[0][0] = factor;
    entry[1][1] = factor;
    entry[0][2] = center.x - factor * center.x;
    entry[1][2] = center.y - factor * center.y;
    return *this;
}

KgeMatrix2d& KgeMatrix2d::setToMirroring(const KgePoint2d& point)
{
    setToIdentity();
    entry[0][0] = -1.0;
    entry[1][1] = -1.0;
    entry[0][2] = 2.0 * point.x;
    entry[1][2] = 2.0 * point.y;
    return *this;
}

KgeMatrix2d& KgeMatrix2d::setToMirroring(const KgeLine& line)
{
    KgeMatrix2d flip;
    flip.entry[1][1] = -1.0;
    const KgeVector2d u = line.direction();
    if (std::fabs(u.y) > 1e-10) {
        // Turn the line about its crossing with the X axis onto the X axis, flip, turn back.
        KgePoint2d crossing;
        const KgeLineImpl xAxis(KgePoint2d::kOrigin, KgeVector2d::kXAxis);
        xAxis.intersectWith(*static_cast<const KgeLinearImpl*>(line.impl()), crossing, KgeContext::gTol);
        const KgeMatrix2d r = rotation(-std::atan2(u.y, u.x), crossing);
        return setToProduct(r.inverse() * flip, r);
    }
    const KgeVector2d p = line.pointOnLine().asVector();
    return setToProduct(translation(p) * flip, translation(-p));
}

KgeMatrix2d& KgeMatrix2d::setToAlignCoordSys(const KgePoint2d& fromOrigin, const KgeVector2d& fromXAxis,
    const KgeVector2d& fromYAxis, const KgePoint2d& toOrigin, const KgeVector2d& toXAxis, const KgeVector2d& toYAxis)
{
    KgeMatrix2d from, to;
    from.setCoordSystem(fromOrigin, fromXAxis, fromYAxis);
    to.setCoordSystem(toOrigin, toXAxis, toYAxis);
    return setToProduct(to, from.invert());
}

KgeMatrix2d KgeMatrix2d::translation(const KgeVector2d& v)
{
    KgeMatrix2d m;
    return m.setToTranslation(v);
}

KgeMatrix2d KgeMatrix2d::rotation(double angle, const KgePoint2d& center)
{
    KgeMatrix2d m;
    return m.setToRotation(angle, center);
}

KgeMatrix2d KgeMatrix2d::scaling(double factor, const KgePoint2d& center)
{
    KgeMatrix2d m;
    return m.setToScaling(factor, center);
}

KgeMatrix2d KgeMatrix2d::mirroring(const KgePoint2d& point)
{
    KgeMatrix2d m;
    return m.setToMirroring(point);
}

KgeMatrix2d KgeMatrix2d::mirroring(const KgeLine& line)
{
    KgeMatrix2d m;
    return m.setToMirroring(line);
}

KgeMatrix2d KgeMatrix2d::alignCoordSys(const KgePoint2d& fromOrigin, const KgeVector2d& fromXAxis,
    const KgeVector2d& fromYAxis, const KgePoint2d& toOrigin, const KgeVector2d& toXAxis, const KgeVector2d& toYAxis)
{
    KgeMatrix2d m;
    return m.setToAlignCoordSys(fromOrigin, fromXAxis, fromYAxis, toOrigin, toXAxis, toYAxis);
}

KgeMatrix2d& KgeMatrix2d::setCoordSystem(const KgePoint2d& origin, const KgeVector2d& xAxis, const KgeVector2d& yAxis)
{
    entry[0][0] = xAxis.x;
    entry[1][0] = xAxis.y;
    entry[0][1] = yAxis.x;
    entry[1][1] = yAxis.y;
    entry[0][2] = origin.x;
    entry[1][2] = origin.y;
    entry[2][0] = 0.0;
    entry[2][1] = 0.0;
    entry[2][2] = 1.0;
    return *this;
}

void KgeMatrix2d::getCoordSystem(KgePoint2d& origin, KgeVector2d& xAxis, KgeVector2d& yAxis) const
{
    xAxis.set(entry[0][0], entry[1][0]);
    yAxis.set(entry[0][1], entry[1][1]);
    origin.set(entry[0][2], entry[1][2]);
}

double KgeMatrix2d::scale() const
{
    return std::max(KgeVector2d(entry[0][0], entry[1][0]).length(), KgeVector2d(entry[0][1], entry[1][1]).length());
}

KgeMatrix2d& KgeMatrix2d::transposeIt()
{
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            std::swap(entry[i][j], entry[j][i]);
    return *this;
}

KgeMatrix2d KgeMatrix2d::transpose() const
{
    KgeMatrix2d m(*this);
    return m.transposeIt();
}

bool KgeMatrix2d::isSingular(const KgeTol& tol) const
{
    return std::fabs(det()) <= tol.equalPoint;
}

bool KgeMatrix2d::isScaledOrtho(const KgeTol& tol) const
{
    return KgeVector2d(entry[0][0], entry[1][0]).isPerpendicularTo(KgeVector2d(entry[0][1], entry[1][1]), tol);
}

bool KgeMatrix2d::isUniScaledOrtho(const KgeTol& tol) const
{
    const KgeVector2d c0(entry[0][0], entry[1][0]);
    const KgeVector2d c1(entry[0][1], entry[1][1]);
    if (c0.isZeroLength(tol) || c1.isZeroLength(tol) || !c0.isPerpendicularTo(c1, tol))
        return false;
    return std::fabs(c0.length() - c1.length()) <= tol.equalVector;
}

bool KgeMatrix2d::isConformal(double& scale, double& angle, bool& isMirror, KgeVector2d& reflex) const
{
    const KgeTol& tol = KgeContext::gTol;
    const KgeVector2d c0(entry[0][0], entry[1][0]);
    const KgeVector2d c1(entry[0][1], entry[1][1]);
    if (c0.isZeroLength(tol) || c1.isZeroLength(tol) || !c0.isPerpendicularTo(c1, tol))
        return false;
    const double l0 = c0.length();
    const double l1 = c1.length();
    scale = std::max(l0, l1);
    angle = std::atan2(c0.y, c0.x);
    isMirror = det() < 0.0;
    // A mirrored conformal map turns the X axis through angle: it reflects in the line at angle / 2.
    reflex = isMirror ? KgeVector2d(std::cos(angle / 2.0), std::sin(angle / 2.0)) : KgeVector2d::kIdentity;
    return std::fabs(l0 - l1) <= 1e-10;
}
