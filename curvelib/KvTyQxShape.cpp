/*
 * Derives points and curves from an elliptical arc: offsets, tangent and normal feet, extensions,
 * projections and a hit test along a direction. Most of the work runs on a clone or in a local
 * frame, and ExtendTo is the one method here that sets the arc's own domain. Solver angles go
 * through pullDomain, which decides whether they lie on the arc and may rewrite its argument. New
 * curves belong to the caller. Offset does not check its result, so AdmitOffset has to be asked
 * beforehand.
 */
#include "curvelib/KvDxs.h"
#include "curvelib/KvFS.h"
#include "curvelib/KvFxYl.h"
#include "curvelib/KvPm.h"
#include "curvelib/KvQxJj.h"
#include "curvelib/KvSxHs.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvZx.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The z part of a x b; z coordinates are ignored, so TangentThru works in XY.
double Det(const Kv3D& a, const Kv3D& b)
{
    return a.x * b.y - a.y * b.x;
}

// The distance between two angles the shorter way round the full turn.
double AngularDistance(double a, double b)
{
    double d = std::fmod(std::fabs(a - b), KvTyQx::kFullTurn);
    if (d > KvTyQx::kHalfTurn)
        d = KvTyQx::kFullTurn - d;
    return d;
}

} // namespace

long KvTyQx::Offset(double d, KvQx*& out, Kv3D* normal) const
{
    out = nullptr;
    double r = 0;
    if (!IsCircular(r))
        return KvQx::Offset(d, out, nullptr);
    const KvFxYl N(normal);
    // From here on a positive d enlarges the radius, whichever way the arc runs.
    if ((majorAxis ^ minorAxis) * N > 0)
        d = -d;
    const double a = majorAxis.Norm();
    if (a <= 1e-6)
        return 2103;
    auto* arc = static_cast<KvTyQx*>(Clone());
    // With radius 10, counter-clockwise, and distance 2, d is -2 and f = 0.8, giving radius 8. A
    // distance beyond the radius makes f negative and puts the points across the centre. U x V
    // scales by f squared, so the sense of rotation stays.
    const double f = d / a + 1;
    arc->majorAxis = majorAxis * f;
    arc->minorAxis = minorAxis * f;
    out = arc;
    return 0;
}

long KvTyQx::AdmitOffset(double d, double, Kv3D* normal)
{
    const KvFxYl N(normal);
    const double k = (majorAxis ^ minorAxis) * N;
    // A product below zero means the offset moves away from the centre, where it cannot reach the
    // centre of curvature.
    if (std::fabs(d) < 1e-9 || k * d < 0)
        return 0;
    const double a = majorAxis.Norm();
    const double b = minorAxis.Norm();
    const double big = a >= b ? a : b;
    const double small = a >= b ? b : a;
    // An ellipse curves most at the tips of its longer axis: angles 0 and half a turn when that is
    // U, the quarter turns when it is V.
    double tips[2] = { 0, kHalfTurn };
    if (a < b) {
        tips[0] = kQuarterTurn;
        tips[1] = kThreeQuarterTurn;
    }
    double largest = 0;
    if (pullDomain(tips[0]) || pullDomain(tips[1])) {
        // The curvature at such a tip is big / small^2; a nearly flat ellipse counts as infinitely
        // sharp instead of dividing by zero.
        largest = small * small < 1e-9 ? 1e30 : big / (small * small);
    } else {
        // Without a sharp tip on the arc, the curvature has no maximum inside it, so the larger
        // end value is the greatest.
        double k0 = 0;
        double k1 = 0;
        long status = GetCurvature(startAngle, k0, normal);
        if (status == 0)
            status = GetCurvature(endAngle, k1, normal);
        if (status != 0)
            return status;
        largest = std::fmax(std::fabs(k0), std::fabs(k1));
    }
    // For axes 4 and 2 with a long tip on the arc, largest is 4 / 4 = 1. An offset of 1.5 towards
    // the centre gives 0.67 < 1 and 2105, while 0.5 gives 2 and passes.
    return std::fabs(1 / d) < largest ? 2105 : 0;
}

long KvTyQx::TangentThru(const Kv3D& P, double seed, double& t)
{
    const Kv3D w = P - centre;
    int count = 0;
    double roots[2] = { 0, 0 };
    // The tangent at t passes through P when (P - P(t)) x P'(t) = 0, which reduces to Det(w, V)
    // cos t + Det(U, w) sin t + Det(V, U) = 0. For the unit circle and P = (2, 0) this is 2 cos t
    // - 1 = 0, so t is plus or minus pi / 3.
    const long status = SolveTrigEquation1(Det(w, minorAxis), Det(majorAxis, w), Det(minorAxis, majorAxis), count,
        roots[0], roots[1]);
    if (status != 0)
        return status;
    if (!std::isfinite(seed))
        return 14;
    // Each solution the nearest to the seed by whole turns, in one step.
    for (int i = 0; i < count; ++i) {
        const double turns = std::nearbyint((seed - roots[i]) / kFullTurn);
        if (std::isfinite(turns))
            roots[i] += turns * kFullTurn;
    }
    if (count == 2 && std::fabs(roots[1] - seed) < std::fabs(roots[0] - seed))
        std::swap(roots[0], roots[1]);
    for (int i = 0; i < count; ++i) {
        double x = roots[i];
        if (pullDomain(x)) {
            t = x;
            return 0;
        }
    }
    return 14;
}

long KvTyQx::TryAxisTip(double t, const Kv3D& a, Kv3D& Q, double& tq, double& len) const
{
    // Tested first, so the outputs stay untouched when the tip is off the arc.
    if (!pullDomain(t))
        return 14;
    Q = centre + a;
    tq = t;
    len = a.Norm();
    return 0;
}

long KvTyQx::PerpendicularThru(const Kv3D& P, const Kv3D& R, Kv3D& foot, double& t) const
{
    KvFS frame;
    // In this frame the centre is the origin and the axes lie along x and y, so the ellipse needs
    // just the lengths a and b.
    frame.Set(centre, majorAxis, minorAxis, nullptr, true);
    Kv3D p;
    Kv3D rp;
    if (frame.DoInverseToPoint(P, p) != 0 || frame.DoInverseToPoint(R, rp) != 0)
        return 14;
    const double a = majorAxis.Norm();
    const double b = minorAxis.Norm();
    KvTyQx work(Kv3D(), Kv3D(a, 0, 0), Kv3D(0, b, 0), 0, kFullTurn);
    if (!isclosed()) {
        Kv3D S;
        Kv3D E;
        Kv3D s;
        Kv3D e;
        CalcParam(startAngle, S);
        CalcParam(endAngle, E);
        frame.DoInverseToPoint(S, s);
        frame.DoInverseToPoint(E, e);
        double ws = 0;
        double we = kFullTurn;
        if (work.AngleToPoint(s, ws) != 0 || std::fabs(ws) <= 5e-6)
            ws = 0;
        // An end at angle 0 is read as the full turn; otherwise an arc ending there would get an
        // end below its start.
        if (work.AngleToPoint(e, we) != 0 || std::fabs(we) <= 5e-6)
            we = kFullTurn;
        work.ResetStart(ws);
        work.ResetEnd(we);
    }
    // The reference parameter: the nearest point's, or the seed of its search.
    Kv3D nearR;
    double tR = 0;
    double dR = 0;
    work.clacBack(rp, nearR, tR, dR, 1e-9, 1e30);

    bool found = false;
    double bestAngle = 0;
    double bestDistance = 1e30;
    Kv3D bestPoint;
    // A later candidate replaces an earlier one only when strictly nearer to the reference.
    const auto offer = [&](double angle, const Kv3D& point) {
        double x = angle;
        if (!work.pullDomain(x))
            return;
        // The distance uses the angle as pullDomain left it, while bestAngle keeps the angle as
        // offered.
        const double distance = AngularDistance(x, tR);
        if (found && !(distance < bestDistance))
            return;
        found = true;
        bestAngle = angle;
        bestDistance = distance;
        bestPoint = point;
    };
    const auto tips = [&](double t0, const Kv3D& p0, double t1, const Kv3D& p1) {
        if (AngularDistance(t0, tR) <= AngularDistance(t1, tR))
            offer(t0, p0);
        else
            offer(t1, p1);
    };
    // A point on an axis of the ellipse has both tips of that axis as feet. These cases are
    // handled apart from the quartic, and just the tip nearer to the reference is offered.
    if (std::fabs(p.x) <= 1e-6)
        tips(kQuarterTurn, Kv3D(0, b, 0), kThreeQuarterTurn, Kv3D(0, -b, 0));
    if (std::fabs(p.y) <= 1e-6)
        tips(0, Kv3D(a, 0, 0), kHalfTurn, Kv3D(-a, 0, 0));
    if (std::fabs(p.x) > 1e-6 && std::fabs(p.y) > 1e-6 && a > 1e-12) {
        // The feet of the normals in the frame scaled by 1/a, where the quartic's coefficients keep a
        // size its root finder compares well at any scale; the points are scaled back.
        const double B = b / a;
        const double x0 = p.x / a;
        const double y0 = p.y / a;
        const double c2 = 1 - B * B;
        // A foot satisfies B^2 x (y0 - y) = y (x0 - x). Inserting y^2 = B^2 (1 - x^2) and squaring
        // gives this quartic in x, constant term first. On a circle c2 is 0 and it shrinks to
        // (x0^2 + y0^2) x^2 = x0^2.
        const KvDxs quartic(-x0 * x0, 2 * c2 * x0, x0 * x0 + B * B * y0 * y0 - c2 * c2, -2 * c2 * x0, c2 * c2);
        std::vector<double> roots;
        quartic.getRoots(roots);
        for (const double x : roots) {
            if (!(x >= -1 && x <= 1))
                continue;
            const double y = B * std::sqrt(std::fmax(0.0, 1 - x * x));
            double py = 0;
            // Squaring loses the sign of y and can add false roots, so both signs are tried in the
            // unsquared condition. On a unit circle with P = (3, 4), x = 0.6 passes with y = 0.8
            // and x = -0.6 with y = -0.8.
            if (std::fabs(B * B * x * (y0 - y) - y * (x0 - x)) <= 1e-6)
                py = y;
            else if (std::fabs(B * B * x * (y0 + y) + y * (x0 - x)) <= 1e-6)
                py = -y;
            else
                continue;
            offer(std::atan2(py, x), Kv3D(x * a, py * a, 0));
        }
    }
    if (!found)
        return 14;
    frame.DoPoint(bestPoint, foot);
    t = bestAngle;
    return 0;
}

int KvTyQx::ExtendTo(const Kv3D& P, unsigned char& which)
{
    if (isclosed())
        return 0;
    const double s = startAngle;
    const double e = endAngle;
    // The domain is opened to the full turn so that the search can land outside the arc. Every
    // path below must set both ends again.
    startAngle = 0;
    endAngle = kFullTurn;
    Kv3D Q;
    double t = 0;
    double dist = 0;
    const long status = clacBack(P, Q, t, dist, 1e-9, 1e30);
    // With the arc [1, 2], a nearest angle of 0.5 gives [0.5, 2] and 3 gives [1, 3]. Within 1e-9
    // of the arc nothing changes and which is left alone.
    if (status == 0 && t < s - 1e-9) {
        startAngle = t;
        endAngle = e;
        which = 1;
    } else if (status == 0 && t > e + 1e-9) {
        startAngle = s;
        endAngle = t;
        which = 0;
    } else {
        startAngle = s;
        endAngle = e;
        return 0;
    }
    SetExtents(nullptr);
    return 1;
}

KvTyQx* KvTyQx::GetExtensionCurve(const Kv3D& P, KvBianH* transform) const
{
    if (isclosed())
        return nullptr;
    auto* clone = static_cast<KvTyQx*>(Clone());
    clone->startAngle = 0;
    clone->endAngle = kFullTurn;
    Kv3D Q;
    double g = 0;
    double dist = 0;
    double onArc = 0;
    // The clone searches the whole ellipse, but pullDomain tests this arc's own domain. It works
    // on the copy onArc, so g keeps the value found.
    if (clone->clacBack(P, Q, g, dist, 1e-9, 1e30) != 0 || (onArc = g, pullDomain(onArc))) {
        delete clone;
        return nullptr;
    }
    // Lifting by a full turn makes both gaps run forwards: s - g from the new point to the start,
    // h - e from the end to the new point. For the arc [1, 2] and g = 3 they are about 4.28 and 1,
    // so the result is [2, 3].
    const double s = startAngle < g ? startAngle + kFullTurn : startAngle;
    const double e = endAngle;
    const double h = (e > kFullTurn || e > g) ? g + kFullTurn : g;
    if (s - g < h - e)
        clone->SetDomain(g, s);
    else
        clone->SetDomain(e, h);
    if (transform)
        clone->transform(*transform);
    return clone;
}

// The midpoint is tested first, then the half over which P' . dir changes sign is searched. Two
// such points in one interval can leave equal signs at a, m and b, which ends in 255. The limit
// applies to the unnormalised product, so it depends on the arc's size.
long FindSilhouettePoints(const KvTyQx& arc, double a, double b, const Kv3X& dir, int depth, KvSxXz& out)
{
    if (std::fabs(b - a) <= 1e-15)
        return 255;
    const Kv3D d = dir.Point();
    const double m = (a + b) / 2;
    Kv3D P;
    Kv3D Da;
    Kv3D Dm;
    Kv3D Db;
    arc.CalcParam(m, P, Dm);
    if (std::fabs(Dm * d) <= 3e-4) {
        out.Add(m);
        return 0;
    }
    if (depth >= 50)
        return 255;
    arc.CalcParam(a, P, Da);
    arc.CalcParam(b, P, Db);
    const double va = Da * d;
    const double vm = Dm * d;
    const double vb = Db * d;
    if (va * vm < 0)
        return FindSilhouettePoints(arc, a, m, dir, depth + 1, out);
    if (vm * vb < 0)
        return FindSilhouettePoints(arc, m, b, dir, depth + 1, out);
    return 255;
}

KvQx* KvTyQx::ProjectTo(const KvPm& plane, const Kv3X* direction, bool to2D) const
{
    const Kv3D n = plane.normal.Point();
    Kv3D along = -n;
    if (direction) {
        along = direction->Point();
        if (std::fabs(n * along) <= 3e-4)
            return nullptr;
    }
    const Kv3X alongX(along);
    Kv3D m = majorAxis ^ minorAxis;
    m.Unitize();
    const double cosine = along * m;
    if (std::fabs(cosine) <= 1e-6) {
        // Seen edge-on: a segment between the turning point and the farther end.
        Kv3D w = m ^ along;
        // w lies in the arc's plane and across the viewing direction. Where P' . w = 0 the
        // projected point stops and turns back, which marks one end of the segment.
        w.Unitize();
        KvSxXz found;
        if (FindSilhouettePoints(*this, startAngle, endAngle, Kv3X(w), 0, found) != 0 || found.count == 0)
            return nullptr;
        const double ts = found[0];
        Kv3D S;
        Kv3D E;
        Kv3D T;
        Kv3D s;
        Kv3D e;
        Kv3D tp;
        CalcParam(startAngle, S);
        CalcParam(endAngle, E);
        CalcParam(ts, T);
        if (plane.ProjectPoint(S, alongX, s, to2D) != 0 || plane.ProjectPoint(E, alongX, e, to2D) != 0
            || plane.ProjectPoint(T, alongX, tp, to2D) != 0)
            return nullptr;
        // Either order keeps the arc's direction of travel: from the start to the turning point,
        // or from there to the end.
        const bool startFarther = Pointdist(s, tp) > Pointdist(e, tp);
        const Kv3D first = startFarther ? s : tp;
        const Kv3D second = startFarther ? tp : e;
        auto* segment = new KvZx(first, second);
        segment->projected2D = to2D ? 1 : 0;
        return segment;
    }
    Kv3D C;
    Kv3D CU;
    Kv3D CV;
    // The axis tips are projected as points and the centre is subtracted afterwards. A parallel
    // projection is affine, so the same angles still describe the arc.
    if (plane.ProjectPoint(centre, alongX, C, to2D) != 0 || plane.ProjectPoint(centre + majorAxis, alongX, CU, to2D) != 0
        || plane.ProjectPoint(centre + minorAxis, alongX, CV, to2D) != 0)
        return nullptr;
    auto* arc = new KvTyQx(C, CU - C, CV - C, startAngle, endAngle);
    arc->projected2D = to2D ? 1 : 0;
    if (std::fabs(std::fabs(cosine) - 1) <= 1e-6)
        return arc;
    double rot = 0;
    // A slanted view can leave the axes no longer perpendicular. RecalcAxes renumbers the points
    // by rot, and both ends shift with it to keep the same piece; a closed arc needs no shift, as
    // its full turn covers the whole ellipse.
    if (arc->RecalcAxes(rot) && !isclosed()) {
        arc->startAngle -= rot;
        arc->endAngle -= rot;
    }
    return arc;
}

bool KvTyQx::pointTest(const Kv3D& P, const Kv3X& dir, double tol, double& t)
{
    std::unique_ptr<KvTyQx> clone(static_cast<KvTyQx*>(Clone()));
    Kv3D point = P;
    Kv3D unit = dir.Point();
    unit.Unitize();
    // Unless dir is already +Z, point and clone are both moved into a frame whose Z axis is dir,
    // so the projection below can run along Z.
    if (!(std::fabs(unit.x) <= 1e-9 && std::fabs(unit.y) <= 1e-9 && std::fabs(unit.z - 1) <= 1e-9)) {
        const KvFS frame(dir);
        KvFS inverse;
        inverse.SetInverse(frame);
        inverse.DoPoint(P, point);
        clone->transform(inverse);
    }
    KvSxXz seeds;
    if (clone->KvQx::Seeds(seeds, nullptr, nullptr) != 0)
        return false;
    const KvPm plane(clone->centre, clone->GetNormal(), clone->majorAxis);
    Kv3D onPlane;
    if (plane.ProjectPoint(point, Kv3X(0, 0, 1), onPlane, false) != 0)
        return false;
    double best = 1e30;
    for (int i = 0; i < seeds.count; ++i) {
        // Searches from different seeds can end at different points, so all are run and the
        // smallest squared distance wins; a failed search is skipped.
        KvXYTlFh search(clone.get(), onPlane, tol * tol);
        if (search.Solve(seeds[i]) != 0)
            continue;
        if (search.lastDistSquared < best) {
            best = search.lastDistSquared;
            t = search.t;
        }
    }
    // The comparison is strict, and without a successful search best is still 1e30. t may have
    // been written even when the result is false.
    return best < tol * tol;
}
