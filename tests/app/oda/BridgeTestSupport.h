#pragma once

#include "LogCapture.h"

#include <string>

namespace bridgetest {

// The folder the tests run the bridge in, standing for the executable's folder (ending with "/"):
// it holds the font folder "fonts" and, when a test puts it there, "kvcode.bin". Made for each test
// process before any test runs and removed after the last.
const std::string& ExecutableFolder();
// The folder of the test program, where the build writes "kvcode.bin" and "kviconv.data".
const std::string& ProgramFolder();

// Lines the engine's log writes while a capture is alive.
using LogCapture = kvtest::LogCapture;

// The path of a shared test drawing, or "" when the shared drawings or that file are absent.
std::string CorpusFile(const char* name);
// A new, empty temporary folder for one test (the pattern ends in "XXXXXX").
std::string MakeTempFolder(const char* pattern);

// How often a text occurs in another.
int countOf(const std::string& text, const std::string& part);

} // namespace bridgetest
