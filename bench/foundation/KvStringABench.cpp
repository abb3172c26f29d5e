#include "foundation/KvStringA.h"

#include <benchmark/benchmark.h>

static void BM_KvStringAFormat(benchmark::State& state)
{
    KvStringA s;
    for (auto _ : state) {
        s.Format("%s/%s%d_%d_%d.log", "/tmp/log", "prefix_", 2026, 12, 16);
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(BM_KvStringAFormat);
