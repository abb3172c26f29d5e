// The whole road, for every shared drawing and target: each error line a conversion writes is
// counted in an end line of the run. The error lines (a line standing for several losses counts as
// the number it begins with) add up to the failures and failure messages the end lines give, so a
// line written by any layer without its count, or a count without its line, shows here.
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The drawings: the real ones and the other programs' files whole, and of the one-entity-a-file set
// the release 2000 folder (the widest of the versions) and the old releases.
std::vector<std::string> Drawings()
{
    std::vector<std::string> drawings;
    const fs::path root = clitest::corpusFile("");
    if (!root.empty()) {
        for (const char* folder : { "realworld", "qcad", "acadsharp", "libredwg", "libredwg/2000", "libredwg/r11",
                 "libredwg/r12", "libredwg/r13", "libredwg/r14" }) {
            std::error_code error;
            for (const fs::directory_entry& entry : fs::directory_iterator(root / folder, error)) {
                const std::string extension = entry.path().extension().string();
                if (entry.is_regular_file() && (extension == ".dwg" || extension == ".dxf"))
                    drawings.push_back(fs::relative(entry.path(), root).string());
            }
        }
    }
    std::sort(drawings.begin(), drawings.end());
    // Without the shared drawings one case stands for the set and skips.
    if (drawings.empty())
        drawings.push_back("");
    return drawings;
}

struct Road {
    std::string drawing;
    const char* target; // the output's extension; "kvweb" also reads the web drawing back into a DXF
};

void PrintTo(const Road& road, std::ostream* out)
{
    *out << road.drawing << " to ." << road.target;
}

std::vector<Road> Roads()
{
    std::vector<Road> roads;
    for (const std::string& drawing : Drawings()) {
        for (const char* target : { "kvweb", "dxf", "dwg", "pdf" })
            roads.push_back({ drawing, target });
    }
    return roads;
}

// What the log of one run holds: its error lines, each with the losses it stands for, and the sum
// of what its end lines count.
struct RunLog {
    std::vector<std::string> errors;
    long errorWeight = 0;
    long counted = 0;
    std::vector<std::string> ends;
};

RunLog Parse(const std::string& log)
{
    static const std::regex weight(R"(^\[(\d+)( more)?\] )");
    static const std::regex failures(R"((\d+) failures? \(([^()]*)\))");
    static const std::regex item(R"((, |^)[^,]*? (\d+)(?=,|$))");
    static const std::regex messages(R"(; (\d+) failure messages?)");
    RunLog run;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const size_t close = line.find('}');
        if (close == std::string::npos)
            continue;
        const std::string text = line.substr(close + 1);
        if (line.rfind("{error:", 0) == 0) {
            run.errors.push_back(text);
            std::smatch m;
            run.errorWeight += std::regex_search(text, m, weight) ? std::stol(m[1]) : 1;
        } else if (line.rfind("{info :", 0) == 0 && text.rfind("conversion ", 0) == 0) {
            run.ends.push_back(text);
            std::smatch m;
            // The counts stand after the subject (a path): the last list of them is the line's.
            long total = 0;
            std::string list;
            for (auto it = std::sregex_iterator(text.begin(), text.end(), failures); it != std::sregex_iterator();
                 ++it) {
                total = std::stol((*it)[1]);
                list = (*it)[2];
            }
            long listed = 0;
            for (auto it = std::sregex_iterator(list.begin(), list.end(), item); it != std::sregex_iterator(); ++it)
                listed += std::stol((*it)[2]);
            EXPECT_EQ(listed, total) << "the kinds add up to the total: " << text;
            run.counted += total;
            if (std::regex_search(text, m, messages))
                run.counted += std::stol(m[1]);
        }
    }
    return run;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

// One conversion in this process; its log checked as above. Answers the result line.
std::string Convert(const fs::path& source, const std::string& folder, const std::string& name)
{
    clitest::LogCapture capture;
    const std::string answer = clitest::runCommand({ clitest::conversionCommand(source, folder, name) });
    const RunLog run = Parse(capture.finish());
    EXPECT_FALSE(run.ends.empty()) << source << " to " << name << ": no end line";
    EXPECT_EQ(run.errorWeight, run.counted)
        << source << " to " << name << ": error lines" << Joined(run.errors) << "\nend lines" << Joined(run.ends);
    return answer;
}

class EveryLossCounted : public ::testing::TestWithParam<Road> { };

TEST_P(EveryLossCounted, ErrorLinesAddUpToTheCountsOfTheEndLines)
{
    const Road& road = GetParam();
    const fs::path source = road.drawing.empty() ? fs::path() : clitest::corpusFile(road.drawing);
    if (source.empty())
        GTEST_SKIP() << "shared drawings not present";
    clitest::TempFolder folder;
    const std::string name = std::string("out.") + road.target;
    Convert(source, folder.path(), name);
    const fs::path web = fs::path(folder.path()) / name;
    if (std::string(road.target) == "kvweb" && fs::exists(web))
        Convert(web, folder.path(), "back.dxf");
}

std::string RoadName(const ::testing::TestParamInfo<Road>& info)
{
    std::string name = info.param.drawing.empty() ? std::string("none") : info.param.drawing;
    name += std::string("_") + info.param.target;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, EveryLossCounted, ::testing::ValuesIn(Roads()), RoadName);

// One bit of an object of a drawing changed: the read goes on without the object, and its end line
// counts both what failed (the object's check value) and what was lost (the object).
TEST(EveryLossCountedDamage, AFlippedBitCountsTheFailedCheckValueAndTheSkippedObject)
{
    const fs::path original = clitest::corpusFile("libredwg/2000/Line.dwg");
    if (original.empty())
        GTEST_SKIP() << "shared drawings not present";
    std::ifstream in(original, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 0x7400u);
    bytes[0x7400] = static_cast<char>(bytes[0x7400] ^ 0x08);
    clitest::TempFolder folder;
    const fs::path source = fs::path(folder.path()) / "damaged.dwg";
    std::ofstream(source, std::ios::binary) << bytes;
    clitest::LogCapture capture;
    EXPECT_EQ(clitest::runCommand({ clitest::conversionCommand(source, folder.path(), "out.kvweb") }),
        "{\"code\":0,\"message\":\"true\"}");
    const std::string log = capture.finish();
    const std::string end = kvtest::lineWith(log, "conversion read " + source.string());
    EXPECT_NE(end.find("check values failed 1"), std::string::npos) << log;
    EXPECT_NE(end.find("objects skipped 1"), std::string::npos) << log;
    const RunLog run = Parse(log);
    EXPECT_EQ(run.errorWeight, run.counted) << log;
}

} // namespace
