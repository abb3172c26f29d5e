/*
 * Checks that groups pass through a whole database conversion in both directions. Helpers build
 * groups in the kit or the engine database, read() converts kit to engine and write() converts the
 * engine database into a new kit database, after which the group dictionaries are compared.
 * Because write() replaces odDatabase, kit ids taken earlier cannot be used afterwards; the round
 * trip compares handles, which are expected to survive. Groups without members are expected to be
 * dropped both ways.
 */
#include "ConversionTestSupport.h"

#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "conversion/KvOptObjectsDictionary.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbDictionaryIterator.h"
#include "database/core/TbDbGroup.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbLine.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDictionaryIterator.h"
#include "kit/db/OdDbGroup.h"
#include "kit/db/OdDbLine.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

class KvOptObjectsDictionaryGroupsTest : public ConversionTest {
protected:
    OdDbObjectId addKitLine(double x)
    {
        OdDbBlockTableRecordPtr space = odDatabase->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        OdDbLinePtr line = OdDbLine::createObject();
        line->setDatabaseDefaults(odDatabase);
        line->setStartPoint(OdGePoint3d(x, 0, 0));
        line->setEndPoint(OdGePoint3d(x, 1, 0));
        return space->appendOdDbEntity(line);
    }

    // The group enters the dictionary before its members are appended, so it already belongs to
    // the database at that point. The returned pointer keeps it open for writing; a caller that
    // stores it must let it go before read(), as the round-trip test does with an inner block.
    OdDbGroupPtr addKitGroup(const wchar_t* name, const std::vector<OdDbObjectId>& members)
    {
        OdDbDictionaryPtr groups = odDatabase->getGroupDictionaryId(true).safeOpenObject(OdDb::kForWrite);
        OdDbGroupPtr group = OdDbGroup::createObject();
        groups->setAt(name, group);
        for (const OdDbObjectId& id : members)
            group->append(id);
        return group;
    }

    TbDbObjectId addEngineLine(double x)
    {
        TbDbObjectPointer<TbDbBlockTableRecord> space(database->modelSpace(), TbDb::kForWrite);
        auto* line = new TbDbLine(TbGePoint3d(x, 0, 0), TbGePoint3d(x, 1, 0));
        TbDbObjectId id;
        space->appendAcDbEntity(id, line);
        line->close();
        return id;
    }

    TbDbObjectId addEngineGroup(const char* name, TbDbGroup* group, const std::vector<TbDbObjectId>& members)
    {
        TbDbObjectPointer<TbDbDictionary> groups(database->groupDictionaryId(), TbDb::kForWrite);
        TbDbObjectId id;
        // EXPECT is used because a fatal ASSERT needs a function returning void, and this one
        // returns the id. The caller's group pointer must not be used after the call, since the
        // group is closed here and belongs to the dictionary.
        EXPECT_EQ(groups->setAt(name, group, id), Kcad::eOk);
        for (const TbDbObjectId& member : members)
            group->append(member);
        group->close();
        return id;
    }

    bool read(int flags)
    {
        // The context lives for this call alone, so tests can inspect what arrived in the database
        // but not the maps built on the way.
        KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
        std::set<KvStringA> names;
        return context.Od2Tb(names, flags, nullptr);
    }

    // Writes the engine database into a new kit database.
    void write()
    {
        odDatabase = services().createDatabase(true, OdDb::kEnglish);
        KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
        // A failed ASSERT leaves write() but not the calling test, whose later checks then run on
        // an incomplete kit database.
        ASSERT_TRUE(context.Tb2Od());
    }

    std::vector<std::string> engineGroupNames()
    {
        TbDbObjectPointer<TbDbDictionary> groups(database->groupDictionaryId(), TbDb::kForRead);
        std::vector<std::string> names;
        // The caller owns the iterator. It is declared after the dictionary pointer and is
        // therefore destroyed before the dictionary closes.
        std::unique_ptr<TbDbDictionaryIterator> it(groups->newIterator());
        for (; !it->done(); it->next())
            names.emplace_back(it->name());
        return names;
    }

    std::vector<std::string> kitGroupNames()
    {
        OdDbDictionaryPtr groups = odDatabase->getGroupDictionaryId(true).safeOpenObject();
        std::vector<std::string> names;
        // Sorted iteration makes the result independent of insertion order, so it can be compared
        // with a fixed list.
        for (OdDbDictionaryIteratorPtr it = groups->newIterator(OdRx::kDictSorted); !it->done(); it->next())
            names.emplace_back(KvOdString(it->name()));
        return names;
    }

    // Handles can be compared across two kit databases, which object ids cannot, so the members
    // before and after a round trip can be matched.
    std::set<uint64_t> kitMemberHandles(const wchar_t* name)
    {
        OdDbDictionaryPtr groups = odDatabase->getGroupDictionaryId(true).safeOpenObject();
        OdDbGroupPtr group = groups->getAt(name, OdDb::kForRead);
        OdDbObjectIdArray ids;
        group->allEntityIds(ids);
        std::set<uint64_t> handles;
        for (const OdDbObjectId& id : ids)
            handles.insert(uint64_t(id.getHandle()));
        return handles;
    }
};

TEST_F(KvOptObjectsDictionaryGroupsTest, AGroupReadsWithItsFieldsAndMembersAndWritesBack)
{
    const std::vector<OdDbObjectId> lines = { addKitLine(0), addKitLine(1), addKitLine(2) };
    std::set<uint64_t> lineHandles;
    for (const OdDbObjectId& id : lines)
        lineHandles.insert(uint64_t(id.getHandle()));
    uint64_t groupHandle = 0;
    {
        OdDbGroupPtr group = addKitGroup(L"PARTS", lines);
        group->setDescription(L"three lines");
        group->setSelectable(false);
        groupHandle = uint64_t(group->getDbHandle());
    }
    // Has no members, so the name lists checked after reading and after writing must contain PARTS
    // alone.
    addKitGroup(L"EMPTY", {});

    ASSERT_TRUE(read(Kcad::kReadContentStandard | Kcad::kReadGroupDictionary));

    EXPECT_EQ(engineGroupNames(), std::vector<std::string> { "PARTS" });
    // Finding the engine group through the kit handle also shows that the handle was carried over.
    TbDbObjectPointer<TbDbGroup> group(engineIdOf(groupHandle), TbDb::kForRead);
    ASSERT_EQ(group.openStatus(), Kcad::eOk);
    EXPECT_STREQ(group->name(), "PARTS");
    EXPECT_STREQ(group->description(), "three lines");
    EXPECT_FALSE(group->isSelectable());
    EXPECT_FALSE(group->isAnonymous());
    std::set<TbDbObjectId> members;
    group->allEntityIds(members);
    std::set<TbDbObjectId> expected;
    for (uint64_t handle : lineHandles)
        expected.insert(engineIdOf(handle));
    EXPECT_EQ(members, expected);
    // Rules out that the two sets agree merely because both contain a null id.
    EXPECT_EQ(members.count(TbDbObjectId()), 0u);
    // Closed by hand because the pointer would otherwise hold the group open until the end of the
    // test, while write() has to read it.
    group.close();

    write();
    EXPECT_EQ(kitGroupNames(), std::vector<std::string> { "PARTS" });
    EXPECT_EQ(kitMemberHandles(L"PARTS"), lineHandles);
    OdDbGroupPtr written = odDatabase->getOdDbObjectId(OdDbHandle(groupHandle)).safeOpenObject();
    EXPECT_EQ(std::string(KvOdString(written->description())), "three lines");
    EXPECT_FALSE(written->isSelectable());
    EXPECT_FALSE(written->isAnonymous());
}

TEST_F(KvOptObjectsDictionaryGroupsTest, GroupsAreReadOnlyWithTheirFlag)
{
    addKitGroup(L"PARTS", { addKitLine(0) });
    // Same kind of group as in the round trip, but without kReadGroupDictionary. The read still
    // succeeds and the engine dictionary stays empty.
    ASSERT_TRUE(read(Kcad::kReadContentStandard));
    EXPECT_TRUE(engineGroupNames().empty());
}

TEST_F(KvOptObjectsDictionaryGroupsTest, WritingKeepsAnonymityAndDropsEmptyGroups)
{
    const TbDbObjectId first = addEngineLine(0);
    const TbDbObjectId second = addEngineLine(1);
    auto* anonymous = new TbDbGroup("*A1", true);
    // The flag is set explicitly on both groups, so the test does not depend on what the
    // constructor derives from the name.
    anonymous->setAnonymous(true);
    addEngineGroup("*A1", anonymous, { first, second });
    auto* named = new TbDbGroup("NAMED", true);
    named->setAnonymous(false);
    // The second line belongs to both groups, so membership in one must not take it away from the
    // other: 2 and 1 members are expected below.
    addEngineGroup("NAMED", named, { second });
    addEngineGroup("EMPTY", new TbDbGroup("EMPTY", true), {});

    write();

    // An asterisk sorts before letters, which puts *A1 first. EMPTY is missing because it has no
    // members.
    EXPECT_EQ(kitGroupNames(), (std::vector<std::string> { "*A1", "NAMED" }));
    OdDbDictionaryPtr groups = odDatabase->getGroupDictionaryId(true).safeOpenObject();
    EXPECT_TRUE(OdDbGroupPtr(groups->getAt(L"*A1", OdDb::kForRead))->isAnonymous());
    EXPECT_FALSE(OdDbGroupPtr(groups->getAt(L"NAMED", OdDb::kForRead))->isAnonymous());
    EXPECT_EQ(kitMemberHandles(L"*A1").size(), 2u);
    EXPECT_EQ(kitMemberHandles(L"NAMED").size(), 1u);
}

} // namespace
