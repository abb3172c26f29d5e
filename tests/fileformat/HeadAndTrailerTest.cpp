#include "ObjectRecordTestSupport.h"

#include "database/core/TbDbDatabaseImp.h"
#include "database/entities/TbDbExtents.h"
#include "fileformat/KvFileHead.h"

#include <cstring>
#include <string>

namespace {

class HeadAndTrailerTest : public ObjectRecordFixture {
protected:
    // Reads a head from bytes through the current stream.
    int readHead(const Bytes& bytes, KvFileHead& head, TbDbExtents*& extents)
    {
        startReading(bytes, target.get());
        int version = 0, revision = 0;
        unsigned long long maxHandle = 0;
        TbDb::TbDbKvEntityFileVersion entityVersion {};
        bool floatReals = false, points2d = false;
        return head.Read(version, revision, maxHandle, entityVersion, floatReals, points2d, extents, nullptr, nullptr);
    }

    Bytes headBytes(KvFileHead& head, TbDbExtents* extents = nullptr)
    {
        return writeWith([&] { EXPECT_EQ(head.Write(extents, nullptr, nullptr), 0); });
    }
};

std::string textAt(const Bytes& bytes, size_t offset, size_t length)
{
    return std::string(bytes.begin() + offset, bytes.begin() + offset + length);
}

} // namespace

TEST_F(HeadAndTrailerTest, InnerHeadByteForByte)
{
    KvFileHead head;
    head.SetData(6, 2, KvFileHead::kNone, false, KvStringA("0(20250703).6.11"), 0);
    uint64_t maxHandle = 0;
    db->GetInteriorData()->GetCurrentMaxHandle(maxHandle);
    const Bytes bytes = headBytes(head);
    ASSERT_EQ(bytes.size(), 96u + 2 + 1 + 80);
    EXPECT_EQ(textAt(bytes, 0, 8), std::string("KvWeb10", 8));
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 32), Bytes(24, 0));
    EXPECT_EQ(textAt(bytes, 32, 19), std::string("0(20250703).6.11.0", 19));
    EXPECT_EQ(Bytes(bytes.begin() + 51, bytes.begin() + 64), Bytes(13, 0));
    EXPECT_EQ(Bytes(bytes.begin() + 64, bytes.begin() + 80), (Bytes { 6, 2, 11, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0 }));
    uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + 80, 8);
    EXPECT_EQ(stored, maxHandle);
    EXPECT_NE(stored, 0u);
    EXPECT_EQ(Bytes(bytes.begin() + 88, bytes.begin() + 99), Bytes(11, 0)); // reserved, count 0, tag 0
    EXPECT_EQ(Bytes(bytes.begin() + 99, bytes.begin() + 107), (Bytes { 0x50, 0, 0, 0, 0, 0, 0, 0 }));

    // A short version text leaves the rest of the placeholder after its zero.
    KvFileHead shortText;
    shortText.SetData(6, 2, KvFileHead::kNone, false, KvStringA("ab"), 0);
    const Bytes placeholder = headBytes(shortText);
    EXPECT_EQ(textAt(placeholder, 32, 14), std::string("ab.0\0idVersion", 14));

    KvFilePrvViewImageData preview;
    EXPECT_EQ(writeWith([&] { EXPECT_EQ(preview.Write1(), 0); }), (Bytes { 0, 0, 0 }));
}

TEST_F(HeadAndTrailerTest, HeadRoundTrip)
{
    KvFileHead head;
    head.SetData(6, 2, KvFileHead::kSnappy, false, KvStringA("ver"), 0x12345678);
    head.GetResources() = { KvStringA("{type:0}romans"), KvStringA(""), KvStringA("{type:3}") };
    head.SetExtraBytes({ 1, 2, 3, 4, 5, 6, 7, 8 });
    TbDbExtents box;
    box.set(TbGePoint3d(-1, -2, -3), TbGePoint3d(4, 5, 6));
    const Bytes bytes = headBytes(head, &box);

    KvFileHead read;
    TbDbExtents* extents = nullptr;
    int version = 0, revision = 0;
    unsigned long long maxHandle = 0;
    TbDb::TbDbKvEntityFileVersion entityVersion {};
    bool floatReals = true, points2d = true;
    startReading(bytes, target.get());
    ASSERT_EQ(read.Read(version, revision, maxHandle, entityVersion, floatReals, points2d, extents, nullptr, nullptr), 0);
    std::unique_ptr<TbDbExtents> owned(extents);
    EXPECT_EQ(version, 6);
    EXPECT_EQ(revision, 2);
    EXPECT_EQ(entityVersion, TbDb::kKvEntityFileVersion11);
    EXPECT_FALSE(floatReals);
    EXPECT_FALSE(points2d);
    EXPECT_NE(maxHandle, 0u);
    EXPECT_EQ(read.GetZipType(), KvFileHead::kSnappy);
    EXPECT_EQ(read.GetVersionString(), KvStringA("ver.2"));
    EXPECT_EQ(read.GetHash(), 0x12345678);
    EXPECT_EQ(read.GetByte71(), 1);
    EXPECT_EQ(read.GetResources(), head.GetResources());
    EXPECT_EQ(read.GetExtraBytes(), head.GetExtraBytes());
    ASSERT_NE(extents, nullptr);
    EXPECT_EQ(extents->minPoint(), TbGePoint3d(-1, -2, -3));
    EXPECT_EQ(extents->maxPoint(), TbGePoint3d(4, 5, 6));
    EXPECT_EQ(m_readStream->GetBytesLeft(), 0u);

    // A text with a zero byte reads back up to it.
    head.GetResources() = { KvStringA(std::string("ab\0cd", 5)) };
    ASSERT_EQ(readHead(headBytes(head), read, extents), 0);
    delete extents;
    EXPECT_EQ(read.GetResources().front(), KvStringA("ab"));

    head.GetResources().assign(KvFileHead::kMaxResources + 1, KvStringA("x"));
    EXPECT_TRUE(writeWith([&] { EXPECT_EQ(head.Write(nullptr, nullptr, nullptr), Kcad::eInvalidInput); }).empty());
}

TEST_F(HeadAndTrailerTest, ExtentsTagsAndPreview)
{
    KvFileHead head;
    head.SetData(6, 2, KvFileHead::kNone, false, KvStringA("v"), 0);
    const Bytes plain = headBytes(head);
    const size_t tagAt = 96 + 2;
    // Tag 1 with a 96-byte block: the 16 bytes after the block are skipped.
    Bytes longer = plain;
    longer[tagAt] = 1;
    longer[tagAt + 1] = 96;
    longer.insert(longer.end(), 16, 0xEE);
    const Bytes preview = { 0, 3, 0, 'a', 'b', 'c' };
    longer.insert(longer.end(), preview.begin(), preview.end());
    KvFileHead read;
    TbDbExtents* extents = nullptr;
    ASSERT_EQ(readHead(longer, read, extents), 0);
    void* image = nullptr;
    unsigned short size = 0;
    ASSERT_EQ(KvFilePrvViewImageData().Read1(image, size), 0);
    ASSERT_EQ(size, 3);
    EXPECT_EQ(std::memcmp(image, "abc", 3), 0);
    std::free(image);

    struct Case {
        const char* name;
        Bytes bytes;
        int expected;
    };
    Bytes negativeTag = plain;
    negativeTag[tagAt] = 0xFF;
    Bytes smallBlock = plain;
    smallBlock[tagAt] = 1;
    smallBlock[tagAt + 1] = 40;
    Bytes wrongMagic = plain;
    wrongMagic[6] = 'X';
    Bytes hugeEntry = plain;
    hugeEntry[96] = 1;
    hugeEntry.insert(hugeEntry.begin() + 98, { 0xFF, 0xFF, 0xFF, 0xFF });
    hugeEntry.resize(200);
    Bytes negativeExtra = plain;
    negativeExtra[75] = 0x80;
    Bytes negativeCount = plain;
    negativeCount[97] = 0x80;
    const Case cases[] = {
        { "negative tag", negativeTag, 360 },
        { "block below 80", smallBlock, 360 },
        { "wrong magic", wrongMagic, 3291 },
        { "95 bytes", Bytes(plain.begin(), plain.begin() + 95), 3290 },
        { "entry longer than the file", hugeEntry, 360 },
        { "negative extra length", negativeExtra, 360 },
        { "negative count", negativeCount, 360 },
        { "no extents block", Bytes(plain.begin(), plain.end() - 1), 360 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readHead(c.bytes, read, extents), c.expected);
        EXPECT_EQ(extents, nullptr);
    }

    // Preview lengths the block cannot hold read as none; one beyond the stream fails.
    for (const uint16_t length : { 65534, 65535 }) {
        startReading({ 0, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8) }, target.get());
        EXPECT_EQ(KvFilePrvViewImageData().Read1(image, size), 0);
        EXPECT_EQ(image, nullptr);
    }
    startReading({ 0, 10, 0, 1, 2 }, target.get());
    EXPECT_EQ(KvFilePrvViewImageData().Read1(image, size), 360);
    EXPECT_EQ(image, nullptr);
}

TEST_F(HeadAndTrailerTest, EntityInfoTableAndTrailer)
{
    const Bytes bytes = writeWith([&] {
        m_write->AddEntityInfo(5, 99);
        m_write->AddEntityInfo(5, 7);
        m_write->AddEntityInfo(9, 12);
        EXPECT_EQ(KvFileEnd().Write(), 0);
    });
    ASSERT_EQ(bytes.size(), 3u * 16 + 48);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 16), (Bytes { 99, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(textAt(bytes, 48, 11), std::string("KvWeb10End", 11));
    EXPECT_EQ(Bytes(bytes.begin() + 59, bytes.begin() + 80), Bytes(21, 0));
    EXPECT_EQ(Bytes(bytes.begin() + 80, bytes.end()), (Bytes { 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));

    Bytes stream = { 'h', 'e', 'a', 'd' };
    stream.insert(stream.end(), bytes.begin(), bytes.end());
    startReading(stream, target.get());
    ASSERT_EQ(m_readStream->Seek(2, KvFile::begin), 1);
    EXPECT_EQ(KvFileEnd().ReadDisplayDataSize(), 0);
    ASSERT_EQ(KvFileEnd().Read(), 0);
    EXPECT_EQ(m_readStream->GetPosition(), 2u);
    unsigned size = 0;
    ASSERT_TRUE(m_read->FindEntityInfo(5, size));
    EXPECT_EQ(size, 99u);
    EXPECT_EQ(m_read->GetEntityInfoCount(), 2u);

    Bytes wrongMagic = stream;
    wrongMagic[4 + 48 + 9] = 'X';
    Bytes hugeCount = stream;
    hugeCount[4 + 48 + 32 + 3] = 0x10;
    // The count alone being wrong leaves the display-data size readable.
    const std::pair<Bytes, int> damaged[] = { { wrongMagic, 360 }, { hugeCount, 0 },
        { Bytes(stream.begin() + 60, stream.end()), 360 }, { Bytes(40, 0), 360 } };
    for (const auto& [bytes, displayStatus] : damaged) {
        startReading(bytes, target.get());
        EXPECT_EQ(KvFileEnd().ReadDisplayDataSize(), displayStatus);
        EXPECT_EQ(KvFileEnd().Read(), 360);
    }
}
