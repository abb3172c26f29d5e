#include "geometry/facade/KvExtents.h"

#include "geometry/facade/TbGePoint3d.h"

#include <algorithm>

KvExtents::KvExtents(const TbGePoint2d& min, const TbGePoint2d& max)
{
    set(min, max);
}

KvExtents& KvExtents::addExt(const KvExtents& other)
{
    if (!other.xSet || !other.ySet)
        return *this;
    addPoint(TbGePoint2d(other.minX, other.minY));
    return addPoint(TbGePoint2d(other.maxX, other.maxY));
}

KvExtents& KvExtents::set(const TbGePoint2d& min, const TbGePoint2d& max)
{
    minX = min.x;
    minY = min.y;
    maxX = max.x;
    maxY = max.y;
    xSet = ySet = true;
    return *this;
}

KvExtents& KvExtents::addPoint(const TbGePoint2d& point)
{
    addX(point.x);
    addY(point.y);
    return *this;
}

KvExtents& KvExtents::addPoint(const TbGePoint3d& point)
{
    return addPoint(point.convertXYPlanar2d());
}

void KvExtents::addX(double x)
{
    if (!xSet) {
        minX = maxX = x;
        xSet = true;
        return;
    }
    // A value between the two bounds, in either order, changes nothing (a box set inverted stays
    // as it was); one below both lowers the minimum, one above both raises the maximum.
    if (x < minX && x < maxX)
        minX = x;
    else if (x > maxX && x > minX)
        maxX = x;
}

void KvExtents::addY(double y)
{
    if (!ySet) {
        minY = maxY = y;
        ySet = true;
        return;
    }
    if (y < minY && y < maxY)
        minY = y;
    else if (y > maxY && y > minY)
        maxY = y;
}
