// Speed of DWG writing: the database of the largest drawing of the shared drawings folder (DWG or
// DXF) written to memory in each version the writer writes, in MB of DWG output a second on one
// core.
#include "bench/kit/KitBenchStreams.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/dwg/OdDwgReader.h"
#include "kit/dxf/OdDxfReader.h"
#include "kit/runtime/ExHostAppServices.h"
#include "kit/runtime/OdStaticRxObject.h"
#include "kit/runtime/OdStreamBuf.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The largest ".dwg" or ".dxf" under the shared drawings folder; empty when there is none.
std::string LargestDrawing()
{
    std::string best;
    std::uintmax_t bestSize = 0;
    const std::string root = KV_CORPUS_DIR;
    if (root.empty() || !std::filesystem::is_directory(root)) {
        return best;
    }
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        const std::string extension = e.path().extension().string();
        if (e.is_regular_file() && (extension == ".dwg" || extension == ".dxf") && e.file_size() > bestSize) {
            best = e.path().string();
            bestSize = e.file_size();
        }
    }
    return best;
}

class QuietServices : public ExHostAppServices {
public:
    void warning(const OdString&) override { }
};

void BM_WriteDwg(benchmark::State& state)
{
    const std::string path = LargestDrawing();
    if (path.empty()) {
        state.SkipWithError("no shared drawings");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string data = s.str();
    static OdStaticRxObject<QuietServices> services;
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->setAppServices(&services);
    db->setDatabaseLoading(true);
    if (std::filesystem::path(path).extension() == ".dwg") {
        OdDwgReader::read(*db, data.data(), data.size());
    } else {
        OdDxfReader::read(*db, data.data(), data.size());
    }
    db->setDatabaseLoading(false);
    const auto version = static_cast<OdDb::DwgVersion>(state.range(0));
    OdStaticRxObject<KitBenchMemoryOut> out;
    std::size_t written = 0;
    for (auto _ : state) {
        out.bytes.clear();
        db->writeFile(&out, OdDb::kDwg, version, false);
        written += out.bytes.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(written));
    state.SetLabel(std::filesystem::path(path).filename().string() + " (" + std::to_string(data.size() / 1024)
        + " KiB), " + std::to_string(out.bytes.size() / 1024) + " KiB written");
}
BENCHMARK(BM_WriteDwg)
    ->Arg(OdDb::kDHL_1015)
    ->Arg(OdDb::kDHL_1018)
    ->Arg(OdDb::kDHL_1021)
    ->Arg(OdDb::kDHL_1024)
    ->Arg(OdDb::kDHL_1027)
    ->Arg(OdDb::kDHL_1032);

} // namespace
