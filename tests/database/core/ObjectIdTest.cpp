#include "DbCoreTestSupport.h"

#include "database/core/KvIdList.h"
#include "database/core/KvIdListDirectReadObject.h"
#include "database/core/KvIdListDirectWriteObject.h"
#include "database/core/KvIdListIterator.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDirectRead.h"
#include "database/core/TbDbObjectImp.h"
#include "database/core/TbDbObjectPointer.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

class ObjectIdTest : public ArxRuntimeTest {
protected:
    // Adds a new counting object to the list and closes it.
    TbDbObjectId addClosed(CountingObject** out = nullptr)
    {
        auto* object = new CountingObject();
        TbDbObjectId id;
        EXPECT_EQ(list.acebAddTbDbObject(id, object, nullptr, nullptr, nullptr), Kcad::eOk);
        EXPECT_EQ(object->close(), Kcad::eOk);
        if (out != nullptr)
            *out = object;
        return id;
    }

    static TbDbObject* openOrNull(TbDbObjectId id, TbDb::OpenMode mode)
    {
        TbDbObject* object = nullptr;
        return Kv::tbdbOpenTbDbObject(object, id, mode) == Kcad::eOk ? object : nullptr;
    }

    KvIdList list;
};

} // namespace

TEST_F(ObjectIdTest, OpenAndCloseStatuses)
{
    struct Case {
        const char* what;
        std::function<int(ObjectIdTest&, TbDbObjectId)> run;
        int expected;
        KvIdList::OpenStatus statusAfter;
    };
    const Case cases[] = {
        { "read open of an object open for write",
            [](ObjectIdTest&, TbDbObjectId id) {
                openOrNull(id, TbDb::kForWrite);
                TbDbObject* object = nullptr;
                return static_cast<int>(Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead));
            },
            83, KvIdList::kOpenForWrite },
        { "write open of an object open for read",
            [](ObjectIdTest&, TbDbObjectId id) {
                openOrNull(id, TbDb::kForRead);
                TbDbObject* object = nullptr;
                return static_cast<int>(Kv::tbdbOpenTbDbObject(object, id, TbDb::kForWrite));
            },
            0, KvIdList::kOpenForWrite },
        { "erased object without openErased",
            [](ObjectIdTest&, TbDbObjectId id) {
                KvIdList::SetEraseFlag(id, true);
                TbDbObject* object = nullptr;
                return static_cast<int>(Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead, false));
            },
            80, KvIdList::kClosed },
        { "erased object with openErased",
            [](ObjectIdTest&, TbDbObjectId id) {
                KvIdList::SetEraseFlag(id, true);
                TbDbObject* object = nullptr;
                return static_cast<int>(Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead, true));
            },
            0, KvIdList::kOpenForRead },
        { "null id",
            [](ObjectIdTest&, TbDbObjectId) {
                TbDbObject* object = nullptr;
                return static_cast<int>(Kv::tbdbOpenTbDbObject(object, TbDbObjectId(), TbDb::kForRead));
            },
            16, KvIdList::kClosed },
        { "mode 7",
            [](ObjectIdTest&, TbDbObjectId id) {
                TbDbObject* object = nullptr;
                return static_cast<int>(Kv::tbdbOpenTbDbObject(object, id, static_cast<TbDb::OpenMode>(7)));
            },
            3, KvIdList::kClosed },
        { "downgrade of an object open for read",
            [](ObjectIdTest&, TbDbObjectId id) {
                return static_cast<int>(KvIdList::tbdbDowngradeOpen(openOrNull(id, TbDb::kForRead)));
            },
            82, KvIdList::kOpenForRead },
        { "downgrade of an object open for write",
            [](ObjectIdTest&, TbDbObjectId id) {
                return static_cast<int>(KvIdList::tbdbDowngradeOpen(openOrNull(id, TbDb::kForWrite)));
            },
            0, KvIdList::kOpenForRead },
        { "upgrade of an object open for read",
            [](ObjectIdTest&, TbDbObjectId id) {
                return static_cast<int>(openOrNull(id, TbDb::kForRead)->upgradeOpen());
            },
            0, KvIdList::kOpenForWrite },
        { "upgrade of an object open for write",
            [](ObjectIdTest&, TbDbObjectId id) {
                return static_cast<int>(openOrNull(id, TbDb::kForWrite)->upgradeOpen());
            },
            83, KvIdList::kOpenForWrite },
        { "upgrade of an object never added",
            [](ObjectIdTest&, TbDbObjectId) {
                CountingObject loose;
                return static_cast<int>(loose.upgradeOpen());
            },
            3, KvIdList::kClosed },
        { "two read opens and one close",
            [](ObjectIdTest&, TbDbObjectId id) {
                openOrNull(id, TbDb::kForRead);
                return static_cast<int>(openOrNull(id, TbDb::kForRead)->close());
            },
            0, KvIdList::kClosed },
        { "close of a dead id",
            [](ObjectIdTest&, TbDbObjectId id) {
                TbDbObject* object = KvIdList::IdToObject(id);
                TbDbObjectId dead = id;
                KvIdList::DeleteId(dead);
                const int status = KvIdList::tbdbCloseTbDbObject(object, nullptr, nullptr);
                delete object;
                return status;
            },
            13, KvIdList::kClosed },
    };
    for (const Case& c : cases) {
        const TbDbObjectId id = addClosed();
        const uint16_t flagsBefore = KvIdList::IdToSutId(id)->flags & ~KvIdList::kErased;
        EXPECT_EQ(c.run(*this, id), c.expected) << c.what;
        EXPECT_EQ(KvIdList::tbdbObjectOpenStatus(id), c.statusAfter) << c.what;
        EXPECT_EQ(KvIdList::IdToSutId(id)->flags & ~KvIdList::kErased, flagsBefore) << c.what;
    }
}

TEST_F(ObjectIdTest, AddingAndClosing)
{
    auto* object = new CountingObject();
    TbDbObjectId id;
    long long word = 0;
    ASSERT_EQ(list.acebAddTbDbObject(id, object, nullptr, nullptr, &word), Kcad::eOk);
    EXPECT_EQ(word, id.asOldId());
    EXPECT_EQ(object->objectId(), id);
    EXPECT_TRUE(object->isWriteEnabled());
    EXPECT_TRUE(KvIdList::GetFlag(id, KvIdList::kNewlyAdded));
    EXPECT_EQ(KvIdList::isAddOrEraseForTbDbObject(id), 2);

    object->assertWriteEnabled();
    KvIdList::SeValidGeomExtent(id, true);
    EXPECT_TRUE(KvIdList::GetFlag(id, KvIdList::kModified));
    EXPECT_EQ(object->close(), Kcad::eOk);
    EXPECT_EQ(object->closeCalls, 1);
    EXPECT_FALSE(KvIdList::GetFlag(id, KvIdList::kNewlyAdded));
    EXPECT_FALSE(KvIdList::GetFlag(id, KvIdList::kModified));
    EXPECT_FALSE(KvIdList::IsValidGeomExtent(id)) << "a write close drops the cached extents";
    EXPECT_TRUE(object->isClose());
    EXPECT_EQ(object->close(), Kcad::eOk) << "closing a closed object does nothing";
    EXPECT_EQ(object->closeCalls, 1);

    // An object holds one record only; a null object is refused.
    TbDbObjectId again;
    EXPECT_EQ(list.acebAddTbDbObject(again, object, nullptr, nullptr, nullptr), Kcad::eInvalidInput);
    EXPECT_EQ(list.acebAddTbDbObject(again, nullptr, nullptr, nullptr, nullptr), Kcad::eInvalidInput);
    EXPECT_TRUE(again.isNull());
}

TEST_F(ObjectIdTest, FinalEraseDeletesTheObjectAndKillsTheRecord)
{
    bool deleted = false;
    CountingObject* object = nullptr;
    const TbDbObjectId id = addClosed(&object);
    object->deleted = &deleted;

    // Erased and marked, but closed without the owner's list: it stays.
    ASSERT_NE(openOrNull(id, TbDb::kForWrite), nullptr);
    EXPECT_EQ(object->erase(), Kcad::eOk);
    KvIdList::SetCanEraseFlag(id, true);
    EXPECT_EQ(object->close(), Kcad::eOk);
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(id.isValid());

    TbDbObject* reopened = nullptr;
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(reopened, id, TbDb::kForWrite, true), Kcad::eOk);
    EXPECT_EQ(object->getImp()->close(&list), Kcad::eOk);
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(id.isValid());
    EXPECT_TRUE(id.isObjectEraseSataus());
    TbDbObject* none = nullptr;
    EXPECT_EQ(Kv::tbdbOpenTbDbObject(none, id, TbDb::kForRead, true), Kcad::eOpenNullOrDeadId);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(list.Head(), nullptr);
}

TEST_F(ObjectIdTest, ScopedPointer)
{
    // An object of another class is closed again and nothing is held.
    const TbDbObjectId id = addClosed();
    {
        TbDbObjectPointer<TbDbDatabase> database(id, TbDb::kForRead);
        EXPECT_EQ(database.openStatus(), Kcad::eNotThatKindOfClass);
        EXPECT_EQ(database.object(), nullptr);
        EXPECT_EQ(KvIdList::tbdbObjectOpenStatus(id), KvIdList::kClosed);
    }
    {
        TbDbObjectPointer<TbDbObject> object(id, TbDb::kForWrite);
        EXPECT_EQ(object.openStatus(), Kcad::eOk);
        ASSERT_NE(object.object(), nullptr);
        EXPECT_TRUE(object->isWriteEnabled());
    }
    EXPECT_EQ(KvIdList::tbdbObjectOpenStatus(id), KvIdList::kClosed);
    {
        TbDbObjectPointer<TbDbObject> missing(TbDbObjectId(), TbDb::kForRead);
        EXPECT_EQ(missing.openStatus(), Kcad::eOpenNullOrDeadId);
    }

    // An object that never joined a database is deleted at the end of the scope (LeakSanitizer).
    bool deleted = false;
    auto* loose = new CountingObject();
    loose->deleted = &deleted;
    {
        TbDbObjectPointer<CountingObject> holder;
        CountingObject* handed = loose;
        EXPECT_EQ(holder.acquire(handed), Kcad::eOk);
        EXPECT_EQ(handed, nullptr);
    }
    EXPECT_TRUE(deleted);
}

TEST_F(ObjectIdTest, IdsAreOrderedNumbersAndStaleIdsAreSafe)
{
    auto first = std::make_unique<KvIdList>();
    TbDbObjectId ids[3];
    for (TbDbObjectId& id : ids) {
        ASSERT_EQ(first->acebAddTbDbObject(id, new CountingObject(), nullptr, nullptr, nullptr), Kcad::eOk);
    }
    EXPECT_LT(ids[0], ids[1]);
    EXPECT_LT(ids[1], ids[2]);
    EXPECT_EQ(ids[2].asOldId(), ids[1].asOldId() + 1);

    // Conversions from numbers: only numbers that name a record give an id.
    TbDbObjectId converted;
    converted.setFromOldId(ids[1].asOldId());
    EXPECT_EQ(converted, ids[1]);
    for (long long bad : { 0LL, -5LL, ids[2].asOldId() + 1000000, 0x7fffffffffffffffLL }) {
        converted.setFromOldId(bad);
        EXPECT_TRUE(converted.isNull()) << bad;
    }
    long name[2] = { 0, 77 };
    EXPECT_EQ(Kv::tbdbGetAdsName(name, ids[0]), Kcad::eOk);
    EXPECT_EQ(name[0], ids[0].asOldId());
    EXPECT_EQ(name[1], 77);
    EXPECT_EQ(Kv::tbdbGetObjectId(converted, name), Kcad::eOk);
    EXPECT_EQ(converted, ids[0]);
    name[0] = -1;
    Kv::tbdbGetObjectId(converted, name);
    EXPECT_TRUE(converted.isNull());
    Kv::tbdbGetObjectId(converted, nullptr);
    EXPECT_TRUE(converted.isNull());

    // Freeing the list (with objects still open) leaves its ids naming nothing.
    first.reset();
    for (const TbDbObjectId& stale : ids) {
        EXPECT_FALSE(stale.isValid());
        EXPECT_TRUE(stale.isObjectEraseSataus());
        TbDbObject* object = nullptr;
        EXPECT_EQ(Kv::tbdbOpenTbDbObject(object, stale, TbDb::kForRead), Kcad::eOpenNullOrDeadId);
        EXPECT_EQ(KvIdList::IdToObject(stale), nullptr);
        converted.setFromOldId(stale.asOldId());
        EXPECT_TRUE(converted.isNull());
    }
}

TEST_F(ObjectIdTest, FlagsDirectAccessAndIteration)
{
    const TbDbObjectId older = addClosed();
    const TbDbObjectId newer = addClosed();

    EXPECT_EQ(KvIdList::SetFlag(newer, KvIdList::kInSelectionSet, true), 0);
    EXPECT_TRUE(KvIdList::IsSS(newer));
    EXPECT_EQ(KvIdList::SetFlag(TbDbObjectId(), KvIdList::kInSelectionSet, true), 0);
    EXPECT_FALSE(KvIdList::GetFlag(TbDbObjectId(), KvIdList::kInSelectionSet));
    EXPECT_TRUE(KvIdList::IsEraseFlag(TbDbObjectId()));
    EXPECT_TRUE(KvIdList::IsAutoEraseSaveUndoData(newer));
    KvIdList::SetIsNoAutoEraseSaveUndoData(newer);
    EXPECT_FALSE(KvIdList::IsAutoEraseSaveUndoData(newer));

    {
        KvIdListDirectReadObject reader(older);
        EXPECT_NE(reader.GetObject(), nullptr);
        EXPECT_EQ(KvIdList::tbdbObjectOpenStatus(older), KvIdList::kOpenForRead);
    }
    EXPECT_EQ(KvIdList::tbdbObjectOpenStatus(older), KvIdList::kClosed);
    {
        TbDbDirectRead reader(older);
        EXPECT_NE(reader.GetObject(), nullptr);
        reader.Close();
        EXPECT_EQ(reader.GetObject(), nullptr);
        EXPECT_EQ(KvIdList::tbdbObjectOpenStatus(older), KvIdList::kClosed);
    }
    {
        KvIdListDirectWriteObject writer(older);
        ASSERT_NE(writer.GetObject(), nullptr);
        EXPECT_TRUE(KvIdList::GetFlag(older, KvIdList::kDirectWrite));
        EXPECT_EQ(KvIdList::tbdbObjectOpenStatus(older), KvIdList::kClosed);
    }
    EXPECT_FALSE(KvIdList::GetFlag(older, KvIdList::kDirectWrite));
    KvIdListDirectWriteObject nothing(TbDbObjectId {});
    EXPECT_EQ(nothing.GetObject(), nullptr);

    // Newest first; past either end and back in again.
    std::unique_ptr<KvIdListIterator> it(list.GetIterator());
    EXPECT_TRUE(it->Done());
    it->Next();
    EXPECT_EQ(it->CurrentId(), newer);
    it->Next();
    EXPECT_EQ(it->CurrentId(), older);
    it->Next();
    EXPECT_TRUE(it->Done());
    it->Previous();
    EXPECT_EQ(it->CurrentId(), older);
    it->Previous();
    EXPECT_EQ(it->CurrentId(), newer);
    it->Previous();
    EXPECT_TRUE(it->Done());

    // A record taken out of the list leaves the others linked.
    TbDbObject* object = KvIdList::IdToObject(newer);
    TbDbObjectId removed = newer;
    KvIdList::DeleteId(removed);
    EXPECT_TRUE(removed.isNull());
    EXPECT_FALSE(newer.isValid());
    EXPECT_EQ(KvIdList::StuIdToId(list.Head()), older);
    delete object;
}

TEST_F(ObjectIdTest, ReversingTheNewestRecordsKeepsTheOlderOnes)
{
    const TbDbObjectId a = addClosed();
    const TbDbObjectId b = addClosed();
    const KvIdList::stuId* since = list.Head();
    const TbDbObjectId c = addClosed();
    const TbDbObjectId d = addClosed();
    const TbDbObjectId e = addClosed();
    list.ReverseNewest(since);
    auto order = [&] {
        std::vector<TbDbObjectId> ids;
        for (const KvIdList::stuId* record = list.Head(); record != nullptr; record = record->next) {
            ids.push_back(KvIdList::StuIdToId(record));
            EXPECT_EQ(*record->back, record) << "each record's back link points at it";
        }
        return ids;
    };
    EXPECT_EQ(order(), (std::vector<TbDbObjectId> { c, d, e, b, a }));
    list.ReverseNewest(nullptr);
    EXPECT_EQ(order(), (std::vector<TbDbObjectId> { a, b, e, d, c }));
    list.ReverseNewest(list.Head());
    EXPECT_EQ(order(), (std::vector<TbDbObjectId> { a, b, e, d, c })) << "nothing added since";
}
