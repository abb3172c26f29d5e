// The converter's roads between formats as a user runs them (the kvconvert program), judged by other
// programs: a DWG drawing converted to DXF, a DXF drawing converted to DWG and a web drawing made from
// either converted to DWG are read by the independent DWG reader (DWG files) and ezdxf (DXF files)
// with no error of their own and show the entities the source shows, by type, less what a road
// cannot carry yet (one table, IndependentReader.cpp). A few drawings keep the test short;
// KV_READ_ELSEWHERE_ALL=1 runs every shared drawing.
#include "CliTestSupport.h"
#include "IndependentReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kSucceeded = "{\"code\":0,\"message\":\"true\"}";

// Drawings of each kind: DWG files of 2000 and 2013 with attributes, dimensions and leaders, a release
// 14 leader, and DXF files with attributes, tables, multileaders and solids.
const char* const kDrawings[] = { "libredwg/2000/entities-2d.dwg", "realworld/dim_linear_tutorial.dwg",
    "libredwg/r14/Leader.dwg", "libredwg/2000/entities-2d.dxf", "realworld/sample_AC1018_ascii.dxf" };

std::vector<fs::path> Sources()
{
    std::vector<fs::path> sources;
    const char* all = std::getenv("KV_READ_ELSEWHERE_ALL");
    const fs::path root = clitest::corpusFile("");
    if (all != nullptr && std::string(all) == "1" && !root.empty()) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const fs::path ext = entry.path().extension();
            if (ext == ".dwg" || ext == ".dxf") {
                sources.push_back(entry.path());
            }
        }
        std::sort(sources.begin(), sources.end());
        return sources;
    }
    for (const char* name : kDrawings) {
        const fs::path path = clitest::corpusFile(name);
        if (!path.empty()) {
            sources.push_back(path);
        }
    }
    return sources;
}

bool IsDwg(const fs::path& path)
{
    return path.extension() == ".dwg";
}

// Whether a DWG file is of 2010 or later, by the version text it begins with.
bool Since2010(const fs::path& path)
{
    char version[6] = {};
    std::ifstream(path, std::ios::binary).read(version, sizeof(version));
    return std::string(version, sizeof(version)) >= "AC1024";
}

// One converted file: the source it came from and the road.
struct Converted {
    fs::path source;
    const char* road;
    fs::path file;
};

TEST(ConversionReadElsewhere, EveryRoadKeepsTheEntities)
{
    const std::vector<fs::path> sources = Sources();
    if (sources.empty()) {
        GTEST_SKIP() << "shared drawings not present";
    }
    for (const std::string& missing : { kvtest::dwgReaderMissing(), kvtest::dxfReaderMissing() }) {
        if (!missing.empty()) {
            GTEST_SKIP() << missing;
        }
    }
    clitest::TempFolder folder;
    std::vector<Converted> converted;
    auto convert = [&](const fs::path& from, const std::string& outname) {
        const clitest::ProgramRun run
            = clitest::runProgram({ clitest::conversionCommand(from, folder.path(), outname) });
        EXPECT_EQ(run.out, kSucceeded) << from << " to " << outname << ": " << run.err;
        return run.out == kSucceeded;
    };
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const fs::path& source = sources[i];
        const std::string stem = std::to_string(i);
        // The converter writes a DWG drawing as DXF and a DXF drawing as DWG.
        const std::string other = stem + (IsDwg(source) ? ".dxf" : ".dwg");
        if (convert(source, other)) {
            converted.push_back(
                { source, IsDwg(source) ? "kvconvert DXF" : "kvconvert DWG", fs::path(folder.path()) / other });
        }
        if (convert(source, stem + ".kvweb") && convert(fs::path(folder.path()) / (stem + ".kvweb"), stem + ".web.dwg")) {
            converted.push_back({ source, "kvweb DWG", fs::path(folder.path()) / (stem + ".web.dwg") });
        }
    }

    std::vector<std::string> files;
    for (const fs::path& source : sources) {
        files.push_back(source.string());
    }
    for (const Converted& c : converted) {
        files.push_back(c.file.string());
    }
    std::map<std::string, kvtest::EntityCounts> counts;
    std::vector<kvtest::EntityCounts> dwgRead;
    for (kvtest::EntityCounts& c : kvtest::entityCounts(files)) {
        if (IsDwg(c.file)) {
            dwgRead.push_back(c);
        }
        counts[c.file] = std::move(c);
    }
    // Where a DWG file and a DXF file are compared, only the types the DWG reader gives count.
    const std::set<std::string> dwgTypes = kvtest::typesFound(dwgRead);

    std::map<std::string, int> judged;
    for (const Converted& c : converted) {
        const kvtest::EntityCounts& before = counts[c.source.string()];
        if (!before.read) {
            continue; // the other program does not read the source: no judge
        }
        ++judged[c.road];
        kvtest::EntityCounts after = counts[c.file.string()];
        if (IsDwg(c.file)) {
            after.error &= ~kvtest::dwgReaderOwnErrors(after, Since2010(c.file));
        }
        const bool sameReader = IsDwg(c.source) == IsDwg(c.file);
        EXPECT_EQ(kvtest::compareCounts(before, after, c.road, sameReader ? nullptr : &dwgTypes), "")
            << c.source << " by the road " << c.road;
    }
    for (const auto& [road, count] : judged) {
        std::cout << road << ": " << count << " converted files whose source the other program reads\n";
    }
    EXPECT_FALSE(judged.empty());
}

} // namespace
