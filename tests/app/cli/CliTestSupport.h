#pragma once

#include "LogCapture.h"
#include "database/core/IKvDwg.h"

#include <filesystem>
#include <string>
#include <vector>

namespace clitest {

// A DWG interface that writes each call it receives as one line and answers every operation with
// success or failure alike (reading and saving: 0 or 3; printing and cutting: 0 or -1).
class RecordingDwg : public IKvDwg {
public:
    explicit RecordingDwg(bool succeed)
        : m_succeed(succeed)
    {
    }

    int readDwgFile(void* database, const char* path, int mode, bool flag, const char* password,
        Kcad::ReadContent readContent, const std::function<KvStringA(const KvStringA&)>& mapName) override;
    int saveAs(void* database, const char* path, const void* param, const char* ext, TbDb::TbDbDwgVersion version,
        TbDb::SaveType type) override;
    bool ImportDWF(void* database, const char* path, unsigned int* flags) override;
    int PrintPdf(stuPrintPdf* request) override;
    int cutDwg(TbDbDatabase* database, stuClipData* clip) override;
    bool ExportPdf(void* database, const char* path, const char* author, const char* keywords, const char* creator,
        const char* title, const char* producer, double paperHeight, double paperWidth, bool allLayouts,
        std::map<std::string, std::string>* parameters) override;
    bool DwgToPdf(const char* source, const char* output, const char* title, double paperHeight, double paperWidth,
        bool allLayouts, std::map<std::string, std::string>* parameters) override;
    bool DwgDxfInterconvert(const char* source, const char* target) override;
    TbGeMatrix3d GetOCSToWCSMatrix(const TbGeVector3d& normal) override;
    bool ProcTzFile(const char* path, bool& result) override;
    bool DwgToSVG(const Kv::stuExportSVG* request) override;

    std::vector<std::string> calls;

private:
    bool m_succeed;
};

// Installs a DWG interface for the life of the object, then the one the engine installed.
class DwgInstall {
public:
    explicit DwgInstall(IKvDwg* service);
    ~DwgInstall();
};

// Runs the converter's command (mainimp) in this process, where the engine runs, on the given
// arguments after the program name; answers what it wrote to standard output.
std::string runCommand(const std::vector<std::string>& arguments);

// What a run of a program printed on standard output and on standard error, its exit status and
// its process id (the thread id of its main thread in the day log's lines).
struct ProgramRun {
    std::string out;
    std::string err;
    int status = -1;
    int pid = 0;
};
// Runs the program named by the first text with the others as its arguments.
ProgramRun runExecutable(std::vector<std::string> texts);
// Runs the converter program kvconvert beside the test program.
ProgramRun runProgram(const std::vector<std::string>& arguments);

using kvtest::hasLogLine;
using kvtest::LogCapture;

// A new empty folder under the temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The folder of the test program and of kvconvert, ending with "/".
std::string programFolder();

// A drawing of the shared test drawings by its path inside them ($KV_CORPUS_DIR, else the folder
// the build found), or an empty path when it is not there.
std::filesystem::path corpusFile(const std::string& relative);

// The whole content of a file (empty when it cannot be read).
std::string fileText(const std::filesystem::path& path);

// The converter's arguments converting source into outpath, under outname when it is not empty.
std::string conversionCommand(
    const std::filesystem::path& source, const std::string& outpath, const std::string& outname);

// A parameterised test's name for a drawing's path: every character other than a letter or digit
// becomes '_'; an empty path (no shared drawings) is "NoCorpus".
std::string testNameOf(const std::string& path);

} // namespace clitest
