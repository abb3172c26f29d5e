/*
 * Supports the command-line tests: it starts the engine for the test program, runs conversions,
 * and supplies temporary folders, corpus paths and request texts. runCommand calls the converter's
 * entry point inside the test process, while runProgram starts the built executable as a child and
 * collects its output and exit status. RecordingDwg stands in for the drawing service: it logs
 * most calls as one line of text and answers success or failure by one flag. DwgInstall puts such
 * a service in place for a scope.
 */
#include "CliTestSupport.h"

#include "app/cli/IKorvelImp.h"
#include "app/cli/mainimp.h"
#include "app/engine/Korvel.h"
#include "app/oda/IKvDwgImp.h"
#include "database/core/stuExportSVG.h"
#include "foundation/KvKernel.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <cctype>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace clitest {

namespace {

// The engine runs once for the whole test program, as in the converter.
class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override { Korvel::InitKorvel(new IKorvelImp()); }
    void TearDown() override { Korvel::UnInitKorvel(); }
};

// Initialised before main, so the environment is registered before the tests run. googletest takes
// ownership and deletes it; the pointer is kept only to have the call made.
[[maybe_unused]] ::testing::Environment* const g_environment
    = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

std::string makeTempFolder(const char* pattern)
{
    std::string name = (std::filesystem::temp_directory_path() / pattern).string();
    // mkdtemp writes the chosen name over the trailing X characters in place, hence the writable
    // string. A failure gives an empty name.
    if (::mkdtemp(name.data()) == nullptr)
        return std::string();
    return name;
}

std::string number(double value)
{
    // Stream formatting keeps up to six significant digits and drops trailing zeros: 210.0 becomes
    // "210", where std::to_string would give "210.000000". Expected texts in tests have to be
    // written this way.
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string point(const TbGePoint3d& p)
{
    return "(" + number(p.x) + "," + number(p.y) + "," + number(p.z) + ")";
}

} // namespace

int RecordingDwg::readDwgFile(void* /*database*/, const char* path, int /*mode*/, bool /*flag*/,
    const char* /*password*/, Kcad::ReadContent readContent,
    const std::function<KvStringA(const KvStringA&)>& /*mapName*/)
{
    std::ostringstream line;
    // Hexadecimal output applies to integers, so the enumeration is cast first; a value of 16 is
    // logged as 0x10.
    line << "readDwgFile " << path << " 0x" << std::hex << static_cast<unsigned int>(readContent);
    calls.push_back(line.str());
    // The calls that return an int use 0 for success, while those that return a bool use true.
    return m_succeed ? 0 : 3;
}

int RecordingDwg::saveAs(void* /*database*/, const char* path, const void* /*param*/, const char* /*ext*/,
    TbDb::TbDbDwgVersion /*version*/, TbDb::SaveType /*type*/)
{
    calls.push_back(std::string("saveAs ") + path);
    return m_succeed ? 0 : 3;
}

bool RecordingDwg::ImportDWF(void* /*database*/, const char* path, unsigned int* /*flags*/)
{
    calls.push_back(std::string("ImportDWF ") + path);
    return m_succeed;
}

int RecordingDwg::PrintPdf(stuPrintPdf* request)
{
    // Pointers are logged as present or absent, since their addresses would differ from run to
    // run. Height comes before width, as in the other PDF lines.
    calls.push_back("PrintPdf " + request->outputPath + " " + point(request->firstCorner) + " "
        + point(request->secondCorner) + " " + number(request->paperHeight) + " " + number(request->paperWidth) + " "
        + number(request->rotation) + (request->database != nullptr ? " database" : " no database")
        + (request->parameters != nullptr ? " table" : " no table"));
    return m_succeed ? 0 : -1;
}

int RecordingDwg::cutDwg(TbDbDatabase* database, stuClipData* clip)
{
    calls.push_back("cutDwg " + std::to_string(clip->type) + " " + clip->outputPath + " " + point(clip->firstCorner)
        + " " + point(clip->secondCorner) + " " + number(clip->rotation)
        + (database != nullptr ? " database" : " no database")
        + (clip->parameters != nullptr ? " table" : " no table"));
    return m_succeed ? 0 : -1;
}

bool RecordingDwg::ExportPdf(void* /*database*/, const char* path, const char* /*author*/, const char* /*keywords*/,
    const char* /*creator*/, const char* /*title*/, const char* /*producer*/, double paperHeight, double paperWidth,
    bool allLayouts, std::map<std::string, std::string>* /*parameters*/)
{
    calls.push_back(std::string("ExportPdf ") + path + " " + number(paperHeight) + " " + number(paperWidth)
        + (allLayouts ? " all" : " model"));
    return m_succeed;
}

bool RecordingDwg::DwgToPdf(const char* source, const char* output, const char* title, double paperHeight,
    double paperWidth, bool allLayouts, std::map<std::string, std::string>* parameters)
{
    // The quotes keep an empty title visible as '' in the line. Source, output and title must not
    // be null, because they are joined as C strings.
    calls.push_back(std::string("DwgToPdf ") + source + " " + output + " '" + title + "' " + number(paperHeight) + " "
        + number(paperWidth) + (allLayouts ? " all" : " model") + (parameters != nullptr ? " table" : " no table"));
    return m_succeed;
}

bool RecordingDwg::DwgDxfInterconvert(const char* source, const char* target)
{
    calls.push_back(std::string("DwgDxfInterconvert ") + source + " " + target);
    return m_succeed;
}

TbGeMatrix3d RecordingDwg::GetOCSToWCSMatrix(const TbGeVector3d& /*normal*/)
{
    // Not logged, and the normal is ignored: identity leaves coordinates unchanged.
    return TbGeMatrix3d::kIdentity;
}

bool RecordingDwg::ProcTzFile(const char* path, bool& /*result*/)
{
    // The result argument is left as the caller set it; only the return value follows the flag.
    calls.push_back(std::string("ProcTzFile ") + path);
    return m_succeed;
}

bool RecordingDwg::DwgToSVG(const Kv::stuExportSVG* request)
{
    calls.push_back("DwgToSVG " + request->srcPath + " " + request->outPath);
    return m_succeed;
}

DwgInstall::DwgInstall(IKvDwg* service)
{
    // The service must outlive this object, because only the destructor takes it out of use.
    IKvDwg::Init(service);
}

DwgInstall::~DwgInstall()
{
    // Puts back the built-in service, not whichever was installed before, so after a nested
    // install ends the outer one is no longer in force.
    IKvDwg::Init(&IKvDwgImp::s_instance);
}

std::string runCommand(const std::vector<std::string>& arguments)
{
    // Owns the characters that argv points to, so it must be complete before the first pointer is
    // taken; a later insertion could move the strings.
    std::vector<std::string> texts = { "kvconvert" };
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    // The closing null is not part of the count: one argument gives a count of 2 and three entries
    // in argv.
    argv.push_back(nullptr);
    ::testing::internal::CaptureStdout();
    // A non-zero result marks the test as failed but does not stop it, so the captured output is
    // still returned.
    EXPECT_EQ(mainimp(static_cast<int>(texts.size()), argv.data()), 0);
    return ::testing::internal::GetCapturedStdout();
}

ProgramRun runExecutable(std::vector<std::string> texts)
{
    // Returned with its default values when the file or the pipe cannot be made.
    ProgramRun run;
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    // Standard output through a pipe, standard error into a file read afterwards.
    char errName[] = "/tmp/kvclierrXXXXXX";
    // The name is removed right after opening. The file lives on until its last descriptor is
    // closed, so no path leaves it behind.
    const int errFile = ::mkstemp(errName);
    if (errFile < 0)
        return run;
    ::unlink(errName);
    int pipe[2];
    if (::pipe(pipe) != 0) {
        ::close(errFile);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errFile, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    pid_t pid = 0;
    // The first text must be a path to the executable, as posix_spawn does not search PATH. The
    // child inherits this process's environment.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0)
        run.pid = static_cast<int>(pid);
    ::close(pipe[1]);
    char buffer[4096];
    // Reading ends once all write ends are closed, which is why the parent has just closed its
    // own. Draining the pipe before waiting matters: a child with more output than the pipe holds
    // would otherwise block and never exit.
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        run.out.append(buffer, static_cast<size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    // Set only after a normal exit; a child ended by a signal leaves the default status.
    if (spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    ::lseek(errFile, 0, SEEK_SET);
    // The child wrote through a duplicate that shares this descriptor's offset, so the rewind
    // above is needed to start at the first byte.
    for (ssize_t n; (n = ::read(errFile, buffer, sizeof buffer)) > 0;)
        run.err.append(buffer, static_cast<size_t>(n));
    ::close(errFile);
    return run;
}

ProgramRun runProgram(const std::vector<std::string>& arguments)
{
    // Joined without a separator, so programFolder has to end in one.
    std::vector<std::string> texts = { programFolder() + "kvconvert" };
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    return runExecutable(std::move(texts));
}

TempFolder::TempFolder()
    : m_path(makeTempFolder("kvcliXXXXXX"))
{
}

TempFolder::~TempFolder()
{
    // The name is empty when the folder could not be made, and then there is nothing to remove.
    if (!m_path.empty())
        std::filesystem::remove_all(m_path);
}

std::string programFolder()
{
    return Kv::GetDllPath();
}

std::filesystem::path corpusFile(const std::string& relative)
{
    // A non-empty environment variable wins over the built-in folder, which is taken relative to
    // the program. An empty path is the answer both when no corpus is set and when the file is not
    // there.
    const char* env = std::getenv("KV_CORPUS_DIR");
    std::string root;
    if (env != nullptr && env[0] != '\0')
        root = env;
    else if (KV_CORPUS_DIR[0] != '\0')
        root = programFolder() + KV_CORPUS_DIR;
    if (root.empty())
        return std::filesystem::path();
    const std::filesystem::path path = std::filesystem::path(root) / relative;
    return std::filesystem::exists(path) ? path : std::filesystem::path();
}

std::string fileText(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes unchanged. A file that cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string testNameOf(const std::string& path)
{
    std::string name = path.empty() ? "NoCorpus" : path;
    for (char& c : name) {
        // Names of parameterised tests may hold only letters, digits and underscores, so
        // "dxf/a-1.dxf" becomes "dxf_a_1_dxf". The cast is needed because isalnum is undefined for
        // negative values.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

std::string conversionCommand(
    const std::filesystem::path& source, const std::string& outpath, const std::string& outname)
{
    // The texts go in without JSON escaping, so they must contain no quotes or backslashes. An
    // empty output name is left out altogether.
    std::string text = "{\"srcpath\":\"" + source.string() + "\",\"outpath\":\"" + outpath + "\"";
    if (!outname.empty())
        text += ",\"outname\":\"" + outname + "\"";
    return text + "}";
}

} // namespace clitest
