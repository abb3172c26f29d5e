/*
 * Keeps a curve together with its box and the parameters where it must be cut, and carries out the
 * cuts. AddSplit files each parameter at its sorted place through SearchInList; Split later takes
 * them off from the largest down and lets GetNewCurve trim the curve and produce the part behind
 * the cut. The ascending order links the two: popping from the end is right only while the list is
 * sorted.
 */
#include "curvelib/KvZzJjCurve.h"

#include "curvelib/KvQx.h"

#include <cmath>
#include <initializer_list>

KvZzJjCurve::KvZzJjCurve(KvQx* c, double tol, long long tag)
    : curve(c)
    , id(tag)
{
    SetBox(tol);
}

KvZzJjCurve::~KvZzJjCurve()
{
    delete curve;
}

void KvZzJjCurve::SetBox(double tol)
{
    box.Reset();
    if (!curve)
        return;
    curve->getExtents(0, 0, box, nullptr);
    Widen(box, tol);
}

void Widen(KvFw& box, double tol)
{
    box.xmin -= tol;
    box.ymin -= tol;
    box.zmin -= tol;
    box.xmax += tol;
    box.ymax += tol;
    box.zmax += tol;
}

bool KvZzJjCurve::FiniteBox() const
{
    for (const double v : { box.xmin, box.xmax, box.ymin, box.ymax, box.zmin, box.zmax }) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

KvQx* KvZzJjCurve::Release()
{
    KvQx* released = curve;
    curve = nullptr;
    return released;
}

void SearchInList(const KvQx* curve, const KvSxXz& list, double s, double tol, int& position, int& found)
{
    found = -1;
    position = 0;
    if (list.count == 0)
        return;
    // The last value not above s (-1 when s lies below the first).
    int lo = 0;
    int hi = list.count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (list[mid] <= s)
            lo = mid + 1;
        else
            hi = mid;
    }
    // For the list 1, 3, 5 and s = 4 the search ends with lo = 2, so 3 is tested; without a snap,
    // position is 2, between 3 and 5. For s below the first value, i is -1, the first value is
    // tested and position is 0.
    const int i = lo - 1;
    const int tested = i >= 0 ? i : 0;
    double t = s;
    if (curve->SnapParameter(list[tested], tol, t)) {
        found = tested;
        position = tested;
        return;
    }
    position = i + 1;
}

long KvZzJjCurve::AddSplit(double s, double tol)
{
    int position = 0;
    int found = -1;
    SearchInList(curve, split, s, tol, position, found);
    if (found >= 0)
        return 0;
    // Inserting at the searched position keeps the order, so the flag is carried over rather than
    // left to Insert.
    const bool sorted = split.sorted || split.count == 0;
    const long status = split.Insert(s, position);
    split.sorted = sorted;
    return status;
}

long KvZzJjCurve::GetNewCurve(double s, KvQx*& tail, int& code, bool& periodic)
{
    tail = nullptr;
    const double start = curve->startparam();
    const double end = curve->endParam();
    if (periodic) {
        code = 4;
        periodic = false;
        // The domain keeps its length and starts at s: 0 to 10 with s = 7 becomes 7 to 17, so the
        // seam lies on the cut.
        return curve->SetDomain(s, s + (end - start));
    }
    if (s < start + 1e-7) {
        code = 1;
        return 0;
    }
    if (s > end - 1e-7) {
        code = 2;
        return 0;
    }
    code = 3;
    // Cloned before trimming, because both parts are cut from the full curve.
    tail = curve->Clone();
    if (!tail)
        return 2;
    long status = curve->ResetEnd(s);
    if (status == 0)
        status = tail->ResetStart(s);
    if (status != 0) {
        delete tail;
        tail = nullptr;
    }
    return status;
}

long KvZzJjCurve::Split(
    int index, int lastIndex, double tol, int& code, KvZzJjCurve*& newCurve, unsigned char& closed)
{
    code = 0;
    newCurve = nullptr;
    bool periodic = closed && lastIndex == 0 && curve->isclosed();
    while (split.count > 0) {
        // Taking the largest first leaves the smaller parameters in the part this curve keeps, so
        // they stay valid for further calls.
        const double s = split[split.count - 1];
        split.Remove(split.count - 1);
        KvQx* tail = nullptr;
        const long status = GetNewCurve(s, tail, code, periodic);
        if (status != 0)
            return status;
        if (code == 4) {
            // The remaining parameters are brought into the new domain, kept ascending.
            const double start = curve->startparam();
            const double end = curve->endParam();
            const double length = end - start;
            if (length > 0.0) {
                for (int k = 0; k < split.count; ++k) {
                    // After 0 to 10 has become 7 to 17, the remaining 2 and 5 move up by one
                    // length to 12 and 15.
                    if (split[k] < start)
                        split[k] += std::ceil((start - split[k]) / length) * length;
                    if (split[k] > end)
                        split[k] -= std::ceil((split[k] - end) / length) * length;
                }
            }
            split.sorted = false;
            split.Sort();
            closed = 0;
            code = 0;
            continue;
        }
        if (code == 1 && index == 0) {
            // The path's own start: every remaining parameter lies before it too.
            code = 0;
            return 0;
        }
        if (code == 2 && index == lastIndex) {
            code = 0;
            continue;
        }
        if (code == 3) {
            // The curve now ends at the cut, so its box is remade; the tail passes into the new
            // wrapper's ownership.
            SetBox(tol);
            newCurve = new KvZzJjCurve(tail, tol, id);
        }
        return 0;
    }
    code = 0;
    return 0;
}
