#include "DbCoreTestSupport.h"
#include "DbTestDocument.h"
#include "FakeDwgService.h"

#include "database/core/CKvSysVar.h"
#include "database/core/KrxDbgUtils.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbRasterImage.h"
#include "database/entities/TbDbRasterImageDef.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayout.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "foundation/KvKernel.h"
#include "foundation/KvLog.h"
#include "foundation/KvNewLog.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

class KrxDbgUtilsTest : public ArxRuntimeTest {
protected:
    void SetUp() override
    {
        ArxRuntimeTest::SetUp();
        db = std::make_unique<TbDbDatabase>();
    }
    void TearDown() override
    {
        db.reset();
        ArxRuntimeTest::TearDown();
    }

    std::unique_ptr<TbDbDatabase> db;
};

TEST_F(KrxDbgUtilsTest, SystemVariablesByTypeAndTheirFailures)
{
    long number = 77;
    EXPECT_EQ(KrxDbgUtils::getSysVar("NOPE", number, db.get()), 3);
    EXPECT_EQ(number, 77);
    EXPECT_EQ(KrxDbgUtils::setSysVar("NOPE", 1, db.get()), 3);

    EXPECT_EQ(KrxDbgUtils::setSysVar("USERI2", -70000L, db.get()), 0);
    EXPECT_EQ(KrxDbgUtils::getSysVar("USERI2", number, db.get()), 0);
    EXPECT_EQ(number, -70000);
    EXPECT_EQ(KrxDbgUtils::setSysVar("USERR2", 1.25, db.get()), 0);
    double real = 0.0;
    EXPECT_EQ(KrxDbgUtils::getSysVar("USERR2", real, db.get()), 0);
    EXPECT_EQ(real, 1.25);
    EXPECT_EQ(KrxDbgUtils::setSysVar("USERS2", "abc", db.get()), 0);
    KvStringA text("old");
    EXPECT_EQ(KrxDbgUtils::getSysVar("USERS2", text, db.get()), 0);
    EXPECT_EQ(text, "abc");
    // A number is not a text.
    text = "kept";
    EXPECT_EQ(KrxDbgUtils::getSysVar("USERR2", text, db.get()), 3);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(KrxDbgUtils::setSysVar("INSBASE", TbGePoint3d(1, 2, 3), db.get()), 0);
    TbGePoint3d point;
    EXPECT_EQ(KrxDbgUtils::getSysVar("INSBASE", point, db.get()), 0);
    EXPECT_EQ(point, TbGePoint3d(1, 2, 3));
}

TEST_F(KrxDbgUtilsTest, UserVariablesOfTheDatabase)
{
    EXPECT_EQ(db->setUseri1(-2), 0);
    EXPECT_EQ(db->useri1(), -2);
    EXPECT_EQ(db->setUseri5(32767), 0);
    EXPECT_EQ(db->useri5(), 32767);
    EXPECT_EQ(db->setUserr5(2.5), 0);
    EXPECT_EQ(db->userr5(), 2.5);
    EXPECT_EQ(db->setUserr4("t"), 0);
    EXPECT_EQ(db->users4(), "t");
    EXPECT_EQ(db->setUsers1("one"), 0);
    EXPECT_EQ(db->users1(), "one");
    EXPECT_EQ(db->users2(), "");
    long raw = 0;
    EXPECT_EQ(KrxDbgUtils::getSysVar("USERI1", raw, db.get()), 0);
    EXPECT_EQ(raw, -2);
}

TEST_F(KrxDbgUtilsTest, IntegerFormsNameTheirIdsBack)
{
    const TbDbObjectId id = db->layerTableId();
    EXPECT_EQ(KrxDbgUtils::IdIndexToObjId(KrxDbgUtils::objIdToIdIndex(id)), id);
    EXPECT_EQ(KrxDbgUtils::IdIndexToObjId(KrxDbgUtils::objIdToIdIndex32(id)), id);
    EXPECT_EQ(KrxDbgUtils::objIdToIdIndex(TbDbObjectId::kNull), 0);
    EXPECT_EQ(KrxDbgUtils::objIdToIdIndex32(TbDbObjectId::kNull), 0);
    // Numbers that name no record.
    for (long long value : {0LL, -1LL, KrxDbgUtils::objIdToIdIndex(id) + 1000000LL, 1LL << 40}) {
        EXPECT_TRUE(KrxDbgUtils::IdIndexToObjId(value).isNull()) << value;
        EXPECT_EQ(KrxDbgUtils::getObjectDatabase(value), nullptr) << value;
    }
    EXPECT_EQ(KrxDbgUtils::getObjectDatabase(KrxDbgUtils::objIdToIdIndex(id)), db.get());

    long ename[2] = {0, 0};
    EXPECT_EQ(KrxDbgUtils::objIdToEname(id, ename), 0);
    TbDbObjectId back;
    EXPECT_EQ(KrxDbgUtils::enameToObjId(ename, back), 0);
    EXPECT_EQ(back, id);

    KvStringA text;
    ASSERT_TRUE(KrxDbgUtils::objIdToHandleStr(id, text));
    const TbDbHandle handle = KrxDbgUtils::objIdToHandle(id);
    EXPECT_EQ(text, handle.getString());
    EXPECT_EQ(KrxDbgUtils::handleStrToObjId(db.get(), text.c_str(), back), 0);
    EXPECT_EQ(back, id);
    EXPECT_EQ(KrxDbgUtils::handleToIdIndex(db.get(), handle), KrxDbgUtils::objIdToIdIndex(id));
    EXPECT_EQ(KrxDbgUtils::handleToIdIndex(db.get(), TbDbHandle(0xfffffff)), 0);
    EXPECT_EQ(KrxDbgUtils::handleToIdIndex(nullptr, handle), 0);
    EXPECT_FALSE(KrxDbgUtils::objIdToHandleStr(TbDbObjectId::kNull, text));
}

TEST_F(KrxDbgUtilsTest, RecordNamesAndLayoutNames)
{
    TbDbObjectId anonymous;
    {
        TbDbSymbolTablePointer<TbDbBlockTable> blocks(db.get(), TbDb::kForWrite);
        auto* block = new TbDbBlockTableRecord();
        block->setName("*U7");
        ASSERT_EQ(blocks->add(anonymous, block), Kcad::eOk);
        block->close();
    }
    EXPECT_EQ(KrxDbgUtils::getSymbolTableRecordName(anonymous, false), "");
    EXPECT_EQ(KrxDbgUtils::getSymbolTableRecordName(anonymous, true), "*U7");
    EXPECT_EQ(KrxDbgUtils::getSymbolTableRecordName(db->getZeroLayerId(), false), "0");
    EXPECT_EQ(KrxDbgUtils::getSymbolTableRecordName(db->layerTableId(), true), "") << "a table is no record";
    EXPECT_EQ(KrxDbgUtils::getSymbolTableRecordName(TbDbObjectId::kNull, true), "");

    std::vector<KvStringA> names {"kept"};
    ASSERT_TRUE(KrxDbgUtils::GetAllLayoutName(db.get(), names, true));
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "Model");
    EXPECT_EQ(names[1], "kept") << "names are appended";
    std::vector<KvStringA> paperOnly;
    ASSERT_TRUE(KrxDbgUtils::GetAllLayoutName(db.get(), paperOnly, false));
    EXPECT_EQ(paperOnly.size(), names.size() - 2);
    for (const KvStringA& name : paperOnly)
        EXPECT_NE(name, "Model");
    EXPECT_FALSE(KrxDbgUtils::GetAllLayoutName(nullptr, paperOnly, false));
}

TEST_F(KrxDbgUtilsTest, LayersAndCurrentSpace)
{
    TbCmColor red;
    red.setColorIndex(1);
    const TbDbObjectId layer = KrxDbgUtils::addLayer("WALLS", TbDbObjectId::kNull, &red, db.get());
    ASSERT_FALSE(layer.isNull());
    TbCmColor blue;
    blue.setColorIndex(5);
    EXPECT_EQ(KrxDbgUtils::addLayer("walls", db->layerTableId(), &blue, db.get()), layer);
    {
        TbDbObjectPointer<TbDbLayerTableRecord> record(layer, TbDb::kForRead);
        EXPECT_EQ(record->color().colorIndex(), 1);
        EXPECT_FALSE(record->linetypeObjectId().isNull()) << "a new layer gets the default linetype";
        EXPECT_NE(record->linetypeObjectId(), db->layerTableId());
        EXPECT_FALSE(record->isFrozen());
        EXPECT_FALSE(record->isLocked());
    }
    EXPECT_TRUE(KrxDbgUtils::addLayer("", TbDbObjectId::kNull, nullptr, db.get()).isNull());
    EXPECT_TRUE(KrxDbgUtils::addLayer("X", TbDbObjectId::kNull, nullptr, nullptr).isNull()) << "no working database";

    auto* line = new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(10, 0, 0));
    EXPECT_EQ(KrxDbgUtils::addToCurrentSpace(nullptr, db.get()), 3);
    EXPECT_EQ(KrxDbgUtils::addToCurrentSpace(line), 3) << "no working database";
    ASSERT_EQ(KrxDbgUtils::addToCurrentSpaceAndClose(line, db.get()), 0);
    TbDbObjectId lineId = line->objectId();
    EXPECT_FALSE(KrxDbgUtils::isOnLockedLayer(lineId));
    {
        TbDbObjectPointer<TbDbEntity> entity(lineId, TbDb::kForWrite);
        entity->setLayer(layer);
    }
    {
        TbDbObjectPointer<TbDbLayerTableRecord> record(layer, TbDb::kForWrite);
        record->setIsLocked(true);
    }
    EXPECT_TRUE(KrxDbgUtils::isOnLockedLayer(lineId));
    TbDbObjectId nothing;
    EXPECT_TRUE(KrxDbgUtils::isOnLockedLayer(nothing)) << "an unreadable entity counts as locked";

    double distance = -1;
    ASSERT_TRUE(KrxDbgUtils::getNearestDistance(lineId, TbGePoint3d(4, 3, 0), distance));
    EXPECT_DOUBLE_EQ(distance, 3);
    EXPECT_FALSE(KrxDbgUtils::getNearestDistance(db->layerTableId(), TbGePoint3d(), distance));
}

class KrxDbgUtilsWorkingTest : public KrxDbgUtilsTest {
protected:
    void SetUp() override
    {
        KrxDbgUtilsTest::SetUp();
        document = std::make_unique<TestDisplayDocument>();
        document->CreateAppServices();
        Kv::SetActiveDoc(document.get());
        working = Kv::tbdbCurDwg();
        ASSERT_NE(working, nullptr);
    }
    void TearDown() override
    {
        IKvDwg::Uinit();
        Kv::SetActiveDoc(nullptr);
        document.reset();
        KrxDbgUtilsTest::TearDown();
    }

    std::unique_ptr<TestDisplayDocument> document;
    TbDbDatabase* working = nullptr;
};

TEST_F(KrxDbgUtilsWorkingTest, ImagesGoToTheWorkingDatabase)
{
    const TbDbObjectId image
        = KrxDbgUtils::drawImage("/pictures/x.png", TbGePoint3d(10, 20, 0), TbGePoint3d(4, 2, 0), 0.0);
    ASSERT_FALSE(image.isNull());
    TbDbObjectPointer<TbDbRasterImage> raster(image, TbDb::kForRead);
    TbGePoint3d origin;
    TbGeVector3d u;
    TbGeVector3d v;
    raster->getOrientation(origin, u, v);
    EXPECT_EQ(origin, TbGePoint3d(4, 2, 0));
    EXPECT_EQ(u, TbGeVector3d(6, 0, 0));
    EXPECT_EQ(v, TbGeVector3d(0, 18, 0));
    const TbDbObjectId definition = raster->imageDefId();
    raster.close();
    EXPECT_EQ(KrxDbgUtils::getObjectDatabase(image), working);
    EXPECT_TRUE(KrxDbgUtils::drawImage("x.png", TbGePoint3d(), 1.0, 1.0).isNull());

    // The definition is named after the file; an erased dictionary and definition come back.
    EXPECT_EQ(KrxDbgUtils::addImageDefine("/other/x.jpg", nullptr), definition);
    TbDbObjectId images;
    {
        TbDbDictionary* named = nullptr;
        ASSERT_EQ(working->getNamedObjectsDictionary(named, TbDb::kForRead), Kcad::eOk);
        ASSERT_EQ(named->getAt("ACAD_IMAGE_DICT", images), Kcad::eOk);
        named->close();
    }
    for (TbDbObjectId id : {definition, images}) {
        TbDbObjectPointer<TbDbObject> object(id, TbDb::kForWrite);
        ASSERT_EQ(object->erase(true), Kcad::eOk);
    }
    EXPECT_EQ(KrxDbgUtils::addImageDefine("/pictures/x.png", "", working), definition);
    EXPECT_FALSE(definition.isObjectEraseSataus());
    EXPECT_FALSE(images.isObjectEraseSataus());
    TbDbObjectPointer<TbDbRasterImageDef> kept(definition, TbDb::kForRead);
    EXPECT_STREQ(kept->sourceFileName(), "/pictures/x.png") << "an existing definition keeps its file";
    kept.close();
    const TbDbObjectId other = KrxDbgUtils::addImageDefine("/pictures/x.png", "OTHER", working);
    EXPECT_NE(other, definition);
    EXPECT_FALSE(other.isNull());
}

TEST_F(KrxDbgUtilsWorkingTest, BlockRecordsAreReadOnceThroughTheService)
{
    FakeDwgService service;
    IKvDwg::Init(&service);
    service.onRead = [](TbDbDatabase* read) {
        TbDbObjectPointer<TbDbBlockTableRecord> model(read->modelSpace(), TbDb::kForWrite);
        auto* line = new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 1, 0));
        model->appendAcDbEntity(line);
        line->close();
    };
    const TbDbObjectId block = KrxDbgUtils::addBlockRecord("/a/b/part.dwg", nullptr, working, "pw", 0);
    ASSERT_FALSE(block.isNull());
    EXPECT_EQ(KrxDbgUtils::getSymbolTableRecordName(block, true), "part");
    EXPECT_EQ(service.seenPath, "/a/b/part.dwg");
    EXPECT_EQ(service.seenPassword, "pw");
    EXPECT_EQ(service.reads, 1);
    EXPECT_EQ(KrxDbgUtils::addBlockRecord("/a/b/part.dwg", "", nullptr, nullptr, 0), block);
    EXPECT_EQ(service.reads, 1) << "an existing block is not read again";

    // A failed read adds nothing, and the text handed for reading is never logged.
    char folderTemplate[] = "/tmp/kvutilsXXXXXX";
    ASSERT_NE(::mkdtemp(folderTemplate), nullptr);
    const std::string folder = folderTemplate;
    KvNewLog::InitInstance();
    Kv::setLogPath(folder + "/logs", "test_");
    service.status = 7;
    EXPECT_TRUE(KrxDbgUtils::addBlockRecord("/a/b/bad.dwg", nullptr, working, "s3cret-word", 0).isNull());
    const std::string logFile = KvNewLog::getInstance()->getLogFilePath();
    KvNewLog::destroyInstance();
    std::ifstream in(logFile);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("bad.dwg"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("s3cret-word"), std::string::npos);
    std::filesystem::remove_all(folder);
    TbDbSymbolTablePointer<TbDbBlockTable> blocks(working, TbDb::kForRead);
    EXPECT_FALSE(blocks->has("bad"));
}

} // namespace
