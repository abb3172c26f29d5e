#include "foundation/KvFile.h"
#include "foundation/KvFileMem.h"
#include "foundation/KvFileWriteMem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A fresh folder per test, removed afterwards.
class KvFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::temp_directory_path()
            / (std::string("kvfile_") + info->name() + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string path(const char* name) const { return (m_dir / name).string(); }

    static void writeText(const std::string& file, const std::string& text)
    {
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string readText(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_dir;
};

} // namespace

TEST(KvFileMode, FlagWordsGiveTheirStdioModes)
{
    const struct {
        unsigned flags;
        const char* mode;
    } cases[] = {
        { 0x1000, "w+t" },
        { 0x1001, "wt" },
        { 0x3000, "a+t" },
        { 0x3001, "at" },
        { 0x0001, "at" },
        { 0x0003, "at" },
        { 0x2001, "at" },
        { 0x0002, "r+t" },
        { 0x0000, "rt" },
        { 0x4030, "rt" },
        { 0x5000, "w+t" },
        { 0x8000, "rb" },
        { 0x8040, "rb" },
        { 0x9000, "w+b" },
        { 0x9001, "wb" },
        { 0xB000, "a+b" },
        { 0x8002, "r+b" },
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(KvFile::OpenMode(c.flags), c.mode) << std::hex << c.flags;
    }
}

TEST_F(KvFileTest, WriteOnlyAppendsCreateTruncatesCreateWithKeepAppends)
{
    const std::string file = path("log.txt");
    struct Step {
        unsigned flags;
        const char* text;
        const char* after;
    };
    writeText(file, "abc");
    const Step steps[] = {
        { 0x0001, "d", "abcd" }, // write only: appends, keeps the content
        { 0x0003, "e", "abcde" }, // write only wins over read-write
        { 0x3000, "f", "abcdef" }, // create with keep: appends
        { 0x1000, "g", "g" }, // create: truncates
        { 0x9001, "h", "h" },
    };
    for (const Step& step : steps) {
        KvFile f;
        ASSERT_TRUE(f.Open(file.c_str(), step.flags));
        EXPECT_TRUE(f.Write(step.text, 1));
        f.Close();
        f.Close(); // harmless
        EXPECT_EQ(readText(file), step.after) << std::hex << step.flags;
    }
}

// Create empties a file only when it holds bytes (an empty one is left as it is); what it answers
// and leaves is that of the C library's "w" and "w+" modes in every case.
TEST_F(KvFileTest, CreateEmptiesAFileThatHoldsBytesAndKeepsTheModesAnswers)
{
    const std::string full = path("full.bin");
    const std::string empty = path("empty.bin");
    const std::string missing = path("missing.bin");
    const struct {
        unsigned flags;
        bool readable;
    } modes[] = { { 0x9000, true }, { 0x9001, false }, { 0x1000, true }, { 0x1001, false } };
    for (const auto& mode : modes) {
        writeText(full, "old content that is longer");
        writeText(empty, "");
        std::filesystem::remove(missing);
        for (const std::string& file : { full, empty, missing }) {
            KvFile f;
            ASSERT_TRUE(f.Open(file.c_str(), mode.flags)) << file << std::hex << mode.flags;
            EXPECT_EQ(f.GetLength(), 0) << file;
            EXPECT_TRUE(f.Write("new", 3));
            // The stream is positioned and readable as fopen's mode leaves it.
            EXPECT_EQ(f.Seek(1, SEEK_SET), 1);
            char back[2] = {};
            EXPECT_EQ(f.Read(back, 2), mode.readable ? 2u : 0u) << file << std::hex << mode.flags;
            EXPECT_TRUE(f.Flush());
            f.Close();
            EXPECT_EQ(readText(file), "new") << file << std::hex << mode.flags;
        }
    }
    // Permissions of a created file follow the process's mask, as with fopen.
    const mode_t mask = ::umask(022);
    std::filesystem::remove(missing);
    {
        KvFile f;
        ASSERT_TRUE(f.Open(missing.c_str(), 0x9000));
    }
    ::umask(mask);
    EXPECT_EQ(std::filesystem::status(missing).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read
            | std::filesystem::perms::others_read);
    // A folder or a path under a missing folder does not open.
    KvFile f;
    EXPECT_FALSE(f.Open(m_dir.string().c_str(), 0x9000));
    EXPECT_FALSE(f.Open(path("no/such/file").c_str(), 0x9000));
    EXPECT_TRUE(f.IsEmpty());
}

TEST_F(KvFileTest, ReadSeekLengthAndFailures)
{
    const std::string file = path("data.bin");
    writeText(file, "0123456789");
    KvFile f;
    EXPECT_TRUE(f.IsEmpty());
    EXPECT_FALSE(f.Open(nullptr, 0x8000));
    EXPECT_FALSE(f.Open(path("missing").c_str(), 0x8000));
    ASSERT_TRUE(f.Open(file.c_str(), 0x8000));
    EXPECT_FALSE(f.IsEmpty());
    EXPECT_EQ(f.Seek(4, KvFile::begin), 4);
    EXPECT_EQ(f.GetLength(), 10);
    EXPECT_EQ(f.GetPosition(), 4); // GetLength keeps the position
    char buffer[16] = {};
    EXPECT_EQ(f.Read(nullptr, 3), 0u);
    EXPECT_EQ(f.Read(buffer, 0), 0u);
    EXPECT_EQ(f.Read(buffer, 16), 6u);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(f.Read(buffer, 16), 0u); // at the end
    EXPECT_EQ(f.Seek(-3, KvFile::end), 7);
    EXPECT_EQ(f.Seek(-100, KvFile::begin), 0); // failed seek
    // A read-only stream cannot be written; empty writes succeed, null data never does.
    EXPECT_TRUE(f.Write("x", 0));
    EXPECT_FALSE(f.Write(nullptr, 0));
    // Reopening closes the earlier stream first.
    ASSERT_TRUE(f.Open(file.c_str(), 0x8000));
    EXPECT_EQ(f.GetPosition(), 0);
}

TEST_F(KvFileTest, MemFileSeeksClampAndReadsStopAtTheEnd)
{
    KvFileMem mem;
    EXPECT_TRUE(mem.IsEmpty());
    EXPECT_FALSE(mem.InitData(nullptr, 3));
    EXPECT_FALSE(mem.InitData("abc", 0));
    ASSERT_TRUE(mem.InitData("0123456789", 10));
    const struct {
        long offset;
        unsigned origin;
        long position;
    } seeks[] = {
        { 3, KvFile::end, 7 }, // counts backwards from the end
        { -5, KvFile::begin, 0 },
        { 20, KvFile::current, 10 },
        { -4, KvFile::current, 6 },
        { 2, 7, 6 }, // unknown origin keeps the position
        { -3, KvFile::end, 10 },
    };
    for (const auto& s : seeks) {
        EXPECT_EQ(mem.Seek(s.offset, s.origin), s.position) << s.offset << "," << s.origin;
        EXPECT_EQ(mem.GetPosition(), s.position);
    }
    mem.Seek(7, KvFile::begin);
    char buffer[8] = {};
    EXPECT_EQ(mem.Read(buffer, 8), 3u);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(mem.Read(buffer, 8), 0u);
    EXPECT_FALSE(mem.Write("x", 1));
    EXPECT_EQ(mem.GetLength(), 10);
}

TEST_F(KvFileTest, MemFileOpensWholeFilesOnly)
{
    KvFileMem mem;
    const std::string empty = path("empty");
    writeText(empty, "");
    EXPECT_FALSE(mem.Open(empty.c_str(), 0));
    EXPECT_TRUE(mem.IsEmpty());
    EXPECT_FALSE(mem.Open(path("missing").c_str(), 0));
    EXPECT_FALSE(mem.Open(nullptr, 0));

    const std::string file = path("content");
    writeText(file, "hello");
    ASSERT_TRUE(mem.Open(file.c_str(), 0x1000)); // flags are ignored: never truncates
    EXPECT_EQ(mem.GetLength(), 5);
    EXPECT_EQ(readText(file), "hello");
    // A failed open empties what was loaded.
    EXPECT_FALSE(mem.Open(empty.c_str(), 0));
    EXPECT_EQ(mem.GetLength(), 0);
}

TEST_F(KvFileTest, WriteMemHandsWholeBuffersToItsFile)
{
    std::string data(25000, '\0');
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>(i * 7);
    }
    const std::string file = path("out.bin");
    {
        KvFileWriteMem writer;
        EXPECT_FALSE(writer.IsValid());
        EXPECT_FALSE(writer.Write("x", 1)); // nothing created yet
        EXPECT_TRUE(writer.Write("x", 0));
        ASSERT_TRUE(writer.Create(file));
        EXPECT_TRUE(writer.IsValid());
        ASSERT_TRUE(writer.Write(data.data(), 25000));
        // One 10240-byte block went to the file; the buffer grew to 20480 and keeps the rest.
        EXPECT_EQ(writer.GetPosition(), 25000u);
        EXPECT_EQ(writer.GetBufferSize(), 20480);
        EXPECT_EQ(writer.GetBufferedCount(), 14760u);
        EXPECT_EQ(writer.Seek(5, KvFile::begin), 0);
        EXPECT_TRUE(writer.Close());
        EXPECT_FALSE(writer.IsValid());
        EXPECT_TRUE(writer.Close());
    }
    EXPECT_EQ(readText(file), data);

    KvFileWriteMem writer;
    ASSERT_TRUE(writer.Create(file));
    ASSERT_TRUE(writer.Write(data.data(), 10240)); // exactly one buffer: handed over at once
    EXPECT_EQ(writer.GetBufferedCount(), 0u);
    EXPECT_EQ(writer.GetBufferSize(), 10240);
    ASSERT_TRUE(writer.Write(data.data() + 10240, 100));
    ASSERT_TRUE(writer.Write(data.data() + 10340, 10240)); // fills the buffer, 100 stay
    EXPECT_EQ(writer.GetBufferedCount(), 100u);
    EXPECT_EQ(writer.GetPosition(), 20580u);
    EXPECT_FALSE(writer.Create(path("no/such/folder/x"))); // the old file is closed first
    EXPECT_FALSE(writer.IsValid());
    EXPECT_EQ(readText(file), data.substr(0, 20580));
}

TEST_F(KvFileTest, WriteMemReportsBytesTheFileDidNotTake)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // The few bytes stay in the C library's buffer until the final flush, which fails.
    KvFileWriteMem small;
    ASSERT_TRUE(small.Create("/dev/full"));
    EXPECT_TRUE(small.Write("abc", 3));
    EXPECT_FALSE(small.Close());
    EXPECT_TRUE(small.IsFailed());
    EXPECT_FALSE(small.Close()); // stays failed until the next Create
    ASSERT_TRUE(small.Create(path("fine.bin")));
    EXPECT_FALSE(small.IsFailed());
    EXPECT_TRUE(small.Close());

    // A whole buffer handed over while writing fails at once.
    KvFileWriteMem big;
    ASSERT_TRUE(big.Create("/dev/full"));
    const std::string data(30000, 'x');
    EXPECT_TRUE(big.Write(data.data(), 30000));
    EXPECT_TRUE(big.IsFailed());
    EXPECT_FALSE(big.Close());
}

TEST_F(KvFileTest, GetFileDataReadsWholeFiles)
{
    const std::string file = path("whole");
    writeText(file, std::string("a\0b\nc", 5));
    size_t length = 99;
    void* block = getFileData(file, "rb", &length);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(std::string(static_cast<char*>(block), length), std::string("a\0b\nc", 5));
    std::free(block);

    length = 99;
    EXPECT_EQ(getFileData(path("missing"), "rb", &length), nullptr);
    EXPECT_EQ(length, 0u);
}
