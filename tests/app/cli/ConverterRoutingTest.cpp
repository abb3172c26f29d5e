#include "CliTestSupport.h"
#include "app/engine/Korvel.h"
#include "app/cli/mainimp.h"
#include "database/core/KcadErrorStatus.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using clitest::DwgInstall;
using clitest::LogCapture;
using clitest::RecordingDwg;
using clitest::runCommand;

struct RouteCase {
    const char* name;
    const char* command;
    // What the DWG interface receives, empty for nothing.
    const char* call;
    int codeOnSuccess;
    int codeOnFailure;
    // A log line of the failure.
    const char* failureLog;
};

// The operation each command and pair of file types reaches, and the codes it ends with when the
// DWG interface succeeds and when it fails.
const RouteCase kRoutes[] = {
    { "dwg to pdf with paper", "{'srcpath':'/d/a.dwg','outpath':'/o','outname':'b.pdf','width':'800','height':'600'}",
        "DwgToPdf /d/a.dwg /o/b.pdf '' 600 800 all table", 0, 223, "DwgToPdf  error" },
    { "dxf to pdf without paper", "{'srcpath':'/d/a.dxf','outpath':'/o','outname':'b.pdf'}",
        "DwgToPdf /d/a.dxf /o/b.pdf '' 2048 2048 all table", 0, 223, "DwgToPdf  error" },
    { "dwg to dxf", "{'srcpath':'/d/a.dwg','outpath':'/o','outname':'b.dxf'}", "DwgDxfInterconvert /d/a.dwg /o/b.dxf",
        0, 233, "DwgDxfInterconvert error" },
    { "dxf to dwg", "{'srcpath':'/d/a.DXF','outpath':'/o','outname':'b.dwg'}", "DwgDxfInterconvert /d/a.DXF /o/b.dwg",
        0, 233, "DwgDxfInterconvert error" },
    { "dwg to svg", "{'srcpath':'/d/a.dwg','outpath':'/o','outname':'b.svg'}", "DwgToSVG /d/a.dwg /o/b.svg", 0, 276,
        "dwg to svg error" },
    { "command in other letter case", "{'srcpath':'/d/a.dwg','outpath':'/o','outname':'b.pdf','cmd':'Print_to_pdf'}",
        "DwgToPdf /d/a.dwg /o/b.pdf '' 2048 2048 all table", 0, 223, "DwgToPdf  error" },
    { "cut to pdf prints", "{'srcpath':'/d/a.dwg','outpath':'/o','outname':'b.pdf','cmd':'cut_dwg'}", "", 201, 201,
        "PrintToPdf getBoundRect error" },
    { "print without window", "{'srcpath':'/d/a.dwg','outpath':'/o','outname':'b.dwg','cmd':'print_to_pdf'}", "", 201,
        201, "PrintToPdf getBoundRect error" },
    { "cut without window", "{'srcpath':'/d/a.dwg','outpath':'/o','outname':'b.dwg','cmd':'cut_dwg'}", "", 211, 211,
        "CupDwg getBoundRect error" },
    // A window given as numbers is a window: the print goes on to ask for its paper.
    { "print with window as numbers",
        "{'srcpath':'/d/a.dwg','cmd':'print_to_pdf','bd_pt1_x':0,'bd_pt1_y':0,'bd_pt2_x':5,'bd_pt2_y':5}", "", 203, 203,
        "getPaperSize error" },
    { "print with equal x",
        "{'srcpath':'/d/a.dwg','cmd':'print_to_pdf','bd_pt1_x':'3','bd_pt1_y':'0','bd_pt2_x':'3','bd_pt2_y':'5'}", "",
        202, 202, "PrintToPdf pt1 pt2 error" },
    { "cut with equal y",
        "{'srcpath':'/d/a.dwg','cmd':'cut_dwg','bd_pt1_x':'0','bd_pt1_y':'5','bd_pt2_x':'3','bd_pt2_y':'5.00000001'}",
        "", 212, 212, "CupDwg pt1 pt2 error" },
    { "print without height",
        "{'srcpath':'/d/a.dwg','cmd':'print_to_pdf','bd_pt1_x':'0','bd_pt1_y':'0','bd_pt2_x':'5','bd_pt2_y':'5',"
        "'width':'800'}",
        "", 203, 203, "getPaperSize error" },
};

void PrintTo(const RouteCase& c, std::ostream* os)
{
    *os << c.name;
}

class Routing : public ::testing::TestWithParam<RouteCase> { };

TEST_P(Routing, ReachesItsOperationWithItsCodes)
{
    const RouteCase& c = GetParam();
    for (const bool succeed : { true, false }) {
        RecordingDwg dwg(succeed);
        DwgInstall install(&dwg);
        LogCapture log;
        const int code = succeed ? c.codeOnSuccess : c.codeOnFailure;
        const std::string line
            = "{\"code\":" + std::to_string(code) + ",\"message\":\"" + (code == 0 ? "true" : "false") + "\"}";
        EXPECT_EQ(runCommand({ c.command }), line) << succeed;
        const std::vector<std::string> expected
            = *c.call != '\0' ? std::vector<std::string> { c.call } : std::vector<std::string> {};
        EXPECT_EQ(dwg.calls, expected) << succeed;
        const std::string logged = log.finish();
        if (code != 0)
            EXPECT_TRUE(clitest::hasLogLine(logged, c.failureLog)) << logged;
        else
            EXPECT_EQ(logged.find("{error:"), std::string::npos) << logged;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Routing, ::testing::ValuesIn(kRoutes), [](const ::testing::TestParamInfo<RouteCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// The operations that read the source into the engine first, with a DWG interface that reads and
// then succeeds or fails in the operation itself, and with one whose reads fail.
TEST(Command, ReadingOperations)
{
    const std::string window = "'bd_pt1_x':'10','bd_pt1_y':'20','bd_pt2_x':'0','bd_pt2_y':'5',";
    const std::string print = "{'srcpath':'/d/a.dwg','outpath':'/o','outname':'b.pdf','cmd':'print_to_pdf'," + window
        + "'width':'800','height':'600','roate_angle':90}";
    // The same request with every number as a JSON number.
    const std::string printNumbers = "{'srcpath':'/d/a.dwg','outpath':'/o','outname':'b.pdf','cmd':'print_to_pdf',"
                                     "'bd_pt1_x':10,'bd_pt1_y':20,'bd_pt2_x':0,'bd_pt2_y':5.0,'width':800,'height':600,"
                                     "'roate_angle':90}";
    const std::string cut
        = "{'srcpath':'/d/a.dxf','outpath':'/o','outname':'b.dwg','cmd':'cut_dwg'," + window + "'roate_angle':90}";
    std::ostringstream standard;
    standard << "readDwgFile /d/a.dwg 0x" << std::hex << static_cast<unsigned>(Kcad::kReadContentStandard);
    struct Case {
        std::string command;
        bool succeed;
        std::vector<std::string> calls;
        int code;
        std::vector<std::string> log;
    };
    // Corners reach the records as given; the print takes "roate_angle", the cut rotation 0; the
    // paper goes height first.
    const Case cases[] = {
        { print, true,
            { "readDwgFile /d/a.dwg 0x301c2", "PrintPdf /o/b.pdf (10,20,0) (0,5,0) 600 800 90 database table" }, 0,
            {} },
        { printNumbers, true,
            { "readDwgFile /d/a.dwg 0x301c2", "PrintPdf /o/b.pdf (10,20,0) (0,5,0) 600 800 90 database table" }, 0,
            {} },
        { print, false, { "readDwgFile /d/a.dwg 0x301c2" }, 203, { "read file error", "/d/a.dwg" } },
        { cut, true, { "readDwgFile /d/a.dxf 0x301c2", "cutDwg 2 /o/b.dwg (10,20,0) (0,5,0) 0 database table" }, 0,
            {} },
        { cut, false, { "readDwgFile /d/a.dxf 0x301c2" }, 213, { "cut:read file error" } },
        // The plain conversion reads with its fixed content; a missing output folder fails the write.
        { "{'srcpath':'/d/a.dwg','outpath':'/no/such/folder'}", true, { standard.str() }, 2,
            { "write file error", "/no/such/folder/a.dwg.kvweb" } },
        { "{'srcpath':'/d/a.dwg','outpath':'/o'}", false, { standard.str() }, 1, { "read file error", "/d/a.dwg" } },
    };
    for (const Case& c : cases) {
        RecordingDwg dwg(c.succeed);
        DwgInstall install(&dwg);
        LogCapture log;
        const std::string line
            = "{\"code\":" + std::to_string(c.code) + ",\"message\":\"" + (c.code == 0 ? "true" : "false") + "\"}";
        EXPECT_EQ(runCommand({ c.command }), line) << c.command;
        EXPECT_EQ(dwg.calls, c.calls) << c.command;
        const std::string logged = log.finish();
        for (const std::string& text : c.log)
            EXPECT_TRUE(clitest::hasLogLine(logged, text)) << c.command << logged;
    }
}

TEST(Command, UnusableParametersPrintTheFixedText)
{
    for (const char* text : { "{}", "{\"srcpath\":\"\"}", "{\"srcpath\":\"2f6\",\"hexstring\":true}" }) {
        LogCapture log;
        const std::string out = runCommand({ text });
        EXPECT_EQ(out, "{\"code\":5,\"message\":false}") << text;
        EXPECT_EQ(out.size(), 26u);
        EXPECT_TRUE(clitest::hasLogLine(log.finish(), "cmd param error")) << text;
    }
}

TEST(Command, SplitArgumentsAreJoined)
{
    RecordingDwg dwg(true);
    DwgInstall install(&dwg);
    EXPECT_EQ(runCommand({ "{'srcpath':'/d/a.dwg',", "'outname':'b.dxf','outpath':'/o'}" }),
        "{\"code\":0,\"message\":\"true\"}");
    EXPECT_EQ(dwg.calls, std::vector<std::string> { "DwgDxfInterconvert /d/a.dwg /o/b.dxf" });
}

TEST(Command, AboutAndDebugBlock)
{
    RecordingDwg dwg(true);
    DwgInstall install(&dwg);
    const std::string about = runCommand({ "{'about':true,'srcpath':'/d/a.dwg','outname':'b.dxf'}" });
    EXPECT_EQ(about.rfind("{\"code\":0,\"version\":\"", 0), 0u) << about;
    EXPECT_NE(
        about.find("\"logpath\":\"/tmp/DiZodADA/\",\"path\":\"" + clitest::programFolder() + "\"}"), std::string::npos)
        << about;
    EXPECT_TRUE(dwg.calls.empty());

    const std::string debug = runCommand({ "{'isPrintDebugInfo':true,'srcpath':'/d/a.dwg','outname':'b.dxf'}" });
    const std::string block = "\nlog_path:/tmp/DiZodADA/\n";
    const size_t at = debug.find(block);
    ASSERT_NE(at, std::string::npos) << debug;
    EXPECT_EQ(debug.substr(at + block.size()), "{\"code\":0,\"message\":\"true\"}");
}

// "about" and a parameter error are answered from the parameters alone; a conversion starts the
// engine when nobody has (the program itself starts none).
TEST(Command, OnlyAConversionStartsTheEngine)
{
    Korvel::UnInitKorvel();
    ASSERT_FALSE(Korvel::IsKorvelStarted());
    EXPECT_EQ(runCommand({ "{'about':true}" }).rfind("{\"code\":0,\"version\":\"", 0), 0u);
    EXPECT_EQ(runCommand({ "{'outname':'b.dxf'}" }), "{\"code\":5,\"message\":false}");
    EXPECT_FALSE(Korvel::IsKorvelStarted());

    // A source that is not there: the conversion fails, with the engine started for it.
    EXPECT_EQ(runCommand({ "{'srcpath':'/nonexistent/a.dwg','outname':'b.dxf','outpath':'/nonexistent'}" })
                  .rfind("{\"code\":", 0),
        0u);
    EXPECT_TRUE(Korvel::IsKorvelStarted());
}

// Today's day log file.
std::string dayLogPath()
{
    const time_t now = std::time(nullptr);
    std::tm day {};
    ::localtime_r(&now, &day);
    return TabrekGetLogPath() + "tabrek_" + std::to_string(day.tm_year + 1900) + "_" + std::to_string(day.tm_mon + 1)
        + "_" + std::to_string(day.tm_mday) + ".log";
}

// The texts of the lines the day log holds from the thread pid after its first `from` bytes (other
// processes write to the same file, and process ids come round again).
std::vector<std::string> dayLogTextsOf(int pid, std::streamoff from)
{
    std::ifstream in(dayLogPath(), std::ios::binary);
    in.seekg(from);
    const std::string tid = ",tid:" + std::to_string(pid);
    std::vector<std::string> texts;
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(tid);
        const size_t end = line.find('}', at);
        if (at == std::string::npos || end == std::string::npos)
            continue;
        if (line.find_first_not_of(' ', at + tid.size()) == end)
            texts.push_back(line.substr(end + 1));
    }
    return texts;
}

std::streamoff dayLogSize()
{
    std::ifstream in(dayLogPath(), std::ios::binary | std::ios::ate);
    return in ? static_cast<std::streamoff>(in.tellg()) : 0;
}

// A job that starts no engine still leaves its lines in the day log before the program ends.
TEST(Program, JobsWithoutTheEngineWriteTheirDayLogLines)
{
    const struct {
        const char* command;
        const char* lastText;
    } cases[] = {
        { "{\"about\":true}", nullptr },
        { "{\"outname\":\"b.dxf\"}", "cmd param error" },
    };
    for (const auto& c : cases) {
        const std::streamoff before = dayLogSize();
        const clitest::ProgramRun run = clitest::runProgram({ c.command });
        ASSERT_EQ(run.status, 0) << c.command;
        const std::vector<std::string> texts = dayLogTextsOf(run.pid, before);
        ASSERT_GE(texts.size(), 3u) << c.command;
        EXPECT_EQ(texts[1], "DiZodADA start") << c.command;
        EXPECT_EQ(texts[2].rfind("kvconvert:", 0), 0u) << c.command;
        if (c.lastText != nullptr)
            EXPECT_EQ(texts.back(), c.lastText) << c.command;
        else
            EXPECT_EQ(texts.size(), 3u) << c.command;
    }
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program ends a conversion without stopping the engine: the output is whole (the bytes the same
// conversion writes in this process, nothing left beside it), and the day log still ends with the
// conversion's own line.
TEST(Program, AConversionEndsWithItsOutputAndDayLogWhole)
{
    const std::string sample
        = (std::filesystem::path(clitest::programFolder()) / KV_SAMPLE_DIR / "sample.dxf").lexically_normal();
    const struct {
        const char* name;
        std::string lastText;
    } cases[] = {
        { "a.kvweb", "conversion write %s: no failures" },
        { "a.dxf", "conversion convert " + sample + " to %s: no failures" },
    };
    for (const auto& c : cases) {
        const char* name = c.name;
        clitest::TempFolder program, here;
        const auto command = [&](const std::string& folder) {
            return "{\"srcpath\":\"" + sample + "\",\"outpath\":\"" + folder + "\",\"outname\":\"" + name + "\"}";
        };
        const std::streamoff before = dayLogSize();
        const clitest::ProgramRun run = clitest::runProgram({ command(program.path()) });
        ASSERT_EQ(run.status, 0) << name;
        EXPECT_EQ(run.out, "{\"code\":0,\"message\":\"true\"}") << name;
        const std::vector<std::string> texts = dayLogTextsOf(run.pid, before);
        ASSERT_FALSE(texts.empty()) << name;
        std::string last = c.lastText;
        last.replace(last.find("%s"), 2, program.path() + "/" + name);
        EXPECT_EQ(texts.back(), last) << name;
        const std::vector<std::filesystem::path> left(
            std::filesystem::directory_iterator(program.path()), std::filesystem::directory_iterator());
        ASSERT_EQ(left.size(), 1u) << name;
        EXPECT_EQ(left.front().filename(), name);

        ASSERT_EQ(runCommand({ command(here.path()) }), run.out) << name;
        const std::string written = fileBytes(program.path() + "/" + name);
        EXPECT_FALSE(written.empty()) << name;
        EXPECT_TRUE(written == fileBytes(here.path() + "/" + name)) << name;
    }
}

TEST(Command, PlainConversionOfAnUnreadableSource)
{
    LogCapture log;
    EXPECT_EQ(
        runCommand({ "{'srcpath':'/no/such/folder/a.kvweb','outpath':'/o'}" }), "{\"code\":1,\"message\":\"false\"}");
    EXPECT_NE(log.finish().find("}read file error\n{error:time:"), std::string::npos);
}

} // namespace
