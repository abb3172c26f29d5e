/*
 * Checks that a file manager answers only from copies recorded beforehand, and that a singleton
 * template creates and destroys its object on demand. The manager fills two tables through
 * addFilePath, one keyed by the whole path and one by the bare file name, and fetchFile answers
 * from the first. The instances are process-wide, so each test destroys its own before it ends.
 */
#include "foundation/KvFetchFileManager.h"
#include "foundation/KvSingleton.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Calls fetchFile and reports what its callback received, or nothing when it was not called.
std::optional<bool> fetch(const char* name)
{
    // Stays empty if the callback does not run before fetchFile returns, so comparing it with
    // false also proves that an answer came.
    std::optional<bool> answer;
    KvFetchFileManager::getInstance()->fetchFile(
        name, [&](bool ok) { answer = ok; }, 0, false, nullptr);
    return answer;
}

} // namespace

TEST(KvFetchFileManager, AnswersFromRecordedCopiesOnly)
{
    KvFetchFileManager* manager = KvFetchFileManager::getInstance();
    EXPECT_EQ(fetch("plan.dwg"), false);
    EXPECT_EQ(fetch(nullptr), false);
    EXPECT_EQ(manager->getTempFile("plan.dwg"), "");
    EXPECT_EQ(manager->getTempFileFormName("plan.dwg"), "");

    manager->addFilePath("Dir/Plan.DWG", "/copies/1.dwg");
    EXPECT_EQ(manager->getTempFile("Dir/Plan.DWG"), "/copies/1.dwg");
    EXPECT_EQ(manager->getTempFile("plan.dwg"), "");
    EXPECT_EQ(manager->getTempFile(nullptr), "");
    EXPECT_EQ(manager->getTempFileFormName("plan.dwg"), "/copies/1.dwg");
    EXPECT_EQ(manager->getTempFileFormName("Plan.DWG"), "/copies/1.dwg");
    // This table is keyed by the bare name with case ignored, so a name with its folder finds
    // nothing.
    EXPECT_EQ(manager->getTempFileFormName("Dir/Plan.DWG"), "");
    EXPECT_EQ(manager->getTempFileFormName(nullptr), "");
    EXPECT_EQ(fetch("Dir/Plan.DWG"), true);
    EXPECT_EQ(fetch("plan.dwg"), false);

    // The first recorded path wins in both tables.
    manager->addFilePath("Dir/Plan.DWG", "/copies/2.dwg");
    // The whole path is new and gets its own entry, while the name plan.dwg keeps its first copy.
    manager->addFilePath("Other\\PLAN.dwg", "/copies/3.dwg");
    EXPECT_EQ(manager->getTempFile("Dir/Plan.DWG"), "/copies/1.dwg");
    EXPECT_EQ(manager->getTempFile("Other\\PLAN.dwg"), "/copies/3.dwg");
    EXPECT_EQ(manager->getTempFileFormName("plan.dwg"), "/copies/1.dwg");

    manager->addFilePath("empty.dwg", "");
    EXPECT_EQ(fetch("empty.dwg"), false);
    // An empty callback is ignored rather than raising.
    manager->fetchFile("Dir/Plan.DWG", std::function<void(bool)>(), 0, false, nullptr);

    manager->clearData();
    EXPECT_EQ(fetch("Dir/Plan.DWG"), false);
    // Recorded only to be lost with the instance; manager must not be used after the next line.
    manager->addFilePath("a.dwg", "/copies/a.dwg");
    KvFetchFileManager::destroyInstance();
    KvFetchFileManager::destroyInstance();
    EXPECT_EQ(KvFetchFileManager::getInstance()->getTempFile("a.dwg"), "");
    KvFetchFileManager::destroyInstance();
}

namespace {

struct Counted {
    static inline int alive = 0;
    explicit Counted(int v = 1)
        : value(v)
    {
        ++alive;
    }
    ~Counted() { --alive; }
    int value;
};

} // namespace

TEST(KvSingleton, CreatesOnFirstUseThroughTheCreationFunction)
{
    using Single = KvSingleton<Counted>;
    Counted* first = Single::getInstance();
    EXPECT_EQ(first->value, 1);
    EXPECT_EQ(Single::getInstance(), first);
    EXPECT_EQ(Counted::alive, 1);
    Single::destroyInstanceHelper();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(Single::pInstance, nullptr);

    Single::pCreate = [] { return new Counted(42); };
    EXPECT_EQ(Single::getInstance()->value, 42);
    // pCreate is static: left set, it would go on making objects of value 42 for later users of
    // this singleton.
    Single::pCreate = nullptr;
    Single::destroyInstanceHelper();
    Single::destroyInstanceHelper();
    EXPECT_EQ(Counted::alive, 0);
}
