#include "WebFileTestSupport.h"

#include "tests/database/entities/ODDrawingTestSupport.h"

#include "database/core/KvArx.h"
#include "database/entities/TbDbProxyEntity.h"
#include "database/entities/TbDbProxyEntityImp.h"
#include "tests/database/entities/GiImpRecorder.h"

#include <cstring>

using namespace oddrawing_test;

namespace {

// The common entity fields a default entity writes through the web filer.
constexpr size_t kEntityFields = 51;

class ODDrawingRecordTest : public WebFilerFixture {
protected:
    void SetUp() override { Kv::InitArx(); }
    void TearDown() override { Kv::UnInitArx(); }

    // The bytes of the object's fields, and of its display-data record after the entity fields.
    Bytes fieldsOf(const TbDbObject& object)
    {
        return writeWith([&](KvFileFiler& filer) { EXPECT_EQ(object.dwgOutFields(&filer), Kcad::eOk); });
    }
    Bytes recordOf(const TbDbObject& object)
    {
        const Bytes fields = fieldsOf(object);
        return Bytes(fields.begin() + kEntityFields, fields.end());
    }

    // Reads a display-data record alone with the given entity file version into entity.
    Kcad::ErrorStatus readRecord(TbDbEntity& entity, const Bytes& record, int version = 11)
    {
        startReading(record);
        KvFileObject::m_entityVersion = static_cast<TbDb::TbDbKvEntityFileVersion>(version);
        auto filer = reader();
        return entity.dwgInFieldsForExDrawingEntity(filer.get(), 3);
    }
};

} // namespace

TEST_F(ODDrawingRecordTest, NoListWritesTwoZeroCounts)
{
    ODDrawingTestEntity entity;
    EXPECT_EQ(recordOf(entity), (Bytes { 0, 0, 0, 0 }));

    entity.internalSetOpenGLData(new KvODDrawingList { fullItem({ { 0, 0, 0 } }, {}, {}) });
    ASSERT_EQ(readRecord(entity, Bytes { 0, 0, 0, 0 }), Kcad::eOk);
    EXPECT_TRUE(entity.isEmptyODDrawingEntity());
    RecordingGeometryImp geometry;
    TbGiWorldDrawImp draw(&geometry, nullptr, nullptr, static_cast<TbGiRegenType>(4), 0);
    EXPECT_FALSE(entity.worldDrawForODDrawingEntity(&draw, false, 1));
}

TEST_F(ODDrawingRecordTest, BothFormsRoundTrip)
{
    ODDrawingTestEntity simplified;
    auto* list = new KvODDrawingSimplifyList {
        simplifiedItem(100.5, -3, { { 0, 0 }, { 1, 0 }, { 0.5f, 2 } }, { 0, 1, 2 }, {}, 0xFF0000),
        simplifiedItem(-7, 8, {}, {}, { { 0, 0 }, { 1, 1 }, { 2, 0 }, { 3, 3.25f } }, 0x00FF00),
    };
    simplified.entityImp()->internalSetOpenSimplifyData2d(list);
    const Bytes simplifiedBytes = fieldsOf(simplified);
    // Counts, 3 vertices and 3 indices, colour and base point; then counts, 4 line points, colour and base.
    EXPECT_EQ(simplifiedBytes.size(), kEntityFields + 2 + 2 + (6 + 24 + 6 + 4 + 16) + (6 + 32 + 4 + 16));
    startReading(simplifiedBytes);
    ODDrawingTestEntity readSimplified;
    ASSERT_EQ(readSimplified.dwgIn(reader().get()), Kcad::eOk);
    EXPECT_TRUE(sameList(readSimplified.entityImp()->getInternalOpenGLSimplifyData2d(), list));
    EXPECT_EQ(readSimplified.entityImp()->getInternalOpenGLData(), nullptr);

    ODDrawingTestEntity full;
    auto* fullList = new KvODDrawingList {
        fullItem({ { 1, 2, 3 }, { 4, 5, 6 }, { 7, 8, 9 } }, { 2, 1, 0 }, { { 0, 0, 0 }, { 1, 1, 1 } }, 0x102030, 0xCAFE),
        fullItem({}, {}, { { 5, 5, 5 }, { 6, 6, 6 } }, 0x405060, 0xBEEF),
    };
    full.internalSetOpenGLData(fullList);
    startReading(fieldsOf(full));
    ODDrawingTestEntity readFull;
    ASSERT_EQ(readFull.dwgIn(reader().get()), Kcad::eOk);
    EXPECT_TRUE(sameList(readFull.entityImp()->getInternalOpenGLData(), fullList));
    EXPECT_EQ(m_readStream->GetBytesLeft(), 0u);
}

TEST_F(ODDrawingRecordTest, OlderVersionsReadLess)
{
    // One full record of one line point; colour words; then a simplified count of 0.
    Bytes record;
    appendU16(record, 1);
    for (uint16_t count : { 0, 0, 1 })
        appendU16(record, count);
    for (double value : { 1.0, 2.0, 3.0 })
        appendDouble(record, value);
    const Bytes withoutColours = record;
    appendU32(record, 0xABCDEF);
    appendU32(record, 9);
    appendU16(record, 0);

    ODDrawingTestEntity entity;
    // Version 4 has no colour words.
    ASSERT_EQ(readRecord(entity, withoutColours, 4), Kcad::eOk);
    ASSERT_NE(entity.entityImp()->getInternalOpenGLData(), nullptr);
    EXPECT_EQ((*entity.entityImp()->getInternalOpenGLData())[0]->color, 0u);
    EXPECT_EQ(m_readStream->GetBytesLeft(), 0u);
    // Version 5 takes the colour words and stops before the simplified count.
    ASSERT_EQ(readRecord(entity, record, 5), Kcad::eOk);
    EXPECT_EQ((*entity.entityImp()->getInternalOpenGLData())[0]->color, 0xABCDEFu);
    EXPECT_EQ((*entity.entityImp()->getInternalOpenGLData())[0]->secondWord, 9u);
    EXPECT_EQ(m_readStream->GetBytesLeft(), 2u);
    // Below the threshold nothing is read, and the list held is freed.
    ASSERT_EQ(readRecord(entity, record, 2), Kcad::eOk);
    EXPECT_TRUE(entity.isEmptyODDrawingEntity());
    EXPECT_EQ(m_readStream->GetBytesLeft(), record.size());
}

TEST_F(ODDrawingRecordTest, CountsBeyondTheRecordAreRefused)
{
    ODDrawingTestEntity entity;
    auto* list = new KvODDrawingList();
    for (int i = 0; i < 65536; ++i)
        list->push_back(fullItem({}, {}, {}));
    entity.internalSetOpenGLData(list);
    EXPECT_TRUE(writeWith([&](KvFileFiler& filer) {
        EXPECT_EQ(entity.dwgOutFieldsForExDrawingEntity(&filer, 3), Kcad::eInvalidInput);
    }).empty());
}

TEST_F(ODDrawingRecordTest, DamagedRecordsFailWithinTheirBytes)
{
    struct Case {
        const char* name;
        Bytes record;
    };
    // 65535 records announced, the first of 65535 fill vertices, in a 200-byte stream.
    Bytes huge;
    appendU16(huge, 0xFFFF);
    appendU16(huge, 0xFFFF);
    appendU16(huge, 0);
    appendU16(huge, 0);
    huge.resize(200, 0x40);
    Bytes badIndex;
    appendU16(badIndex, 1);
    for (uint16_t count : { 1, 3, 0 })
        appendU16(badIndex, count);
    for (double value : { 0.0, 0.0, 0.0 })
        appendDouble(badIndex, value);
    for (uint16_t index : { 0, 0, 1 })
        appendU16(badIndex, index);
    Bytes shortSimplified = { 0, 0, 2, 0, 1, 0, 0, 0, 0, 0 };
    shortSimplified.resize(shortSimplified.size() + 8 + 4 + 8, 0);
    const Case cases[] = {
        { "huge counts", huge },
        { "index beyond the vertices", badIndex },
        { "second simplified record missing", shortSimplified },
        { "count cut", Bytes { 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ODDrawingTestEntity entity;
        EXPECT_EQ(readRecord(entity, c.record), KvStream::kReadFailed);
        EXPECT_TRUE(entity.isEmptyODDrawingEntity());
    }
}

TEST_F(ODDrawingRecordTest, ProxyFields)
{
    TbDbProxyEntity proxy;
    proxy.proxyImp()->setOdOriginalClassName("AcDbFoo");
    const Bytes fields = fieldsOf(proxy);
    const Bytes expected = { 0x02, 0x00, 0x07, 0x00, 'A', 'c', 'D', 'b', 'F', 'o', 'o' };
    ASSERT_EQ(fields.size(), kEntityFields + expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), fields.begin() + kEntityFields));

    startReading(fields);
    TbDbProxyEntity read;
    ASSERT_EQ(read.dwgIn(reader().get()), Kcad::eOk);
    EXPECT_EQ(read.proxyImp()->GetProxyState(), TbDbProxyEntityImp::kProxy);
    EXPECT_STREQ(read.proxyImp()->OdOriginalClassName(), "AcDbFoo");

    // The other states store the state alone.
    TbDbProxyEntity custom;
    custom.proxyImp()->setOdOriginalClassName("AcDbFoo");
    custom.proxyImp()->SetKvCustomEntityData({}, {}, nullptr, 0);
    const Bytes customFields = fieldsOf(custom);
    EXPECT_EQ(Bytes(customFields.begin() + kEntityFields, customFields.end()), (Bytes { 0x01, 0x00 }));
    TbDbProxyEntity placeholder;
    placeholder.proxyImp()->SetKvSystemEntityData();
    const Bytes placeholderFields = fieldsOf(placeholder);
    EXPECT_EQ(Bytes(placeholderFields.begin() + kEntityFields, placeholderFields.end()), (Bytes { 0x03, 0x00 }));
    startReading(placeholderFields);
    ASSERT_EQ(read.dwgIn(reader().get()), Kcad::eOk);
    EXPECT_EQ(read.proxyImp()->GetProxyState(), TbDbProxyEntityImp::kSystemEntityData);

    // The state is the low byte; a state a proxy cannot have is refused.
    Bytes other(placeholderFields.begin(), placeholderFields.end() - 2);
    for (const Bytes& state : { Bytes { 0x02, 0x01, 0x00, 0x00 }, Bytes { 0x07, 0x00 } }) {
        Bytes stored = other;
        stored.insert(stored.end(), state.begin(), state.end());
        startReading(stored);
        TbDbProxyEntity fromStored;
        const Kcad::ErrorStatus status = fromStored.dwgIn(reader().get());
        if (state[0] == 0x02) {
            EXPECT_EQ(status, Kcad::eOk);
            EXPECT_EQ(fromStored.proxyImp()->GetProxyState(), TbDbProxyEntityImp::kProxy);
        } else {
            EXPECT_EQ(status, Kcad::eBadStoredData);
        }
    }
}
