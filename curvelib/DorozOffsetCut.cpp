#include "curvelib/DorozOffset.h"

#include "curvelib/KvEnds.h"
#include "curvelib/KvFw.h"
#include "curvelib/KvQxPair.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvXlLj.h"
#include "curvelib/KvZx.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

bool IsArc(const KvQx* c)
{
    return c && c->Type() == 4;
}

// The part [a, b] of a curve: an arc as a restricted clone, a segment as the segment between the points.
KvQx* PartOf(const KvQx* curve, double a, double b)
{
    if (IsArc(curve)) {
        KvQx* arc = curve->Clone();
        arc->ResetStart(a);
        arc->ResetEnd(b);
        return arc;
    }
    Kv3D A;
    Kv3D B;
    curve->CalcParam(a, A);
    curve->CalcParam(b, B);
    return new KvZx(A, B);
}

// Appends the parts of the curves from one position to another on the same pass through the path.
void AddRun(KvXlLj* path, const XPoint& from, const XPoint& to, KvXlLj& piece)
{
    for (int i = from.curveIndex; i <= to.curveIndex; ++i) {
        const KvQx* curve = path->Curve(i);
        const double a = i == from.curveIndex ? from.param : curve->startparam();
        const double b = i == to.curveIndex ? to.param : curve->endParam();
        piece.Add(PartOf(curve, a, b), 1);
    }
}

} // namespace

KvXlLj* DorozOffset::GetSubpathOf(KvXlLj* path, const XPoint& from, const XPoint& to)
{
    if (!path || path->count == 0)
        return nullptr;
    auto piece = std::make_unique<KvXlLj>();
    if (from < to) {
        AddRun(path, from, to, *piece);
    } else {
        if (!(path->flags & KvXlLj::kClosed))
            return nullptr;
        if (from.curveIndex == to.curveIndex && std::fabs(from.param - to.param) <= 1e-11)
            return nullptr;
        const int last = path->count - 1;
        AddRun(path, from, { last, path->Curve(last)->endParam() }, *piece);
        AddRun(path, { 0, path->Curve(0)->startparam() }, to, *piece);
    }
    piece->WrapUp();
    return piece.release();
}

bool DorozOffset::IsSegmentInOffsetZone(KvXlLj* path, double distance, KvQx* curve, double t0, double t1)
{
    const double reach = std::fabs(distance) - 0.001;
    const auto close = [&](double t) {
        Kv3D P;
        if (curve->CalcParam(t, P) != 0)
            return false;
        double d = 1e30;
        path->closedPoint(P, nullptr, &d, nullptr, nullptr, nullptr);
        return d < reach;
    };
    if (close((t0 + t1) * 0.5))
        return true;
    double L = 0;
    if (curve->GetLength(t0, t1, L) != 0 || 2 * std::fabs(distance) >= L - 0.001)
        return false;
    const double step = (t1 - t0) * (std::fabs(distance) * 0.5) / L;
    return close(t0 + step) || close(t1 - step);
}

bool DorozOffset::IsSubpathInOffsetZone(KvXlLj* piece, KvXlLj* path, double distance)
{
    if (!piece || piece->count == 0)
        return false;
    KvQx* middle = piece->Curve(piece->count / 2);
    return IsSegmentInOffsetZone(path, distance, middle, middle->startparam(), middle->endParam());
}

KvXlLj* DorozOffset::FindCandidatePath(std::list<KvXlLj*>& pieces)
{
    if (pieces.empty())
        return nullptr;
    if (pieces.size() == 1) {
        KvXlLj* only = pieces.front();
        pieces.pop_front();
        only->WrapUp();
        return only;
    }
    auto path = std::make_unique<KvXlLj>();
    auto current = pieces.begin();
    const Kv3D start = StartPointOf(*current);
    for (;;) {
        KvXlLj* piece = *current;
        path->Append(*piece);
        delete piece;
        auto following = pieces.erase(current);
        const Kv3D end = EndPointOf(path.get());
        if (Pointdist(end, start) < 1e-6) {
            path->WrapUp();
            path->SetProperty(KvXlLj::kClosed, 1);
            return path.release();
        }
        if (pieces.empty())
            break;
        if (following == pieces.end())
            following = pieces.begin();
        current = pieces.end();
        if (Pointdist(StartPointOf(*following), end) < 1e-6) {
            current = following;
        } else {
            for (auto it = pieces.begin(); it != pieces.end(); ++it) {
                if (Pointdist(StartPointOf(*it), end) < 1e-6) {
                    current = it;
                    break;
                }
            }
        }
        if (current == pieces.end())
            break;
    }
    path->WrapUp();
    path->SetProperty(KvXlLj::kClosed, 0);
    return path.release();
}

void DorozOffset::FindValidOffsetPaths(std::list<KvXlLj*>& pieces, std::vector<KvXlLj*>& results)
{
    while (!pieces.empty()) {
        KvXlLj* path = FindCandidatePath(pieces);
        if (!path)
            break;
        if (path->count == 0)
            delete path;
        else
            results.push_back(path);
    }
}

long DorozOffset::CutAtSelfIntersections(KvXlLj* joined, KvXlLj* input, double distance, std::vector<KvXlLj*>& results)
{
    std::unique_ptr<KvXlLj> owned(joined);
    const int m = joined->count;
    if (m <= 1) {
        results.push_back(owned.release());
        return 0;
    }
    const bool closed = (joined->flags & KvXlLj::kClosed) != 0;
    std::vector<XPoint> points;
    for (int i = 0; i + 1 < m; ++i) {
        const int lastJ = i == 0 && closed ? m - 2 : m - 1;
        for (int j = i + 2; j <= lastJ; ++j) {
            KvQx* a = joined->Curve(i);
            KvQx* b = joined->Curve(j);
            if (!a->GetExtents().Overlap(b->GetExtents(), false))
                continue;
            KvSxXz P;
            KvSxXz Q;
            const long status = Intersect(a, b, P, Q, 1e-9);
            if (status != 0)
                return status;
            for (int k = 0; k < P.count && k < Q.count; ++k) {
                double p = P[k];
                double q = Q[k];
                if (a->pullDomain(p) && b->pullDomain(q)) {
                    points.push_back({ i, p });
                    points.push_back({ j, q });
                }
            }
        }
    }
    if (points.empty()) {
        results.push_back(owned.release());
        return 0;
    }
    std::stable_sort(points.begin(), points.end());
    std::list<KvXlLj*> candidates;
    const auto keep = [&](KvXlLj* piece) {
        if (!piece)
            return;
        KvQx* middle = piece->count > 0 ? piece->Curve(piece->count / 2) : nullptr;
        if (middle && IsSegmentInOffsetZone(input, distance, middle, middle->startparam(), middle->endParam()))
            delete piece;
        else
            candidates.push_back(piece);
    };
    for (size_t k = 0; k < points.size(); ++k) {
        if (k == 0) {
            if (points[0].isBegin())
                continue;
            const XPoint previous = closed ? points.back() : XPoint { 0, joined->Curve(0)->startparam() };
            keep(GetSubpathOf(joined, previous, points[0]));
            continue;
        }
        keep(GetSubpathOf(joined, points[k - 1], points[k]));
    }
    if (!closed)
        keep(GetSubpathOf(joined, points.back(), { m - 1, joined->endParam }));
    FindValidOffsetPaths(candidates, results);
    return 0;
}
