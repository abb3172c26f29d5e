#include "app/cli/mainimp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PathCase {
    const char* source;
    const char* exeFolder;
    const char* outPath;
    const char* outName;
    const char* resolvedSource;
    const char* resolvedOutput;
};

const PathCase kPaths[] = {
    { "/d/a.dwg", "/exe/", "/o", "", "/d/a.dwg", "/o/a.dwg.kvweb" },
    { "/d/a.dwg", "/exe/", "/o", "b", "/d/a.dwg", "/o/b.kvweb" },
    { "/d/a.dwg", "/exe/", "/o", "b.dxf", "/d/a.dwg", "/o/b.dxf" },
    { "/d/a.dwg", "/exe/", "/o/", "b.x.y", "/d/a.dwg", "/o//b.x.y" },
    { "/d/a.dwg", "/exe/", "", "", "/d/a.dwg", "/d/a.dwg.kvweb" },
    { "/a.dwg", "/exe/", "", "", "/a.dwg", "/a.dwg.kvweb" },
    { "a.dwg", "/exe/", "", "", "/exe//a.dwg", "/exe//a.dwg.kvweb" },
    // A relative source's folder is not doubled beside it; into an output folder it stays.
    { "sub/a.dwg", "/exe/", "", "", "/exe//sub/a.dwg", "/exe//sub/a.dwg.kvweb" },
    { "sub/a.dwg", "/exe/", "/o", "", "/exe//sub/a.dwg", "/o/sub/a.dwg.kvweb" },
    // An unknown executable folder leaves a relative source relative.
    { "a.dwg", "", "", "", "a.dwg", "a.dwg.kvweb" },
    { "sub/a.dwg", "", "", "b", "sub/a.dwg", "sub/b.kvweb" },
};

TEST(OutputPath, Resolution)
{
    for (const PathCase& c : kPaths) {
        std::string source = "unset";
        std::string output = "unset";
        GetTheOutputFilePathParameters(c.source, c.exeFolder, c.outPath, c.outName, source, output);
        EXPECT_EQ(source, c.resolvedSource) << c.source << " " << c.outPath << " " << c.outName;
        EXPECT_EQ(output, c.resolvedOutput) << c.source << " " << c.outPath << " " << c.outName;
    }
}

TEST(OutputPath, LogFolder)
{
    EXPECT_EQ(TabrekGetLogPath(), "/tmp/DiZodADA/");
}

} // namespace
