#include "curvelib/KvQx.h"
#include "curvelib/KvYtx.h"
#include "curvelib/KvCcq.h"
#include "curvelib/KvFw.h"
#include "curvelib/KvJdDQx.h"
#include "curvelib/KvPyQx.h"
#include "curvelib/KvRandom.h"
#include "curvelib/KvSxXz.h"

#include <cmath>

KvQx::KvQx(const KvQx& other)
    : KvJhDx(other)
    , projected2D(other.projected2D)
    , tag(other.tag)
{
}

KvQx& KvQx::operator=(const KvQx& other)
{
    if (this != &other) {
        projected2D = other.projected2D;
        tag = other.tag;
        SetExtents(nullptr);
    }
    return *this;
}

KvQx::~KvQx()
{
    delete m_extents;
}

long KvQx::CalcParam(double, Kv3D&) const
{
    return kNoAnswer;
}

bool KvQx::pullDomain(double& t) const
{
    const double start = startparam();
    const double end = endParam();
    const double period = loop();
    double x = t;
    if (period != 0.0) {
        if (!(std::fabs(x - start) < 1000 * period))
            return false;
        while (x >= end + 1e-9)
            x -= period;
        while (x <= start - 1e-9)
            x += period;
    }
    if (std::fabs(x - start) <= 1e-9)
        x = start;
    else if (std::fabs(x - end) <= 1e-9)
        x = end;
    if (!(x >= start && x <= end))
        return false;
    t = x;
    return true;
}

bool KvQx::Degenerate() const
{
    return startparam() + 1e-9 > endParam();
}

long KvQx::CalcParam(double, Kv3D&, Kv3D&) const
{
    return kNoAnswer;
}

long KvQx::CalcParam(double, int, Kv3D*) const
{
    return kNoAnswer;
}

long KvQx::CalcParam(double t, Kv3D& P, Kv3D& T, double& k, double* speed, Kv3D* normal) const
{
    k = 1e30;
    const Kv3D N = normal ? *normal : Kv3D(0, 0, 1);
    Kv3D D[3];
    const long status = CalcParam(t, 2, D);
    if (status != 0)
        return status;
    P = D[0];
    const double s = std::sqrt(D[1] * D[1]);
    if (s <= 1e-9) {
        const double bend = std::sqrt(D[2] * D[2]);
        if (bend <= 1e-9)
            return 2103;
        T = D[1] * bend;
    } else {
        T = D[1] / s;
        k = ((T ^ D[2]) * N) / (s * s);
    }
    if (speed)
        *speed = s;
    return 0;
}

long KvQx::calcHomogeneous(double t, Kv3D& P, double& w) const
{
    w = 1.0;
    return CalcParam(t, P);
}

long KvQx::SnapEnd(SIDE, const Kv3D&)
{
    return 0;
}

long KvQx::getExtents(unsigned char, unsigned char, KvFw&, KvFS*)
{
    return kNoAnswer;
}

long KvQx::Wireframe(unsigned char flag, KvFw& box, KvFS* transform)
{
    return getExtents(1, flag, box, transform);
}

bool KvQx::pointTest(const Kv3D&, double)
{
    return false;
}

bool KvQx::isclosed() const
{
    Kv3D start;
    Kv3D end;
    if (GetStartPoint(start) != 0 || GetEndPoint(end) != 0)
        return false;
    return start == end;
}

long KvQx::Seeds(KvSxXz& list, double* from, double* to) const
{
    const double a = from ? *from : startparam();
    const double b = to ? *to : endParam();
    const double step = (b - a) / 4;
    for (int i = 0; i < 5; ++i)
        list.Add(a + i * step);
    return 0;
}

long KvQx::SetDomain(double, double)
{
    return kNoAnswer;
}

long KvQx::ResetStart(double)
{
    return kNoAnswer;
}

long KvQx::ResetEnd(double)
{
    return kNoAnswer;
}

long KvQx::ReplaceWithRestriction(double a, double b, KvQx*& out)
{
    const long status = SetDomain(a, b);
    out = status == 0 ? this : nullptr;
    return status;
}

long KvQx::Breaks(int, KvSxXz*& list) const
{
    list = new KvSxXz;
    if (loop() == 0.0) {
        list->Add(startparam());
        list->Add(endParam());
    }
    return 0;
}

long KvQx::NextCusp(double, double& next)
{
    next = endParam();
    return 14;
}

long KvQx::transform(KvBianH&)
{
    return kNoAnswer;
}

long KvQx::Reverse()
{
    return kNoAnswer;
}

long KvQx::Pack(unsigned char*&) const
{
    return kNoAnswer;
}

long KvQx::GetCurvature(double t, double& k, Kv3D* normal) const
{
    Kv3D P;
    Kv3D T;
    return CalcParam(t, P, T, k, nullptr, normal);
}

long KvQx::Move(const Kv3D&)
{
    return kNoAnswer;
}

long KvQx::GetApproximation(double tol, KvQx*& out)
{
    long status = 0;
    auto* spline = new KvYtx(*this, tol, status);
    if (status != 0) {
        delete spline;
        spline = nullptr;
    }
    out = spline;
    return status;
}

long KvQx::Offset(double d, KvQx*& out, Kv3D* normal) const
{
    out = new KvPyQx(this, d, normal);
    return 0;
}

long KvQx::InitiatePath(KvCcq* sink) const
{
    return sink->InitiateCurve(this);
}

long KvQx::Persist(KvCcq*) const
{
    return kNoAnswer;
}

long KvQx::HorizontalBorder(unsigned char, double)
{
    return 0;
}

long KvQx::AdmitOffset(double, double, Kv3D*)
{
    return kNoAnswer;
}

long KvQx::GetStartPoint(Kv3D& point) const
{
    return CalcParam(startparam(), point);
}

long KvQx::GetEndPoint(Kv3D& point) const
{
    return CalcParam(endParam(), point);
}

bool KvQx::Bounded() const
{
    return startparam() > -1e30 && endParam() < 1e30;
}

long KvQx::TangentThru(const Kv3D& Q, double seed, double& t)
{
    KvJdDQx f(this, Q);
    return f.NewtonRaphson(seed, t);
}

long KvQx::PerpendicularThru(const Kv3D&, const Kv3D&, Kv3D&, double&) const
{
    return 0;
}

long KvQx::UpdateIntercepts(KvSx*, int&)
{
    return kNoAnswer;
}

long KvQx::GetPolylineEdges(Kv3D*, double*, int&)
{
    return kNoAnswer;
}

long KvQx::NextSlice(int& index, KvQx*& slice)
{
    slice = this;
    ++index;
    return 14;
}

bool KvQx::CoalescedWith(KvQx*)
{
    return false;
}

KvQx* KvQx::ProjectTo(const KvPm&, const Kv3X*, bool) const
{
    return nullptr;
}

long KvQx::GetParamAtDist(double, double&)
{
    return 14;
}

void KvQx::SetExtents(KvFw* box)
{
    if (box == m_extents)
        return;
    delete m_extents;
    m_extents = box;
}

KvFw KvQx::GetExtents()
{
    if (!m_extents) {
        auto* box = new KvFw;
        getExtents(1, 0, *box, nullptr);
        m_extents = box;
    }
    return *m_extents;
}

bool KvQx::SnapParameter(double target, double tol, double& t) const
{
    Kv3D P;
    Kv3D D;
    if (CalcParam((target + t) / 2, P, D) != 0)
        return false;
    const double speed = std::sqrt(D * D);
    if (std::fabs(t - target) * speed > tol)
        return false;
    t = target;
    return true;
}

long KvQx::RandomPoint(double& t, Kv3D& P, Kv3D& T) const
{
    const double start = startparam();
    const double span = (endParam() - start) * 0.8;
    if (std::fabs(span) <= 1e-9)
        return -1;
    t = start + (KvRandom::Next() / 2147483647.0 + 0.1) * span;
    return CalcParam(t, P, T);
}

double UpdateNearAndFar(double u, unsigned char keepZero, double* nearPos, double* farPos, double* nearNeg,
    double* farNeg)
{
    const auto offer = [keepZero](double* slot, bool better) {
        if (slot && better && !(keepZero && std::fabs(*slot) <= 1e-9))
            return true;
        return false;
    };
    if (u >= 0) {
        if (offer(nearPos, nearPos && u < *nearPos))
            *nearPos = u;
        if (offer(farPos, farPos && u > *farPos))
            *farPos = u;
    }
    if (u <= 0) {
        if (offer(nearNeg, nearNeg && u > *nearNeg))
            *nearNeg = u;
        if (offer(farNeg, farNeg && u < *farNeg))
            *farNeg = u;
    }
    return u;
}
