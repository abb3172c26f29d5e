#include "display/store/SpaceData.h"
#include "display/vertex/KvGLVBOMemPools.h"
#include "display/vertex/KvVBOLayouts.h"
#include "display/vertex/KvVBOObjectAssistSetValue.h"
#include "display/vertex/KvVBOV3F_LINES.h"
#include "geometry/facade/TbGePoint2d.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using Pos = KvVBO::KvGLVBOMemPoolBase::stuMemPos;

// Many small blocks of 2 to 40 vertices taken and given back at random, so that pools fill, leave
// holes, reuse them and compact.
void BM_PoolAllocFreeCompact(benchmark::State& state)
{
    const int blocks = int(state.range(0));
    std::mt19937 random(7);
    std::uniform_int_distribution<unsigned> size(2, 40);
    for (auto _ : state) {
        KvVBO::KvGLVBOMemPools<KvVBO::_kvV3F_LINE> set(0, 0, nullptr);
        std::vector<Pos*> live;
        live.reserve(size_t(blocks));
        for (int i = 0; i < blocks; ++i) {
            Pos* pos = nullptr;
            if (set.alloc(size(random), pos, 0) != nullptr)
                live.push_back(pos);
            if (live.size() > 64 && (random() & 1)) {
                const size_t victim = random() % live.size();
                live[victim]->pMemPool->free(live[victim]);
                live[victim] = live.back();
                live.pop_back();
            }
        }
        unsigned long used = 0;
        set.getMemPoolsUseMemory(used);
        benchmark::DoNotOptimize(used);
    }
    state.SetItemsProcessed(state.iterations() * blocks);
}
BENCHMARK(BM_PoolAllocFreeCompact)->Arg(10000)->Arg(100000);

// The four hit tests of one line object filling a whole pool (20480 vertices), none of which hits,
// so each test walks every segment.
void BM_HitTestsOverFullPool(benchmark::State& state)
{
    SpaceData store(nullptr);
    auto* lines = new KvVBOV3F_LINES();
    {
        KvVBOObjectAssistSetValue assist(nullptr, lines, 0.0f, nullptr, 0);
        void* block = assist.BeginSetVal(KvVBOObject::kMaxVertices, &store, 0, 0);
        for (unsigned i = 0; i < KvVBOObject::kMaxVertices; ++i)
            lines->SetDocVal(block, int(i), double(i % 1000), double(i / 1000), 0.0);
    }
    const std::vector<TbGePoint2d> polygon { { 2000, 2000 }, { 2100, 2000 }, { 2100, 2100 }, { 2000, 2100 } };
    const int which = int(state.range(0));
    for (auto _ : state) {
        bool hit = false;
        switch (which) {
        case 0: hit = lines->isNeeGetForPoint(2000, 2000, 1, nullptr); break;
        case 1: hit = lines->isNeedGetForCross(2000, 2000, 2100, 2100, nullptr); break;
        case 2: hit = lines->isNeedGetForWindow(-1, -1, 2000, 2000, nullptr); break;
        default: hit = lines->isNeedGetForCrossPolyline(polygon); break;
        }
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations() * KvVBOObject::kMaxVertices);
    delete lines;
}
BENCHMARK(BM_HitTestsOverFullPool)->ArgName("point_cross_window_polygon")->DenseRange(0, 3);

} // namespace
