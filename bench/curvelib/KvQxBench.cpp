#include "tools/fixtures/TestCurves.h"

#include "curvelib/KvHC.h"

#include <benchmark/benchmark.h>

namespace {

// Counts the points it receives.
struct CountingSink : KvHC {
    long Accept(const Kv3D&, double) override
    {
        ++points;
        return 0;
    }
    using KvHC::Accept;
    bool Started() override { return false; }
    long points = 0;
};

} // namespace

// Adaptive tessellation of the cubic test curve within 1e-4.
static void BM_TessellateCubic(benchmark::State& state)
{
    const testcurves::Cubic cubic;
    long points = 0;
    for (auto _ : state) {
        CountingSink sink;
        cubic.linear(1e-4, nullptr, sink);
        points = sink.points;
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = double(points);
}
BENCHMARK(BM_TessellateCubic);
