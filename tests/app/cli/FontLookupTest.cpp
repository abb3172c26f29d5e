// Fonts a drawing names are looked for in the font folder beside the program, never in the working
// folder of the process: a style whose font leads out of the drawing's folders to a file that the
// working folder holds gets the substitute font.
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the request from another working folder; the previous one is restored.
std::string runFrom(const std::string& folder, const std::string& request)
{
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    const std::string answer = clitest::runCommand({ request });
    fs::current_path(previous);
    return answer;
}

TEST(FontLookup, TheWorkingFolderIsNoFontFolder)
{
    const fs::path data = fs::path(clitest::programFolder()) / KV_TEST_DATA_DIR;
    ASSERT_FALSE(fs::exists(fs::path(clitest::programFolder()) / "fonts" / "kvcwd_probe.ttf"));
    clitest::TempFolder work;
    fs::copy_file(data / "fonts" / "shapes.ttf", fs::path(work.path()) / "kvcwd_probe.ttf");
    clitest::TempFolder out;
    // The style's font is "../../../../etc/kvcwd_probe.ttf".
    const fs::path drawing = data / "dxf" / "text_style_font_outside.dxf";
    for (const char* target : { "t.pdf", "t.svg" }) {
        clitest::LogCapture capture;
        EXPECT_EQ(runFrom(work.path(), clitest::conversionCommand(drawing, out.path(), target)),
            "{\"code\":0,\"message\":\"true\"}")
            << target;
        const std::string log = capture.finish();
        const std::string substitute = kvtest::lineWith(log, "\"../../../../etc/kvcwd_probe.ttf\" not found");
        EXPECT_NE(substitute.find("syadobe.otf"), std::string::npos) << target << "\n" << log;
        EXPECT_EQ(kvtest::lineWith(log, "drawn with kvcwd_probe.ttf"), "") << target;
    }
}

} // namespace
