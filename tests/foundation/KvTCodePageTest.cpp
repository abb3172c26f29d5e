/*
 * Checks conversion between the local code page, UTF-8 and UTF-32 through the KvT, KvStringConvert
 * and free-function entry points. The fixture replaces the KvIconv singleton and loads its tables
 * before each test, then destroys it, so no converter state passes from one test to the next. The
 * same two characters, kGb and kUtf8, serve as input and expected output in both directions.
 */
#include "foundation/KvIconv.h"
#include "foundation/KvStringConvert.h"
#include "foundation/KvT.h"
#include "foundation/KvUTFString.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const std::string kGb = "\xD6\xD0\xCE\xC4"; // two Chinese characters in the local code page
const std::string kUtf8 = "\xE4\xB8\xAD\xE6\x96\x87"; // the same in UTF-8

// The code-page converter with the tables generated for the build.
class KvTCodePageTest : public testing::Test {
protected:
    void SetUp() override
    {
        // An instance left by an earlier test is dropped first, so init runs on a new one. If the
        // tables do not load, the ASSERT keeps the test body from running.
        KvIconv::destroyInstance();
        ASSERT_TRUE(KvIconv::Instance()->init(KvIconv::dataFilePath())) << KvIconv::dataFilePath();
    }
    void TearDown() override { KvIconv::destroyInstance(); }
};

} // namespace

TEST_F(KvTCodePageTest, LocalCodePageAndUtf8)
{
    EXPECT_EQ(KvT::Gb2312ToUtf8("plain", nullptr), "plain");
    EXPECT_EQ(KvT::Gb2312ToUtf8("a" + kGb + "z", "ignored"), "a" + kUtf8 + "z");
    EXPECT_EQ(KvT::Utf8ToGb2312("a" + kUtf8 + "z", nullptr), "a" + kGb + "z");
    EXPECT_EQ(KvT::Utf8ToGb2312("", nullptr), "");
    EXPECT_EQ(KvT::Gb2312ToUtf8("", nullptr), "");

    // The size must cover the terminating zero: kUtf8 has 6 bytes, so 6 is refused and 7 is
    // enough. The 'x' fill shows that the refused call did not start writing.
    char out[16];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(KvT::gb23122utf8(out, static_cast<int>(kUtf8.size()), kGb.c_str()), -1); // no room for the zero
    EXPECT_EQ(out[0], 'x');
    EXPECT_EQ(KvT::gb23122utf8(out, static_cast<int>(kUtf8.size()) + 1, kGb.c_str()), 0);
    EXPECT_EQ(std::string(out), kUtf8);
    EXPECT_EQ(KvT::gb23122utf8(out, sizeof out, nullptr), -1);
    EXPECT_EQ(KvT::gb23122utf8(nullptr, 0, "a"), -1);
}

TEST_F(KvTCodePageTest, StringConvert)
{
    // Conversion stops at the first zero byte, although the string holds 5 characters.
    EXPECT_EQ(KvStringConvert::KvStringToUtf8(KvStringA(std::string("ab\0cd", 5))), "ab");
    EXPECT_EQ(KvStringConvert::LocalToUtf8(KvStringA(kGb)), kUtf8);
    EXPECT_EQ(KvStringConvert::Utf8ToLocal(kUtf8), KvStringA(kGb));
    // The vector is converted in place; plain and empty elements come out unchanged.
    std::vector<std::string> texts { kGb, "plain", "" };
    KvStringConvert::AsciiToUtf8(texts);
    EXPECT_EQ(texts, (std::vector<std::string> { kUtf8, "plain", "" }));
}

TEST_F(KvTCodePageTest, Utf32AndLocalCodePage)
{
    std::string local = "kept";
    EXPECT_TRUE(UTF32ToASSCII(U"a\u4E2D\u6587", local));
    EXPECT_EQ(local, "a" + kGb);
    // True does not mean that the text was converted: 0xD800 is a surrogate, and the call still
    // returns true but empties the output.
    EXPECT_TRUE(UTF32ToASSCII(std::u32string(1, char32_t(0xD800)), local)); // not valid UTF-32
    EXPECT_EQ(local, "");

    std::u32string wide = U"kept";
    EXPECT_TRUE(ASCIIToUTF32("a" + kGb, wide));
    EXPECT_EQ(wide, U"a\u4E2D\u6587");
    EXPECT_TRUE(ASCIIToUTF32("", wide));
    EXPECT_EQ(wide, U"");
}
