// Runs one program as a child of this small process and prints what the kernel accounts for that
// child alone: "<exit status> <processor seconds> <peak resident KiB> <wall seconds>" on one line
// (exit status 128 + signal for a child that a signal ended, 127 for one that did not start; wall
// seconds from just before the child's start to just after its reaping). The child's own output
// streams go to /dev/null.
//   road_child <program> [<argument> ...]
//
// The road benchmark starts its converter runs through this program: a process started straight
// from the benchmark's (large) process inherits that process's peak resident memory in its own
// accounting, while one forked from this process starts from this process's few pages.
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: road_child <program> [<argument> ...]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid)
        return 1;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    std::printf("%d %.6f %ld %.6f\n", code, cpu, usage.ru_maxrss, wall);
    return 0;
}
