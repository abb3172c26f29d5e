#pragma once

#include <string>

// The converter's command: one JSON argument (or a bare source path), at most one conversion, one
// result line on standard output. The outcome is reported only there and in the log.

// Runs the command of the arguments after the program name, with the engine started; always 0.
int mainimp(int argc, char** argv);

// The log folder: the temporary folder followed by "DiZodADA/".
std::string TabrekGetLogPath();

// The source and output paths of a conversion. A relative source lies in the executable's folder
// (exeFolder ends with "/"; an empty one leaves the source relative). The output name is the
// outName, with "." and webExtension appended when it holds no "."; without one it is the source's
// file name with that extension. The output lies in outPath when given, else beside the source.
void GetTheOutputFilePathParameters(std::string sourcePath, std::string exeFolder, std::string outPath,
    std::string outName, std::string& resolvedSource, std::string& resolvedOutput,
    const std::string& webExtension = "kvweb");
