// Speed of DXF writing: the database of the largest ASCII drawing of the shared drawings folder written
// to memory in each version (goal: 80 MB/s of DXF output on one core).
#include "DxfBenchFiles.h"

#include "bench/kit/KitBenchStreams.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/dxf/OdDxfFileType.h"
#include "kit/dxf/OdDxfReader.h"
#include "kit/dxf/OdDxfWriter.h"
#include "kit/runtime/OdStaticRxObject.h"
#include "kit/runtime/OdStreamBuf.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

void BM_WriteDxf(benchmark::State& state)
{
    const std::string path = dxfbench::LargestAsciiDxf();
    if (path.empty()) {
        state.SkipWithError("no shared drawings");
        return;
    }
    const std::string data = dxfbench::ReadAll(path);
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->setDatabaseLoading(true);
    OdDxfReader::read(*db, data.data(), data.size());
    db->setDatabaseLoading(false);
    OdDxfWriter::install();
    const auto version = static_cast<OdDb::DwgVersion>(state.range(0));
    OdStaticRxObject<KitBenchMemoryOut> out;
    std::size_t written = 0;
    for (auto _ : state) {
        out.bytes.clear();
        db->writeFile(&out, OdDb::kDxf, version, false, 16);
        written += out.bytes.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(written));
    state.SetLabel(std::filesystem::path(path).filename().string() + ", " + std::to_string(out.bytes.size() / 1024)
        + " KiB written");
}
BENCHMARK(BM_WriteDxf)
    ->Arg(OdDb::kDHL_1015)
    ->Arg(OdDb::kDHL_1018)
    ->Arg(OdDb::kDHL_1021)
    ->Arg(OdDb::kDHL_1024)
    ->Arg(OdDb::kDHL_1027)
    ->Arg(OdDb::kDHL_1032);

} // namespace
