#include "curvelib/DorozGeo.h"

#include "curvelib/DorozHelp.h"
#include "curvelib/KvDSz.h"
#include "curvelib/KvDzSz.h"
#include "curvelib/KvFw.h"
#include "curvelib/KvKzDXz.h"
#include "curvelib/KvTyQx.h"
#include "curvelib/KvYtx.h"
#include "curvelib/KvZx.h"
#include "curvelib/MyGeCurve2d.h"
#include "curvelib/MyGePolyline2d.h"
#include "curvelib/TbGePolyline2d.h"
#include "geometry/facade/TbGeCurve2d.h"
#include "geometry/facade/TbGePlane.h"
#include "geometry/kernel/KgeCircArc.h"
#include "geometry/kernel/KgeEllipArc.h"
#include "geometry/kernel/KgeKnotVector.h"
#include "geometry/kernel/KgeLineSeg.h"
#include "geometry/kernel/KgeNurbCurve.h"
#include "geometry/kernel/KgeObject.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr double k2PI = 6.283185307179586;

int KindOf(const TbGeCurve2d* curve)
{
    return curve && curve->kernelObject() ? static_cast<int>(curve->kernelObject()->type()) : -1;
}

// An angle above a full turn becomes its remainder, one below 0 a full turn plus its remainder.
double NormalizeAngle(double a)
{
    if (a > k2PI)
        return std::fmod(a, k2PI);
    if (a < 0)
        return k2PI + std::fmod(a, k2PI);
    return a;
}

Kv3D Point(const KgePoint2d& p)
{
    return Kv3D(p.x, p.y, 0);
}

Kv3D Vector(const KgeVector2d& v)
{
    return Kv3D(v.x, v.y, 0);
}

// Degree 1..9, at least two control points and the knots a clamped curve of that degree needs.
bool UsableNurbs(int degree, int controlPoints, int knots)
{
    return degree > 0 && controlPoints > 1 && knots >= controlPoints + degree + 1;
}

KvYtx* SplineOf(int degree, const TbArray<TbGePoint3d>& ctrlPts, const TbArray<double>& knots,
    const TbArray<double>& weights)
{
    if (!UsableNurbs(degree, ctrlPts.logicalLength(), knots.logicalLength()))
        return nullptr;
    KvYtx* spline = nullptr;
    DorozHelp::GetSplineFrom_sds(degree, knots, ctrlPts, weights, spline);
    return spline;
}

// The cubic B-spline basis functions N(s - 3) .. N(s) of span s of the full knot sequence K at t.
void CubicBasis(const std::vector<double>& K, int s, double t, double N[4])
{
    double left[4];
    double right[4];
    N[0] = 1;
    for (int j = 1; j <= 3; ++j) {
        left[j] = t - K[s + 1 - j];
        right[j] = K[s + j] - t;
        double saved = 0;
        for (int r = 0; r < j; ++r) {
            const double denominator = right[r + 1] + left[j - r];
            const double term = denominator != 0 ? N[r] / denominator : 0;
            N[r] = saved + right[r + 1] * term;
            saved = left[j - r] * term;
        }
        N[j] = saved;
    }
}

// The derivative at the start of the periodic cubic through the points (closing back to the first).
bool PeriodicTangent(const KvDSz& Q, const std::vector<double>& t, Kv3D& tangent)
{
    const int m = Q.count;
    KvDSz ring(Q);
    double period = t[m - 1];
    int stored = m - 1;
    if (Q[m - 1] != Q[0]) {
        period += Pointdist(Q[m - 1], Q[0]);
        ring.Add(Q[0]);
        stored = m;
    }
    long status = 0;
    KvCZSz knots(3, stored, status);
    if (status != 0)
        return false;
    for (int i = 0; i < stored; ++i)
        knots.Set(i, t[i]);
    knots.Set(stored, period);
    KvYtx* periodic = nullptr;
    if (GetPeriodicSpline(&knots, &ring, periodic) != 0 || !periodic)
        return false;
    const std::unique_ptr<KvYtx> owned(periodic);
    Kv3D P;
    return owned->CalcParam(owned->startparam(), P, tangent) == 0;
}

} // namespace

KvQx* DorozGeo::TbGeCurve2dToDorozGeo(const TbGeCurve2d* curve)
{
    const int kind = KindOf(curve);
    const KgeObject* object = kind < 0 ? nullptr : curve->kernelObject();
    if (kind == kCircArc) {
        const auto* arc = static_cast<const KgeCircArc*>(object);
        const double h = arc->refVec().angle();
        double a0 = arc->startAng() + h;
        double a1 = arc->endAng() + h;
        if (arc->isClockWise()) {
            a0 = h - arc->endAng();
            a1 = h - arc->startAng();
        }
        a0 = NormalizeAngle(a0);
        a1 = NormalizeAngle(a1);
        if (a0 > a1)
            a1 += k2PI;
        long status = 0;
        auto* result = new KvTyQx(arc->radius(), Point(arc->center()), a0, a1 - a0, status);
        if (status != 0) {
            // An arc without radius has no library form.
            delete result;
            return nullptr;
        }
        return result;
    }
    if (kind == kEllipArc) {
        const auto* arc = static_cast<const KgeEllipArc*>(object);
        return new KvTyQx(Point(arc->center()), Vector(arc->majorAxis()) * arc->majorRadius(),
            Vector(arc->minorAxis()) * arc->minorRadius(), arc->startAng(), arc->endAng());
    }
    if (kind == kLineSeg) {
        const auto* segment = static_cast<const KgeLineSeg*>(object);
        return new KvZx(Point(segment->startPoint()), Point(segment->endPoint()));
    }
    return nullptr;
}

MyGeCurve2d* DorozGeo::TbGeCurve2dToMyGe(const TbGeCurve2d* curve)
{
    KvQx* converted = TbGeCurve2dToDorozGeo(curve);
    return converted ? new MyGeCurve2d(converted, true) : nullptr;
}

MyGeCurve2d* DorozGeo::TbGeCurve2dToMyGe(const TbGePolyline2d* polyline)
{
    return polyline ? new MyGeCurve2d(new MyGePolyline2d(polyline->polyline()), true) : nullptr;
}

MyGeCurve2d* DorozGeo::TbGeNurbCurve2dToMyGe(const TbGeCurve2d* curve)
{
    if (KindOf(curve) != kNurbCurve)
        return nullptr;
    int degree = 0;
    bool rational = false;
    bool periodic = false;
    KgeKnotVector kernelKnots;
    KgePoint2dArray kernelPoints;
    KgeDoubleArray kernelWeights;
    static_cast<const KgeNurbCurve*>(curve->kernelObject())
        ->getDefinitionData(degree, rational, periodic, kernelKnots, kernelPoints, kernelWeights);
    TbArray<double> knots;
    for (int i = 0; i < kernelKnots.length(); ++i)
        knots.append(kernelKnots[i]);
    TbArray<TbGePoint3d> ctrlPts;
    for (const KgePoint2d& p : kernelPoints)
        ctrlPts.append(TbGePoint3d(p.x, p.y, 0));
    TbArray<double> weights;
    for (double w : kernelWeights)
        weights.append(w);
    KvYtx* spline = SplineOf(degree, ctrlPts, knots, weights);
    return spline ? new MyGeCurve2d(spline, true) : nullptr;
}

KvYtx* DorozGeo::CreateNurbs(
    int degree, const TbArray<TbGePoint3d>& ctrlPts, const TbArray<double>& knots, const TbArray<double>& weights)
{
    return SplineOf(degree, ctrlPts, knots, weights);
}

bool DorozGeo::GetFittingSpline(int, const TbArray<TbGePoint3d>& fitPoints, double tol, TbGeVector3d startTangent,
    TbGeVector3d endTangent, bool closed, TbArray<TbGePoint3d>& ctrlPts, TbArray<double>& knots)
{
    ctrlPts.setLogicalLength(0);
    knots.setLogicalLength(0);
    if (fitPoints.logicalLength() < 2)
        return false;
    // Chord-length parameters over the points that stand apart from the last one taken.
    const double gap = std::max(tol, 1e-9);
    KvDSz Q;
    std::vector<double> t;
    for (int i = 0; i < fitPoints.logicalLength(); ++i) {
        const Kv3D P(fitPoints[i].x, fitPoints[i].y, fitPoints[i].z);
        if (Q.count == 0) {
            Q.Add(P);
            t.push_back(0);
            continue;
        }
        const double d = Pointdist(P, Q[Q.count - 1]);
        if (d <= gap)
            continue;
        Q.Add(P);
        t.push_back(t.back() + d);
    }
    const int m = Q.count;
    if (m < 2 || m + 2 > KvCZSz::kMaxKnots)
        return false;
    const int n = m + 2;
    const double L = t[m - 1];
    // The clamped sequence: four zeros, the inner parameters, four times L.
    std::vector<double> K(4, 0.0);
    for (int i = 1; i + 1 < m; ++i)
        K.push_back(t[i]);
    K.insert(K.end(), 4, L);

    Kv3D T0(startTangent.x, startTangent.y, startTangent.z);
    Kv3D T1(endTangent.x, endTangent.y, endTangent.z);
    bool hasStart = std::sqrt(T0 * T0) > 1e-9;
    bool hasEnd = std::sqrt(T1 * T1) > 1e-9;
    if (closed) {
        Kv3D T;
        if (!PeriodicTangent(Q, t, T))
            return false;
        T0 = T1 = T;
        hasStart = hasEnd = true;
    }

    constexpr double kThird = 0.333333333333333;
    long status = 0;
    KvDzSz A(n, 2, status);
    if (status != 0)
        return false;
    KvDSz P(n, status);
    if (status != 0)
        return false;
    A.Entry(0, 0) = 1;
    P[0] = Q[0];
    A.Entry(n - 1, n - 1) = 1;
    P[n - 1] = Q[m - 1];
    for (int j = 2; j <= m - 1; ++j) {
        double N[4];
        CubicBasis(K, j + 1, K[j + 2], N);
        for (int k = 0; k < 4; ++k)
            A.Entry(j, j - 2 + k) = N[k];
        P[j] = Q[j - 1];
    }
    if (hasStart) {
        A.Entry(1, 0) = -1;
        A.Entry(1, 1) = 1;
        P[1] = T0 * ((K[4] - K[3]) * kThird);
    } else {
        const double D = (K[4] - K[3]) + (K[5] - K[3]);
        A.Entry(1, 0) = -(K[5] - K[3]) / D;
        A.Entry(1, 1) = 1;
        A.Entry(1, 2) = -(K[4] - K[3]) / D;
        P[1] = Kv3D();
    }
    if (hasEnd) {
        A.Entry(m, m) = 1;
        A.Entry(m, m + 1) = -1;
        P[m] = T1 * (-(K[m + 2] - K[m + 1]) * kThird);
    } else {
        const double E = (K[m + 2] - K[m + 1]) + (K[m + 2] - K[m]);
        A.Entry(m, m) = 1;
        A.Entry(m, m + 1) = -(K[m + 2] - K[m]) / E;
        A.Entry(m, m - 1) = -(K[m + 2] - K[m + 1]) / E;
        P[m] = Kv3D();
    }
    if (A.LUFactorNoPivot() != 0 || A.LUSolveNoPivotP(P) != 0)
        return false;

    auto vector = std::make_unique<KvCZSz>(3, n, status);
    if (status != 0)
        return false;
    for (int i = 0; i < n; ++i)
        vector->Set(i, K[i]);
    vector->Set(n, L);
    auto control = std::make_unique<KvKzDXz>(P, status);
    if (status != 0)
        return false;
    KvCZSz* k = vector.release();
    KvKzDXz* c = control.release();
    auto spline = std::make_unique<KvYtx>(k, c, nullptr, status);
    if (status != 0)
        return false;
    for (int i = 0; i < n; ++i) {
        const Kv3D C = spline->ControlPointGeom(i);
        ctrlPts.append(TbGePoint3d(C.x, C.y, C.z));
    }
    for (int i = 0; i < n + 4; ++i)
        knots.append(spline->knots->Knot(i));
    return true;
}

bool DorozGeo::GetBezierSpline(const TbArray<TbGePoint2d>& points, TbArray<TbGePoint3d>& ctrlPts, TbArray<double>& knots)
{
    const int count = points.logicalLength();
    if (count < 1)
        return false;
    std::vector<double> raw(3 * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        raw[3 * i] = points[i].x;
        raw[3 * i + 1] = points[i].y;
        raw[3 * i + 2] = 0;
    }
    KvYtx* spline = nullptr;
    if (DorozHelp::gr_raw_spline(count, reinterpret_cast<double(*)[3]>(raw.data()), 8, spline) != 0)
        return false;
    const std::unique_ptr<KvYtx> owned(spline);
    const int n = owned->ControlPointCount();
    for (int i = 0; i < n; ++i) {
        const Kv3D C = owned->ControlPointGeom(i);
        ctrlPts.append(TbGePoint3d(C.x, C.y, C.z));
    }
    for (int i = 0; i < n + 4; ++i)
        knots.append(owned->knots->Knot(i));
    return true;
}

bool DorozGeo::GetNurbSamplePoints(int degree, bool, const TbArray<TbGePoint3d>& ctrlPts, const TbArray<double>& knots,
    const TbArray<double>& weights, TbArray<TbGePoint2d>& points, TbArray<double>& params, double tol)
{
    const std::unique_ptr<KvYtx> spline(SplineOf(degree, ctrlPts, knots, weights));
    if (!spline)
        return false;
    int count = 0;
    double (*samples)[3] = nullptr;
    if (DorozHelp::GeneratePoints(spline.get(), tol, &count, &samples) != 0)
        return false;
    for (int i = 0; i < count; ++i) {
        const Kv3D P(samples[i][0], samples[i][1], samples[i][2]);
        Kv3D nearest;
        double t = 0;
        double d = 0;
        if (spline->clacBack(P, nearest, t, d, 1e-9, 1e30) != 0)
            continue;
        params.append(t);
        points.append(TbGePoint2d(P.x, P.y));
    }
    DorozHelp::FreeAndNull(reinterpret_cast<void**>(&samples));
    return points.logicalLength() > 0;
}

namespace {

bool Reduce(const TbArray<TbGePoint3d>& samples, TbArray<TbGePoint2d>& points)
{
    for (int i = 0; i < samples.logicalLength(); ++i)
        points.append(samples[i].convert2d(TbGePlane::kXYPlane));
    return samples.logicalLength() > 0;
}

} // namespace

bool DorozGeo::GetCurveSample(
    const MyGeCurve2d* curve, double approxEps, TbArray<TbGePoint2d>& points, TbArray<double>& params)
{
    points.setLogicalLength(0);
    if (!curve)
        return false;
    TbArray<TbGePoint3d> samples;
    curve->getSamplePoints(approxEps, samples, params);
    return Reduce(samples, points);
}

bool DorozGeo::GetCurveSample(double from, double to, const MyGeCurve2d* curve, double approxEps,
    TbArray<TbGePoint2d>& points, TbArray<double>& params)
{
    points.setLogicalLength(0);
    if (!curve)
        return false;
    TbArray<TbGePoint3d> samples;
    curve->getSamplePoints(from, to, approxEps, samples, params);
    return Reduce(samples, points);
}

bool DorozGeo::GetNurbSampleExtents(int degree, const TbArray<TbGePoint3d>& ctrlPts, const TbArray<double>& knots,
    const TbArray<double>& weights, TbGePoint2d& min, TbGePoint2d& max)
{
    const std::unique_ptr<KvYtx> spline(SplineOf(degree, ctrlPts, knots, weights));
    if (!spline)
        return false;
    KvFw box;
    if (spline->getExtents(1, 0, box, nullptr) != 0)
        return false;
    min = TbGePoint2d(box.xmin, box.ymin);
    max = TbGePoint2d(box.xmax, box.ymax);
    return min.x > -DBL_MAX && min.y > -DBL_MAX && max.x < DBL_MAX && max.y < DBL_MAX;
}
