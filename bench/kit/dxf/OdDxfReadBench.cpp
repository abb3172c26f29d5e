// Speed of DXF reading on the largest drawing of the shared drawings folder (goal: 60 MB/s of
// ASCII DXF on one core).
#include "kit/db/OdDbDatabase.h"
#include "kit/dxf/OdDxfFileType.h"
#include "kit/dxf/OdDxfReader.h"
#include "kit/dxf/OdDxfTokenizer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The largest ASCII ".dxf" under the shared drawings folder; empty when there is none.
std::string LargestAsciiDxf()
{
    static const std::string path = [] {
        std::string best;
        std::uintmax_t bestSize = 0;
        const std::string root = KV_CORPUS_DIR;
        if (root.empty() || !std::filesystem::is_directory(root)) {
            return best;
        }
        for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
            if (!e.is_regular_file() || e.path().extension() != ".dxf" || e.file_size() <= bestSize) {
                continue;
            }
            std::ifstream in(e.path(), std::ios::binary);
            char head[22] = {};
            in.read(head, sizeof head);
            if (odDxfFileType(head, static_cast<std::size_t>(in.gcount())) == OdDxfFileType::kAscii) {
                best = e.path().string();
                bestSize = e.file_size();
            }
        }
        return best;
    }();
    return path;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void BM_TokenizeAsciiDxf(benchmark::State& state)
{
    const std::string path = LargestAsciiDxf();
    if (path.empty()) {
        state.SkipWithError("no shared drawings");
        return;
    }
    const std::string data = ReadAll(path);
    std::size_t groups = 0;
    for (auto _ : state) {
        OdDxfTokenizer t(data.data(), data.size(), OdDxfFileType::kAscii);
        OdDxfGroup g;
        while (t.next(g)) {
            ++groups;
        }
        benchmark::DoNotOptimize(groups);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.SetLabel(std::filesystem::path(path).filename().string());
}
BENCHMARK(BM_TokenizeAsciiDxf);

// The whole reader: a database from the bytes, every section read, references resolved.
void BM_ReadAsciiDxf(benchmark::State& state)
{
    const std::string path = LargestAsciiDxf();
    if (path.empty()) {
        state.SkipWithError("no shared drawings");
        return;
    }
    const std::string data = ReadAll(path);
    for (auto _ : state) {
        OdDbDatabasePtr db = OdDbDatabase::createObject();
        db->setDatabaseLoading(true);
        OdDxfReader::read(*db, data.data(), data.size());
        db->setDatabaseLoading(false);
        benchmark::DoNotOptimize(db.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.SetLabel(std::filesystem::path(path).filename().string());
}
BENCHMARK(BM_ReadAsciiDxf);

} // namespace
