/*
 * Finds where a curve comes closest to a point, and where it passes a line of sight. The seeded
 * clacBack refines one guess; the unseeded one compares break parameters with refined seeds by
 * squared distance, and closedPoint lets the end points compete with its result. pointTest first
 * brings the sight direction onto z, using TransformCopy, and then searches between that copy and
 * a line along z. Methods with a status answer 0 for success, and the unseeded search answers 14
 * when no candidate was accepted.
 */
#include "curvelib/Kv2QxJj.h"
#include "curvelib/Kv3X.h"
#include "curvelib/KvBianHQx.h"
#include "curvelib/KvFS.h"
#include "curvelib/KvQx.h"
#include "curvelib/KvQxJj.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvUndX.h"

#include <cfloat>
#include <cmath>
#include <memory>

long KvQx::clacBack(const Kv3D& P, double seed, Kv3D& foot, double& t, double& sqDist, double tol) const
{
    KvTlFh solver(this, P, tol * tol);
    const long status = solver.Solve(seed);
    if (status != 0)
        return status;
    // The point at the parameter the search ended on.
    Kv3D at;
    const long evaluated = CalcParam(solver.t, at);
    if (evaluated != 0)
        return evaluated;
    // The outputs are written after both the search and the evaluation succeeded, so a failure
    // leaves the caller's values alone.
    foot = at;
    t = solver.t;
    sqDist = (at - P) * (at - P);
    return 0;
}

long KvQx::clacBack(Kv3D P, Kv3D& nearest, double& t, double& dist, double tol, double excluded) const
{
    double best = DBL_MAX;
    const double tolSq = tol * tol;
    bool found = false;
    // Keeps a candidate that is strictly nearer than the best so far and more than 1e-6 in
    // parameter from excluded; a caller passes 1e30 to exclude nothing in practice. The answer
    // true means the best is already within tol, which ends both loops below early.
    const auto offer = [&](double u, const Kv3D& at) {
        const double sq = (at - P) * (at - P);
        if (sq < best && std::fabs(u - excluded) > 1e-6) {
            best = sq;
            nearest = at;
            t = u;
            found = true;
        }
        return tolSq > best;
    };
    KvSxXz* breaks = nullptr;
    const long status = Breaks(1, breaks);
    // Takes ownership before the status is looked at, so the list is freed on the early return
    // too. Status 14 from Breaks or Seeds does not end the search.
    const std::unique_ptr<KvSxXz> owned(breaks);
    if (status != 0 && status != 14)
        return status;
    bool done = false;
    for (int i = 0; breaks && i < breaks->count && !done; ++i) {
        Kv3D at;
        if (CalcParam((*breaks)[i], at) == 0)
            done = offer((*breaks)[i], at);
    }
    KvSxXz seeds;
    const long seeded = done ? 0 : Seeds(seeds, nullptr, nullptr);
    if (seeded != 0 && seeded != 14)
        return seeded;
    for (int i = 0; i < seeds.count && !done; ++i) {
        KvTlFh solver(this, P, tolSq);
        // A seed whose search fails or ends singular is dropped, and the remaining seeds still get
        // their turn.
        if (solver.Solve(seeds[i]) != 0 || solver.singular)
            continue;
        Kv3D at;
        if (CalcParam(solver.t, at) == 0)
            done = offer(solver.t, at);
    }
    if (!found)
        return 14;
    dist = std::sqrt(best);
    return 0;
}

long KvQx::closedPoint(const Kv3D& point, Kv3D& nearest, double& param, double& distance, unsigned char noStart) const
{
    // The huge distance lets an end point win when the search failed, and tryEnd then turns the
    // result into 0. On a tie the search's point stays, because an end must be strictly nearer.
    distance = 1e30;
    long result = clacBack(point, nearest, param, distance, 1e-9, 1e30);
    if (result != 0)
        distance = 1e30;
    const auto tryEnd = [&](double u, bool isStart) {
        Kv3D end;
        if ((isStart ? GetStartPoint(end) : GetEndPoint(end)) != 0)
            return;
        const double d = (end - point).Norm();
        if (d < distance) {
            nearest = end;
            param = u;
            distance = d;
            result = 0;
        }
    };
    if (!noStart)
        tryEnd(startparam(), true);
    tryEnd(endParam(), false);
    return result;
}

bool KvQx::pointTest(const Kv3D& P, const Kv3X& dir, double tol, double& t)
{
    Kv3D unit = dir.Point();
    unit.Unitize();
    Kv3D point = P;
    std::unique_ptr<KvQx> copy;
    const bool alongZ = std::fabs(unit.x) <= 1e-9 && std::fabs(unit.y) <= 1e-9 && std::fabs(std::fabs(unit.z) - 1) <= 1e-9;
    KvFS inverse;
    if (alongZ) {
        copy.reset(Clone());
    } else {
        inverse.SetInverse(KvFS(Kv3X(unit)));
        inverse.DoPoint(P, point);
        KvQx* mapped = nullptr;
        if (TransformCopy(inverse, mapped) != 0)
            return false;
        copy.reset(mapped);
    }
    if (!copy)
        return false;
    KvUndX line(point, Kv3D(0, 0, 1));
    KvSxXz curveSeeds;
    KvSxXz lineSeeds;
    if (copy->Seeds(curveSeeds, nullptr, nullptr) != 0 || line.Seeds(lineSeeds, nullptr, nullptr) != 0)
        return false;
    bool hit = false;
    // Starting at tol squared makes the tolerance the first bar to pass; each accepted hit lowers
    // it or equals it, so t ends as the parameter of the nearest hit.
    double best = tol * tol;
    for (int i = 0; i < curveSeeds.count; ++i) {
        for (int j = 0; j < lineSeeds.count; ++j) {
            KvQxsXYdist solver(copy.get(), &line, tol);
            if (solver.Solve(curveSeeds[i], lineSeeds[j]) != 0 || solver.singular)
                continue;
            double u = solver.t[0];
            if (solver.lastDistSquared <= best && copy->pullDomain(u)) {
                best = solver.lastDistSquared;
                t = u;
                hit = true;
            }
        }
    }
    return hit;
}

long KvQx::TransformCopy(KvBianH& transform, KvQx*& out) const
{
    out = nullptr;
    // A clone can be transformed in place only when both the curve and the transform allow it;
    // otherwise a KvBianHQx built on this curve stands in. The caller owns what out receives, and
    // out stays null on failure.
    if (nearInvariant() && transform.NearGeo()) {
        KvQx* clone = Clone();
        if (!clone)
            return 2;
        const long status = clone->transform(transform);
        if (status != 0) {
            delete clone;
            return status;
        }
        out = clone;
        return 0;
    }
    long status = 0;
    auto* wrapped = new KvBianHQx(this, &transform, status);
    if (status != 0) {
        delete wrapped;
        return status;
    }
    out = wrapped;
    return 0;
}
