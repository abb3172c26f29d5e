/*
 * Tests the two background jobs an engine object can hold, the object snap and the opening of a
 * file. A snap request goes through the object to a task, which asks the document's snap manager;
 * a scripted manager stands in here, so the answer text, cancelling and reference counts can be
 * checked with known input. The open-file tests write small drawings to a temporary folder, run
 * the task through the thread director, and look at its result code, the database, the file and
 * the number of regenerations. The fixture starts and stops the engine around each test.
 */
#include "EngineTestHost.h"

#include "app/engine/COcxDoc.h"
#include "app/engine/Korvel.h"
#include "app/engine/KvOcxObject.h"
#include "app/engine/KvThreadOpenFileTask.h"
#include "app/engine/KvThreadOsnapTask.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/core/sutWriteFileParam.h"
#include "database/entities/TbDbCustomEntity.h"
#include "database/entities/TbDbLine.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "display/KvViewBase.h"
#include "display/select/KorvelOsnapManager.h"
#include "display/view/KvBackGroundManage.h"
#include "display/view/KvRegen.h"
#include "foundation/KvThreadDirector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// An object-snap service that answers a prepared snap and records what it was asked.
class ScriptedOsnapManager : public KorvelOsnapManager {
public:
    explicit ScriptedOsnapManager(KvDocBase* document)
        : KorvelOsnapManager(document)
    {
    }

    // Notes the arguments first, then runs the hook, and only then asks whether to stop, so a
    // cancel made by the hook is already visible in stoppedWhenAsked. The stop result is just
    // recorded: the search still reports its snap, which leaves it to the task to drop the answer.
    bool getGetOsnapData(const TbGePoint3d& point, long osmode, TbGePoint3d* lastPoint, double aperture,
        const std::function<bool()>& stop, TbDbObjectId& id, TbGePoint3d& snapXY, TbDb::OsnapMode& mode,
        TbGePoint3d& snapPoint, std::map<TbDbObjectId, TbGePoint3d>&) override
    {
        ++calls;
        queried = point;
        modes = osmode;
        gotLastPoint = lastPoint != nullptr;
        distance = aperture;
        if (duringSearch)
            duringSearch();
        stoppedWhenAsked = stop();
        if (!snaps)
            return false;
        id = snapId;
        // Only x and y are replaced; z stays as the caller passed it in.
        snapXY.set(snapAt.x, snapAt.y, snapXY.z);
        mode = TbDb::kOsModeEnd;
        snapPoint = snapAt;
        return true;
    }

    int calls = 0;
    TbGePoint3d queried;
    long modes = 0;
    bool gotLastPoint = false;
    double distance = 0.0;
    bool stoppedWhenAsked = false;
    bool snaps = true;
    // Null until a test sets it, which one test uses to get a snap without an entity.
    TbDbObjectId snapId;
    TbGePoint3d snapAt { 10.0, 20.0, 0.0 };
    // Called in the middle of a search when set, so a test can act while the task is running.
    std::function<void()> duringSearch;
};

class CountingBackground : public KvBackGroundReactor {
public:
    void clearCanche() override { ++cleared; }
    int cleared = 0;
};

class EngineTasks : public ::testing::Test {
protected:
    void SetUp() override
    {
        Korvel::InitKorvel(new RecordingHost(events, "host"));
        object = create();
        ASSERT_NE(object, nullptr);
        manager = new ScriptedOsnapManager(object->getDoc());
        // The document gets the scripted manager before any snap is sent. The fixture keeps a
        // plain pointer for scripting and never deletes it.
        object->getDoc()->setOsnapManager(manager);
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("kvenginetasks" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        // The engine stops while the event list, a member of the fixture, is still there for the
        // host to write to.
        Korvel::UnInitKorvel();
        fs::remove_all(folder);
    }

    static KvOcxObject* create()
    {
        std::string text;
        return Korvel::CreateKorvel(1700, 1200, text, nullptr, true, 0, 0, nullptr);
    }
    std::string path(const char* name) const { return (folder / name).string(); }
    // Every snap asks from (1, 2, 0) with mode 1 and aperture 0.25. The last point (5, 5, 0) is
    // always passed, and useLastPoint decides whether the manager gets to see it.
    void snap(long callId, bool useLastPoint = true)
    {
        object->Osnap_NotifyOsnap(
            TbGePoint3d(1.0, 2.0, 0.0), useLastPoint, TbGePoint3d(5.0, 5.0, 0.0), 1, 0.25, callId);
    }
    // Adds the entity to the current space and closes it, so callers keep working with the id and
    // not with the pointer. The check is an EXPECT because a fatal assertion cannot be used in a
    // function that returns a value.
    static TbDbObjectId append(TbDbDatabase* db, TbDbEntity* entity)
    {
        TbDbObjectPointer<TbDbBlockTableRecord> space(db->currentSpaceId(), TbDb::kForWrite);
        TbDbObjectId id;
        EXPECT_EQ(space->appendAcDbEntity(id, entity), Kcad::eOk);
        entity->close();
        return id;
    }
    static int entityCount(TbDbDatabase* db)
    {
        TbDbObjectPointer<TbDbBlockTableRecord> space(db->currentSpaceId(), TbDb::kForRead);
        TbDbBlockTableRecordIterator* it = nullptr;
        // A failed iterator gives -1, which cannot be mistaken for an empty space.
        if (space->newIterator(it) != Kcad::eOk)
            return -1;
        int count = 0;
        for (; !it->done(); it->step())
            ++count;
        delete it;
        return count;
    }
    // Runs an open-file task for the object the way a host does: handed to the object, run by
    // the director.
    KvThreadOpenFileTask* open(const std::string& file, bool stop = false)
    {
        // The object holds the task before it runs, and a stop is set before the director starts
        // it, so the task sees the stop from its first step. Callers read the result code as soon
        // as this returns and so rely on RunTask having finished the work.
        auto* task = new KvThreadOpenFileTask(file.c_str(), object, 9, sutOpenFileParam());
        object->setOpenFileTask(task);
        if (stop)
            task->setStop();
        KvThreadDirector::getInstance()->RunTask(task);
        return task;
    }

    std::vector<std::string> events;
    KvOcxObject* object = nullptr;
    ScriptedOsnapManager* manager = nullptr;
    fs::path folder;
};

TEST_F(EngineTasks, ASnapLeavesItsAnswerInTheObjectsTask)
{
    manager->snapId = append(object->getDatabase(), new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(10, 20, 0)));
    // The answer prints the entity's id as a signed 32-bit number, so the expected text is
    // narrowed in the same way.
    const std::string index = std::to_string(int32_t(manager->snapId.asOldId()));
    snap(42);
    ASSERT_NE(object->osnapTask(), nullptr);
    EXPECT_EQ(object->osnapTask()->getType(), 2);
    EXPECT_EQ(manager->queried, TbGePoint3d(1.0, 2.0, 0.0));
    EXPECT_EQ(manager->modes, 1);
    EXPECT_DOUBLE_EQ(manager->distance, 0.25);
    EXPECT_TRUE(manager->gotLastPoint);
    EXPECT_FALSE(manager->stoppedWhenAsked);
    // The first pair is the point asked about and the second triple is the snapped point, each
    // with 13 decimals.
    EXPECT_EQ(std::string(object->osnapTask()->answer()),
        "{'ptx':1.0000000000000,'pty':2.0000000000000,'ptsx':10.0000000000000,'ptsy':20.0000000000000,"
        "'ptsz':0.0000000000000,'osmode':1,'id':"
            + index + ",'callId':42}");
    EXPECT_EQ(object->osnapTask()->getRefCount(), 1) << "the director's reference is gone";

    // A call id beyond 32 bits prints its low 32 bits; the manager gets no last point unless asked.
    snap(int64_t(1) << 32 | 42, false);
    // The call before this used 2^32 + 42 = 4294967338, whose low 32 bits are 42.
    EXPECT_FALSE(manager->gotLastPoint);
    const std::string answer = object->osnapTask()->answer();
    // The expected ending is exactly 12 characters long, so this compares the end of the text and
    // would notice extra digits before the brace.
    EXPECT_EQ(answer.substr(answer.size() - 12), "'callId':42}");
    // The call id is printed as signed: -1 stays -1 and does not become 4294967295.
    snap(-1);
    EXPECT_NE(std::string(object->osnapTask()->answer()).find("'callId':-1}"), std::string::npos);
}

TEST_F(EngineTasks, ANewRequestCancelsAndReleasesTheLastOne)
{
    manager->snapId = append(object->getDatabase(), new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(10, 20, 0)));
    snap(1);
    KvThreadOsnapTask* first = object->osnapTask();
    // The second request drops the object's reference to this task. Without a reference of its own
    // the test would read a deleted task below.
    first->retain();
    snap(2);
    EXPECT_TRUE(first->isCancelled());
    EXPECT_EQ(first->getRefCount(), 1) << "only the test's own reference is left";
    EXPECT_NE(object->osnapTask(), first);
    EXPECT_NE(std::string(object->osnapTask()->answer()).find("'callId':2}"), std::string::npos);
    first->release();
}

TEST_F(EngineTasks, NoSnapACancelledSearchOrANullEntityLeaveNoAnswer)
{
    manager->snaps = false;
    snap(1);
    EXPECT_TRUE(object->osnapTask()->answer().empty());

    manager->snaps = true;
    // The manager now reports a snap, but snapId is still null, and a snap without an entity must
    // not produce an answer.
    snap(2);
    EXPECT_TRUE(object->osnapTask()->answer().empty()) << "null entity id";

    manager->snapId = append(object->getDatabase(), new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(10, 20, 0)));
    // The hook reaches the running task through the object, so the object must already hold the
    // new task when the search begins.
    manager->duringSearch = [this] { object->osnapTask()->cancel(); };
    snap(3);
    EXPECT_TRUE(manager->stoppedWhenAsked);
    EXPECT_TRUE(object->osnapTask()->answer().empty());
    // All three requests reached the manager; what differs is what became of their results.
    EXPECT_EQ(manager->calls, 3);
}

TEST_F(EngineTasks, AFileThatCannotBeReadEndsWith270AndIsRemoved)
{
    // One entity is put in beforehand, so the count of 0 after the failed read shows that the old
    // content was dropped.
    append(object->getDatabase(), new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 1, 0)));
    CountingBackground background;
    object->getDoc()->View()->backGroundManage()->addReactor(&background);
    const std::string bad = path("bad.kvweb");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // task opens the file.
    std::ofstream(bad) << "not a drawing";

    testing::internal::CaptureStderr();
    KvThreadOpenFileTask* task = open(bad);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("kv:open file failed"), std::string::npos);
    EXPECT_EQ(task->resultCode(), 270);
    EXPECT_EQ(task->getType(), 1);
    EXPECT_FALSE(fs::exists(bad));
    EXPECT_EQ(entityCount(object->getDatabase()), 0);
    EXPECT_EQ(background.cleared, 1);
    EXPECT_EQ(object->openFileTask(), task);
    EXPECT_FALSE(object->isRuningOpenFileTask());
    // The reactor lives on this test's stack and has to be taken off the view before it goes out
    // of scope.
    object->getDoc()->View()->backGroundManage()->removeReactor(&background);
}

TEST_F(EngineTasks, ADrawingWithCustomEntitiesRegeneratesOnlyAtTheEnd)
{
    KvOcxObject* writer = create();
    append(writer->getDatabase(), new TbDbCustomEntity());
    const std::string custom = path("custom.kvweb");
    // Written before the line is added to the same database, so this file holds the custom entity
    // alone and later gives an entity count of 1.
    ASSERT_TRUE(Korvel::WriteFile(custom.c_str(), writer, nullptr, false, false));
    append(writer->getDatabase(), new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 1, 0)));
    // A plain drawing: only a line.
    KvOcxObject* plainWriter = create();
    append(plainWriter->getDatabase(), new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 1, 0)));
    const std::string plain = path("plain.kvweb");
    ASSERT_TRUE(Korvel::WriteFile(plain.c_str(), plainWriter, nullptr, false, false));
    // Two writers were created after the fixture's object. Making that object current keeps the
    // open tasks from depending on which object came last.
    Korvel::SetCurOcxHandle(object);

    // The steps one by one, as the director runs them. A database keeps knowing it held a custom
    // entity once one was added, so the plain drawing goes first.
    for (const std::string& file : { plain, custom }) {
        auto* task = new KvThreadOpenFileTask(file.c_str(), object, 9, sutOpenFileParam());
        object->setOpenFileTask(task);
        // Init, run and completion are called separately so that the regeneration count can be
        // read between them. RunTask would only show the sum, which is 2 for both files: 1 + 1 for
        // the plain drawing and 0 + 2 for the custom one.
        task->Init(KvThreadDirector::getInstance());
        const long beforeRead = Kv::RegenCount();
        task->run();
        EXPECT_EQ(task->resultCode(), 0);
        EXPECT_FALSE(fs::exists(file));
        // Each file holds one entity, so a count of 1 after the second file shows that opening
        // replaces the earlier content and does not add to it.
        EXPECT_EQ(entityCount(object->getDatabase()), 1);
        const bool deferred = file == custom;
        EXPECT_EQ(Kv::RegenCount(), beforeRead + (deferred ? 0 : 1)) << file;
        const long beforeEnd = Kv::RegenCount();
        KvThreadDirector::getInstance()->TaskRunComplete(task);
        // The end regenerates what was deferred, and the view redraws.
        EXPECT_EQ(Kv::RegenCount(), beforeEnd + (deferred ? 2 : 1)) << file;
        EXPECT_EQ(task->resultCode(), 0);
    }
}

TEST_F(EngineTasks, AStoppedTaskEndsWith271)
{
    KvOcxObject* writer = create();
    const std::string file = path("empty.kvweb");
    ASSERT_TRUE(Korvel::WriteFile(file.c_str(), writer, nullptr, false, false));
    Korvel::SetCurOcxHandle(object);
    KvThreadOpenFileTask* task = open(file, true);
    // The file is a valid drawing, so the code comes from the stop and not from a failed read. The
    // file is removed in this case too.
    EXPECT_EQ(task->resultCode(), 271);
    EXPECT_FALSE(fs::exists(file));
}

} // namespace
