// The converter as a user runs it: the program kvconvert beside this one, started once per
// benchmark iteration as a process of its own, on the jobs whose fixed cost decides most real
// drawings (its start-up with "about", a one-entity DWG to a web drawing), on real drawings (a
// whole drawing, a dimension drawing) to a web drawing and to PDF, and on the made 200,000-entity
// drawing. Each reports the child's processor milliseconds (user + system, its start-up included),
// its wall milliseconds from the spawn to the reaping, and its peak resident memory, as the kernel
// accounts the finished process; "true" is run the same way for the floor of starting any process,
// and the start-up jobs after it report their times over its times (over_true_cpu, over_true_wall).
//
// Goals: "about" within 3 times "true"; a whole-drawing PDF within twice the drawing's DWG to web
// drawing; peak memory at the made 200,000 entities within 180 MB.
#include "RoadBenchDrawing.h"

#include "app/cli/IKorvelImp.h"
#include "app/engine/Korvel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string programFolder()
{
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path().string();
}

struct ChildFigures {
    bool ran = false;
    double cpuSeconds = 0.0;
    double wallSeconds = 0.0;
    double peakMB = 0.0;
};

// The per-run milliseconds of "true", once it has run: the floor the start-up jobs are set against.
struct Floor {
    double cpuMs = 0.0;
    double wallMs = 0.0;
};
Floor g_floor;

// Runs the program with its arguments, its output streams to /dev/null, through road_child beside
// this program: a child started straight from this process would count this process's peak
// memory as its own (the kernel keeps the peak of the memory an exec replaces). The figures are
// road_child's of its child alone, its wall time from its start to its reaping included.
ChildFigures runChild(const std::vector<std::string>& arguments)
{
    const std::string starter = programFolder() + "/road_child";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(starter.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int output[2];
    if (pipe(output) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ChildFigures figures;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    std::string line;
    char buffer[256];
    for (ssize_t got = 0; spawned == 0 && (got = read(output[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            line.append(buffer, static_cast<size_t>(got));
        else if (errno != EINTR)
            break;
    }
    close(output[0]);
    if (spawned != 0)
        return figures;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return figures;
    int code = -1;
    double cpu = 0.0;
    long peakKiB = 0;
    double wall = 0.0;
    if (std::sscanf(line.c_str(), "%d %lf %ld %lf", &code, &cpu, &peakKiB, &wall) != 4 || code != 0)
        return figures;
    figures.wallSeconds = wall;
    figures.ran = true;
    figures.cpuSeconds = cpu;
    figures.peakMB = static_cast<double>(peakKiB) / 1024.0;
    return figures;
}

// The arguments of one run: the program, then its arguments (empty when the job's input is missing).
using Job = std::function<std::vector<std::string>()>;

// floor: whether the job is the floor ("true") itself; against: whether it reports its times over the floor.
void Process(benchmark::State& state, const Job& job, bool floor, bool against)
{
    const std::vector<std::string> arguments = job();
    if (arguments.empty() || !fs::exists(arguments.front())) {
        state.SkipWithError("program or drawing not present");
        return;
    }
    double cpu = 0.0;
    double wall = 0.0;
    double peak = 0.0;
    for (auto _ : state) {
        const ChildFigures figures = runChild(arguments);
        if (!figures.ran) {
            state.SkipWithError("the process failed");
            return;
        }
        state.SetIterationTime(figures.cpuSeconds);
        cpu += figures.cpuSeconds;
        wall += figures.wallSeconds;
        peak = std::max(peak, figures.peakMB);
    }
    const double rounds = static_cast<double>(state.iterations());
    const double cpuMs = cpu * 1000.0 / rounds;
    const double wallMs = wall * 1000.0 / rounds;
    state.counters["cpu_ms"] = cpuMs;
    state.counters["wall_ms"] = wallMs;
    state.counters["peak_MB"] = peak;
    if (floor)
        g_floor = { cpuMs, wallMs };
    if (against && g_floor.cpuMs > 0.0 && g_floor.wallMs > 0.0) {
        state.counters["over_true_cpu"] = cpuMs / g_floor.cpuMs;
        state.counters["over_true_wall"] = wallMs / g_floor.wallMs;
    }
}

std::string outputFolder()
{
    const fs::path folder = fs::temp_directory_path() / "kv_road_bench";
    fs::create_directories(folder);
    return folder.string();
}

// The converter's arguments for source into the output folder under name.
Job convert(std::function<std::string()> source, std::string name)
{
    return [source = std::move(source), name = std::move(name)]() -> std::vector<std::string> {
        const std::string path = source();
        if (path.empty() || !fs::exists(path))
            return {};
        return { programFolder() + "/kvconvert",
            "{\"srcpath\":\"" + path + "\",\"outpath\":\"" + outputFolder() + "\",\"outname\":\"" + name + "\"}" };
    };
}

std::string corpus(const std::string& relative)
{
    return std::string(KV_CORPUS_DIR).empty() ? std::string() : std::string(KV_CORPUS_DIR) + "/" + relative;
}

// Start-up jobs report their times over those of "true", which runs first.
enum class Against { kNone, kFloor, kTrue };

void Register(const std::string& name, Job job, int iterations, Against against = Against::kNone)
{
    benchmark::RegisterBenchmark(("BM_Process/" + name).c_str(),
        [job = std::move(job), against](benchmark::State& state) {
            Process(state, job, against == Against::kFloor, against == Against::kTrue);
        })
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
}

const bool g_registered = [] {
    Register("true", [] { return std::vector<std::string> { "/bin/true" }; }, 50, Against::kFloor);
    Register("about", [] { return std::vector<std::string> { programFolder() + "/kvconvert", "{\"about\":true}" }; },
        50, Against::kTrue);
    Register("one_entity_2018.dwg/to_web", convert([] { return corpus("libredwg/2018/Line.dwg"); }, "line.kvweb"), 30,
        Against::kTrue);
    Register("sample_AC1018.dwg/to_web",
        convert([] { return corpus("realworld/sample_AC1018.dwg"); }, "sample.kvweb"), 10);
    Register("sample_AC1018.dwg/to_pdf", convert([] { return corpus("realworld/sample_AC1018.dwg"); }, "sample.pdf"),
        5);
    // A dimension drawing: most of its page is text.
    Register("dim_radial_tutorial.dwg/to_web",
        convert([] { return corpus("realworld/dim_radial_tutorial.dwg"); }, "dim_radial.kvweb"), 10);
    Register("dim_radial_tutorial.dwg/to_pdf",
        convert([] { return corpus("realworld/dim_radial_tutorial.dwg"); }, "dim_radial.pdf"), 5);
    Register("one_line_2000.dwg/to_web",
        convert([] { return corpus("realworld/one_line_2000.dwg"); }, "one_line.kvweb"), 10);
    Register("one_line_2000.dwg/to_pdf",
        convert([] { return corpus("realworld/one_line_2000.dwg"); }, "one_line.pdf"), 5);
    Register("generated_200000.dwg/to_web", convert([] {
        // The made drawing needs the kit started in this process.
        static const bool started = [] {
            Korvel::InitKorvel(new IKorvelImp());
            return true;
        }();
        (void)started;
        return roadbench::GeneratedDrawing(200000, false);
    }, "generated_200000.kvweb"), 3);
    return true;
}();

} // namespace
