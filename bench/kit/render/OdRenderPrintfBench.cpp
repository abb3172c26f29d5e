#include "kit/render/OdRenderPrintf.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

// Coordinates of a page in points, as cairo writes them: six decimals.
std::vector<double> pageCoordinates()
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> place(-50.0, 6000.0);
    std::vector<double> values(10000);
    for (double& value : values)
        value = place(random);
    return values;
}

void BM_PageNumbersByTheCLibrary(benchmark::State& state)
{
    const std::vector<double> values = pageCoordinates();
    char text[512];
    for (auto _ : state) {
        for (const double value : values)
            benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.*f", 6, value));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_PageNumbersByTheCLibrary);

void BM_PageNumbersByOdRenderPrintf(benchmark::State& state)
{
    const std::vector<double> values = pageCoordinates();
    char text[512];
    for (auto _ : state) {
        for (const double value : values)
            benchmark::DoNotOptimize(__wrap___snprintf_chk(text, sizeof text, 1, sizeof text, "%.*f", 6, value));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_PageNumbersByOdRenderPrintf);

// The forms cairo writes a page's numbers with, in the mix of a drawing's page: six decimals of
// coordinates, three of lengths, and small values first at 18 decimals, then at as many as give
// six significant digits.
void BM_PageFormsByOdRenderPrintf(benchmark::State& state)
{
    const std::vector<double> values = pageCoordinates();
    char text[512];
    for (auto _ : state) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            const double value = values[i];
            switch (i % 8) {
            case 0:
                benchmark::DoNotOptimize(__wrap___snprintf_chk(text, sizeof text, 1, sizeof text, "%.*f", 3, value));
                break;
            case 1: {
                const double small = value * 1e-6;
                benchmark::DoNotOptimize(__wrap___snprintf_chk(text, sizeof text, 1, sizeof text, "%.18f", small));
                benchmark::DoNotOptimize(__wrap___snprintf_chk(text, sizeof text, 1, sizeof text, "%.*f", 10, small));
                break;
            }
            default:
                benchmark::DoNotOptimize(__wrap___snprintf_chk(text, sizeof text, 1, sizeof text, "%f", value));
                break;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size() + values.size() / 8));
}
BENCHMARK(BM_PageFormsByOdRenderPrintf);

} // namespace
