#include "curvelib/KvBianH.h"
#include "curvelib/KvKzDXz.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvYtx.h"

#include <memory>

long KvYtx::InsertKnot(double& t, int r, int& index, int& inserted)
{
    if (!knots || !points)
        return 2102;
    long status = 0;
    KvYtx copy(*this, status);
    if (status != 0)
        return status;
    status = copy.knots->InsertKnot(t, r, index, inserted);
    if (status != 0 || inserted < 1)
        return status;
    // Open slots for the new control points, then refit the affected ones on the unchanged curve.
    copy.points->MakeRoom(index - 1, inserted);
    if (copy.weights)
        copy.weights->MakeRoom(index - 1, inserted);
    status = copy.Approximate(*this, index - Degree(), inserted + Degree() - 1);
    if (status != 0)
        return status;
    SwapDataWith(copy);
    start = copy.start;
    end = copy.end;
    period = copy.period;
    return 0;
}

long KvYtx::Reverse()
{
    if (!knots || !points)
        return 2102;
    const int n = ControlPointCount();
    const double K = knots->Knot(n + Degree());
    long status = knots->Reverse();
    if (status != 0)
        return status;
    points->ReverseOrder();
    if (weights)
        weights->Reverse();
    const double oldStart = start;
    start = K - end;
    end = K - oldStart;
    SetExtents(nullptr);
    return 0;
}

long KvYtx::Move(const Kv3D& v)
{
    for (int i = 0; i < ControlPointCount(); ++i)
        (*points)[i] = (ControlPointGeom(i) + v) * Weight(i);
    SetExtents(nullptr);
    return 0;
}

long KvYtx::transform(KvBianH& t)
{
    for (int i = 0; i < ControlPointCount(); ++i) {
        Kv3D mapped;
        const long status = t.DoPoint(ControlPointGeom(i), mapped);
        if (status != 0)
            return status;
        (*points)[i] = mapped * Weight(i);
    }
    SetExtents(nullptr);
    return 0;
}

long KvYtx::SnapEnd(SIDE side, const Kv3D& point)
{
    const int i = side == START_SIDE ? 0 : ControlPointCount() - 1;
    (*points)[i] = point * Weight(i);
    SetExtents(nullptr);
    return 0;
}

long KvYtx::SnapClosed(double tol)
{
    const int n = ControlPointCount();
    if (period != 0.0 || n < 2)
        return 0;
    const Kv3D first = ControlPointGeom(0);
    if (Pointdist(ControlPointGeom(n - 1), first) < tol) {
        (*points)[n - 1] = first * Weight(n - 1);
        SetExtents(nullptr);
    }
    return 0;
}

KvQx* KvYtx::ProjectTo(const KvPm& plane, const Kv3X* direction, bool to2D) const
{
    if (!knots || !points)
        return nullptr;
    KvKzDXz* projected = points->ProjectTo(plane, direction, to2D);
    if (!projected)
        return nullptr;
    long status = 0;
    auto* k = new KvCZSz(*knots, status);
    KvSxXz* w = weights ? new KvSxXz(*weights, status) : nullptr;
    auto spline = std::make_unique<KvYtx>(k, projected, w, status);
    if (status != 0)
        return nullptr;
    spline->start = start;
    spline->end = end;
    spline->period = period;
    spline->projected2D = to2D ? 1 : 0;
    spline->planar = 1;
    return spline.release();
}
