// The region engine's junction graph, the walk of sharpest left turns into loops and the output of
// loops to the sink.
#include "curvelib/KvCcq.h"
#include "curvelib/KvJj.h"
#include "curvelib/KvQx.h"
#include "curvelib/KvZzJj.h"
#include "curvelib/KvZzJjCurve.h"
#include "curvelib/KvZzJjPath.h"

#include <cmath>

namespace {

// Each walk from one junction stops after this many steps.
constexpr int kMaxSteps = 50000;

} // namespace

KvJj* KvZzJj::GetJunction(const Kv3D& p)
{
    for (int i = 0; i < junctions.count; ++i) {
        auto* junction = static_cast<KvJj*>(junctions[i]);
        // A junction keeps the point it was made with, so matching depends on the order of
        // arrival. With a tolerance of 0.5, a point 0.25 away in x alone shares it; one 0.5 away
        // does not.
        const Kv3D& q = junction->point;
        if (std::fabs(q.x - p.x) < tolerance && std::fabs(q.y - p.y) < tolerance && std::fabs(q.z - p.z) < tolerance)
            return junction;
    }
    auto* junction = new KvJj(p);
    if (junctions.Add(junction) != 0) {
        delete junction;
        return nullptr;
    }
    return junction;
}

long KvZzJj::AddPathToJunction(KvZzJjPath* path, KvJj* junction)
{
    return junction->Add(path);
}

long KvZzJj::ConstructGraph()
{
    while (firstList.count > 0) {
        KvZzJjPath* path = firstList.Path(firstList.count - 1);
        // Taken out of the list before it is filed, the path has one owner at a time: a junction
        // on success, otherwise this method, which deletes it.
        firstList.Remove(firstList.count - 1);
        Kv3D start;
        Kv3D end;
        if (path->GetEndPoints(start, end) != 0) {
            delete path;
            continue;
        }
        KvJj* endJunction = GetJunction(end);
        KvJj* startJunction = endJunction ? GetJunction(start) : nullptr;
        if (!startJunction) {
            delete path;
            return 2;
        }
        // Set before filing because walks follow this link to the next junction. For a path that
        // ends where it starts, both junctions are the same.
        path->endJunction = endJunction;
        const long status = AddPathToJunction(path, startJunction);
        if (status != 0) {
            delete path;
            return status;
        }
    }
    return 0;
}

long KvZzJj::Assemble()
{
    for (int j = 0; j < junctions.count; ++j) {
        auto* at = static_cast<KvJj*>(junctions[j]);
        auto* const start = at;
        KvZzJjPath* incoming = nullptr;
        for (int steps = 0; at && steps < kMaxSteps; ++steps) {
            KvZzJjPath* next = nullptr;
            const bool closedWalk = at->Forward(incoming, next);
            if (next) {
                if (closedWalk) {
                    // ConstructGraph emptied the first list, so here it collects only finished
                    // loops.
                    const long status = next->AddClosedPath(firstList, incoming);
                    if (status != 0)
                        return status;
                } else {
                    at = next->endJunction;
                    incoming = next;
                }
                continue;
            }
            if (!incoming) {
                // A walk can end elsewhere while paths still leave its starting junction (a loop
                // closed away from it): those are walked from there again.
                if (at == start || start->count == 0)
                    break;
                at = start;
                continue;
            }
            // No path leads on from here, so the walk goes back from the one it came by. A null
            // junction ends it through the loop condition.
            at = at->BackTrack(incoming);
        }
    }
    return 0;
}

long KvZzJj::NewPathOut(KvZzJjPath*)
{
    return sink->NewPath(1);
}

long KvZzJj::CreateShape(long long, unsigned char a, unsigned char b, KvXlLjLb& list, KvCcq* target)
{
    if (list.count == 0)
        return 0;
    if (!target)
        return 2100;
    long status = target->NewShape();
    if (status != 0)
        return status;
    while (list.count > 0) {
        KvZzJjPath* path = list.Path(0);
        // Each path leaves the list before it is sent and is deleted either way. On a failure the
        // rest stay listed and the shape is not wrapped up.
        list.Remove(0);
        if (path->Count() > 0) {
            Kv3D start;
            Kv3D end;
            // Settled before the curves are sent; ends farther apart leave the flag as it was.
            if (path->GetEndPoints(start, end) == 0 && Pointdist(start, end) < tolerance)
                path->closed = 1;
            status = NewPathOut(path);
            if (status == 0)
                status = path->AddCurvesToPath(Trim(), target);
        }
        delete path;
        if (status != 0)
            return status;
    }
    return target->WrapUpShape(shapeId, a, b);
}
