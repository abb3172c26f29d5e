#include "curvelib/KvZzJjPath.h"

#include "curvelib/Kv3D.h"
#include "curvelib/KvCcq.h"
#include "curvelib/KvJj.h"
#include "curvelib/KvQx.h"
#include "curvelib/KvQxPair.h"
#include "curvelib/KvSx.h"
#include "curvelib/KvXlLjLb.h"
#include "curvelib/KvZzJjCurve.h"

#include <cmath>

namespace {

// A walk or a loop collection stops after this many steps.
constexpr int kMaxSteps = 50000;

// s snapped to the curve's start, then to its end.
double snapped(const KvQx* curve, double s, double tol)
{
    curve->SnapParameter(curve->startparam(), tol, s);
    curve->SnapParameter(curve->endParam(), tol, s);
    return s;
}

} // namespace

KvSx* CastRay(const KvQx* curve)
{
    double t = 0;
    Kv3D P;
    Kv3D T;
    if (curve->RandomPoint(t, P, T) != 0)
        return nullptr;
    T.RandomTurnLeft();
    return new KvSx(P, T);
}

KvZzJjPath::KvZzJjPath(unsigned char closedByte, unsigned char fillByte, long long tag)
    : fill(fillByte)
    , closed(closedByte)
    , id(tag)
{
}

KvZzJjPath::~KvZzJjPath()
{
    Unlink();
}

KvZzJjCurve* KvZzJjPath::Curve(int index) const
{
    return static_cast<KvZzJjCurve*>(curves[index]);
}

long KvZzJjPath::Add(KvZzJjCurve* curve)
{
    const long status = curves.Add(curve);
    if (status == 0)
        box.Update(curve->box);
    return status;
}

long KvZzJjPath::AcceptCurve(KvQx* curve, double tol, long long tag)
{
    if (curve->Degenerate()) {
        delete curve;
        return 0;
    }
    auto* wrapper = new KvZzJjCurve(curve, tol, tag);
    const long status = Add(wrapper);
    if (status != 0)
        delete wrapper;
    return status;
}

long KvZzJjPath::GetIntersections(KvZzJjPath* other, double tol)
{
    const bool self = other == this;
    for (int k = 0; k < Count(); ++k) {
        KvZzJjCurve* a = Curve(k);
        if (self) {
            KvSxXz list;
            const long status = a->curve->SelfIntersect(list, tol);
            if (status != 0)
                return status;
            for (int i = 0; i < list.count; ++i) {
                const long added = a->AddSplit(snapped(a->curve, list[i], tol), tol);
                if (added != 0)
                    return added;
            }
        }
        for (int j = self ? k + 1 : 0; j < other->Count(); ++j) {
            KvZzJjCurve* b = other->Curve(j);
            if (!a->box.Overlap(b->box, true))
                continue;
            KvSxXz la;
            KvSxXz lb;
            const long status = Intersect(a->curve, b->curve, la, lb, tol);
            if (status != 0)
                return status;
            if (la.count != lb.count || la.count == 0)
                continue;
            for (int i = 0; i < la.count; ++i) {
                const double sa = snapped(a->curve, la[i], tol);
                const double sb = snapped(b->curve, lb[i], tol);
                // The joint of two consecutive curves of one path is no crossing, nor, in a closed
                // path, the joint of its last curve and its first.
                if (self && j == k + 1 && sa == a->curve->endParam() && sb == b->curve->startparam())
                    continue;
                if (self && closed && k == 0 && j == Count() - 1 && j > 0 && sa == a->curve->startparam()
                    && sb == b->curve->endParam())
                    continue;
                long added = a->AddSplit(sa, tol);
                if (added == 0)
                    added = b->AddSplit(sb, tol);
                if (added != 0)
                    return added;
            }
        }
    }
    return 0;
}

long KvZzJjPath::Split(double tol, KvZzJjPath*& piece)
{
    piece = nullptr;
    const int last = Count() - 1;
    for (int n = last; n >= 0; --n) {
        int code = 0;
        KvZzJjCurve* newCurve = nullptr;
        // A failing curve operation is returned, whether or not a cut was found.
        const long status = Curve(n)->Split(n, last, tol, code, newCurve, closed);
        if (status != 0)
            return status;
        if (code == 0)
            continue;
        auto* q = new KvZzJjPath(closed, fill, id);
        if (newCurve)
            q->curves.Add(newCurve);
        const int from = code == 1 ? n : n + 1;
        for (int k = from; k <= last; ++k)
            q->curves.Add(curves[k]);
        curves.count = from;
        if (closed) {
            // A closed path is only rotated to start at the cut.
            for (int k = 0; k < curves.count; ++k)
                q->curves.Add(curves[k]);
            curves.count = 0;
            for (int k = 0; k < q->curves.count; ++k)
                curves.Add(q->curves[k]);
            q->curves.RemoveAll();
            delete q;
            closed = 0;
        } else {
            fill = 0;
            q->getExtents(tol);
            piece = q;
        }
        getExtents(tol);
        return 0;
    }
    return 14;
}

long KvZzJjPath::Reverse()
{
    long status = 0;
    for (int k = 0; k < Count() && status == 0; ++k)
        status = Curve(k)->curve->Reverse();
    curves.Reverse();
    return status;
}

bool KvZzJjPath::Bounded() const
{
    for (int k = 0; k < Count(); ++k) {
        if (!Curve(k)->curve->Bounded())
            return false;
    }
    return true;
}

void KvZzJjPath::getExtents(double tol)
{
    box.Reset();
    for (int k = 0; k < Count(); ++k)
        box.Update(Curve(k)->box);
    if (Count() > 0)
        Widen(box, tol);
}

long KvZzJjPath::GetEndPoints(Kv3D& start, Kv3D& end) const
{
    if (Count() == 0)
        return -1;
    const long status = Curve(0)->curve->GetStartPoint(start);
    if (status != 0)
        return status;
    return Curve(Count() - 1)->curve->GetEndPoint(end);
}

long KvZzJjPath::Append(KvZzJjPath* other)
{
    long status = 0;
    for (int k = 0; k < other->Count() && status == 0; ++k) {
        status = curves.Add(other->curves[k]);
        if (status == 0)
            box.Update(other->Curve(k)->box);
    }
    other->curves.RemoveAll();
    KvZzJjPath* after = other->next;
    if (after) {
        other->next = nullptr;
        after->previous = this;
    }
    next = after;
    endJunction = other->endJunction;
    return status;
}

long KvZzJjPath::TestForDuplicate(KvZzJjPath* other, double tol, unsigned char& same) const
{
    same = 0;
    if (Count() != 1 || other->Count() != 1)
        return 0;
    return AreDuplicates(Curve(0)->curve, other->Curve(0)->curve, tol, same);
}

long KvZzJjPath::Orientation(int& sign) const
{
    sign = 0;
    if (Count() == 0)
        return -1;
    double area = 0;
    for (int k = 0; k < Count(); ++k) {
        const long status = Curve(k)->curve->updateAI(area, nullptr);
        if (status != 0)
            return status;
    }
    sign = area > 1e-9 ? 1 : (area < -1e-9 ? -1 : 0);
    return 0;
}

bool KvZzJjPath::Closes(KvZzJjPath* from) const
{
    int steps = 0;
    for (const KvZzJjPath* p = from ? from->next : nullptr; p && p != from && steps < kMaxSteps; p = p->next, ++steps) {
        if (p == this)
            return true;
    }
    return false;
}

void KvZzJjPath::Unlink()
{
    if (previous && previous->next == this)
        previous->next = nullptr;
    if (next && next->previous == this)
        next->previous = nullptr;
    if (twin && twin->twin == this)
        twin->twin = nullptr;
    previous = nullptr;
    next = nullptr;
    twin = nullptr;
}

void KvZzJjPath::LinkTo(KvZzJjPath* before)
{
    previous = before;
    if (before)
        before->next = this;
}

void KvZzJjPath::WrapUp(double tol)
{
    Kv3D start;
    Kv3D end;
    if (GetEndPoints(start, end) == 0 && Pointdist(start, end) < tol)
        closed = 1;
}

bool KvZzJjPath::PathHead()
{
    if (state == 0) {
        state = 1;
        if (twin)
            twin->state = 1;
    }
    return state == 1;
}

void KvZzJjPath::StrikeOut()
{
    state = 4;
    if (twin)
        twin->state = 4;
}

long KvZzJjPath::CreateTwin(double tol)
{
    if (twin)
        return 0;
    auto* made = new KvZzJjPath(closed, fill, id);
    for (int k = Count() - 1; k >= 0; --k) {
        KvQx* clone = Curve(k)->curve->Clone();
        if (!clone) {
            delete made;
            return 2;
        }
        clone->Reverse();
        auto* wrapper = new KvZzJjCurve(clone, tol, id);
        const long status = made->Add(wrapper);
        if (status != 0) {
            delete wrapper;
            delete made;
            return status;
        }
    }
    made->getExtents(tol);
    twin = made;
    made->twin = this;
    made->endJunction = startJunction;
    if (!endJunction) {
        delete made;
        return 2;
    }
    return endJunction->Add(made);
}

long KvZzJjPath::AddClosedPath(KvXlLjLb& list, KvZzJjPath*& tail)
{
    KvZzJjPath* after = next;
    if (startJunction)
        startJunction->Remove(this);
    Unlink();
    if (tail == this)
        tail = nullptr;
    int steps = 0;
    long status = 0;
    for (KvZzJjPath* q = after; q && q != this && steps < kMaxSteps; ++steps) {
        KvZzJjPath* following = q->next;
        if (q->startJunction)
            q->startJunction->Remove(q);
        q->Unlink();
        if (tail == q)
            tail = nullptr;
        if (status == 0) {
            for (int k = 0; k < q->Count() && status == 0; ++k) {
                status = curves.Add(q->curves[k]);
                if (status == 0)
                    box.Update(q->Curve(k)->box);
            }
        }
        q->curves.RemoveAll();
        endJunction = q->endJunction;
        delete q;
        q = following;
    }
    if (status != 0)
        return status;
    fill = 1;
    return list.Add(this);
}

long KvZzJjPath::AddCurvesToPath(unsigned char restrict, KvCcq* sink)
{
    for (int k = 0; k < Count(); ++k) {
        KvZzJjCurve* wrapper = Curve(k);
        if (restrict) {
            KvQx* restricted = nullptr;
            const long status = wrapper->curve->ReplaceWithRestriction(
                wrapper->curve->startparam(), wrapper->curve->endParam(), restricted);
            if (status != 0)
                return status;
            // A curve that answers a new one (a full ellipse becoming an arc, a spline its piece) has
            // deleted itself already: only the wrapper's pointer changes.
            if (restricted)
                wrapper->curve = restricted;
        }
        const long status = sink->AcceptCurve(wrapper->curve, wrapper->id);
        if (status != 0)
            return status;
        wrapper->Release();
    }
    return sink->WrapUpPath();
}

long KvZzJjPath::Locate(KvSx* ray, double& nearest, bool& inside) const
{
    int crossings = 0;
    double distance = 1.7976931348623157e308;
    for (int k = 0; k < Count(); ++k) {
        KvQx* curve = Curve(k)->curve;
        KvSxXz onCurve;
        KvSxXz onRay;
        const long status = Intersect(curve, ray, onCurve, onRay, 1e-9);
        if (status != 0)
            return status;
        if (onCurve.count != onRay.count)
            return 14;
        double first = 1.7976931348623157e308;
        for (int i = 0; i < onCurve.count; ++i) {
            const double t = onCurve[i];
            if (std::fabs(t - curve->startparam()) <= 1e-9 || std::fabs(t - curve->endParam()) <= 1e-9)
                return 14;
            Kv3D P;
            Kv3D D;
            if (curve->CalcParam(t, P, D) != 0)
                return 14;
            const Kv3D& R = ray->Velocity();
            if (std::fabs(D.x * R.y - D.y * R.x) <= 1e-6)
                return 14;
            first = std::fmin(first, onRay[i]);
        }
        if (onCurve.count > 0 && std::fabs(first) <= 1e-9)
            return 0;
        crossings += onCurve.count;
        distance = std::fmin(distance, first);
    }
    if (crossings % 2 == 1 && distance < nearest) {
        nearest = distance;
        inside = true;
    }
    return 0;
}

long KvZzJjPath::Extend(KvZzJjPath* other)
{
    if (other == this) {
        state = 2;
        fill = 1;
        if (twin) {
            twin->state = 2;
            twin->fill = 1;
        }
        return 14;
    }
    KvZzJjPath* ownTwin = twin;
    KvZzJjPath* otherTwin = other->twin;
    other->state = 4;
    if (ownTwin)
        ownTwin->state = 4;
    if (otherTwin)
        otherTwin->state = 1;
    long status = Append(other);
    if (status == 0 && ownTwin && otherTwin)
        status = otherTwin->Append(ownTwin);
    if (ownTwin)
        ownTwin->twin = nullptr;
    other->twin = nullptr;
    twin = otherTwin;
    if (otherTwin)
        otherTwin->twin = this;
    return status;
}
