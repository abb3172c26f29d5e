// The converter program end to end on real drawings: drawings to web drawings and back, a DXF to a
// DWG, and damaged input or unusable output folders answered with one line and no file.
#include "CliTestSupport.h"

#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDimension.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/runtime/ExHostAppServices.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using clitest::conversionCommand;
using clitest::corpusFile;

const std::string kSucceeded = "{\"code\":0,\"message\":\"true\"}";

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The handles of the model space's entities of a drawing the kit reads directly.
std::set<std::string> modelSpaceHandles(const fs::path& path)
{
    std::set<std::string> handles;
    OdStaticRxObject<ExHostAppServices> services;
    try {
        OdDbDatabasePtr db = services.readFile(OdString(path.string().c_str(), CP_UTF_8));
        if (db.isNull())
            return handles;
        OdDbBlockTableRecordPtr modelSpace = db->getModelSpaceId().safeOpenObject();
        for (OdDbObjectIteratorPtr it = modelSpace->newIterator(); !it->done(); it->step()) {
            const OdString handle = it->objectId().getHandle().ascii();
            handles.insert(std::string(handle.c_str(), handle.c_str() + handle.getLength()));
        }
    } catch (const OdError& e) {
        ADD_FAILURE() << path << ": OdError " << e.code();
    }
    return handles;
}

// What ./run.sh runs when it is given nothing: the bundled sample into a web drawing, which turns back
// into a DXF holding the sample's entities.
TEST(EndToEnd, BundledSampleThereAndBack)
{
    clitest::TempFolder folder;
    const fs::path sample = fs::path(clitest::programFolder()) / KV_SAMPLE_DIR / "sample.dxf";
    const clitest::ProgramRun run = clitest::runProgram({ conversionCommand(sample, folder.path(), "") });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, kSucceeded);
    const fs::path web = fs::path(folder.path()) / "sample.dxf.kvweb";
    ASSERT_TRUE(fs::exists(web));

    EXPECT_EQ(clitest::runProgram({ conversionCommand(web, folder.path(), "back.dxf") }).out, kSucceeded);
    const fs::path back = fs::path(folder.path()) / "back.dxf";
    const std::set<std::string> expected = { "30", "31", "32", "33", "34", "35" };
    EXPECT_EQ(modelSpaceHandles(back), expected);
}

// Shared drawings to web drawings, and each web drawing to a DXF with the handles of the source.
// Whether every entity of the drawing is of a kind the conversion carries both ways; the AC1009
// drawing also holds dimensions and a shape, which the web drawing does not keep (its polyface
// meshes and 3D faces come back as inserts of anonymous blocks), so there the handles that come back
// must be the source's but may be fewer.
struct Drawing {
    const char* name;
    bool complete;
};

class ThroughWebDrawing : public ::testing::TestWithParam<Drawing> { };

TEST_P(ThroughWebDrawing, KeepsTheHandles)
{
    const auto [name, complete] = GetParam();
    const fs::path source = corpusFile(name);
    if (source.empty())
        GTEST_SKIP() << "shared drawings not present";
    clitest::TempFolder folder;
    const clitest::ProgramRun run = clitest::runProgram({ conversionCommand(source, folder.path(), "web") });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, kSucceeded);
    const fs::path web = fs::path(folder.path()) / "web.kvweb";
    ASSERT_TRUE(fs::exists(web));

    EXPECT_EQ(clitest::runProgram({ conversionCommand(web, folder.path(), "back.dxf") }).out, kSucceeded);
    const fs::path back = fs::path(folder.path()) / "back.dxf";
    ASSERT_TRUE(fs::exists(back));
    const std::set<std::string> handles = modelSpaceHandles(back);
    const std::set<std::string> expected = modelSpaceHandles(source);
    if (complete) {
        EXPECT_EQ(handles, expected);
    } else {
        EXPECT_FALSE(handles.empty());
        for (const std::string& handle : handles)
            EXPECT_EQ(expected.count(handle), 1u) << handle;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, ThroughWebDrawing,
    ::testing::Values(Drawing { "libredwg/sample_2000.dxf", true }, Drawing { "libredwg/sample_2018.dwg", true },
        Drawing { "libredwg/2000/Line.dwg", true }, Drawing { "acadsharp/sample_AC1009_binary.dxf", false },
        Drawing { "acadsharp/empty.dwg", true }));

// The dimensions of a drawing's model space by handle, with the class and the text position of
// each, as the kit reads the drawing directly.
std::map<std::string, std::string> modelSpaceDimensions(const fs::path& path)
{
    std::map<std::string, std::string> dimensions;
    OdStaticRxObject<ExHostAppServices> services;
    try {
        OdDbDatabasePtr db = services.readFile(OdString(path.string().c_str(), CP_UTF_8));
        OdDbBlockTableRecordPtr modelSpace = db->getModelSpaceId().safeOpenObject();
        for (OdDbObjectIteratorPtr it = modelSpace->newIterator(); !it->done(); it->step()) {
            OdDbEntityPtr entity = it->entity();
            if (!entity->isKindOf(OdDbDimension::desc()))
                continue;
            const OdDbDimension& dimension = static_cast<const OdDbDimension&>(*entity);
            const OdString handle = it->objectId().getHandle().ascii();
            const OdString name = entity->isA()->name();
            char position[96];
            std::snprintf(position, sizeof(position), " %.4f %.4f %d", dimension.textPosition().x,
                dimension.textPosition().y, dimension.dimBlockId().isNull() ? 0 : 1);
            dimensions[std::string(handle.c_str(), handle.c_str() + handle.getLength())]
                = std::string(name.c_str(), name.c_str() + name.getLength()) + position;
        }
    } catch (const OdError& e) {
        ADD_FAILURE() << path << ": OdError " << e.code();
    }
    return dimensions;
}

// Drawings with dimensions to web drawings and back to DXF: every dimension returns under its
// handle, of its kind, at its text position and with a block.
class DimensionsThroughWebDrawing : public ::testing::TestWithParam<const char*> { };

TEST_P(DimensionsThroughWebDrawing, KeepsEveryDimension)
{
    const fs::path source = corpusFile(GetParam());
    if (source.empty())
        GTEST_SKIP() << "shared drawings not present";
    clitest::TempFolder folder;
    EXPECT_EQ(clitest::runProgram({ conversionCommand(source, folder.path(), "web") }).out, kSucceeded);
    const fs::path web = fs::path(folder.path()) / "web.kvweb";
    EXPECT_EQ(clitest::runProgram({ conversionCommand(web, folder.path(), "back.dxf") }).out, kSucceeded);
    const std::map<std::string, std::string> expected = modelSpaceDimensions(source);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(modelSpaceDimensions(fs::path(folder.path()) / "back.dxf"), expected);
}

INSTANTIATE_TEST_SUITE_P(Corpus, DimensionsThroughWebDrawing,
    ::testing::Values("libredwg/2000/entities-2d.dxf", "acadsharp/sample_AC1009_ascii.dxf"));

// The handles named for two of the drawings, so that an empty read on both sides cannot pass.
TEST(EndToEnd, DirectReadsOfTheCorpus)
{
    const fs::path sample = corpusFile("libredwg/sample_2000.dxf");
    const fs::path line = corpusFile("libredwg/2000/Line.dwg");
    if (sample.empty() || line.empty())
        GTEST_SKIP() << "shared drawings not present";
    const std::set<std::string> expected = { "8D", "8E", "8F", "90", "91", "92" };
    EXPECT_EQ(modelSpaceHandles(sample), expected);
    EXPECT_EQ(modelSpaceHandles(line), std::set<std::string> { "1CA" });
}

TEST(EndToEnd, DxfToDwg)
{
    const fs::path source = corpusFile("libredwg/sample_2000.dxf");
    if (source.empty())
        GTEST_SKIP() << "shared drawings not present";
    clitest::TempFolder folder;
    EXPECT_EQ(clitest::runProgram({ conversionCommand(source, folder.path(), "x.dwg") }).out, kSucceeded);
    const fs::path target = fs::path(folder.path()) / "x.dwg";
    EXPECT_EQ(fileText(target).substr(0, 6), "AC1015");
    EXPECT_EQ(modelSpaceHandles(target), modelSpaceHandles(source));
}

// Damaged drawings and unusable output folders: one line, status 0, and nothing written or replaced.
TEST(EndToEnd, BadInputLeavesNoFile)
{
    const fs::path corpus = corpusFile("libredwg/sample_2000.dxf");
    if (corpus.empty())
        GTEST_SKIP() << "shared drawings not present";
    clitest::TempFolder folder;
    const std::string dxf = fileText(corpus);
    const fs::path truncated = fs::path(folder.path()) / "truncated.dxf";
    std::ofstream(truncated, std::ios::binary) << dxf.substr(0, dxf.size() / 3);
    const std::string code1 = "{\"code\":1,\"message\":\"false\"}";
    const std::string code2 = "{\"code\":2,\"message\":\"false\"}";

    clitest::ProgramRun run = clitest::runProgram({ conversionCommand(truncated, folder.path(), "t") });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, code1);
    EXPECT_FALSE(fs::exists(fs::path(folder.path()) / "t.kvweb"));

    const std::string missing = folder.path() + "/no/such/folder";
    EXPECT_EQ(clitest::runProgram({ conversionCommand(corpus, missing, "w") }).out, code2);
    EXPECT_FALSE(fs::exists(missing));

    // A damaged DXF converted onto an existing DWG leaves the DWG as it was.
    const fs::path existing = fs::path(folder.path()) / "x.dwg";
    const std::string before = "AC1015 an earlier drawing";
    std::ofstream(existing, std::ios::binary) << before;
    EXPECT_EQ(clitest::runProgram({ conversionCommand(truncated, folder.path(), "x.dwg") }).out,
        "{\"code\":233,\"message\":\"false\"}");
    EXPECT_EQ(fileText(existing), before);
}

TEST(EndToEnd, ReadOnlyOutputFolder)
{
    const fs::path corpus = corpusFile("libredwg/sample_2000.dxf");
    if (corpus.empty())
        GTEST_SKIP() << "shared drawings not present";
    if (::geteuid() == 0)
        GTEST_SKIP() << "a read-only folder does not stop the superuser";
    clitest::TempFolder folder;
    const std::string code2 = "{\"code\":2,\"message\":\"false\"}";
    const fs::path readOnly = fs::path(folder.path()) / "read-only";
    fs::create_directory(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(clitest::runProgram({ conversionCommand(corpus, readOnly.string(), "w") }).out, code2);
    EXPECT_FALSE(fs::exists(readOnly / "w.kvweb"));
    fs::permissions(readOnly, fs::perms::owner_all);
}

} // namespace
