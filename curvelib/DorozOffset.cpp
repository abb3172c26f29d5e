#include "curvelib/DorozOffset.h"

#include "curvelib/KvEnds.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvUndX.h"
#include "curvelib/KvXlLj.h"
#include "curvelib/KvZx.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

bool IsSegment(const KvQx* c)
{
    return c && c->Type() == 0;
}

bool IsCircularArc(const KvQx* c, double& r)
{
    return c && c->Type() == 4 && static_cast<const KvTyQx*>(c)->IsCircular(r);
}

bool IsCircularArc(const KvQx* c)
{
    double r = 0;
    return IsCircularArc(c, r);
}

// The unit vectors of two directions have a dot product of magnitude 1 within 1e-9 (a 180 degree turn
// counts as collinear).
bool Collinear(Kv3D a, Kv3D b)
{
    if (a.Unitize() != 0 || b.Unitize() != 0)
        return false;
    return std::fabs(std::fabs(a * b) - 1) <= 1e-9;
}

// The distance from P to the unbounded line through a segment.
double LineDistance(const KvQx* segment, const Kv3D& P)
{
    const Kv3D a = StartPointOf(segment);
    const KvUndX line(a, EndPointOf(segment) - a);
    Kv3D nearest;
    double t = 0;
    double d = 1e30;
    line.clacBack(P, nearest, t, d, 1e-9, 1e30);
    return d;
}

// Removes the curves at the indices from the path, highest first, each once.
void RemoveIndices(KvXlLj* path, std::vector<int> indices)
{
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
        if (*it < 0 || *it >= path->count)
            continue;
        path->DeleteObject(*it);
        path->Remove(*it);
    }
}

} // namespace

KvXlLj* DorozOffset::SimplifyOffsetPath(KvXlLj* path, double minExtent, double chordTol)
{
    if (!path || path->count == 0)
        return nullptr;
    auto result = std::make_unique<KvXlLj>();
    KvZx* run = nullptr;
    for (int i = 0; i < path->count; ++i) {
        KvQx* curve = path->Curve(i);
        if (!IsSegment(curve)) {
            // Arcs (and curves the offset refuses later) are kept as they are; the run ends there.
            const Kv3D start = StartPointOf(curve);
            if (run && Pointdist(EndPointOf(run), start) > 1e-6)
                run->SetEndPoint(start);
            result->Add(curve->Clone(), 1);
            run = nullptr;
            continue;
        }
        const Kv3D S = StartPointOf(curve);
        const Kv3D E = EndPointOf(curve);
        if (std::fabs(E.x - S.x) < minExtent && std::fabs(E.y - S.y) < minExtent && std::fabs(E.z - S.z) < minExtent)
            continue;
        if (run) {
            const Kv3D R0 = StartPointOf(run);
            const Kv3D R1 = EndPointOf(run);
            bool offChord = true;
            if (chordTol >= 0) {
                const KvZx chord(R0, E);
                Kv3D nearest;
                double t = 0;
                double d = 1e30;
                chord.clacBack(R1, nearest, t, d, 1e-9, 1e30);
                offChord = d >= chordTol;
            }
            if (!offChord || Collinear(R1 - R0, E - R1)) {
                run->SetEndPoint(E);
                continue;
            }
            result->Add(new KvZx(S, E), 1);
            run = nullptr;
            continue;
        }
        KvQx* last = result->Curve(result->count - 1);
        if (IsSegment(last) && Collinear(S - StartPointOf(last), E - S)) {
            static_cast<KvZx*>(last)->SetEndPoint(E);
            continue;
        }
        run = new KvZx(S, E);
        result->Add(run, 1);
    }
    if (result->count == 0)
        return nullptr;
    result->SetProperty(KvXlLj::kClosed, path->flags & KvXlLj::kClosed);
    return result.release();
}

KvXlLj* DorozOffset::RemoveSmallLocalConcaveHulls(KvXlLj*& path, double side, double distance)
{
    if (!path || path->count == 0)
        return nullptr;
    auto result = std::make_unique<KvXlLj>();
    KvZx* previous = nullptr;
    for (int i = 0; i < path->count; ++i) {
        KvQx* curve = path->Curve(i);
        double r = 0;
        if (IsCircularArc(curve, r)) {
            previous = nullptr;
            if (r <= distance) {
                Kv3D P0;
                Kv3D T0;
                curve->CalcParam(curve->startparam(), P0, T0);
                const Kv3D C = static_cast<KvTyQx*>(curve)->centre;
                const double det = T0.x * (C - P0).y - T0.y * (C - P0).x;
                if (det < 0 && side < 0)
                    continue;
            }
            result->Add(curve->Clone(), 1);
            continue;
        }
        const Kv3D S = StartPointOf(curve);
        const Kv3D E = EndPointOf(curve);
        if (!previous) {
            previous = new KvZx(S, E);
            result->Add(previous, 1);
            continue;
        }
        const Kv3D u = S - StartPointOf(previous);
        const double len = std::sqrt(u * u);
        if (std::fabs(len) <= 1e-10) {
            previous->SetEndPoint(E);
            continue;
        }
        const Kv3D uhat = u * (1 / len);
        Kv3D w = E - S;
        w.Unitize();
        const Kv3D bend = w - uhat;
        const double k = std::sqrt(bend * bend) / len;
        if (std::fabs(k) <= 1e-10) {
            previous->SetEndPoint(E);
            continue;
        }
        const double turn = uhat.x * w.y - uhat.y * w.x;
        if (1 / k + 0.1 < distance && side * turn > 0) {
            previous->SetEndPoint(E);
            continue;
        }
        previous = new KvZx(S, E);
        result->Add(previous, 1);
    }
    if (result->count == 0)
        return nullptr;
    result->SetProperty(KvXlLj::kClosed, path->flags & KvXlLj::kClosed);
    return result.release();
}

bool DorozOffset::IsArcInsideOffsetZone(KvTyQx* arc, KvQx* neighbour, KvQx* offsetNeighbour, double distance)
{
    if (!neighbour || !offsetNeighbour)
        return false;
    const double r = arc->Radius();
    if (2 * r > distance)
        return false;
    double a = 0;
    double b = 0;
    double r1 = 0;
    double r2 = 0;
    if (IsCircularArc(neighbour, r1) && IsCircularArc(offsetNeighbour, r2)) {
        const double D = Pointdist(arc->centre, static_cast<KvTyQx*>(offsetNeighbour)->centre);
        if (r1 > r2) {
            a = D - r2;
            b = r1 - D;
        } else {
            a = D - r1;
            b = r2 - D;
        }
    } else if (IsSegment(neighbour) && IsSegment(offsetNeighbour)) {
        a = LineDistance(neighbour, arc->centre);
        b = LineDistance(offsetNeighbour, arc->centre);
    } else {
        return false;
    }
    return std::fabs(a + b - distance) <= 1e-10 && r < a && r < b;
}

void DorozOffset::RemoveUnqualifiedOffsetArcs(KvXlLj*& path, double distance, KvXlLj*& offsets)
{
    if (!path || !offsets || path->count < 2)
        return;
    for (int k = std::min(path->count, offsets->count) - 1; k >= 0; --k) {
        double length = 0;
        if (offsets->Curve(k)->Length(length) == 0 && length <= 1e-6) {
            RemoveIndices(path, { k });
            RemoveIndices(offsets, { k });
        }
    }
    const int n = std::min(path->count, offsets->count);
    if (n <= 1)
        return;
    const bool closed = (path->flags & KvXlLj::kClosed) != 0;
    std::vector<int> inside;
    for (int k = 0; k < n; ++k) {
        KvQx* offset = offsets->Curve(k);
        if (!IsCircularArc(offset))
            continue;
        auto* arc = static_cast<KvTyQx*>(offset);
        const int before = k > 0 ? k - 1 : (closed ? n - 1 : -1);
        const int after = k + 1 < n ? k + 1 : (closed ? 0 : -1);
        for (const int j : { before, after }) {
            if (j >= 0 && j != k && IsArcInsideOffsetZone(arc, path->Curve(j), offsets->Curve(j), distance)) {
                inside.push_back(k);
                break;
            }
        }
    }
    RemoveIndices(path, inside);
    RemoveIndices(offsets, inside);
}

long DorozOffset::offset_pline_ppath(
    KvXlLj*& path, double distance, Kv3D sidePoint, int mode, std::vector<KvXlLj*>& results, bool flip)
{
    if (!path || path->count == 0)
        return kFailed;
    KvXlLj* simplified = SimplifyOffsetPath(path, 0.01, path->count > 200 ? 1e-4 : -1);
    if (!simplified)
        return kFailed;
    delete path;
    path = simplified;
    for (int i = 0; i < path->count; ++i) {
        if (!IsSegment(path->Curve(i)) && !IsCircularArc(path->Curve(i)))
            return kFailed;
    }

    // The side: the curve nearest the side point, and which side of it the point lies on.
    int best = -1;
    double bestDistance = 100000;
    for (int i = 0; i < path->count; ++i) {
        Kv3D nearest;
        double t = 0;
        double d = 1e30;
        if (path->Curve(i)->closedPoint(sidePoint, nearest, t, d, 0) == 0 && d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    if (best < 0)
        return kFailed;
    KvQx* sideCurve = path->Curve(best);
    Kv3D nearest;
    double param = 0;
    double sideDistance = 0;
    if (sideCurve->closedPoint(sidePoint, nearest, param, sideDistance, 0) != 0)
        return kFailed;
    if (mode == 1)
        distance = sideDistance;
    Kv3D point;
    Kv3D tangent;
    if (sideCurve->CalcParam(param, point, tangent) != 0)
        return kFailed;
    const Kv3D v = sidePoint - point;
    double s = tangent.x * v.y - tangent.y * v.x < 0 ? -1 : 1;
    if (flip)
        s = -s;

    if (KvXlLj* cleaned = RemoveSmallLocalConcaveHulls(path, s, distance)) {
        delete path;
        path = cleaned;
    }

    // Each curve offset on its own; an arc whose radius would pass through zero has no offset.
    const double d = distance * s;
    auto offsets = std::make_unique<KvXlLj>();
    std::vector<int> vanished;
    Kv3D normal(0, 0, 1);
    for (int i = 0; i < path->count; ++i) {
        KvQx* curve = path->Curve(i);
        KvQx* offset = nullptr;
        if (!curve || curve->Offset(d, offset, &normal) != 0 || !offset) {
            delete offset;
            return kFailed;
        }
        if (offset->Type() == 4) {
            const auto* source = static_cast<KvTyQx*>(curve);
            const auto* moved = static_cast<KvTyQx*>(offset);
            if (source->majorAxis * moved->majorAxis <= 0) {
                vanished.push_back(i);
                delete offset;
                continue;
            }
        } else if (offset->Type() != 0) {
            delete offset;
            return kFailed;
        }
        offsets->Add(offset, 1);
    }
    RemoveIndices(path, vanished);

    KvXlLj* offsetPath = offsets.get();
    RemoveUnqualifiedOffsetArcs(path, distance, offsetPath);
    if (offsets->count == 0)
        return kFailed;
    if (offsets->count == 1) {
        results.push_back(offsets.release());
        return 0;
    }

    KvXlLj* joined = nullptr;
    std::vector<int> drops;
    const long joinedStatus = JoinOffsets(path, offsets.get(), d, joined, drops);
    offsets.reset();
    if (joinedStatus != 0)
        return joinedStatus;
    RemoveIndices(path, drops);

    FixupPath(joined);
    if (joined->count == 0) {
        delete joined;
        return kEmptyJoin;
    }
    joined->WrapUp();
    return CutAtSelfIntersections(joined, path, distance, results);
}
