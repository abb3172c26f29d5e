/*
 * Tests the sections of a drawing file one at a time: dictionaries, block records, system
 * variables and the extension dictionary of an entity. Each test writes a section from db, often
 * alters the bytes, and reads them into target with the section's own class instead of the driver.
 * What the driver would have prepared is therefore set up by the helpers, such as the format
 * version or the maps from file ids to records. The writer stays in use after writing, because its
 * GetFileId tells which id an object of db was given in the bytes.
 */
#include "ObjectRecordTestSupport.h"

#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/KvTbut.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbXrecord.h"
#include "database/core/resbuf.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/tables/TbDbSymbolTableIterator.h"
#include "fileformat/KvFileBlockTableRecord.h"
#include "fileformat/KvFileDictionary.h"
#include "fileformat/KvFileSystemVariable.h"

#include <cstring>
#include <string>

namespace {

class SectionsTest : public ObjectRecordFixture {
protected:
    // A new dictionary set into the dictionary of id under name; its id.
    TbDbObjectId addDictionary(TbDbObjectId parent, const char* name)
    {
        TbDbObjectPointer<TbDbDictionary> owner(parent, TbDb::kForWrite);
        auto* dictionary = new TbDbDictionary();
        TbDbObjectId id;
        EXPECT_EQ(owner->setAt(name, dictionary, id), Kcad::eOk);
        // setAt leaves the new dictionary open. It has to be closed here, as nested calls open it
        // again for writing as their parent.
        dictionary->close();
        return id;
    }

    // The xrecord holds a single 1000 text item, enough to recognize it after reading. The parent
    // is closed again on return.
    TbDbObjectId addXrecord(TbDbObjectId parent, const char* name, const char* text)
    {
        TbDbObjectPointer<TbDbDictionary> owner(parent, TbDb::kForWrite);
        auto* xrecord = new TbDbXrecord();
        xrecord->SetInnerData(Kv::tbutBuildList(1000, text, RTNONE));
        TbDbObjectId id;
        EXPECT_EQ(owner->setAt(name, xrecord, id), Kcad::eOk);
        xrecord->close();
        return id;
    }

    // The dictionary is opened inside the callback and closed before it returns. The result is the
    // bare section, without the head of a complete file.
    Bytes dictionaryBytes(TbDbObjectId id)
    {
        return writeWith([&] {
            TbDbObjectPointer<TbDbDictionary> dictionary(id, TbDb::kForRead);
            EXPECT_EQ(KvFileDictionary(dictionary.object()).Write(), 0);
        });
    }

    // Reads a dictionary section into target's named objects under name: in place when the entry
    // is there, else into a new dictionary set there.
    int readDictionary(const Bytes& bytes, const char* name, int formatVersion = 6)
    {
        startReading(bytes, target.get());
        // The reader's Do is not run, so the format version and the read status are set by hand.
        // Both steps need the reader that startReading has just set up and must come before the
        // section is read.
        m_read->SetFormatVersion(formatVersion);
        KvFileObject::InitReadStatus(m_read.get());
        const TbDbObjectId existing = entryOf(target->namedObjectsDictionaryId(), name);
        if (!existing.isNull()) {
            TbDbObjectPointer<TbDbDictionary> dictionary(existing, TbDb::kForWrite);
            // The dictionary already has its place in target, so no parent or name is passed.
            return KvFileDictionary(dictionary.object()).Read(nullptr, nullptr);
        }
        TbDbObjectPointer<TbDbDictionary> root(target->namedObjectsDictionaryId(), TbDb::kForWrite);
        auto* dictionary = new TbDbDictionary();
        const int status = KvFileDictionary(dictionary).Read(root.object(), name);
        // A null id means that the read failed before the dictionary was put into its parent; it
        // then still belongs to this function and is deleted. Once it has an id, the database owns
        // it and it may only be closed.
        if (dictionary->objectId().isNull())
            delete dictionary;
        else
            dictionary->close();
        return status;
    }

    // As the status of getAt is ignored, a missing entry has to be recognized by its id, which is
    // how the format-2 test sees that nothing was created.
    TbDbObjectId entryOf(TbDbObjectId dictionary, const char* name)
    {
        TbDbObjectPointer<TbDbDictionary> open(dictionary, TbDb::kForRead);
        TbDbObjectId id;
        open->getAt(name, id);
        return id;
    }

    // Maps every block record of db to the record of the same name in target.
    void mapBlocks()
    {
        TbDbBlockTable* source = nullptr;
        TbDbBlockTable* into = nullptr;
        ASSERT_EQ(db->getBlockTable(source, TbDb::kForRead), Kcad::eOk);
        ASSERT_EQ(target->getBlockTable(into, TbDb::kForRead), Kcad::eOk);
        TbDbSymbolTableIterator* iterator = nullptr;
        source->newIterator(iterator);
        for (; !iterator->done(); iterator->step()) {
            TbDbObjectId id;
            iterator->getRecordId(id);
            TbDbObjectPointer<TbDbSymbolTableRecord> record(id, TbDb::kForRead);
            const char* name = nullptr;
            record->getName(name);
            TbDbObjectId mapped;
            into->getAt(name, mapped);
            // Each block is entered twice, once in the general id map and once in the map for
            // block records.
            m_read->AddObjectId(m_write->GetFileId(id), mapped);
            m_read->AddRecordId(KvFileRead::kBlockRecordMap, m_write->GetFileId(id), mapped);
        }
        // The iterator belongs to the caller and is deleted before the table it walks is closed.
        delete iterator;
        source->close();
        into->close();
    }
};

} // namespace

TEST_F(SectionsTest, DictionariesWithNestedEntriesAndXrecords)
{
    const TbDbObjectId mine = addDictionary(db->namedObjectsDictionaryId(), "MINE");
    const TbDbObjectId sub = addDictionary(mine, "SUB");
    addXrecord(sub, "DEEP", "deep");
    addXrecord(mine, "TOP", "top");
    const Bytes bytes = dictionaryBytes(mine);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12), (Bytes { 'D', 'i', 'c', 't', 'i', 'o', 'n', 0, 0x11, 0, 0, 0 }));

    ASSERT_EQ(readDictionary(bytes, "MINE"), 0);
    const TbDbObjectId read = entryOf(target->namedObjectsDictionaryId(), "MINE");
    ASSERT_FALSE(read.isNull());
    const TbDbObjectId top = entryOf(read, "TOP");
    // "DEEP" lies one level further down, so finding it proves that the nested dictionary was read
    // with its contents.
    const TbDbObjectId deep = entryOf(entryOf(read, "SUB"), "DEEP");
    for (const auto& [id, text] : { std::pair { top, "top" }, std::pair { deep, "deep" } }) {
        TbDbObjectPointer<TbDbXrecord> xrecord(id, TbDb::kForRead);
        ASSERT_NE(xrecord.object(), nullptr);
        ASSERT_NE(xrecord->GetInnerData(), nullptr);
        EXPECT_STREQ(xrecord->GetInnerData()->value.rstring, text);
    }

    // Reading again finds every entry in place instead of adding it twice.
    ASSERT_EQ(readDictionary(bytes, "MINE"), 0);
    TbDbObjectPointer<TbDbDictionary> again(read, TbDb::kForRead);
    // "MINE" holds "SUB" and "TOP". A second read that added entries again would give more than 2.
    EXPECT_EQ(again->getSize(), 2);

    // An entry whose stored class differs from the object the dictionary has.
    {
        TbDbObjectPointer<TbDbDictionary> open(read, TbDb::kForWrite);
        // The xrecord makes way for a dictionary of the same name. The bytes still describe an
        // xrecord, and the mismatch has to end the read with 3275.
        open->remove("TOP");
    }
    addDictionary(read, "TOP");
    EXPECT_EQ(readDictionary(bytes, "MINE"), 3275);

    // A label of another class.
    Bytes label = bytes;
    label[8] = 0x12;
    // The unused name "OTHER" sends the helper down the path for a new dictionary. The label is
    // refused with 3272.
    EXPECT_EQ(readDictionary(label, "OTHER"), 3272);
}

// The first half turns current bytes into a format-2 section by cutting; the second looks into a
// layout section as it is written now.
TEST_F(SectionsTest, XrecordsAndLayoutsOfOlderFormats)
{
    const TbDbObjectId mine = addDictionary(db->namedObjectsDictionaryId(), "MINE");
    addXrecord(mine, "X", "data");
    Bytes bytes = dictionaryBytes(mine);
    // A format-2 file stores the entry's name and class only, and objects other than entities carry
    // no extended-data count: cut the xrecord's section and the dictionary's count off.
    const std::string tail("X\x1d\x00", 3);
    const auto at = std::search(bytes.begin(), bytes.end(), tail.begin(), tail.end());
    ASSERT_NE(at, bytes.end());
    // The end is cut first. Erasing leaves iterators before the cut valid, so the position can be
    // used again; the other order would invalidate it.
    bytes.erase(at + 3, bytes.end());
    // Counting back from the name, this skips its 2-byte length and 4 more bytes and removes the 2
    // bytes before them.
    bytes.erase(at - 2 - 4 - 2, at - 2 - 4);
    ASSERT_EQ(readDictionary(bytes, "MINE", 2), 0);
    // With only a name and a class there is nothing to build the xrecord from. The read succeeds
    // and leaves the entry out.
    EXPECT_TRUE(entryOf(entryOf(target->namedObjectsDictionaryId(), "MINE"), "X").isNull());

    // A layout entry carries its block record's file id before its record.
    TbDbObjectId layouts;
    {
        TbDbObjectPointer<TbDbDictionary> root(db->namedObjectsDictionaryId(), TbDb::kForRead);
        ASSERT_EQ(root->getAt("ACAD_LAYOUT", layouts), Kcad::eOk);
    }
    const Bytes layoutBytes = dictionaryBytes(layouts);
    // The length is given explicitly because the pattern ends in a zero byte, which would
    // otherwise be dropped from the string.
    const std::string model("MODEL\x57\x00", 7);
    const auto entry = std::search(layoutBytes.begin(), layoutBytes.end(), model.begin(), model.end());
    ASSERT_NE(entry, layoutBytes.end());
    long long blockFileId = 0;
    // The id follows the 7 bytes of the pattern. It is copied out bytewise, as it may start at an
    // address not aligned for a long long.
    std::memcpy(&blockFileId, &*(entry + 7), 8);
    EXPECT_EQ(blockFileId, m_write->GetFileId(db->modelSpace()));
}

TEST_F(SectionsTest, DictionaryNestingHasALimit)
{
    auto nest = [&](const char* name, int depth) {
        TbDbObjectId id = addDictionary(db->namedObjectsDictionaryId(), name);
        const TbDbObjectId top = id;
        // The top dictionary counts as level 1, so the loop adds depth - 1 more: 63 below the top
        // for a depth of 64.
        for (int level = 1; level < depth; ++level)
            id = addDictionary(id, "N");
        return top;
    };
    // 64 levels are the most that can be read. The 65th fails with the status of a damaged stream,
    // which bounds the recursion for any input.
    EXPECT_EQ(readDictionary(dictionaryBytes(nest("SHALLOW", 64)), "SHALLOW"), 0);
    EXPECT_EQ(readDictionary(dictionaryBytes(nest("DEEP", 65)), "DEEP"), KvStream::kReadFailed);
}

TEST_F(SectionsTest, BlockRecordsModelSpaceFirst)
{
    for (double x : { 1.0, 2.0, 3.0 })
        appendTo(*db, new TbDbLine(TbGePoint3d(1, 1, 1), TbGePoint3d(x, 2, 2)));
    const Bytes bytes = writeWith([&] { EXPECT_EQ(KvFileBlockTableRecord().Write(), 0); });
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 9), (Bytes { 'B', 'l', 'k', 'R', 'e', 'c', 's', 0, 0 }));
    long long first = 0;
    // The 9-byte label is followed directly by the 8-byte file id of the first block, which has to
    // be the model space.
    std::memcpy(&first, bytes.data() + 9, 8);
    EXPECT_EQ(first, m_write->GetFileId(db->modelSpace()));
    EXPECT_EQ(Bytes(bytes.end() - 8, bytes.end()), Bytes(8, 0));

    startReading(bytes, target.get());
    // Without mapBlocks() the reader cannot tell which record of target a block id stands for and
    // gives up with 3277.
    EXPECT_EQ(KvFileBlockTableRecord().Read(), 3277);

    // Reading starts over, since the failed attempt has already consumed part of the stream.
    startReading(bytes, target.get());
    mapBlocks();
    ASSERT_EQ(KvFileBlockTableRecord().Read(), 0);
    TbDbObjectPointer<TbDbBlockTableRecord> space(target->modelSpace(), TbDb::kForRead);
    TbDbBlockTableRecordIterator* raw = nullptr;
    ASSERT_EQ(space->newIterator(raw), Kcad::eOk);
    std::unique_ptr<TbDbBlockTableRecordIterator> iterator(raw);
    // The entities come back in the order they were added (the iterator starts at the newest).
    std::vector<double> ends;
    for (; !iterator->done(); iterator->step()) {
        TbDbObjectId id;
        iterator->getEntityId(id);
        ends.push_back(TbDbObjectPointer<TbDbLine>(id, TbDb::kForRead)->endPoint().x);
    }
    // The lines were added with x = 1, 2, 3, and the iterator begins at the newest, so 3, 2, 1
    // means that the order was kept.
    EXPECT_EQ(ends, (std::vector<double> { 3, 2, 1 }));
    iterator.reset();
    // The iterator goes first and then the block it walks. The block must not stay open, because
    // the read below works on the model space again.
    space.close();

    // A count the stream cannot hold.
    Bytes huge = bytes;
    // Label and first id take 9 + 8 = 17 bytes, so the first block's count starts at offset 17. It
    // is set to the largest bit pattern.
    std::memset(huge.data() + 17, 0xFF, 4);
    startReading(huge, target.get());
    mapBlocks();
    EXPECT_EQ(KvFileBlockTableRecord().Read(), KvStream::kReadFailed);
}

TEST_F(SectionsTest, SystemVariables)
{
    const Bytes bytes = writeWith([&] { EXPECT_EQ(KvFileSystemVariable().Write(), 0); });
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 9), (Bytes { 'S', 'y', 's', 'V', 'a', 'r', 0, 0, 0 }));

    // Ids in the member variables and in the chain wait for the fix-up.
    startReading(bytes, target.get());
    ASSERT_EQ(KvFileSystemVariable().Read(), 0);
    EXPECT_FALSE(m_read->GetSysVarFileIds().empty());
    ASSERT_NE(m_read->GetSysVarData(), nullptr);
    EXPECT_FALSE(m_read->GetSysVarData()->fileIds.empty());

    // A chain without ids is applied while the section is read.
    const size_t members = writeWith([&] {
        // Writes the member variables alone, just to learn how many bytes they take up in the
        // section.
        KvFileFiler filer(nullptr, 1, nullptr, false);
        db->GetInteriorData()->SysVar()->dwgOutFields(&filer);
    }).size();
    // Keeps the 9-byte label and the member variables and drops the stored chain. A handmade chain
    // without ids takes its place: the name DIMASZ and the real 2.5.
    Bytes plain(bytes.begin(), bytes.begin() + 9 + members);
    plain.insert(plain.end(), { 0xE9, 2, 0, 0, 0, 0xE8, 0x03, 0x0B, 6, 0, 'D', 'I', 'M', 'A', 'S', 'Z', 0x89, 0x13, 0x0D });
    appendDouble(plain, 2.5);
    startReading(plain, target.get());
    ASSERT_EQ(KvFileSystemVariable().Read(), 0);
    // With no ids to wait for, no chain is held back for later, and the new value can be read from
    // target at once.
    EXPECT_EQ(m_read->GetSysVarData(), nullptr);
    double scale = 0;
    ASSERT_TRUE(target->GetInteriorData()->SysVar()->GetSysVar("DIMASZ", scale));
    EXPECT_EQ(scale, 2.5);

    Bytes label = bytes;
    label[0] = 'X';
    startReading(label, target.get());
    EXPECT_EQ(KvFileSystemVariable().Read(), 3278);
}

TEST_F(SectionsTest, ExtensionDictionariesTravelWithTheirObject)
{
    const TbDbObjectId line = appendTo(*db, new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0)));
    TbDbObjectId extension;
    {
        TbDbObjectPointer<TbDbLine> open(line, TbDb::kForWrite);
        ASSERT_EQ(open->createExtensionDictionary(), Kcad::eOk);
        extension = open->extensionDictionary();
    }
    // The line was closed at the end of the block above; only the extension dictionary is opened
    // now, as the parent of the xrecord.
    addXrecord(extension, "NOTE", "hello");
    const Bytes record = recordOf(line);
    EXPECT_EQ(record[12], 0x12);

    startReading(record, target.get());
    TbDbObjectId read;
    ASSERT_EQ(readEntity(read), 0);
    // Nothing may be left over: the entity's read also has to consume the dictionary stored with
    // it, or whatever follows in a file would be read from the wrong position.
    EXPECT_EQ(m_readStream->GetBytesLeft(), 0u);
    const TbDbObjectId readExtension = TbDbObjectPointer<TbDbLine>(read, TbDb::kForRead)->extensionDictionary();
    ASSERT_FALSE(readExtension.isNull());
    TbDbObjectPointer<TbDbXrecord> note(entryOf(readExtension, "NOTE"), TbDb::kForRead);
    ASSERT_NE(note.object(), nullptr);
    EXPECT_STREQ(note->GetInnerData()->value.rstring, "hello");
}
