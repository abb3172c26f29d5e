#include "WebFileTestSupport.h"

#include "fileformat/KvFileWriteStreamMemory.h"
#include "fileformat/KvFileWriteStreamMemorySize.h"

#include <filesystem>
#include <limits>

namespace {

class KvStreamTest : public ::testing::Test {
protected:
    // A file of count bytes 0, 1, 2, ... (mod 256).
    std::string makeFile(const char* name, size_t count)
    {
        Bytes bytes(count);
        for (size_t i = 0; i < count; ++i)
            bytes[i] = static_cast<uint8_t>(i);
        writeFileBytes(m_dir.file(name), bytes);
        return m_dir.file(name);
    }

    TestTempDir m_dir;
};

TEST_F(KvStreamTest, WriteStreamBuffersWholeBlocksAndGrowsForLargeWrites)
{
    const std::string path = m_dir.file("out.bin");
    const Bytes data(25000, 0x5A);
    KvFileWriteStream stream(false, false);
    EXPECT_FALSE(stream.IsValid());
    ASSERT_TRUE(stream.Create(path));
    EXPECT_EQ(stream.Write(data.data(), 25000), 0);
    // One full buffer went to the file; the rest waits in the grown buffer.
    EXPECT_EQ(stream.GetCapacity(), 20480u);
    EXPECT_EQ(stream.GetBufferedCount(), 14760u);
    EXPECT_EQ(stream.GetPosition(), 25000u);
    EXPECT_EQ(stream.Read(nullptr, 1), 3);
    EXPECT_EQ(stream.Seek(0, KvFile::begin), 0);
    EXPECT_TRUE(stream.Close());
    EXPECT_EQ(stream.GetPosition(), 25000u); // kept after Close
    EXPECT_EQ(readFileBytes(path), data);

    // Exactly one buffer goes to the file at once.
    ASSERT_TRUE(stream.Create(path));
    EXPECT_EQ(stream.GetPosition(), 0u);
    EXPECT_EQ(stream.Write(data.data(), 10240), 0);
    EXPECT_EQ(stream.GetBufferedCount(), 0u);
    EXPECT_EQ(stream.GetCapacity(), 10240u);

    // A stream closed without writes leaves an empty file.
    ASSERT_TRUE(stream.Create(path));
    EXPECT_TRUE(stream.Close());
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    EXPECT_TRUE(stream.Close()); // no file: still true

    EXPECT_FALSE(stream.Create(m_dir.file("no/such/folder/x")));
    EXPECT_FALSE(stream.IsValid());
}

// Values put into the open room and writes through the stream keep their order, the counts and
// the buffer's blocks; a stream without room (failed, closed, or one that keeps none) takes Put as
// Write.
TEST_F(KvStreamTest, PutCopiesIntoTheRoomOfTheWriteBuffer)
{
    const std::string path = m_dir.file("put.bin");
    Bytes expected;
    KvFileWriteStream stream(false, false);
    ASSERT_TRUE(stream.Create(path));
    for (uint32_t i = 0; i < 6000; ++i) {
        const uint64_t value = i * 0x0101010101ull;
        const unsigned size = 1 + i % 8;
        // Every 97th value goes through Write, a few of them longer than the buffer.
        const Bytes big(i % 970 == 0 ? 12000 : 0, static_cast<uint8_t>(i));
        if (!big.empty()) {
            ASSERT_EQ(stream.Write(big.data(), static_cast<unsigned>(big.size())), 0);
        }
        expected.insert(expected.end(), big.begin(), big.end());
        ASSERT_EQ(i % 97 == 0 ? stream.Write(&value, size) : stream.Put(&value, size), 0);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        expected.insert(expected.end(), bytes, bytes + size);
        ASSERT_EQ(stream.GetPosition(), expected.size());
    }
    EXPECT_LT(stream.GetBufferedCount(), stream.GetCapacity());
    EXPECT_TRUE(stream.Close());
    EXPECT_EQ(stream.GetPosition(), expected.size());
    EXPECT_EQ(readFileBytes(path), expected);
    EXPECT_EQ(stream.Put("x", 1), KvStream::kWriteFailed); // closed: no file, as Write answers
    EXPECT_EQ(stream.GetPosition(), expected.size());

    KvFileWriteStream none(false, false);
    EXPECT_EQ(none.Put("x", 1), KvStream::kWriteFailed);
    EXPECT_EQ(none.Put("x", 1), KvStream::kWriteFailed);

    KvFileWriteStreamMemory memory(false, false);
    memory.InitBuffer(4);
    EXPECT_EQ(memory.Put("abcd", 4), 0);
    EXPECT_EQ(memory.Put("e", 1), KvStream::kWriteFailed);
}

TEST_F(KvStreamTest, WriteStreamReportsWhatTheDiskDidNotTake)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    KvFileWriteStream small(false, false);
    ASSERT_TRUE(small.Create("/dev/full"));
    EXPECT_EQ(small.Write("abcd", 4), 0); // still buffered
    EXPECT_FALSE(small.Close());
    EXPECT_TRUE(small.IsFailed());
    EXPECT_EQ(small.Write("x", 1), KvStream::kWriteFailed);

    KvFileWriteStream big(false, false);
    ASSERT_TRUE(big.Create("/dev/full"));
    const Bytes data(10240, 1);
    EXPECT_EQ(big.Write(data.data(), 10240), KvStream::kWriteFailed); // the flush of a full buffer fails
    EXPECT_EQ(big.Write("x", 1), KvStream::kWriteFailed);
    EXPECT_FALSE(big.Close());

    // A new file starts afresh.
    ASSERT_TRUE(big.Create(m_dir.file("fine.bin")));
    EXPECT_EQ(big.Write("x", 1), 0);
    EXPECT_TRUE(big.Close());

    // Writing needs a file.
    KvFileWriteStream none(false, false);
    EXPECT_EQ(none.Write("x", 1), KvStream::kWriteFailed);
    EXPECT_FALSE(none.Close());
}

TEST_F(KvStreamTest, MemoryStreamsRefuseBlocksThatDoNotFit)
{
    KvFileWriteStreamMemory memory(false, false);
    EXPECT_FALSE(memory.IsValid());
    EXPECT_EQ(memory.Write("x", 1), KvStream::kWriteFailed); // no block yet
    memory.InitBuffer(10);
    EXPECT_TRUE(memory.IsValid());
    EXPECT_FALSE(memory.IsFailed());
    EXPECT_EQ(memory.Write("0123456789", 10), 0);
    EXPECT_NE(memory.Write("!", 1), 0);
    EXPECT_EQ(memory.GetPosition(), 10u);
    EXPECT_EQ(std::string(memory.GetBuffer(), 10), "0123456789");
    EXPECT_TRUE(memory.IsFailed());
    EXPECT_EQ(memory.Read(nullptr, 1), 3);

    KvFileWriteStreamMemorySize size(false, false);
    EXPECT_TRUE(size.IsValid());
    EXPECT_EQ(size.Write(nullptr, 7), 0);
    EXPECT_EQ(size.Write(nullptr, std::numeric_limits<uint32_t>::max() - 7), 0);
    EXPECT_EQ(size.GetPosition(), std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(size.Write(nullptr, 1), KvStream::kWriteFailed); // past 4 GiB - 1
    EXPECT_EQ(size.GetPosition(), std::numeric_limits<uint32_t>::max());
}

TEST_F(KvStreamTest, ReadStreamSeeksAndReadsWithinTheFile)
{
    KvFileReadStream stream;
    EXPECT_FALSE(stream.Open(m_dir.file("missing")));
    EXPECT_FALSE(stream.IsValid());
    ASSERT_TRUE(stream.Open(makeFile("k.bin", 1000)));
    EXPECT_EQ(stream.GetSize(), 1000);

    uint8_t first[3] = {};
    ASSERT_EQ(stream.Read(first, 3), 0);
    EXPECT_EQ(first[2], 2);
    EXPECT_EQ(stream.Seek(0, KvFile::current), 1); // nothing moves
    EXPECT_EQ(stream.GetPosition(), 3u);
    ASSERT_EQ(stream.Read(first, 1), 0);
    EXPECT_EQ(first[0], 3);

    ASSERT_EQ(stream.Seek(-48, KvFile::end), 1);
    EXPECT_EQ(stream.GetPosition(), 952u);
    Bytes last(48);
    ASSERT_EQ(stream.Read(last.data(), 48), 0);
    for (size_t i = 0; i < 48; ++i)
        EXPECT_EQ(last[i], static_cast<uint8_t>(952 + i));
    EXPECT_EQ(stream.Read(first, 1), KvStream::kReadFailed); // the end

    ASSERT_EQ(stream.Seek(100, KvFile::begin), 1);
    ASSERT_EQ(stream.Seek(-50, KvFile::current), 1);
    ASSERT_EQ(stream.Read(first, 1), 0);
    EXPECT_EQ(first[0], 50);

    // Targets outside the file are refused and change nothing.
    EXPECT_EQ(stream.Seek(1001, KvFile::begin), 0);
    EXPECT_EQ(stream.Seek(-52, KvFile::current), 0);
    EXPECT_EQ(stream.Seek(1, KvFile::end), 0);
    EXPECT_EQ(stream.Seek(0, static_cast<KvFile::SeekPosition>(7)), 0);
    EXPECT_EQ(stream.GetPosition(), 51u);
    ASSERT_EQ(stream.Read(first, 1), 0);
    EXPECT_EQ(first[0], 51);
}

TEST_F(KvStreamTest, ReadStreamGrowsOnlyForBytesTheFileHas)
{
    KvFileReadStream tiny;
    ASSERT_TRUE(tiny.Open(makeFile("3.bin", 3)));
    uint8_t four[4] = {};
    EXPECT_EQ(tiny.Read(four, 4), KvStream::kReadFailed);

    KvFileReadStream small;
    ASSERT_TRUE(small.Open(makeFile("100.bin", 100)));
    EXPECT_EQ(small.Seek(-48, KvFile::end), 1);
    KvFileReadStream twenty;
    ASSERT_TRUE(twenty.Open(makeFile("20.bin", 20)));
    EXPECT_EQ(twenty.Seek(-48, KvFile::end), 0);
    EXPECT_EQ(twenty.GetPosition(), 0u);

    // Two gigabytes asked of 52 bytes: refused before any buffer grows, nothing consumed.
    EXPECT_EQ(small.GetBytesLeft(), 48u);
    EXPECT_EQ(small.Read(four, 1u << 31), KvStream::kReadFailed);
    EXPECT_EQ(small.GetCapacity(), 10240u);
    EXPECT_EQ(small.GetPosition(), 52u);
    ASSERT_EQ(small.Read(four, 1), 0);
    EXPECT_EQ(four[0], 52);

    // A read larger than the buffer that the file does back grows it to a multiple.
    KvFileReadStream large;
    ASSERT_TRUE(large.Open(makeFile("big.bin", 30000)));
    Bytes data(25000);
    ASSERT_EQ(large.Read(data.data(), 5), 0);
    ASSERT_EQ(large.Read(data.data(), 25000), 0);
    EXPECT_EQ(large.GetCapacity(), 20480u);
    EXPECT_EQ(data[0], 5);
    EXPECT_EQ(data[24999], static_cast<uint8_t>(25004));
    EXPECT_EQ(large.GetBytesLeft(), 4995u);
}

TEST_F(KvStreamTest, IdsTakeEightLittleEndianBytes)
{
    const std::string path = m_dir.file("ids.bin");
    KvFileWriteStream out(false, false);
    ASSERT_TRUE(out.Create(path));
    EXPECT_EQ(out.GetIdWriter()(&out, -1), 0);
    EXPECT_EQ(out.GetIdWriter()(&out, 0x0102030405060708), 0);
    ASSERT_TRUE(out.Close());
    EXPECT_EQ(readFileBytes(path),
        (Bytes { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 8, 7, 6, 5, 4, 3, 2, 1 }));

    KvFileReadStream in;
    ASSERT_TRUE(in.Open(path));
    long long id = 0;
    EXPECT_EQ(in.GetIdReader()(&in, &id), 0);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(in.GetIdReader()(&in, &id), 0);
    EXPECT_EQ(id, 0x0102030405060708);
    EXPECT_EQ(in.GetIdReader()(&in, &id), KvStream::kReadFailed);
    EXPECT_EQ(id, 0x0102030405060708); // unchanged

    // Init keeps the id form and sets both switches.
    in.Init(true, true);
    EXPECT_TRUE(in.IsFloatReals());
    EXPECT_TRUE(in.IsPoints2d());
    EXPECT_EQ(in.GetIdReader(), &KvStream::ReadObjectIdFor64);
}

} // namespace
