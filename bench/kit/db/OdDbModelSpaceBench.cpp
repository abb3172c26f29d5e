// Adding one million lines to model space and opening each once (goals: at most 200 bytes of memory
// per line, at least two million adds per second on one core).
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbEntity.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"
#include "kit/runtime/ExHostAppServices.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <malloc.h>

// A line as drawing files carry one: two points, thickness and normal.
class BenchLine : public OdDbEntity {
    KV_RX_DECLARE_MEMBERS(BenchLine)

public:
    OdGePoint3d start;
    OdGePoint3d end;
    double thickness = 0.0;
    OdGeVector3d normal { 0.0, 0.0, 1.0 };

protected:
    BenchLine() = default;
};

KV_DB_DEFINE_MEMBERS(BenchLine, OdDbEntity, L"BenchLine", L"BENCHLINE", 0, 0, 0)

namespace {

constexpr int kLines = 1000000;

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

void BM_AddAndOpenMillionLines(benchmark::State& state)
{
    static OdStaticRxObject<ExHostAppServices> services;
    double addSeconds = 0.0;
    double bytesPerLine = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        OdDbDatabasePtr db = services.createDatabase(true, OdDb::kEnglish);
        OdDbBlockTableRecordPtr modelSpace = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        const OdDbObjectId layer = db->getLayerZeroId();
        const std::size_t before = heapInUse();
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kLines; ++i) {
            OdSmartPtr<BenchLine> line = BenchLine::createObject();
            line->start.set(i, 0, 0);
            line->end.set(i, 1, 0);
            line->setLayer(layer, false);
            modelSpace->appendOdDbEntity(line);
        }
        addSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        bytesPerLine = static_cast<double>(heapInUse() - before) / kLines;

        double sum = 0.0;
        for (OdDbObjectIteratorPtr it = modelSpace->newIterator(); !it->done(); it->step()) {
            OdSmartPtr<BenchLine> line = it->objectId().openObject();
            sum += line->end.y;
        }
        benchmark::DoNotOptimize(sum);

        state.PauseTiming();
        modelSpace.release();
        db.release();
        state.ResumeTiming();
    }
    state.counters["adds_per_second"] = kLines / addSeconds;
    state.counters["bytes_per_line"] = bytesPerLine;
}

} // namespace

BENCHMARK(BM_AddAndOpenMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);
