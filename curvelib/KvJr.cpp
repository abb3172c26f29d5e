/*
 * Builds open or closed chains from curves that were added whole. WrapUp runs the stages in a
 * fixed order, graph, twins, chains, shape, and a non-zero status skips the remaining stages.
 * Assemble relies on the junctions for the choice of continuation and gathers the result in
 * secondList, from which the shape is made.
 */
#include "curvelib/KvJr.h"

#include "curvelib/KvCcq.h"
#include "curvelib/KvJj.h"
#include "curvelib/KvZzJjPath.h"

KvJr::KvJr(double tol, KvCcq* resultSink)
    : KvPd(tol, resultSink)
{
}

long KvJr::AcceptCurve(KvQx* curve, long long id)
{
    return AcceptWhole(curve, id);
}

long KvJr::NewPathOut(KvZzJjPath* path)
{
    return sink->NewPath(path->closed);
}

long KvJr::WrapUp()
{
    long status = ConstructGraph();
    if (status == 0)
        status = CreateTwins();
    if (status == 0)
        status = Assemble();
    if (status == 0 && secondList.count > 0)
        status = CreateShape(0, 0, 1, secondList, sink);
    return status;
}

long KvJr::Assemble()
{
    long recorded = 0;
    for (int j = 0; j < junctions.count; ++j) {
        auto* junction = static_cast<KvJj*>(junctions[j]);
        for (int i = 0; i < junction->count; ++i) {
            KvZzJjPath* path = junction->Path(i);
            path->PathHead();
            // After the first real failure no further path is extended, though PathHead still runs
            // on the rest.
            if ((path->state != 0 && path->state != 1) || recorded != 0)
                continue;
            for (;;) {
                const long status = path->endJunction ? path->endJunction->Extend(path) : 14;
                if (status == 0)
                    continue;
                // 14 means that no continuation exists, the normal end of a chain, so it is not
                // recorded as a failure.
                if (status != 14)
                    recorded = status;
                break;
            }
        }
    }
    // Runs even after a recorded failure, so the junctions still hand over their chains; WrapUp
    // then makes no shape from them.
    for (int j = 0; j < junctions.count; ++j) {
        const long status = static_cast<KvJj*>(junctions[j])->YieldPaths(secondList);
        if (status != 0)
            return status;
    }
    return recorded;
}
