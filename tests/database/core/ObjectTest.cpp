#include "DbCoreTestSupport.h"

#include "database/core/ArxData.h"
#include "database/core/ArxScopeGuards.h"
#include "database/core/KvIdList.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectImp.h"
#include "database/core/TbDbObjectIterator.h"

#include <list>
#include <string>
#include <vector>

namespace {

class ObjectTest : public ArxRuntimeTest {
protected:
    CountingObject* addOpen(TbDbObjectId& id)
    {
        auto* object = new CountingObject();
        EXPECT_EQ(list.acebAddTbDbObject(id, object, nullptr, nullptr, nullptr), Kcad::eOk);
        return object;
    }

    KvIdList list;
};

} // namespace

TEST_F(ObjectTest, WriteProtocol)
{
    TbDbObjectId id;
    CountingObject* object = addOpen(id);

    // Open for write: the modify event carries the change kind and the record is marked changed.
    object->assertWriteEnabled();
    EXPECT_EQ(object->lastEventFlags, 4u | 2u);
    EXPECT_TRUE(KvIdList::GetFlag(id, KvIdList::kModified));
    EXPECT_EQ(object->modifiedCalls, 1);
    object->assertWriteEnabled(false, true, false, false, false);
    EXPECT_EQ(object->lastEventFlags, 8u | 1u);
    EXPECT_EQ(object->modifiedCalls, 1);
    object->close();

    // Not open for write: reported on standard error only, no event, no flag, still notified.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    object->assertWriteEnabled();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "assertWriteEnabled assert error\n");
    EXPECT_FALSE(KvIdList::GetFlag(id, KvIdList::kModified));
    EXPECT_EQ(object->attributeEvents, 2);
    EXPECT_EQ(object->modifiedCalls, 2);

    // Checks off: nothing at all happens.
    {
        CDisableAssertWrite outer;
        {
            CDisableAssertWrite inner;
        }
        EXPECT_FALSE(ArxData::Instance()->writeChecks) << "an inner scope keeps the outer one's effect";
        testing::internal::CaptureStderr();
        object->assertWriteEnabled();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(object->modifiedCalls, 2);
    }
    EXPECT_TRUE(ArxData::Instance()->writeChecks);
    // Checks on again: the closed object is reported again, as before the scope.
    testing::internal::CaptureStderr();
    object->assertWriteEnabled();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "assertWriteEnabled assert error\n");
    EXPECT_EQ(object->modifiedCalls, 3);

    // A direct write skips the check and the event.
    KvIdList::BeginWirite(id);
    testing::internal::CaptureStderr();
    object->assertWriteEnabled();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(object->modifiedCalls, 3);
    KvIdList::EndWirite(id);

    // An object without id is only notified.
    CountingObject loose;
    testing::internal::CaptureStderr();
    loose.assertWriteEnabled();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(loose.modifiedCalls, 1);
    EXPECT_EQ(loose.attributeEvents, 0);
}

TEST_F(ObjectTest, EraseNotifiesOnlyOnChange)
{
    TbDbObjectId id;
    CountingObject* object = addOpen(id);
    EXPECT_EQ(object->erase(true), Kcad::eOk);
    EXPECT_EQ(object->erasedCalls, 1);
    EXPECT_TRUE(object->isErased());
    EXPECT_EQ(KvIdList::isAddOrEraseForTbDbObject(id), 1);
    EXPECT_EQ(object->erase(true), Kcad::eOk);
    EXPECT_EQ(object->erasedCalls, 1);
    EXPECT_EQ(object->erase(false), Kcad::eOk);
    EXPECT_EQ(object->erasedCalls, 2);
    EXPECT_FALSE(object->lastErasing);
    EXPECT_FALSE(object->isErased());
    EXPECT_EQ(object->clear(), Kcad::eNotApplicable);

    CountingObject loose;
    EXPECT_TRUE(loose.isErased());
    EXPECT_EQ(loose.erase(true), Kcad::eOk);
    EXPECT_EQ(loose.erasedCalls, 0);
}

TEST_F(ObjectTest, OpenStateQueries)
{
    CountingObject loose;
    TbDb::OpenMode mode = TbDb::kForWrite;
    EXPECT_FALSE(loose.getImp()->getOpenStatus(mode));
    EXPECT_EQ(mode, TbDb::kForRead);
    EXPECT_TRUE(loose.isNewObject());
    EXPECT_TRUE(loose.isReadEnabled());
    EXPECT_FALSE(loose.isWriteEnabled());
    EXPECT_TRUE(loose.isClose());
    EXPECT_EQ(loose.assertReadEnabled(), &loose);

    TbDbObjectId id;
    CountingObject* object = addOpen(id);
    EXPECT_TRUE(object->getImp()->getOpenStatus(mode));
    EXPECT_EQ(mode, TbDb::kForWrite);
    EXPECT_FALSE(object->isNewObject());
    EXPECT_EQ(object->getIndexId(), id);
    object->close();
    EXPECT_FALSE(object->isReadEnabled());
    EXPECT_TRUE(object->getImp()->getOpenStatus(mode));
    EXPECT_EQ(mode, TbDb::kForRead);
}

TEST_F(ObjectTest, ModifyStateAndOwnerClimbing)
{
    // The database object sits in its own list, marked so the list does not delete it.
    TbDbDatabase database;
    const TbDbObjectId databaseId = database.objectId();
    ASSERT_TRUE(databaseId.isValid());
    EXPECT_TRUE(KvIdList::GetFlag(databaseId, KvIdList::kDatabase));
    EXPECT_EQ(KvIdList::tbdbObjectOpenStatus(databaseId), KvIdList::kClosed);

    TbDbObjectId tableId;
    CountingObject* table = addOpen(tableId);
    table->setOwnerId(databaseId);
    EXPECT_EQ(table->database(), &database);
    table->close();

    TbDbObjectId recordId;
    CountingObject* record = addOpen(recordId);
    record->setOwnerId(tableId);
    EXPECT_EQ(record->ownerId(), tableId);
    EXPECT_EQ(record->database(), &database);
    EXPECT_EQ(KvIdList::tbdbObjectOpenStatus(tableId), KvIdList::kClosed) << "owners are read directly";

    EXPECT_TRUE(record->isModifyState(nullptr)) << "setting the owner is a change";
    record->close();
    EXPECT_FALSE(record->isModifyState(nullptr));
    TbDbObject* reopened = nullptr;
    ASSERT_EQ(Kv::tbdbOpenTbDbObject(reopened, recordId, TbDb::kForWrite), Kcad::eOk);
    EXPECT_FALSE(record->isModifyState(nullptr));
    record->assertWriteEnabled();
    EXPECT_TRUE(record->isModifyState(nullptr));
    EXPECT_FALSE(record->isModifyState([](TbDbDatabase*) { return true; }));
    {
        CForbiddenSetModifyFlagOption forbidden;
        EXPECT_FALSE(record->isModifyState(nullptr));
    }
    record->close();

    // An owner chain that runs in a circle, as a damaged drawing may give, ends without database.
    TbDbObjectId aId;
    CountingObject* a = addOpen(aId);
    TbDbObjectId bId;
    CountingObject* b = addOpen(bId);
    a->setOwnerId(bId);
    b->setOwnerId(aId);
    EXPECT_EQ(b->database(), nullptr);
    a->setOwnerId(TbDbObjectId(), nullptr);
    EXPECT_EQ(a->database(), nullptr);
}

TEST_F(ObjectTest, IteratorSkipsErasedIds)
{
    std::list<TbDbObjectId> ids(3);
    for (TbDbObjectId& id : ids) {
        addOpen(id)->close();
    }
    const std::vector<TbDbObjectId> all(ids.begin(), ids.end());
    KvIdList::SetEraseFlag(all[1], true);

    TbDbObjectIterator iterator(ids);
    EXPECT_EQ(iterator.count(), 3);
    std::vector<TbDbObjectId> visited;
    for (iterator.start(); !iterator.done(); iterator.step(false, true))
        visited.push_back(iterator.objectId());
    EXPECT_EQ(visited, (std::vector<TbDbObjectId> { all[0], all[2] }));

    visited.clear();
    for (iterator.start(true); !iterator.done(); iterator.step(true, true))
        visited.push_back(iterator.objectId());
    EXPECT_EQ(visited, (std::vector<TbDbObjectId> { all[2], all[0] }));

    visited.clear();
    for (iterator.start(); !iterator.done(); iterator.step(false, false))
        visited.push_back(iterator.objectId());
    EXPECT_EQ(visited, all);

    EXPECT_EQ(iterator.at(1), all[1]);
    EXPECT_TRUE(iterator.at(3).isNull());
    EXPECT_TRUE(iterator.at(-1).isNull());
    iterator.setPosition(all[2]);
    EXPECT_EQ(iterator.objectId(), all[2]);
    iterator.setPosition(TbDbObjectId());
    EXPECT_EQ(iterator.objectId(), all[2]);
    TbDbObjectId other;
    addOpen(other);
    iterator.setPosition(other);
    EXPECT_TRUE(iterator.done());

    std::list<TbDbObjectId> none;
    TbDbObjectIterator empty(none);
    empty.start(true);
    EXPECT_TRUE(empty.done());
    empty.step();
    EXPECT_TRUE(empty.done());
}

TEST_F(ObjectTest, BinaryBlocksAreFreed)
{
    CountingObject object;
    EXPECT_EQ(object.GetInnerAryBinData(), nullptr);
    KvInnerBinBlocks blocks { { new char[4], 4 }, { nullptr, 0 } };
    object.SetInnerAryBinData(&blocks);
    EXPECT_EQ(blocks[0].data, nullptr);
    object.SetInnerAryBinData(nullptr);
}
