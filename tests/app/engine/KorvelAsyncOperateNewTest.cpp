/*
 * Tests the scheduler that steps through pending tasks, where a task is finished once its count of
 * awaited reports has come down to zero. On a step a finished task calls its completion, hands its
 * results to its parent and leaves the set. The tests place tasks in the set directly, since Run
 * keeps none, and call onTime by hand, so each step can be looked at alone. The scheduler is a
 * single shared instance, which the fixture destroys after each test.
 */
#include "EngineTestHost.h"

#include "app/engine/Korvel.h"
#include "app/engine/KorvelAsyncOperateNew.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class KorvelAsyncOperateNewTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Tasks a test left pending are its own; the set does not own them.
        for (KorvelAsyncOperateNewTask* task : owned)
            delete task;
        KorvelAsyncOperateNew::destroyInstance();
    }

    // A pending task with the given count and parent whose completion records its results.
    KorvelAsyncOperateNewTask* pending(const std::string& name, int count, KorvelAsyncOperateNewTask* parent = nullptr,
        std::vector<int> results = {})
    {
        auto* task = new KorvelAsyncOperateNewTask();
        task->m_count = count;
        task->m_parent = parent;
        task->m_results = std::move(results);
        task->m_userData = this;
        // The name is captured by value because the completion runs long after this call has
        // returned. The digits of the results are joined without separators, so {2, 2} is recorded
        // as "22".
        task->m_completion = [this, name](std::vector<int>& got, void* userData) {
            std::string line = name + ":";
            for (int value : got)
                line += std::to_string(value);
            if (userData != this)
                line += " (wrong user pointer)";
            completions.push_back(line);
        };
        KorvelAsyncOperateNew::getInstance()->pendingTasks().insert(task);
        return task;
    }

    std::vector<std::string> completions;
    // Holds only tasks the scheduler will not finish. A task that finishes is deleted by the
    // scheduler, so a test has to clear it from here before that step or it would be deleted
    // twice.
    std::vector<KorvelAsyncOperateNewTask*> owned;
};

TEST_F(KorvelAsyncOperateNewTest, RunCallsNothingAndKeepsNothing)
{
    KorvelAsyncOperateNew* scheduler = KorvelAsyncOperateNew::getInstance();
    EXPECT_EQ(KorvelAsyncOperateNew::s_pInstance, scheduler);
    EXPECT_EQ(KorvelAsyncOperateNew::getInstance(), scheduler);
    int calls = 0;
    KorvelAsyncOperateNewTask parent;
    // The callbacks and the parent all live on this test's stack; with nothing kept, none of them
    // can be reached after the test ends.
    scheduler->Run([&calls](KorvelAsyncOperateNewTask*) { ++calls; }, &calls,
        [&calls](std::vector<int>&, void*) { ++calls; }, &parent);
    scheduler->StartTime();
    scheduler->onTime();
    scheduler->StopTime();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(scheduler->pendingTasks().empty());

    // A new task waits for the one report of its own body.
    KorvelAsyncOperateNewTask task;
    EXPECT_EQ(task.m_count, 1);
    EXPECT_FALSE(task.m_completion);
    EXPECT_EQ(task.m_parent, nullptr);
    EXPECT_EQ(task.m_userData, nullptr);
    task.TaskEndExecution(2);
    task.TaskEndExecution(0);
    // The count goes from 1 to 0 to -1: reports are not stopped at zero, and each one still adds
    // its result in order.
    EXPECT_EQ(task.m_count, -1);
    EXPECT_EQ(task.m_results, (std::vector<int> { 2, 0 }));
}

TEST_F(KorvelAsyncOperateNewTest, FinishedChildrenReportIntoTheirParent)
{
    // Three is one report for each of the three children, and the starting result 0 must stay in
    // front of theirs.
    KorvelAsyncOperateNewTask* parent = pending("parent", 3, nullptr, { 0 });
    owned.push_back(parent);
    KorvelAsyncOperateNewTask* first = pending("first", 0, parent, { 1 });
    KorvelAsyncOperateNewTask* second = pending("second", 0, parent, { 2, 2 });
    KorvelAsyncOperateNewTask* waiting = pending("waiting", 1, parent);
    owned.push_back(waiting);

    // The finished children go in the set's order, which is their addresses' order.
    const bool firstGoesFirst = std::less<KorvelAsyncOperateNewTask*>()(first, second);
    const std::vector<int> expected
        = firstGoesFirst ? std::vector<int> { 0, 1, 2, 2 } : std::vector<int> { 0, 2, 2, 1 };
    const std::vector<std::string> expectedCompletions = firstGoesFirst
        ? std::vector<std::string> { "first:1", "second:22" }
        : std::vector<std::string> { "second:22", "first:1" };

    KorvelAsyncOperateNew::getInstance()->onTime();
    // Two finished children take the count from 3 to 1, one for each child and not for each
    // result: the second child brings two values but counts once.
    EXPECT_EQ(parent->m_count, 1);
    EXPECT_EQ(parent->m_results, expected);
    EXPECT_EQ(completions, expectedCompletions);
    EXPECT_EQ(KorvelAsyncOperateNew::getInstance()->pendingTasks().size(), 2u) << "parent and waiting child stay";

    // The last report brings the parent down on the next step; its completion gets everything.
    waiting->TaskEndExecution(0);
    // Both tasks finish in the steps below and are then no longer the test's to delete.
    owned.clear();
    KorvelAsyncOperateNew::getInstance()->onTime();
    // The parent reaches zero during this step but does not complete in it, wherever it stands in
    // the set's order. It takes one more step.
    EXPECT_EQ(completions.size(), 3u);
    EXPECT_EQ(completions.back(), "waiting:0");
    KorvelAsyncOperateNew::getInstance()->onTime();
    ASSERT_EQ(completions.size(), 4u);
    std::string all = "parent:";
    for (int value : expected)
        all += std::to_string(value);
    // The child's own 0 comes last, so the whole text is "parent:01220" or "parent:02210",
    // depending on which child went first.
    EXPECT_EQ(completions.back(), all + "0");
    EXPECT_TRUE(KorvelAsyncOperateNew::getInstance()->pendingTasks().empty());
}

TEST_F(KorvelAsyncOperateNewTest, TasksWithoutCompletionOrWithAGoneParentEndQuietly)
{
    KorvelAsyncOperateNewTask* parent = pending("parent", 1);
    owned.push_back(parent);
    KorvelAsyncOperateNewTask* silent = pending("silent", 0, parent, { 1 });
    // Without a completion the task still has to report its result to the parent and leave the
    // set.
    silent->m_completion = nullptr;
    KorvelAsyncOperateNew::getInstance()->onTime();
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(parent->m_count, 0);
    EXPECT_EQ(parent->m_results, (std::vector<int> { 1 }));

    // A parent that finishes before its child: the child no longer reports into it (no use after
    // free under the sanitizers).
    owned.clear();
    KorvelAsyncOperateNewTask* late = pending("late", 1, parent);
    owned.push_back(late);
    KorvelAsyncOperateNew::getInstance()->onTime();
    EXPECT_EQ(completions, (std::vector<std::string> { "parent:1" }));
    // The link was cleared when the parent finished, so the report below stays with the child and
    // does not touch the deleted parent.
    EXPECT_EQ(late->m_parent, nullptr);
    late->TaskEndExecution(0);
    owned.clear();
    KorvelAsyncOperateNew::getInstance()->onTime();
    EXPECT_EQ(completions.back(), "late:0");
}

TEST(KorvelAsyncOperateNewLifecycle, EngineStopDeletesTheScheduler)
{
    std::vector<std::string> events;
    Korvel::InitKorvel(new RecordingHost(events, "host"));
    // The scheduler is made on first use, so this call gives the engine's stop something to
    // delete.
    KorvelAsyncOperateNew::getInstance();
    ASSERT_NE(KorvelAsyncOperateNew::s_pInstance, nullptr);
    Korvel::UnInitKorvel();
    EXPECT_EQ(KorvelAsyncOperateNew::s_pInstance, nullptr);
}

} // namespace
