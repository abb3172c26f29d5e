// Which objects a web drawing carries: only those a reader can create again. The writer leaves every
// other object out, names its class in the log and still writes a file that reads back; a reader
// that meets a record it cannot place names the record and its class.
#include "ObjectRecordTestSupport.h"
#include "LogCapture.h"

#include "database/core/ArxClassHierarchy.h"
#include "database/core/ArxData.h"
#include "database/core/TbDbDictionary.h"
#include "database/curves/TbDbHatch.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbProxyEntity.h"
#include "database/entities/TbDbProxyEntityImp.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "database/text/TbDbMText.h"
#include "fileformat/KvFileOpt.h"
#include "fileformat/KvFileTbDbObjectReadBase.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The classes of drawing objects that have no create function. The web writer leaves their objects
// out of every file. A row goes when its class gets a create function and its filing; a class
// added without a create function fails the table test until it has a row here.
struct NotFiled {
    const char* name;
    const char* why;
    std::function<TbDbObject*()> make;
};

const NotFiled kNotFiled[] = {
    { "TbDbObject", "the base of every object", nullptr },
    { "TbDbSymbolTable", "the base of the tables", nullptr },
    { "TbDbDatabase", "the drawing itself", nullptr },
};

void collect(const TbRxClass* cls, std::vector<const TbRxClass*>& out)
{
    for (; cls != nullptr; cls = cls->GetSibling()) {
        out.push_back(cls);
        collect(cls->GetChild(), out);
    }
}

// Every registered class derived from the drawing object, in tree order.
std::vector<const TbRxClass*> objectClasses()
{
    std::vector<const TbRxClass*> all;
    collect(ArxData::Instance()->classHierarchy->Root(), all);
    std::vector<const TbRxClass*> objects;
    for (const TbRxClass* cls : all)
        if (Kv::ClassDictionaryIsKindOf(TbDbObject::desc(), cls))
            objects.push_back(cls);
    return objects;
}

class WebFileClassesTest : public ObjectRecordFixture {
protected:
    TbDbObjectId addBlock(const char* name)
    {
        auto* block = new TbDbBlockTableRecord();
        block->setName(name);
        TbDbObjectId id;
        TbDbSymbolTablePointer<TbDbBlockTable> table(db.get(), TbDb::kForWrite);
        EXPECT_EQ(table->add(id, block), Kcad::eOk);
        block->close();
        return id;
    }

    TbDbObjectId append(TbDbObjectId blockId, TbDbEntity* entity)
    {
        TbDbObjectPointer<TbDbBlockTableRecord> block(blockId, TbDb::kForWrite);
        TbDbObjectId id;
        EXPECT_EQ(block->appendAcDbEntity(id, entity), Kcad::eOk);
        entity->close();
        return id;
    }

    // The entities of a block, oldest first.
    std::vector<TbDbObjectId> entitiesIn(TbDbObjectId blockId)
    {
        std::vector<TbDbObjectId> ids;
        TbDbObjectPointer<TbDbBlockTableRecord> block(blockId, TbDb::kForRead);
        TbDbBlockTableRecordIterator* raw = nullptr;
        EXPECT_EQ(block->newIterator(raw), Kcad::eOk);
        std::unique_ptr<TbDbBlockTableRecordIterator> iterator(raw);
        for (; !iterator->done(); iterator->step()) {
            TbDbObjectId id;
            iterator->getEntityId(id);
            ids.insert(ids.begin(), id);
        }
        return ids;
    }

    static std::vector<std::string> classesOf(const std::vector<TbDbObjectId>& ids)
    {
        std::vector<std::string> names;
        for (const TbDbObjectId& id : ids)
            names.push_back(TbDbObjectPointer<TbDbObject>(id, TbDb::kForRead)->isA()->name());
        return names;
    }

    // Reads a record of bytes as the reader of a file of this version does, into the target's model
    // space; the status, and the log it wrote.
    int readRecord(const Bytes& bytes, std::string& log, TbDbObjectId& id)
    {
        kvtest::LogCapture capture;
        startReading(bytes, target.get());
        const int status = readEntity(id);
        log = capture.finish();
        return status;
    }
};

} // namespace

// The table over the class registry: each class of drawing objects either has a create function
// making objects of its own class, whose records a reader reads back as that class, or is named in
// the table above, and its objects are then never written.
TEST_F(WebFileClassesTest, EveryObjectClassIsCreatableOrNamedAsLeftOut)
{
    std::map<std::string, const NotFiled*> rows;
    for (const NotFiled& row : kNotFiled)
        rows[row.name] = &row;
    for (const TbRxClass* cls : objectClasses()) {
        const std::string name = cls->name();
        const auto row = rows.find(name);
        if (!cls->HasCreateFunction()) {
            EXPECT_NE(row, rows.end()) << name << " has no create function: the web writer leaves its objects out";
            rows.erase(name);
            continue;
        }
        EXPECT_EQ(row, rows.end()) << name << " has a create function now: empty its row";
        std::unique_ptr<TbRxObject> made(cls->create());
        ASSERT_NE(made, nullptr) << name;
        ASSERT_EQ(made->isA(), cls) << name << "'s create function makes another class";
        auto* object = static_cast<TbDbObject*>(made.get());
        EXPECT_TRUE(KvFileTbDbObject::IsReadable(object)) << name;

        auto* entity = object->isKindOf(TbDbEntity::desc()) ? static_cast<TbDbEntity*>(object) : nullptr;
        const Bytes record = writeWith([&] { EXPECT_EQ(KvFileTbDbObject(object).Write(false, entity), 0) << name; });
        startReading(record, target.get());
        KvFileTbDbObject reader(nullptr);
        KvFileTbDbObjectReadToNoAdd strategy(target->GetInteriorData());
        long long fileId = 0;
        EXPECT_EQ(reader.ReadData(nullptr, &strategy, fileId, 0, false), 0) << name;
        ASSERT_NE(reader.GetObject(), nullptr) << name;
        EXPECT_EQ(reader.GetObject()->isA(), cls) << name;
        delete reader.GetObject();
    }
    for (const auto& [name, row] : rows)
        ADD_FAILURE() << "row " << name << " names no registered class without a create function";
    for (const NotFiled& row : kNotFiled) {
        if (!row.make)
            continue;
        std::unique_ptr<TbDbObject> object(row.make());
        EXPECT_FALSE(KvFileTbDbObject::IsReadable(object.get())) << row.name << ": " << row.why;
    }
}

// A drawing with hatches and multiline texts in model space, in a block, owned by a proxy and in a
// dictionary, and a bare object no reader can create in the dictionary: the file leaves out that
// object, says so per class, and reads back with the rest, hatches and multiline texts among them.
TEST_F(WebFileClassesTest, TheWriterLeavesOutWhatNoReaderCanCreate)
{
    const TbDbObjectId model = db->modelSpace();
    append(model, new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0)));
    append(model, new TbDbHatch());
    append(model, new TbDbMText());
    auto* proxy = new TbDbProxyEntity();
    const TbDbObjectId proxyId = append(model, proxy);
    {
        TbDbObjectPointer<TbDbProxyEntity> open(proxyId, TbDb::kForWrite);
        auto* text = new TbDbMText();
        auto* piece = new TbDbLine(TbGePoint3d(2, 0, 0), TbGePoint3d(3, 0, 0));
        ASSERT_EQ(open->proxyImp()->AddEnt(text), Kcad::eOk);
        ASSERT_EQ(open->proxyImp()->AddEnt(piece), Kcad::eOk);
        text->close();
        piece->close();
    }
    const TbDbObjectId block = addBlock("PART");
    append(block, new TbDbHatch());
    append(block, new TbDbCircle(TbGePoint3d(0, 0, 0), TbGeVector3d::kZAxis, 2.0));
    {
        TbDbObjectPointer<TbDbDictionary> root(db->namedObjectsDictionaryId(), TbDb::kForWrite);
        auto* note = new TbDbMText();
        TbDbObjectId id;
        ASSERT_EQ(root->setAt("NOTE", note, id), Kcad::eOk);
        note->close();
        auto* bare = new TbDbObject();
        ASSERT_EQ(root->setAt("BARE", bare, id), Kcad::eOk);
        bare->close();
    }

    TestTempDir dir;
    const std::string path = dir.file("drawing.kvweb");
    std::string log;
    {
        kvtest::LogCapture capture;
        ASSERT_EQ(KvFileOpt::saveAs(db.get(), path.c_str(), nullptr, 1, false, 0, nullptr, false, nullptr, nullptr), 0);
        log = capture.finish();
    }
    EXPECT_TRUE(kvtest::hasLogLine(
        log, "KvFileWrite: an object of class TbDbObject left out: a web drawing reader cannot create the class"))
        << log;
    EXPECT_EQ(log.find("class TbDbMText"), std::string::npos) << log;
    EXPECT_EQ(log.find("class TbDbHatch"), std::string::npos) << log;
    EXPECT_NE(log.find(" object records written, 1 object left out"), std::string::npos) << log;

    ASSERT_EQ(KvFileOpt::readFile(path.c_str(), target.get(), nullptr), 0);
    std::vector<TbDbObjectId> modelIds = entitiesIn(target->modelSpace());
    EXPECT_EQ(classesOf(modelIds),
        (std::vector<std::string> { "TbDbLine", "TbDbHatch", "TbDbMText", "TbDbProxyEntity" }));
    {
        TbDbSymbolTablePointer<TbDbBlockTable> table(target.get(), TbDb::kForRead);
        TbDbObjectId part;
        ASSERT_EQ(table->getAt("PART", part), Kcad::eOk);
        EXPECT_EQ(classesOf(entitiesIn(part)), (std::vector<std::string> { "TbDbHatch", "TbDbCircle" }));
    }
    ASSERT_EQ(modelIds.size(), 4u);
    TbDbObjectPointer<TbDbProxyEntity> readBack(modelIds[3], TbDb::kForRead);
    ASSERT_NE(readBack.object(), nullptr);
    ASSERT_EQ(readBack->proxyImp()->ownedIds()->size(), 2u);
    EXPECT_NE(TbDbObjectPointer<TbDbMText>(readBack->proxyImp()->ownedIds()->front(), TbDb::kForRead).object(), nullptr);
    EXPECT_NE(TbDbObjectPointer<TbDbLine>(readBack->proxyImp()->ownedIds()->back(), TbDb::kForRead).object(), nullptr);
    TbDbObjectPointer<TbDbDictionary> root(target->namedObjectsDictionaryId(), TbDb::kForRead);
    TbDbObjectId note;
    ASSERT_EQ(root->getAt("NOTE", note), Kcad::eOk);
    EXPECT_NE(TbDbObjectPointer<TbDbMText>(note, TbDb::kForRead).object(), nullptr);
    TbDbObjectId bare;
    EXPECT_NE(root->getAt("BARE", bare), Kcad::eOk);
}

// A record the reader cannot place fails the read and names itself: its index among the records
// read, its file id and its class.
TEST_F(WebFileClassesTest, ARecordThatCannotBePlacedIsNamed)
{
    const Bytes line = recordOf(appendTo(*db, new TbDbLine(TbGePoint3d(1, 2, 3), TbGePoint3d(4, 5, 6))));
    struct Case {
        short classId;
        int status;
        const char* line;
    };
    const Case cases[] = {
        { 25, 3279,
            "KvFileRead: record 0 (file id 1, class TbDbObject (25)) cannot be read, code 3279: this reader cannot "
            "create an object of the class" },
        { 999, 3279,
            "KvFileRead: record 0 (file id 1, class id 999, unknown) cannot be read, code 3279: this reader cannot "
            "create an object of the class" },
        { 33, 0, nullptr },
    };
    for (const Case& c : cases) {
        Bytes record = line;
        putLe<short>(record, 0, c.classId);
        std::string log;
        TbDbObjectId id;
        EXPECT_EQ(readRecord(record, log, id), c.status) << c.classId;
        if (c.line != nullptr)
            EXPECT_TRUE(kvtest::hasLogLine(log, c.line)) << log;
        else
            EXPECT_EQ(log.find("KvFileRead"), std::string::npos) << log;
    }

    // Cut short inside its fields: the record names itself as damaged.
    std::string log;
    TbDbObjectId id;
    EXPECT_EQ(readRecord(Bytes(line.begin(), line.begin() + 40), log, id), KvStream::kReadFailed);
    EXPECT_TRUE(kvtest::hasLogLine(log,
        "KvFileRead: record 0 (file id 1, class TbDbLine (33)) cannot be read, code 360: the record is cut short or "
        "damaged"))
        << log;
}
