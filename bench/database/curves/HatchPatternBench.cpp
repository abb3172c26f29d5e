#include "database/curves/CHpCreate.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A wavy 500-vertex outer ring of radius about 1000 with twenty square islands inside.
std::vector<TbArray<TbGePoint2d>> boundary()
{
    std::vector<TbArray<TbGePoint2d>> chains(1);
    for (int i = 0; i <= 500; ++i) {
        const double a = 2.0 * std::numbers::pi * (i % 500) / 500;
        const double r = 1000.0 * (1.0 + 0.1 * std::sin(7 * a));
        chains[0].append(TbGePoint2d(r * std::cos(a), r * std::sin(a)));
    }
    for (int k = 0; k < 20; ++k) {
        const double a = 2.0 * std::numbers::pi * k / 20;
        const double cx = 500 * std::cos(a);
        const double cy = 500 * std::sin(a);
        TbArray<TbGePoint2d> island;
        for (const auto& [dx, dy] : { std::pair { -40.0, -40.0 }, { 40.0, -40.0 }, { 40.0, 40.0 }, { -40.0, 40.0 },
                 { -40.0, -40.0 } })
            island.append(TbGePoint2d(cx + dx, cy + dy));
        chains.push_back(island);
    }
    return chains;
}

TbDbHatchImp::stuFillLine line(float angle, float spacing, std::vector<float> dashes)
{
    TbDbHatchImp::stuFillLine out;
    out.angle = angle;
    out.offsetX = -spacing * std::sin(angle);
    out.offsetY = spacing * std::cos(angle);
    out.dashes = std::move(dashes);
    return out;
}

} // namespace

// Four definition lines (two dashed) over the ring and its islands, about 6,600 pattern lines, below the output limit.
static void BM_HatchPatternDense(benchmark::State& state)
{
    std::vector<TbArray<TbGePoint2d>> chains = boundary();
    std::vector<TbArray<TbGePoint2d>> blocks;
    const std::vector<TbGiGraphUnitBuilder::stuLoop> loops(1);
    const std::vector<TbDbHatchImp::stuFillLine> lines { line(0.0f, 1.0f, {}), line(0.785f, 2.0f, { 60.0f, -20.0f }),
        line(1.571f, 1.0f, {}), line(2.356f, 2.0f, { 80.0f, -20.0f, 0.0f, -20.0f }) };
    std::vector<Kv::stuLineSeg> out;
    for (auto _ : state) {
        CHpCreate::Do(loops, chains, blocks, -1100, -1100, 1100, 1100, &lines, &out, nullptr, false, 0.0);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["segments"] = static_cast<double>(out.size());
}
BENCHMARK(BM_HatchPatternDense)->Unit(benchmark::kMillisecond);
