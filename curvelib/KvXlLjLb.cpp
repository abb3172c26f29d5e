/*
 * Treats a list of paths as one region. GetIntersections and SplitAtIntersections hand the work to
 * the paths pair by pair or one by one and stop at the first failing status. GetArea and pointTest
 * instead walk the curves inside each path, the first summing area terms, the second counting ray
 * crossings.
 */
#include "curvelib/KvXlLjLb.h"

#include "curvelib/Kv3D.h"
#include "curvelib/KvQx.h"
#include "curvelib/KvQxPair.h"
#include "curvelib/KvRandom.h"
#include "curvelib/KvSx.h"
#include "curvelib/KvZzJjCurve.h"
#include "curvelib/KvZzJjPath.h"

#include <cmath>
#include <memory>

KvZzJjPath* KvXlLjLb::Path(int index) const
{
    // The cast is unchecked, so the list must hold nothing but KvZzJjPath objects.
    return static_cast<KvZzJjPath*>((*this)[index]);
}

long KvXlLjLb::GetIntersections(KvXlLjLb* other, double tol)
{
    const bool same = other == this;
    for (int i = 0; i < count; ++i) {
        KvZzJjPath* a = Path(i);
        // Within one list, starting at i visits each pair once and includes a path with itself:
        // three paths give six calls, not nine.
        for (int j = same ? i : 0; j < other->count; ++j) {
            KvZzJjPath* b = other->Path(j);
            if (a != b && !a->box.Overlap(b->box, true))
                continue;
            const long status = a->GetIntersections(b, tol);
            if (status != 0)
                return status;
        }
    }
    return 0;
}

long KvXlLjLb::SplitAtIntersections(double tol)
{
    // Pieces are appended behind the paths being visited and have nothing left to cut.
    for (int i = count - 1; i >= 0; --i) {
        KvZzJjPath* path = Path(i);
        // One call yields at most one piece, so the path is cut again until it answers 14.
        for (;;) {
            KvZzJjPath* piece = nullptr;
            const long status = path->Split(tol, piece);
            if (status == 14)
                break;
            if (status != 0)
                return status;
            if (piece) {
                const long added = Add(piece);
                if (added != 0) {
                    // The list did not take the piece, so it is still owned here.
                    delete piece;
                    return added;
                }
            }
        }
    }
    return 0;
}

void KvXlLjLb::Reset()
{
    for (int i = 0; i < count; ++i)
        Path(i)->state = 0;
}

long KvXlLjLb::GetArea(double& area) const
{
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        const KvZzJjPath* path = Path(i);
        for (int k = 0; k < path->Count(); ++k) {
            const long status = path->Curve(k)->curve->updateAI(sum, nullptr);
            if (status != 0)
                return status;
        }
    }
    // A sum of 8 gives 4, and -8 gives 0. After a failure above, area keeps its old value.
    area = sum > 0 ? sum * 0.5 : 0;
    return 0;
}

bool KvXlLjLb::pointTest(const Kv3D& point) const
{
    if (count == 0)
        return false;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const double angle = KvRandom::Next() / 2147483647.0 * 6.2831853071796;
        KvSx ray(point, Kv3D(std::cos(angle), std::sin(angle), 0));
        int crossings = 0;
        bool abandoned = false;
        for (int i = 0; i < count && !abandoned; ++i) {
            const KvZzJjPath* path = Path(i);
            for (int k = 0; k < path->Count() && !abandoned; ++k) {
                KvQx* curve = path->Curve(k)->curve;
                KvSxXz onCurve;
                KvSxXz onRay;
                if (Intersect(curve, &ray, onCurve, onRay, 1e-9) != 0 || onCurve.count != onRay.count) {
                    abandoned = true;
                    break;
                }
                for (int c = 0; c < onCurve.count; ++c) {
                    // A crossing at a curve's end may also be met on the adjoining curve, which
                    // would spoil the parity, so the ray is dropped.
                    if (std::fabs(onCurve[c] - curve->startparam()) <= 1e-9
                        || std::fabs(onCurve[c] - curve->endParam()) <= 1e-9) {
                        abandoned = true;
                        break;
                    }
                    // A ray parameter near 0 means that the point itself lies on the curve.
                    if (std::fabs(onRay[c]) <= 1e-9)
                        return false;
                }
                crossings += onCurve.count;
            }
        }
        if (!abandoned)
            return crossings % 2 == 1;
    }
    return false;
}

bool KvXlLjLb::Take(KvZzJjPath* path)
{
    for (int i = 0; i < count; ++i) {
        // Returns at once, since removal changes the list being walked.
        if (objects[i] == path) {
            Remove(i);
            return true;
        }
    }
    return false;
}
