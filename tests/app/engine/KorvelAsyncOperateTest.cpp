/*
 * Checks how a drawing file is inserted as a block, through the work step doInsertBlock, the end
 * step doInsertBlockEnd and a task that the thread director runs through both. A test fills a
 * request with file, block name and owner; the work step writes result and resultId into it, and
 * the end step then decides from the same request whether the drawing is marked as modified. The
 * results expected are 0 for an inserted block, 1 for a broken DWG, 2 for a failed insertion and 4
 * for a PDF. The block table and the modified flag are compared around the steps.
 */
#include "BridgeTestSupport.h"
#include "EngineObjectTest.h"

#include "app/engine/KorvelAsyncOperate.h"
#include "app/engine/KorvelData.h"
#include "database/core/IKvFile.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/tables/TbDbBlockTable.h"
#include "foundation/KvThreadDirector.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace {

using Request = KorvelAsyncOperate::stuInsertBlockFileData;

// A web-file interface whose reads run a filler on the database read into.
class FillingWebFile : public IKvFile {
public:
    int ReadM3dFile(TbDbDatabase* db, const char*, const char*, void*) override
    {
        // Calling an empty std::function throws, so a reader without a filler leaves the database
        // as it is and still reports success.
        if (fill)
            fill(db);
        return 0;
    }
    int saveAs(TbDbDatabase*, const char*, const char*, long, TbDbExtents*, bool, void*, sutWriteFileParam*) override
    {
        return 3;
    }
    std::function<void(TbDbDatabase*)> fill;
};

class KorvelAsyncOperateTest : public EngineObjectTest {
protected:
    KorvelAsyncOperateTest()
        : EngineObjectTest("kvinsertblock", 800, 600)
    {
    }

    KorvelAsyncOperate* operate() const { return object->asyncOperate(); }
    int blockCount() const
    {
        TbDbObjectPointer<TbDbBlockTable> table(db()->blockTableId(), TbDb::kForRead);
        // The -1 tells a table that could not be opened from one with no records.
        return table.openStatus() == Kcad::eOk ? table->getSize() : -1;
    }
    TbDbObjectId blockId(const char* name) const
    {
        TbDbObjectPointer<TbDbBlockTable> table(db()->blockTableId(), TbDb::kForRead);
        TbDbObjectId id;
        if (table.openStatus() == Kcad::eOk)
            table->getAt(name, id, false);
        // Still null when the table could not be opened.
        return id;
    }
    Request request(const std::string& file, const char* name) const
    {
        Request data;
        data.file = file;
        data.blockName = name;
        data.owner = operate();
        return data;
    }
    // Runs the insertion as a task of the thread director; the task's copy of the request.
    Request runTask(Request data) const
    {
        auto* task = new KvThreadInsertBlockTask(&data, operate());
        EXPECT_EQ(task->getType(), 3);
        // This reference keeps the task alive past RunTask, so that its data can still be read
        // below.
        task->retain();
        KvThreadDirector::getInstance()->RunTask(task);
        // Copied before the release, which may destroy the task together with its request.
        Request result = task->data();
        task->release();
        return result;
    }
};

TEST_F(KorvelAsyncOperateTest, TheBackgroundInsertionDoesNothing)
{
    ASSERT_NE(operate(), nullptr);
    EXPECT_EQ(operate()->owner(), object);
    const int blocks = blockCount();
    EXPECT_EQ(operate()->insertBlock(path("a.dwg").c_str(), "A", true, 1, "x", 2, true), 0);
    EXPECT_EQ(operate()->insertBlock(nullptr, nullptr, false, 0, nullptr, 0, false), 0);
    EXPECT_EQ(blockCount(), blocks);
    EXPECT_FALSE(db()->isModifyed());
}

TEST_F(KorvelAsyncOperateTest, FilesThatAreNotReadInsertNothing)
{
    const std::string pdf = path("plan.pdf");
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the insertion opens it.
    std::ofstream(pdf) << "%PDF-1.4";
    const int blocks = blockCount();
    Request data = request(pdf, "P");
    operate()->doInsertBlock(&data);
    EXPECT_EQ(data.result, 4);
    EXPECT_TRUE(data.resultId.isNull());

    const std::string dwg = path("broken.dwg");
    std::ofstream(dwg) << "not a drawing";
    Request task = runTask(request(dwg, "D"));
    EXPECT_EQ(task.result, 1);
    EXPECT_TRUE(task.resultId.isNull());
    EXPECT_FALSE(db()->isModifyed());
    // The task has already gone through its end step; called once more by hand with the failed
    // request, it must still leave the drawing unmarked.
    operate()->doInsertBlockEnd(&task);
    EXPECT_FALSE(db()->isModifyed());
    EXPECT_EQ(blockCount(), blocks);
}

TEST_F(KorvelAsyncOperateTest, ADrawingBecomesANewBlock)
{
    const std::string source = bridgetest::CorpusFile("libredwg/2000/entities-2d.dxf");
    if (source.empty())
        GTEST_SKIP() << "shared drawings absent";
    Request data = request(source, "B");
    operate()->doInsertBlock(&data);
    ASSERT_EQ(data.result, 0);
    // Tested apart from the comparison below, which two null ids would also pass.
    EXPECT_FALSE(data.resultId.isNull());
    EXPECT_EQ(data.resultId, blockId("B"));
    EXPECT_FALSE(db()->isModifyed()) << "only the end step marks the drawing";
    operate()->doInsertBlockEnd(&data);
    EXPECT_TRUE(db()->isModifyed());

    // As a task, the end step marks the drawing.
    db()->setModifyed(false);
    const Request task = runTask(request(source, "C"));
    EXPECT_EQ(task.result, 0);
    EXPECT_EQ(task.resultId, blockId("C"));
    EXPECT_TRUE(db()->isModifyed());
}

TEST_F(KorvelAsyncOperateTest, AFailedInsertionGivesTwo)
{
    FillingWebFile web;
    // A source drawing without model space cannot be inserted.
    web.fill = [](TbDbDatabase* source) {
        TbDbObjectPointer<TbDbBlockTableRecord> space(source->modelSpace(), TbDb::kForWrite);
        // In a lambda ASSERT_EQ leaves the lambda, not the test.
        ASSERT_EQ(space.openStatus(), Kcad::eOk);
        space->erase(true);
    };
    IKvFile::Init(&web);
    const std::string file = path("part.kvweb");
    std::ofstream(file) << "web";
    Request data = request(file, "W");
    operate()->doInsertBlock(&data);
    // The reader in use must be put back before web goes out of scope. No ASSERT of the test body
    // stands between the two Init calls, so nothing can skip this line.
    IKvFile::Init(KorvelData::Instance()->m_pFileImp);
    EXPECT_EQ(data.result, 2);
    EXPECT_TRUE(data.resultId.isNull());
    operate()->doInsertBlockEnd(&data);
    EXPECT_FALSE(db()->isModifyed());
}

} // namespace
