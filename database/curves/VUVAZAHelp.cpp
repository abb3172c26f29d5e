#include "database/curves/VUVAZAHelp.h"

#include "curvelib/DorozHelp.h"
#include "curvelib/KvQxPair.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvZx.h"

bool VUVAZAHelp::IntersectWith(
    TbGePoint2d start, TbGePoint2d end, TbGePoint2d center, double radius, TbArray<TbGePoint3d>& points)
{
    const Kv3D c(center.x, center.y, 0.0);
    KvTy circle(c, Kv3D(center.x + radius, center.y, 0.0), Kv3D(center.x, center.y + radius, 0.0));
    KvZx segment(Kv3D(start.x, start.y, 0.0), Kv3D(end.x, end.y, 0.0));
    KvSxXz onSegment;
    KvSxXz onCircle;
    if (Intersect(&segment, &circle, onSegment, onCircle, 1e-8) != 0 || onSegment.count == 0)
        return false;
    bool appended = false;
    for (int i = 0; i < onSegment.count && i < 2; ++i) {
        Kv3D point;
        if (segment.CalcParam(onSegment[i], point) != 0)
            continue;
        points.append(TbGePoint3d(point.x, point.y, 0.0));
        appended = true;
    }
    return appended;
}

long VUVAZAHelp::GetSplineFrom_sds(int degree, const TbArray<double>& knots, const TbArray<TbGePoint3d>& controlPoints,
    const TbArray<double>& weights, KvYtx*& curve)
{
    return DorozHelp::GetSplineFrom_sds(degree, knots, controlPoints, weights, curve);
}
