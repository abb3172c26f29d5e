/*
 * Checks the life of a task in the thread director, the two completion singletons and the lending
 * buffer. A task starts with one reference, which the director gives up when the run ends, so
 * whoever wants to look at the task afterwards must retain it first. Calls are written to a
 * journal string that outlives the task, which makes even the deletion visible. Tests that use a
 * singleton destroy it at the end, leaving no state for the next one.
 */
#include "foundation/KvThreadTask.h"
#include "foundation/KvInitialCompletion.h"
#include "foundation/KvPrepareOpenFileCompletion.h"
#include "foundation/KvTempMemoryBuffer.h"
#include "foundation/KvThreadDirector.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Records its steps into a caller's journal, including its own deletion.
class JournalTask : public KvThreadTask {
public:
    explicit JournalTask(std::string& journal)
        : m_journal(journal)
    {
    }
    // The finished flag is recorded with the step, so setting it too early or too late changes the
    // journal text.
    void onRun() override { m_journal += isFinished() ? "run(finished)," : "run,"; }
    int getType() override { return 7; }
    void onBeginRun() override { m_journal += "begin,"; }
    void onEndRun() override { m_journal += isFinished() ? "end," : "end(unfinished),"; }

protected:
    // Protected, so a task cannot live on the stack or be deleted directly by a test; it goes away
    // through release.
    ~JournalTask() override { m_journal += "deleted,"; }

private:
    std::string& m_journal;
};

} // namespace

TEST(KvThreadDirector, RunsRetainedTaskToItsEndAndKeepsIt)
{
    std::string journal;
    auto* task = new JournalTask(journal);
    EXPECT_EQ(task->getRefCount(), 1);
    // The count goes from 1 to 2 here, and RunTask takes one away. Without this the task would be
    // gone before the checks below read it.
    task->retain();
    KvThreadDirector* director = KvThreadDirector::getInstance();
    director->RunTask(task);
    EXPECT_EQ(journal, "begin,run,end,");
    EXPECT_TRUE(task->isFinished());
    EXPECT_EQ(task->getRefCount(), 1);
    EXPECT_EQ(task->getDirector(), director);
    EXPECT_FALSE(director->IsRuningTask());
    EXPECT_EQ(director->getCurrentTaskType(), 0);
    task->release();
    EXPECT_EQ(journal, "begin,run,end,deleted,");
    KvThreadDirector::destroyInstance();
    // A second call must be harmless when no instance is left.
    KvThreadDirector::destroyInstance();
}

TEST(KvThreadDirector, TaskWithoutRetainIsDeletedInsideRunTask)
{
    std::string journal;
    KvThreadDirector::getInstance()->RunTask(new JournalTask(journal));
    EXPECT_EQ(journal, "begin,run,end,deleted,");

    journal.clear();
    auto* task = new JournalTask(journal);
    // Init and TaskRunComplete are called by hand and onRun is skipped. The journal still ends
    // with "end,deleted,", so completion marks the task finished, reports the end and releases it;
    // the pointer is dead afterwards.
    task->Init(KvThreadDirector::getInstance());
    EXPECT_FALSE(task->isFinished());
    KvThreadDirector::getInstance()->TaskRunComplete(task);
    EXPECT_EQ(journal, "begin,end,deleted,");
    KvThreadDirector::getInstance()->RunTask(nullptr);
    KvThreadDirector::destroyInstance();
}

TEST(KvCompletions, RunCallbacksAtOnceAndCountFontLoads)
{
    int calls = 0;
    auto bump = [](void* data) { ++*static_cast<int*>(data); };
    KvInitialCompletion::getInstance()->RunTask(bump, &calls);
    KvPrepareOpenFileCompletion::getInstance()->RunTask(bump, &calls);
    // A null callback is ignored, so the counter stays at 2.
    KvInitialCompletion::getInstance()->RunTask(nullptr, &calls);
    EXPECT_EQ(calls, 2);

    KvPrepareOpenFileCompletion* prepare = KvPrepareOpenFileCompletion::getInstance();
    EXPECT_EQ(prepare->getNeedFontLoadResultConut(), 0);
    // The count is not held at zero: 1 - 1 - 1 = -1. It belongs to the instance, so a new one
    // starts at 0 again.
    prepare->setNeedFontLoadResultConut(1);
    prepare->ReleaseOneNeedFontLoadResultConut();
    prepare->ReleaseOneNeedFontLoadResultConut();
    EXPECT_EQ(prepare->getNeedFontLoadResultConut(), -1);
    KvPrepareOpenFileCompletion::destroyInstance();
    EXPECT_EQ(KvPrepareOpenFileCompletion::getInstance()->getNeedFontLoadResultConut(), 0);
    KvPrepareOpenFileCompletion::destroyInstance();
    KvInitialCompletion::destroyInstance();
}

TEST(KvTempMemoryBuffer, LendsOneZeroFilledBlockAtATime)
{
    KvTempMemoryBuffer buffer;
    EXPECT_EQ(buffer.GetUseRight(1), nullptr); // no block yet
    EXPECT_FALSE(buffer.FreeUseRight());
    ASSERT_TRUE(buffer.AllocBuffer(8));

    // A request larger than the 8 bytes is refused and must not mark the buffer as lent.
    EXPECT_EQ(buffer.GetUseRight(10), nullptr);
    EXPECT_FALSE(buffer.isInUse());
    unsigned char* block = buffer.GetUseRight(8);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(buffer.GetUseRight(8), nullptr);
    EXPECT_EQ(buffer.GetUseRight(1), nullptr);
    for (int i = 0; i < 8; ++i)
        block[i] = static_cast<unsigned char>(0xA0 + i);
    // Replacing the block while it is lent would leave the borrower with a dangling pointer.
    EXPECT_FALSE(buffer.AllocBuffer(16)); // lent out: the old block stays
    EXPECT_EQ(buffer.getBufferLength(), 8);

    EXPECT_TRUE(buffer.FreeUseRight());
    EXPECT_FALSE(buffer.FreeUseRight());
    // Giving the right back clears the bytes written above. The buffer still owns the block, so it
    // can be read here, and the next loan returns the same address.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(block[i], 0) << i;
    EXPECT_EQ(buffer.GetUseRight(4), block);
    EXPECT_TRUE(buffer.FreeUseRight());

    // With nothing lent, a zero length also reports failure, but this time the old block is given
    // up and the length drops to 0.
    EXPECT_FALSE(buffer.AllocBuffer(0));
    EXPECT_EQ(buffer.getBufferLength(), 0);
    EXPECT_EQ(buffer.GetUseRight(0), nullptr);
}
