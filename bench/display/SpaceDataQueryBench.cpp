#include "RandomBoxes.h"

#include "display/store/SpaceData.h"
#include "display/store/SpaceDataForGetPoint.h"
#include "display/view/KvViewData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr double kCentre = double(SpaceData::c_uiX2) / 2;
constexpr double kHalf = double(1u << 24);

// One store of a million SelectLine units over the region, made once for every query benchmark.
SpaceData& selectLineStore()
{
    static Kv::stuLineGraphProperty line;
    static std::unique_ptr<SpaceData> store = [] {
        auto made = std::make_unique<SpaceData>(nullptr);
        for (const Box& box : randomBoxes(1000000)) {
            SpaceData::stuGraphUnit* unit = nullptr;
            made->BulidGraphUnitNew(
                nullptr, 0, unit, box.x1, box.y1, box.x2, box.y2, 1, true, nullptr, false, false, 1);
            auto* record = static_cast<SpaceData::stuSelectLinePropery*>(std::calloc(1, sizeof(SpaceData::stuSelectLinePropery)));
            SpaceData::BulidSelectLine(unit, &line, record);
            made->AddGraphUnit(unit);
        }
        return made;
    }();
    return *store;
}

size_t length(SpaceData::stuGraphUnit* unit)
{
    size_t n = 0;
    for (; unit != nullptr; unit = unit->pNextResult)
        ++n;
    return n;
}

// A square query about the region's centre covering range(1) / 10000 of the region's area, with
// the flag range(0) (1 crossing, 2 window).
void BM_SpaceDataRectQuery(benchmark::State& state)
{
    SpaceData& store = selectLineStore();
    const double half = kHalf * std::sqrt(double(state.range(1)) / 10000.0);
    const auto flag = static_cast<SpaceData::GetFlag>(state.range(0));
    size_t found = 0;
    for (auto _ : state) {
        SpaceData::stuGraphUnit* result = nullptr;
        store.Get(kCentre - half, kCentre - half, kCentre + half, kCentre + half, result, flag, 0);
        found = length(result);
        benchmark::DoNotOptimize(result);
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_SpaceDataRectQuery)
    ->ArgsProduct({ { 1, 2 }, { 1, 100, 10000 } })
    ->Unit(benchmark::kMillisecond);

// A pick of radius 10 pixels on a view of 1 logic unit per pixel.
void BM_SpaceDataPointPick(benchmark::State& state)
{
    SpaceData& store = selectLineStore();
    KvViewData view(nullptr, 1700, 1200, 0);
    for (auto _ : state) {
        SpaceDataForGetPoint pick(&store, kCentre, kCentre, 10.0, view);
        benchmark::DoNotOptimize(pick.Data());
    }
}
BENCHMARK(BM_SpaceDataPointPick)->Unit(benchmark::kMicrosecond);

// The fast-exit crossing query over the same 20 x 20 square, never aborted.
void BM_SpaceDataFastExitPoint(benchmark::State& state)
{
    SpaceData& store = selectLineStore();
    size_t found = 0;
    for (auto _ : state) {
        found = 0;
        store.GetForFastExitWhenMessage(kCentre - 10, kCentre - 10, kCentre + 10, kCentre + 10, SpaceData::kGetCross,
            0.0, [] { return false; }, [&](SpaceData::stuGraphUnit*) { ++found; }, true, 0);
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_SpaceDataFastExitPoint)->Unit(benchmark::kMicrosecond);

} // namespace
