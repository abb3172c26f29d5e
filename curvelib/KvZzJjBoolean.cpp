// The region engine as a boolean operator on closed regions: operands oriented (outer boundaries
// counter-clockwise, holes clockwise), pieces classified against the other operand by rays, and the
// pieces the operation keeps.
#include "curvelib/KvQx.h"
#include "curvelib/KvQxPair.h"
#include "curvelib/KvSx.h"
#include "curvelib/KvXlLjLb.h"
#include "curvelib/KvZzJj.h"
#include "curvelib/KvZzJjCurve.h"
#include "curvelib/KvZzJjPath.h"

#include <cmath>
#include <memory>

namespace {

// Rays cast per path before orientation or classification gives up.
constexpr int kAttempts = 50;

// Whether a curve parameter lies at one of the curve's ends.
bool atEnd(const KvQx* curve, double t)
{
    return std::fabs(t - curve->startparam()) <= 1e-9 || std::fabs(t - curve->endParam()) <= 1e-9;
}

// The crossings of the ray with the curve; 14 for a crossing at a curve end.
long crossings(KvQx* curve, KvSx* ray, KvSxXz& onCurve, KvSxXz& onRay)
{
    const long status = Intersect(curve, ray, onCurve, onRay, 1e-9);
    if (status != 0)
        return status;
    // Entries at the same index in the two lists describe one crossing, so unequal counts cannot
    // be used. A crossing at a curve end is refused because the neighbouring curve may report it
    // too, which would spoil the parity; callers answer 14 with another ray.
    if (onCurve.count != onRay.count)
        return 14;
    for (int i = 0; i < onCurve.count; ++i) {
        if (atEnd(curve, onCurve[i]))
            return 14;
    }
    return 0;
}

} // namespace

// Decides by parity: a ray from a point on this path is crossed with every path of the list, this
// one included, and the hit at its own origin is ignored. An odd count means the ray set off into
// the region and the direction stays; an even one reverses the path. For a lone circle, a ray
// through the inside leaves it once, so count is 1; a ray away from it gives 0. A ray that fails
// gives way to one from the next curve.
long KvZzJjPath::Orient(KvXlLjLb& own)
{
    long last = 14;
    for (int k = 0; k < Count(); ++k) {
        const std::unique_ptr<KvSx> ray(CastRay(Curve(k)->curve));
        if (!ray)
            continue;
        int originHits = 0;
        int count = 0;
        std::vector<KvZzJjPath*> coincident;
        long status = 0;
        for (int i = 0; i < own.count && status == 0; ++i) {
            KvZzJjPath* other = own.Path(i);
            for (int c = 0; c < other->Count() && status == 0; ++c) {
                KvSxXz onCurve;
                KvSxXz onRay;
                status = crossings(other->Curve(c)->curve, ray.get(), onCurve, onRay);
                for (int n = 0; status == 0 && n < onRay.count; ++n) {
                    if (std::fabs(onRay[n]) > 1e-9) {
                        ++count;
                    } else if (other != this) {
                        ++originHits;
                        coincident.push_back(other);
                    }
                }
            }
        }
        if (status != 0) {
            last = status;
            continue;
        }
        // A path another one runs along is a copy of it.
        for (KvZzJjPath* other : coincident)
            other->state = 4;
        // Two copies of one boundary cancel out: originHits is 1, so the copy and this path both
        // get state 4 and are deleted by the list's Orient.
        if (originHits % 2 == 1)
            state = 4;
        else if (count % 2 == 0)
            return Reverse();
        return 0;
    }
    return last;
}

// Adds to count without clearing it, so a caller can sum over several paths with one ray; onState
// starts at 0 on each call. With countOrigin set, onState is the number of hits at the ray's
// origin, otherwise the direction of a curve under that origin.
long KvZzJjPath::Intercept(KvSx* ray, unsigned char countOrigin, int& count, int& onState) const
{
    onState = 0;
    const Kv3D R = ray->Velocity();
    for (int k = 0; k < Count(); ++k) {
        KvQx* curve = Curve(k)->curve;
        KvSxXz onCurve;
        KvSxXz onRay;
        const long status = crossings(curve, ray, onCurve, onRay);
        if (status != 0)
            return status;
        for (int n = 0; n < onRay.count; ++n) {
            const double s = onRay[n];
            if (countOrigin) {
                if (std::fabs(s) <= 1e-9)
                    ++onState;
                else
                    ++count;
                continue;
            }
            if (std::fabs(s) > 1e-9) {
                ++count;
                continue;
            }
            // The ray starts on this curve: the two paths run along each other here.
            Kv3D P;
            Kv3D D;
            if (curve->CalcParam(onCurve[n], P, D) != 0)
                return 14;
            // The sign tells on which side of the curve the ray leaves. A curve along (1, 0) and a
            // ray along (0, 1) give d = 1 and state 1; the curve reversed gives -1. Near zero the
            // ray runs along the curve and tells nothing.
            const double d = D.x * R.y - D.y * R.x;
            if (std::fabs(d) <= 1e-9)
                return 14;
            onState = d > 0 ? 1 : -1;
            break;
        }
    }
    return 0;
}

long KvZzJjPath::Classify(KvXlLjLb& other)
{
    long last = 14;
    for (int k = 0; k < Count(); ++k) {
        const std::unique_ptr<KvSx> ray(CastRay(Curve(k)->curve));
        if (!ray)
            continue;
        int count = 0;
        long status = 0;
        for (int i = 0; i < other.count; ++i) {
            KvZzJjPath* q = other.Path(i);
            status = q->Intercept(ray.get(), 0, count, state);
            if (status != 0)
                break;
            if (state != 0) {
                // This piece lies on q: q goes, this piece keeps which way they run.
                q->state = 4;
                return 0;
            }
        }
        if (status != 0) {
            last = status;
            continue;
        }
        // Odd means inside (2), even outside (3). A piece in a hole of the other region, for
        // instance, meets the hole and the outer boundary, so count is 2 and the state 3.
        state = count % 2 == 1 ? 2 : 3;
        return 0;
    }
    return last;
}

long KvXlLjLb::Orient()
{
    for (int i = 0; i < count; ++i) {
        long status = 0;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            // Each attempt already tries one ray per curve, so a path of 4 curves gets up to 200
            // rays before the failure is returned.
            status = Path(i)->Orient(*this);
            if (status == 0)
                break;
        }
        if (status != 0)
            return status;
    }
    for (int i = count - 1; i >= 0; --i) {
        if (Path(i)->state == 4) {
            KvJhDx* discarded = objects[i];
            Remove(i);
            delete discarded;
        }
    }
    return 0;
}

long KvXlLjLb::Classify(KvXlLjLb& other)
{
    long status = 0;
    for (int i = 0; i < count; ++i) {
        if (Path(i)->state != 0)
            continue;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            status = Path(i)->Classify(other);
            if (status == 0)
                break;
        }
    }
    return status;
}

long KvXlLjLb::UpdateInOrOut(KvSx* ray, int& count, int& state)
{
    for (int i = 0; i < this->count; ++i) {
        const long status = Path(i)->Intercept(ray, 0, count, state);
        if (status != 0)
            return status;
        if (state != 0) {
            Path(i)->state = 4;
            return 0;
        }
    }
    return 0;
}

void KvXlLjLb::UnionOrIntersect(int operation)
{
    for (int i = count - 1; i >= 0; --i) {
        const int state = Path(i)->state;
        // State 1 is a shared boundary running the same way, kept whatever the operation.
        // Operation 2 thus drops states 3, 4 and -1.
        if (state != 1 && state != operation) {
            KvJhDx* discarded = objects[i];
            Remove(i);
            delete discarded;
        }
    }
}

bool KvZzJj::EmptyIntersection()
{
    if (!emptyIntersection && operation == 2 && secondList.count == 0)
        emptyIntersection = true;
    if (!emptyIntersection)
        return false;
    firstList.Purge();
    return true;
}

long KvZzJj::Process(unsigned char classify)
{
    // Both lists are split before any piece is classified: a piece that still crossed the other
    // boundary would be partly inside and partly outside, and one ray could not decide it.
    long status = firstList.GetIntersections(&secondList, tolerance);
    if (status == 0)
        status = firstList.SplitAtIntersections(tolerance);
    if (status == 0)
        status = secondList.SplitAtIntersections(tolerance);
    if (status != 0 || !classify)
        return status;
    // The first list goes first and marks the second list's coinciding pieces 4. The second pass
    // skips every state but 0, so those marks stand and the shared boundary is not kept twice.
    status = firstList.Classify(secondList);
    if (status != 0)
        return status;
    return secondList.Classify(firstList);
}

long KvZzJj::MergeSecondList()
{
    long status = 0;
    while (secondList.count > 0) {
        KvJhDx* path = secondList[0];
        secondList.Remove(0);
        status = firstList.Add(path);
        if (status != 0) {
            delete path;
            break;
        }
    }
    // Classify passes over states other than 0, so the merged paths must be cleared before the
    // next operand.
    firstList.Reset();
    return status;
}
