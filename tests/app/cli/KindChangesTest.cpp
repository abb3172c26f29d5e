// Entities the engine has no form of its own for change their kind on the way through a web
// drawing: each change is told as one line per class with its count, and counted; a proxy without
// graphics is kept, not lost.
#include "CliTestSupport.h"
#include "IndependentReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string convert(const fs::path& source, const std::string& folder, const std::string& name, std::string& log)
{
    clitest::LogCapture capture;
    const std::string answer = clitest::runCommand({ clitest::conversionCommand(source, folder, name) });
    log = capture.finish();
    return answer;
}

constexpr const char* kDone = "{\"code\":0,\"message\":\"true\"}";

TEST(KindChanges, MultileadersToleranceFramesAndLeadersAreToldByClassOnTheWayThroughAWebDrawing)
{
    const fs::path source = clitest::corpusFile("realworld/sample_AC1032.dwg");
    if (source.empty())
        GTEST_SKIP() << "shared drawings not present";
    clitest::TempFolder folder;
    std::string read;
    ASSERT_EQ(convert(source, folder.path(), "a.kvweb", read), kDone);
    // One line per class, with the count of its entities (the census of the drawing has them).
    for (const char* line : { "[15] AcDbMLeader entities kept as proxies of the pieces they draw",
             "[3] AcDbFcf entities kept as proxies of the pieces they draw",
             "AcDbLeader entity kept as a proxy of the pieces it draws",
             "AcDbFace entity kept as a proxy of the pieces it draws",
             "[2] AcDbTable entities kept as plain block references" })
        EXPECT_TRUE(clitest::hasLogLine(read, line)) << line << "\n" << read;
    EXPECT_EQ(kvtest::lineWith(read, "AcDbMLeader entit"),
        "[15] AcDbMLeader entities kept as proxies of the pieces they draw")
        << "one line for the class";
    EXPECT_NE(kvtest::lineWith(read, "conversion read " + source.string()).find("kinds changed "), std::string::npos)
        << read;

    std::string written;
    ASSERT_EQ(convert(fs::path(folder.path()) / "a.kvweb", folder.path(), "back.dxf", written), kDone);
    const std::string line = kvtest::lineWith(written, "TbDbProxyEntity entities written as inserts");
    EXPECT_EQ(line.rfind("[", 0), 0u) << written;
    EXPECT_NE(kvtest::lineWith(written, "conversion write ").find("kinds changed "), std::string::npos) << written;
}

// The proxy entity of a drawing, its graphics taken out: it holds nothing to draw, and goes through
// a web drawing back into DXF and DWG files as a proxy entity still.
TEST(KindChanges, AProxyWithoutGraphicsSurvivesAWebDrawing)
{
    const fs::path leader = clitest::corpusFile("libredwg/r14/Leader.dxf");
    if (leader.empty())
        GTEST_SKIP() << "shared drawings not present";
    std::ifstream in(leader, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The lines of the file (CR LF), the proxy's graphics groups (92 and its 310 chunks) replaced
    // by a size of 0.
    std::vector<std::string> lines;
    std::istringstream split(text);
    for (std::string line; std::getline(split, line);)
        lines.push_back(line);
    std::string stripped;
    bool inProxy = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string trimmed = lines[i].substr(0, lines[i].find_last_not_of(" \r") + 1);
        if (i > 0 && trimmed == "ACAD_PROXY_ENTITY")
            inProxy = true;
        if (inProxy && i % 2 == 0 && trimmed.find_first_not_of(' ') != std::string::npos
            && trimmed.substr(trimmed.find_first_not_of(' ')) == "92") {
            stripped += lines[i] + "\n        0\r\n";
            ++i;
            while (i + 2 < lines.size() && lines[i + 1].find("310") != std::string::npos)
                i += 2;
            inProxy = false;
            continue;
        }
        stripped += lines[i] + "\n";
    }
    clitest::TempFolder folder;
    const fs::path source = fs::path(folder.path()) / "proxy.dxf";
    std::ofstream(source, std::ios::binary) << stripped;

    std::string log;
    ASSERT_EQ(convert(source, folder.path(), "proxy.kvweb", log), kDone) << log;
    const fs::path web = fs::path(folder.path()) / "proxy.kvweb";
    ASSERT_EQ(convert(web, folder.path(), "back.dxf", log), kDone) << log;
    ASSERT_EQ(convert(web, folder.path(), "back.dwg", log), kDone) << log;

    std::vector<std::string> files = { (fs::path(folder.path()) / "back.dxf").string() };
    if (kvtest::dwgReaderMissing().empty())
        files.push_back((fs::path(folder.path()) / "back.dwg").string());
    for (const kvtest::EntityCounts& counts : kvtest::entityCounts(files)) {
        if (!counts.read && !kvtest::dxfReaderMissing().empty())
            continue;
        ASSERT_TRUE(counts.read) << counts.file << ": " << counts.failure;
        const auto found = counts.counts.find("ACAD_PROXY_ENTITY");
        EXPECT_TRUE(found != counts.counts.end() && found->second == 1) << counts.file;
    }
}

} // namespace
