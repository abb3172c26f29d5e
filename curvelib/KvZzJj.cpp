/*
 * Gathers curves into paths, combines the regions they bound and sends the resulting loops to a
 * sink. A path is opened, filled with curves that pass a finiteness check, and ended, which moves
 * it into the current list. Operate cuts and orients each operand there; once the first list holds
 * a result, it also classifies both lists against each other, filters them and merges them. WrapUp
 * turns the first list into a graph, walks it into loops and outputs them. A path still open takes
 * no part in any of this.
 */
#include "curvelib/KvZzJj.h"

#include "curvelib/KvJj.h"
#include "curvelib/KvQx.h"
#include "curvelib/KvRandom.h"
#include "curvelib/KvZzJjCurve.h"
#include "curvelib/KvZzJjPath.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

bool finite(const Kv3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

bool FiniteCurve(const KvQx* curve)
{
    // The probe only borrows the curve: its destructor would delete it, so Release comes before
    // any return. Zero tolerance leaves the box unwidened, so an inverted box still shows.
    KvZzJjCurve probe(const_cast<KvQx*>(curve), 0.0, 0);
    const KvFw box = probe.box;
    probe.Release();
    if (!probe.FiniteBox() || box.xmin > box.xmax || box.ymin > box.ymax)
        return false;
    // A box keeps no NaN: the points themselves are looked at too.
    const double start = curve->startparam();
    const double end = curve->endParam();
    if (!std::isfinite(start) || !std::isfinite(end))
        return false;
    // A domain of 0 to 4 is sampled at 0, 2 and 4. Parameters of 1e30 and beyond are skipped, and
    // a failed evaluation does not reject the curve.
    for (const double t : { start, (start + end) * 0.5, end }) {
        Kv3D p;
        if (std::fabs(t) < 1e30 && curve->CalcParam(t, p) == 0 && !finite(p))
            return false;
    }
    return true;
}

KvZzJj::KvZzJj()
    : currentList(&firstList)
{
    KvRandom::Seed(0);
}

KvZzJj::KvZzJj(int op, double tol, KvCcq* resultSink)
    : currentList(&firstList)
    , operation(op)
    , tolerance(tol)
    , sink(resultSink)
{
    KvRandom::Seed(0);
}

KvZzJj::~KvZzJj()
{
    delete currentPath;
    // Junctions before the lists: a junction's paths may point at listed paths and back.
    junctions.Purge();
    firstList.Purge();
    secondList.Purge();
}

unsigned char KvZzJj::Trim()
{
    return 1;
}

long KvZzJj::AddNewPath(unsigned char closed, unsigned char fillable, long long id)
{
    if (!closed || !fillable)
        return 14;
    return StartPath(closed, fillable, id);
}

long KvZzJj::StartPath(unsigned char closed, unsigned char fillable, long long id)
{
    // A path a caller never ended (after a failed curve) is dropped, not leaked.
    delete currentPath;
    currentPath = new KvZzJjPath(closed, fillable, id);
    return 0;
}

long KvZzJj::Admit(KvQx* curve)
{
    if (!curve)
        return 2100;
    long status = 0;
    if (!currentPath)
        status = 2100;
    else if (!FiniteCurve(curve))
        // Nothing is ever computed from a curve that is not finite.
        status = -1;
    if (status != 0)
        delete curve;
    return status;
}

long KvZzJj::AcceptWhole(KvQx* curve, long long id)
{
    const long status = Admit(curve);
    return status != 0 ? status : currentPath->AcceptCurve(curve, tolerance, id);
}

long KvZzJj::AcceptCurve(KvQx* curve, long long id)
{
    const long admitted = Admit(curve);
    if (admitted != 0)
        return admitted;
    // A degenerate curve is left out whole (its slices need not know it is).
    if (curve->Degenerate()) {
        delete curve;
        return 0;
    }
    int index = 0;
    for (;;) {
        KvQx* slice = nullptr;
        const long status = curve->NextSlice(index, slice);
        if (status != 0 && status != 14) {
            delete curve;
            return status;
        }
        if (slice) {
            if (slice->Degenerate()) {
                // The last slice may be the curve itself: it goes with it.
                delete slice;
            } else {
                auto* wrapper = new KvZzJjCurve(slice, tolerance, id);
                const long added = currentPath->Add(wrapper);
                if (added != 0) {
                    // With status 14 the slice may be the curve itself, which the wrapper deletes;
                    // deleting the curve here as well would free it twice.
                    if (status == 0)
                        delete curve;
                    delete wrapper;
                    return added;
                }
            }
        }
        if (status == 14)
            return 0;
    }
}

long KvZzJj::EndPathIn()
{
    if (!currentPath)
        return 0;
    KvZzJjPath* path = currentPath;
    // Cleared before the path can be deleted below, so neither the destructor nor the next
    // StartPath frees it again.
    currentPath = nullptr;
    extents.Update(path->box);
    if (path->Count() == 0) {
        delete path;
        return 0;
    }
    const long status = currentList->Add(path);
    if (status != 0)
        delete path;
    return status;
}

double KvZzJj::RealisticTolerance() const
{
    // Negating the lower bounds turns them into magnitudes. With x from -5000 to 2000, y within
    // that range and a tolerance of 1e-6, m is 5000 and the result 5e-6.
    const double m = std::max({ extents.xmax, extents.ymax, -extents.xmin, -extents.ymin });
    return std::max(tolerance, 1e-9 * std::max(1.0, m));
}

void KvZzJj::Purge()
{
    firstList.Purge();
    secondList.Purge();
}

long KvZzJj::GetArea(double& area)
{
    const long status = Organize(0);
    if (status != 0)
        return status;
    return firstList.GetArea(area);
}

long KvZzJj::CutCurrentList(long long id)
{
    currentList->tag = id;
    const long status = currentList->GetIntersections(currentList, RealisticTolerance());
    if (status != 0)
        return status;
    return currentList->SplitAtIntersections(tolerance);
}

long KvZzJj::Organize(long long id)
{
    const long status = CutCurrentList(id);
    return status != 0 ? status : currentList->Orient();
}

long KvZzJj::Operate(long long id)
{
    if (emptyIntersection || (operation == 2 && currentList->count == 0)) {
        emptyIntersection = true;
        firstList.Purge();
        return 0;
    }
    if (currentList == &firstList) {
        const long status = Organize(id);
        // The switch waits until the first list holds something, so a union with an empty first
        // operand takes the next operand as its first.
        if (firstList.count > 0)
            currentList = &secondList;
        return status;
    }
    long status = Organize(id);
    if (status == 0)
        status = Process(1);
    if (status != 0)
        return status;
    // Both lists are filtered by the same rule. The merge then empties the second list, which
    // stays current and so is ready for the next operand.
    firstList.UnionOrIntersect(operation);
    secondList.UnionOrIntersect(operation);
    return MergeSecondList();
}

long KvZzJj::WrapUp()
{
    if (firstList.count == 0)
        return 0;
    // ConstructGraph drains the first list into the junctions and Assemble refills it with closed
    // loops, so the count tested below is that of the loops.
    long status = ConstructGraph();
    if (status == 0)
        status = Assemble();
    if (status == 0 && firstList.count > 0)
        status = CreateShape(0, 0, 0, firstList, sink);
    return status;
}
