// Speed of DWG reading on the largest drawing of each version of the shared drawings folder and on
// each whole drawing of its "realworld" folder (goal: under 10 ms for each MB of DWG on one core).
#include "kit/db/OdDbDatabase.h"
#include "kit/dwg/OdDwgReader.h"
#include "kit/runtime/ExHostAppServices.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The largest ".dwg" of each version ("AC1015" ...) under the shared drawings folder.
const std::map<std::string, std::string>& LargestByVersion()
{
    static const std::map<std::string, std::string> files = [] {
        std::map<std::string, std::pair<std::string, std::uintmax_t>> best;
        const std::string root = KV_CORPUS_DIR;
        if (root.empty() || !std::filesystem::is_directory(root)) {
            return std::map<std::string, std::string>();
        }
        for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
            if (!e.is_regular_file() || e.path().extension() != ".dwg") {
                continue;
            }
            std::ifstream in(e.path(), std::ios::binary);
            char head[6] = {};
            in.read(head, sizeof head);
            const std::string version(head, static_cast<std::size_t>(in.gcount()));
            auto& slot = best[version];
            if (e.file_size() > slot.second) {
                slot = { e.path().string(), e.file_size() };
            }
        }
        std::map<std::string, std::string> out;
        for (const auto& [version, file] : best) {
            out[version] = file.first;
        }
        return out;
    }();
    return files;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class QuietServices : public ExHostAppServices {
public:
    void warning(const OdString&) override { }
};

void ReadDwg(benchmark::State& state, const std::string& path)
{
    const std::string data = ReadAll(path);
    static OdStaticRxObject<QuietServices> services;
    for (auto _ : state) {
        OdDbDatabasePtr db = OdDbDatabase::createObject();
        db->setAppServices(&services);
        db->setDatabaseLoading(true);
        OdDwgReader::read(*db, data.data(), data.size());
        db->setDatabaseLoading(false);
        benchmark::DoNotOptimize(db.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.SetLabel(std::filesystem::path(path).filename().string());
}

// The whole reader: container, header, classes, every object, links, preview.
void BM_ReadDwg(benchmark::State& state, const std::string& version)
{
    const auto& files = LargestByVersion();
    const auto it = files.find(version);
    if (it == files.end()) {
        state.SkipWithError("no shared drawing of this version");
        return;
    }
    ReadDwg(state, it->second);
}

// A whole drawing of ordinary content (the largest ones above are mostly extended records).
void BM_ReadSampleDwg(benchmark::State& state, const std::string& relative)
{
    const std::string path = std::string(KV_CORPUS_DIR) + "/" + relative;
    if (std::string(KV_CORPUS_DIR).empty() || !std::filesystem::exists(path)) {
        state.SkipWithError("no shared drawings");
        return;
    }
    ReadDwg(state, path);
}

// Each drawing of the real drawings folder, registered by name.
const bool g_realworld = [] {
    const std::string root = std::string(KV_CORPUS_DIR) + "/realworld";
    if (std::string(KV_CORPUS_DIR).empty() || !std::filesystem::is_directory(root)) {
        return false;
    }
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(root)) {
        if (e.path().extension() == ".dwg") {
            files.push_back(e.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    for (const std::string& path : files) {
        benchmark::RegisterBenchmark(("BM_ReadRealworld/" + std::filesystem::path(path).stem().string()).c_str(),
            [path](benchmark::State& state) { ReadDwg(state, path); })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// Drawings named by the environment (KV_DWG_BENCH_FILES, separated by ':'), such as the large
// generated drawing of the road benchmark, which is no shared drawing.
const bool g_named = [] {
    const char* list = std::getenv("KV_DWG_BENCH_FILES");
    if (list == nullptr) {
        return false;
    }
    std::stringstream s(list);
    std::string path;
    while (std::getline(s, path, ':')) {
        if (path.empty()) {
            continue;
        }
        benchmark::RegisterBenchmark(("BM_ReadNamed/" + std::filesystem::path(path).stem().string()).c_str(),
            [path](benchmark::State& state) {
                if (!std::filesystem::exists(path)) {
                    state.SkipWithError("no such drawing");
                    return;
                }
                ReadDwg(state, path);
            })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

BENCHMARK_CAPTURE(BM_ReadDwg, R14, std::string("AC1014"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadDwg, R2000, std::string("AC1015"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadDwg, R2004, std::string("AC1018"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadDwg, R2007, std::string("AC1021"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadDwg, R2010, std::string("AC1024"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadDwg, R2013, std::string("AC1027"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadDwg, R2018, std::string("AC1032"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadSampleDwg, Sample2000, std::string("libredwg/sample_2000.dwg"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadSampleDwg, Sample2018, std::string("libredwg/sample_2018.dwg"))->Unit(benchmark::kMillisecond);

} // namespace
