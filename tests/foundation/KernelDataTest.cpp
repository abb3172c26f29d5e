#include "foundation/KernelData.h"
#include "TestTempDir.h"
#include "foundation/Kv3dBase.h"
#include "foundation/KvKernel.h"
#include "foundation/KvTempSet3dVariablerStatus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Points the kernel at a link of our own for one scope and restores the executable folder after.
class ExecutableLinkScope {
public:
    explicit ExecutableLinkScope(std::string link)
        : m_link(std::move(link))
        , m_savedLink(KernelData::s_pExecutableLink)
        , m_savedFolder(KernelData::Instance()->m_dllPath)
    {
        KernelData::s_pExecutableLink = m_link.c_str();
        KernelData::Instance()->m_dllPath.clear();
    }
    ~ExecutableLinkScope()
    {
        KernelData::s_pExecutableLink = m_savedLink;
        KernelData::Instance()->m_dllPath = m_savedFolder;
    }

private:
    std::string m_link;
    const char* m_savedLink;
    std::string m_savedFolder;
};

std::string currentFolder()
{
    return std::filesystem::current_path().string() + "/";
}

} // namespace

TEST(KernelData, FreshRecordHoldsTheDefaults)
{
    KernelData data;
    EXPECT_EQ(data.m_pActiveDoc, nullptr);
    EXPECT_EQ(data.m_defBkColor, 0u);
    EXPECT_EQ(data.m_arcDisplayDensity, 0.0);
    EXPECT_EQ(data.m_pShxFilesManage, nullptr);
    EXPECT_EQ(data.m_pTrueTypeFontManager, nullptr);
    EXPECT_FALSE(data.m_isWebgl2);
    EXPECT_EQ(data.m_runEnvSet, 0);
    EXPECT_EQ(data.m_shxTextLineLimit, 60000);
    EXPECT_EQ(data.m_dashWidePolylineLimit, 100000);
    EXPECT_EQ(data.m_widePolylineLineLimit, 100000);
    EXPECT_EQ(data.m_trueTypeTextLimit, 100000);
    EXPECT_EQ(data.m_shxTextLineCount + data.m_dashWidePolylineCount + data.m_widePolylineLineCount
            + data.m_trueTypeTextCount,
        0);
    EXPECT_FALSE(data.m_isCounting);
    EXPECT_EQ(data.m_lineVboCount, 0);
    EXPECT_EQ(data.m_testCount, 0);
    EXPECT_EQ(data.m_fontFilePath, "fonts");
    EXPECT_EQ(data.m_defaultTrueTypeFontFile, "syadobe.otf");
    EXPECT_EQ(data.m_loadResultCount, 0);
    EXPECT_EQ(data.m_blockInstanceViewScale, 1.0);
    EXPECT_FALSE(data.m_isRegenBlockInstance);
    EXPECT_FALSE(data.m_webUseUtf8);
    EXPECT_EQ(data.m_defaultDwgVersion, 33);
    EXPECT_FALSE(data.m_testLogStatus);
    EXPECT_TRUE(data.m_dllPath.empty());

    // The run environment becomes 1 on first reading; a stored value is answered as it is.
    EXPECT_EQ(data.m_runEnv, 0);
    EXPECT_EQ(data.getRunEnv(), 1);
    data.m_runEnv = 7;
    EXPECT_EQ(data.getRunEnv(), 7);

    EXPECT_EQ(s_pKernelData, KernelData::Instance());
}

TEST(KernelData, AccessorsReachTheRecord)
{
    KernelData* data = KernelData::Instance();
    const double density = data->m_arcDisplayDensity;
    const std::string font = data->m_defaultTrueTypeFontFile;

    Kv::SetArcDisplayDensity(-5);
    EXPECT_EQ(data->m_arcDisplayDensity, 0.0);
    Kv::SetArcDisplayDensity(2.5);
    EXPECT_EQ(data->m_arcDisplayDensity, 2.5);

    Kv::setDefaultTrueTypeFontFile("other.ttf");
    EXPECT_EQ(&Kv::getDefaultTrueTypeFontFile(), &data->m_defaultTrueTypeFontFile);
    EXPECT_EQ(Kv::getDefaultTrueTypeFontFile(), "other.ttf");
    Kv::setDefaultTrueTypeFontFile(nullptr);
    EXPECT_EQ(Kv::getDefaultTrueTypeFontFile(), "");

    Kv::SetDefBkColor(0x112233);
    EXPECT_EQ(Kv::GetDefBkColor(), 0x112233u);
    Kv::SetDefBkColor(0);

    const char* text = "text";
    EXPECT_EQ(Kv::GetLanguageString("key", text), text);
    EXPECT_EQ(Kv::GetLanguageString(nullptr, text), text);

    data->m_arcDisplayDensity = density;
    data->m_defaultTrueTypeFontFile = font;
}

TEST(KernelData, ExecutableFolderFromTheLink)
{
    TestTempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string cwd = currentFolder();
    const struct {
        const char* target; // null: no link at all
        std::string folder;
    } cases[] = {
        { "/opt/app/bin/engine", "/opt/app/bin/" }, { "/engine", "/" }, { "/opt//engine", "/opt//" },
        { "engine", cwd }, // no "/": the working folder
        { nullptr, cwd }, // unreadable link: the working folder
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string link = dir.file("exe" + std::to_string(n++));
        if (c.target != nullptr) {
            ASSERT_EQ(::symlink(c.target, link.c_str()), 0);
        }
        ExecutableLinkScope scope(link);
        EXPECT_STREQ(Kv::GetDllPath(), c.folder.c_str()) << (c.target ? c.target : "(none)");
        // Computed once: a changed link does not move it.
        KernelData::s_pExecutableLink = "/nonexistent/link";
        EXPECT_STREQ(Kv::GetDllPath(), c.folder.c_str());
    }
}

TEST(KernelData, ExecutablePathIntoCallerBuffers)
{
    TestTempDir dir;
    const std::string link = dir.file("exe");
    ASSERT_EQ(::symlink("/opt/app/bin/engine", link.c_str()), 0);
    ExecutableLinkScope scope(link);

    char folder[64];
    char name[64];
    EXPECT_EQ(get_executable_path(folder, name, sizeof folder), 13);
    EXPECT_STREQ(folder, "/opt/app/bin/");
    EXPECT_STREQ(name, "engine");
    // Neither part may run past a buffer of the given size (the zero included).
    EXPECT_EQ(get_executable_path(folder, name, 14), 13);
    EXPECT_EQ(get_executable_path(folder, name, 13), -1);
    EXPECT_EQ(get_executable_path(nullptr, name, sizeof name), -1);

    const std::string longName = dir.file("long");
    ASSERT_EQ(::symlink("/a/engine-with-a-long-name", longName.c_str()), 0);
    KernelData::s_pExecutableLink = longName.c_str();
    EXPECT_EQ(get_executable_path(folder, name, 10), -1);
    EXPECT_EQ(get_executable_path(folder, name, 30), 3);
    EXPECT_STREQ(name, "engine-with-a-long-name");

    const std::string missing = dir.file("missing");
    KernelData::s_pExecutableLink = missing.c_str();
    EXPECT_EQ(get_executable_path(folder, name, sizeof folder), -1);
}

namespace {

// The font folder is fixed by the first Kv::GetShxFileDir of a process, so each case runs in a new
// process. fontFolder, when given, is set before that first call; "other" is set after it.
int shxFolderInNewProcess(const char* fontFolder, const char* expected)
{
    std::string failure;
    {
        TestTempDir dir;
        const std::string link = dir.file("engine-link");
        if (::symlink("/opt/app/bin/engine", link.c_str()) != 0)
            return 2;
        KernelData::s_pExecutableLink = link.c_str();
        KernelData::Instance()->m_dllPath.clear();
        if (fontFolder != nullptr)
            Kv::setFontFilePath(fontFolder);
        const std::string first = Kv::GetShxFileDir();
        Kv::setFontFilePath("other");
        const std::string second = Kv::GetShxFileDir();
        if (first != expected || second != expected || std::strcmp(Kv::GetDllPath(), "/opt/app/bin/") != 0)
            failure = first + " | " + second + " | " + Kv::GetDllPath();
    }
    if (!failure.empty())
        std::fprintf(stderr, "%s\n", failure.c_str());
    return failure.empty() ? 0 : 1;
}

} // namespace

TEST(KernelDataProcess, ShxFolderIsFixedByTheFirstCall)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(shxFolderInNewProcess(nullptr, "/opt/app/bin/fonts")), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(shxFolderInNewProcess("myfonts", "/opt/app/bin/myfonts")), testing::ExitedWithCode(0), "");
}

namespace {

class Provider : public Kv3d::Kv3dBase {
public:
    explicit Provider(bool is3d)
        : m_is3d(is3d)
    {
    }
    bool is3dMode() const override { return m_is3d; }
    const char* getViewDataJsonParam(void*, bool) override { return "{}"; }

private:
    bool m_is3d;
};

} // namespace

TEST(Kv3d, GuardSetsTheModeFromTheProviderAndRestoresIt)
{
    Provider flat(false);
    Provider deep(true);
    const struct {
        Kv3d::Kv3dBase* provider;
        bool before;
        bool inside;
    } cases[] = {
        { &deep, false, true },
        { &flat, true, false },
        { nullptr, true, false }, // nothing registered: 3D is off
        { &deep, true, true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Kv3d::Kv3dBase::init(c.provider), c.provider);
        Kv3d::set3D(c.before);
        Kv3d::_kv_iStaticAddOpt = c.before ? 2 : 1;
        {
            Kv3d::KvTempSet3dVariablerStatus guard;
            EXPECT_EQ(Kv3d::_kv_is3D, c.inside);
            EXPECT_EQ(Kv3d::_kv_iStaticAddOpt, c.inside ? 2 : 1);
        }
        EXPECT_EQ(Kv3d::_kv_is3D, c.before);
        EXPECT_EQ(Kv3d::_kv_iStaticAddOpt, c.before ? 2 : 1);
    }
    Kv3d::Kv3dBase::init(nullptr);
    Kv3d::set3D(false);
    Kv3d::_kv_iStaticAddOpt = 1;
}
