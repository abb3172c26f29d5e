// The converter program as a user runs it: one process, one answer on standard output, status 0.
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using clitest::runProgram;

TEST(Program, WithoutArgumentsPrintsTheVersionBlock)
{
    const clitest::ProgramRun run = runProgram({});
    EXPECT_EQ(run.status, 0);
    const std::string tail = "\nlog_path:/tmp/DiZodADA/\n";
    ASSERT_GT(run.out.size(), tail.size());
    EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
    EXPECT_EQ(run.out.find('\n'), run.out.size() - tail.size()) << run.out;
}

TEST(Program, AboutAnswersOnlyTheAboutLine)
{
    clitest::TempFolder folder;
    const std::string output = folder.path() + "/b.dxf";
    const clitest::ProgramRun run
        = runProgram({ "{\"about\":true,\"srcpath\":\"/d/a.dwg\",\"outname\":\"" + output + "\"}" });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("{\"code\":0,\"version\":\"", 0), 0u) << run.out;
    const std::string end = "\",\"logpath\":\"/tmp/DiZodADA/\",\"path\":\"" + clitest::programFolder() + "\"}";
    ASSERT_GT(run.out.size(), end.size());
    EXPECT_EQ(run.out.substr(run.out.size() - end.size()), end);
    EXPECT_FALSE(std::filesystem::exists(output));
}

// Every failure prints exactly one result line, exits with 0 and leaves nothing at the output path.
TEST(Program, FailuresAnswerOneLine)
{
    clitest::TempFolder folder;
    const std::string png = folder.path() + "/picture.png";
    std::ofstream(png) << "\x89PNG\r\n";
    const std::string random = folder.path() + "/random.dwg";
    std::ofstream(random) << "not a drawing at all, just some bytes";
    struct Case {
        std::string command;
        std::string line;
        std::string output;
    };
    // The output lies in the test's folder: {"outpath":<folder>,"outname":<name>}.
    const auto to = [&](const std::string& name) {
        return "\",\"outpath\":\"" + folder.path() + "\",\"outname\":\"" + name + "\"}";
    };
    const std::string code1 = "{\"code\":1,\"message\":\"false\"}";
    const Case cases[] = {
        { "{}", "{\"code\":5,\"message\":false}", "" },
        { "{\"srcpath\":\"\"}", "{\"code\":5,\"message\":false}", "" },
        { "{\"srcpath\":\"" + folder.path() + "/missing.dwg" + to("out"), code1, "out.kvweb" },
        { "{\"srcpath\":\"" + random + to("out"), code1, "out.kvweb" },
        { "{\"srcpath\":\"" + png + to("out"), code1, "out.kvweb" },
        { "{\"srcpath\":\"" + folder.path() + "/missing.dwg" + to("out.pdf"), "{\"code\":223,\"message\":\"false\"}",
            "out.pdf" },
        { "{\"srcpath\":\"" + folder.path() + "/missing.dxf" + to("no/such/folder/x.dwg"),
            "{\"code\":233,\"message\":\"false\"}", "no/such/folder/x.dwg" },
    };
    for (const Case& c : cases) {
        const clitest::ProgramRun run = runProgram({ c.command });
        EXPECT_EQ(run.status, 0) << c.command;
        EXPECT_EQ(run.out, c.line) << c.command;
        if (!c.output.empty()) {
            EXPECT_FALSE(std::filesystem::exists(folder.path() + "/" + c.output)) << c.command;
        }
    }
}

// A user who cannot write the day log's folder (it belongs to the user who first ran the
// converter) still gets the conversion and its result line, and is told once, on standard error,
// that there is no day log and why.
TEST(Program, AUserWhoCannotWriteTheLogFolderIsToldAndStillServed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to run as root to run the converter as another user";
    const std::string source = clitest::corpusFile("libredwg/2000/Line.dwg").string();
    if (source.empty())
        GTEST_SKIP() << "shared drawings not present";
    // The log folder exists and is root's, as after any run of the converter by root.
    const std::string logFolder = "/tmp/DiZodADA";
    ::mkdir(logFolder.c_str(), 0700);
    struct stat st { };
    ASSERT_EQ(::stat(logFolder.c_str(), &st), 0);
    ASSERT_EQ(st.st_uid, 0u);
    clitest::TempFolder folder;
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);

    int out[2];
    int err[2];
    ASSERT_EQ(::pipe(out), 0);
    ASSERT_EQ(::pipe(err), 0);
    std::string program = clitest::programFolder() + "kvconvert";
    std::string argument = clitest::conversionCommand(source, folder.path(), "out.kvweb");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(err[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(126);
        char* argv[] = { program.data(), argument.data(), nullptr };
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    const auto drain = [](int fd) {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        ::close(fd);
        return text;
    };
    const std::string answer = drain(out[0]);
    const std::string told = drain(err[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << told;
    EXPECT_EQ(answer, "{\"code\":0,\"message\":\"true\"}") << told;
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/out.kvweb"));
    const std::string notice = "kvconvert: no day log: " + logFolder + " belongs to another user (uid 0)\n";
    EXPECT_NE(told.find(notice), std::string::npos) << told;
    EXPECT_EQ(told.find("no day log"), told.rfind("no day log")) << "told once: " << told;
}

} // namespace

namespace {

// Hostile command texts end in a result line like any other: 200,000 nested brackets (split into
// arguments as a shell passes a long text) are no JSON and name no readable source; hexadecimal
// names that are none fall back to the default name.
TEST(Program, HostileCommandTextsAnswerOneLine)
{
    const std::vector<std::string> brackets(4, std::string(50000, '['));
    const clitest::ProgramRun deep = clitest::runProgram(brackets);
    EXPECT_EQ(deep.status, 0);
    EXPECT_EQ(deep.out, "{\"code\":1,\"message\":\"false\"}");

    clitest::TempFolder folder;
    const std::filesystem::path source
        = std::filesystem::path(clitest::programFolder()) / KV_SAMPLE_DIR / "sample.dxf";
    std::filesystem::copy_file(source, folder.path() + "/plan.dxf");
    const auto hex = [](const std::string& text) {
        static const char digits[] = "0123456789abcdef";
        std::string out;
        for (const unsigned char c : text) {
            out += digits[c >> 4];
            out += digits[c & 15];
        }
        return out;
    };
    // "h6.kvweb", a zero byte and ".dwg"; digits that are none; an odd count.
    for (const std::string& name : { hex(std::string("h6.kvweb\0.dwg", 13)), std::string("h5"), std::string("abc") }) {
        const clitest::ProgramRun run = clitest::runProgram({ "{\"srcpath\":\"" + hex(folder.path() + "/plan.dxf")
            + "\",\"outname\":\"" + name + "\",\"hexstring\":true}" });
        EXPECT_EQ(run.out, "{\"code\":0,\"message\":\"true\"}") << name;
        EXPECT_TRUE(std::filesystem::exists(folder.path() + "/plan.dxf.kvweb")) << name;
        EXPECT_FALSE(std::filesystem::exists(folder.path() + "/h6.kvweb")) << name;
        EXPECT_FALSE(std::filesystem::exists(folder.path() + "/h5")) << name;
        std::filesystem::remove(folder.path() + "/plan.dxf.kvweb");
    }
    // A source path that is none: the command is unusable.
    const clitest::ProgramRun none = clitest::runProgram({ "{\"srcpath\":\"2f6g\",\"hexstring\":true}" });
    EXPECT_EQ(none.out, "{\"code\":5,\"message\":false}");
}

} // namespace
