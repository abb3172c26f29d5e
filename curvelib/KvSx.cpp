#include "curvelib/KvSx.h"
#include "curvelib/Kv3X.h"
#include "curvelib/KvFS.h"
#include "curvelib/KvFw.h"
#include "curvelib/KvHC.h"
#include "curvelib/KvPm.h"

#include <cmath>

KvSx::KvSx(const Kv3D& origin, const Kv3D& direction)
    : KvZx(origin, direction)
{
}

KvQx* KvSx::Clone() const
{
    return new KvSx(*this);
}

long KvSx::CalcParam(double t, Kv3D& P) const
{
    if (!(std::fabs(t) < 1e30))
        return 2100;
    P = m_p0 + m_p1 * t;
    return 0;
}

bool KvSx::pullDomain(double& t) const
{
    return t >= 0;
}

long KvSx::getExtents(unsigned char, unsigned char skipStart, KvFw& box, KvFS* transform)
{
    if (!skipStart)
        box.Update(m_p0, transform);
    box.Update(m_p0 + m_p1 * 1e30, transform);
    return 0;
}

long KvSx::Wireframe(unsigned char skipStart, KvFw& box, KvFS* transform)
{
    if (!skipStart)
        box.Update(m_p0, transform);
    box.Update(m_p0 + m_p1, transform);
    return 0;
}

long KvSx::Length(double&) const
{
    return -1;
}

long KvSx::updateAI(double&, Kv3D*) const
{
    return -1;
}

long KvSx::linear(double, KvFS* transform, KvHC& sink) const
{
    Kv3D O = m_p0;
    Kv3D D = m_p1;
    if (transform) {
        transform->DoPoint(m_p0, O);
        transform->DoToVector(m_p1, D);
    }
    if (!sink.Started()) {
        const long status = sink.Accept(O, 0.0);
        if (status != 0)
            return status;
    }
    return sink.Accept(O, D);
}

long KvSx::linearPart(double t0, double t1, double tol, KvFS* transform, KvHC& sink) const
{
    if (t1 < 1e30)
        return EmitPart(t0, t1, transform, sink, false);
    return linear(tol, transform, sink);
}

long KvSx::ResetEnd(double)
{
    return -1;
}

long KvSx::ReplaceWithRestriction(double a, double b, KvQx*& out)
{
    out = nullptr;
    if (b < 1e30)
        return -1;
    const long status = ResetStart(a);
    if (status == 0)
        out = this;
    return status;
}

long KvSx::transform(KvBianH& t)
{
    if (!t.NearGeo())
        return -1;
    Kv3D O;
    Kv3D D;
    t.DoPoint(m_p0, O);
    t.DoToVector(m_p1, D);
    m_p0 = O;
    m_p1 = D;
    SetExtents(nullptr);
    return 0;
}

long KvSx::Reverse()
{
    return -1;
}

long KvSx::Move(const Kv3D& v)
{
    m_p0 += v;
    SetExtents(nullptr);
    return 0;
}

long KvSx::InitiatePath(KvCcq*) const
{
    return -1;
}

long KvSx::Persist(KvCcq*) const
{
    return -1;
}

long KvSx::GetEndPoint(Kv3D&) const
{
    return 14;
}

long KvSx::GetPolylineEdges(Kv3D*, double*, int&)
{
    return -1;
}

long KvSx::NextSlice(int& index, KvQx*& slice)
{
    return KvQx::NextSlice(index, slice);
}

bool KvSx::CoalescedWith(KvQx*)
{
    return false;
}

bool KvSx::ProjectOriginAndDirection(const KvPm& plane, const Kv3X* direction, bool to2D, Kv3D& O,
    Kv3D& D) const
{
    const Kv3X along = direction ? *direction : plane.normal;
    Kv3X projected;
    if (plane.ProjectPoint(m_p0, along, O, to2D) != 0
        || plane.ProjectVector(Kv3X(m_p1), along, projected, to2D) != 0)
        return false;
    D = projected.Point();
    return true;
}

KvQx* KvSx::ProjectTo(const KvPm& plane, const Kv3X* direction, bool to2D) const
{
    Kv3D O;
    Kv3D D;
    if (!ProjectOriginAndDirection(plane, direction, to2D, O, D))
        return nullptr;
    auto* ray = new KvSx(O, D);
    ray->projected2D = to2D ? 1 : 0;
    return ray;
}

long KvSx::GetPointsWithEqualInterval(int, KvDSz&, KvSxXz*) const
{
    return -1;
}

long KvSx::GetPointsWithEqualArcLength(int, KvDSz&, KvSxXz*) const
{
    return -1;
}

long KvSx::FindPointByLength(double, double&, Kv3D&) const
{
    return -1;
}

long KvSx::GetDist(double, double&)
{
    return -1;
}

Kv3D KvSx::Direction() const
{
    return m_p1;
}

long KvSx::GetEnds(Kv3D& start, Kv3D&) const
{
    start = m_p0;
    return 14;
}

Kv3D KvSx::Velocity() const
{
    return m_p1;
}

void KvSx::SetEndPoint(const Kv3D& p)
{
    m_p1 = p - m_p0;
}

long KvSx::CalcParam(double t, Kv3D& P, Kv3D& D, double& k) const
{
    const long status = CalcParam(t, P);
    if (status != 0)
        return status;
    D = m_p1;
    k = 0;
    return 0;
}
