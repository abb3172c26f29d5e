#include "DbCoreTestSupport.h"
#include "DbTestDocument.h"
#include "FakeDwgService.h"

#include "database/core/ArxData.h"
#include "database/core/CKvArxFileImp.h"
#include "database/core/CKvDwgOpt.h"
#include "database/core/IKvDwg.h"
#include "database/core/IKvFile.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbExternalReferencesDatabaseManager.h"
#include "foundation/KvFetchFileManager.h"
#include "foundation/KvLog.h"
#include "foundation/KvNewLog.h"
#include "geometry/facade/TbGeVector3d.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// A web-file service that counts its reads and answers with a set status.
class FakeFileService : public IKvFile {
public:
    int ReadM3dFile(TbDbDatabase*, const char* path, const char*, void*) override
    {
        ++reads;
        lastPath = path != nullptr ? path : "";
        callReadDuringRead = ArxData::Instance()->readCallOption;
        return status;
    }
    int saveAs(TbDbDatabase*, const char*, const char*, long, TbDbExtents*, bool, void*, sutWriteFileParam*) override
    {
        return status;
    }

    int status = 0;
    int reads = 0;
    std::string lastPath;
    bool callReadDuringRead = false;
};

class ServiceTest : public ArxRuntimeTest {
protected:
    void TearDown() override
    {
        IKvDwg::Uinit();
        IKvFile::Init(nullptr);
        KvFetchFileManager::getInstance()->clearData();
        ArxRuntimeTest::TearDown();
    }
};

} // namespace

TEST_F(ServiceTest, WithoutServices)
{
    CKvDwgOpt dwg;
    TbDbDatabase database;
    EXPECT_EQ(dwg.readDwgFile(&database, "a.dwg", 0, false, nullptr, Kcad::kReadContentDefault, nullptr), 3);
    EXPECT_FALSE(ArxData::Instance()->interiorCall);
    EXPECT_FALSE(ArxData::Instance()->readCallOption);
    EXPECT_EQ(dwg.saveAs(&database, "a.dwg", nullptr, nullptr, TbDb::TbDbDwgVersion(33), TbDb::kDwg), 3);
    EXPECT_FALSE(dwg.ImportDWF(&database, "a.dwf", nullptr));
    EXPECT_EQ(dwg.PrintPdf(nullptr), -2);
    EXPECT_EQ(dwg.CutDwg(&database, nullptr), -2);
    EXPECT_FALSE(dwg.ExportPdf(&database, "a.pdf", "", "", "", "", "", 297, 210, true, nullptr));
    EXPECT_FALSE(dwg.DwgToPdf("a.dwg", "a.pdf", "", 297, 210, true, nullptr));
    EXPECT_FALSE(dwg.DwgDxfInterconvert("a.dwg", "a.dxf"));
    bool result = true;
    EXPECT_FALSE(dwg.ProcTzFile("a.dwg", result));
    EXPECT_FALSE(dwg.DwgToSVG(nullptr));
    EXPECT_TRUE(dwg.GetOCSToWCSMatrix(TbGeVector3d(1, 0, 0)) == TbGeMatrix3d::kIdentity);

    CKvArxFileImp file;
    EXPECT_EQ(file.ReadM3dFile(&database, "a.kvweb", nullptr, nullptr), 3);
    EXPECT_EQ(file.saveAs(&database, "a.kvweb", nullptr, 0, nullptr, false, nullptr, nullptr), 3);
    EXPECT_EQ(database.readDwgFile("a.dwg", 0, false, nullptr, 0, nullptr), 3);
}

TEST_F(ServiceTest, ReadingADrawingThroughTheDwgService)
{
    FakeDwgService service;
    IKvDwg::Init(&service);
    TbDbDatabase database;
    TestDocument document(&database);
    database.GetInteriorData()->SetDocument(&document);

    database.setModifyed(true);
    EXPECT_EQ(database.readDwgFile("", 0, false, nullptr, 0, nullptr), 0);
    EXPECT_EQ(document.fileName(), std::string());
    EXPECT_FALSE(database.isModifyed());

    EXPECT_EQ(database.readDwgFile("/in/plan.dwg", 0, false, "secret", 0, nullptr), 0);
    EXPECT_TRUE(service.interiorDuringRead);
    EXPECT_TRUE(service.callReadDuringRead);
    EXPECT_TRUE(service.relationOffDuringRead);
    EXPECT_EQ(service.seenPassword, "secret");
    EXPECT_FALSE(ArxData::Instance()->interiorCall);
    EXPECT_FALSE(ArxData::Instance()->readCallOption);
    EXPECT_FALSE(ArxData::Instance()->customEntityRelationOff);
    EXPECT_STREQ(document.fileName(), "/in/plan.dwg");

    // A failure is logged with its status and path only.
    char folderTemplate[] = "/tmp/kvdbtestXXXXXX";
    ASSERT_NE(::mkdtemp(folderTemplate), nullptr);
    const std::string folder = folderTemplate;
    KvNewLog::InitInstance();
    Kv::setLogPath(folder + "/logs", "test_");
    service.status = 7;
    database.setModifyed(true);
    EXPECT_EQ(database.readDwgFile("/in/bad.dwg", 0, false, "secret", 0, nullptr), 7);
    const std::string logFile = KvNewLog::getInstance()->getLogFilePath();
    KvNewLog::destroyInstance();
    std::ifstream in(logFile);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("{error:"), std::string::npos);
    EXPECT_NE(text.str().find("readDwgFile error:7,/in/bad.dwg"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("secret"), std::string::npos);
    std::filesystem::remove_all(folder);
    EXPECT_STREQ(document.fileName(), "");
    EXPECT_FALSE(database.isModifyed());
    EXPECT_EQ(database.GetInteriorData()->readDwfFile("a.dwf", false, nullptr, false), Kcad::eNotApplicable);

    // Saving: the document takes the path unless the drawing goes into a buffer.
    service.status = 0;
    database.setModifyed(true);
    EXPECT_EQ(database.saveAs("/out/plan.dxf", nullptr, nullptr, TbDb::TbDbDwgVersion(33), TbDb::kDxf), 0);
    EXPECT_STREQ(document.fileName(), "/out/plan.dxf");
    EXPECT_FALSE(database.isModifyed());
    unsigned char* buffer = nullptr;
    long size = 0;
    EXPECT_EQ(
        database.saveAs("/out/other.dwg", nullptr, nullptr, TbDb::TbDbDwgVersion(33), TbDb::kDwg, &buffer, &size), 0);
    EXPECT_STREQ(document.fileName(), "/out/plan.dxf");
    database.GetInteriorData()->SetDocument(nullptr);
}

TEST_F(ServiceTest, ReadingAWebDrawing)
{
    FakeFileService service;
    IKvFile::Init(&service);
    TbDbDatabase database;
    EXPECT_EQ(database.readKvFile("/in/a.kvweb", nullptr, nullptr), 0);
    EXPECT_TRUE(service.callReadDuringRead);
    EXPECT_FALSE(ArxData::Instance()->readCallOption);

    TestDocument document(&database);
    database.GetInteriorData()->SetDocument(&document);
    service.status = 5;
    testing::internal::CaptureStderr();
    EXPECT_EQ(database.readKvFile("/in/b.kvweb", nullptr, nullptr), 5);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "readKvFile error:5,/in/b.kvweb\n");
    EXPECT_STREQ(document.fileName(), "/in/b.kvweb");
    EXPECT_FALSE(database.isModifyed());
    database.GetInteriorData()->SetDocument(nullptr);
}

TEST_F(ServiceTest, ExternalReferenceCache)
{
    FakeFileService service;
    IKvFile::Init(&service);
    KvFetchFileManager::getInstance()->addFilePath("refs/part.kvweb", "/tmp/local-part.kvweb");
    KvFetchFileManager::getInstance()->addFilePath("refs/broken.kvweb", "/tmp/local-broken.kvweb");

    TbDbExternalReferencesDatabaseManager cache;
    TbDbDatabase* part = cache.readDatabase(KvStringA("refs/part.kvweb"));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(service.lastPath, "/tmp/local-part.kvweb");
    EXPECT_EQ(cache.readDatabase(KvStringA("refs/part.kvweb")), part);
    EXPECT_EQ(cache.getDatabase(KvStringA("refs/part.kvweb")), part);
    EXPECT_EQ(service.reads, 1);

    EXPECT_EQ(cache.readDatabase(KvStringA("refs/unknown.kvweb")), nullptr);
    EXPECT_EQ(cache.readDatabase(KvStringA()), nullptr);
    EXPECT_EQ(service.reads, 1);

    // A drawing that cannot be read gives no database, and is not read again.
    service.status = 9;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(cache.readDatabase(KvStringA("refs/broken.kvweb")), nullptr);
    EXPECT_EQ(cache.readDatabase(KvStringA("refs/broken.kvweb")), nullptr);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Kv:ReadExternalRefere readKvFile Failed:refs/broken.kvweb\n");
    EXPECT_EQ(service.reads, 2);
    EXPECT_EQ(cache.getDatabase(KvStringA("refs/broken.kvweb")), nullptr);

    // Re-initialising the drawing that uses the cache empties it.
    TbDbDatabase working;
    working.GetInteriorData()->SetExternalReferencesDatabaseManager(&cache);
    working.ReInit();
    EXPECT_EQ(cache.getDatabase(KvStringA("refs/part.kvweb")), nullptr);
    service.status = 0;
    EXPECT_NE(cache.readDatabase(KvStringA("refs/part.kvweb")), nullptr);
    EXPECT_TRUE(cache.clear());
    EXPECT_EQ(cache.getDatabase(KvStringA("refs/part.kvweb")), nullptr);
}
