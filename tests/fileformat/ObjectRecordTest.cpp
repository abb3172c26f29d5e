#include "LogCapture.h"
#include "ObjectRecordTestSupport.h"

#include "database/core/ArxClassHierarchy.h"
#include "database/core/ArxData.h"
#include "database/core/KvTbut.h"
#include "database/core/TbDbHandle.h"
#include "database/core/TbRxClass.h"
#include "database/core/resbuf.h"
#include "database/entities/TbDbCustomEntity.h"
#include "database/entities/TbDbProxyEntity.h"
#include "database/entities/TbDbProxyEntityImp.h"
#include "fileformat/KvFileResbufObject.h"

#include <cstring>
#include <list>

namespace {

// An entity of a class registered at run time: a number and a reference of its own, and the
// pieces it explodes into.
class CustomThing : public TbDbEntity {
    TB_DECLARE_MEMBERS(CustomThing)

public:
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override
    {
        Kcad::ErrorStatus status = TbDbEntity::dwgInFields(filer);
        if (status == Kcad::eOk)
            status = filer->readInt32(&number);
        if (status == Kcad::eOk)
            status = filer->readObjectId(reference);
        return status;
    }
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override
    {
        TbDbEntity::dwgOutFields(filer);
        filer->writeInt32(number);
        return filer->writeObjectId(reference);
    }
    Kcad::ErrorStatus explode(TbArray<void*>& pieces) const override
    {
        if (explodeIntoLine)
            pieces.append(new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 1, 0)));
        if (explodeIntoCustom)
            pieces.append(new CustomThing());
        return Kcad::eOk;
    }

    int number = 0;
    TbDbObjectId reference;
    static inline bool explodeIntoLine = false;
    static inline bool explodeIntoCustom = false;
};

TB_DEFINE_MEMBERS(CustomThing)

TbRxObject* makeCustomThing()
{
    return new CustomThing();
}

// A custom entity class of its own, registered at run time under its name.
class PumpEntity : public TbDbCustomEntity {
    TB_DECLARE_MEMBERS(PumpEntity)
};

TB_DEFINE_MEMBERS(PumpEntity)

TbRxObject* makePumpEntity()
{
    return new PumpEntity();
}

// A line whose inner file-id list has as many entries as asked.
class LineWithInnerIds : public TbDbLine {
public:
    explicit LineWithInnerIds(size_t count)
        : m_ids(count)
    {
    }
    std::list<TbDbObjectId>* GetInnerFileListId() const override { return &m_ids; }

private:
    mutable std::list<TbDbObjectId> m_ids;
};

// Offsets in the record of a line with no extended data.
constexpr size_t kLineFlags = 12;
constexpr size_t kLineOwnFields = 21;
constexpr size_t kLineBlocks = 120;
constexpr size_t kLineOwned = 147;
constexpr size_t kLineExData = 149;
constexpr size_t kLineRecord = 151;

class ObjectRecordTest : public ObjectRecordFixture {
protected:
    void SetUp() override
    {
        ObjectRecordFixture::SetUp();
        Kv::newTbRxClass(KvStringA("CustomThing"), KvStringA("TbDbEntity"), &makeCustomThing, "", "", false, 1);
        CustomThing::explodeIntoLine = false;
        CustomThing::explodeIntoCustom = false;
    }

    TbDbObjectId addLine() { return appendTo(*db, new TbDbLine(TbGePoint3d(1, 2, 3), TbGePoint3d(4, 5, 6))); }

    // A custom thing in db referring to a line; the line's id in referenced.
    TbDbObjectId addCustomThing(TbDbObjectId& referenced)
    {
        referenced = addLine();
        auto* thing = new CustomThing();
        thing->number = 7;
        thing->reference = referenced;
        return appendTo(*db, thing);
    }

    void forgetCustomClass()
    {
        const TbRxClass* cls = Kv::ClassDictionaryAt(KvStringA("CustomThing"));
        ArxData::Instance()->classHierarchy->deleteTbRxClass(cls);
        ASSERT_EQ(Kv::ClassDictionaryAt(KvStringA("CustomThing")), nullptr);
    }

    // Maps the file ids of db's current layer, linetype and text style to target's.
    void mapTables()
    {
        m_read->AddRecordId(KvFileRead::kLayerMap, m_write->GetFileId(db->clayer()), target->clayer());
        m_read->AddRecordId(KvFileRead::kLinetypeMap, m_write->GetFileId(db->celtype()), target->celtype());
        m_read->AddRecordId(KvFileRead::kTextStyleMap, m_write->GetFileId(db->textstyle()), target->textstyle());
    }
};

uint64_t handleOf(TbDbObjectId id)
{
    TbDbObjectPointer<TbDbObject> object(id, TbDb::kForRead);
    TbDbHandle handle;
    object->getAcDbHandle(handle);
    return static_cast<uint64_t>(handle);
}

} // namespace

TEST_F(ObjectRecordTest, LineRecordAndReadBack)
{
    const TbDbObjectId line = addLine();
    const Bytes record = recordOf(line);
    ASSERT_EQ(record.size(), kLineRecord);
    const long long fileId = m_write->GetFileId(line);
    EXPECT_EQ(Bytes(record.begin(), record.begin() + 4), (Bytes { 0x21, 0x00, 0x01, 0x00 }));
    EXPECT_EQ(readLe<long long>(record, 4), fileId);
    EXPECT_EQ(record[kLineFlags], 0x10);
    EXPECT_EQ(readLe<uint64_t>(record, 13), handleOf(line));
    EXPECT_EQ(readLe<uint16_t>(record, kLineBlocks), 0);
    EXPECT_EQ(readLe<long long>(record, 122), m_write->GetFileId(db->clayer()));
    EXPECT_EQ(Bytes(record.begin() + 146, record.end()), (Bytes { 0, 0, 0, 0, 0 }));
    ASSERT_EQ(m_write->GetEntityInfo().size(), 1u);
    EXPECT_EQ(m_write->GetEntityInfo()[0].size, 99u);
    EXPECT_EQ(m_write->GetEntityInfo()[0].fileId, fileId);

    startReading(record, target.get());
    mapTables();
    TbDbObjectId read;
    long long readFileId = 0;
    ASSERT_EQ(readEntity(read, &readFileId), 0);
    EXPECT_EQ(readFileId, fileId);
    EXPECT_EQ(m_read->FindObjectId(fileId), read);
    EXPECT_TRUE(m_read->GetIdFixUps().empty());
    TbDbObjectPointer<TbDbLine> copy(read, TbDb::kForRead);
    EXPECT_EQ(copy->startPoint(), TbGePoint3d(1, 2, 3));
    EXPECT_EQ(copy->endPoint(), TbGePoint3d(4, 5, 6));
    EXPECT_EQ(copy->layerId(), target->clayer());
    EXPECT_EQ(copy->linetypeId(), target->celtype());
    EXPECT_EQ(copy->textStyle(), target->textstyle());
    EXPECT_EQ(handleOf(read), handleOf(line));

    // A second record with the same file id: the map keeps the first.
    startReading(record, target.get());
    TbDbObjectId again;
    ASSERT_EQ(readEntity(again), 0);
    m_read->AddObjectId(fileId, again);
    EXPECT_EQ(m_read->FindObjectId(fileId), again); // a fresh reader: its own first entry
    m_read->AddObjectId(fileId, read);
    EXPECT_EQ(m_read->FindObjectId(fileId), again);
    // Tables the maps lack give null ids.
    TbDbObjectPointer<TbDbLine> unmapped(again, TbDb::kForRead);
    EXPECT_NE(unmapped->layerId(), db->clayer());
}

TEST_F(ObjectRecordTest, ExtendedDataTravelsWithTheRecord)
{
    const TbDbObjectId line = addLine();
    {
        TbDbObjectPointer<TbDbLine> open(line, TbDb::kForWrite);
        TbDbXDataMap map;
        map[KvStringA("PLAIN")] = Kv::tbutBuildList(1000, "x", RTNONE);
        resbuf* withId = Kv::tbutNewRb(1005);
        Kv::tbutNewString("1F", withId->value.rstring);
        map[KvStringA("TEXTUAL")] = withId;
        open->SetInnerExData(&map);
    }
    const Bytes record = recordOf(line);
    startReading(record, target.get());
    TbDbObjectId read;
    ASSERT_EQ(readEntity(read), 0);
    TbDbObjectPointer<TbDbLine> copy(read, TbDb::kForRead);
    ASSERT_NE(copy->GetInnerExData(), nullptr);
    EXPECT_EQ(copy->GetInnerExData()->size(), 2u);
    EXPECT_TRUE(m_read->GetExDataFixUps().empty());

    // A chain with an id waits for the fix-up.
    {
        TbDbObjectPointer<TbDbLine> open(line, TbDb::kForWrite);
        TbDbXDataMap map;
        map[KvStringA("LINKED")] = Kv::tbutNewRb(1001);
        Kv::tbutNewString("LINKED", map[KvStringA("LINKED")]->value.rstring);
        resbuf* pointer = Kv::tbutNewRb(330);
        long name[2] = { 0, 0 };
        Kv::tbdbGetAdsName(name, db->clayer());
        pointer->value.rlname[0] = name[0];
        map[KvStringA("LINKED")]->next = pointer;
        open->SetInnerExData(&map);
    }
    startReading(recordOf(line), target.get());
    ASSERT_EQ(readEntity(read), 0);
    ASSERT_EQ(m_read->GetExDataFixUps().size(), 1u);
    EXPECT_EQ(m_read->GetExDataFixUps()[0].first, read);
    const auto& pending = m_read->GetExDataFixUps()[0].second;
    ASSERT_EQ(pending.count(KvStringA("LINKED")), 1u);
    EXPECT_EQ(pending.at(KvStringA("LINKED"))->fileIds, (std::vector<long long> { m_write->GetFileId(db->clayer()) }));
}

TEST_F(ObjectRecordTest, RunTimeClassesBecomeProxiesAndWriteBackTheirData)
{
    TbDbObjectId referenced;
    const TbDbObjectId thing = addCustomThing(referenced);
    const Bytes record = recordOf(thing);
    EXPECT_EQ(readLe<short>(record, 0), -2);
    EXPECT_EQ(readLe<short>(record, 2), 11);
    EXPECT_EQ(std::string(record.begin() + 4, record.begin() + 15), "CustomThing");
    EXPECT_EQ(record[25], 0x18);
    // The custom-class block: one handle (the referenced line's), no pieces, the own-field size.
    EXPECT_EQ(readLe<uint32_t>(record, 34), 1u);
    EXPECT_EQ(readLe<uint64_t>(record, 38), handleOf(referenced));
    EXPECT_EQ(readLe<uint16_t>(record, 46), 0);
    const uint32_t ownSize = readLe<uint32_t>(record, 48);
    const size_t blockEnd = 52 + ownSize;
    const Bytes block(record.begin() + 34, record.begin() + blockEnd);

    forgetCustomClass();
    startReading(record, target.get());
    TbDbObjectId proxyId;
    ASSERT_EQ(readEntity(proxyId), 0);
    {
        TbDbObjectPointer<TbDbProxyEntity> proxy(proxyId, TbDb::kForRead);
        ASSERT_NE(proxy.object(), nullptr);
        EXPECT_EQ(proxy->proxyImp()->GetProxyState(), TbDbProxyEntityImp::kCustomEntityData);
        KvStringA name;
        short number = 0;
        proxy->proxyImp()->GetProxyClass(name, number);
        EXPECT_EQ(name, KvStringA("CustomThing"));
        EXPECT_EQ(number, -2);
    }
    ASSERT_EQ(m_read->GetHandleFixUps().size(), 1u);
    EXPECT_EQ(*m_read->GetHandleFixUps()[0].second, (std::vector<TbDbHandle> { TbDbHandle(handleOf(referenced)) }));

    const Bytes written = recordOf(proxyId);
    EXPECT_EQ(readLe<short>(written, 0), -2);
    EXPECT_EQ(written[25], 0x18);
    ASSERT_GE(written.size(), blockEnd);
    EXPECT_EQ(Bytes(written.begin() + 34, written.begin() + blockEnd), block);
}

TEST_F(ObjectRecordTest, PiecesOfAnUnknownClassJoinTheDatabase)
{
    CustomThing::explodeIntoLine = true;
    TbDbObjectId referenced;
    const Bytes record = recordOf(addCustomThing(referenced));
    EXPECT_EQ(readLe<uint16_t>(record, 46), 1);

    forgetCustomClass();
    startReading(record, target.get());
    TbDbObjectId proxyId;
    ASSERT_EQ(readEntity(proxyId), 0);
    TbDbObjectPointer<TbDbProxyEntity> proxy(proxyId, TbDb::kForRead);
    ASSERT_EQ(proxy->proxyImp()->ownedIds()->size(), 1u);
    TbDbObjectPointer<TbDbLine> piece(proxy->proxyImp()->ownedIds()->front(), TbDb::kForRead);
    ASSERT_NE(piece.object(), nullptr);
    EXPECT_EQ(piece->endPoint(), TbGePoint3d(1, 1, 0));
    EXPECT_EQ(piece->ownerId(), proxyId);
}

TEST_F(ObjectRecordTest, UnknownSystemClassesAreSkippedAsPlaceholders)
{
    const TbDbObjectId first = addLine();
    const TbDbObjectId second = appendTo(*db, new TbDbLine(TbGePoint3d(7, 7, 7), TbGePoint3d(8, 8, 8)));
    Bytes stream = recordOf(first);
    putLe<short>(stream, 0, 999);
    const Bytes next = writeWith([&] {
        TbDbObjectPointer<TbDbLine> line(second, TbDb::kForRead);
        EXPECT_EQ(KvFileTbDbObject(line.object()).Write(false, line.object()), 0);
    });
    stream.insert(stream.end(), next.begin(), next.end());

    // Skipped only in a file of a newer writer, by the entity-info size, and said in the log.
    startReading(stream, target.get(), 12);
    m_read->AddEntityInfo(readLe<long long>(stream, 4), 99);
    TbDbObjectId placeholder;
    {
        kvtest::LogCapture capture;
        ASSERT_EQ(readEntity(placeholder), 0);
        EXPECT_TRUE(kvtest::hasLogLine(capture.finish(),
            "KvFileRead: record 0 (file id 1, class id 999, unknown) of a newer writer skipped: the class is unknown "
            "to this reader"));
    }
    EXPECT_EQ(m_read->GetSkippedRecords(), 1u);
    {
        TbDbObjectPointer<TbDbProxyEntity> proxy(placeholder, TbDb::kForRead);
        ASSERT_NE(proxy.object(), nullptr);
        EXPECT_EQ(proxy->proxyImp()->GetProxyState(), TbDbProxyEntityImp::kSystemEntityData);
    }
    EXPECT_EQ(m_read->GetEraseList(), (std::vector<TbDbObjectId> { placeholder }));
    EXPECT_TRUE(m_read->FindObjectId(readLe<long long>(stream, 4)).isNull());
    TbDbObjectId line;
    ASSERT_EQ(readEntity(line), 0);
    EXPECT_EQ(TbDbObjectPointer<TbDbLine>(line, TbDb::kForRead)->startPoint(), TbGePoint3d(7, 7, 7));

    // Without an entity-info entry there is nothing to skip by.
    startReading(stream, target.get(), 12);
    EXPECT_EQ(readEntity(line), KvStream::kReadFailed);

    // A placeholder cannot be written back, nor a piece of a class the core does not define.
    EXPECT_TRUE(recordOf(placeholder, 3269).empty());
    CustomThing::explodeIntoCustom = true;
    TbDbObjectId referenced;
    EXPECT_TRUE(recordOf(addCustomThing(referenced), 3270).empty());
}

TEST_F(ObjectRecordTest, MismatchesAndUpgradedClasses)
{
    TbDbObjectId referenced;
    const Bytes custom = recordOf(addCustomThing(referenced));
    const TbDbObjectId line = addLine();
    const Bytes record = recordOf(line);

    startReading(custom, target.get());
    TbDbLine given;
    EXPECT_EQ(KvFileTbDbObject(nullptr).ReadDefault(&given), 3280);
    startReading(record, target.get());
    TbDbProxyEntity other;
    EXPECT_EQ(KvFileTbDbObject(nullptr).ReadDefault(&other), 3281);
    EXPECT_EQ(KvFileTbDbObject(&given).ReadDict(), 3200);

    Bytes wrongSize = custom;
    putLe<uint32_t>(wrongSize, 48, readLe<uint32_t>(custom, 48) - 1);
    startReading(wrongSize, target.get());
    TbDbObjectId ignored;
    EXPECT_EQ(readEntity(ignored), 3282);

    // A newer writer's upgraded class: the entity-info size decides.
    Bytes upgraded = record;
    upgraded[kLineFlags] |= 0x20;
    const long long fileId = readLe<long long>(record, 4);
    startReading(upgraded, target.get(), 12);
    m_read->AddEntityInfo(fileId, 95);
    EXPECT_EQ(readEntity(ignored), 3283);
    Bytes longer = upgraded;
    longer.insert(longer.begin() + kLineBlocks, { 0xAA, 0xBB, 0xCC, 0xDD });
    startReading(longer, target.get(), 12);
    m_read->AddEntityInfo(fileId, 103);
    TbDbObjectId read;
    ASSERT_EQ(readEntity(read), 0);
    EXPECT_EQ(TbDbObjectPointer<TbDbLine>(read, TbDb::kForRead)->endPoint(), TbGePoint3d(4, 5, 6));
    EXPECT_EQ(m_readStream->GetBytesLeft(), 0u);
}

TEST_F(ObjectRecordTest, CountsTheRecordCannotHoldAreRefused)
{
    auto* inner = new LineWithInnerIds(256);
    const TbDbObjectId innerId = appendTo(*db, inner);
    {
        // The refusal says which count does not fit, since the failed save has no reason of its own.
        kvtest::LogCapture capture;
        EXPECT_TRUE(recordOf(innerId, Kcad::eInvalidInput).empty());
        EXPECT_NE(kvtest::lineWith(capture.finish(), "256 inner file ids, more than the 255 its record holds"), "");
    }
    {
        TbDbObjectPointer<TbDbLine> open(innerId, TbDb::kForWrite);
        static_cast<LineWithInnerIds*>(open.object())->GetInnerFileListId()->resize(255);
    }
    EXPECT_EQ(recordOf(innerId).size(), kLineRecord + 255 * 8);

    const TbDbObjectId line = addLine();
    {
        TbDbObjectPointer<TbDbLine> open(line, TbDb::kForWrite);
        TbDbXDataMap map;
        for (int i = 0; i < 65536; ++i)
            map.emplace_hint(map.end(), KvStringA(std::to_string(1000000 + i)), Kv::tbutNewRb(1070));
        open->SetInnerExData(&map);
    }
    kvtest::LogCapture capture;
    EXPECT_TRUE(recordOf(line, Kcad::eInvalidInput).empty());
    EXPECT_NE(kvtest::lineWith(capture.finish(), "65536 applications of extended data, more than the 65535"), "");
}

TEST_F(ObjectRecordTest, DamagedRecordsFailWithinTheirBytes)
{
    TbDbObjectId referenced;
    CustomThing::explodeIntoLine = true;
    const Bytes custom = recordOf(addCustomThing(referenced));
    const Bytes line = recordOf(addLine());

    // Every truncation of either record fails.
    for (const Bytes* record : { &line, &custom }) {
        for (size_t length = 0; length < record->size(); ++length) {
            SCOPED_TRACE(length);
            startReading(Bytes(record->begin(), record->begin() + length), target.get());
            TbDbObjectId id;
            EXPECT_NE(readEntity(id), 0);
        }
    }

    struct Case {
        const char* name;
        const Bytes* record;
        size_t offset;
        int width;
    };
    // The piece's record (a line outside any database) follows its size.
    const size_t ownSizeOffset = 52 + kLineRecord;
    const Case cases[] = {
        { "class name count", &custom, 2, 2 },
        { "handle count", &custom, 34, 4 },
        { "sub-record count", &custom, 46, 2 },
        { "piece size", &custom, 48, 4 },
        { "own-field size", &custom, ownSizeOffset, 4 },
        { "inner-block count", &line, kLineBlocks, 2 },
        { "owned-record count", &line, kLineOwned, 2 },
        { "application count", &line, kLineExData, 2 },
    };
    for (const Case& c : cases) {
        for (const uint32_t value : { 0x7FFFu, 0xFFFFu, 0xFFFFFFFFu }) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(value));
            Bytes damaged = *c.record;
            if (c.width == 2)
                putLe<uint16_t>(damaged, c.offset, static_cast<uint16_t>(value));
            else
                putLe<uint32_t>(damaged, c.offset, value);
            startReading(damaged, target.get());
            TbDbObjectId id;
            EXPECT_NE(readEntity(id), 0);
        }
    }

    // One inner block announcing more bytes than there are.
    Bytes block = line;
    block.erase(block.begin() + kLineBlocks, block.begin() + kLineBlocks + 2);
    block.insert(block.begin() + kLineBlocks, { 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0x7F });
    startReading(block, target.get());
    TbDbObjectId id;
    EXPECT_EQ(readEntity(id), KvStream::kReadFailed);
}

TEST_F(ObjectRecordTest, NestingHasADepthLimit)
{
    const Bytes line = recordOf(addLine());
    // Each level is a line owning the next one.
    auto nested = [&](int depth) {
        Bytes record = line;
        for (int level = 1; level < depth; ++level) {
            Bytes outer(line.begin(), line.begin() + kLineOwned);
            outer.insert(outer.end(), { 0x01, 0x00 });
            outer.insert(outer.end(), record.begin(), record.end());
            outer.insert(outer.end(), line.begin() + kLineExData, line.end());
            record = std::move(outer);
        }
        return record;
    };
    startReading(nested(64), target.get());
    TbDbObjectId id;
    EXPECT_EQ(readEntity(id), 0);
    EXPECT_EQ(m_readStream->GetBytesLeft(), 0u);
    startReading(nested(65), target.get());
    EXPECT_EQ(readEntity(id), KvStream::kReadFailed);
}

TEST_F(ObjectRecordTest, CustomEntitiesKeepTheirNamedValuesAndPreviewAcrossARecord)
{
    Kv::newTbRxClass(KvStringA("PumpEntity"), KvStringA("TbDbCustomEntity"), &makePumpEntity, "", "", false, 1);
    const TbDbObjectId preview = addLine();
    auto* pump = new PumpEntity();
    pump->setClassName("PumpEntity");
    TbDbCustomEntityDwgFiler values(&pump->values());
    values.SetDouble(KvStringA("flow"), 2.5);
    values.SetString(KvStringA("label"), KvStringA("P1"));
    values.SetPoint(KvStringA("inlet"), TbGePoint3d(1, 2, 3));
    const TbDbObjectId pumpId = appendTo(*db, pump);
    {
        TbDbObjectPointer<PumpEntity> open(pumpId, TbDb::kForWrite);
        std::list<TbDbObjectId> ids { preview };
        open->SetInnerListId(&ids);
    }
    const Bytes record = recordOf(pumpId);
    EXPECT_EQ(readLe<short>(record, 0), -2);
    EXPECT_EQ(std::string(record.begin() + 4, record.begin() + 14), "PumpEntity");

    startReading(record, target.get());
    mapTables();
    TbDbObjectId readId;
    ASSERT_EQ(readEntity(readId), 0);
    {
        TbDbObjectPointer<PumpEntity> copy(readId, TbDb::kForRead);
        ASSERT_NE(copy.object(), nullptr);
        EXPECT_EQ(copy->className(), "PumpEntity");
        TbDbCustomEntityDwgFiler read(&copy->values());
        double flow = 0;
        KvStringA label;
        TbGePoint3d inlet;
        EXPECT_TRUE(read.GetDouble(KvStringA("flow"), flow));
        EXPECT_TRUE(read.GetString(KvStringA("label"), label));
        EXPECT_TRUE(read.GetPoint(KvStringA("inlet"), inlet));
        EXPECT_EQ(flow, 2.5);
        EXPECT_EQ(label, KvStringA("P1"));
        EXPECT_EQ(inlet, TbGePoint3d(1, 2, 3));
        ASSERT_EQ(copy->getPreViewEntity()->size(), 1u);
        TbDbObjectPointer<TbDbLine> line(copy->getPreViewEntity()->front(), TbDb::kForRead);
        ASSERT_NE(line.object(), nullptr);
        EXPECT_EQ(line->endPoint(), TbGePoint3d(4, 5, 6));
        EXPECT_EQ(line->ownerId(), readId);
    }

    // Without the class the record becomes a proxy that writes the same data back.
    const uint32_t ownSize = readLe<uint32_t>(record, 48);
    const size_t blockEnd = 52 + ownSize;
    const Bytes block(record.begin() + 34, record.begin() + blockEnd);
    const TbRxClass* cls = Kv::ClassDictionaryAt(KvStringA("PumpEntity"));
    ArxData::Instance()->classHierarchy->deleteTbRxClass(cls);
    target = std::make_unique<TbDbDatabase>();
    startReading(record, target.get());
    mapTables();
    TbDbObjectId proxyId;
    ASSERT_EQ(readEntity(proxyId), 0);
    {
        TbDbObjectPointer<TbDbProxyEntity> proxy(proxyId, TbDb::kForRead);
        ASSERT_NE(proxy.object(), nullptr);
        EXPECT_EQ(proxy->proxyImp()->GetProxyState(), TbDbProxyEntityImp::kCustomEntityData);
    }
    const Bytes written = recordOf(proxyId);
    ASSERT_GE(written.size(), blockEnd);
    EXPECT_EQ(Bytes(written.begin() + 34, written.begin() + blockEnd), block);
}
