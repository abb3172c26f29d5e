/*
 * Checks how user dictionaries, xrecords, extension dictionaries and spatial filters are copied
 * between the kit database and the engine database. The first tests build small drawings by hand
 * and look at single rules: read flags, system names, name clashes and field values. The last one
 * takes whole drawings through both directions and compares them with two recursive helpers,
 * expectSameXrecords after reading and expectWrittenBack after writing. The fixture's odDatabase
 * and database are replaced in mid-test where a pass has to start from an empty side, so objects
 * and pointers that belong to the old one are closed or dropped first.
 */
#include "ConversionTestSupport.h"

#include "conversion/KvFileTool.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "conversion/KvOptObjectsDictionary.h"
#include "database/core/KvTbut.h"
#include "database/core/KvToolFunctions.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbDictionaryIterator.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/core/TbDbXrecord.h"
#include "database/core/resbuf.h"
#include "database/entities/TbDbSpatialFilter.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDictionaryIterator.h"
#include "kit/db/OdDbSortentsTable.h"
#include "kit/db/OdDbSpatialFilter.h"
#include "kit/db/OdDbXrecord.h"
#include "kit/runtime/OdResBuf.h"

#include <memory>
#include <set>
#include <string>
#include <strings.h>
#include <vector>

namespace {

class KvOptObjectsDictionaryTest : public ConversionTest {
protected:
    // The default mode suits the tests that add entries. Those that only inspect pass kForRead.
    OdDbDictionaryPtr kitNod(OdDb::OpenMode mode = OdDb::kForWrite)
    {
        return odDatabase->getNamedObjectsDictionaryId().safeOpenObject(mode);
    }

    // A new kit xrecord holding one text node.
    static OdDbXrecordPtr kitXrecord(const wchar_t* text)
    {
        OdDbXrecordPtr xrecord = OdDbXrecord::createObject();
        // Group code 1 is a text code in DXF, so the node can carry a string.
        OdResBufPtr node = OdResBuf::newRb(1);
        node->setString(text);
        xrecord->setFromRbChain(node.get());
        return xrecord;
    }

    // A kit dictionary added to parent under name.
    static OdDbDictionaryPtr addKitDictionary(OdDbDictionary* parent, const wchar_t* name)
    {
        OdDbDictionaryPtr dictionary = OdDbDictionary::createObject();
        parent->setAt(name, dictionary);
        // The dictionary is returned still open, so the caller can go on filling it. It closes
        // when the last smart pointer to it goes away.
        return dictionary;
    }

    // The names of an engine dictionary's entries.
    static std::vector<std::string> namesOf(TbDbDictionary* dictionary)
    {
        std::vector<std::string> names;
        std::unique_ptr<TbDbDictionaryIterator> it(dictionary->newIterator());
        for (; !it->done(); it->next())
            names.emplace_back(it->name());
        return names;
    }

    std::vector<std::string> engineNodNames()
    {
        TbDbObjectPointer<TbDbDictionary> nod(database->namedObjectsDictionaryId(), TbDb::kForRead);
        return namesOf(nod);
    }

    // The text of the first node of an engine xrecord's chain.
    static std::string firstText(TbDbObject* object)
    {
        resbuf* chain = nullptr;
        // The cast is unchecked, so the object must be an xrecord. rbChain hands out a chain that
        // the caller has to release; the text is copied into a std::string first, because the
        // node's string goes with the chain. An empty chain or a null string gives "".
        static_cast<TbDbXrecord*>(object)->rbChain(&chain);
        std::string text = chain != nullptr && chain->value.rstring != nullptr ? chain->value.rstring : "";
        Kv::tbutRelRb(chain);
        return text;
    }

    bool read(int flags)
    {
        // Each call makes a new context over whatever databases the fixture holds at that moment.
        // Two calls in a row therefore read into the same engine database, unless the test
        // replaces it in between.
        KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
        std::set<KvStringA> names;
        return context.Od2Tb(names, flags, nullptr);
    }
};

} // namespace

TEST_F(KvOptObjectsDictionaryTest, ReadingFollowsTheFlags)
{
    {
        // The kit objects are open for write only within this block. Leaving it closes them, so
        // the reads below can open them.
        OdDbDictionaryPtr nod = kitNod();
        OdDbDictionaryPtr user = addKitDictionary(nod, L"MY_DATA");
        // Both settings are properties of the dictionary itself, not of its entries, and are
        // checked separately after the read.
        user->setTreatElementsAsHard(true);
        user->setMergeStyle(OdDb::kDrcMangleName);
        user->setAt(L"FIRST", kitXrecord(L"one"));
        user->setAt(L"SECOND", kitXrecord(L"two"));
        OdDbDictionaryPtr nested = addKitDictionary(user, L"NESTED");
        nested->setAt(L"THIRD", kitXrecord(L"three"));
        addKitDictionary(nod, L"acad_x")->setAt(L"HIDDEN", kitXrecord(L"no"));
        addKitDictionary(nod, L"ACDB_y");
        nod->setAt(L"LOOSE", kitXrecord(L"loose"));
        if (!nod->has(L"ACAD_IMAGE_DICT"))
            addKitDictionary(nod, L"ACAD_IMAGE_DICT");
    }
    // Taken before the read, to show later that the engine's image dictionary carries this same
    // handle.
    const OdDbHandle imageHandle = kitNod(OdDb::kForRead)->getAt(L"ACAD_IMAGE_DICT").getHandle();
    const std::vector<std::string> before = engineNodNames();

    // Every other standard flag stays on, so an unchanged list of names shows that this one bit
    // gates the whole pass.
    ASSERT_TRUE(read(Kcad::kReadContentStandard & ~Kcad::kReadNamedObjectsPass));
    EXPECT_EQ(engineNodNames(), before) << "without 0x10000 the dictionary is not read";

    ASSERT_TRUE(read(Kcad::kReadContentStandard));
    const std::vector<std::string> names = engineNodNames();
    const std::set<std::string> present(names.begin(), names.end());
    EXPECT_EQ(present.count("MY_DATA"), 1u);
    EXPECT_EQ(present.count("ACAD_X"), 0u);
    EXPECT_EQ(present.count("ACDB_Y"), 0u);
    EXPECT_EQ(present.count("LOOSE"), 0u) << "an xrecord of the named-objects dictionary itself stays";
    ASSERT_EQ(present.count("ACAD_IMAGE_DICT"), 1u);

    TbDbObjectPointer<TbDbDictionary> nod(database->namedObjectsDictionaryId(), TbDb::kForRead);
    TbDbObjectId imagesId;
    ASSERT_EQ(nod->getAt("ACAD_IMAGE_DICT", imagesId), Kcad::eOk);
    {
        TbDbObjectPointer<TbDbDictionary> images(imagesId, TbDb::kForRead);
        EXPECT_EQ(images->getSize(), 0);
        EXPECT_EQ(handleOf(images), OdUInt64(imageHandle)) << "the image dictionary keeps the kit's handle";
    }
    TbDbObjectId userId;
    ASSERT_EQ(nod->getAt("MY_DATA", userId), Kcad::eOk);
    {
        TbDbObjectPointer<TbDbDictionary> user(userId, TbDb::kForRead);
        // FIRST and SECOND are xrecords and stay away without their flag, while the nested
        // dictionary is copied regardless of it.
        EXPECT_EQ(namesOf(user), (std::vector<std::string> { "NESTED" })) << "no xrecords without 0x200";
        EXPECT_TRUE(user->isTreatElementsAsHard());
        EXPECT_EQ(user->mergeStyle(), TbDb::kDrcMangleName);
    }
    // The assignment below destroys the engine database, so the pointer to one of its dictionaries
    // has to be closed first.
    nod.close();

    // With xrecords: a new drawing read again.
    database = std::make_unique<TbDbDatabase>();
    ASSERT_TRUE(read(Kcad::kReadContentStandard | Kcad::kReadXrecords));
    TbDbObjectPointer<TbDbDictionary> nodAgain(database->namedObjectsDictionaryId(), TbDb::kForRead);
    ASSERT_EQ(nodAgain->getAt("MY_DATA", userId), Kcad::eOk);
    TbDbObjectPointer<TbDbDictionary> user(userId, TbDb::kForRead);
    // The entries were added as FIRST, SECOND, NESTED, but the engine iterator yields them sorted
    // by name.
    EXPECT_EQ(namesOf(user), (std::vector<std::string> { "FIRST", "NESTED", "SECOND" }));
    TbDbObject* first = nullptr;
    ASSERT_EQ(user->getAt("FIRST", first, TbDb::kForRead), Kcad::eOk);
    EXPECT_EQ(firstText(first), "one");
    // An object opened through getAt with a raw pointer must be closed by hand, unlike those held
    // by TbDbObjectPointer.
    first->close();
}

TEST_F(KvOptObjectsDictionaryTest, ExtensionDictionariesSkipSortEntries)
{
    // Builds a kit object whose extension dictionary always holds a sort table and, on request, an
    // xrecord too. The two cases tell a dictionary with nothing but sort entries from one with
    // something else in it.
    auto kitObjectWith = [&](bool withXrecord) {
        OdDbXrecordPtr owner = OdDbXrecord::createObject();
        kitNod()->setAt(withXrecord ? L"WITH" : L"WITHOUT", owner);
        // The owner has joined the named-objects dictionary by now, as an extension dictionary can
        // only be made for an object that lives in a database.
        owner->createExtensionDictionary();
        OdDbDictionaryPtr extension = owner->extensionDictionary().safeOpenObject(OdDb::kForWrite);
        extension->setAt(L"ACAD_SORTENTS", OdDbSortentsTable::createObject());
        if (withXrecord)
            extension->setAt(L"DATA", kitXrecord(L"kept"));
        return owner;
    };
    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
    // Od2Tb_Object is called directly here, without the full read, so the direction has to be set
    // by hand.
    context.SetReading(true);
    for (bool withXrecord : { false, true }) {
        SCOPED_TRACE(withXrecord);
        OdDbXrecordPtr kit = kitObjectWith(withXrecord);
        auto* own = new TbDbXrecord();
        TbDbObjectId id;
        // The engine object must be in the database too before it can get an extension dictionary.
        // It stays open until the close at the end of the loop.
        ASSERT_EQ(database->addTbDbObject(id, own), Kcad::eOk);
        // The last argument says whether extension dictionaries are wanted. With false the call
        // still succeeds and leaves the object without one, so the call with true starts from the
        // same state.
        EXPECT_TRUE(KvOptObjectsDictionary::Od2Tb_Object(&context, kit.get(), own, false));
        EXPECT_TRUE(own->extensionDictionary().isNull()) << "read-content bit 0x10 is clear";
        EXPECT_TRUE(KvOptObjectsDictionary::Od2Tb_Object(&context, kit.get(), own, true));
        if (!withXrecord) {
            // A sort table alone is no reason to make an extension dictionary in the engine.
            EXPECT_TRUE(own->extensionDictionary().isNull());
        } else {
            TbDbObjectPointer<TbDbDictionary> extension(own->extensionDictionary(), TbDb::kForRead);
            ASSERT_EQ(extension.openStatus(), Kcad::eOk);
            // The xrecord causes the dictionary to be made, yet is not copied itself, because this
            // context was never given the xrecord flag. The result is an empty dictionary, not a
            // missing one.
            EXPECT_EQ(namesOf(extension), (std::vector<std::string> {})) << "xrecords need 0x200";
        }
        own->close();
    }
}

TEST_F(KvOptObjectsDictionaryTest, WritingReplacesChainsAndPassesOverClashes)
{
    // The engine side: a user dictionary with one xrecord, a dictionary whose name the kit holds as
    // an xrecord, and a system name.
    {
        TbDbDictionary* nod = nullptr;
        ASSERT_EQ(database->getNamedObjectsDictionary(nod, TbDb::kForWrite), Kcad::eOk);
        // Returns the new dictionary still open, so each caller closes it after use.
        auto addDictionary = [&](const char* name) {
            auto* dictionary = new TbDbDictionary();
            TbDbObjectId id;
            EXPECT_EQ(nod->setAt(name, dictionary, id), Kcad::eOk);
            return dictionary;
        };
        TbDbDictionary* user = addDictionary("MY_DATA");
        user->setTreatElementsAsHard(true);
        user->setMergeStyle(TbDb::kDrcReplace);
        auto* xrecord = new TbDbXrecord();
        resbuf* chain = Kv::tbutNewRb(1);
        Kv::tbutNewString("engine", chain->value.rstring);
        xrecord->setFromRbChain(*chain);
        // The xrecord keeps its own copy of the nodes, so the chain made here is released here.
        Kv::tbutRelRb(chain);
        TbDbObjectId id;
        EXPECT_EQ(user->setAt("X", xrecord, id), Kcad::eOk);
        xrecord->close();
        user->close();
        addDictionary("CLASH")->close();
        // The name sorts behind CLASH and is also added after it, so finding it in the kit shows
        // that the clash did not stop the pass.
        addDictionary("ZZZ_AFTER")->close();
        addDictionary("ACDB_SYSTEM")->close();
        // The named-objects dictionary is open for write up to here and must be closed before the
        // pass can open it.
        nod->close();
    }
    // The kit side already holds MY_DATA/X with another chain and CLASH as an xrecord.
    {
        OdDbDictionaryPtr nod = kitNod();
        addKitDictionary(nod, L"MY_DATA")->setAt(L"X", kitXrecord(L"kit"));
        nod->setAt(L"CLASH", kitXrecord(L"clash"));
    }

    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
    context.SetReading(false);
    KvOptObjectsDictionary pass(&context);
    kvtest::LogCapture capture;
    EXPECT_TRUE(pass.Tb2Od());
    const std::string log = capture.finish();
    // lineWith is compared with an empty string, which stands for no matching line in the log.
    EXPECT_NE(kvtest::lineWith(log, "named-objects entry \"CLASH\" not written, the kit's stays"), "") << log;

    OdDbDictionaryPtr nod = kitNod(OdDb::kForRead);
    OdDbDictionaryPtr user = nod->getAt(L"MY_DATA", OdDb::kForRead);
    EXPECT_TRUE(user->isTreatElementsAsHard());
    EXPECT_EQ(user->mergeStyle(), OdDb::kDrcReplace);
    OdDbXrecordPtr x = user->getAt(L"X", OdDb::kForRead);
    EXPECT_EQ(x->rbChain()->getString(), OdString(L"engine")) << "the engine chain replaces the kit's";
    EXPECT_FALSE(OdDbXrecord::cast(nod->getAt(L"CLASH", OdDb::kForRead)).isNull()) << "the clash stays as it was";
    EXPECT_TRUE(nod->has(L"ZZZ_AFTER")) << "the walk goes on after the clash";
    EXPECT_FALSE(nod->has(L"ACDB_SYSTEM"));
}

TEST_F(KvOptObjectsDictionaryTest, SpatialFiltersCrossBothWays)
{
    // A translation and a scaling are easy to tell apart, so the two matrices cannot change places
    // unnoticed.
    TbGeMatrix3d clipBound = TbGeMatrix3d::translation(TbGeVector3d(1, 2, 3));
    TbGeMatrix3d inverseBlock = TbGeMatrix3d::scaling(2.0);
    TbArray<TbGePoint2d> boundary;
    // The corners of a 4 by 3 rectangle, without repeating the first one at the end. The count of
    // 4 after the round trip shows that no closing point was added.
    boundary.append(TbGePoint2d(0, 0)).append(TbGePoint2d(4, 0)).append(TbGePoint2d(4, 3));
    boundary.append(TbGePoint2d(0, 3));
    {
        TbDbDictionary* nod = nullptr;
        ASSERT_EQ(database->getNamedObjectsDictionary(nod, TbDb::kForWrite), Kcad::eOk);
        auto* clips = new TbDbDictionary();
        TbDbObjectId id;
        ASSERT_EQ(nod->setAt("MY_CLIPS", clips, id), Kcad::eOk);
        auto* filter = new TbDbSpatialFilter();
        filter->setNormal(TbGeVector3d(0, 0, -1));
        filter->setOrigin(TbGePoint3d(5, 6, 7));
        // The front and back settings are opposites: front is on at 2.5, back is off at -1.5. A
        // mix-up of the two would fail a check, and the back distance must survive although its
        // clip is off.
        filter->setFrontClipEnabled(true);
        filter->setFrontClipDist(2.5);
        filter->setBackClipDistEnabled(false);
        filter->setBackClipDist(-1.5);
        filter->setEnable(false);
        filter->setFilterInverted(true);
        filter->setBoundary(boundary);
        filter->setClipboundmat(clipBound);
        filter->setInverseblockmat(inverseBlock);
        ASSERT_EQ(clips->setAt("SPATIAL", filter, id), Kcad::eOk);
        filter->close();
        clips->close();
        nod->close();
    }
    {
        KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
        context.SetReading(false);
        // The context lives only in this block, so it is gone before the written kit objects are
        // inspected.
        EXPECT_TRUE(KvOptObjectsDictionary(&context).Tb2Od());
    }
    {
        OdDbDictionaryPtr clips = kitNod(OdDb::kForRead)->getAt(L"MY_CLIPS", OdDb::kForRead);
        ASSERT_FALSE(clips.isNull());
        OdDbSpatialFilterPtr kit = OdDbSpatialFilter::cast(clips->getAt(L"SPATIAL", OdDb::kForRead));
        ASSERT_FALSE(kit.isNull());
        EXPECT_EQ(kit->origin(), OdGePoint3d(5, 6, 7)) << "the origin is written, not (0,0,0)";
        EXPECT_TRUE(kit->isFilterInverted());
        EXPECT_FALSE(kit->isEnabled());
    }

    // Read back into a new drawing: every field comes back.
    database = std::make_unique<TbDbDatabase>();
    // Reads the kit database that was just written, so the values checked below have crossed
    // twice. The engine database is new, so they cannot be left over from the filter built above.
    ASSERT_TRUE(read(Kcad::kReadContentStandard));
    TbDbObjectPointer<TbDbDictionary> nod(database->namedObjectsDictionaryId(), TbDb::kForRead);
    TbDbObjectId clipsId;
    ASSERT_EQ(nod->getAt("MY_CLIPS", clipsId), Kcad::eOk);
    TbDbObjectPointer<TbDbDictionary> clips(clipsId, TbDb::kForRead);
    TbDbObject* entry = nullptr;
    ASSERT_EQ(clips->getAt("SPATIAL", entry, TbDb::kForRead), Kcad::eOk);
    // Guards the unchecked cast on the next line; a wrong kind ends the test here.
    ASSERT_TRUE(entry->isKindOf(TbDbSpatialFilter::desc()));
    auto* filter = static_cast<TbDbSpatialFilter*>(entry);
    EXPECT_EQ(filter->normal(), TbGeVector3d(0, 0, -1));
    EXPECT_EQ(filter->origin(), TbGePoint3d(5, 6, 7));
    EXPECT_TRUE(filter->frontClipEnabled());
    EXPECT_FALSE(filter->backClipDistEnabled());
    EXPECT_EQ(filter->frontClipDist(), 2.5);
    EXPECT_EQ(filter->backClipDist(), -1.5);
    EXPECT_FALSE(filter->isEnabled());
    EXPECT_TRUE(filter->isFilterInverted());
    // This local hides the fixture's read function for the rest of the test, so a further read
    // would have to come before it.
    TbArray<TbGePoint2d> read;
    filter->boundary(read);
    ASSERT_EQ(read.length(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(read[i], boundary[i]) << i;
    EXPECT_EQ(filter->clipboundmat(), clipBound);
    EXPECT_EQ(filter->inverseblockmat(), inverseBlock);
    entry->close();
}

namespace {

// Whether two engine chains hold the same codes and values, node by node.
bool sameChain(const resbuf* a, const resbuf* b)
{
    // Stops as soon as either chain runs out. The lengths are compared by the return at the end:
    // with two nodes against three, a is null after two steps while b is not, and the result is
    // false.
    for (; a != nullptr && b != nullptr; a = a->next, b = b->next) {
        if (a->restype != b->restype)
            return false;
        // The node's value is a union, so the type belonging to the group code decides which
        // member may be compared.
        switch (Kv::DXFToType(a->restype)) {
        case RTREAL:
        case RTANGLE:
            if (a->value.rreal != b->value.rreal)
                return false;
            break;
        case RTPOINT:
        case RT3DPOINT:
            for (int i = 0; i < 3; ++i)
                if (a->value.rpoint[i] != b->value.rpoint[i])
                    return false;
            break;
        case RTSHORT:
            if (a->value.rint != b->value.rint)
                return false;
            break;
        case RTLONG:
            if (a->value.rlong != b->value.rlong)
                return false;
            break;
        case RTSTR:
            // A null string counts as equal to an empty one. The test for null is also needed
            // because a std::string cannot be built from a null pointer.
            if (std::string(a->value.rstring != nullptr ? a->value.rstring : "")
                != std::string(b->value.rstring != nullptr ? b->value.rstring : ""))
                return false;
            break;
        default:
            break;
        }
    }
    return a == nullptr && b == nullptr;
}

// Every xrecord under the kit dictionary arrives in the engine one with its converted chain, and
// nested dictionaries are walked alike; the number of xrecords compared is added to compared.
void expectSameXrecords(OdDbDictionary* kit, TbDbDictionary* own, int& compared)
{
    // Walks the kit side and looks each name up in the engine, so it finds entries that were lost.
    // It returns nothing, as the ASSERT macros need, and a failed one ends only the current level
    // of the recursion.
    for (OdDbDictionaryIteratorPtr it = kit->newIterator(OdRx::kDictSorted); !it->done(); it->next()) {
        const KvOdString name(it->name());
        OdDbObjectPtr entry = it->getObject();
        if (name.empty() || entry.isNull())
            continue;
        SCOPED_TRACE(name.c_str());
        TbDbObject* ownEntry = nullptr;
        if (OdDbDictionaryPtr nested = OdDbDictionary::cast(entry); !nested.isNull()) {
            // getAt opens the engine entry, and it stays open during the recursion because the
            // nested call works on it directly.
            ASSERT_EQ(own->getAt(name.c_str(), ownEntry, TbDb::kForRead), Kcad::eOk);
            ASSERT_TRUE(ownEntry->isKindOf(TbDbDictionary::desc()));
            expectSameXrecords(nested.get(), static_cast<TbDbDictionary*>(ownEntry), compared);
            ownEntry->close();
        } else if (OdDbXrecordPtr xrecord = OdDbXrecord::cast(entry); !xrecord.isNull()) {
            OdResBufPtr chain = xrecord->rbChain(nullptr, nullptr);
            resbuf* expected = chain.isNull() ? nullptr : Tool::OdResBuf2TbResBuf(chain.get());
            // An xrecord without a chain, or with one that converts to nothing, is not copied at
            // all. The engine must then have no entry of that name, not an empty xrecord.
            if (expected == nullptr) {
                EXPECT_FALSE(own->has(name.c_str()));
                continue;
            }
            ASSERT_EQ(own->getAt(name.c_str(), ownEntry, TbDb::kForRead), Kcad::eOk);
            resbuf* arrived = nullptr;
            static_cast<TbDbXrecord*>(ownEntry)->rbChain(&arrived);
            EXPECT_TRUE(sameChain(arrived, expected));
            // Both chains belong to this function: one came from rbChain, the other from the
            // conversion.
            Kv::tbutRelRb(arrived);
            Kv::tbutRelRb(expected);
            ownEntry->close();
            ++compared;
        } else if (OdDbSpatialFilter::cast(entry).isNull()) {
            EXPECT_FALSE(own->has(name.c_str())) << "a kind the copy does not know";
        }
    }
}

// Every entry of the engine dictionary is in the kit one written from it: dictionaries walked alike,
// xrecords with chains that read back equal.
void expectWrittenBack(TbDbDictionary* own, OdDbDictionary* kit)
{
    // The walk goes the other way here: it lists the engine's entries and looks for each in the
    // kit. Entries that only the kit has are therefore not noticed.
    std::unique_ptr<TbDbDictionaryIterator> it(own->newIterator());
    for (; !it->done(); it->next()) {
        const std::string name = it->name();
        SCOPED_TRACE(name);
        const OdString odName(name.c_str(), KvOdStringCodePage::s_cp);
        ASSERT_TRUE(kit->has(odName));
        TbDbObject* entry = nullptr;
        ASSERT_EQ(it->getObject(entry, TbDb::kForRead), Kcad::eOk);
        OdDbObjectPtr written = kit->getAt(odName, OdDb::kForRead);
        // An entry that is neither a dictionary nor an xrecord, such as a spatial filter, is only
        // checked for being there, by the ASSERT above.
        if (entry->isKindOf(TbDbDictionary::desc())) {
            OdDbDictionaryPtr nested = OdDbDictionary::cast(written);
            EXPECT_FALSE(nested.isNull());
            if (!nested.isNull())
                expectWrittenBack(static_cast<TbDbDictionary*>(entry), nested.get());
        } else if (entry->isKindOf(TbDbXrecord::desc())) {
            OdDbXrecordPtr xrecord = OdDbXrecord::cast(written);
            EXPECT_FALSE(xrecord.isNull());
            if (!xrecord.isNull()) {
                resbuf* ownChain = nullptr;
                static_cast<TbDbXrecord*>(entry)->rbChain(&ownChain);
                OdResBufPtr chain = xrecord->rbChain(nullptr, nullptr);
                // The kit chain is converted back to engine form before the comparison, so both
                // sides are resbuf chains. Two null chains count as equal.
                resbuf* back = chain.isNull() ? nullptr : Tool::OdResBuf2TbResBuf(chain.get());
                EXPECT_TRUE(sameChain(ownChain, back));
                Kv::tbutRelRb(ownChain);
                Kv::tbutRelRb(back);
            }
        }
        entry->close();
    }
}

} // namespace

TEST_F(KvOptObjectsDictionaryTest, EveryCorpusDrawingCopiesItsUserDictionaries)
{
    const auto files = corpusDxfFiles();
    if (files.empty())
        GTEST_SKIP() << "the shared drawings are absent";
    // Runs on over all drawings, so a single drawing without xrecords is no failure.
    int compared = 0;
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        // Both databases are replaced for each drawing, so nothing from the previous one can
        // satisfy a lookup.
        odDatabase = readDxfFile(path, &services());
        database = std::make_unique<TbDbDatabase>();
        ASSERT_TRUE(read(Kcad::kReadContentStandard | Kcad::kReadEntityXData | Kcad::kReadXrecords
            | Kcad::kReadExtensionDictionaries));
        OdDbDictionaryPtr kit = kitNod(OdDb::kForRead);
        TbDbObjectPointer<TbDbDictionary> own(database->namedObjectsDictionaryId(), TbDb::kForRead);
        std::vector<std::string> userNames;
        for (OdDbDictionaryIteratorPtr it = kit->newIterator(OdRx::kDictSorted); !it->done(); it->next()) {
            const KvOdString name(it->name());
            OdDbDictionaryPtr user = OdDbDictionary::cast(it->getObject());
            // System names and these four dictionaries are left out of the comparison. strcasecmp
            // ignores case, so a drawing that spells one of them differently is treated the same.
            if (KvOptObjectsDictionary::IsSystemName(name.c_str()) || strcasecmp(name.c_str(), "ACAD_GROUP") == 0
                || strcasecmp(name.c_str(), "ACAD_LAYOUT") == 0 || strcasecmp(name.c_str(), "ACAD_MLINESTYLE") == 0
                || strcasecmp(name.c_str(), "ACAD_IMAGE_DICT") == 0)
                continue;
            // Only dictionaries are copied from the top level. Other entries there must be missing
            // in the engine, even with the xrecord flag on.
            if (user.isNull()) {
                EXPECT_FALSE(own->has(name.c_str())) << name.c_str() << " is not a dictionary";
                continue;
            }
            TbDbObject* ownUser = nullptr;
            ASSERT_EQ(own->getAt(name.c_str(), ownUser, TbDb::kForRead), Kcad::eOk) << name.c_str();
            ASSERT_TRUE(ownUser->isKindOf(TbDbDictionary::desc()));
            expectSameXrecords(user.get(), static_cast<TbDbDictionary*>(ownUser), compared);
            ownUser->close();
            // The names are kept as plain strings, because the kit database they come from is
            // replaced before they are used again.
            userNames.push_back(name.c_str());
        }
        // Both pointers are let go before the write: kit belongs to the database that is about to
        // be replaced, and own holds open the dictionary the pass will walk.
        kit.release();
        own.close();

        // Written into a new kit database, the copied dictionaries and chains come back equal
        // (references cross as texts both ways).
        odDatabase = services().createDatabase(true, OdDb::kEnglish);
        {
            KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
            context.SetReading(false);
            ASSERT_TRUE(KvOptObjectsDictionary(&context).Tb2Od());
        }
        OdDbDictionaryPtr written = kitNod(OdDb::kForRead);
        TbDbObjectPointer<TbDbDictionary> engine(database->namedObjectsDictionaryId(), TbDb::kForRead);
        // Goes by the remembered names, not by the new kit database's own entries, which include
        // dictionaries that did not come from the engine.
        for (const std::string& name : userNames) {
            SCOPED_TRACE(name);
            const OdString odName(name.c_str(), KvOdStringCodePage::s_cp);
            ASSERT_TRUE(written->has(odName));
            TbDbObject* ownUser = nullptr;
            ASSERT_EQ(engine->getAt(name.c_str(), ownUser, TbDb::kForRead), Kcad::eOk);
            OdDbDictionaryPtr kitUser = OdDbDictionary::cast(written->getAt(odName, OdDb::kForRead));
            ASSERT_FALSE(kitUser.isNull());
            expectWrittenBack(static_cast<TbDbDictionary*>(ownUser), kitUser.get());
            ownUser->close();
        }
    }
    // Without this the test could pass while comparing nothing, for instance if the drawings held
    // no user xrecords at all.
    EXPECT_GT(compared, 0) << "the shared drawings hold xrecords in user dictionaries";
}
