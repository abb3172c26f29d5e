#include "RandomBoxes.h"

#include "display/store/SpaceData.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void fill(SpaceData& store, const std::vector<Box>& boxes)
{
    for (const Box& box : boxes) {
        SpaceData::stuGraphUnit* unit = nullptr;
        store.BulidGraphUnitNew(nullptr, 0, unit, box.x1, box.y1, box.x2, box.y2, 1, true, nullptr, false, false, 1);
        store.AddGraphUnit(unit);
    }
}

void reportMemory(benchmark::State& state, const SpaceData& store, size_t units)
{
    const SpaceData::stuMemoryCount count = store.MemoryCount();
    state.counters["bytes_per_unit"] = double(count.bytes) / double(units);
    state.counters["unit_blocks"] = double(count.graphUnitBlocks);
    state.counters["search_units"] = double(count.searchSpaceUnits);
    state.counters["private_blocks"] = double(count.privateBlocks);
    state.counters["public_blocks"] = double(count.publicBlocks);
    state.counters["work_records"] = double(count.diGuiRecords);
}

// Insertion into a new store (the store's construction and release are outside the timing).
void BM_SpaceDataInsert(benchmark::State& state)
{
    const std::vector<Box> boxes = randomBoxes(size_t(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto* store = new SpaceData(nullptr);
        state.ResumeTiming();
        fill(*store, boxes);
        state.PauseTiming();
        reportMemory(state, *store, boxes.size());
        delete store;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(boxes.size()));
}
BENCHMARK(BM_SpaceDataInsert)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Emptying a full store and filling it again: the blocks of the first fill serve the second.
void BM_SpaceDataResetRefill(benchmark::State& state)
{
    const std::vector<Box> boxes = randomBoxes(size_t(state.range(0)));
    SpaceData store(nullptr);
    fill(store, boxes);
    const size_t bytes = store.MemoryCount().bytes;
    for (auto _ : state) {
        store.ReSet();
        fill(store, boxes);
    }
    state.counters["new_bytes"] = double(store.MemoryCount().bytes - bytes);
    reportMemory(state, store, boxes.size());
}
BENCHMARK(BM_SpaceDataResetRefill)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
