#include "DbTestSupport.h"

#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/runtime/OdError.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Handles, AddUnderAHandleInUseGivesAFreshOne)
{
    OdDbDatabasePtr db = newTestDatabase();
    const OdDbHandle seed = db->handseed();
    OdDbDictionaryPtr a = OdDbDictionary::createObject();
    const OdDbObjectId idA = db->addOdDbObject(a, OdDbObjectId::kNull, OdDbHandle(0x2)); // the layer table's
    EXPECT_EQ(idA.getHandle(), seed);
    EXPECT_EQ(db->getOdDbObjectId(OdDbHandle(0x2)), db->getLayerTableId());
    EXPECT_TRUE(a->ownerId().isNull());

    OdDbDictionaryPtr b = OdDbDictionary::createObject();
    const OdDbObjectId idB = db->addOdDbObject(b, OdDbObjectId::kNull, OdDbHandle(0x5000));
    EXPECT_EQ(idB.getHandle().value(), 0x5000u);
    EXPECT_EQ(db->handseed().value(), 0x5001u);
    EXPECT_EQ(db->getOdDbObjectId(OdDbHandle(0x5000)), idB);
    EXPECT_EQ(db->getOdDbObjectId(seed), idA);
    EXPECT_THROW(db->addOdDbObject(b), OdError);
}

TEST(Handles, SwapHandlesMovesTheEarlierHolder)
{
    // The way a converter puts a new object under a handle an object of the new database holds.
    OdDbDatabasePtr db = newTestDatabase();
    const OdDbHandle wanted(0x2);
    const OdDbObjectId earlier = db->getOdDbObjectId(wanted);
    OdDbDictionaryPtr fresh = OdDbDictionary::createObject();
    const OdDbObjectId freshId = db->addOdDbObject(fresh, OdDbObjectId::kNull, wanted);
    const OdDbHandle freeHandle = freshId.getHandle();
    db->swapHandles(earlier, freshId);
    EXPECT_EQ(freshId.getHandle(), wanted);
    EXPECT_EQ(earlier.getHandle(), freeHandle);
    EXPECT_EQ(db->getOdDbObjectId(wanted), freshId);
    EXPECT_EQ(db->getOdDbObjectId(freeHandle), earlier);
    EXPECT_EQ(fresh->getDbHandle(), wanted);
    EXPECT_EQ(db->getLayerTableId(), earlier); // ids stay with their objects
}

TEST(Handles, ReferenceBeforeObjectTakesTheHandleItNamed)
{
    OdDbDatabasePtr db = newTestDatabase();
    EXPECT_TRUE(db->getOdDbObjectId(OdDbHandle(0x900)).isNull());
    const OdDbObjectId early = db->getOdDbObjectId(OdDbHandle(0x900), true);
    ASSERT_FALSE(early.isNull());
    EXPECT_FALSE(early.isResident());
    EXPECT_GT(db->handseed().value(), 0x900u);
    OdDbObjectPtr object;
    EXPECT_EQ(early.openObject(object), ePermanentlyErased);

    OdDbDictionaryPtr dict = OdDbDictionary::createObject();
    EXPECT_EQ(db->addOdDbObject(dict, OdDbObjectId::kNull, OdDbHandle(0x900)), early);
    EXPECT_TRUE(early.isValid());
    EXPECT_EQ(early.openObject().get(), dict.get());
}

TEST(Handles, EveryObjectIsFoundByItsHandle)
{
    OdDbDatabasePtr db = newTestDatabase();
    for (int i = 0; i < 100; ++i)
        appendTestLine(db);
    for (const OdDbObjectId& id : db->allObjectIds())
        EXPECT_EQ(db->getOdDbObjectId(id.getHandle()), id);
}

TEST(Ids, OpeningErasedObjectsAndNullIds)
{
    OdDbDatabasePtr db = newTestDatabase();
    const OdDbObjectId id = appendTestLine(db);
    OdDbObjectPtr line = id.safeOpenObject(OdDb::kForWrite);
    EXPECT_EQ(line->erase(), eOk);
    EXPECT_TRUE(id.isErased());
    EXPECT_FALSE(id.isValid());
    EXPECT_TRUE(id.openObject().isNull());
    OdDbObjectPtr object;
    EXPECT_EQ(id.openObject(object), eWasErased);
    EXPECT_EQ(id.openObject(OdDb::kForRead, true).get(), line.get());
    try {
        id.safeOpenObject();
        FAIL();
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eWasErased);
    }
    EXPECT_EQ(line->erase(false), eOk);
    EXPECT_TRUE(id.isValid());

    const OdDbObjectId null;
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(null.isValid());
    EXPECT_TRUE(null.openObject().isNull());
    EXPECT_EQ(null.objectClass(), nullptr);
    try {
        null.safeOpenObject();
        FAIL();
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eNullObjectId);
    }
    EXPECT_EQ(id.objectClass(), DbTestLine::desc());
}

TEST(Ids, OrderedAndUsableAsKeys)
{
    OdDbDatabasePtr db = newTestDatabase();
    const OdDbObjectId a = appendTestLine(db);
    const OdDbObjectId b = appendTestLine(db);
    EXPECT_NE(a, b);
    EXPECT_TRUE((a < b) != (b < a));
    EXPECT_EQ(OdDbObjectId(static_cast<OdDbStub*>(a)), a);
}

TEST(Ids, ObjectsOutlivingTheirDatabaseLoseTheirIds)
{
    OdDbObjectPtr line;
    {
        OdDbDatabasePtr db = newTestDatabase();
        line = appendTestLine(db).safeOpenObject();
    }
    EXPECT_TRUE(line->objectId().isNull());
    EXPECT_EQ(line->database(), nullptr);
    // The ids it holds stay safe to ask.
    const OdDbObjectId layer = OdDbEntityPtr(line)->layerId();
    EXPECT_FALSE(layer.isNull());
    EXPECT_FALSE(layer.isValid());
    EXPECT_EQ(layer.database(), nullptr);
    EXPECT_TRUE(layer.openObject().isNull());
}

#include "kit/db/OdDbHandleMap.h"

#include <random>

TEST(HandleMap, DenseSparseAndHostileHandles)
{
    // Handles near each other, far apart and moved back and forth all stay found.
    std::vector<OdDbStub> stubs(3000);
    std::mt19937_64 random(7);
    OdDbHandleMap map;
    for (std::size_t i = 0; i < stubs.size(); ++i) {
        if (i < 1000)
            stubs[i].handle = i + 1; // dense
        else if (i < 2000)
            stubs[i].handle = (random() | (1ull << 40)); // far beyond the array
        else
            stubs[i].handle = 70000 + 3 * i; // just past the first array size, filling in later
        if (map.find(stubs[i].handle) != nullptr)
            continue;
        map.insert(&stubs[i]);
    }
    std::size_t found = 0;
    for (OdDbStub& stub : stubs)
        found += map.find(stub.handle) == &stub ? 1 : 0;
    EXPECT_EQ(found, map.size());
    EXPECT_EQ(map.find(999999999), nullptr);
    std::size_t visited = 0;
    map.forEach([&](OdDbStub*) { ++visited; });
    EXPECT_EQ(visited, map.size());

    // Enough dense handles that the array grows over the handles kept in the hash table so far.
    std::vector<OdDbStub> more(24000);
    for (std::size_t i = 0; i < more.size(); ++i) {
        more[i].handle = 1001 + i;
        map.insert(&more[i]);
    }
    for (std::size_t i = 2000; i < stubs.size(); ++i)
        EXPECT_EQ(map.find(stubs[i].handle), &stubs[i]);
    for (OdDbStub& stub : more)
        EXPECT_EQ(map.find(stub.handle), &stub);

    // Erase half, then look for all.
    for (std::size_t i = 0; i < stubs.size(); i += 2)
        EXPECT_TRUE(map.erase(stubs[i].handle));
    EXPECT_FALSE(map.erase(stubs[0].handle));
    for (std::size_t i = 0; i < stubs.size(); ++i)
        EXPECT_EQ(map.find(stubs[i].handle), i % 2 == 0 ? nullptr : &stubs[i]) << i;
}

// Room made at once for the handles up to a largest one takes in the stubs held beyond the array;
// they stay found and erasable, handles above the room still enter, and room for handles too sparse
// for the stubs to come is not made (a hostile largest handle costs nothing).
TEST(HandleMap, RoomMadeAtOnceTakesInTheStubsItCovers)
{
    for (const std::size_t count : { std::size_t(60000), std::size_t(10) }) {
        SCOPED_TRACE("stubs to come " + std::to_string(count));
        std::vector<OdDbStub> stubs(1500);
        OdDbHandleMap map;
        for (std::size_t i = 0; i < stubs.size(); ++i) {
            stubs[i].handle = i < 1000 ? i + 1 : 100000 + 97 * (i - 1000); // beyond the first array
            map.insert(&stubs[i]);
        }
        map.reserve(200000, count);
        map.reserve(OdUInt64(1) << 60, count);
        for (OdDbStub& stub : stubs)
            ASSERT_EQ(map.find(stub.handle), &stub) << stub.handle;
        EXPECT_EQ(map.size(), stubs.size());
        EXPECT_TRUE(map.erase(stubs[1200].handle));
        EXPECT_FALSE(map.erase(stubs[1200].handle));
        EXPECT_EQ(map.find(stubs[1200].handle), nullptr);
        OdDbStub above;
        above.handle = 200001;
        map.insert(&above);
        EXPECT_EQ(map.find(200001), &above);
        std::size_t visited = 0;
        map.forEach([&](OdDbStub*) { ++visited; });
        EXPECT_EQ(visited, map.size());
    }
}

// An object let go from memory keeps its id and handle; it and the sub-entities it lists (the
// attributes and the SEQEND of a reference) are gone, and asking for any of them is counted. An
// object someone else holds, an erased one and an id without object stay as they are.
TEST(Ids, AnUnloadedObjectKeepsItsIdAndIsCountedWhenAskedFor)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
    insert->setDatabaseDefaults(db);
    const OdDbObjectId insertId = space->appendOdDbEntity(insert);
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    insert->appendAttribute(attribute);
    const OdDbObjectId attributeId = attribute->objectId();
    const OdDbObjectId endId = insert->sequenceEndId();
    const OdDbHandle handle = insertId.getHandle();
    OdDbLinePtr held = OdDbLine::createObject();
    const OdDbObjectId heldId = space->appendOdDbEntity(held);
    OdDbLinePtr erased = OdDbLine::createObject();
    const OdDbObjectId erasedId = space->appendOdDbEntity(erased);
    erased->erase();
    erased = nullptr;

    EXPECT_FALSE(db->unloadObject(insertId)) << "held by the test";
    insert = nullptr;
    attribute = nullptr;
    EXPECT_TRUE(db->unloadObject(insertId));
    EXPECT_EQ(db->unloadedObjects(), 3u);
    EXPECT_FALSE(db->unloadObject(heldId));
    EXPECT_FALSE(db->unloadObject(erasedId));
    EXPECT_FALSE(db->unloadObject(db->getOdDbObjectId(OdDbHandle(0x7777), true)));
    EXPECT_FALSE(db->unloadObject(OdDbObjectId()));
    EXPECT_FALSE(db->unloadObject(insertId)) << "unloaded already";
    EXPECT_EQ(db->unloadedObjectsAskedFor(), 0u);

    for (const OdDbObjectId& id : { insertId, attributeId, endId }) {
        EXPECT_FALSE(id.isNull());
        EXPECT_FALSE(id.isResident());
    }
    EXPECT_EQ(insertId.getHandle(), handle);
    EXPECT_EQ(db->getOdDbObjectId(handle), insertId);
    EXPECT_EQ(db->unloadedObjectsAskedFor(), 0u) << "ids and handles are no questions for the object";

    OdDbObjectPtr object;
    EXPECT_EQ(insertId.openObject(object), ePermanentlyErased);
    EXPECT_TRUE(attributeId.openObject().isNull());
    EXPECT_FALSE(endId.isValid());
    EXPECT_FALSE(insertId.isErased());
    EXPECT_EQ(insertId.objectClass(), nullptr);
    EXPECT_EQ(db->unloadedObjectsAskedFor(), 5u);

    // The block's walk passes over what is gone; the others are there.
    std::vector<OdDbObjectId> walked;
    for (OdDbObjectIteratorPtr it = space->newIterator(true, false, false); !it->done(); it->step(true, false))
        walked.push_back(it->objectId());
    EXPECT_EQ(walked, (std::vector<OdDbObjectId> { heldId, erasedId }));
    EXPECT_TRUE(heldId.isValid());
}

// A table record let go from memory is no longer found by its name, and its name is free for a new
// record; the table keeps its place in the order, before the records added after it.
TEST(Ids, AnUnloadedTableRecordIsAbsentByNameAndKeepsItsPlace)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbObjectId ids[3];
    for (int i = 0; i < 3; ++i) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(OdString(L"B") + OdString(std::to_wstring(i).c_str()));
        ids[i] = table->add(block);
    }
    EXPECT_TRUE(db->unloadObject(ids[1]));
    EXPECT_TRUE(table->getAt(L"B1").isNull());
    EXPECT_TRUE(table->getAt(L"b1", true).isNull());
    EXPECT_FALSE(table->has(L"B1"));
    EXPECT_EQ(table->getAt(L"B0"), ids[0]);
    EXPECT_EQ(table->getAt(L"B2"), ids[2]);

    OdDbBlockTableRecordPtr again = OdDbBlockTableRecord::createObject();
    again->setName(L"B1");
    const OdDbObjectId againId = table->add(again);
    EXPECT_EQ(table->getAt(L"B1"), againId);

    std::vector<OdDbObjectId> order;
    for (unsigned i = 0; i < table->numRecords(); ++i)
        order.push_back(table->recordIdAt(i));
    const auto at = [&](const OdDbObjectId& id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
    ASSERT_LT(at(ids[1]), static_cast<std::ptrdiff_t>(order.size()));
    EXPECT_LT(at(ids[0]), at(ids[1]));
    EXPECT_LT(at(ids[1]), at(ids[2]));
    EXPECT_LT(at(ids[2]), at(againId));
    EXPECT_EQ(db->unloadedObjectsAskedFor(), 0u) << "lookups by name open no unloaded record";
}
