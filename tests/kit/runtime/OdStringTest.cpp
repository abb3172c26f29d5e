#include "kit/runtime/OdString.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdCharMapper.h"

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
    OdString bad("a\xFF"
                 "b",
        CP_UTF_8);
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

TEST(OdString, CodePagesRoundTripThroughTheConverterTables)
{
    struct Case {
        OdCodePageId codePage;
        std::wstring wide;
        std::string narrow;
    };
    const Case cases[] = {
        { CP_ANSI_1252, L"caf\u00E9", "caf\xE9" },
        { CP_ANSI_1252, L"\u20AC", "\x80" },
        { CP_ANSI_936, L"\u4E2D\u6587", "\xD6\xD0\xCE\xC4" },
        { CP_GB2312, L"\u4E2D", "\xD6\xD0" }, // uses the table of ANSI_936
        { CP_UTF_8, L"\u4E2D\u00E9", "\xE4\xB8\xAD\xC3\xA9" },
        // Units a code page cannot hold travel as "\U+XXXX" escapes and come back whole.
        { CP_ANSI_1252, L"\u4E2D", "\\U+4E2D" },
        { CP_ANSI_1252, L"x\U0001F600", "x\\U+D83D\\U+DE00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.codePage));
        const OdString wide(c.wide);
        EXPECT_EQ(OdAnsiString(wide, c.codePage).str(), c.narrow);
        const OdString back(c.narrow.c_str(), c.codePage);
        if (c.wide.back() == L'\U0001F600')
            EXPECT_EQ(back, OdString(L"x\xD83D\xDE00"));
        else
            EXPECT_EQ(back, wide);
    }
}

TEST(OdString, UnmappableBytesComeBackAsTheConverterEscapes)
{
    // A lead byte with a trail that ANSI_936 does not map becomes "\M+5XXXX"; a byte that maps to
    // nothing (a lead byte without its trail, 0x81 in ANSI_1252) becomes a unit of its own value,
    // which no table holds on the way back: "\U+00XX". Once escaped, the text is stable.
    struct Case {
        OdCodePageId codePage;
        std::string bytes;
        std::string escaped;
    };
    const Case cases[] = {
        { CP_ANSI_936, "\x81\x20z", "\\M+58120z" },
        { CP_ANSI_936, "ab\x81", "ab\\U+0081" },
        { CP_ANSI_1252, "\x81\x8D", "\\U+0081\\U+008D" },
    };
    for (const Case& c : cases) {
        const OdString wide(c.bytes.c_str(), c.codePage);
        const std::string once = OdAnsiString(wide, c.codePage).str();
        EXPECT_EQ(once, c.escaped);
        EXPECT_EQ(OdString(once.c_str(), c.codePage), wide);
    }
}
