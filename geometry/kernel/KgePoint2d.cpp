#include "geometry/kernel/KgePoint2d.h"

#include "geometry/kernel/KgeMatrix2d.h"

constinit const KgePoint2d KgePoint2d::kOrigin(0.0, 0.0);

KgePoint2d& KgePoint2d::operator+=(const KgeVector2d& v)
{
    x += v.x;
    y += v.y;
    return *this;
}

KgePoint2d& KgePoint2d::operator-=(const KgeVector2d& v)
{
    x -= v.x;
    y -= v.y;
    return *this;
}

KgePoint2d& KgePoint2d::rotateBy(double angle, const KgePoint2d& center)
{
    KgeVector2d v = *this - center;
    *this = center + v.rotateBy(angle);
    return *this;
}

KgePoint2d& KgePoint2d::scaleBy(double factor, const KgePoint2d& center)
{
    *this = center + (*this - center) * factor;
    return *this;
}

KgePoint2d& KgePoint2d::transformBy(const KgeMatrix2d& m)
{
    return setToProduct(m, *this);
}

KgePoint2d& KgePoint2d::setToProduct(const KgeMatrix2d& m, const KgePoint2d& p)
{
    const double xx = m.entry[0][0] * p.x + m.entry[0][1] * p.y + m.entry[0][2];
    const double yy = m.entry[1][0] * p.x + m.entry[1][1] * p.y + m.entry[1][2];
    x = xx;
    y = yy;
    return *this;
}

bool KgePoint2d::isEqualTo(const KgePoint2d& p, const KgeTol& tol) const
{
    return distanceTo(p) <= tol.equalPoint;
}

KgePoint2d operator*(const KgeMatrix2d& m, const KgePoint2d& p)
{
    KgePoint2d r;
    return r.setToProduct(m, p);
}
