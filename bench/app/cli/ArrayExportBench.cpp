// One block reference of a small block (a line and a circle) in 32,767 x 32,767 cells, exported
// whole to PDF and to SVG as the converter does: the blocks one entity draws are bounded by the
// configuration's budget of points, so the export takes the time and memory of what the budget
// allows, not of the billion cells. Reports processor milliseconds, the peak resident memory and the
// file's size.
//
// Goal with the default budget: each export within 2 s of processor time and 300 MB.
#include "RoadBenchMemory.h"

#include "app/cli/IKorvelImp.h"
#include "app/cli/ImpConver.h"
#include "app/cli/mainimp.h"
#include "app/engine/Korvel.h"
#include "foundation/KvInIData.h"
#include "foundation/KvKernel.h"
#include "foundation/KvLog.h"
#include "foundation/KvSingleton.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

double ProcessSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void Start()
{
    static const bool started = [] {
        Kv::InitLog();
        Kv::setLogPath(TabrekGetLogPath(), "tabrek_");
        Korvel::InitKorvel(new IKorvelImp());
        KvSingleton<KvInIData>::getInstance()->readIni();
        return true;
    }();
    (void)started;
}

void ArrayExport(benchmark::State& state, bool svg)
{
    Start();
    const std::string source = std::string(Kv::GetDllPath()) + KV_ARRAY_DRAWING;
    if (!fs::exists(source)) {
        state.SkipWithError("drawing not present");
        return;
    }
    const fs::path folder = fs::temp_directory_path() / "kv_array_export_bench";
    fs::create_directories(folder);
    const std::string output = (folder / (svg ? "array.svg" : "array.pdf")).string();
    double seconds = 0.0;
    std::uint64_t peak = 0;
    for (auto _ : state) {
        roadbench::ResetPeakMemory();
        const double start = ProcessSeconds();
        ImpConver conver;
        const bool done = svg ? conver.DwgToSvg(source, output) : conver.DwgToPdf(source, output);
        const double spent = ProcessSeconds() - start;
        if (!done) {
            state.SkipWithError("the export failed (see the day log)");
            return;
        }
        seconds += spent;
        peak = std::max(peak, roadbench::PeakMemory());
        state.SetIterationTime(spent);
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = seconds * 1000.0 / rounds;
    state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    state.counters["file_MB"] = static_cast<double>(fs::file_size(output)) / (1024.0 * 1024.0);
    state.counters["budget_points"]
        = static_cast<double>(KvSingleton<KvInIData>::getInstance()->block_primitive_budget);
    fs::remove_all(folder);
}

BENCHMARK_CAPTURE(ArrayExport, pdf, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ArrayExport, svg, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
