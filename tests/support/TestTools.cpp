/*
 * Runs shell commands for the tests through one pipe reader, which collects their output and
 * answers the exit status. The script runner builds its command line on it, quoting the paths. The
 * search for a Python uses it too, once, and the answer is kept for later calls.
 */
#include "TestTools.h"

#include <sys/wait.h>

#include <cstdio>

namespace kvtest {

int runTool(const std::string& command, std::string& output)
{
    output.clear();
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return -1;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) != 0) {
        output.append(buffer, n);
    }
    const int status = pclose(pipe);
    // A command ended by a signal has no exit status and answers -1, like a failed popen.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string shellQuoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        // A single quote closes the string, adds an escaped quote and reopens it: a'b becomes
        // 'a'\''b'.
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

std::string ezdxfPython()
{
    static const std::string python = [] {
        std::string output;
        for (const char* candidate : { "/usr/bin/python3", "python3" }) {
            if (runTool(std::string(candidate) + " -c 'import ezdxf' 2>/dev/null", output) == 0) {
                return std::string(candidate);
            }
        }
        return std::string();
    }();
    return python;
}

std::string testToolsFolder()
{
    return KV_TEST_TOOLS_DIR;
}

int runEzdxfScript(const std::string& script, const std::string& file, std::string& output)
{
    return runTool(ezdxfPython() + " " + shellQuoted(testToolsFolder() + "/" + script) + " " + shellQuoted(file) + " 2>&1",
        output);
}

} // namespace kvtest
