#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdCharMapper.h"
#include "kit/runtime/OdString.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(OdString, BuildsComparesAndEdits)
{
    OdString s(L"Layer");
    EXPECT_EQ(s.getLength(), 5);
    EXPECT_FALSE(s.isEmpty());
    EXPECT_TRUE(OdString().isEmpty());
    EXPECT_TRUE(OdString(static_cast<const char*>(nullptr)).isEmpty());
    EXPECT_TRUE(s == L"Layer");
    EXPECT_TRUE(s == "Layer");
    EXPECT_TRUE(s != L"layer");
    EXPECT_EQ(s.iCompare(L"LAYER"), 0);
    EXPECT_LT(OdString(L"A").compare(L"B"), 0);
    EXPECT_TRUE(OdString(L"A") < OdString(L"B"));

    OdString t = s + L"_" + OdString(L"0");
    EXPECT_EQ(t, OdString(L"Layer_0"));
    EXPECT_EQ(t.find(L'_'), 5);
    EXPECT_EQ(t.find(L"er"), 3);
    EXPECT_EQ(t.find(L'x'), -1);
    EXPECT_EQ(t.left(2), OdString(L"La"));
    EXPECT_EQ(t.right(1), OdString(L"0"));
    EXPECT_EQ(t.mid(1, 3), OdString(L"aye"));
    EXPECT_EQ(t.mid(99), OdString());
    EXPECT_EQ(OdString(L"a\\b\\c").reverseFind(L'\\'), 3);
    EXPECT_EQ(OdString(L"abc").makeUpper(), OdString(L"ABC"));
    OdString r(L"x.y.z");
    EXPECT_EQ(r.replace(L".", L"::"), 2);
    EXPECT_EQ(r, OdString(L"x::y::z"));
    EXPECT_EQ(OdString(L"  pad \t").trimLeft().trimRight(), OdString(L"pad"));
    EXPECT_EQ(OdString(L"abc").getAt(5), 0);
    EXPECT_THROW(OdString(L"abc").setAt(3, L'x'), std::out_of_range);
}

TEST(OdString, Utf8RoundTripsWithoutSystemServices)
{
    // Without system services the system code page is UTF-8.
    const char* utf8 = "\xE4\xB8\xAD\xC3\xA9\xF0\x9F\x98\x80"; // U+4E2D U+00E9 U+1F600
    OdString s(utf8);
    ASSERT_EQ(s.getLength(), 4);
    EXPECT_EQ(s.getAt(0), 0x4E2D);
    EXPECT_EQ(s.getAt(1), 0xE9);
    EXPECT_EQ(s.getAt(2), 0xD83D);
    EXPECT_EQ(s.getAt(3), 0xDE00);
    EXPECT_STREQ(static_cast<const char*>(s), utf8);
    EXPECT_EQ(OdAnsiString(s, CP_UTF_8).str(), std::string(utf8));
    EXPECT_EQ(OdString(OdAnsiString(utf8, CP_UTF_8)), s);

    // A malformed byte becomes a unit of its own value and never stops the conversion.
    OdString bad("a\xFF" "b", CP_UTF_8);
    ASSERT_EQ(bad.getLength(), 3);
    EXPECT_EQ(bad.getAt(1), 0xFF);
}

TEST(OdCharMapper, Utf8OfWideUnits)
{
    const OdChar units[] = { L'A', 0xE9, 0xD83D, 0xDE00, 0xDE00, 0x1F600, 0 };
    OdAnsiCharArray utf8;
    OdCharMapper::unicodeToUtf8(units, -1, utf8);
    const std::string text(utf8.data(), utf8.size());
    // A pair is joined, a lone low surrogate keeps its three-byte form, a 32-bit unit is encoded whole.
    EXPECT_EQ(text, std::string("A\xC3\xA9\xF0\x9F\x98\x80\xED\xB8\x80\xF0\x9F\x98\x80"));

    OdCharArray back;
    EXPECT_TRUE(OdCharMapper::utf8ToUnicode(text.c_str(), static_cast<int>(text.size()), back));
    ASSERT_EQ(back.size(), 7u);
    EXPECT_EQ(back[4], 0xDE00);
    OdCharArray truncated;
    EXPECT_FALSE(OdCharMapper::utf8ToUnicode("\xE4\xB8", 2, truncated));
    ASSERT_EQ(truncated.size(), 2u);
    EXPECT_EQ(truncated[0], 0xE4);
}
