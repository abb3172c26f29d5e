#include "curvelib/DorozHelp.h"

#include "curvelib/CKvCache.h"
#include "curvelib/Kv3Jz.h"
#include "curvelib/KvKzDXz.h"
#include "curvelib/KvYtx.h"
#include "curvelib/sds_Cache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

void DorozHelp::RptToSds(Kv3D& point, double* xyz)
{
    xyz[0] = point.x;
    xyz[1] = point.y;
    xyz[2] = point.z;
}

void DorozHelp::SdsToRpt(double* xyz, Kv3D& point)
{
    point = Kv3D(xyz[0], xyz[1], xyz[2]);
}

void DorozHelp::TbGeToRpt(const TbGePoint3d& from, Kv3D& to)
{
    to = Kv3D(from.x, from.y, from.z);
}

void DorozHelp::RptToTbGe(const Kv3D& from, TbGePoint3d& to)
{
    to = TbGePoint3d(from.x, from.y, from.z);
}

void DorozHelp::FreeAndNull(void** block)
{
    if (block && *block) {
        std::free(*block);
        *block = nullptr;
    }
}

long DorozHelp::GeneratePoints(KvYtx* spline, double tol, int* count, double (**points)[3])
{
    sds_Cache cache;
    const long status = spline->linear(tol, nullptr, cache);
    if (status != 0) {
        if (points)
            *points = nullptr;
        if (count)
            *count = 0;
        return status;
    }
    if (!count || !points) {
        if (count)
            *count = 0;
        return 2100;
    }
    return cache.YieldPoints(count, points);
}

long DorozHelp::GetSamplePoints(KvQx* curve, double approxEps, TbArray<TbGePoint3d>& points, TbArray<double>& params)
{
    CKvCache cache(&points, &params);
    return curve->linear(approxEps, nullptr, cache);
}

long DorozHelp::GetSamplePoints(KvQx* curve, double approxEps, double from, double to, TbArray<TbGePoint3d>& points,
    TbArray<double>& params)
{
    CKvCache cache(&points, &params);
    return curve->linearPart(from, to, approxEps, nullptr, cache);
}

namespace {

// A spline of the knots (stored, with the domain end), points and optional weights; spline null on
// failure.
long MakeSpline(std::unique_ptr<KvCZSz> knots, std::unique_ptr<KvKzDXz> points, std::unique_ptr<KvSxXz> weights,
    KvYtx*& spline)
{
    long status = 0;
    auto made = std::make_unique<KvYtx>(knots.get(), points.get(), weights.get(), status);
    if (knots && points) {
        // The spline took the three arrays (and deleted them when it failed).
        knots.release();
        points.release();
        weights.release();
    }
    if (status != 0)
        return status;
    spline = made.release();
    return 0;
}

} // namespace

long DorozHelp::GetSplineFrom_sds(int degree, const TbArray<double>& knots, const TbArray<TbGePoint3d>& ctrlPts,
    const TbArray<double>& weights, KvYtx*& spline)
{
    spline = nullptr;
    const int n = ctrlPts.logicalLength();
    if (degree < 1 || degree > KvCZSz::kMaxDegree || n < 1 || n >= knots.logicalLength())
        return 2100;
    const bool rational = weights.logicalLength() > 0;
    if (rational && weights.logicalLength() < n)
        return 2100;
    long status = 0;
    auto vector = std::make_unique<KvCZSz>(degree, n, status);
    if (status != 0)
        return status;
    for (int i = 0; i < n; ++i)
        vector->Set(i, knots[i]);
    // Knot n, the first past the stored ones, ends the domain.
    vector->Set(n, knots[n]);
    vector->sorted = true;
    auto points = std::make_unique<KvKzDXz>(n, status);
    if (status != 0)
        return status;
    std::unique_ptr<KvSxXz> w;
    if (rational) {
        w = std::make_unique<KvSxXz>(n, status);
        if (status != 0)
            return status;
    }
    for (int i = 0; i < n; ++i) {
        Kv3D P(ctrlPts[i].x, ctrlPts[i].y, ctrlPts[i].z);
        if (rational) {
            P *= weights[i];
            (*w)[i] = weights[i];
        }
        points->Set(i, P);
    }
    return MakeSpline(std::move(vector), std::move(points), std::move(w), spline);
}

namespace {

// A coordinate of the last point equals the first's in the relative sense of the raw point lists.
bool SameCoordinate(double first, double last)
{
    if (std::fabs(last) <= 1e-11)
        return std::fabs(first) <= 1e-11;
    return std::fabs(first / last - 1) < 1e-11;
}

} // namespace

long DorozHelp::gr_raw_spline(long count, double (*points)[3], int n, KvYtx*& spline)
{
    spline = nullptr;
    if (!points || count < 1 || n < 1)
        return 2100;
    const bool closed = SameCoordinate(points[0][0], points[count - 1][0])
        && SameCoordinate(points[0][1], points[count - 1][1]) && SameCoordinate(points[0][2], points[count - 1][2]);
    if (closed)
        --count;
    if (count < 3 || count > KvCZSz::kMaxKnots)
        return 2100;
    const int m = static_cast<int>(count);
    const int order = std::min(m, 4);
    long status = 0;
    auto knots = std::make_unique<KvCZSz>(order - 1, m, status);
    if (status != 0)
        return status;
    if (closed) {
        for (int i = 0; i < m; ++i)
            knots->Set(i, i);
        knots->Set(m, m);
    } else {
        for (int i = 0; i < m; ++i)
            knots->Set(i, std::max(0, i - order + 1));
        knots->Set(m, m - order + 1);
    }
    auto control = std::make_unique<KvKzDXz>(m, status);
    if (status != 0)
        return status;
    for (int i = 0; i < m; ++i)
        control->Set(i, Kv3D(points[i][0], points[i][1], points[i][2]));
    return MakeSpline(std::move(knots), std::move(control), nullptr, spline);
}

KvFS DorozHelp::TbGeMatrix2dToCTransform(const TbGeMatrix2d& m)
{
    KvFS f;
    f.SetFromScratch(m.entry[0][0], m.entry[0][1], 0, m.entry[1][0], m.entry[1][1], 0, 0, 0, 1, m.entry[0][2],
        m.entry[1][2], 0);
    return f;
}

KvFS DorozHelp::TbGeMatrix3dToCTransform(const TbGeMatrix3d& m)
{
    KvFS f;
    f.SetFromScratch(m.entry[0][0], m.entry[0][1], m.entry[0][2], m.entry[1][0], m.entry[1][1], m.entry[1][2],
        m.entry[2][0], m.entry[2][1], m.entry[2][2], m.entry[0][3], m.entry[1][3], m.entry[2][3]);
    return f;
}

TbGeMatrix2d DorozHelp::CTransformToTbGeMatrix2d(const KvFS& f)
{
    TbGeMatrix2d m;
    const Kv3Jz linear = f.GetMatrix();
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            m.entry[i][j] = linear(i, j);
    m.entry[0][2] = f.t.x;
    m.entry[1][2] = f.t.y;
    return m;
}

TbGeMatrix3d DorozHelp::CTransformToTbGeMatrix3d(const KvFS& f)
{
    TbGeMatrix3d m;
    const Kv3Jz linear = f.GetMatrix();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.entry[i][j] = linear(i, j);
    m.entry[0][3] = f.t.x;
    m.entry[1][3] = f.t.y;
    m.entry[2][3] = f.t.z;
    return m;
}

long gr_getucs(double* origin, double* xAxis, double* yAxis, double* zAxis, TbGePoint3d point, TbGeVector3d xDir,
    TbGeVector3d yDir)
{
    Kv3D X(1, 0, 0);
    Kv3D Y(0, 1, 0);
    Kv3D Z(0, 0, 1);
    const Kv3D x(xDir.x, xDir.y, xDir.z);
    const Kv3D y(yDir.x, yDir.y, yDir.z);
    const double lx = std::sqrt(x * x);
    const double ly = std::sqrt(y * y);
    if (lx > 1e-11 && ly > 1e-11) {
        const Kv3D ux = x * (1 / lx);
        const Kv3D uy = y * (1 / ly);
        const Kv3D z = ux ^ uy;
        const double lz = std::sqrt(z * z);
        if (lz >= 1e-10) {
            X = ux;
            Z = z * (1 / lz);
            Y = Z ^ X;
        }
    }
    const auto put = [](double* out, const Kv3D& v) {
        if (out) {
            out[0] = v.x;
            out[1] = v.y;
            out[2] = v.z;
        }
    };
    put(origin, Kv3D(point.x, point.y, point.z));
    put(xAxis, X);
    put(yAxis, Y);
    put(zAxis, Z);
    return 0;
}
