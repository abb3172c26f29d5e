// Adding one million lines to model space and opening each once (goals: at most 200 bytes of memory
// per line, at least two million adds per second on one core).
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbLine.h"
#include "kit/runtime/ExHostAppServices.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <malloc.h>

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
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(OdGePoint3d(i, 0, 0));
            line->setEndPoint(OdGePoint3d(i, 1, 0));
            line->setLayer(layer, false);
            modelSpace->appendOdDbEntity(line);
        }
        addSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        bytesPerLine = static_cast<double>(heapInUse() - before) / kLines;

        double sum = 0.0;
        for (OdDbObjectIteratorPtr it = modelSpace->newIterator(); !it->done(); it->step()) {
            OdDbLinePtr line = it->objectId().openObject();
            sum += line->endPoint().y;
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
