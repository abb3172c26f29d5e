// SVG export of drawing files through the kit's "svgout" command.
#include "BridgeTestSupport.h"
#include "PdfPages.h"
#include "RecordingExportModules.h"

#include "app/oda/ExportSVG.h"
#include "app/oda/IKvDwgImp.h"
#include "app/oda/KvDwgInit.h"
#include "app/oda/KvDwgModule.h"
#include "app/oda/KvWriteOpt.h"
#include "app/oda/MyServices.h"
#include "database/core/stuExportSVG.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbLine.h"
#include "kit/runtime/OdRxDynamicLinker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

namespace fs = std::filesystem;
using kvtest::fileBytes;

namespace {

class ExportSVGTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvDwgModule::Init();
        ASSERT_TRUE(KvDwgInit::IsSucInit());
        folder = bridgetest::MakeTempFolder("exportsvgXXXXXX");
        ASSERT_FALSE(folder.empty());
        source = folder + "/source.dxf";
        database = KvDwgInit::Services()->createDatabase(true, OdDb::kEnglish);
        const OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        OdDbLinePtr line = OdDbLine::createObject();
        line->setEndPoint(OdGePoint3d(40.0, 30.0, 0.0));
        space->appendOdDbEntity(line);
        KvWriteOpt writer;
        ASSERT_TRUE(writer.DoSave(database, source.c_str(), nullptr, TbDb::TbDbDwgVersion(23), false));
    }

    void TearDown() override
    {
        bridgetest::setSvgModuleMissing(false);
        database.release();
        KvDwgModule::Uninit();
        fs::remove_all(folder);
    }

    bool exportTo(const std::string& output)
    {
        Kv::stuExportSVG request;
        request.srcPath = source.c_str();
        request.outPath = output.c_str();
        return IKvDwgImp::s_instance.DwgToSVG(&request);
    }

    static bool isPicture1024By768(const std::string& svg)
    {
        return std::regex_search(svg, std::regex(R"(<svg[^>]*\swidth="1024(px)?"[^>]*\sheight="768(px)?")"));
    }

    std::string folder;
    std::string source;
    OdDbDatabasePtr database;
};

// The picture is 1024 by 768 pixels, written under exactly the name asked for, blanks and all.
TEST_F(ExportSVGTest, WritesThePictureUnderTheNameAskedFor)
{
    fs::create_directory(folder + "/out dir");
    const std::string output = folder + "/out dir/a b.svg";
    ASSERT_TRUE(exportTo(output));
    EXPECT_TRUE(isPicture1024By768(fileBytes(output)));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder + "/out dir"), fs::directory_iterator()), 1);

    const std::string sample = bridgetest::CorpusFile("libredwg/sample_2000.dxf");
    if (sample.empty())
        return;
    source = sample;
    ASSERT_TRUE(exportTo(folder + "/sample.svg"));
    EXPECT_TRUE(isPicture1024By768(fileBytes(folder + "/sample.svg")));
}

// No file, no module, no drawing: false, nothing written, and the reason in the day log.
TEST_F(ExportSVGTest, FailuresAnswerFalse)
{
    bridgetest::LogCapture capture;
    EXPECT_FALSE(exportTo(folder + "/missing/a.svg"));
    EXPECT_FALSE(fs::exists(folder + "/missing"));

    bridgetest::setSvgModuleMissing(true);
    EXPECT_FALSE(exportTo(folder + "/a.svg"));
    bridgetest::setSvgModuleMissing(false);
    EXPECT_FALSE(fs::exists(folder + "/a.svg"));

    source = folder + "/missing.dxf";
    EXPECT_FALSE(exportTo(folder + "/a.svg"));
    EXPECT_FALSE(IKvDwgImp::s_instance.DwgToSVG(nullptr));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    const std::string log = capture.finish();
    EXPECT_NE(kvtest::lineWith(log, "svg " + folder + "/missing/a.svg failed: "), "") << log;
    EXPECT_NE(kvtest::lineWith(log, "svg " + folder + "/a.svg failed: the SVG export module is missing"), "") << log;
    EXPECT_NE(kvtest::lineWith(log, "svg " + folder + "/a.svg failed: 读取文件" + folder + "/missing.dxf失败"), "")
        << log;
    EXPECT_NE(
        kvtest::lineWith(log, "conversion svg " + folder + "/a.svg: failed (the SVG export module is missing)"), "")
        << log;
}

// A script names its commands first, each followed by that command's answers; a single word runs at
// once; a command that fails or is unknown answers false.
TEST_F(ExportSVGTest, CommandScripts)
{
    // The command exists while its module is loaded.
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(L"TD_SvgExport")).isNull());
    ExportSVG exporter(database.get());
    EXPECT_EQ(exporter.commandPrompt(), OdString(L"Command:"));
    const std::string output = folder + "/script.svg";
    EXPECT_TRUE(exporter.ExecuteCommand(
        OdString(("svgout\n" + output + "\n1 6\n\n\n.png sans-serif 0 768 1024 Yes Yes Default\n").c_str(), CP_UTF_8),
        false));
    EXPECT_TRUE(isPicture1024By768(fileBytes(output)));
    // Without answers the command has no output file.
    EXPECT_FALSE(exporter.ExecuteCommand(OdString(L"svgout"), false));
    EXPECT_FALSE(exporter.ExecuteCommand(OdString(L"nosuchcommand"), false));
    EXPECT_EQ(exporter.ErrorText().rfind("the command failed: ", 0), 0u) << exporter.ErrorText();
    EXPECT_EQ(exporter.getString(OdString(L"More?")), OdString());
}

} // namespace
