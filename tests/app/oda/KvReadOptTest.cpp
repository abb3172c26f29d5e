/*
 * Reads DXF and DWG drawings into an engine database and checks that missing, damaged and
 * unsupported files fail with a status, an error text and a log entry. The fixture starts the
 * engine and the kit, then makes an empty database and a scratch folder for each test. Successful
 * reads go through the database's own call; the failure tests also drive the reader object, which
 * is where the error text is kept. Tests that use shared drawings skip when those are absent.
 */
#include "BridgeTestSupport.h"

#include "app/oda/IKvDwgImp.h"
#include "app/oda/KvDwgInit.h"
#include "app/oda/KvDwgModule.h"
#include "app/oda/KvReadOpt.h"
#include "app/oda/OdaErrorRelpeceFontFix.h"
#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbHandleTable.h"
#include "database/core/TbDbObject.h"
#include "database/entities/TbDbLine.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

uint64_t handleOf(const TbDbObject* object)
{
    TbDbHandle handle;
    object->getAcDbHandle(handle);
    return uint64_t(handle);
}

class KvReadOptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kv::InitArx();
        KvDwgModule::Init();
        ASSERT_TRUE(KvDwgInit::IsSucInit());
        database = std::make_unique<TbDbDatabase>();
        folder = bridgetest::MakeTempFolder("kvreadoptXXXXXX");
        ASSERT_FALSE(folder.empty());
    }

    void TearDown() override
    {
        // The database must go first, while the engine and the kit are still up.
        database.reset();
        KvDwgModule::Uninit();
        Kv::UnInitArx();
        fs::remove_all(folder);
    }

    // Gives the status of the read: 0 when the drawing was read, 3 in the failing cases below.
    // Repeated reads in one test go into the same database.
    int read(const std::string& path)
    {
        return database->readDwgFile(path.c_str(), 64, true, nullptr, Kcad::kReadContentDefault, nullptr);
    }

    // The handles of the model-space entities, in their order.
    std::vector<uint64_t> modelSpaceHandles()
    {
        std::vector<uint64_t> handles;
        TbDbObject* object = nullptr;
        // A model space that does not open gives an empty list, so callers must check for expected
        // handles and not just loop over the result.
        if (Kv::tbdbOpenTbDbObject(object, database->modelSpace(), TbDb::kForRead) != Kcad::eOk)
            return handles;
        auto* record = static_cast<TbDbBlockTableRecord*>(object);
        TbDbBlockTableRecordIterator* raw = nullptr;
        record->newIterator(raw, true, true);
        std::unique_ptr<TbDbBlockTableRecordIterator> it(raw);
        for (it->start(true, true); !it->done(); it->step(true, true)) {
            TbDbObjectId id;
            it->getEntityId(id);
            TbDbObject* entity = nullptr;
            // An entity that does not open is left out without an error; one that opens is closed
            // again within its step.
            if (Kv::tbdbOpenTbDbObject(entity, id, TbDb::kForRead) == Kcad::eOk) {
                handles.push_back(handleOf(entity));
                entity->close();
            }
        }
        record->close();
        return handles;
    }

    std::unique_ptr<TbDbDatabase> database;
    std::string folder;
};

} // namespace

TEST_F(KvReadOptTest, ADxfDrawingFillsTheDrawingDatabase)
{
    const std::string source = bridgetest::CorpusFile("libredwg/sample_2000.dxf");
    if (source.empty())
        GTEST_SKIP() << "the shared drawings are absent";
    ASSERT_EQ(read(source), 0);
    // The circle and the lines cross with their handles; every entity that crosses keeps its own.
    const std::vector<uint64_t> handles = modelSpaceHandles();
    // These four handles must be present; 0x8E and 0x8F fall inside the range checked next but may
    // be missing.
    for (uint64_t expected : { 0x8Du, 0x90u, 0x91u, 0x92u })
        EXPECT_NE(std::find(handles.begin(), handles.end(), expected), handles.end()) << std::hex << expected;
    // Catches an entity that got a handle outside 0x8D to 0x92. An empty list would pass here, but
    // not the loop above.
    for (uint64_t handle : handles)
        EXPECT_TRUE(handle >= 0x8D && handle <= 0x92) << std::hex << handle;
}

TEST_F(KvReadOptTest, ADwgDrawingGivesItsLine)
{
    const std::string source = bridgetest::CorpusFile("libredwg/2000/Line.dwg");
    if (source.empty())
        GTEST_SKIP() << "the shared drawings are absent";
    ASSERT_EQ(read(source), 0);
    ASSERT_EQ(modelSpaceHandles(), std::vector<uint64_t>({ 0x1CA }));
    // Looks the id up by handle, so the handle table is tested as well as the iteration over the
    // block.
    const TbDbObjectId id = database->GetInteriorData()->handleTable()->GetId(TbDbHandle(0x1CA));
    TbDbObject* object = nullptr;
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead), Kcad::eOk);
    auto* line = dynamic_cast<TbDbLine*>(object);
    ASSERT_NE(line, nullptr);
    const TbGePoint3d start = line->startPoint();
    const TbGePoint3d end = line->endPoint();
    // The expected figures are rounded: 21.6078 may be off by 0.00005, which is within the 0.0001
    // allowed.
    EXPECT_NEAR(start.x, 21.6078, 1e-4);
    EXPECT_NEAR(start.y, 2.81192, 1e-4);
    EXPECT_NEAR(start.z, 0.0, 1e-4);
    EXPECT_NEAR(end.x, 11.0307, 1e-4);
    EXPECT_NEAR(end.y, 16.6375, 1e-4);
    EXPECT_NEAR(end.z, 0.0, 1e-4);
    EXPECT_EQ(line->layer(), "0");
    object->close();
}

TEST_F(KvReadOptTest, MissingAndDamagedFilesFail)
{
    const std::string missing = folder + "/missing.dxf";
    KvReadOpt reader;
    EXPECT_FALSE(reader.Do(database.get(), missing.c_str(), 64, true, nullptr, Kcad::kReadContentDefault, nullptr));
    EXPECT_EQ(reader.ErrorText(), "文件" + missing + "不存在 (no such file)");
    EXPECT_EQ(read(missing), 3);

    const std::string damaged = folder + "/damaged.dxf";
    // The last line is group code 10 with no value after it, so the file stops inside the LINE.
    // The temporary stream closes at the end of the statement, which completes the file before the
    // read.
    std::ofstream(damaged) << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n";
    bridgetest::LogCapture capture;
    EXPECT_EQ(read(damaged), 3);
    const std::string log = capture.finish();
    // The second search starts from this position, so the path has to come after the failure
    // message in the log.
    const size_t failed = log.find("}KvOpenSave Failed\n");
    ASSERT_NE(failed, std::string::npos) << log;
    EXPECT_NE(log.find("}" + damaged + "\n", failed), std::string::npos) << log;
    // The reason the read gives reaches the day log, also in the end line of the read.
    EXPECT_NE(kvtest::lineWith(log, "read " + damaged + " failed: 读取文件" + damaged + "失败,详细信息:"), "") << log;
    EXPECT_NE(kvtest::lineWith(log, "conversion read " + damaged + ": failed ("), "") << log;
}

// The kit's own text of why a drawing does not open (not only a status code) is in the day log.
TEST_F(KvReadOptTest, TheKitsReasonOfAFailedReadIsLogged)
{
    const std::string old = folder + "/old.dwg";
    std::ofstream(old, std::ios::binary) << "AC1009" << std::string(200, '\0');
    bridgetest::LogCapture capture;
    EXPECT_EQ(read(old), 3);
    const std::string log = capture.finish();
    EXPECT_NE(kvtest::lineWith(log, "read " + old + " failed: ")
                  .find("DWG version AC1009 (release 12 and older) is not read"),
        std::string::npos)
        << log;
}

TEST_F(KvReadOptTest, DwfImportFailsAsTheKitReadsNoDwf)
{
    const std::string dwf = folder + "/a.dwf";
    std::ofstream(dwf) << "(DWF V06.00)";
    KvReadOpt reader;
    // The file exists, so the text is the import failure and not the missing-file one checked
    // below.
    EXPECT_FALSE(reader.DoDwf(database.get(), dwf.c_str(), nullptr));
    EXPECT_EQ(reader.ErrorText(), "导入dwf文件失败..");
    EXPECT_FALSE(IKvDwgImp::s_instance.ImportDWF(database.get(), dwf.c_str(), nullptr));

    KvReadOpt missing;
    EXPECT_FALSE(missing.DoDwf(database.get(), (folder + "/none.dwf").c_str(), nullptr));
    EXPECT_EQ(missing.ErrorText(), "文件" + folder + "/none.dwf不存在 (no such file)");
}

TEST_F(KvReadOptTest, ConvertingAMultilineTextEmptiesTheReplacedFonts)
{
    const std::string withText = bridgetest::CorpusFile("libredwg/2007/Text.dxf");
    const std::string without = bridgetest::CorpusFile("libredwg/sample_2000.dxf");
    if (withText.empty() || without.empty())
        GTEST_SKIP() << "the shared drawings are absent";
    // Entries are added through an object but read through static members, so the map is shared
    // with the conversion.
    OdaErrorRelpeceFontFix fix;
    fix.Add("simsun.shx", "cn");
    // The order matters: the drawing without multiline text has to leave the entry alone, and only
    // then may the other one empty the map. The other way round, the first check would find
    // nothing.
    ASSERT_EQ(read(without), 0);
    EXPECT_EQ(OdaErrorRelpeceFontFix::GetPath("simsun.shx"), "cn") << "no multiline text, no change";
    ASSERT_EQ(read(withText), 0);
    EXPECT_TRUE(OdaErrorRelpeceFontFix::s_mapFontMap.empty());
}
