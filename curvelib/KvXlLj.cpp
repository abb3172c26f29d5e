#include "curvelib/KvXlLj.h"

#include "curvelib/Kv2QxJj.h"
#include "curvelib/KvBianHQx.h"
#include "curvelib/KvQx.h"

#include <memory>

KvXlLj::KvXlLj(int n)
    : KvJhDxSz(n)
{
}

KvXlLj::KvXlLj(const KvXlLj& other, long& status)
{
    status = CopyCurves(other);
}

KvXlLj& KvXlLj::operator=(const KvXlLj& other)
{
    if (this != &other) {
        Purge();
        CopyCurves(other);
    }
    return *this;
}

long KvXlLj::CopyCurves(const KvXlLj& other)
{
    flags = other.flags;
    startParam = other.startParam;
    endParam = other.endParam;
    for (int i = 0; i < other.count; ++i) {
        KvQx* copy = other.Curve(i) ? other.Curve(i)->Clone() : nullptr;
        if (!copy)
            return 2;
        const long status = KvJhDxSz::Add(copy);
        if (status != 0) {
            delete copy;
            return status;
        }
    }
    return 0;
}

long KvXlLj::Add(KvQx* curve, unsigned char connected)
{
    if (!connected)
        flags |= kHasGaps;
    return KvJhDxSz::Add(curve);
}

long KvXlLj::Append(KvXlLj& other)
{
    if (count == 0 && other.count == 0)
        return -1;
    const long status = Copy(other, 0, other.count);
    if (status != 0)
        return status;
    other.RemoveAll();
    endParam = Curve(count - 1)->endParam();
    return 0;
}

void KvXlLj::SetProperty(unsigned char mask, unsigned char on)
{
    if (on)
        flags |= mask;
    else
        flags &= static_cast<unsigned char>(~mask);
}

long KvXlLj::WrapUp()
{
    if (count == 0) {
        Purge();
        return 14;
    }
    startParam = Curve(0)->startparam();
    endParam = Curve(count - 1)->endParam();
    Kv3D first;
    Kv3D last;
    if (Curve(0)->GetStartPoint(first) != 0 || Curve(count - 1)->GetEndPoint(last) != 0)
        SetProperty(kClosed, 0);
    else
        SetProperty(kClosed, Pointdist(first, last) < 1e-6 ? 1 : 0);
    return ReallocateToSize();
}

KvQx* KvXlLj::Curve(int i) const
{
    return static_cast<KvQx*>((*this)[i]);
}

long KvXlLj::GetStartPoint(Kv3D& point) const
{
    return count == 0 ? -1 : Curve(0)->GetStartPoint(point);
}

long KvXlLj::GetEndPoint(Kv3D& point) const
{
    return count == 0 ? -1 : Curve(count - 1)->GetEndPoint(point);
}

long KvXlLj::EndPoints(Kv3D& start, Kv3D& end) const
{
    if (count == 0)
        return -1;
    const long status = GetStartPoint(start);
    return status != 0 ? status : GetEndPoint(end);
}

long KvXlLj::EndPointGeometry(int atEnd, Kv3D& point, Kv3D& derivative, double& curvature) const
{
    if (count == 0)
        return -1;
    const KvQx* curve = Curve(atEnd ? count - 1 : 0);
    const double t = atEnd ? curve->endParam() : curve->startparam();
    const long status = curve->CalcParam(t, point, derivative);
    return status != 0 ? status : curve->GetCurvature(t, curvature, nullptr);
}

long KvXlLj::Length(double& total) const
{
    total = 0;
    for (int i = 0; i < count; ++i) {
        double length = 0;
        const long status = Curve(i)->Length(length);
        if (status != 0)
            return status;
        total += length;
    }
    return 0;
}

long KvXlLj::getExtents(unsigned char mode, KvFw& box, KvFS* frame)
{
    for (int i = 0; i < count; ++i) {
        const long status = Curve(i)->getExtents(mode, i == 0 ? 0 : 1, box, frame);
        if (status != 0)
            return status;
    }
    return 0;
}

long KvXlLj::Wireframe(KvFw& box, KvFS* frame)
{
    for (int i = 0; i < count; ++i) {
        const long status = Curve(i)->Wireframe(i == 0 ? 0 : 1, box, frame);
        if (status != 0)
            return status;
    }
    return 0;
}

long KvXlLj::Move(const Kv3D& offset)
{
    for (int i = 0; i < count; ++i) {
        const long status = Curve(i)->Move(offset);
        if (status != 0)
            return status;
    }
    return 0;
}

long KvXlLj::transform(KvBianH* t)
{
    for (int i = 0; t && i < count; ++i) {
        const long status = Curve(i)->transform(*t);
        if (status != 0)
            return status;
    }
    return 0;
}

long KvXlLj::Reverse()
{
    for (int i = 0; i < count; ++i) {
        const long status = Curve(i)->Reverse();
        if (status != 0)
            return status;
    }
    KvJhDxSz::Reverse();
    return 0;
}

int KvXlLj::intricate() const
{
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += Curve(i)->intricate();
    return sum;
}

void KvXlLj::closedPoint(Kv3D p, Kv3D* nearest, double* distance, KvQx** curve, double* param, int* index) const
{
    double best = 1e30;
    int bestIndex = -1;
    Kv3D bestPoint;
    double bestParam = 0;
    for (int i = 0; i < count; ++i) {
        Kv3D point;
        double t = 0;
        double d = 1e30;
        if (Curve(i)->closedPoint(p, point, t, d, i == 0 ? 1 : 0) == 0 && d < best) {
            best = d;
            bestIndex = i;
            bestPoint = point;
            bestParam = t;
        }
    }
    if (distance)
        *distance = best;
    if (nearest)
        *nearest = bestPoint;
    if (curve)
        *curve = bestIndex < 0 ? nullptr : Curve(bestIndex);
    if (index)
        *index = bestIndex;
    if (param && bestIndex >= 0)
        *param = bestParam;
}

unsigned char KvXlLj::pointTest(const Kv3D& p, double tol) const
{
    if (count == 0)
        return 0;
    const double tolSq = tol * tol;
    Kv3D end;
    if (Curve(0)->GetStartPoint(end) == 0 && (end - p) * (end - p) <= tolSq)
        return 1;
    for (int i = 0; i < count; ++i) {
        if (Curve(i)->GetEndPoint(end) == 0 && (end - p) * (end - p) < tolSq)
            return 1;
        if (Curve(i)->pointTest(p, tol))
            return 1;
    }
    return 0;
}

long KvXlLj::SnapEnds(const Kv3D& start, const Kv3D& end)
{
    if (count == 0)
        return 2100;
    long status = Curve(0)->SnapEnd(KvQx::START_SIDE, start);
    if (status == 0)
        status = Curve(count - 1)->SnapEnd(KvQx::END_SIDE, end);
    if (status != 0)
        return status;
    SetProperty(kClosed, start == end ? 1 : 0);
    return 0;
}

long KvXlLj::SplitAtCusps()
{
    for (int i = 0; i < count;) {
        KvQx* curve = Curve(i);
        int sliceIndex = 0;
        for (;;) {
            KvQx* slice = nullptr;
            // The last slice may be the curve itself or its replacement (the curve having deleted
            // itself): either way it takes the curve's slot.
            const long status = curve->NextSlice(sliceIndex, slice);
            if (status == 0) {
                Insert(slice, i);
                ++i;
                continue;
            }
            if (status != 14)
                return status;
            objects[i] = slice;
            ++i;
            break;
        }
    }
    return 0;
}

namespace {

// The first curve from the path's start parameter, the last to its end parameter, the others whole.
long LinearOne(const KvQx* curve, int i, int n, double from, double to, double tol, KvFS* frame, KvHC& sink)
{
    if (n == 1)
        return curve->linearPart(from, to, tol, frame, sink);
    if (i == 0)
        return curve->linearPart(from, curve->endParam(), tol, frame, sink);
    if (i == n - 1)
        return curve->linearPart(curve->startparam(), to, tol, frame, sink);
    return curve->linear(tol, frame, sink);
}

} // namespace

long KvXlLj::linear(double tol, KvFS* frame, KvBianH* transform, KvHC* sink) const
{
    for (int i = 0; i < count; ++i) {
        long status = 0;
        if (transform) {
            const KvBianHQx seen(Curve(i), transform, status);
            if (status == 0)
                status = LinearOne(&seen, i, count, startParam, endParam, tol, frame, *sink);
        } else {
            status = LinearOne(Curve(i), i, count, startParam, endParam, tol, frame, *sink);
        }
        if (status != 0)
            return status;
    }
    return 0;
}

long KvXlLj::UpdateIntercepts(KvSx* ray, int& n)
{
    if (Hidden() || !Fillable())
        return 0;
    for (int i = 0; i < count; ++i) {
        const long status = Curve(i)->UpdateIntercepts(ray, n);
        if (status != 0)
            return status;
    }
    return 0;
}

long KvXlLj::UpdateIntercepts(KvUndX* line, unsigned char keepZero, double* nearPos, double* farPos,
    double* nearNeg, double* farNeg)
{
    if (Hidden())
        return 0;
    for (int i = 0; i < count; ++i) {
        const long status = Curve(i)->UpdateIntercepts(line, keepZero, nearPos, farPos, nearNeg, farNeg);
        if (status != 0)
            return status;
    }
    return 0;
}

namespace {

// Lowers distance by the nearest distance from p to each curve of the path.
void LowerByPoint(const Kv3D& p, const KvXlLj& path, double& distance)
{
    for (int j = 0; j < path.count; ++j) {
        Kv3D nearest;
        double t = 0;
        double d = 1e30;
        if (path.Curve(j)->closedPoint(p, nearest, t, d, j == 0 ? 1 : 0) == 0 && d < distance)
            distance = d;
    }
}

} // namespace

long Pathdist(KvXlLj* a, KvXlLj* b, double& distance, double tol)
{
    distance = 1e30;
    if (a->count == 0 || b->count == 0)
        return 0;
    Kv3D point;
    if (a->Curve(0)->GetStartPoint(point) == 0)
        LowerByPoint(point, *b, distance);
    for (int i = 0; i < a->count; ++i) {
        KvQx* c = a->Curve(i);
        if (c->GetEndPoint(point) == 0)
            LowerByPoint(point, *b, distance);
        for (int j = 0; j < b->count; ++j) {
            double d = distance;
            double t0 = 0;
            double t1 = 0;
            Kv3D p0;
            Kv3D p1;
            const long status = dist(c, b->Curve(j), d, t0, t1, p0, p1, tol);
            if (status == 0) {
                if (d < distance)
                    distance = d;
            } else if (status != 14) {
                return status;
            }
        }
    }
    return 0;
}
