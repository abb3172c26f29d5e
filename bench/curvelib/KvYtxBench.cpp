#include "curvelib/KvCZSz.h"
#include "curvelib/KvFw.h"
#include "curvelib/KvHC.h"
#include "curvelib/KvKzDXz.h"
#include "curvelib/KvYtx.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

struct SplineCounter : KvHC {
    long Accept(const Kv3D&, double) override
    {
        ++points;
        return 0;
    }
    using KvHC::Accept;
    bool Started() override { return false; }
    long points = 0;
};

// A clamped cubic of 1000 control points along a wave.
std::unique_ptr<KvYtx> Wave()
{
    long status = 0;
    const int n = 1000;
    auto* knots = new KvCZSz(3, n, status);
    for (int i = 0; i < n; ++i)
        knots->Set(i, i < 4 ? 0 : i - 3);
    knots->Set(n, n - 3);
    auto* points = new KvKzDXz(n, status);
    for (int i = 0; i < n; ++i)
        (*points)[i] = Kv3D(i, 10 * std::sin(i * 0.37), 0);
    return std::make_unique<KvYtx>(knots, points, nullptr, status);
}

} // namespace

// Tessellation of a 1000-point cubic within 1e-3.
static void BM_TessellateSpline(benchmark::State& state)
{
    const auto spline = Wave();
    long points = 0;
    for (auto _ : state) {
        SplineCounter sink;
        spline->linear(1e-3, nullptr, sink);
        points = sink.points;
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = double(points);
}
BENCHMARK(BM_TessellateSpline);

// Tight extents of the same spline.
static void BM_TightExtentsSpline(benchmark::State& state)
{
    const auto spline = Wave();
    for (auto _ : state) {
        KvFw box;
        spline->getExtents(1, 0, box, nullptr);
        benchmark::DoNotOptimize(box.ymax);
    }
}
BENCHMARK(BM_TightExtentsSpline);
