// The web conversion batch of an embedding caller, and the conversion of a drawing's external
// references alongside it.
#include "CliTestSupport.h"

#include "app/cli/CKvWebFunction.h"
#include "app/cli/CRecursiveConvertExternalReference.h"
#include "app/cli/ImpConverParam.h"
#include "app/engine/Korvel.h"
#include "app/oda/KvDwgInit.h"
#include "app/oda/KvWriteOpt.h"
#include "app/oda/MyServices.h"
#include "database/core/KcadErrorStatus.h"
#include "database/core/TbDbDatabase.h"
#include "fileformat/KvFileOpt.h"
#include "foundation/KvFileMd5Manager.h"
#include "foundation/KvInIData.h"
#include "foundation/KvKernel.h"
#include "foundation/KvSingleton.h"
#include "foundation/KvT.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbXRefManExt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using clitest::hasLogLine;
using clitest::LogCapture;
using clitest::TempFolder;

const char* const kMd5 = "0123456789abcdef0123456789abcdef";

// The bundled sample drawing, relative to the programs' folder.
std::string relativeSample()
{
    return KV_SAMPLE_DIR "/sample.dxf";
}

std::string sample()
{
    return clitest::programFolder() + relativeSample();
}

// Writes a drawing (DXF or DWG by the extension) whose external-reference blocks refer to the paths
// given.
void writeDrawing(const std::string& path, const std::vector<std::string>& references)
{
    OdDbDatabasePtr database = KvDwgInit::Services()->createDatabase(true, OdDb::kEnglish);
    int n = 0;
    for (const std::string& reference : references) {
        const std::string name = "X" + std::to_string(++n);
        OdDbXRefManExt::addNewXRefDefBlock(
            database, OdString(reference.c_str(), CP_UTF_8), OdString(name.c_str(), CP_UTF_8), false);
    }
    KvWriteOpt writer;
    ASSERT_TRUE(writer.DoSave(database, path.c_str(), nullptr, TbDb::TbDbDwgVersion(23), false)) << path;
}

std::unique_ptr<TbDbDatabase> readDrawing(const std::string& path)
{
    auto database = std::make_unique<TbDbDatabase>(true, false);
    EXPECT_EQ(database->readDwgFile(path.c_str(), 64, false, nullptr, Kcad::kReadContentDefault, {}), 0) << path;
    return database;
}

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// The settings a test changes, put back afterwards; every run starts from fresh parameters and an
// empty MD5 cache.
class WebFunction : public ::testing::Test {
protected:
    void SetUp() override { KvSingleton<KvFileMd5Manager>::getInstance()->clear(); }

    void TearDown() override
    {
        KvInIData* settings = KvSingleton<KvInIData>::getInstance();
        settings->zuzarufile_ext_name = m_extension;
        settings->create_preloading_data = m_preloading;
        Kv::setTestLogStatus(false);
        KvSingleton<KvFileMd5Manager>::getInstance()->clear();
        ImpConverParam::getInstance()->Init("{}");
    }

    // Runs the batch on source with the command-line parameters of json; the engine object it made
    // is freed afterwards.
    static std::unique_ptr<CKvWebFunction> run(const std::string& source, const std::string& json)
    {
        ImpConverParam::getInstance()->Init(json.c_str());
        auto function = std::make_unique<CKvWebFunction>(source.c_str());
        function->Do();
        Korvel::FreeKorvel(function->object());
        return function;
    }

    TempFolder folder;

private:
    std::string m_extension = KvSingleton<KvInIData>::getInstance()->zuzarufile_ext_name;
    bool m_preloading = KvSingleton<KvInIData>::getInstance()->create_preloading_data;
};

std::string windowJson(const std::string& folder, const std::string& name, const char* extra = "")
{
    return "{'outpath':'" + folder + "','outname':'" + name
        + "','cmd':'cut_dwg','bd_pt1_x':'0','bd_pt1_y':'0','bd_pt2_x':'100','bd_pt2_y':'100'" + extra + "}";
}

TEST_F(WebFunction, RoutesCutsExportsAndTzProcessing)
{
    const std::string source = clitest::corpusFile("libredwg/sample_2000.dxf").string();
    if (source.empty())
        GTEST_SKIP() << "the shared drawings are absent";
    const std::string& out = folder.path();

    // A cut into a web drawing goes through a cut drawing beside it, which stays.
    auto function = run(source, windowJson(out, "w.kvweb"));
    EXPECT_EQ(function->code(), 0) << function->message();
    EXPECT_EQ(function->targetType(), KvT::kFileWeb);
    EXPECT_EQ(KvT::ReadTextFile(out + "/w.kvweb.cut.dwg").substr(0, 6), "AC1015");
    TbDbDatabase web;
    EXPECT_EQ(KvFileOpt::readFile((out + "/w.kvweb").c_str(), &web, nullptr), 0);

    // A DWG target takes the cut directly.
    function = run(source, windowJson(out, "c.dwg"));
    EXPECT_EQ(function->code(), 0);
    EXPECT_TRUE(fs::exists(out + "/c.dwg"));
    EXPECT_FALSE(fs::exists(out + "/c.dwg.cut.dwg"));

    // An SVG target is exported, not written as a web drawing under that name.
    function = run(source, "{'outpath':'" + out + "','outname':'s.svg'}");
    EXPECT_EQ(function->code(), 0);
    EXPECT_NE(KvT::ReadTextFile(out + "/s.svg").find("<svg"), std::string::npos);

    // The tz processing converts nothing, whatever the target; a drawing without tz entities gets no
    // tz drawing beside it and fails with 60. It runs on a copy: the tz drawing goes beside the source.
    TempFolder tz;
    fs::copy_file(source, tz.path() + "/d.dxf");
    function = run(tz.path() + "/d.dxf", "{'outpath':'" + tz.path() + "','outname':'t.kvweb','proc_tz_file':true}");
    EXPECT_EQ(function->code(), 60);
    EXPECT_EQ(filesIn(tz.path()), std::vector<std::string> { "d.dxf" });
}

TEST_F(WebFunction, FailuresLeaveTheirCodeAndMessage)
{
    // A failed SVG export is a failure of the batch, not a success.
    auto function = run(sample(), "{'outpath':'" + folder.path() + "/missing','outname':'s.svg'}");
    EXPECT_EQ(function->code(), 276);
    EXPECT_EQ(function->message(), "dwg to svg error");

    LogCapture log;
    function = run(folder.path() + "/none.dxf", "{'outpath':'" + folder.path() + "'}");
    EXPECT_EQ(function->code(), 1);
    EXPECT_EQ(function->message(), "read file error");
    function = run(sample(), "{'outpath':'" + folder.path() + "/missing','outname':'w.kvweb'}");
    EXPECT_EQ(function->code(), 2);
    EXPECT_EQ(function->message(), "write file error");
    const std::string text = log.finish();
    EXPECT_TRUE(hasLogLine(text, "read file error"));
    EXPECT_TRUE(hasLogLine(text, folder.path() + "/none.dxf"));
    EXPECT_TRUE(hasLogLine(text, "write file error"));
    EXPECT_TRUE(hasLogLine(text, folder.path() + "/missing/w.kvweb"));
}

// The batch writes where the request says, never over its source nor a file it may not write: the
// road's write-failure code, and nothing written.
TEST_F(WebFunction, RefusedTargetsWriteNothing)
{
    const std::string& out = folder.path();
    const std::string source = out + "/plan.dxf";
    fs::copy_file(sample(), source);
    std::ofstream(out + "/ro.kvweb.cut.dwg") << "keep";
    fs::permissions(out + "/ro.kvweb.cut.dwg", fs::perms::owner_read);
    const struct {
        std::string json;
        int code;
    } cases[] = {
        { "{'outpath':'" + out + "','outname':'../x.kvweb'}", 2 },
        { "{'outpath':'" + out + "','outname':'plan.dxf'}", 233 },
        { "{'outpath':'" + out + "','outname':'C:plan.svg'}", 276 },
        { windowJson(out, "ro.kvweb"), 213 },
    };
    for (const auto& c : cases) {
        LogCapture log;
        auto function = run(source, c.json);
        EXPECT_EQ(function->code(), c.code) << c.json;
        EXPECT_NE(kvtest::lineWith(log.finish(), "write refused: "), "") << c.json;
        EXPECT_EQ(filesIn(out), (std::vector<std::string> { "plan.dxf", "ro.kvweb.cut.dwg" })) << c.json;
    }
    EXPECT_FALSE(fs::exists(fs::path(out).parent_path() / "x.kvweb"));
    EXPECT_EQ(KvT::ReadTextFile(source), KvT::ReadTextFile(sample()));
    EXPECT_EQ(KvT::ReadTextFile(out + "/ro.kvweb.cut.dwg"), "keep");
}

TEST_F(WebFunction, ConfiguredExtensionAndPreloadingList)
{
    KvInIData* settings = KvSingleton<KvInIData>::getInstance();
    settings->zuzarufile_ext_name = "xyz";
    settings->create_preloading_data = true;
    const std::string& out = folder.path();
    auto function = run(sample(), "{'outpath':'" + out + "'}");
    EXPECT_EQ(function->code(), 0);
    EXPECT_EQ(function->resolvedOutput(), out + "/sample.dxf.xyz");
    EXPECT_EQ(function->targetType(), KvT::kFileUnknown);
    TbDbDatabase web;
    EXPECT_EQ(KvFileOpt::readFile(function->resolvedOutput().c_str(), &web, nullptr), 0);
    // Neither a target of another extension nor a DWG target gets a preloading list.
    function = run(sample(), "{'outpath':'" + out + "','outname':'d.dwg'}");
    EXPECT_EQ(function->code(), 0);
    EXPECT_EQ(filesIn(out), (std::vector<std::string> { "d.dwg", "sample.dxf.xyz" }));

    // A web drawing target gets its preloading list only when the configuration asks for it.
    settings->zuzarufile_ext_name = "kvweb";
    TempFolder listed;
    function = run(sample(), "{'outpath':'" + listed.path() + "','outname':'on.kvweb'}");
    EXPECT_EQ(function->code(), 0);
    settings->create_preloading_data = false;
    function = run(sample(), "{'outpath':'" + listed.path() + "','outname':'off.kvweb'}");
    EXPECT_EQ(function->code(), 0);
    EXPECT_EQ(filesIn(listed.path()), (std::vector<std::string> { "off.kvweb", "on.kvweb", "on.kvweb_preloading.json" }));

    // A name without extension takes the configured one.
    settings->zuzarufile_ext_name = "xyz";
    std::string source;
    std::string output;
    function->GetTheOutputFilePathParameters("/d/a.dwg", "/bin", "", "b", source, output);
    EXPECT_EQ(output, "/d/b.xyz");
}

TEST_F(WebFunction, TracesOnlyWithTheTestLogStatus)
{
    auto tracesOf = [](const std::string& log) {
        std::vector<std::string> lines;
        std::istringstream in(log);
        for (std::string line; std::getline(in, line);) {
            const size_t end = line.find('}');
            if (end == std::string::npos)
                continue;
            const std::string text = line.substr(end + 1);
            if (text.rfind("tabrekweb", 0) == 0 || text.rfind("kvwebfunction", 0) == 0)
                lines.push_back(line.substr(1, line.find(':') - 1) + " " + text);
        }
        return lines;
    };
    const std::string json = "{'outpath':'" + folder.path() + "','outname':'w.kvweb'}";
    {
        LogCapture log;
        EXPECT_EQ(run(sample(), json)->code(), 0);
        EXPECT_TRUE(tracesOf(log.finish()).empty());
    }
    Kv::setTestLogStatus(true);
    LogCapture log;
    EXPECT_EQ(run(sample(), json)->code(), 0);
    EXPECT_EQ(tracesOf(log.finish()),
        (std::vector<std::string> { "always kvwebfunction 1.0", "always tabrekweb 2.4", "always tabrekweb 2.5",
            "always tabrekweb 2.6", "always tabrekweb 2.7", "always tabrekweb 2.8" }));
}

TEST_F(WebFunction, WritesTheMd5OfTheResolvedSource)
{
    // The source text is relative: the cache entry under it goes to the resolved path.
    KvFileMd5Manager* cache = KvSingleton<KvFileMd5Manager>::getInstance();
    cache->addFileMd5(relativeSample(), kMd5);
    const std::string json = "{'outpath':'" + folder.path() + "','outname':'w.kvweb'}";
    auto function = run(relativeSample(), json);
    ASSERT_EQ(function->code(), 0);
    EXPECT_EQ(cache->haveFileMd5(function->resolvedSource()), kMd5);
    auto writtenMd5 = [&] {
        std::vector<std::string> fonts, images, references, base64;
        std::string md5;
        EXPECT_EQ(KvFileOpt::readPreloading((folder.path() + "/w.kvweb").c_str(), fonts, images, references, md5,
                      base64),
            0);
        return md5;
    };
    EXPECT_EQ(writtenMd5(), kMd5);

    // Without an entry the resolved file is hashed, not the text relative to the working folder.
    cache->clear();
    function = run(relativeSample(), json);
    ASSERT_EQ(function->code(), 0);
    EXPECT_EQ(writtenMd5(), KvT::getFileMd5(sample()));
}

// Drawings referring to each other, built in a source folder.
class ExternalReferences : public WebFunction {
protected:
    void SetUp() override
    {
        WebFunction::SetUp();
        source = folder.path() + "/src";
        fs::create_directories(source);
        writeDrawing(source + "/A.dwg", { "B.dwg" });
        writeDrawing(source + "/B.dwg", { "C:\\old\\A.dwg" });
    }

    std::string source;
};

TEST_F(ExternalReferences, ConvertsEachReferenceOnceIntoTheMd5Folder)
{
    writeDrawing(source + "/main.dxf", { "sub/A.dwg" });
    auto db = readDrawing(source + "/main.dxf");
    CRecursiveConvertExternalReference converter;
    ASSERT_TRUE(converter.Do(db.get(), source + "/main.dxf", kMd5));
    EXPECT_EQ(converter.convertedNames(), (std::set<std::string> { "A.dwg", "B.dwg" }));
    const std::string out = source + "/" + kMd5;
    EXPECT_EQ(converter.outputFolder(), out);
    EXPECT_EQ(filesIn(out), (std::vector<std::string> { "A.dwg.kvweb", "B.dwg.kvweb" }));
    TbDbDatabase web;
    EXPECT_EQ(KvFileOpt::readFile((out + "/A.dwg.kvweb").c_str(), &web, nullptr), 0);

    // An empty MD5 text writes beside the sources.
    CRecursiveConvertExternalReference plain;
    ASSERT_TRUE(plain.Do(db.get(), source + "/main.dxf", ""));
    EXPECT_EQ(plain.outputFolder(), source + "/");
    EXPECT_TRUE(fs::exists(source + "/A.dwg.kvweb"));
    EXPECT_TRUE(fs::exists(source + "/B.dwg.kvweb"));

    // A drawing without references creates no folder.
    writeDrawing(source + "/lone.dxf", {});
    auto none = readDrawing(source + "/lone.dxf");
    CRecursiveConvertExternalReference lone;
    EXPECT_TRUE(lone.Do(none.get(), source + "/lone.dxf", "other"));
    EXPECT_TRUE(lone.convertedNames().empty());
    EXPECT_FALSE(fs::exists(source + "/other"));
}

TEST_F(ExternalReferences, SkipsWhatCannotBeReadOrWrittenAndRefusesNamesLeavingTheFolder)
{
    std::ofstream(source + "/bad.dwg") << "not a drawing";
    writeDrawing(source + "/main.dxf", { "bad.dwg", "A.dwg", "a/..\\..\\x.dwg" });
    writeDrawing(folder.path() + "/x.dwg", {});
    // The web drawing of A cannot be written: a folder stands in its place.
    fs::create_directories(source + "/m/A.dwg.kvweb");
    auto db = readDrawing(source + "/main.dxf");
    LogCapture log;
    CRecursiveConvertExternalReference converter;
    ASSERT_TRUE(converter.Do(db.get(), source + "/main.dxf", "m"));
    const std::string text = log.finish();
    EXPECT_TRUE(hasLogLine(text, "read external reference file error"));
    EXPECT_TRUE(hasLogLine(text, source));
    EXPECT_TRUE(hasLogLine(text, "write external reference file error"));
    EXPECT_TRUE(hasLogLine(text, source + "/m/A.dwg.kvweb"));
    EXPECT_TRUE(hasLogLine(text, "external reference name refused: ..\\..\\x.dwg"));
    // B is still converted: A was read, so its references are followed.
    EXPECT_EQ(converter.convertedNames(), (std::set<std::string> { "A.dwg", "B.dwg", "bad.dwg" }));
    EXPECT_EQ(filesIn(source + "/m"), (std::vector<std::string> { "A.dwg.kvweb", "B.dwg.kvweb" }));
    EXPECT_FALSE(fs::exists(folder.path() + "/x.dwg.kvweb"));

    std::vector<std::string> references;
    EXPECT_FALSE(converter.ConvertExternalReferenceFile("..", source, source + "/m", references));
    EXPECT_FALSE(converter.ConvertExternalReferenceFile("bad.dwg", source, source + "/m", references));
    EXPECT_TRUE(converter.ConvertExternalReferenceFile("B.dwg", source, source + "/m", references));
    EXPECT_EQ(references, std::vector<std::string> { "A.dwg" });
}

TEST_F(ExternalReferences, TheBatchConvertsThemBeforeWritingTheDrawing)
{
    writeDrawing(source + "/main.dxf", { "A.dwg" });
    const std::string json = "{'outpath':'" + folder.path() + "','outname':'w.kvweb','convertExternalReference':true}";
    KvFileMd5Manager* cache = KvSingleton<KvFileMd5Manager>::getInstance();
    cache->addFileMd5(source + "/main.dxf", "h");
    auto function = run(source + "/main.dxf", json);
    EXPECT_EQ(function->code(), 0);
    EXPECT_EQ(filesIn(source + "/h"), (std::vector<std::string> { "A.dwg.kvweb", "B.dwg.kvweb" }));

    // An output folder that cannot be made stops the references, not the drawing.
    cache->addFileMd5(source + "/main.dxf", "no/such");
    fs::remove(folder.path() + "/w.kvweb");
    ::testing::internal::CaptureStderr();
    function = run(source + "/main.dxf", json);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(function->code(), 0);
    EXPECT_TRUE(fs::exists(folder.path() + "/w.kvweb"));
    EXPECT_NE(errors.find("CRecursiveConvertExternalReference::Do :createDir failed"), std::string::npos);
    EXPECT_FALSE(fs::exists(source + "/no"));
}

} // namespace
