// The memory of a host that keeps the engine running and converts drawing after drawing through
// the engine API: 200 cycles of a new engine object, a corpus DWG read into it, written as a web
// drawing (and, in the second form, exported to PDF), and the object freed. It reports the resident
// memory of the process and the C allocator's memory in use after 10, 50, 100 and 200 cycles, and
// after the engine stopped.
//
// Goal: after the first 10 cycles (fonts, tables and caches made once) neither figure grows by more
// than 1 MB up to 200 cycles, and what stays in use after the stop is what the first cycle made.
#include "app/cli/IKorvelImp.h"
#include "app/cli/mainimp.h"
#include "app/engine/Korvel.h"
#include "database/core/KcadErrorStatus.h"
#include "database/core/sutWriteFileParam.h"
#include "foundation/KvInIData.h"
#include "foundation/KvLog.h"
#include "foundation/KvSingleton.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kCycles = 200;
constexpr std::array<int, 4> kMarks = { 10, 50, 100, 200 };

double ResidentMB()
{
    std::ifstream statm("/proc/self/statm");
    unsigned long long size = 0;
    unsigned long long resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the C allocator has handed out and not been given back: small blocks and mapped ones.
double HeapInUseMB()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// One cycle: a new engine object, the drawing read into it, written as a web drawing and, with pdf,
// exported; then the object freed. False when a step failed.
bool Cycle(const std::string& drawing, const std::string& web, const std::string& pdf, bool withPdf)
{
    std::string title;
    KvOcxObject* object = Korvel::CreateKorvel(1700, 1200, title, nullptr, true, 0, 0, nullptr);
    bool done = object != nullptr
        && Korvel::ReadFile(drawing.c_str(), object, Kcad::kReadContentStandard, false, nullptr, false, true);
    sutWriteFileParam write;
    done = done && Korvel::WriteFile(web.c_str(), object, &write, false, false);
    done = done && (!withPdf || Korvel::ExprotPdf(object, pdf.c_str(), 2048.0, 2048.0, nullptr, 0) != 0);
    Korvel::FreeKorvel(object);
    return done;
}

void EngineCycles(benchmark::State& state, const std::string& name, bool withPdf)
{
    const std::string drawing = std::string(KV_CORPUS_DIR) + "/realworld/" + name;
    if (std::string(KV_CORPUS_DIR).empty() || !fs::exists(drawing)) {
        state.SkipWithError("drawing not present");
        return;
    }
    const fs::path folder = fs::temp_directory_path() / ("kv_engine_cycle_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string web = (folder / "cycle.kvweb").string();
    const std::string pdf = (folder / "cycle.pdf").string();

    Kv::InitLog();
    Kv::setLogPath(TabrekGetLogPath(), "tabrek_");
    Korvel::InitKorvel(new IKorvelImp());
    KvSingleton<KvInIData>::getInstance()->readIni();
    std::array<double, kMarks.size()> resident {};
    std::array<double, kMarks.size()> heap {};
    bool done = true;
    for (auto _ : state) {
        size_t mark = 0;
        for (int cycle = 1; cycle <= kCycles && done; ++cycle) {
            done = Cycle(drawing, web, pdf, withPdf);
            if (mark < kMarks.size() && cycle == kMarks[mark]) {
                malloc_trim(0);
                resident[mark] = ResidentMB();
                heap[mark] = HeapInUseMB();
                ++mark;
            }
        }
    }
    Korvel::UnInitKorvel();
    malloc_trim(0);
    const double residentStopped = ResidentMB();
    const double heapStopped = HeapInUseMB();
    fs::remove_all(folder);
    if (!done) {
        state.SkipWithError("a cycle failed (see the day log)");
        return;
    }
    for (size_t i = 0; i < kMarks.size(); ++i) {
        state.counters["rss_MB_" + std::to_string(kMarks[i])] = resident[i];
        state.counters["heap_MB_" + std::to_string(kMarks[i])] = heap[i];
    }
    state.counters["rss_growth_MB"] = resident.back() - resident.front();
    state.counters["heap_growth_MB"] = heap.back() - heap.front();
    state.counters["rss_MB_stopped"] = residentStopped;
    state.counters["heap_MB_stopped"] = heapStopped;
    state.SetLabel(name + (withPdf ? " + PDF" : ""));
}

// Each form starts the engine and stops it again; run one alone (--benchmark_filter) for figures free
// of what the other left.
const bool g_registered = [] {
    for (const bool withPdf : { false, true }) {
        // A whole drawing of 2004 (1 MB), with polyface meshes, 3D polylines and attributes.
        const std::string name = "sample_AC1018.dwg";
        benchmark::RegisterBenchmark(("BM_EngineCycles/" + name + (withPdf ? "/pdf" : "")).c_str(),
            [name, withPdf](benchmark::State& state) { EngineCycles(state, name, withPdf); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
