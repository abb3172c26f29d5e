// A DXF file whose data ends before its EOF record (a transfer cut short, a full disk) fails on
// every road with that road's code, and the end line of the read names where the data ends; what
// followed could be any part of the drawing, so nothing is converted from what is left.
#include "CliTestSupport.h"
#include "IndependentReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Where an ASCII file's lines holding exactly text (a group's value) end, line end included.
std::vector<size_t> linesEndingAt(const std::string& data, const std::string& text)
{
    std::vector<size_t> ends;
    for (size_t at = data.find("\n" + text); at != std::string::npos; at = data.find("\n" + text, at + 1)) {
        size_t end = at + 1 + text.size();
        if (end < data.size() && data[end] == '\r')
            ++end;
        if (end < data.size() && data[end] == '\n')
            ends.push_back(end + 1);
    }
    return ends;
}

struct Cut {
    std::string name;
    std::string bytes;
};

// The cuts of an ASCII file: after each section (after its ENDSEC line), inside the OBJECTS section
// (at the start of a record halfway through it), and just before the EOF record.
std::vector<Cut> asciiCuts(const std::string& data)
{
    std::vector<Cut> cuts;
    const std::vector<size_t> sectionEnds = linesEndingAt(data, "ENDSEC");
    for (size_t i = 0; i < sectionEnds.size(); ++i)
        cuts.push_back({ "after section " + std::to_string(i + 1), data.substr(0, sectionEnds[i]) });
    const size_t objects = data.find("\nOBJECTS");
    if (objects != std::string::npos) {
        const size_t middle = objects + (data.size() - objects) / 2;
        // The start of the next record: the line "  0" after the middle.
        const size_t record = data.find("\n  0\r\n", middle);
        if (record != std::string::npos)
            cuts.push_back({ "inside OBJECTS", data.substr(0, record + 1) });
    }
    const size_t eof = data.rfind("\nEOF");
    if (eof != std::string::npos) {
        const size_t codeLine = data.rfind('\n', eof - 1);
        cuts.push_back({ "before EOF", data.substr(0, codeLine + 1) });
    }
    return cuts;
}

// The cuts of a binary file: inside its header (a few hundred bytes in) and at several later
// places, each at an arbitrary byte.
std::vector<Cut> binaryCuts(const std::string& data, const std::string& kind)
{
    std::vector<Cut> cuts;
    const size_t header = data.find("ENDSEC");
    cuts.push_back({ kind + " inside HEADER", data.substr(0, std::min<size_t>(header / 2, data.size())) });
    for (int quarter = 1; quarter < 4; ++quarter) {
        const size_t at = data.size() * quarter / 4 + 3;
        cuts.push_back({ kind + " at " + std::to_string(quarter) + "/4", data.substr(0, at) });
    }
    return cuts;
}

// A binary DXF of a later release (two-byte group codes), written by ezdxf from a drawing.
std::string laterBinary(const fs::path& folder)
{
    const fs::path source = clitest::corpusFile("qcad/flange.dxf");
    if (source.empty() || !kvtest::dxfReaderMissing().empty())
        return std::string();
    const fs::path target = folder / "flange_binary.dxf";
    const std::string command = "/usr/bin/python3 -c \"import ezdxf; ezdxf.readfile('" + source.string() + "').saveas('"
        + target.string() + "', fmt='bin')\" >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return std::string();
    return bytesOf(target);
}

TEST(CutDrawing, ACutDxfFailsOnEveryRoadNamingWhereItsDataEnds)
{
    const fs::path ascii = clitest::corpusFile("qcad/flange.dxf");
    const fs::path binary = clitest::corpusFile("acadsharp/sample_AC1009_binary.dxf");
    if (ascii.empty() || binary.empty())
        GTEST_SKIP() << "shared drawings not present";
    clitest::TempFolder folder;
    std::vector<Cut> cuts = asciiCuts(bytesOf(ascii));
    for (Cut& cut : binaryCuts(bytesOf(binary), "release 12 binary"))
        cuts.push_back(std::move(cut));
    const std::string later = laterBinary(folder.path());
    if (!later.empty()) {
        for (Cut& cut : binaryCuts(later, "2010 binary"))
            cuts.push_back(std::move(cut));
    }
    ASSERT_GE(cuts.size(), 8u);

    const struct {
        const char* target;
        int code;
    } roads[] = { { "out.kvweb", 1 }, { "out.dxf", 233 }, { "out.pdf", 223 } };
    for (const Cut& cut : cuts) {
        const fs::path source = fs::path(folder.path()) / "cut.dxf";
        std::ofstream(source, std::ios::binary | std::ios::trunc) << cut.bytes;
        const bool isBinary = cut.bytes.rfind("AutoCAD Binary DXF", 0) == 0;
        for (const auto& road : roads) {
            SCOPED_TRACE(cut.name + " to " + road.target);
            clitest::LogCapture capture;
            const std::string answer
                = clitest::runCommand({ clitest::conversionCommand(source, folder.path(), road.target) });
            const std::string log = capture.finish();
            EXPECT_EQ(answer, "{\"code\":" + std::to_string(road.code) + ",\"message\":\"false\"}");
            // The end line of the read gives the kit's reason beside the message of the road.
            const std::string end = kvtest::lineWith(log, ": failed (");
            EXPECT_NE(end.find("cut short"), std::string::npos) << log;
            EXPECT_NE(end.find(isBinary ? "byte offset " : "line "), std::string::npos) << end;
            EXPECT_FALSE(fs::exists(fs::path(folder.path()) / road.target)) << "nothing is written";
        }
    }
}

} // namespace
