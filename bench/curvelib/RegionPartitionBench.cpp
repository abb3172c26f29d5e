#include "curvelib/KvCcq.h"
#include "curvelib/KvPd.h"
#include "curvelib/KvQx.h"
#include "curvelib/KvZx.h"

#include <benchmark/benchmark.h>

namespace {

// Counts the regions and frees the curves it is sent.
class CountingSink : public KvCcq {
public:
    long NewShape() override
    {
        ++shapes;
        return 0;
    }
    long NewPath(unsigned char) override { return 0; }
    long AcceptCurve(KvQx* curve, long long) override
    {
        delete curve;
        return 0;
    }
    long WrapUpPath() override { return 0; }
    long WrapUpShape(long long, unsigned char, unsigned char) override { return 0; }

    long shapes = 0;
};

} // namespace

// The partition of a grid of 50 horizontal and 50 vertical segments, each crossing all the others:
// 2,401 unit squares.
static void BM_PartitionOfAGrid(benchmark::State& state)
{
    long regions = 0;
    for (auto _ : state) {
        CountingSink sink;
        KvPd engine(1e-6, &sink);
        long long id = 0;
        for (int i = 0; i < 50; ++i) {
            for (const bool horizontal : { true, false }) {
                engine.AddNewPath(0, 0, ++id);
                const Kv3D from = horizontal ? Kv3D(-0.5, i, 0) : Kv3D(i, -0.5, 0);
                const Kv3D to = horizontal ? Kv3D(49.5, i, 0) : Kv3D(i, 49.5, 0);
                engine.AcceptCurve(new KvZx(from, to), id);
                engine.EndPathIn();
            }
        }
        engine.Operate(0);
        engine.WrapUp();
        regions = sink.shapes;
        benchmark::DoNotOptimize(regions);
    }
    state.counters["regions"] = double(regions);
}
BENCHMARK(BM_PartitionOfAGrid)->Unit(benchmark::kMillisecond);
