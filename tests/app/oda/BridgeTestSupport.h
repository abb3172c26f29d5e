#pragma once

#include <string>

namespace bridgetest {

// The folder the tests run the bridge in, standing for the executable's folder (ending with "/"):
// it holds the font folder "fonts" and, when a test puts it there, "kvcode.bin". Made for each test
// process before any test runs and removed after the last.
const std::string& ExecutableFolder();
// The folder of the test program, where the build writes "kvcode.bin" and "kviconv.data".
const std::string& ProgramFolder();

// Lines the engine's log writes while a capture is alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    // Stops the log and answers everything it wrote.
    std::string finish();

private:
    std::string m_folder;
    bool m_finished = false;
};

// The path of a shared test drawing, or "" when the shared drawings or that file are absent.
std::string CorpusFile(const char* name);
// A new, empty temporary folder for one test (the pattern ends in "XXXXXX").
std::string MakeTempFolder(const char* pattern);

// How often a text occurs in another.
int countOf(const std::string& text, const std::string& part);

} // namespace bridgetest
