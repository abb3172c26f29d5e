// Every read and write that fails ends with its line "conversion ...: failed (<reason>)", and the
// reason names what is wrong in plain words: what stands under the source path instead of a file,
// the version of a DWG too old to read, an empty file, an extension no reader takes, the system's
// text of a file that cannot be created.
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

TEST(FailureReasons, AFailedReadOrWriteEndsWithItsLineAndTheReason)
{
    clitest::TempFolder folder;
    const fs::path root(folder.path());
    const std::string line = clitest::corpusFile("realworld/one_line_2000.dwg").string();
    fs::create_directories(root / "folder.dwg");
    ASSERT_EQ(::mkfifo((root / "pipe.dxf").c_str(), 0600), 0);
    std::ofstream(root / "empty.dwg", std::ios::binary);
    // The first releases name themselves with a point in their version.
    std::ofstream(root / "release1.dwg", std::ios::binary) << std::string("AC1.40") + std::string(200, '\0');
    std::ofstream(root / "release2.dwg", std::ios::binary) << std::string("AC2.10") + std::string(200, '\0');
    std::ofstream(root / "binary.dxfb", std::ios::binary) << "AutoCAD Binary DXF\r\n\x1a";
    struct Case {
        std::string source;
        std::string target; // folder/name of the output
        std::string code;
        std::string reason; // a part of the end line's reason
    };
    const std::string missingFolder = (root / "no such folder").string();
    const Case cases[] = {
        { (root / "missing.dwg").string(), "out.kvweb", "1", "不存在 (no such file)" },
        { (root / "folder.dwg").string(), "out.kvweb", "1", "不存在 (is a folder)" },
        { (root / "pipe.dxf").string(), "out.kvweb", "1", "不存在 (not a regular file)" },
        { (root / "empty.dwg").string(), "out.kvweb", "1", "the file is empty" },
        { (root / "release1.dwg").string(), "out.kvweb", "1", "DWG version AC1.40 (release 12 and older) is not read" },
        { (root / "release2.dwg").string(), "out.dxf", "233", "DWG version AC2.10 (release 12 and older) is not read" },
        { (root / "binary.dxfb").string(), "out.kvweb", "1", "names no drawing this reader reads" },
        { line, missingFolder + "/out.kvweb", "2",
            "cannot create a file beside " + missingFolder + "/out.kvweb: No such file or directory" },
        { line, missingFolder + "/out.dxf", "233", missingFolder + "/out.dxf.kvtmp" },
        { line, missingFolder + "/out.pdf", "223", "No such file or directory" },
    };
    for (const Case& c : cases) {
        if (c.source.empty())
            continue; // the shared drawing is not there
        SCOPED_TRACE(c.source + " to " + c.target);
        const fs::path target(c.target);
        const std::string outpath = target.has_parent_path() ? target.parent_path().string() : folder.path();
        clitest::LogCapture capture;
        const std::string answer
            = clitest::runCommand({ clitest::conversionCommand(c.source, outpath, target.filename().string()) });
        const std::string log = capture.finish();
        EXPECT_EQ(answer, "{\"code\":" + c.code + ",\"message\":\"false\"}");
        const std::string end = kvtest::lineWith(log, ": failed (");
        EXPECT_EQ(end.rfind("conversion ", 0), 0u) << log;
        EXPECT_NE(end.find(c.reason), std::string::npos) << end;
    }
}

} // namespace
