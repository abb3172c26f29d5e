/*
 * Implements a straight segment stored as two points, with direct formulas where a general curve
 * needs a search. Evaluation and projection go through the virtual Origin and Velocity, so a kind
 * that keeps a direction in the second field can reuse them, while code reading m_p0 and m_p1
 * directly handles the stored values as such. Points reach a sink through EmitPoints, which leaves
 * out the first if the sink has started. Free helpers map, project and intersect for other curves
 * too. Status 0 is success, and 14 mostly means no result within the domain.
 */
#include "curvelib/KvZx.h"
#include "curvelib/Kv3X.h"
#include "curvelib/KvCcq.h"
#include "curvelib/KvFS.h"
#include "curvelib/KvFw.h"
#include "curvelib/KvFxYl.h"
#include "curvelib/KvHC.h"
#include "curvelib/KvJhJd.h"
#include "curvelib/KvPm.h"
#include "curvelib/KvSx.h"
#include "curvelib/KvSxHs.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvUndX.h"
#include "curvelib/KvYsQx.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// The z of the cross product: positive when b points to the left of a, zero when they are
// parallel.
double Det(const Kv3D& a, const Kv3D& b)
{
    return a.x * b.y - a.y * b.x;
}

} // namespace

Kv3D Mapped(const Kv3D& p, KvBianH* transform)
{
    if (!transform)
        return p;
    Kv3D q;
    transform->DoPoint(p, q);
    return q;
}

KvZx::KvZx(const Kv3D& start, const Kv3D& end)
    : m_p0(start)
    , m_p1(end)
{
}

// Reads in the order in which Pack writes. The type code must already have been consumed.
KvZx::KvZx(unsigned char*& cursor)
{
    m_p0.Unpack(cursor);
    m_p1.Unpack(cursor);
}

KvZx::KvZx(const KvUndX* line, long& status)
{
    status = 14;
    if (line->startparam() <= -1e30 || line->CalcParam(line->startparam(), m_p0) != 0)
        return;
    if (line->endParam() >= 1e30 || line->CalcParam(line->endParam(), m_p1) != 0)
        return;
    status = 0;
}

KvQx* KvZx::Clone() const
{
    return new KvZx(*this);
}

long KvZx::CalcParam(double t, Kv3D& P) const
{
    // The parameter is not clipped, so values outside 0 to 1 give points on the carrier. From (0,
    // 0) to (4, 2), t = 0.25 gives (1, 0.5).
    P = m_p0 + Velocity() * t;
    return 0;
}

bool KvZx::Degenerate() const
{
    const Kv3D d = m_p1 - m_p0;
    return std::sqrt(d * d) < 1e-9;
}

long KvZx::CalcParam(double t, Kv3D& P, Kv3D& D) const
{
    const long status = CalcParam(t, P);
    if (status == 0)
        D = Velocity();
    return status;
}

// D must have room for n + 1 entries, and D[0] is written even for n = 0.
long KvZx::CalcParam(double t, int n, Kv3D* D) const
{
    const long status = CalcParam(t, D[0]);
    if (status != 0)
        return status;
    if (n >= 1)
        D[1] = Velocity();
    for (int k = 2; k <= n; ++k)
        D[k] = Kv3D();
    return 0;
}

long KvZx::SnapEnd(SIDE side, const Kv3D& point)
{
    if (side == START_SIDE)
        m_p0 = point;
    else
        m_p1 = point;
    return 0;
}

long KvZx::getExtents(unsigned char, unsigned char skipStart, KvFw& box, KvFS* transform)
{
    // The two ends bound a straight piece completely. A caller that already has the start in its
    // box can leave it out.
    if (!skipStart)
        box.Update(m_p0, transform);
    box.Update(m_p1, transform);
    return 0;
}

long KvZx::Length(double& length) const
{
    length = (m_p1 - m_p0).Norm();
    return 0;
}

long KvZx::updateAI(double& area, Kv3D* normal) const
{
    KvFxYl n(normal);
    // The amount is added to area, so the contributions of a chain sum up and the caller sets the
    // starting value.
    area += Determinant(m_p0, m_p1 - m_p0, &n);
    return 0;
}

// Projects P onto the carrier and then checks the domain. From (0, 0) to (4, 0), P = (1, 3) gives
// t = 4 / 16 = 0.25, nearest (1, 0) and distance 3. A segment too short to divide by uses its
// start. dist is written only on success, though t changes on failure too.
long KvZx::clacBack(Kv3D P, Kv3D& nearest, double& t, double& dist, double, double excluded) const
{
    const Kv3D O = Origin();
    const Kv3D v = Velocity();
    const double h = v * v;
    if (std::fabs(h) <= 1e-9) {
        t = 0;
        nearest = O;
    } else {
        t = (v * (P - O)) / h;
        if (!pullDomain(t))
            return 14;
        // Computed after the pull, so the point agrees with a parameter snapped to an end.
        nearest = O + v * t;
    }
    if (std::fabs(t - excluded) <= 1e-6)
        return 14;
    dist = Pointdist(P, nearest);
    return 0;
}

// Works on a clone, so that the curve itself is neither turned nor flattened. The result is
// measured in x and y only, and t is written even when the test fails.
bool KvZx::pointTest(const Kv3D& P, const Kv3X& normal, double tol, double& t)
{
    auto* copy = static_cast<KvZx*>(Clone());
    if (!copy)
        return false;
    Kv3D test = P;
    // Only x and y of the normal are checked, so one along negative z also counts as the XY plane
    // and needs no change of frame.
    if (!(std::fabs(normal.X()) <= 5e-6 && std::fabs(normal.Y()) <= 5e-6)) {
        // Into the frame of the normal, flattened: a segment's ends, a ray's or line's origin (as a
        // point) and direction (as a vector) lose their z.
        const KvFS frame(normal);
        KvFS inverse;
        inverse.SetInverse(frame);
        inverse.DoPoint(P, test);
        copy->transform(inverse);
        copy->ProjectToXYPlane();
    }
    Kv3D foot;
    double dist = 0;
    const long status = copy->clacBack(test, foot, t, dist, 1e-9, 1e30);
    delete copy;
    const double dx = foot.x - test.x;
    const double dy = foot.y - test.y;
    return status == 0 && dx * dx + dy * dy <= tol * tol;
}

long KvZx::EmitPoints(const Kv3D& A, double a, const Kv3D& B, double b, KvFS* transform, KvHC& sink,
    bool skip) const
{
    // A started sink already holds the end of the preceding piece, which is this A; sending it
    // again would double the joint. A nonzero status from the sink ends the output at once.
    if (!sink.Started()) {
        const long status = sink.Accept(Mapped(A, transform), a);
        if (status != 0)
            return status;
    }
    return skip ? sink.SkipTo(Mapped(B, transform)) : sink.Accept(Mapped(B, transform), b);
}

long KvZx::EmitPart(double a, double b, KvFS* transform, KvHC& sink, bool skip) const
{
    Kv3D A;
    Kv3D B;
    // Both points are evaluated before either is emitted, so a failure leaves the sink untouched.
    long status = CalcParam(a, A);
    if (status == 0)
        status = CalcParam(b, B);
    if (status != 0)
        return status;
    return EmitPoints(A, a, B, b, transform, sink, skip);
}

long KvZx::linear(double, KvFS* transform, KvHC& sink) const
{
    // The tolerance plays no part, because two points represent a segment exactly.
    return EmitPoints(m_p0, 0.0, m_p1, 1.0, transform, sink, false);
}

long KvZx::linearPart(double t0, double t1, double, KvFS* transform, KvHC& sink) const
{
    return EmitPart(t0, t1, transform, sink, false);
}

long KvZx::Seeds(KvSxXz& list, double*, double*) const
{
    list.Add(0.0);
    return 0;
}

// The segment is again parametrised from 0 to 1 afterwards, so old parameters shift: after a reset
// at 0.25, the former 0.5 becomes 1/3.
long KvZx::ResetStart(double t)
{
    Kv3D P;
    const long status = CalcParam(t, P);
    if (status == 0)
        m_p0 = P;
    return status;
}

long KvZx::ResetEnd(double t)
{
    Kv3D P;
    const long status = CalcParam(t, P);
    if (status == 0)
        m_p1 = P;
    return status;
}

long KvZx::ReplaceWithRestriction(double a, double b, KvQx*& out)
{
    if (a > b) {
        out = nullptr;
        return 2100;
    }
    // Both points are taken before either end is written. On a segment from 0 to 4, cutting at
    // 0.25 and 0.75 gives 1 and 3; with the start moved first, the second would come out as 3.25.
    Kv3D A;
    Kv3D B;
    CalcParam(a, A);
    CalcParam(b, B);
    m_p0 = A;
    m_p1 = B;
    // No new object is made: out is this segment, so it must not be deleted as a separate one.
    out = this;
    return 0;
}

long KvZx::ArcLengthCopy(double a, double b, KvQx*& out)
{
    // The speed is constant, so a linear map is enough: for a segment of length 5, a = 0.2 and b =
    // 0.6, lengths 0 to 2 go to parameters 0.2 to 0.6.
    out = new KvYsQx(this, new KvXxHs(0, (b - a) * Velocity().Norm(), a, b));
    return 0;
}

long KvZx::transform(KvBianH& t)
{
    // Checked before anything is written, so a refused transform leaves the segment unchanged.
    if (!t.NearGeo())
        return -1;
    Kv3D a;
    Kv3D b;
    t.DoPoint(m_p0, a);
    t.DoPoint(m_p1, b);
    m_p0 = a;
    m_p1 = b;
    // The stored extents belong to the old position and are dropped.
    SetExtents(nullptr);
    return 0;
}

long KvZx::Reverse()
{
    std::swap(m_p0, m_p1);
    return 0;
}

long KvZx::SelfIntersect(KvSxXz&, double)
{
    return 0;
}

long KvZx::Pack(unsigned char*& cursor) const
{
    const int32_t code = Type();
    // Copied bytewise, because the cursor need not be aligned for an int32. The buffer must have
    // room for PackingSize() bytes.
    std::memcpy(cursor, &code, sizeof code);
    cursor += sizeof code;
    m_p0.Pack(cursor);
    m_p1.Pack(cursor);
    return 0;
}

long KvZx::Move(const Kv3D& v)
{
    m_p0 += v;
    m_p1 += v;
    SetExtents(nullptr);
    return 0;
}

long KvZx::GetApproximation(double, KvQx*& out)
{
    out = Clone();
    return out ? 0 : 2;
}

long KvZx::Offset(double d, KvQx*& out, Kv3D* normal) const
{
    const Kv3D v = Velocity();
    const double L = v.Norm();
    out = Clone();
    if (!out)
        return 2;
    if (std::fabs(L) <= 1e-6) {
        delete out;
        out = nullptr;
        return 2103;
    }
    // The direction is scaled to length d and then turned left: from (0, 0) to (4, 0) with d = 2,
    // (2, 0) becomes (0, 2). A negative d moves the copy to the right.
    Kv3D n = v * (d / L);
    n.TurnLeft(normal);
    out->Move(n);
    return 0;
}

long KvZx::Persist(KvCcq* sink) const
{
    return sink->AcceptLine(this);
}

// Returns 1 for a match. With xmax = 10 and strict off, a vertical segment at x = 10 counts and
// one at x = 5 does not.
long KvZx::HorizontalBorder(unsigned char strict, double xmax)
{
    if (std::fabs(m_p1.y - m_p0.y) <= 1e-9)
        return 1;
    if (strict)
        return 0;
    const bool vertical = std::fabs(m_p1.x - m_p0.x) <= 1e-9;
    return vertical && (std::fabs(m_p0.x) <= 1e-9 || std::fabs(m_p0.x - xmax) <= 1e-9) ? 1 : 0;
}

long KvZx::AdmitOffset(double, double, Kv3D*)
{
    // A straight line has no curvature that could limit the distance.
    return 0;
}

long KvZx::GetStartPoint(Kv3D& point) const
{
    point = m_p0;
    return 0;
}

long KvZx::GetEndPoint(Kv3D& point) const
{
    point = m_p1;
    return 0;
}

long KvZx::PerpendicularThru(const Kv3D& from, const Kv3D&, Kv3D& foot, double& t) const
{
    t = 0;
    const Kv3D O = Origin();
    const Kv3D v = Velocity();
    const double h = v * v;
    // A point on the carrier (or a curve too short to give a direction) is its own nearest point.
    if (Collinear(O, from, O + Direction(), 1e-6) || h < 1e-15) {
        double dist = 0;
        return clacBack(from, foot, t, dist, 1e-9, 1e30);
    }
    t = ((from - O) * v) / h;
    // Set before the domain test, so foot holds the point on the carrier even when 14 is returned.
    foot = O + v * t;
    return pullDomain(t) ? 0 : 14;
}

long KvZx::UpdateIntercepts(KvSx* ray, int& count)
{
    const Kv3D v = Velocity();
    const Kv3D d = ray->Velocity();
    const Kv3D w = ray->Origin() - Origin();
    const double o = Det(v, d);
    if (std::fabs(o) <= 1e-9)
        return 14;
    // Solves ray origin + s * d = segment origin + u * v by cross products. For a segment from (0,
    // 0) to (4, 0) and a ray from (1, -2) along (0, 1), o is 4, s is 8 / 4 = 2 and u is 1 / 4, a
    // crossing at (1, 0).
    double s = Det(w, v) / o;
    double u = Det(w, d) / o;
    if (!ray->pullDomain(s) || !pullDomain(u))
        return 0;
    // A crossing at an end belongs to the neighbouring segment as well and could be counted twice,
    // so it is reported instead of counted.
    if (std::fabs(u - startparam()) <= 1e-9 || std::fabs(u - endParam()) <= 1e-9)
        return 14;
    ++count;
    return 0;
}

long KvZx::GetPolylineEdges(Kv3D* points, double* bulges, int& count)
{
    // Only the start is written, even when count becomes 0; the end is left to whatever follows in
    // the polyline.
    points[0] = m_p0;
    bulges[0] = 0;
    count = Pointdist(m_p0, m_p1) > 1e-6 ? 1 : 0;
    return 0;
}

long KvZx::NextSlice(int& index, KvQx*& slice)
{
    // The carrier line takes this segment's place: the caller's pointer (slice) now holds the line,
    // and the segment is gone.
    KvQx* line = new KvUndX(this);
    ++index;
    slice = line;
    // Has to come after the line is built from this segment, and no member may be touched
    // afterwards. The segment must have been created with new.
    delete this;
    return 14;
}

bool KvZx::MergeFollower(KvQx* next)
{
    Kv3D S;
    Kv3D E;
    Kv3D nS;
    Kv3D nE;
    if (GetStartPoint(S) != 0 || GetEndPoint(E) != 0 || next->GetStartPoint(nS) != 0
        || next->GetEndPoint(nE) != 0)
        return false;
    // From (0, 0) to (2, 0), a follower from (2, 0) to (5, 0) gives the product 2 * 3 = 6 and
    // moves the end to (5, 0). A follower running backwards gives a negative product and is
    // refused. Whether it starts at this end is not tested here.
    if (!Collinear(S, E, nE, 1e-6) || (E - S) * (nE - nS) < 0)
        return false;
    SetEndPoint(nE);
    return true;
}

bool KvZx::CoalescedWith(KvQx* next)
{
    const int type = next->Type();
    if (type != 0 && type != 1 && type != 2)
        return false;
    return MergeFollower(next);
}

bool ProjectCurvePoint(const KvPm& plane, const Kv3X* direction, bool to2D, const Kv3D& p, Kv3D& out)
{
    if (direction)
        return plane.ProjectPoint(p, *direction, out, to2D) == 0;
    switch (plane.PlaneType()) {
    case KvPm::XY_PLANE:
        out = Kv3D(p.x, p.y, 0);
        return true;
    case KvPm::YZ_PLANE:
        // Plane coordinates keep the cyclic order of the axes: (1, 2, 3) becomes (2, 3, 0) here
        // and (3, 1, 0) for the XZ plane, where z comes first.
        out = to2D ? Kv3D(p.y, p.z, 0) : Kv3D(0, p.y, p.z);
        return true;
    case KvPm::XZ_PLANE:
        out = to2D ? Kv3D(p.z, p.x, 0) : Kv3D(p.x, 0, p.z);
        return true;
    default: {
        const Kv3X along(-plane.normal.Point());
        return plane.ProjectPoint(p, along, out, to2D) == 0;
    }
    }
}

KvQx* KvZx::ProjectTo(const KvPm& plane, const Kv3X* direction, bool to2D) const
{
    Kv3D a;
    Kv3D b;
    // A projection keeps a line straight, so projecting the ends is enough. If either fails,
    // nothing is created.
    if (!ProjectCurvePoint(plane, direction, to2D, m_p0, a) || !ProjectCurvePoint(plane, direction, to2D, m_p1, b))
        return nullptr;
    auto* result = new KvZx(a, b);
    result->projected2D = to2D ? 1 : 0;
    return result;
}

long KvZx::GetLength(double t0, double t1, double& length) const
{
    Kv3D A;
    Kv3D B;
    if (CalcParam(t0, A) != 0 || CalcParam(t1, B) != 0)
        return -1;
    length = (B - A).Norm();
    return 0;
}

long KvZx::FindPointByLength(double length, double& t, Kv3D& P) const
{
    double L = 0;
    // The ends themselves are refused too. This also rules out a zero L in the division below.
    if (Length(L) != 0 || length <= 0 || length >= L)
        return -1;
    Kv3D S;
    Kv3D E;
    long status = GetStartPoint(S);
    if (status == 0)
        status = GetEndPoint(E);
    if (status != 0)
        return status;
    t = length / L;
    P = S + (E - S) * t;
    return 0;
}

long KvZx::GetPointsWithEqualArcLength(int n, KvDSz& points, KvSxXz* params) const
{
    // The speed is constant, so equal steps in the parameter are equal steps in length.
    return GetPointsWithEqualInterval(n, points, params);
}

long KvZx::GetDist(double t, double& length)
{
    const KvJhJd* tol = KvJhJd::Instance();
    if (tol->IsEqual(t, 0))
        t = 0;
    else if (tol->IsEqual(t, 1))
        t = 1;
    else if (t < 0 || t > 1)
        return -1;
    double L = 0;
    Length(L);
    length = L * t;
    return 0;
}

long KvZx::GetParamAtDist(double length, double& t)
{
    double L = 0;
    if (Length(L) != 0)
        L = 0;
    // The result is not clipped: on a segment of length 8, a length of 12 gives 1.5. A zero length
    // gives 0 instead of a division by zero.
    t = std::fabs(L) <= 1e-9 ? 0 : length / L;
    return 0;
}

KvZx* KvZx::SetOrigin(const Kv3D& p)
{
    m_p0 = p;
    return this;
}

Kv3D KvZx::Origin() const
{
    return m_p0;
}

Kv3D KvZx::Direction() const
{
    Kv3D d = m_p1 - m_p0;
    if (d.Unitize() != 0)
        return { 1, 0, 0 };
    return d;
}

long KvZx::GetEnds(Kv3D& start, Kv3D& end) const
{
    start = m_p0;
    end = m_p1;
    return 0;
}

Kv3D KvZx::Velocity() const
{
    return m_p1 - m_p0;
}

void KvZx::SetStartPoint(const Kv3D& p)
{
    m_p0 = p;
}

void KvZx::SetEndPoint(const Kv3D& p)
{
    m_p1 = p;
}

long KvZx::CalcParam(double t, Kv3D& P, Kv3D& T, double& k, Kv3D*) const
{
    P = m_p0 + Velocity() * t;
    T = Velocity();
    k = 0;
    // The status is that of Unitize, so P and k are already set when a zero-length segment fails.
    return T.Unitize();
}

bool KvZx::ProjectToXYPlane()
{
    m_p0.z = 0;
    m_p1.z = 0;
    return true;
}

bool KvZx::IsDegenerated() const
{
    return std::fabs(m_p0.x - m_p1.x) <= 1e-6 && std::fabs(m_p0.y - m_p1.y) <= 1e-6
        && std::fabs(m_p0.z - m_p1.z) <= 1e-6;
}

void KvZx::CarrierFoot(const Kv3D& point, Kv3D& foot, double& t) const
{
    const Kv3D O = Origin();
    const Kv3D v = Velocity();
    const double h = v * v;
    // Unlike clacBack, t is not pulled into the domain; the extension methods need to see how far
    // it lies outside. A very short segment gives 0, so it is not extended.
    t = std::fabs(h) <= 1e-9 ? 0 : (v * (point - O)) / h;
    foot = O + v * t;
}

// From (0, 0) to (4, 0), the point (6, 1) has t = 24 / 16 = 1.5, so the end moves to (6, 0) and
// side is 0. When nothing is extended, side is not written.
bool KvZx::ExtendTo(const Kv3D& point, unsigned char& side)
{
    Kv3D foot;
    double t = 0;
    CarrierFoot(point, foot, t);
    if (t < startparam() - 1e-9) {
        side = 1;
        SetStartPoint(foot);
        return true;
    }
    if (t > endParam() + 1e-9) {
        side = 0;
        SetEndPoint(foot);
        return true;
    }
    return false;
}

KvZx* KvZx::GetExtensionCurve(const Kv3D& point, KvBianH* transform) const
{
    Kv3D foot;
    double t = 0;
    CarrierFoot(point, foot, t);
    Kv3D a;
    Kv3D b;
    if (t < startparam() - 1e-9) {
        // The piece runs in the segment's own direction: from the foot to the start here, and from
        // the end to the foot in the other case.
        a = foot;
        b = Origin();
    } else if (t > endParam() + 1e-9 && GetEndPoint(a) == 0) {
        b = foot;
    } else {
        return nullptr;
    }
    if (transform && transform->NearGeo()) {
        a = Mapped(a, transform);
        b = Mapped(b, transform);
    }
    return new KvZx(a, b);
}

long IntersectLines(const Kv3D& p, const Kv3D& d, const Kv3D& q, const Kv3D& e, Kv3D& x)
{
    const double c = Det(d, e);
    if (std::fabs(c) <= 1e-9)
        return 14;
    // Crossing both sides of p + s * d = q + u * e with e removes u. For p = (0, 0), d = (2, 0), q
    // = (1, -1) and e = (0, 1), s is 1 / 2 and x is (1, 0).
    const double s = Det(q - p, e) / c;
    x = p + d * s;
    return 0;
}
