#include "curvelib/KvUndX.h"
#include "curvelib/KvCcq.h"
#include "curvelib/KvFS.h"
#include "curvelib/KvFw.h"
#include "curvelib/KvFxYl.h"
#include "curvelib/KvHC.h"

#include <cmath>

KvUndX::KvUndX(const KvZx* curve)
    : KvSx(curve->Origin(), curve->Velocity())
    , t0(0)
    , t1(1)
{
}

KvUndX::KvUndX(const Kv3D& origin, const Kv3D& direction)
    : KvSx(origin, direction)
{
}

KvUndX::KvUndX(const KvUndX& other)
    : KvSx(other.m_p0, other.m_p1)
    , t0(other.t0)
    , t1(other.t1)
{
}

KvQx* KvUndX::Clone() const
{
    return new KvUndX(*this);
}

bool KvUndX::pullDomain(double& t) const
{
    return KvQx::pullDomain(t);
}

long KvUndX::getExtents(unsigned char, unsigned char, KvFw& box, KvFS* transform)
{
    box.Update(At(t1), transform);
    box.Update(At(t0), transform);
    return 0;
}

long KvUndX::Length(double& length) const
{
    if (!Bounded()) {
        length = 1e30;
        return 14;
    }
    length = (At(t1) - At(t0)).Norm();
    return 0;
}

long KvUndX::updateAI(double& area, Kv3D* normal) const
{
    if (!Bounded()) {
        area = 1e30;
        return 14;
    }
    KvFxYl n(normal);
    const Kv3D S = At(t0);
    area += Determinant(S, At(t1) - S, &n);
    return 0;
}

long KvUndX::linear(double, KvFS* transform, KvHC& sink) const
{
    if (Bounded())
        return EmitPoints(At(t0), t0, At(t1), t1, transform, sink, false);
    Kv3D O = m_p0;
    Kv3D D = m_p1;
    if (transform) {
        transform->DoPoint(m_p0, O);
        transform->DoToVector(m_p1, D);
    }
    const long status = sink.Accept(O, D);
    if (status != 0)
        return status;
    return sink.Accept(O, -D);
}

long KvUndX::linearPart(double a, double b, double tol, KvFS* transform, KvHC& sink) const
{
    if (a > -1e30 && b < 1e30)
        return EmitPart(a, b, transform, sink, false);
    return linear(tol, transform, sink);
}

long KvUndX::SetDomain(double start, double end)
{
    if (!(start < end - 1e-9))
        return -1;
    t0 = start;
    t1 = end;
    SetExtents(nullptr);
    return 0;
}

long KvUndX::ResetStart(double t)
{
    if (t > t1)
        return -1;
    t0 = t;
    SetExtents(nullptr);
    return 0;
}

long KvUndX::ResetEnd(double t)
{
    if (t < t0)
        return -1;
    t1 = t;
    SetExtents(nullptr);
    return 0;
}

long KvUndX::ReplaceWithRestriction(double a, double b, KvQx*& out)
{
    if (SetDomain(a, b) != 0) {
        out = nullptr;
        return -1;
    }
    out = this;
    return 0;
}

long KvUndX::Reverse()
{
    m_p1 = -m_p1;
    const double start = -t1;
    t1 = -t0;
    t0 = start;
    return 0;
}

long KvUndX::InitiatePath(KvCcq* sink) const
{
    return Bounded() ? KvQx::InitiatePath(sink) : 0;
}

long KvUndX::Persist(KvCcq* sink) const
{
    if (!Bounded())
        return sink->AcceptUnboundedLine(this);
    const KvZx segment(At(t0), At(t1));
    return sink->AcceptLine(&segment);
}

long KvUndX::GetStartPoint(Kv3D& point) const
{
    if (t0 <= -1e30)
        return 14;
    point = At(t0);
    return 0;
}

long KvUndX::GetEndPoint(Kv3D& point) const
{
    if (t1 >= 1e30)
        return 14;
    point = At(t1);
    return 0;
}

long KvUndX::GetPolylineEdges(Kv3D* points, double* bulges, int& count)
{
    count = 0;
    if (!Bounded())
        return 14;
    points[0] = At(t0);
    bulges[0] = 0;
    count = Pointdist(At(t0), At(t1)) > 1e-6 ? 1 : 0;
    return 0;
}

KvQx* KvUndX::ProjectTo(const KvPm& plane, const Kv3X* direction, bool to2D) const
{
    Kv3D O;
    Kv3D D;
    if (!ProjectOriginAndDirection(plane, direction, to2D, O, D))
        return nullptr;
    auto* line = new KvUndX(O, D);
    line->projected2D = to2D ? 1 : 0;
    return line;
}

long KvUndX::FindPointByLength(double length, double& t, Kv3D& P) const
{
    return KvZx::FindPointByLength(length, t, P);
}

long KvUndX::GetDist(double t, double& length)
{
    return KvZx::GetDist(t, length);
}

long KvUndX::GetEnds(Kv3D& start, Kv3D& end) const
{
    if (t0 > -1e30)
        start = At(t0);
    if (t1 >= 1e30)
        return 14;
    end = At(t1);
    return 0;
}

bool KvUndX::IsDegenerated() const
{
    return std::fabs(t0 - t1) <= 1e-6;
}
