/*
 * Follows the engine from start to stop, with objects created, made current and freed in between.
 * InitKorvel takes over a host that notes its events in the fixture's vector, so a test can
 * compare the order in which objects and host come and go. Created objects stay in a list held by
 * KorvelData, which also supplies the next current object when the current one is freed. An object
 * can be created only after a start, while a stop may be repeated or come without one.
 */
#include "EngineTestHost.h"

#include "app/engine/COcxDoc.h"
#include "app/engine/Korvel.h"
#include "app/engine/KorvelData.h"
#include "app/engine/KvOcxObject.h"
#include "app/engine/KvOcxObjectObjectAlloc.h"
#include "database/core/ArxData.h"
#include "database/core/KvArx.h"
#include "database/core/KvFreeJsObjectManager.h"
#include "database/core/KvUndo.h"
#include "database/core/TbDbDatabase.h"
#include "database/text/KvShxFilesManage.h"
#include "display/KvViewBase.h"
#include "foundation/KvKernel.h"
#include "foundation/KvThreadDirector.h"
#include "foundation/KvThreadTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class KorvelLifecycle : public ::testing::Test {
protected:
    // Tests that have already stopped the engine pass through here again, which a second stop
    // allows. The host records its end in events, so the stop has to come while that member still
    // exists, not during the fixture's destruction.
    void TearDown() override { Korvel::UnInitKorvel(); }

    // The engine owns the host from here on and deletes it at the stop or when another host
    // replaces it.
    void start(const char* name = "host") { Korvel::InitKorvel(new RecordingHost(events, name)); }
    static KvOcxObject* create()
    {
        std::string text;
        return Korvel::CreateKorvel(1700, 1200, text, nullptr, true, 0, 0, nullptr);
    }

    std::vector<std::string> events;
};

TEST_F(KorvelLifecycle, CallsBeforeTheStartAnswerTheirFailures)
{
    EXPECT_EQ(create(), nullptr);
    EXPECT_EQ(Korvel::FreeKorvel(nullptr), 0);
    EXPECT_EQ(Korvel::SetCurOcxHandle(nullptr), 0);
    // Unlike the calls above, a stop without a start counts as a success.
    EXPECT_EQ(Korvel::UnInitKorvel(), 1);
    EXPECT_EQ(KorvelData::existingInstance(), nullptr);
    EXPECT_EQ(Korvel::GetCurOcxHandle(), nullptr);
}

TEST_F(KorvelLifecycle, TheCurrentObjectFollowsCreationAndFreeing)
{
    start();
    KvOcxObject* a = create();
    KvOcxObject* b = create();
    KvOcxObject* c = create();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Korvel::GetCurOcxHandle(), c);
    EXPECT_EQ(Kv::ActiveOcxDoc(), c->getDoc());
    EXPECT_NE(c->getDatabase(), nullptr);
    EXPECT_NE(c->getDoc()->DisplayHandle(), nullptr);

    // Freeing the current object makes the first of the list current, here a, and not b, which was
    // created just before c.
    EXPECT_EQ(Korvel::FreeKorvel(c), 1);
    EXPECT_EQ(Korvel::GetCurOcxHandle(), a);
    // a is current and first in the list: the next one in creation order takes over.
    EXPECT_EQ(Korvel::FreeKorvel(a), 1);
    EXPECT_EQ(Korvel::GetCurOcxHandle(), b);

    KvOcxObject* d = create();
    // With b made current by hand, freeing d, which is not current, must leave the choice alone.
    EXPECT_EQ(Korvel::SetCurOcxHandle(b), 1);
    EXPECT_EQ(Korvel::FreeKorvel(d), 1);
    EXPECT_EQ(Korvel::GetCurOcxHandle(), b);
    EXPECT_EQ(Korvel::FreeKorvel(b), 1);
    EXPECT_EQ(Korvel::GetCurOcxHandle(), nullptr);
    EXPECT_EQ(KorvelData::Instance()->m_pAlloc->count(), 0);
}

TEST_F(KorvelLifecycle, TheStopFreesObjectsInCreationOrderThenTheHost)
{
    start();
    KvOcxObject* a = create();
    create();
    create();
    // A pointer the list does not hold is neither freed nor dereferenced.
    auto* stranger = reinterpret_cast<KvOcxObject*>(&events);
    EXPECT_FALSE(KorvelData::Instance()->m_pAlloc->FreeObject(stranger));
    EXPECT_EQ(KorvelData::Instance()->m_pAlloc->count(), 3);
    EXPECT_EQ(Korvel::GetCurOcxHandle()->exData(), a->exData());

    EXPECT_EQ(Korvel::UnInitKorvel(), 1);
    // The host is told of each object's freeing, so it has to outlive them all and comes last.
    const std::vector<std::string> expected { "new A", "new B", "new C", "free A", "free B", "free C", "~host" };
    EXPECT_EQ(events, expected);
    EXPECT_EQ(Kv::ActiveDoc(), nullptr);
    EXPECT_EQ(KorvelData::existingInstance(), nullptr);
    EXPECT_EQ(Korvel::UnInitKorvel(), 1);
    EXPECT_EQ(events.size(), expected.size());
}

TEST_F(KorvelLifecycle, ASecondStartKeepsObjectsAndReplacesTheHost)
{
    start("first");
    KvOcxObject* a = create();
    IKorvel* second = new RecordingHost(events, "second");
    // The old host is deleted within this call, so its event is already the latest one when it
    // returns.
    EXPECT_EQ(Korvel::InitKorvel(second), 1);
    EXPECT_EQ(events.back(), "~first");
    EXPECT_EQ(Korvel::GetCurOcxHandle(), a);
    EXPECT_EQ(KorvelData::Instance()->m_pAlloc->count(), 1);
    // The same host again is kept.
    EXPECT_EQ(Korvel::InitKorvel(second), 1);
    EXPECT_EQ(KorvelData::Instance()->m_pKorvel, second);
    Korvel::UnInitKorvel();
    EXPECT_EQ(events.back(), "~second");
    // The host was handed over twice; one event shows that it was also deleted just once.
    EXPECT_EQ(std::count(events.begin(), events.end(), "~second"), 1);
}

TEST_F(KorvelLifecycle, TheStartCreatesTheShxFontRegistry)
{
    start();
    KvShxFilesManage* registry = KvShxFilesManage::Instance();
    ASSERT_NE(registry, nullptr);
    // Its start interpreted the placeholder.
    EXPECT_EQ(registry->GetDefCharData().cellHeight, 12.0);
    EXPECT_NE(registry->GetDefCharData().plines, nullptr);
    Korvel::UnInitKorvel();
    EXPECT_EQ(Kv::ShxFilesManager(), nullptr);
}

TEST_F(KorvelLifecycle, StopAndRestartStopAndStartTheKit)
{
    start();
    EXPECT_NE(ArxData::Instance()->dwgService, nullptr);
    Korvel::UnInitKorvel();
    // ArxData can still be asked after the stop, but its services are null until the next start
    // sets them again.
    EXPECT_EQ(ArxData::Instance()->dwgService, nullptr);
    EXPECT_EQ(ArxData::Instance()->fileService, nullptr);
    start();
    EXPECT_NE(ArxData::Instance()->dwgService, nullptr);
    KvOcxObject* a = create();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->getDatabase(), nullptr);
}

TEST_F(KorvelLifecycle, UndoSwitchAndOpenFileTask)
{
    start();
    KvOcxObject* a = create();
    TbDbDatabase* db = a->getDatabase();
    KvUndo* undo = db->undoController();
    const bool recording = db->IsEnableUndo();
    // The starting state is read, not assumed, and the same value is set twice to show that
    // EnableUndo sets the state and does not toggle it.
    a->EnableUndo(!recording);
    EXPECT_EQ(db->IsEnableUndo(), !recording);
    a->EnableUndo(!recording);
    EXPECT_EQ(undo->isRecording(), !recording);
    EXPECT_FALSE(a->isRuningOpenFileTask());

    // A held task counts as running only while it runs.
    struct Task : KvThreadTask {
        KvOcxObject* owner = nullptr;
        bool runningSeen = false;
        // Asks from inside the run, since the answer is false again once RunTask has returned.
        void onRun() override { runningSeen = owner->isRuningOpenFileTask(); }
        int getType() override { return 0; }
        void onBeginRun() override { }
        void onEndRun() override { }
    };
    auto* task = new Task();
    task->owner = a;
    a->setOpenFileTask(task);
    EXPECT_FALSE(a->isRuningOpenFileTask());
    // Keeps the task alive after RunTask, so that runningSeen can be read.
    task->retain();
    KvThreadDirector::getInstance()->RunTask(task);
    EXPECT_TRUE(task->runningSeen);
    EXPECT_FALSE(a->isRuningOpenFileTask());
    task->release();
    EXPECT_EQ(a->loadTz("x"), 0);
    EXPECT_EQ(a->openWebFile("x", false, 0, nullptr, 0, false), 0);
}

TEST_F(KorvelLifecycle, NewFileSizeAndDestroy)
{
    start();
    KvOcxObject* a = create();
    EXPECT_EQ(a->getDoc()->View()->width(), 1700);
    a->setSize(300, 200);
    EXPECT_EQ(a->getDoc()->View()->height(), 200);
    // Emptying the drawing forgets the ids the scripting side released.
    Kv::GetFreeJsObjectManager()->addFreeDatabaseidIndex(42);
    EXPECT_TRUE(a->newFile());
    // The id added above makes sure the list was not empty before newFile.
    EXPECT_TRUE(Kv::GetFreeJsObjectManager()->indexes().empty());
    EXPECT_TRUE(Korvel::NewFile(nullptr));
    EXPECT_NE(a->getDatabase(), nullptr);
    // Marks the view as destroyed, while the object and its document can still be reached; the
    // object itself is freed by the stop in TearDown.
    a->Destroy();
    EXPECT_TRUE(a->getDoc()->View()->isDestroyed());
}

} // namespace
