/*
 * Exercises the file, path, text and debug helpers of KvT together with the MD5 cache. Tests that
 * need files of known content put them in a TestTempDir, while the temporary-name test creates
 * real files under /tmp and deletes them itself. Outputs are often preset to odd values, so that a
 * failed call shows whether it cleared, kept or overwrote them. The MD5 cache and the static
 * string live for the whole process, so the order of calls within those tests matters.
 */
#include "TestTempDir.h"
#include "foundation/KvFileMd5Manager.h"
#include "foundation/KvT.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void writeFile(const std::string& path, const std::string& content)
{
    // The stream is a temporary that closes at the end of this statement, so the content is
    // written before the caller reads the file. An existing file is replaced, and binary mode
    // keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << content;
}

} // namespace

TEST(KvTFile, FileType)
{
    // The last extension alone decides, whatever its case. "kvweb" gives type 8 even when another
    // extension is configured. With "" configured, a name without an extension matches it and
    // gives 8, while null configures nothing and gives 0.
    const struct {
        const char* name;
        const char* configured;
        int type;
    } cases[] = {
        { "a.DWG", nullptr, 1 },
        { "dir/a.dxf", nullptr, 2 },
        { "a.Dwf", nullptr, 3 },
        { "b.Png", nullptr, 6 },
        { "c.BMP", nullptr, 4 },
        { "c.jpg", nullptr, 5 },
        { "c.pdf", nullptr, 7 },
        { "c.SVG", nullptr, 9 },
        { "x.dwg.bak", nullptr, 0 },
        { "noext", nullptr, 0 },
        { "noext", "", 8 },
        { "f.kvweb", nullptr, 8 },
        { "f.KvWeb", "kvw", 8 },
        { "g.KVW", "kvw", 8 },
        { "g.kvw", "KVW", 0 }, // a configured extension with capitals never matches
        { "g.KVW", "KVW", 0 },
        { "g.jpeg", nullptr, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvT::GetFileType(c.name, c.configured), c.type)
            << c.name << " / " << (c.configured ? c.configured : "null");
}

TEST(KvTFile, FileNamesAndPathTests)
{
    // Without a forward slash the name starts after the last backslash. In the mixed path the cut
    // is at the forward slash, so "z\\w" stays together, and dropping the extension removes ".gz"
    // but not ".tar".
    EXPECT_EQ(KvT::AnalyzeFileName("c:\\dir\\name.dwg", false), "name");
    EXPECT_EQ(KvT::AnalyzeFileName("c:\\dir\\name.dwg", true), "name.dwg");
    EXPECT_EQ(KvT::AnalyzeFileName("/a/b/", true), "");
    EXPECT_EQ(KvT::AnalyzeFileName("x\\y/z\\w.tar.gz", false), "z\\w.tar");
    EXPECT_EQ(KvT::AnalyzeFileName("plain", false), "plain");
    EXPECT_EQ(KvT::GetFileExtName("a/b.Tar.GZ"), "GZ");
    EXPECT_EQ(KvT::GetFileExtName("noext"), "");

    EXPECT_TRUE(KvT::isAbsolutePath("/x"));
    EXPECT_FALSE(KvT::isAbsolutePath(""));
    EXPECT_FALSE(KvT::isAbsolutePath("x/y"));
    // A network path needs two leading backslashes; one is not enough.
    EXPECT_TRUE(KvT::isLocalAreaNetworkPath("\\\\server\\share"));
    EXPECT_FALSE(KvT::isLocalAreaNetworkPath("\\server"));
    EXPECT_TRUE(KvT::isUrlPath("HTTPS://host/a.dwg"));
    EXPECT_TRUE(KvT::isUrlPath("http://h"));
    EXPECT_FALSE(KvT::isUrlPath("ftp://host/a.dwg"));
    EXPECT_EQ(KvT::AdjustFilePath("a\\b"), "a\\b");
    EXPECT_EQ(KvT::GetTempPath(), "/tmp/");
}

TEST(KvTFile, AnalyzeStringSplitsLikeLineReading)
{
    std::vector<KvStringA> pieces;
    // A separator at the very end adds no empty piece, but two in a row do: "a,,b," gives "a", ""
    // and "b".
    EXPECT_TRUE(KvT::AnalyzeString("a,,b,", ",", pieces));
    EXPECT_EQ(pieces, (std::vector<KvStringA> { "a", "", "b" }));

    // The result tells whether the vector holds anything afterwards, not whether this call added
    // something. That is why the same call returns false once the vector is cleared.
    EXPECT_TRUE(KvT::AnalyzeString("", ",", pieces)); // appends nothing, the vector already holds pieces
    EXPECT_EQ(pieces.size(), 3u);
    pieces.clear();
    EXPECT_FALSE(KvT::AnalyzeString("", ",", pieces));
    EXPECT_TRUE(KvT::AnalyzeString(",x;y", ";,", pieces)); // only the first separator character counts
    EXPECT_EQ(pieces, (std::vector<KvStringA> { ",x", "y" }));
    pieces.clear();
    EXPECT_TRUE(KvT::AnalyzeString("a,b", "", pieces));
    EXPECT_EQ(pieces, (std::vector<KvStringA> { "a,b" }));
}

TEST(KvTFile, ReadFileDataAndFileTests)
{
    TestTempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string full = dir.file("full.bin");
    const std::string empty = dir.file("empty.bin");
    writeFile(full, std::string("ab\0cd", 5));
    writeFile(empty, "");

    // Both outputs start with values that no call should leave behind, so the checks prove that
    // they were really set.
    size_t size = 99;
    void* data = reinterpret_cast<void*>(1);
    ASSERT_TRUE(KvT::readFileData(full.c_str(), size, data));
    // The zero byte inside the file counts towards the size, hence memcmp instead of a string
    // comparison.
    ASSERT_EQ(size, 5u);
    EXPECT_EQ(std::memcmp(data, "ab\0cd", 5), 0);
    // The caller owns the block and must release it with free.
    std::free(data);

    // An empty file fails like a directory or a missing file, and each failure resets both outputs
    // to null and 0. A caller therefore cannot tell these cases apart by the outputs.
    for (const std::string& bad : { empty, dir.path(), dir.file("missing") }) {
        size = 99;
        data = reinterpret_cast<void*>(1);
        EXPECT_FALSE(KvT::readFileData(bad.c_str(), size, data)) << bad;
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(size, 0u);
    }

    EXPECT_TRUE(KvT::isFileExist(full));
    EXPECT_FALSE(KvT::isFileExist(dir.path()));
    EXPECT_TRUE(KvT::CheckFolderExist(dir.path()));
    EXPECT_FALSE(KvT::CheckFolderExist(full));

    const std::string sub = dir.file("sub");
    EXPECT_TRUE(KvT::createDir(sub.c_str()));
    EXPECT_TRUE(KvT::CheckFolderExist(sub));
    // An existing directory counts as success, but a missing parent is not created.
    EXPECT_TRUE(KvT::createDir(sub.c_str()));
    EXPECT_FALSE(KvT::createDir(dir.file("no/parent").c_str()));

    EXPECT_TRUE(KvT::DeleteFile(full.c_str()));
    EXPECT_FALSE(KvT::isFileExist(full));
    EXPECT_FALSE(KvT::DeleteFile(full.c_str()));
    EXPECT_FALSE(KvT::DeleteFile(nullptr));
}

TEST(KvTFile, TempFilesAreCreatedExclusivelyWithDistinctNames)
{
    const KvStringA first = KvT::GetTmpFileName("dwg");
    const KvStringA second = KvT::GetTmpFileName("dwg");
    const KvStringA bare = KvT::GetTmpFileName(nullptr);
    // The files must already exist when the name is returned: created empty, and readable and
    // writable by their owner alone. lstat does not follow links, so S_ISREG speaks about the
    // entry itself.
    for (const KvStringA& name : { first, second, bare }) {
        ASSERT_FALSE(name.empty());
        struct stat st;
        ASSERT_EQ(::lstat(name.c_str(), &st), 0) << name;
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_size, 0);
    }
    EXPECT_NE(first, second);
    // The process id is part of the name, so two processes cannot pick the same one while both
    // run; the digits after it tell apart the names within one process.
    const std::string pid = std::to_string(::getpid());
    EXPECT_TRUE(std::regex_match(first, std::regex("/tmp/tmp_" + pid + "_[0-9]+\\.[0-9]{6}\\.dwg"))) << first;
    EXPECT_TRUE(std::regex_match(bare, std::regex("/tmp/tmp_" + pid + "_[0-9]+\\.[0-9]{6}"))) << bare;
    for (const KvStringA& name : { first, second, bare })
        EXPECT_TRUE(KvT::DeleteFile(name.c_str()));
}

TEST(KvTFile, GuidHasDayTimeMillisecondsAndFraction)
{
    const KvStringA id = KvT::CreateGUID();
    // The value differs from run to run, so its shape is tested: at least 13 digits, a point and
    // six more digits.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9]{13,}\\.[0-9]{6}"))) << id;
}

TEST(KvTFile, GlobalStaticStringKeepsLastNonEmptyText)
{
    // Empty and null input return "" without touching the stored text, so the earlier pointer
    // still reads "first". It is not read again once "second" is stored.
    const char* kept = KvT::getGlobalStaticString("first");
    EXPECT_STREQ(kept, "first");
    EXPECT_STREQ(KvT::getGlobalStaticString(""), "");
    EXPECT_STREQ(KvT::getGlobalStaticString(nullptr), "");
    EXPECT_STREQ(kept, "first");
    EXPECT_STREQ(KvT::getGlobalStaticString("second"), "second");
}

TEST(KvTText, Utf8CountsAddUp)
{
    // Slot 0 is the total and slots 1 to 4 count by sequence length. The call adds to what is
    // there: 1 + 6 = 7. The stray byte counts as length 1, and the cut lead counts as length 3
    // although one byte is missing.
    int counts[5] = { 1, 0, 0, 0, 0 };
    // a, e-acute, euro sign, a four-byte emoji, a stray continuation byte, then a cut three-byte lead.
    KvT::GetUtf8Length("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\x80\xE2\x82", counts);
    EXPECT_EQ(counts[0], 1 + 6);
    EXPECT_EQ(counts[1], 2);
    EXPECT_EQ(counts[2], 1);
    EXPECT_EQ(counts[3], 2);
    EXPECT_EQ(counts[4], 1);
    KvT::GetUtf8Length(nullptr, counts);
    EXPECT_EQ(counts[0], 7);
}

TEST(KvTText, AsciiAndIconvConversion)
{
    EXPECT_TRUE(KvT::isASCII("plain text~"));
    EXPECT_FALSE(KvT::isASCII("caf\xC3\xA9"));
    EXPECT_TRUE(isASCII(""));

    // The length passed is 4, without the zero. The output grows to 5 bytes because 0xE9 becomes
    // two, and it is terminated.
    char input[] = "caf\xE9";
    char output[16];
    ASSERT_EQ(KvT::code_convert("ISO-8859-1", "UTF-8", input, 4, output, sizeof output), 0);
    EXPECT_STREQ(output, "caf\xC3\xA9");

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::memset(output, 'x', sizeof output);
    EXPECT_EQ(KvT::code_convert("NO-SUCH-SET", "UTF-8", input, 4, output, sizeof output), -1);
    EXPECT_EQ(output[0], 'x'); // untouched when the converter cannot be opened
    // Here the converter opens but the input is invalid, so the output becomes an empty text
    // instead of staying untouched.
    char bad[] = "\xFF\xFE";
    EXPECT_EQ(KvT::code_convert("UTF-8", "ISO-8859-1", bad, 2, output, sizeof output), -1);
    EXPECT_EQ(output[0], '\0');
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("iconv_open failed\n"), std::string::npos);
    EXPECT_NE(errors.find("iconv failed\n"), std::string::npos);

    std::u16string out = u"kept";
    EXPECT_EQ(KvT::UTF8ToUTF16("abc", out), -1);
    EXPECT_EQ(out, u"kept");
}

TEST(KvTText, DebugReportsGoToStandardError)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Bug prints its text as it stands, so "%s" survives, while BugEx formats its arguments. Both
    // end the line, and a null format prints nothing.
    KvT::Bug("plain %s text");
    KvT::BugEx("value %d of %s", 7, "seven");
    KvT::BugEx(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "plain %s text\nvalue 7 of seven\n");
    EXPECT_FALSE(KvT::isWorkThread());
}

TEST(KvTFile, FileMd5AndItsCache)
{
    TestTempDir dir;
    const std::string path = dir.file("data.txt");
    const std::string empty = dir.file("empty.txt");
    writeFile(empty, "");
    EXPECT_EQ(KvT::getFileMd5(empty), ""); // not the digest of empty input
    EXPECT_EQ(KvT::getFileMd5(dir.path()), "");

    KvFileMd5Manager* cache = KvFileMd5Manager::getInstance();
    // Both ways of asking reach one object, so the cache is shared by the whole process.
    EXPECT_EQ(cache, KvSingleton<KvFileMd5Manager>::getInstance());
    // The failure for the missing file is not remembered: once the file exists, the same call
    // returns its digest. haveFileMd5 just looks in the cache and does not hash.
    EXPECT_EQ(cache->getFileMd5(path.c_str()), "");
    EXPECT_EQ(cache->haveFileMd5(path), "");
    EXPECT_EQ(cache->getFileMd5(nullptr), "");

    writeFile(path, "abc");
    EXPECT_EQ(cache->getFileMd5(path.c_str()), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(cache->haveFileMd5(path), "900150983cd24fb0d6963f7d28e17f72");
    writeFile(path, "changed"); // hashed once per process: the cached text stays
    EXPECT_EQ(cache->getFileMd5(path.c_str()), "900150983cd24fb0d6963f7d28e17f72");
    // An added entry replaces the one already cached, and the file is not consulted.
    cache->addFileMd5(path, "replaced");
    EXPECT_EQ(cache->getFileMd5(path.c_str()), "replaced");
    // Clearing is what makes the next call hash the file again, now with the content "changed".
    cache->clear();
    EXPECT_EQ(cache->haveFileMd5(path), "");
    EXPECT_EQ(cache->getFileMd5(path.c_str()), "8977dfac2f8e04cb96e66882235f5aba");
}

TEST(KvTText, IsNumericalFollowsNumberClassification)
{
    EXPECT_TRUE(KvT::IsNumerical("-12.5"));
    EXPECT_TRUE(KvT::IsNumerical(" 7 "));
    EXPECT_FALSE(KvT::IsNumerical("1e5"));
    EXPECT_FALSE(KvT::IsNumerical("+1"));
    EXPECT_FALSE(KvT::IsNumerical(""));
    EXPECT_FALSE(KvT::IsNumerical(nullptr));
}
