#include "curvelib/MyGePolyline2d.h"

#include <benchmark/benchmark.h>

#include <cmath>

// One query of a 10,000-vertex bulge polyline (every other segment an arc): each query rebuilds the
// segment curves it walks.
static void BM_PolylineQueryOf10000Vertices(benchmark::State& state)
{
    TbArray<TbGePoint2d> points;
    TbArray<double> bulges;
    for (int i = 0; i < 10000; ++i) {
        points.append(TbGePoint2d(i, (i % 2) * 0.5));
        bulges.append(i % 2 == 0 ? 0.3 : 0);
    }
    const MyGePolyline2d polyline(points, bulges);
    bool ok = false;
    for (auto _ : state) {
        const double length = polyline.distanceTo(TbGePoint2d(5000.2, 3), ok, TbGeContext::gTol);
        benchmark::DoNotOptimize(length);
    }
    state.counters["ok"] = ok ? 1 : 0;
}
BENCHMARK(BM_PolylineQueryOf10000Vertices)->Unit(benchmark::kMillisecond);
