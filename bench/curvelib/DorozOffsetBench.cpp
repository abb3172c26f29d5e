#include "curvelib/DorozOffset.h"
#include "curvelib/KvXlLj.h"
#include "curvelib/KvZx.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// Offset of a run of 1,000 nearly collinear segments (a gentle wave of amplitude 1e-5), which the
// offset first simplifies with its chord tolerance.
static void BM_OffsetNearlyStraightRun(benchmark::State& state)
{
    long curves = 0;
    for (auto _ : state) {
        auto* path = new KvXlLj;
        Kv3D previous(0, 0, 0);
        for (int i = 1; i <= 1000; ++i) {
            const Kv3D next(i * 0.1, 1e-5 * std::sin(i * 0.7), 0);
            path->Add(new KvZx(previous, next), 1);
            previous = next;
        }
        path->WrapUp();
        std::vector<KvXlLj*> results;
        DorozOffset::offset_pline_ppath(path, 1, Kv3D(50, 5, 0), 0, results, false);
        curves = path->count;
        for (KvXlLj* result : results)
            delete result;
        delete path;
        benchmark::DoNotOptimize(curves);
    }
    state.counters["simplified curves"] = double(curves);
}
BENCHMARK(BM_OffsetNearlyStraightRun);
