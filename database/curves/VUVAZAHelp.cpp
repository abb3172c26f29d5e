#include "database/curves/VUVAZAHelp.h"

#include "curvelib/KvCZSz.h"
#include "curvelib/KvKzDXz.h"
#include "curvelib/KvQxPair.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvYtx.h"
#include "curvelib/KvZx.h"

#include <memory>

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
    curve = nullptr;
    const int n = controlPoints.length();
    if (n < 1 || degree < 1 || degree > KvCZSz::kMaxDegree || knots.length() <= n)
        return 2100;
    // Weights, when given, come one per control point; a shorter list cannot weight them all.
    const bool rational = !weights.isEmpty();
    if (rational && weights.length() < n)
        return 2100;
    long status = 0;
    auto knotVector = std::make_unique<KvCZSz>(degree, n, status);
    if (status != 0)
        return status;
    auto points = std::make_unique<KvKzDXz>(n, status);
    if (status != 0)
        return status;
    std::unique_ptr<KvSxXz> weightArray;
    if (rational) {
        weightArray = std::make_unique<KvSxXz>(n, status);
        if (status != 0)
            return status;
    }
    for (int i = 0; i < n; ++i) {
        (*knotVector)[i] = knots[i];
        Kv3D point(controlPoints[i].x, controlPoints[i].y, controlPoints[i].z);
        if (rational) {
            point = weights[i] * point;
            (*weightArray)[i] = weights[i];
        }
        points->Set(i, point);
    }
    knotVector->Set(n, knots[n]);
    auto spline = std::make_unique<KvYtx>(knotVector.release(), points.release(), weightArray.release(), status);
    if (status != 0)
        return status;
    curve = spline.release();
    return 0;
}
