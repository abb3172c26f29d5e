#include "BridgeTestSupport.h"

#include "foundation/KernelData.h"
#include "foundation/KvIconv.h"
#include "foundation/KvKernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace bridgetest {

namespace {

std::string& executableFolder()
{
    static std::string folder;
    return folder;
}

std::string& programFolder()
{
    static std::string folder;
    return folder;
}

std::string makeTempFolder(const char* pattern)
{
    std::string name = (std::filesystem::temp_directory_path() / pattern).string();
    if (::mkdtemp(name.data()) == nullptr)
        return std::string();
    return name;
}

// Points the executable's folder of the kernel at a temporary folder before anything asks for the
// font folder (which is fixed by its first use), and loads the code-page tables from the build.
class BridgeEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        programFolder() = Kv::GetDllPath();
        KvIconv::setDataFilePath(programFolder() + "kviconv.data");
        KvIconv::Instance()->init(KvIconv::dataFilePath());
        const std::string folder = makeTempFolder("kvbridgeXXXXXX");
        ASSERT_FALSE(folder.empty());
        std::filesystem::create_directory(folder + "/fonts");
        executableFolder() = folder + "/";
        KernelData::Instance()->m_dllPath = executableFolder();
        ASSERT_EQ(std::string(Kv::GetShxFileDir()), executableFolder() + "fonts");
    }

    void TearDown() override
    {
        if (!executableFolder().empty())
            std::filesystem::remove_all(executableFolder());
    }
};

[[maybe_unused]] ::testing::Environment* const g_environment
    = ::testing::AddGlobalTestEnvironment(new BridgeEnvironment);

} // namespace

const std::string& ExecutableFolder()
{
    return executableFolder();
}

const std::string& ProgramFolder()
{
    return programFolder();
}

std::string CorpusFile(const char* name)
{
    const std::string corpus = KV_CORPUS_DIR;
    if (corpus.empty())
        return std::string();
    const std::string path = corpus + "/" + name;
    return std::filesystem::is_regular_file(path) ? path : std::string();
}

std::string MakeTempFolder(const char* pattern)
{
    return makeTempFolder(pattern);
}

int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

} // namespace bridgetest
