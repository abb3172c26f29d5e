// Selection by window and crossing over a regenerated drawing of a million lines, and storing a
// large selection into a large set.
#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbLine.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "display/KvDocArx.h"
#include "display/select/CKvSSGet.h"
#include "display/select/KorvelOsnapManager.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvRegen.h"
#include "display/view/KvViewData.h"
#include "display/view/KvZoom.h"
#include "foundation/KvKernel.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

// Heap bytes in use and their peak, counted by the global allocation functions below, so a
// benchmark can report the peak extra memory of one call.
namespace {
std::atomic<size_t> g_inUse { 0 };
std::atomic<size_t> g_peak { 0 };
constexpr size_t kHeader = alignof(std::max_align_t);

void* counted(size_t size)
{
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr)
        throw std::bad_alloc();
    *reinterpret_cast<size_t*>(block) = size;
    const size_t now = g_inUse += size;
    for (size_t peak = g_peak; now > peak && !g_peak.compare_exchange_weak(peak, now);) { }
    return block + kHeader;
}

void uncounted(void* pointer)
{
    if (pointer == nullptr)
        return;
    auto* block = static_cast<unsigned char*>(pointer) - kHeader;
    g_inUse -= *reinterpret_cast<size_t*>(block);
    std::free(block);
}
} // namespace

void* operator new(size_t size)
{
    return counted(size);
}
void* operator new[](size_t size)
{
    return counted(size);
}
void operator delete(void* pointer) noexcept
{
    uncounted(pointer);
}
void operator delete[](void* pointer) noexcept
{
    uncounted(pointer);
}
void operator delete(void* pointer, size_t) noexcept
{
    uncounted(pointer);
}
void operator delete[](void* pointer, size_t) noexcept
{
    uncounted(pointer);
}

namespace {

class BenchDocument : public KvDocArx {
public:
    void onPaintEvent() override { }
};

constexpr int kSide = 1000; // lines per row and per column

// The active document with kSide x kSide short lines in model space, one per unit square,
// regenerated through the graph-unit builder. Made once.
BenchDocument& millionLines()
{
    static BenchDocument* document = [] {
        Kv::InitArx();
        auto* made = new BenchDocument();
        made->CreateAppServices();
        std::string name;
        made->CreateView(1700, 1200, name, nullptr, false, 0, 0, nullptr);
        Kv::SetActiveDoc(made);
        TbDbDatabase* db = made->DataBase();
        {
            TbDbObjectPointer<TbDbBlockTableRecord> space(db->modelSpace(), TbDb::kForWrite);
            for (int i = 0; i < kSide; ++i) {
                for (int j = 0; j < kSide; ++j) {
                    auto* line = new TbDbLine(TbGePoint3d(i + 0.2, j + 0.2, 0), TbGePoint3d(i + 0.7, j + 0.6, 0));
                    TbDbObjectId id;
                    space->appendAcDbEntity(id, line);
                    line->close();
                }
            }
        }
        Kv::ZoomW(0, 0, 0, kSide, kSide, 0, made->TbApDoc(), nullptr, false);
        Kv::Regen(made->TbApDoc(), -1, TbDbObjectId::kNull, true);
        return made;
    }();
    return *document;
}

// Do with the mode of range(0) (0 "_W", 1 "_C") on a square window holding range(1) lines per
// side, into a new set freed after each call.
void BM_SelectWindow(benchmark::State& state)
{
    millionLines();
    const char* mode = state.range(0) == 0 ? "_W" : "_C";
    const double side = double(state.range(1));
    const double low = (kSide - side) / 2;
    const double p1[3] = { low, low, 0 };
    const double p2[3] = { low + side, low + side, 0 };
    long length = 0;
    size_t extra = 0;
    for (auto _ : state) {
        long name[2] = { 0, 0 };
        const size_t before = g_inUse;
        g_peak = before;
        const int answer = CKvSSGet::Do(mode, p1, p2, nullptr, name, nullptr, nullptr, -1, false);
        benchmark::DoNotOptimize(answer);
        state.PauseTiming();
        extra = g_peak - before;
        CKvSSGet::tbedSSLength(name, &length);
        CKvSSGet::tbedSSFree(name);
        state.ResumeTiming();
    }
    state.counters["selected"] = double(length);
    state.counters["peak_bytes_per_selected"] = length > 0 ? double(extra) / double(length) : 0.0;
}
BENCHMARK(BM_SelectWindow)
    ->Args({ 0, 100 })
    ->Args({ 1, 100 })
    ->Args({ 0, kSide })
    ->Args({ 1, kSide })
    ->Unit(benchmark::kMillisecond);

// SetAryId2SS storing 100,000 new ids into a set of 100,000; the stored set's bytes per member.
void BM_SetAryId2SS(benchmark::State& state)
{
    millionLines();
    constexpr int kCount = 100000;
    // Plain ids of records that name nothing but are distinct and ordered.
    std::vector<TbDbObjectId> present, fresh;
    for (int i = 0; i < 2 * kCount; ++i) {
        TbDbObjectId id;
        id.setFromOldId(i + 1);
        (i % 2 == 0 ? present : fresh).push_back(id);
    }
    double bytesPerMember = 0;
    for (auto _ : state) {
        state.PauseTiming();
        long name[2] = { 0, 0 };
        auto* members = new TbArray<TbDbObjectId>(0, 8);
        for (const TbDbObjectId& id : present)
            members->append(id);
        CKvSSGet::tbedSSCreate(name, members);
        std::set<TbDbObjectId> ids(fresh.begin(), fresh.end());
        state.ResumeTiming();
        benchmark::DoNotOptimize(CKvSSGet::SetAryId2SS(ids, name, false));
        state.PauseTiming();
        bytesPerMember = double(members->physicalLength() * sizeof(TbDbObjectId)) / members->length();
        CKvSSGet::tbedSSFree(name);
        state.ResumeTiming();
    }
    state.counters["set_bytes_per_member"] = bytesPerMember;
}
BENCHMARK(BM_SetAryId2SS)->Unit(benchmark::kMillisecond);

// One snap request with every mode and intersections on, the cursor on a line of the densest
// part, an aperture of ten pixels.
void BM_Snap(benchmark::State& state)
{
    BenchDocument& document = millionLines();
    KorvelOsnapManager manager(&document);
    const double pixel = KvDisplay::GetViewData(document.DisplayHandle())->m_dPixelSize;
    const TbGePoint3d cursor(500.45, 500.4, 0);
    bool found = false;
    for (auto _ : state) {
        TbDbObjectId id;
        TbGePoint3d xy, point;
        TbDb::OsnapMode mode {};
        std::map<TbDbObjectId, TbGePoint3d> centres;
        found = manager.getGetOsnapData(cursor, 1023, nullptr, 10 * pixel, {}, id, xy, mode, point, centres);
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found ? 1 : 0;
}
BENCHMARK(BM_Snap)->Unit(benchmark::kMicrosecond);

} // namespace
