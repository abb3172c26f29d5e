/*
 * Intersects, compares and fillets pairs of curves. The free Intersect asks GetCurvePair for an
 * object suited to the two Type values, runs its virtual Intersect, and then adds contacts at the
 * curves' ends. GetCurvePair may exchange the curves so that a specialised class can rely on which
 * one it casts; the swapped flag records this, and results are crossed back before they enter the
 * caller's lists. Closed forms serve straight curves and circles, a quartic serves a circle with
 * an ellipse, and seeded searches serve the general case. Composite curves are split into segments
 * that go through the free functions again.
 */
#include "curvelib/KvQxPair.h"
#include "curvelib/Kv2QxJj.h"
#include "curvelib/Kv3X.h"
#include "curvelib/KvDxs.h"
#include "curvelib/KvFS.h"
#include "curvelib/KvFzQx.h"
#include "curvelib/KvPm.h"
#include "curvelib/KvPyQx.h"
#include "curvelib/KvSxHs.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvUndX.h"
#include "curvelib/KvZx.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// Whether the list holds a value within tol of v (the list is left in its order: it is one half of a
// list of pairs).
bool Holds(const KvSxXz& list, double v, double tol)
{
    for (int i = 0; i < list.count; ++i)
        if (std::fabs(list.values[i] - v) <= tol)
            return true;
    return false;
}

// These are the kinds that GetCurvePair hands to the straight-curve classes, which cast them to
// KvZx without a further check.
bool IsStraight(int type)
{
    return type == 0 || type == 1 || type == 2;
}

// Orders both lists together by the first one's values, keeping entry i of both paired.
void SortPairs(KvSxXz& list1, KvSxXz& list2)
{
    // Sorting pairs rather than one list keeps the partners together; equal first values are
    // ordered by the second. Entries beyond the shorter list's length stay where they are.
    std::vector<std::pair<double, double>> pairs;
    for (int i = 0; i < list1.count && i < list2.count; ++i)
        pairs.emplace_back(list1.values[i], list2.values[i]);
    std::sort(pairs.begin(), pairs.end());
    for (size_t i = 0; i < pairs.size(); ++i) {
        list1.values[i] = pairs[i].first;
        list2.values[i] = pairs[i].second;
    }
}

} // namespace

KvQxPair::KvQxPair(KvQx* c1, KvQx* c2, unsigned char exchanged)
    : first(c1)
    , second(c2)
    , swapped(exchanged)
{
}

// Takes a on first and b on second, and crosses them when the curves were exchanged. A match in
// either list is enough to refuse the pair: with (1, 5) held, (3, 5) is dropped although 3 is new.
// A refused pair still answers 0, so callers cannot tell it from an added one.
long KvQxPair::AddPair(KvSxXz& list1, KvSxXz& list2, double a, double b) const
{
    const double p1 = swapped ? b : a;
    const double p2 = swapped ? a : b;
    if (Holds(list1, p1, 1e-6) || Holds(list2, p2, 1e-6))
        return 0;
    long status = list1.Add(p1);
    if (status == 0)
        status = list2.Add(p2);
    return status;
}

long KvQxPair::Intersect(KvSxXz& list1, KvSxXz& list2, double tol)
{
    list1.RemoveAll();
    list2.RemoveAll();
    KvSxXz seeds1;
    KvSxXz seeds2;
    long status = first->Seeds(seeds1, nullptr, nullptr);
    if (status == 0)
        status = second->Seeds(seeds2, nullptr, nullptr);
    if (status != 0)
        return status;
    // The product is formed in 64 bits so that large counts cannot overflow int. 100 by 80 seeds
    // are still searched, 100 by 81 are refused before any search begins.
    if (static_cast<long long>(seeds1.count) * seeds2.count > 8000)
        return -1;
    for (int i = 0; i < seeds1.count; ++i) {
        for (int j = 0; j < seeds2.count; ++j) {
            KvQxsdist solver(first, second, tol);
            if (solver.Solve(seeds1[i], seeds2[j]) != 0 || solver.singular || solver.lastDistSquared > tol * tol)
                continue;
            double a = solver.t[0];
            double b = solver.t[1];
            Kv3D A;
            Kv3D B;
            // The points are evaluated again after pullDomain and measured afresh, so a pair is
            // accepted on the parameters that will be stored and not on those the search ended
            // with. Many seeds can reach the same point; AddPair drops the repeats.
            if (!first->pullDomain(a) || !second->pullDomain(b) || first->CalcParam(a, A) != 0
                || second->CalcParam(b, B) != 0 || (A - B).Norm() > tol)
                continue;
            status = AddPair(list1, list2, a, b);
            if (status != 0)
                return status;
        }
    }
    return 0;
}

long KvQxPair::IntersectSeed(double s1, double s2, double& t1, double& t2, double tol)
{
    KvQxsdist solver(first, second, tol);
    const long status = solver.Solve(s1, s2);
    if (status != 0)
        return status;
    // A search can finish with status 0 at a place where the curves are merely closest, so the
    // remaining distance decides whether this is an intersection. t1 and t2 are not written unless
    // the pair passes this test and both domains accept it.
    if (solver.singular || solver.lastDistSquared > tol * tol)
        return 14;
    double a = solver.t[0];
    double b = solver.t[1];
    if (!first->pullDomain(a) || !second->pullDomain(b))
        return 14;
    t1 = swapped ? b : a;
    t2 = swapped ? a : b;
    return 0;
}

long KvQxPair::AreDuplicates(double tol, unsigned char& dup)
{
    dup = 0;
    for (int k = 0; k < 3; ++k) {
        double t = 0;
        Kv3D P;
        Kv3D T;
        // The test runs one way: points of second are measured against first, so a second that
        // covers just a part of first counts as a duplicate. One point farther than tol settles
        // the answer as 0, and so does a failure to get a point, both with status 0.
        if (second->RandomPoint(t, P, T) != 0)
            return 0;
        Kv3D nearest;
        double u = 0;
        double d = 0;
        const long status = first->closedPoint(P, nearest, u, d, 0);
        if (status != 0)
            return status;
        if (d > tol)
            return 0;
    }
    dup = 1;
    return 0;
}

long KvQxPair::ProjIntersect(const Kv3X& dir, KvSxXz& list1, KvSxXz& list2, double tol)
{
    list1.RemoveAll();
    list2.RemoveAll();
    const KvPm plane(dir);
    // Both curves are flattened onto the plane across dir, where curves that cross in view really
    // meet. The plane hits then serve to place sight lines, and the parameters returned come from
    // the original curves.
    std::unique_ptr<KvQx> p1(first->ProjectTo(plane, nullptr, true));
    std::unique_ptr<KvQx> p2(second->ProjectTo(plane, nullptr, true));
    if (!p1 || !p2)
        return -1;
    KvSxXz on1;
    KvSxXz on2;
    ::Intersect(p1.get(), p2.get(), on1, on2, 1e-6);
    const Kv3D normal = plane.normal.Point();
    for (int i = 0; i < on1.count; ++i) {
        Kv3D local;
        Kv3D X;
        // A projected point carries plane coordinates in x and y; plane.CalcParam turns them into
        // the space point X through which the sight line is laid.
        if (p1->CalcParam(on1[i], local) != 0 || plane.CalcParam(local.x, local.y, X) != 0)
            continue;
        KvUndX line(X, normal);
        KvSxXz lineOn1;
        KvSxXz curveOn1;
        KvSxXz lineOn2;
        KvSxXz curveOn2;
        // The leading :: is needed because the member Intersect hides the free function of that
        // name. The line is the first argument, so the second list of each call holds the curve's
        // parameter.
        if (::Intersect(&line, first, lineOn1, curveOn1, tol) != 0 || ::Intersect(&line, second, lineOn2, curveOn2, tol) != 0)
            return -1;
        // A sight line counts when it touches both curves, and the first contact on each gives the
        // pair. Being near in view is enough; the two points may lie far apart along dir.
        if (curveOn1.count > 0 && curveOn2.count > 0) {
            const long status = AddPair(list1, list2, curveOn1[0], curveOn2[0]);
            if (status != 0)
                return status;
        }
    }
    return 0;
}

// Looks for the centre of the fillet as the meeting point of two curves offset by the radius
// toward the side of the turn. The parameters found on the offsets are used directly as trim
// parameters on the base curves. Results are not crossed here, so the pair must hold the curves in
// the caller's order.
long KvQxPair::RoundCorner(double frac1, double frac2, double& radius, double& t1, double& t2)
{
    // Written as a negated conjunction so that NaN fractions are refused as well.
    if (!(frac1 > 1e-6 && frac1 <= 1 && frac2 > 1e-6 && frac2 <= 1))
        return -1;
    int dir = 0;
    const long turning = RelativeDirection(*first, *second, first->endParam(), second->startparam(), dir);
    if (turning != 0)
        return turning;
    KvPyQx offset1(first, 0, nullptr);
    KvPyQx offset2(second, 0, nullptr);
    KvQxPair inner(&offset1, &offset2, 0);
    const double end1 = first->endParam();
    const double start2 = second->startparam();
    // The stretch of first that may be cut away is its last frac1, and for second its first frac2.
    // With a domain of 0 to 10 and frac1 0.25, low1 is 7.5, so trims from 7.5 to 10 are accepted.
    const double low1 = end1 - frac1 * (end1 - first->startparam());
    const double high2 = start2 + frac2 * (second->endParam() - start2);
    const auto inside = [&](double a, double b) { return a >= low1 && a <= end1 && b >= start2 && b <= high2; };
    double B = dir * radius;
    // Tries the full radius, a half and a quarter: 8 gives 8, 4 and 2. Each round searches from
    // the corner first and then from the far limits of the allowed stretches. The inner pair
    // points at the two offset curves, so changing their distance is all a new round needs.
    for (int round = 0; round < 3; ++round) {
        offset1.distance = B;
        offset2.distance = B;
        double a = 0;
        double b = 0;
        bool hit = inner.IntersectSeed(end1, start2, a, b, 1e-9) == 0 && inside(a, b);
        if (!hit)
            hit = inner.IntersectSeed(low1, high2, a, b, 1e-9) == 0 && inside(a, b);
        if (hit) {
            radius = std::fabs(B);
            t1 = a;
            t2 = b;
            return 0;
        }
        B /= 2;
    }
    return 14;
}

long KvZxs::RoundCorner(double frac1, double frac2, double& radius, double& t1, double& t2)
{
    Kv3D u1;
    Kv3D u2;
    double len1 = 0;
    double len2 = 0;
    if (DirectionAnddist(static_cast<KvZx*>(first), u1, len1) != 0
        || DirectionAnddist(static_cast<KvZx*>(second), u2, len2) != 0)
        return 14;
    // The cosine of the angle between the two directions. Near -1 the second segment runs straight
    // back along the first, 1 + g goes to zero and no fillet exists.
    const double g = u1 * u2;
    if (g + 1 < 1e-9)
        return 14;
    // The tangent of half the turning angle, which gives the length a fillet cuts from each side.
    // A right-angle turn has g = 0 and k = 1, so radius 2 cuts 2 from both. The max guards the
    // root against a g rounded slightly above 1.
    const double k = std::sqrt(std::max(0.0, 1 - g) / (1 + g));
    double L = k * radius;
    const double limit = std::min(frac1 * len1, frac2 * len2);
    // The side with less room limits the cut, and the radius shrinks to match: with k = 1, radius
    // 2 and a limit of 1.5, both become 1.5. For segments in line k and L are 0, so with a limit
    // of zero or more the division is not reached.
    if (limit < L) {
        L = limit;
        radius = limit / k;
    }
    // The cut length is divided by the segment's length, which takes the parameter to advance by
    // one over the whole segment.
    t1 = first->endParam() - L / len1;
    t2 = second->startparam() + L / len2;
    return 0;
}

long KvZxs::Intersect(KvSxXz& list1, KvSxXz& list2, double)
{
    list1.RemoveAll();
    list2.RemoveAll();
    auto* a = static_cast<KvZx*>(first);
    auto* b = static_cast<KvZx*>(second);
    const Kv3D v1 = a->Velocity();
    const Kv3D v2 = b->Velocity();
    Kv3D u1 = v1;
    Kv3D u2 = v2;
    u1.Unitize();
    u2.Unitize();
    const double s1 = std::sqrt(v1 * v1);
    const double s2 = std::sqrt(v2 * v2);
    const double g = u1 * u2;
    // Parallel directions would make the determinant below vanish, so they leave with empty lists
    // and status 0.
    if (std::fabs(std::fabs(g) - 1) <= 1e-9)
        return 0;
    const Kv3D O1 = a->Origin();
    const Kv3D O2 = b->Origin();
    double t1 = 0;
    double t2 = 0;
    // For perpendicular lines that meet, the meeting point is the foot F of b's origin on a. The
    // parameter on b follows from one coordinate in which b moves. With a on the x axis, O2 = (3,
    // 4, 0) and v2 = (0, 2, 0), F is (3, 0, 0) and t2 is (0 - 4) / 2 = -2.
    if (std::fabs(g) <= 1e-9) {
        Kv3D F;
        double d = 0;
        a->clacBack(O2, F, t1, d, 1e-9, 1e30);
        const double comps[3][2] = { { u2.x, F.x - O2.x }, { u2.y, F.y - O2.y }, { u2.z, F.z - O2.z } };
        const double vs[3] = { v2.x, v2.y, v2.z };
        for (int k = 0; k < 3; ++k) {
            if (std::fabs(comps[k][0]) > 1e-9) {
                t2 = comps[k][1] / vs[k];
                break;
            }
        }
    } else {
        // Cramer's rule for O1 + p u1 = O2 + q u2, with the common normal n as third column to
        // take up a gap between skew lines. p and q are lengths, so dividing by the speeds s1 and
        // s2 turns them into parameters.
        Kv3D n = u1 ^ u2;
        n.Unitize();
        const double D = Determinant(u1, u2, n);
        const Kv3D w = O2 - O1;
        t1 = Determinant(w, u2, n) / (s1 * D);
        t2 = -Determinant(u1, w, n) / (s2 * D);
    }
    Kv3D A;
    Kv3D B;
    if (a->CalcParam(t1, A) != 0 || b->CalcParam(t2, B) != 0)
        return 0;
    // Skew lines also get a t1 and t2, at their closest points, and this comparison is what
    // rejects them. The allowance grows with the distance from the origin to match rounding: 1e-9
    // near it, 1e-3 at a distance of 1e6. The domains are checked afterwards, since the crossing
    // was computed on the unbounded lines.
    const double gap = std::max(1e-9 * A.Norm(), 1e-9);
    if (std::fabs(A.x - B.x) > gap || std::fabs(A.y - B.y) > gap || std::fabs(A.z - B.z) > gap)
        return 0;
    if (!a->pullDomain(t1) || !b->pullDomain(t2))
        return 0;
    return AddPair(list1, list2, t1, t2);
}

long KvZxs::AreDuplicates(double, unsigned char& dup)
{
    dup = 1;
    return 0;
}

// The pair order guarantees the straight curve in first and the arc in second. A line along the
// arc's normal can meet its plane in one point and is handled apart; otherwise candidate angles
// come from a trigonometric equation and are then confirmed by distance.
long KvXxTyYf::Intersect(KvSxXz& list1, KvSxXz& list2, double tol)
{
    list1.RemoveAll();
    list2.RemoveAll();
    auto* line = static_cast<KvZx*>(first);
    auto* arc = static_cast<KvTyQx*>(second);
    const Kv3D v = line->Velocity();
    const Kv3D O = line->Origin();
    Kv3D n = arc->majorAxis ^ arc->minorAxis;
    n.Unitize();
    Kv3D unit = v;
    unit.Unitize();
    if (std::fabs(std::fabs(n * unit) - 1) <= 5e-6) {
        // The line pierces the arc's plane.
        Kv3D pierce = O;
        // When the centre has no offset from the line's origin along v, the origin already lies in
        // the arc's plane and is the piercing point itself.
        if (std::fabs(v * (arc->centre - O)) > 1e-6) {
            const KvPm plane(arc->centre, Kv3X(n), arc->majorAxis);
            const long status = plane.ProjectPoint(O, Kv3X(v), pierce, false);
            if (status != 0)
                return status;
        }
        Kv3D nearArc;
        Kv3D nearLine;
        double ta = 0;
        double tl = 0;
        double da = 0;
        double dl = 0;
        if (arc->closedPoint(pierce, nearArc, ta, da, 0) != 0 || da > tol
            || line->clacBack(pierce, nearLine, tl, dl, 1e-9, 1e30) != 0 || dl > tol)
            return -1;
        return AddPair(list1, list2, tl, ta);
    }
    // F is perpendicular to the line's direction in xy, so an arc point on the line must satisfy F
    // * (centre + major cos + minor sin - O) = 0. For a circle of radius 2 about the origin and
    // the line y = 1 this becomes 2 sin - 1 = 0, giving 30 and 150 degrees. The condition ignores
    // z, hence the distance check on each angle below.
    const Kv3D F(-v.y, v.x, 0);
    int count = 0;
    double angles[2] = { 0, 0 };
    const long status = SolveTrigEquation1(F * arc->majorAxis, F * arc->minorAxis, F * (arc->centre - O), count,
        angles[0], angles[1]);
    if (status != 0)
        return status;
    for (int i = 0; i < count; ++i) {
        double theta = angles[i];
        if (!arc->pullDomain(theta))
            continue;
        Kv3D P;
        arc->CalcParam(theta, P);
        Kv3D foot;
        double tl = 0;
        double d = 0;
        if (line->clacBack(P, foot, tl, d, 1e-9, 1e30) == 0 && d < tol) {
            const long added = AddPair(list1, list2, tl, theta);
            if (added != 0)
                return added;
        }
    }
    return 0;
}

long KvXxTyYf::AreDuplicates(double, unsigned char& dup)
{
    dup = 0;
    return 0;
}

long KvTyQxEllipArc::Intersect(KvSxXz& list1, KvSxXz& list2, double tol)
{
    list1.RemoveAll();
    list2.RemoveAll();
    auto* arc1 = static_cast<KvTyQx*>(first);
    auto* arc2 = static_cast<KvTyQx*>(second);
    const Kv3X N1 = arc1->GetNormal();
    const Kv3X N2 = arc2->GetNormal();
    const double nn = N1.Point() * N2.Point();
    // The closed forms need parallel normals, in either sense; arcs in tilted planes go to the
    // seeded search.
    if (std::fabs(std::fabs(nn) - 1) > 5e-6)
        return KvQxPair::Intersect(list1, list2, tol);
    if (!arc1->IsCoplanarWith(*arc2))
        return -1;
    // Copies are moved into a plane across z, leaving the borrowed curves untouched. In the circle
    // branch their angles are stored directly as results.
    KvTyQx c1(arc1->centre, arc1->majorAxis, arc1->minorAxis, arc1->startAngle, arc1->endAngle);
    KvTyQx c2(arc2->centre, arc2->majorAxis, arc2->minorAxis, arc2->startAngle, arc2->endAngle);
    if (std::fabs(N1.Z() - 1) > 5e-6) {
        KvFS inverse;
        inverse.SetInverse(KvFS(N1));
        c1.transform(inverse);
        c2.transform(inverse);
    }
    double r1 = 0;
    double r2 = 0;
    const bool round1 = c1.IsCircular(r1);
    const bool round2 = c2.IsCircular(r2);
    if (round1 && round2) {
        const double d = (arc2->centre - arc1->centre).Norm();
        // Circles with a common centre have either no meeting point or endlessly many, and both
        // cases leave the lists empty.
        if (d <= 1e-6)
            return 0;
        // The smaller circle first, the flag turned while it is.
        KvTyQx* small = &c1;
        KvTyQx* big = &c2;
        // Exchanging small and big must go with turning the flag, or AddPair would put the
        // parameters in the wrong lists. The loop below leaves by break and not by return so that
        // the saved flag is put back.
        const unsigned char saved = swapped;
        if (r1 > r2) {
            std::swap(small, big);
            std::swap(r1, r2);
            swapped = !swapped;
        }
        long status = 0;
        // Skips circles that lie apart and a small one inside the big one, with 1e-6 of slack so
        // that touching circles pass.
        if (!(d - r1 - r2 > 1e-6 || r2 - d - r1 > 1e-6)) {
            // The law of cosines gives the angle at the small centre between the line of centres
            // and a meeting point. Radii 3 and 4 at distance 5 give (9 + 25 - 16) / 30 = 0.6, so
            // the points lie about 53 degrees to either side.
            const double cosine = (r1 * r1 + d * d - r2 * r2) / (2 * r1 * d);
            std::vector<double> alphas;
            // Touching circles yield one point: toward the big centre when they touch from
            // outside, on the far side when the small one touches from within. The branch also
            // keeps a cosine just beyond 1 away from acos.
            if (std::fabs(cosine) > 0.999999999)
                alphas.push_back(cosine > 0 ? 0 : KvTyQx::kHalfTurn);
            else
                alphas = { -std::acos(cosine), std::acos(cosine) };
            double phi = 0;
            small->AngleToPoint(big->centre, phi);
            for (const double alpha : alphas) {
                double t = phi + alpha;
                if (!small->pullDomain(t))
                    continue;
                Kv3D P;
                small->CalcParam(t, P);
                double u = 0;
                if (big->AngleToPoint(P, u) != 0 || !big->pullDomain(u))
                    continue;
                status = AddPair(list1, list2, t, u);
                if (status != 0)
                    break;
            }
        }
        swapped = saved;
        return status;
    }
    if (round1 || round2) {
        // A circle and an ellipse: the points of the two conics in the ellipse's frame.
        KvTyQx& ellipse = round1 ? c2 : c1;
        KvTyQx& circle = round1 ? c1 : c2;
        // The longer axis is made the major one before the frame is built on it. This changes the
        // copy's parameters, so the results further down are read from arc1 and arc2 instead.
        if (ellipse.minorAxis.Norm() > ellipse.majorAxis.Norm())
            ellipse.SwapAxes();
        Kv3D major = ellipse.majorAxis;
        major.Unitize();
        KvFS frame;
        const bool rotate = major.x < 1 - 1e-6;
        if (rotate) {
            frame.Set(ellipse.centre, ellipse.majorAxis, ellipse.minorAxis, nullptr, true);
            KvFS inverse;
            inverse.SetInverse(frame);
            ellipse.transform(inverse);
            circle.transform(inverse);
        }
        const double r = circle.Radius();
        // The solver expects axes along x and y and positive radii; an axis may point the negative
        // way, hence the absolute values. The circle is passed as an ellipse with equal radii.
        const std::vector<Kv3D> points = compute2DEllipseEllipseIntersections(ellipse.centre.x, ellipse.centre.y,
            std::fabs(ellipse.majorAxis.x), std::fabs(ellipse.minorAxis.y), circle.centre.x, circle.centre.y, r, r);
        for (Kv3D P : points) {
            if (rotate) {
                Kv3D world;
                frame.DoPoint(P, world);
                P = world;
            }
            P.z = arc1->centre.z;
            Kv3D foot;
            double a = 0;
            double b = 0;
            double d = 0;
            // The solver knows nothing of arc limits, so each point gets its parameter on both
            // arcs and is dropped when either domain refuses it.
            if (arc1->clacBack(P, foot, a, d, 1e-9, 1e30) != 0 || arc2->clacBack(P, foot, b, d, 1e-9, 1e30) != 0)
                continue;
            if (!arc1->pullDomain(a) || !arc2->pullDomain(b))
                continue;
            const long status = AddPair(list1, list2, a, b);
            if (status != 0)
                return status;
        }
        // Pairs in the order of the first curve's parameters, each pair kept together.
        SortPairs(list1, list2);
        return 0;
    }
    return KvQxPair::Intersect(list1, list2, tol);
}

std::vector<Kv3D> compute2DEllipseEllipseIntersections(double cx1, double cy1, double rx1, double ry1, double cx2,
    double cy2, double rx2, double ry2)
{
    // ry^2 (x - cx)^2 + rx^2 (y - cy)^2 - rx^2 ry^2 = A x^2 + B x + C y^2 + D y + E.
    const auto conic = [](double cx, double cy, double rx, double ry, double* k) {
        k[0] = ry * ry;
        k[1] = -2 * ry * ry * cx;
        k[2] = rx * rx;
        k[3] = -2 * rx * rx * cy;
        k[4] = ry * ry * cx * cx + rx * rx * cy * cy - rx * rx * ry * ry;
    };
    double e1[5];
    double e2[5];
    conic(cx1, cy1, rx1, ry1, e1);
    conic(cx2, cy2, rx2, ry2, e2);
    const double A1 = e1[0], B1 = e1[1], C1 = e1[2], D1 = e1[3], E1 = e1[4];
    const double A2 = e2[0], B2 = e2[1], C2 = e2[2], D2 = e2[3], E2 = e2[4];
    // The m values come from eliminating x between the two conics, read as quadratics in x whose
    // constant terms depend on y. They share a root when m1 (m2 + m6 y + m7 y^2) = (m3 + m4 y + m5
    // y^2)^2; the difference is the quartic, its coefficients listed from the constant upward.
    const double m1 = A1 * B2 - B1 * A2;
    const double m2 = B1 * E2 - E1 * B2;
    const double m3 = A1 * E2 - E1 * A2;
    const double m4 = A1 * D2 - D1 * A2;
    const double m5 = A1 * C2 - C1 * A2;
    const double m6 = B1 * D2 - D1 * B2;
    const double m7 = B1 * C2 - C1 * B2;
    const KvDxs quartic(m1 * m2 - m3 * m3, m1 * m6 - 2 * m3 * m4, m1 * m7 - m4 * m4 - 2 * m5 * m3, -2 * m5 * m4,
        -m5 * m5);
    std::vector<double> ys;
    quartic.getRoots(ys);
    std::vector<Kv3D> points;
    for (const double y : ys) {
        const double c = C1 * y * y + D1 * y + E1;
        const double disc = B1 * B1 - 4 * A1 * c;
        if (disc < 0 || A1 == 0)
            continue;
        const double root = std::sqrt(disc);
        // A root y belongs to a common point, but generally with one of the two x values. For unit
        // circles centred at x = 0 and x = 1, y = 0.866 offers x = -0.5 and 0.5, and just 0.5 lies
        // on both. Testing against both equations picks it, with a tolerance scaled by the squared
        // coefficients.
        for (const double x : { (-B1 - root) / (2 * A1), (-B1 + root) / (2 * A1) }) {
            const double f1 = A1 * x * x + B1 * x + C1 * y * y + D1 * y + E1;
            const double f2 = A2 * x * x + B2 * x + C2 * y * y + D2 * y + E2;
            if (!(std::fabs(f1) < 0.001 * (C1 * C1 + A1 * A1) && std::fabs(f2) < 0.001 * (C2 * C2 + A2 * A2)))
                continue;
            const Kv3D P(x, y, 0);
            // A zero discriminant gives the same x twice, and close quartic roots can repeat a
            // point, so near-equal points are kept once.
            bool held = false;
            for (const Kv3D& Q : points)
                held = held || (std::fabs(P.x - Q.x) <= 1e-9 && std::fabs(P.y - Q.y) <= 1e-9);
            if (!held)
                points.push_back(P);
        }
    }
    return points;
}

namespace {

// The intersections of each segment of the composite with the other curve, by the list intersection or
// the projected one, mapped to the composite's parameters; pairs kept together and ordered by the
// caller's first list. Answers the status of the last segment.
long WalkSegments(KvFzQx* composite, KvQx* other, bool compositeFirst, const Kv3X* dir, KvSxXz& list1,
    KvSxXz& list2, double tol)
{
    long status = 0;
    for (int i = 0; i < composite->SegmentCount(); ++i) {
        KvSxXz onSegment;
        KvSxXz onOther;
        KvQx* piece = composite->Segment(i);
        status = dir ? ProjIntersect(piece, other, *dir, onSegment, onOther, tol)
                     : Intersect(piece, other, onSegment, onOther, tol);
        if (onSegment.count != onOther.count)
            continue;
        for (int k = 0; k < onSegment.count; ++k) {
            double t = 0;
            // SegmentToCurve counts segments from 1 while Segment counts from 0.
            if (composite->SegmentToCurve(i + 1, onSegment[k], t) != 0)
                continue;
            const double p1 = compositeFirst ? t : onOther[k];
            const double p2 = compositeFirst ? onOther[k] : t;
            // A hit at a joint is found on both neighbouring segments, and this keeps it from
            // entering twice. AddPair is not used here, so the order of the lists is settled by
            // compositeFirst.
            if (Holds(list1, p1, 1e-6) || Holds(list2, p2, 1e-6))
                continue;
            list1.Add(p1);
            list2.Add(p2);
        }
    }
    SortPairs(list1, list2);
    return status;
}

} // namespace

long KvQxCompositeCurve::Intersect(KvSxXz& list1, KvSxXz& list2, double tol)
{
    list1.RemoveAll();
    list2.RemoveAll();
    // The composite is the second curve of the pair; the caller's first list names the caller's first.
    WalkSegments(static_cast<KvFzQx*>(second), first, swapped != 0, nullptr, list1, list2, tol);
    // The status of the walk is dropped: empty lists answer -1, and a hit on some segment answers
    // 0 even if other segments failed.
    return list1.count == 0 || list2.count == 0 ? -1 : 0;
}

long KvQxCompositeCurve::ProjIntersect(const Kv3X& dir, KvSxXz& list1, KvSxXz& list2, double tol)
{
    list1.RemoveAll();
    list2.RemoveAll();
    WalkSegments(static_cast<KvFzQx*>(second), first, swapped != 0, &dir, list1, list2, tol);
    return list1.count == 0 || list2.count == 0 ? -1 : 0;
}

long KvQxCompositeCompositeCurve::Intersect(KvSxXz& list1, KvSxXz& list2, double tol)
{
    list1.RemoveAll();
    list2.RemoveAll();
    // Here the composite being split is first, so the sense of the flag is the reverse of the
    // class above. Each segment then meets the whole second curve through the free Intersect,
    // which splits that one in turn.
    return WalkSegments(static_cast<KvFzQx*>(first), second, swapped == 0, nullptr, list1, list2, tol);
}

long KvQxCompositeCompositeCurve::ProjIntersect(const Kv3X& dir, KvSxXz& list1, KvSxXz& list2, double tol)
{
    list1.RemoveAll();
    list2.RemoveAll();
    return WalkSegments(static_cast<KvFzQx*>(first), second, swapped == 0, &dir, list1, list2, tol);
}

// The smaller Type goes first, which fixes the casts in the specialised classes. An arc (4)
// followed by a straight curve (1) becomes straight, arc with the flag set; without mayOrder the
// same input keeps its order and gets the generic pair. Curves of equal Type are not exchanged.
long GetCurvePair(KvQx* c1, KvQx* c2, unsigned char mayOrder, KvQxPair*& pair)
{
    int a = c1->Type();
    int b = c2->Type();
    unsigned char exchanged = 0;
    if (a > b) {
        if (!mayOrder) {
            pair = new KvQxPair(c1, c2, 0);
            return 0;
        }
        std::swap(c1, c2);
        std::swap(a, b);
        exchanged = 1;
    }
    if (IsStraight(a) && IsStraight(b))
        pair = new KvZxs(c1, c2, exchanged);
    else if (IsStraight(a) && b == 4)
        pair = new KvXxTyYf(c1, c2, exchanged);
    else if (a == 4 && b == 4)
        pair = new KvTyQxEllipArc(c1, c2, exchanged);
    else if (a == 9 && b == 9)
        pair = new KvQxCompositeCompositeCurve(c1, c2, exchanged);
    else if (b == 9 && a != 9)
        pair = new KvQxCompositeCurve(c1, c2, exchanged);
    else
        pair = new KvQxPair(c1, c2, exchanged);
    return 0;
}

long GetEndIntersections(KvQx* a, KvQx* b, KvSxXz& listA, KvSxXz& listB, double tol)
{
    for (const bool atStart : { true, false }) {
        Kv3D P;
        if ((atStart ? a->GetStartPoint(P) : a->GetEndPoint(P)) != 0)
            continue;
        Kv3D foot;
        double u = 0;
        double d = 0;
        if (b->clacBack(P, foot, u, d, 1e-9, 1e30) != 0 || d > tol)
            continue;
        const double t = atStart ? a->startparam() : a->endParam();
        // Contacts already found by the pair's own method are skipped here, as an intersection at
        // an end often is one of them.
        if (Holds(listA, t, 1e-6) || Holds(listB, u, 1e-6))
            continue;
        long status = listA.Add(t);
        if (status == 0)
            status = listB.Add(u);
        if (status != 0)
            return status;
    }
    return 0;
}

long Intersect(KvQx* c1, KvQx* c2, KvSxXz& list1, KvSxXz& list2, double tol)
{
    KvQxPair* pair = nullptr;
    GetCurvePair(c1, c2, 1, pair);
    const std::unique_ptr<KvQxPair> owned(pair);
    // The first failure is the one reported, yet the end contacts are still gathered after it, so
    // the lists may hold points when the result is not 0. End contacts are appended, which can
    // break an order the pair had set up.
    long result = pair->Intersect(list1, list2, tol);
    if (c1->Type() != 0) {
        const long status = GetEndIntersections(c1, c2, list1, list2, tol);
        if (result == 0)
            result = status;
    }
    if (c2->Type() != 0) {
        // The lists change places along with the curves, so parameters of c1 still go to list1.
        const long status = GetEndIntersections(c2, c1, list2, list1, tol);
        if (result == 0)
            result = status;
    }
    return result;
}

long Intersect(KvQx* c1, KvQx* c2, double s1, double s2, double& t1, double& t2, double tol)
{
    KvQxPair pair(c1, c2, 0);
    return pair.IntersectSeed(s1, s2, t1, t2, std::max(tol, 1e-9));
}

long ProjIntersect(KvQx* c1, KvQx* c2, const Kv3X& dir, KvSxXz& list1, KvSxXz& list2, double tol)
{
    KvQxPair pair(c1, c2, 0);
    return pair.ProjIntersect(dir, list1, list2, tol);
}

long AreDuplicates(KvQx* c1, KvQx* c2, double tol, unsigned char& dup)
{
    KvQxPair* pair = nullptr;
    GetCurvePair(c1, c2, 1, pair);
    const std::unique_ptr<KvQxPair> owned(pair);
    // AreDuplicates is not virtual; the qualified name makes plain that the sampling test runs
    // whatever class the pair has.
    return pair->KvQxPair::AreDuplicates(tol, dup);
}

long RoundCorner(KvQx* c1, double frac1, KvQx* c2, double frac2, double radius, KvTyQx*& arc)
{
    arc = nullptr;
    if (c1->Type() == 7 || c2->Type() == 7)
        return 14;
    KvQxPair* pair = nullptr;
    // Ordering is forbidden because a fillet joins the end of c1 to the start of c2, and an
    // exchange would pick the wrong ends. The pair may reduce radius, and the arc is then built
    // with the reduced value.
    GetCurvePair(c1, c2, 0, pair);
    const std::unique_ptr<KvQxPair> owned(pair);
    double t1 = 0;
    double t2 = 0;
    long status = pair->RoundCorner(frac1, frac2, radius, t1, t2);
    if (status != 0)
        return status;
    Kv3D P1;
    Kv3D T1;
    Kv3D P2;
    status = c1->CalcParam(t1, P1, T1);
    if (status == 0)
        status = c2->CalcParam(t2, P2);
    if (status == 0) {
        arc = new KvTyQx(P1, T1, P2, radius, status);
        if (status == 0)
            status = c1->ResetEnd(t1);
        if (status == 0)
            status = c2->ResetStart(t2);
    }
    if (status != 0) {
        delete arc;
        arc = nullptr;
        c1->ResetEnd(c1->endParam());
        c2->ResetStart(c2->startparam());
    }
    return status;
}

long RelativeDirection(KvQx& c1, KvQx& c2, double t1, double t2, int& dir)
{
    dir = 0;
    Kv3D P;
    Kv3D T1;
    Kv3D T2;
    long status = c1.CalcParam(t1, P, T1);
    if (status == 0)
        status = c2.CalcParam(t2, P, T2);
    if (status != 0)
        return status;
    double value = (T1 ^ T2).z;
    // With tangents almost parallel the cross product no longer tells the side, so curvature
    // decides: that of c2 when both run the same way, the difference k1 - k2 when they run
    // opposite. A value of exactly 0, as for straight curves in line, counts as -1.
    if (std::fabs(value) <= 1e-9) {
        double k2 = 0;
        status = c2.GetCurvature(t2, k2, nullptr);
        if (status != 0)
            return status;
        value = k2;
        if (T1 * T2 < 0) {
            double k1 = 0;
            status = c1.GetCurvature(t1, k1, nullptr);
            if (status != 0)
                return status;
            value = k1 - k2;
        }
    }
    dir = value > 0 ? 1 : -1;
    return 0;
}

long DirectionAnddist(KvZx* seg, Kv3D& dir, double& len)
{
    Kv3D S;
    Kv3D E;
    long status = seg->GetStartPoint(S);
    if (status == 0)
        status = seg->GetEndPoint(E);
    if (status != 0)
        return status;
    dir = E - S;
    len = dir.Norm();
    // Checked before the division, so a segment of almost no length cannot yield a meaningless
    // direction.
    if (len <= 1e-6)
        return 14;
    dir = dir / len;
    return 0;
}
