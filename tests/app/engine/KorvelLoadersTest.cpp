/*
 * Tests the loaders that fetch external references, fonts and the tz drawing through the
 * asynchronous scheduler. A recording scheduler takes the singleton's place, so nothing runs by
 * itself: a test inspects what was handed over, then calls the body with a task of its own and,
 * where it matters, the completion with made-up results. Bodies may hand over further tasks, which
 * land in the same record with their parent. One fixture needs only recording font managers; the
 * other runs an engine object, because its tests write a real web drawing and change a real
 * database. Both drop the scheduler and the fetch-file records at the end, so that no test sees
 * another's.
 */
#include "EngineObjectTest.h"
#include "FontManagerDoubles.h"

#include "app/engine/Korvel.h"
#include "app/engine/KorvelAsyncOperateNew.h"
#include "app/engine/KorvelAsyncOperateTools.h"
#include "app/engine/KorvelDynLoadTzFile.h"
#include "app/engine/KorvelLoadExternalReferences.h"
#include "app/engine/KorvelPreloading.h"
#include "app/engine/KvOcxObject.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecordImp.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "foundation/KvFetchFileManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// A scheduler that keeps what is handed to Run, so that tests can see and run it.
class RecordingScheduler : public KorvelAsyncOperateNew {
public:
    // One call of Run, with the body and the completion copied. The user data and the parent stay
    // raw pointers, so an entry may be run only while the state and the task they point to are
    // alive.
    struct Handed {
        Body body;
        void* userData;
        Completion completion;
        KorvelAsyncOperateNewTask* parent;
    };
    // Only records, so a completion fires solely when a test calls it. The append can move the
    // whole vector: a body that calls Run again must not be run through a reference into the
    // record, which is why tests copy such an entry first.
    void Run(const Body& body, void* userData, const Completion& completion, KorvelAsyncOperateNewTask* parent) override
    {
        handed.push_back({ body, userData, completion, parent });
    }
    // The names of the font tasks handed over, in order.
    Names fontTasks() const
    {
        // The target query gives null for a body of another type, so entries such as the list body
        // of LoadFonts are passed over and only the font tasks add a name.
        Names names;
        for (const Handed& entry : handed)
            if (const auto* task = entry.body.target<KorvelAsyncOperateTools::LoadFontTask>())
                names.push_back(task->name);
        return names;
    }
    std::vector<Handed> handed;
};

// Makes a recording scheduler the singleton for the life of the scope, and forgets the fetch-file
// manager's records at its end.
class InstalledScheduler {
public:
    // An earlier instance is destroyed before the pointer is replaced, since the assignment would
    // otherwise lose it.
    InstalledScheduler()
    {
        KorvelAsyncOperateNew::destroyInstance();
        scheduler = new RecordingScheduler();
        KorvelAsyncOperateNew::s_pInstance = scheduler;
    }
    // Goes through the singleton instead of deleting the raw pointer, because an engine stop may
    // have deleted the scheduler already. The fetch-file manager is a singleton too, and a path
    // recorded by one test would make a later "no copy" case succeed.
    ~InstalledScheduler()
    {
        KorvelAsyncOperateNew::destroyInstance();
        KvFetchFileManager::getInstance()->clearData();
    }
    // A copy would destroy the singleton a second time at its own end, so copying is ruled out.
    InstalledScheduler(const InstalledScheduler&) = delete;
    InstalledScheduler& operator=(const InstalledScheduler&) = delete;

    RecordingScheduler* scheduler = nullptr;
};

// With recording font managers as the kernel's (the engine is not started).
class KorvelLoaders : public ::testing::Test {
protected:
    // Must stay declared before the pointer below: members are initialised in the order of
    // declaration, and that pointer is read out of this object.
    InstalledScheduler installed;
    RecordingScheduler* scheduler = installed.scheduler;
    PluggedFontManagers fonts;
};

TEST_F(KorvelLoaders, ExternalReferencesWithoutNamesAnswerAtOnce)
{
    // The counter shows how often the callback ran, which the answer alone could not: a second
    // call with the same value would go unnoticed.
    int answers = 0;
    bool answer = false;
    auto callback = [&](bool value) {
        ++answers;
        answer = value;
    };
    // With the last argument false the tz name is dropped. That leaves an empty list, so the
    // callback runs inside Do and nothing reaches the scheduler.
    KorvelLoadExternalReferences::Do({ "___kv___tz___.dwg" }, "p", "r", 5, callback, false);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(answer);
    EXPECT_TRUE(scheduler->handed.empty()) << "no loader state";
    // An empty list answers at once even with the flag set, so it is the number of names left that
    // decides, not the flag.
    KorvelLoadExternalReferences::Do({}, "", "", 5, callback, true);
    EXPECT_EQ(answers, 2);

    // Now the tz name is kept, one task is handed over and the answer has to wait for the
    // completion. The count therefore stays at 2.
    KorvelLoadExternalReferences::Do({ "___kv___tz___.dwg" }, "p", "r", 5, callback, true);
    EXPECT_EQ(answers, 2) << "the scheduler never calls back";
    ASSERT_EQ(scheduler->handed.size(), 1u);
    const auto* body = scheduler->handed[0].body.target<KorvelLoadExternalReferences::OuterBody>();
    ASSERT_NE(body, nullptr);
    // Body and completion share one state: the body holds it through a counted pointer, the
    // completion gets the same address as its user data.
    EXPECT_EQ(scheduler->handed[0].userData, body->state.get());
    EXPECT_EQ(body->state->m_names, (Names { "___kv___tz___.dwg" }));
    EXPECT_EQ(body->requestValue, 5);
    EXPECT_EQ(scheduler->handed[0].parent, nullptr);
}

TEST_F(KorvelLoaders, TheOuterBodyFetchesEachWebDrawingBelowThePrefixes)
{
    struct Case {
        const char* path;
        const char* root;
        const char* file;
    };
    // Root, path and name are joined by slashes, and an empty part brings no slash of its own:
    // root "r" with an empty path gives "r/a.kvweb", not "r//a.kvweb".
    for (const Case& c : { Case { "p", "r", "r/p/a.kvweb" }, Case { "", "", "a.kvweb" }, Case { "", "r", "r/a.kvweb" },
             Case { "p", "", "p/a.kvweb" } })
        EXPECT_EQ(KorvelLoadExternalReferences::webFileName("a", c.path, c.root), c.file);

    int answers = 0;
    // The tz name in the middle is left out, and positions count the names that remain: "b" is
    // third in the argument but gets position 1.
    KorvelLoadExternalReferences::Do({ "a", "___kv___tz___.dwg", "b" }, "p", "r", 9, [&](bool) { ++answers; }, false);
    ASSERT_EQ(scheduler->handed.size(), 1u);
    // Copied out of the record, since running the body appends two entries and may move the vector
    // while the body is still executing.
    RecordingScheduler::Handed outer = scheduler->handed[0];
    KorvelAsyncOperateNewTask task;
    outer.body(&task);
    EXPECT_EQ(task.m_results, (std::vector<int> { 0 }));
    EXPECT_EQ(task.m_count, 0);
    ASSERT_EQ(scheduler->handed.size(), 3u);
    const Names files { "r/p/a.kvweb", "r/p/b.kvweb" };
    for (size_t i = 0; i < 2; ++i) {
        const auto* inner = scheduler->handed[i + 1].body.target<KorvelLoadExternalReferences::InnerBody>();
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->file, files[i]);
        EXPECT_EQ(inner->position, static_cast<int>(i));
        // The inner body and the scheduler entry both keep the plain address of the outer task, so
        // that task has to outlive the inner ones.
        EXPECT_EQ(inner->outer, &task);
        EXPECT_EQ(inner->requestValue, 9);
        EXPECT_EQ(scheduler->handed[i + 1].parent, &task);
    }

    // An inner body whose file the fetch-file manager has no copy of reports 1 and spawns nothing.
    KorvelAsyncOperateNewTask innerTask;
    scheduler->handed[1].body(&innerTask);
    EXPECT_EQ(innerTask.m_results, (std::vector<int> { 1 }));
    EXPECT_EQ(scheduler->handed.size(), 3u);

    // The completion releases the state and answers true.
    std::vector<int> results { 1, 0 };
    // The results contain a failed fetch, and the callback still runs, exactly once.
    outer.completion(results, outer.userData);
    EXPECT_EQ(answers, 1);
    // Dropping the record destroys its copy of the outer body. The local copy should then be the
    // last holder of the state; a count above 1 would mean that the completion had left a
    // reference behind.
    scheduler->handed.clear();
    EXPECT_EQ(outer.body.target<KorvelLoadExternalReferences::OuterBody>()->state.use_count(), 1);
}

TEST_F(KorvelLoaders, FontTasksGoToTheManagerOfTheirPrefix)
{
    struct Case {
        const char* name;
        int result;
    };
    // Only the TrueType double is told to succeed. A result of 0 therefore shows that the task
    // went there, and 2 that it went to the SHX double, whose load fails.
    fonts.trueType.answer = true;
    // "{font}" is cut off before the name goes to the TrueType manager, so the bare prefix asks
    // for an empty name. Prefixes are compared with their case: "{Font}x.ttf" matches none and
    // goes whole to the SHX manager.
    for (const Case& c : { Case { "{font}simsun.ttc", 0 }, Case { "{big}hztxt.shx", 2 }, Case { "txt.shx", 2 },
             Case { "{Font}x.ttf", 2 }, Case { "{font}", 0 } }) {
        KorvelAsyncOperateNewTask task;
        KorvelAsyncOperateTools::LoadFontTask { c.name }(&task);
        EXPECT_EQ(task.m_results, (std::vector<int> { c.result })) << c.name;
    }
    EXPECT_EQ(fonts.trueType.loads, (Names { "simsun.ttc", "" }));
    EXPECT_EQ(fonts.shx.loads, (Names { "big:hztxt.shx", "txt.shx", "{Font}x.ttf" }));
}

TEST_F(KorvelLoaders, LoadFontsHandsOneTaskPerFontAndAnswersTrueAtTheEnd)
{
    int answers = 0;
    // The callback adds 1 for true and 100 for false, so one number tells both the count and the
    // value: a total of 1 can only be a single true. Unlike the external references, an empty font
    // list does not answer at once but is handed to the scheduler.
    Korvel::LoadFonts({}, [&](bool value) { answers += value ? 1 : 100; });
    EXPECT_EQ(answers, 0);
    ASSERT_EQ(scheduler->handed.size(), 1u);
    KorvelAsyncOperateNewTask empty;
    // The recorder fills no task, so the test puts the handed list into the task itself, where the
    // body looks for what it has to release.
    empty.m_userData = scheduler->handed[0].userData;
    scheduler->handed[0].body(&empty);
    EXPECT_EQ(empty.m_results, (std::vector<int> { 0 }));
    EXPECT_EQ(empty.m_userData, nullptr) << "the list is released by the body";
    EXPECT_EQ(scheduler->handed.size(), 1u);

    KorvelAsyncOperateTools::LoadFonts({ "{font}a.ttf", "b.shx", "{big}c.shx" }, [&](bool value) { answers += value ? 1 : 100; });
    ASSERT_EQ(scheduler->handed.size(), 2u);
    RecordingScheduler::Handed load = scheduler->handed[1];
    // Read before the body runs, because the body may release the list.
    EXPECT_EQ(*static_cast<Names*>(load.userData), (Names { "{font}a.ttf", "b.shx", "{big}c.shx" }));
    KorvelAsyncOperateNewTask task;
    // No user data was set on this task, yet three font tasks follow: the names come from the body
    // itself.
    load.body(&task);
    EXPECT_EQ(scheduler->fontTasks(), (Names { "{font}a.ttf", "b.shx", "{big}c.shx" }));
    EXPECT_EQ(scheduler->handed.back().parent, &task);
    // Two of these results report failed loads. The completion of the first, empty call was never
    // run, so the total of 1 below comes from this call alone.
    std::vector<int> results { 2, 2, 0, 0 };
    load.completion(results, nullptr);
    EXPECT_EQ(answers, 1) << "true whatever the fonts' results";
}

// The loaders that need an engine object: the fonts of fetched web drawings and the tz drawing.
// The engine stop deletes the scheduler: the fixture's one is installed before the start.
class KorvelLoadersWithEngine : public EngineObjectTest {
protected:
    KorvelLoadersWithEngine()
        : EngineObjectTest("kvloaders", 800, 600)
    {
    }

    // As a member it is in place once the fixture is constructed, which gtest does before it calls
    // SetUp.
    InstalledScheduler installed;
    RecordingScheduler* scheduler = installed.scheduler;

    // Adds a block definition only; nothing refers to it until addReference is called. Name, path
    // and the external flag are independent, so a test can build a block that has the tz path
    // without being external.
    TbDbObjectId addBlock(const char* name, const char* pathName, bool external)
    {
        TbDbBlockTable* table = nullptr;
        // An ASSERT would not compile here, since gtest allows it only in functions that return
        // void.
        EXPECT_EQ(db()->getSymbolTable(table, TbDb::kForWrite), Kcad::eOk);
        auto* block = new TbDbBlockTableRecord();
        block->setName(name);
        block->setPathName(pathName);
        block->blockImp()->setIsFromExternalReference(external);
        TbDbObjectId id;
        EXPECT_EQ(table->add(id, block), Kcad::eOk);
        block->close();
        table->close();
        return id;
    }

    // Inserts the block into the current space at the default point. The space is closed by its
    // pointer object at the end of the scope, the new reference by hand.
    TbDbObjectId addReference(TbDbObjectId block)
    {
        TbDbObjectPointer<TbDbBlockTableRecord> space(db()->currentSpaceId(), TbDb::kForWrite);
        auto* reference = new TbDbBlockReference(TbGePoint3d(), block);
        TbDbObjectId id;
        EXPECT_EQ(space->appendAcDbEntity(id, reference), Kcad::eOk);
        reference->close();
        return id;
    }
};

TEST_F(KorvelLoadersWithEngine, AFetchedReferenceLoadsTheFontsItsHeadLists)
{
    for (const char* file : { "a.shx", "b.shx", "c.shx" }) {
        TbDbTextStyleTable* table = nullptr;
        ASSERT_EQ(db()->getSymbolTable(table, TbDb::kForWrite), Kcad::eOk);
        auto* style = new TbDbTextStyleTableRecord();
        style->setName(file);
        style->setFileName(file);
        EXPECT_EQ(table->add(style), Kcad::eOk);
        style->close();
        table->close();
    }
    // The fonts are taken from a drawing really written by WriteFile, so the expected names are
    // those that GetTheFontsUse reads back, not a list kept here by hand.
    const std::string web = (folder / "fetched.kvweb").string();
    ASSERT_TRUE(Korvel::WriteFile(web.c_str(), object, nullptr, false, false));
    Names listed;
    ASSERT_TRUE(Korvel::GetTheFontsUse(web.c_str(), listed));
    // Records the written drawing as the fetched copy of "r/a.kvweb"; without this the inner body
    // would report 1 and hand over nothing.
    KvFetchFileManager::getInstance()->addFilePath("r/a.kvweb", web);

    KorvelAsyncOperateNewTask outer;
    KorvelAsyncOperateNewTask inner;
    KorvelLoadExternalReferences::InnerBody { "r/a.kvweb", 0, &outer, 3 }(&inner);
    EXPECT_EQ(inner.m_results, (std::vector<int> { 0 }));
    EXPECT_EQ(scheduler->fontTasks(), listed);
    EXPECT_EQ(scheduler->fontTasks().size(), listed.size());
    for (const char* font : { "a.shx", "b.shx", "c.shx" })
        EXPECT_NE(std::find(listed.begin(), listed.end(), font), listed.end()) << font;
    // The font tasks hang below the inner task that read the head, not below the outer one.
    for (const auto& handed : scheduler->handed)
        EXPECT_EQ(handed.parent, &inner);
}

TEST_F(KorvelLoadersWithEngine, TheTzCompletionRebuildsTheFirstTzReferenceOnly)
{
    // Do only hands the task over. The object travels in the completion, while the body carries
    // just the name and the request value, so the two can be tried apart below.
    KorvelDynLoadTzFile::Do(object, "plan_tz.dwg", 4);
    ASSERT_EQ(scheduler->handed.size(), 1u);
    const auto* body = scheduler->handed[0].body.target<KorvelDynLoadTzFile::Body>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->name, "plan_tz.dwg");
    EXPECT_EQ(body->requestValue, 4);
    const auto* completion = scheduler->handed[0].completion.target<KorvelDynLoadTzFile::Completion>();
    ASSERT_NE(completion, nullptr);
    EXPECT_EQ(completion->object, object);

    // The body reports whether the fetch-file manager had the file.
    KorvelAsyncOperateNewTask missing;
    (*body)(&missing);
    EXPECT_EQ(missing.m_results, (std::vector<int> { 1 }));
    // The test creates no file at this path: the record in the manager is enough for the body to
    // report 0.
    KvFetchFileManager::getInstance()->addFilePath("plan_tz.dwg", "/tmp/plan_tz.dwg");
    KorvelAsyncOperateNewTask fetched;
    (*body)(&fetched);
    EXPECT_EQ(fetched.m_results, (std::vector<int> { 0 }));

    // Without a tz reference nothing is touched.
    const TbDbObjectId local = addBlock("LOCAL", "___kv___tz___.dwg", false);
    // Each block misses one condition: LOCAL has the tz path but is not external, OTHER is
    // external with another path, and TZ fits both but has no reference yet.
    const TbDbObjectId other = addBlock("OTHER", "other.dwg", true);
    const TbDbObjectId tz = addBlock("TZ", "___kv___tz___.dwg", true);
    addReference(local);
    addReference(other);
    // Adding blocks and references marks the drawing as modified. The flag is cleared so that
    // afterwards it tells only what the completion did.
    db()->setModifyed(false);
    std::vector<int> ok { 0 };
    (*completion)(ok, nullptr);
    EXPECT_FALSE(db()->isModifyed());
    EXPECT_TRUE(KorvelDynLoadTzFile::findTzReference(db()).isNull());

    // Of two tz references the first in the block's order (the newest) is the one rebuilt.
    addReference(tz);
    const TbDbObjectId newest = addReference(tz);
    EXPECT_EQ(KorvelDynLoadTzFile::findTzReference(db()), newest);
    // Cleared again, because the two new references set it.
    db()->setModifyed(false);
    std::vector<int> failed { 1 };
    (*completion)(failed, nullptr);
    EXPECT_FALSE(db()->isModifyed()) << "a failed fetch changes nothing";
    (*completion)(ok, nullptr);
    EXPECT_TRUE(db()->isModifyed());
}

} // namespace
