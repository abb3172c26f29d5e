#include "foundation/KvFile.h"
#include "foundation/KvT.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

// A small output written the way a conversion writes its target: a fresh file made beside the
// target, opened for writing, filled with a few kilobytes, flushed, closed and renamed over the
// target. Argument 1 keeps the target from run to run (a conversion that replaces its output), 0
// removes it first (outside the timing).
static void BM_KvFileReplaceThroughFreshFile(benchmark::State& state)
{
    const bool replace = state.range(0) != 0;
    const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("kvfile_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string target = (folder / "out.kvweb").string();
    const std::string bytes(3300, 'x');
    for (auto _ : state) {
        if (!replace) {
            state.PauseTiming();
            std::remove(target.c_str());
            state.ResumeTiming();
        }
        const KvStringA part = KvT::CreateFreshFile(KvStringA(target.c_str()) + ".", ".part", 0666);
        KvFile file;
        if (part.empty() || !file.Open(part.c_str(), 0x9000)
            || !file.Write(bytes.data(), static_cast<unsigned>(bytes.size())) || !file.Flush()) {
            state.SkipWithError("cannot write the fresh file");
            break;
        }
        file.Close();
        if (std::rename(part.c_str(), target.c_str()) != 0) {
            state.SkipWithError("cannot rename");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_KvFileReplaceThroughFreshFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
