#include "tests/kit/render/RenderTestSupport.h"

#include "kit/db/ExDbCommandContext.h"
#include "kit/render/SvgExportModule.h"
#include "kit/runtime/ExStringIO.h"
#include "kit/runtime/OdEdCommand.h"
#include "kit/runtime/OdEdEmptyInput.h"
#include "kit/runtime/OdError.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace rendertest;

namespace {

// The module loaded for the scope: "svgout" is on the command stack meanwhile.
class LoadedSvgModule {
public:
    LoadedSvgModule()
        : m_module(SvgExportModule::createObject())
    {
        m_module->initApp();
    }
    ~LoadedSvgModule() { m_module->uninitApp(); }

private:
    OdSmartPtr<SvgExportModule> m_module;
};

// The thirteen answers with the file's path, the rest left at their defaults but the size.
std::vector<OdString> answers(const std::string& path)
{
    return { OdString(path.c_str(), CP_UTF_8), L"1", L"6", L"", L"./", L".png", L"sans-serif", L"0", L"768", L"1024",
        L"Yes", L"Yes", L"Default" };
}

void svgout(OdDbDatabase* db, const std::vector<OdString>& script)
{
    OdEdCommandContextPtr context = ExDbCommandContext::createObject(ExStringIO::create(script), db);
    odedRegCmds()->executeCommand(L"svgout", context);
}

} // namespace

TEST(SvgExport, SvgoutWritesTheDrawingUnderExactlyTheNameGiven)
{
    TestHost host;
    OdDbDatabasePtr db = readDrawing("libredwg/sample_2018.dxf", host);
    if (db.isNull())
        GTEST_SKIP() << "no shared drawings";
    LoadedSvgModule module;
    const std::filesystem::path folder = scratch() / "svg out";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "sample 2018.svg").string();
    svgout(db.get(), answers(path));
    ASSERT_TRUE(std::filesystem::exists(path));
    // Nothing else was left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);

    std::ifstream file(path);
    const std::string svg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(svg.find("width=\"1024"), std::string::npos);
    EXPECT_NE(svg.find("height=\"768"), std::string::npos);
    const std::string png = (scratch() / "svg.png").string();
    std::string ignored;
    ASSERT_EQ(run(tool("rsvg-convert") + " -o " + png + " '" + path + "'", ignored), 0);
    const Raster picture = readPng(png);
    EXPECT_EQ(picture.width, 1024);
    EXPECT_EQ(picture.height, 768);
    EXPECT_GT(picture.inkShare(), 0.0);
}

TEST(SvgExport, MissingAnswersAndUnwritableFilesThrow)
{
    TestHost host;
    OdDbDatabasePtr db = newDrawing(host);
    LoadedSvgModule module;
    const std::string path = (scratch() / "answers.svg").string();

    std::vector<OdString> few = answers(path);
    few.resize(5);
    EXPECT_THROW(svgout(db.get(), few), OdEdEmptyInput);
    EXPECT_FALSE(std::filesystem::exists(path));

    // A folder that does not exist: OdError, and nothing written.
    const std::string missing = (scratch() / "no such folder" / "x.svg").string();
    EXPECT_THROW(svgout(db.get(), answers(missing)), OdError);
    EXPECT_FALSE(std::filesystem::exists(scratch() / "no such folder"));

    // Answers out of range.
    std::vector<OdString> wrong = answers(path);
    wrong[12] = L"Sepia";
    EXPECT_THROW(svgout(db.get(), wrong), OdError);
    EXPECT_FALSE(std::filesystem::exists(path));

    // The script of a text, split at blanks: an empty drawing still gives a whole picture.
    svgout(db.get(), { OdString(path.c_str(), CP_UTF_8), L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"" });
    EXPECT_TRUE(std::filesystem::exists(path));

    // Once the module is unloaded the command is gone.
}

TEST(SvgExport, TheCommandLeavesWithItsModule)
{
    TestHost host;
    OdDbDatabasePtr db = newDrawing(host);
    {
        LoadedSvgModule module;
        EXPECT_FALSE(odedRegCmds()->lookupCmd(L"SVGOUT").isNull());
    }
    EXPECT_TRUE(odedRegCmds()->lookupCmd(L"svgout").isNull());
    try {
        svgout(db.get(), answers("x.svg"));
        ADD_FAILURE() << "an unknown command ran";
    } catch (const OdError& error) {
        EXPECT_EQ(error.code(), eKeyNotFound);
    }
}
