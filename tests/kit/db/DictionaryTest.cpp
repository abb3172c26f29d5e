/*
 * Exercises dictionaries and the two kinds of object most often kept in them here, xrecords and
 * groups. The tests put objects into a database and then look at what that did to both sides: the
 * container's entries and order, and the object's owner, reactors and erased state. The xrecord
 * tests build chains of result buffers, pass them in by copy or by handing them over, and read
 * them back to show that the record's data is separate from the caller's. Ids stay the means of
 * reference throughout, even when handles are swapped.
 */
#include "DbTestSupport.h"

#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDictionaryIterator.h"
#include "kit/db/OdDbGroup.h"
#include "kit/db/OdDbXrecord.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"

#include <gtest/gtest.h>

namespace {

// Puts an empty dictionary under USER_DATA and returns it ready for edits. It must go into the
// database before entries are added, because the tests compare owners and reactors with its id. A
// second call on the same database would replace the first dictionary, as setAt does with a key
// already taken.
OdDbDictionaryPtr newUserDictionary(OdDbDatabase* db)
{
    OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    OdDbDictionaryPtr dict = OdDbDictionary::createObject();
    nod->setAt(L"USER_DATA", dict);
    return dict;
}

// Collects the keys in the order the iterator gives them. Testing done() before the first name
// makes an empty dictionary give an empty array.
OdArray<OdString> names(const OdDbDictionary* dict, OdRx::DictIterType type)
{
    OdArray<OdString> out;
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(type); !it->done(); it->next())
        out.append(it->name());
    return out;
}

} // namespace

TEST(Dictionary, SortedOrCollatedIterationAndCaseInsensitiveKeys)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbDictionaryPtr dict = newUserDictionary(db);
    // The names go in out of alphabetical order, so that the sorted and the collated walk must
    // give different answers.
    for (const wchar_t* name : { L"delta", L"Alpha", L"charlie", L"Bravo" })
        dict->setAt(name, OdDbXrecord::createObject());
    EXPECT_EQ(names(dict, OdRx::kDictSorted), (OdArray<OdString> { L"Alpha", L"Bravo", L"charlie", L"delta" }));
    // Collated order is the order of insertion.
    EXPECT_EQ(names(dict, OdRx::kDictCollated), (OdArray<OdString> { L"delta", L"Alpha", L"charlie", L"Bravo" }));
    EXPECT_TRUE(dict->has(L"ALPHA"));
    EXPECT_EQ(dict->getAt(L"CHARLIE"), dict->getAt(L"charlie"));
    EXPECT_EQ(dict->numEntries(), 4u);
    // An empty key is refused with an exception, and the new xrecord is not entered.
    EXPECT_THROW(dict->setAt(L"", OdDbXrecord::createObject()), OdError);
}

TEST(Dictionary, SetAtReplacesAndOwns)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbDictionaryPtr dict = newUserDictionary(db);
    OdDbXrecordPtr first = OdDbXrecord::createObject();
    const OdDbObjectId firstId = dict->setAt(L"Entry", first);
    // setAt makes the dictionary both the owner of the entry and one of its persistent reactors.
    EXPECT_EQ(first->ownerId(), dict->objectId());
    EXPECT_TRUE(first->hasPersistentReactor(dict->objectId()));

    OdDbXrecordPtr second = OdDbXrecord::createObject();
    // The key differs from the first in case alone, so this is a replacement: the first record is
    // erased, the count stays at 1 and the key takes the new spelling.
    const OdDbObjectId secondId = dict->setAt(L"ENTRY", second);
    EXPECT_EQ(dict->getAt(L"entry"), secondId);
    EXPECT_TRUE(firstId.isErased());
    EXPECT_EQ(dict->numEntries(), 1u);
    EXPECT_EQ(dict->nameAt(secondId), OdString(L"ENTRY"));

    // Erased entries are passed over until un-erased; remove takes the entry out.
    second->erase();
    EXPECT_FALSE(dict->has(L"Entry"));
    EXPECT_TRUE(dict->newIterator()->done());
    second->erase(false);
    EXPECT_TRUE(dict->has(L"Entry"));
    // Renaming finds the entry by the old key in any case; the object and its id stay the same, as
    // the remove below shows.
    EXPECT_TRUE(dict->setName(L"entry", L"Renamed"));
    EXPECT_EQ(dict->remove(L"renamed"), secondId);
    EXPECT_EQ(dict->numEntries(), 0u);
    // Taking an entry out also takes the dictionary off the object's reactors.
    EXPECT_FALSE(second->hasPersistentReactor(dict->objectId()));

    dict->setTreatElementsAsHard(true);
    dict->setMergeStyle(OdDb::kDrcMangleName);
    EXPECT_TRUE(dict->isTreatElementsAsHard());
    EXPECT_EQ(dict->mergeStyle(), OdDb::kDrcMangleName);
}

TEST(Dictionary, ExtensionDictionaryFollowsItsObject)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbObjectPtr line = appendTestLine(db).safeOpenObject(OdDb::kForWrite);
    EXPECT_TRUE(line->extensionDictionary().isNull());
    line->createExtensionDictionary();
    const OdDbObjectId xdict = line->extensionDictionary();
    ASSERT_TRUE(xdict.isValid());
    // A second call keeps the dictionary already there, so callers need not ask first whether one
    // exists.
    line->createExtensionDictionary();
    EXPECT_EQ(line->extensionDictionary(), xdict);
    OdDbDictionaryPtr dict = xdict.safeOpenObject(OdDb::kForWrite);
    EXPECT_EQ(dict->ownerId(), line->objectId());
    // An extension dictionary owns its entries hard from the start, with no call to set it.
    EXPECT_TRUE(dict->isTreatElementsAsHard());
    dict->setAt(L"DATA", OdDbXrecord::createObject());
    // Erasing the line erases its extension dictionary with it, and the entry inside can no longer
    // be looked up. Un-erasing the line brings the dictionary back under the same id.
    line->erase();
    EXPECT_TRUE(xdict.isErased());
    EXPECT_TRUE(dict->getAt(L"DATA").isNull());
    line->erase(false);
    EXPECT_FALSE(xdict.isErased());
    // Release answers false here, after DATA was put into the dictionary.
    EXPECT_FALSE(line->releaseExtensionDictionary());
}

TEST(Xrecord, ChainRoundTripWithReferencesThatFollowTheirObjects)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbDictionaryPtr dict = newUserDictionary(db);
    OdDbXrecordPtr xrec = OdDbXrecord::createObject();
    dict->setAt(L"X", xrec);
    const OdDbObjectId target = appendTestLine(db);

    OdResBufPtr chain = OdResBuf::newRb(1);
    chain->setString(L"text");
    // setNext answers the node just linked, so tail moves along while chain keeps hold of the
    // head.
    OdResBufPtr tail = chain->setNext(OdResBuf::newRb(40));
    tail->setDouble(1.5);
    tail = tail->setNext(OdResBuf::newRb(330));
    tail->setHandle(target.getHandle());
    OdBinaryData bytes;
    // 300 bytes are more than a single length byte can count, and the values start again at 0
    // after 255: the last one is 299 - 256 = 43. The chunk must come back as one group of 300.
    for (int i = 0; i < 300; ++i)
        bytes.append(static_cast<OdUInt8>(i));
    tail = tail->setNext(OdResBuf::newRb(310));
    tail->setBinaryChunk(bytes);
    EXPECT_EQ(xrec->setFromRbChain(chain), eOk);

    OdResBuf* last = nullptr;
    // last is a plain pointer into the returned chain, so it is good for as long as back holds
    // that chain.
    OdResBufPtr back = xrec->rbChain(&last);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back->getString(), OdString(L"text"));
    EXPECT_EQ(back->next()->getDouble(), 1.5);
    EXPECT_EQ(back->next()->next()->getHandle(), target.getHandle());
    EXPECT_EQ(last->getBinaryChunk().size(), 300u);
    EXPECT_EQ(last->restype(), 310);

    // The referenced object moves to another handle; the record follows it.
    OdDbXrecordPtr holder = OdDbXrecord::createObject();
    const OdDbObjectId holderId = db->addOdDbObject(holder);
    // The ids keep naming the same objects while their handles change places. The record must
    // therefore answer the target's new handle, which a number stored as given could not do.
    db->swapHandles(target, holderId);
    EXPECT_EQ(xrec->rbChain()->next()->next()->getHandle(), target.getHandle());
}

TEST(Xrecord, DataStaysItsOwnWhateverChainItCameFrom)
{
    OdDbDatabasePtr db = newTestDatabase();
    const OdDbObjectId target = appendTestLine(db);
    // Enough groups that the record's storage grows many times over: every text, chunk and
    // reference must come through whole.
    constexpr int kGroups = 1000;
    // Each call builds an equal chain from nothing but the index and the target's handle, so the
    // expected data can be made afresh for each comparison. Of the 1000 groups 334 are texts, 333
    // chunks and 333 references.
    const auto buildChain = [&] {
        // The groups follow a node of no value that is dropped at the end.
        const OdResBufPtr before = OdResBuf::newRb();
        OdResBufPtr tail = before;
        for (int i = 0; i < kGroups; ++i) {
            OdResBufPtr node;
            switch (i % 3) {
            case 0:
                node = OdResBuf::newRb(1);
                // Length and letter both change with the index: group 27 is 46 times the letter b.
                // A text that lands in the wrong group therefore shows.
                node->setString(OdString(std::wstring(40 + i % 7, static_cast<wchar_t>(L'a' + i % 26))));
                break;
            case 1: {
                node = OdResBuf::newRb(310);
                OdBinaryData bytes;
                // Chunks run from 1 to 200 bytes, the first byte following the index: group 1
                // holds 1, 2 and group 199 holds 200 bytes starting at 199 and wrapping past 255.
                for (int k = 0; k < 1 + i % 200; ++k)
                    bytes.append(static_cast<OdUInt8>(i + k));
                node->setBinaryChunk(bytes);
                break;
            }
            default:
                node = OdResBuf::newRb(340);
                node->setHandle(target.getHandle());
                break;
            }
            tail = tail->setNext(node);
        }
        // The answer holds the first real group, so the chain outlives the leading node, which
        // goes when the lambda returns.
        return before->next();
    };
    const auto expectChain = [&](const OdResBuf* node, const char* what) {
        const OdResBufPtr expected = buildChain();
        const OdResBuf* want = expected.get();
        int n = 0;
        // Both chains are walked in step through plain pointers. That works because each node is
        // held by the one before it and the two heads are held for the whole call.
        for (; node != nullptr && want != nullptr; node = node->next().get(), want = want->next().get(), ++n) {
            // A failed ASSERT leaves this lambda only; the test itself goes on to its next chain.
            ASSERT_EQ(node->restype(), want->restype()) << what << " group " << n;
            EXPECT_EQ(node->getString(), want->getString()) << what << " group " << n;
            EXPECT_EQ(node->getBinaryChunk(), want->getBinaryChunk()) << what << " group " << n;
            EXPECT_EQ(node->getHandle(), want->getHandle()) << what << " group " << n;
        }
        // The count catches two chains that both stop early, the check after it one that is longer
        // than the other.
        EXPECT_EQ(n, kGroups) << what;
        EXPECT_TRUE(node == nullptr && want == nullptr) << what;
    };

    // Copied in: later edits of the caller's chain leave the record alone.
    OdDbXrecordPtr copied = OdDbXrecord::createObject();
    db->addOdDbObject(copied);
    OdResBufPtr source = buildChain();
    ASSERT_EQ(copied->setFromRbChain(source), eOk);
    // The edits touch the first text and the first chunk, one value of each stored kind that could
    // still be shared.
    source->setString(L"edited");
    source->next()->setBinaryChunk(OdBinaryData());
    // The returned chain is a temporary that lives until the call ends, which is long enough for
    // its raw pointer.
    expectChain(copied->rbChain().get(), "copied");

    // Handed over while the caller still holds the chain: the caller's values stay as they were.
    OdDbXrecordPtr shared = OdDbXrecord::createObject();
    db->addOdDbObject(shared);
    OdResBufPtr kept = buildChain();
    // Since kept still refers to the nodes, the record may not empty them to gain their values;
    // both sides must read whole afterwards.
    shared->takeRbChain(kept);
    expectChain(kept.get(), "the caller's chain");
    expectChain(shared->rbChain().get(), "handed over, still held");

    // Handed over for good.
    OdDbXrecordPtr taken = OdDbXrecord::createObject();
    db->addOdDbObject(taken);
    // Here nobody else holds the chain, so the record is free to take the values over, and the
    // result must be the same.
    taken->takeRbChain(buildChain());
    expectChain(taken->rbChain().get(), "handed over");

    // What rbChain answers is a copy: editing it changes no record.
    OdResBufPtr answered = taken->rbChain();
    answered->setString(L"edited");
    // Cutting the chain after its first node would leave the record with one group if the nodes
    // were its own.
    answered->setNext(nullptr);
    expectChain(taken->rbChain().get(), "after editing an answered chain");
}

TEST(Group, MembersAndDescription)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbDictionaryPtr groups = db->getGroupDictionaryId().safeOpenObject(OdDb::kForWrite);
    OdDbGroupPtr group = OdDbGroup::createObject();
    groups->setAt(L"Doors", group);
    const OdDbObjectId a = appendTestLine(db);
    const OdDbObjectId b = appendTestLine(db);
    const OdDbObjectId c = appendTestLine(db);
    group->append(OdDbObjectIdArray { a, b });
    group->append(c);
    // Appending a member again adds nothing, which is why the count below is 3 and not 4.
    group->append(a);
    group->setDescription(L"all doors");
    group->setSelectable(false);
    EXPECT_EQ(group->name(), OdString(L"Doors"));
    EXPECT_EQ(group->numEntities(), 3u);
    EXPECT_TRUE(a.safeOpenObject()->hasPersistentReactor(group->objectId()));
    // An erased member is passed over when the ids are listed, and the others keep their order.
    b.safeOpenObject(OdDb::kForWrite)->erase();
    OdDbObjectIdArray members;
    group->allEntityIds(members);
    EXPECT_EQ(members, (OdDbObjectIdArray { a, c }));
    EXPECT_FALSE(group->isSelectable());
    EXPECT_EQ(group->description(), OdString(L"all doors"));
    EXPECT_FALSE(group->isAnonymous());
    group->setAnonymous();
    EXPECT_TRUE(group->isAnonymous());
    // A null id is refused with an exception.
    EXPECT_THROW(group->append(OdDbObjectId()), OdError);
}
