#pragma once

#include "curvelib/KvFw.h"
#include "curvelib/KvJhDx.h"
#include "curvelib/KvSxXz.h"

class KvQx;

// One curve of a region engine path: the curve (owned), its box widened by the engine tolerance, the
// ascending parameters where it must be cut (unique within the tolerance in arc length) and the
// caller's id of the input it came from, which every piece and twin carries on.
class KvZzJjCurve : public KvJhDx {
public:
    KvZzJjCurve(KvQx* curve, double tol, long long id);
    KvZzJjCurve(const KvZzJjCurve&) = delete;
    KvZzJjCurve& operator=(const KvZzJjCurve&) = delete;
    ~KvZzJjCurve() override;

    // The curve's box, widened by tol on every side of every axis.
    void SetBox(double tol);
    // Whether every bound of the box is finite.
    bool FiniteBox() const;
    // Adds s to the split parameters unless it snaps onto one already there.
    long AddSplit(double s, double tol);
    // Pops split parameters, largest first, until one cuts: code 1 at the curve's start, 2 at its
    // end, 3 inside it (the curve keeps the part before the cut and newCurve gets the rest); 0 when
    // none cuts. A cut at the path's own start or end (index 0, lastIndex) does not count. A closed
    // curve alone in a closed path (closed set) is first re-based to start at the parameter popped,
    // which clears closed. Failures of the curve operations are returned.
    long Split(int index, int lastIndex, double tol, int& code, KvZzJjCurve*& newCurve, unsigned char& closed);
    // One cut at s (see Split); tail is the new curve of code 3, owned by the caller.
    long GetNewCurve(double s, KvQx*& tail, int& code, bool& periodic);
    // The curve, which the wrapper lets go of.
    KvQx* Release();

    KvQx* curve = nullptr;
    KvFw box;
    KvSxXz split;
    long long id = 0;
};

// Widens the box by tol on every side of every axis.
void Widen(KvFw& box, double tol);

// Whether s snaps onto a value of the ascending list (the arc length between them on curve at most
// tol): found is its index, else -1 and position is where s belongs.
void SearchInList(const KvQx* curve, const KvSxXz& list, double s, double tol, int& position, int& found);
