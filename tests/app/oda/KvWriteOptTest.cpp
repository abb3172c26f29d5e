#include "BridgeTestSupport.h"

#include "app/oda/IKvDwgImp.h"
#include "app/oda/KvDwgInit.h"
#include "app/oda/KvDwgModule.h"
#include "app/oda/KvOpenSave.h"
#include "app/oda/KvWriteOpt.h"
#include "app/oda/MyServices.h"
#include "conversion/KvOdString.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbObjectIterator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool isDxfOfVersion(const std::string& bytes, const char* version)
{
    return std::regex_search(bytes, std::regex(std::string("\\$ACADVER\\s+1\\s+") + version + "\\s"));
}

class KvWriteOptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvDwgModule::Init();
        ASSERT_TRUE(KvDwgInit::IsSucInit());
        folder = bridgetest::MakeTempFolder("kvwriteoptXXXXXX");
        ASSERT_FALSE(folder.empty());
    }

    void TearDown() override
    {
        KvDwgModule::Uninit();
        fs::remove_all(folder);
    }

    // The model-space handles of a drawing file as the kit reads it; empty when it does not open.
    static std::vector<std::string> handlesOfFile(const std::string& path)
    {
        std::vector<std::string> handles;
        OdDbDatabasePtr database;
        KvStringA error;
        if (!KvOpenSave::Open(KvStringA(path), nullptr, database, error, 64, true, nullptr, false, true, true))
            return handles;
        const OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject();
        for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
            handles.push_back(KvOdString(it->objectId().getHandle().ascii()));
        return handles;
    }

    std::string folder;
};

} // namespace

TEST(KvWriteOptNames, AnonymousAndFontFileNames)
{
    KvWriteOpt writer;
    EXPECT_EQ(writer.ProcAnonymityName("*D12"), OdString(L"*U"));
    EXPECT_EQ(writer.ProcAnonymityName("A"), OdString(L"A"));
    EXPECT_EQ(writer.ProcAnonymityName(""), OdString());

    const std::pair<const char*, const char*> fonts[] = {
        { "txt", "txt.shx" },
        { "a.shx", "a.shx" },
        { "a.", "a..shx" },
        { "a.b/c", "a.b/c.shx" },
        { "", "" },
        { nullptr, "" },
    };
    for (const auto& [name, expected] : fonts)
        EXPECT_EQ(ProcShxFileName(name), expected) << (name != nullptr ? name : "null");
}

TEST_F(KvWriteOptTest, DoSaveChoosesTheFormatByTypeAndAuditsOnlyWhenAsked)
{
    OdDbDatabasePtr database = KvDwgInit::Services()->createDatabase(true, OdDb::kEnglish);
    // A current layer that is gone: the audit resets it to layer "0".
    OdDbObjectId gone;
    {
        const OdDbLayerTablePtr layers = database->getLayerTableId().safeOpenObject(OdDb::kForWrite);
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
        layer->setName(L"Gone");
        gone = layers->add(layer);
        database->setCLAYER(gone);
        layer->erase();
    }

    KvWriteOpt writer;
    const std::string dxf = folder + "/a.DXF";
    ASSERT_TRUE(writer.DoSave(database, dxf.c_str(), nullptr, TbDb::TbDbDwgVersion(23), false)) << writer.ErrorText();
    EXPECT_TRUE(isDxfOfVersion(readBytes(dxf), "AC1015"));
    EXPECT_EQ(database->getCLAYER(), gone);

    const std::string dwf = folder + "/a.dwf";
    ASSERT_TRUE(writer.DoSave(database, dwf.c_str(), nullptr, TbDb::TbDbDwgVersion(23), true));
    EXPECT_EQ(readBytes(dwf).substr(0, 6), "AC1015");
    EXPECT_EQ(database->getCLAYER(), database->getLayerZeroId());

    // An empty path reaches the writer and fails there.
    EXPECT_FALSE(writer.DoSave(database, nullptr, nullptr, TbDb::TbDbDwgVersion(23), false));
    EXPECT_EQ(writer.ErrorText().rfind("保存文件失败,详细信息:", 0), 0u) << writer.ErrorText();
}

TEST_F(KvWriteOptTest, InterconversionWritesVersion2000)
{
    const std::string dxfSource = bridgetest::CorpusFile("libredwg/sample_2018.dxf");
    const std::string dwgSource = bridgetest::CorpusFile("libredwg/2000/Line.dwg");
    if (dxfSource.empty() || dwgSource.empty())
        GTEST_SKIP() << "the shared drawings are absent";

    const std::string dwg = folder + "/out.dwg";
    ASSERT_TRUE(IKvDwgImp::s_instance.DwgDxfInterconvert(dxfSource.c_str(), dwg.c_str()));
    EXPECT_EQ(readBytes(dwg).substr(0, 6), "AC1015");
    EXPECT_EQ(handlesOfFile(dwg), std::vector<std::string>({ "8D", "8E", "8F", "90", "91", "92" }));

    const std::string dxf = folder + "/out.dxf";
    ASSERT_TRUE(IKvDwgImp::s_instance.DwgDxfInterconvert(dwgSource.c_str(), dxf.c_str()));
    EXPECT_TRUE(isDxfOfVersion(readBytes(dxf), "AC1015"));
    EXPECT_EQ(handlesOfFile(dxf), std::vector<std::string>({ "1CA" }));
}

TEST_F(KvWriteOptTest, InterconversionOfAMissingSourceFails)
{
    const std::string missing = folder + "/missing.dwg";
    bridgetest::LogCapture capture;
    EXPECT_FALSE(IKvDwgImp::s_instance.DwgDxfInterconvert(missing.c_str(), (folder + "/out.dxf").c_str()));
    const std::string log = capture.finish();
    const size_t failed = log.find("}Open File Failed\n");
    ASSERT_NE(failed, std::string::npos) << log;
    EXPECT_NE(log.find("}" + missing, failed), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(folder + "/out.dxf"));
}
