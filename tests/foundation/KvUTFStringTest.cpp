#include "foundation/KvUTFString.h"

#include <gtest/gtest.h>

TEST(KvUTFString, RoundTripsThroughAllForms)
{
    const std::string utf8 = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";
    const std::u16string utf16 = u"a\u00E9\u4E2D\U0001F600";
    const std::u32string utf32 = U"a\u00E9\u4E2D\U0001F600";

    std::u16string s16;
    std::u32string s32;
    std::string s8;
    EXPECT_TRUE(UTF8ToUTF16(utf8, s16));
    EXPECT_EQ(s16, utf16);
    EXPECT_TRUE(UTF8ToUTF32(utf8, s32));
    EXPECT_EQ(s32, utf32);
    EXPECT_TRUE(UTF16ToUTF8(utf16, s8));
    EXPECT_EQ(s8, utf8);
    EXPECT_TRUE(UTF32ToUTF8(utf32, s8));
    EXPECT_EQ(s8, utf8);
    EXPECT_TRUE(UTF32ToUTF16(utf32, s16));
    EXPECT_EQ(s16, utf16);
    EXPECT_TRUE(UTF16ToUTF32(utf16, s32));
    EXPECT_EQ(s32, utf32);

    // Worst-case growth: every UTF-32 value at four bytes, every UTF-16 unit at three.
    EXPECT_TRUE(UTF32ToUTF8(std::u32string(1000, U'\U0010FFFF'), s8));
    EXPECT_EQ(s8.size(), 4000u);
    EXPECT_TRUE(UTF16ToUTF8(std::u16string(1000, u'\uFFFF'), s8));
    EXPECT_EQ(s8.size(), 3000u);
}

TEST(KvUTFString, EmptyInputEmptiesTheOutputAndFailureLeavesItAlone)
{
    std::u16string s16 = u"keep";
    EXPECT_TRUE(UTF8ToUTF16("", s16));
    EXPECT_TRUE(s16.empty());

    s16 = u"keep";
    EXPECT_FALSE(UTF8ToUTF16("a\x80", s16));
    EXPECT_EQ(s16, u"keep");

    std::string s8 = "keep";
    EXPECT_FALSE(UTF16ToUTF8(std::u16string(1, char16_t(0xD800)), s8));
    EXPECT_FALSE(UTF32ToUTF8(std::u32string(1, char32_t(0x110000)), s8));
    EXPECT_EQ(s8, "keep");

    std::u32string s32 = U"keep";
    EXPECT_FALSE(UTF8ToUTF32("\xE4\xB8", s32));
    EXPECT_FALSE(UTF16ToUTF32(std::u16string(1, char16_t(0xDC00)), s32));
    EXPECT_EQ(s32, U"keep");
    s16 = u"keep";
    EXPECT_FALSE(UTF32ToUTF16(std::u32string(1, char32_t(0x110000)), s16));
    EXPECT_EQ(s16, u"keep");
}

TEST(KvUTFString, KeepsEmbeddedZeros)
{
    std::u32string s32;
    EXPECT_TRUE(UTF8ToUTF32(std::string("a\0b", 3), s32));
    EXPECT_EQ(s32, std::u32string(U"a\0b", 3));
}
