/*
 * Checks how a CTextFragmentStyle gets filled, from inline font codes through getFontName and from
 * text style records through ArxTextStyleToTextFragmentStyle. The font code tests need no
 * database, while the record test takes its db from the EntityTest fixture. Helpers for colour
 * words, file extensions and code page conversion are checked in between.
 */
#include "MTextParseTestSupport.h"

#include "database/text/CMTextContextString.h"
#include "database/text/CMtextParse.h"

#include <gtest/gtest.h>

#include <string>

using namespace KvNewText;

namespace {

// One font code and the style it must leave behind. The defaulted members let a row without
// properties stop after end.
struct FontCase {
    std::wstring code; // the contents from just after the F or f
    bool shx;
    const char* fontFile;
    const char* bigFontFile;
    const char* typeface;
    int end;
    bool bold = false;
    bool italic = false;
    int charset = 0;
    int pitchAndFamily = 0;
    int flags = 0;
};

} // namespace

TEST(MTextFragmentStyle, FontCodesChooseShxOrTypefaceAndReadProperties)
{
    // With shx true the name is a font file and gains .shx unless it ends so. With shx false a
    // comma or a lower-case .shx or .shp ending still selects font files, yet SIMPLEX.SHX is a
    // typeface. The end is the index of the semicolon, 13 for txt.shx,hztxt; or the length if
    // there is none.
    const FontCase cases[] = {
        { L"txt;", true, "txt.shx", "", "", 3 },
        { L"txt.shx,hztxt;", true, "txt.shx", "hztxt.shx", "", 13 },
        { L"romans,bigfont;", false, "romans.shx", "bigfont.shx", "", 14 },
        { L"simplex.shx;", false, "simplex.shx", "", "", 11 },
        { L"ltypeshp.shp;", false, "ltypeshp.shp", "", "", 12 },
        { L"SIMPLEX.SHX;", false, "", "", "SIMPLEX.SHX", 11 },
        { L"a.shp;", true, "a.shp.shx", "", "", 5 },
        { L";", true, ".shx", "", "", 0 },
        { L";", false, "", "", "", 0 },
        { L"Arial|b1|i0|c134|p34;", false, "", "", "Arial", 20, true, false, 134, 34, CTextFragmentStyle::kBold },
        { L"Arial|b1|x0;", false, "", "", "Arial", 11, false, false, 0, 0, CTextFragmentStyle::kBold },
        { L"Arial|b10;", false, "", "", "Arial", 9, false, false, 0, 0, CTextFragmentStyle::kBold },
        { L"Arial|b1", false, "", "", "Arial", 8, true, false, 0, 0, CTextFragmentStyle::kBold },
    };
    for (const FontCase& c : cases) {
        CTextFragmentStyle style;
        // Stale names go in first, so a row expecting an empty name also proves that the old one
        // was cleared.
        style.fontFile = "old.shx";
        style.typeface = "Old";
        style.flags = CTextFragmentStyle::kItalic;
        const int end = getFontName(c.code.c_str(), static_cast<int>(c.code.size()), style, 0, c.shx);
        const std::string label(c.code.begin(), c.code.end());
        EXPECT_EQ(end, c.end) << label;
        EXPECT_EQ(style.fontFile, c.fontFile) << label;
        EXPECT_EQ(style.bigFontFile, c.bigFontFile) << label;
        EXPECT_EQ(style.typeface, c.typeface) << label;
        EXPECT_EQ(style.bold, c.bold) << label;
        EXPECT_EQ(style.italic, c.italic) << label;
        EXPECT_EQ(style.charset, c.charset) << label;
        EXPECT_EQ(style.pitchAndFamily, c.pitchAndFamily) << label;
        // Only a property with a value character touches the flags; the italic bit set before stays
        // unless an "i" property clears it.
        const int expectedFlags = c.code.find(L"|i0") != std::wstring::npos ? c.flags : (c.flags | CTextFragmentStyle::kItalic);
        EXPECT_EQ(style.flags, expectedFlags) << label;
    }
}

TEST(MTextFragmentStyle, LongFontNamesAreCutAfter128Characters)
{
    // The semicolon sits at index 200, so a result of 128 means the length limit ended the scan.
    const std::wstring code = std::wstring(200, L'n') + L";";
    CTextFragmentStyle style;
    EXPECT_EQ(getFontName(code.c_str(), static_cast<int>(code.size()), style, 0, false), 128);
    EXPECT_EQ(style.typeface, std::string(128, 'n'));
    // A name running into the end of the contents stops there.
    EXPECT_EQ(getFontName(L"abc", 2, style, 0, true), 2);
    EXPECT_EQ(style.fontFile, "ab.shx");
}

TEST(MTextFragmentStyle, ColourWordsNamesAndContents)
{
    // A new style holds -1 in trueColor, so that value must pass whole instead of losing its top
    // byte like the next one, where 12 34 56 turns into 56 34 12.
    EXPECT_EQ(invertRgb(-1), -1);
    EXPECT_EQ(invertRgb(0x7F123456), 0x563412);
    EXPECT_EQ(std::wstring(getExName(L"abc.shx")), L".shx");
    EXPECT_EQ(getExName(L"abcd"), nullptr);

    CMTextContextString empty(KvStringA(""), 39);
    EXPECT_EQ(empty.Get(), nullptr);
    CMTextContextString chinese(KvStringA("\xD6\xD0"), 39);
    // Stops the test on null, because building a std::wstring from a null pointer is undefined.
    ASSERT_NE(chinese.Get(), nullptr);
    EXPECT_EQ(std::wstring(chinese.Get()), std::wstring(1, wchar_t(0x4E2D)));
}

TEST(MTextFragmentStyle, StylesCopyWhole)
{
    CTextFragmentStyle style;
    EXPECT_EQ(style.trueColor, -1);
    EXPECT_EQ(style.widthFactor, 0.0);
    EXPECT_EQ(style.lineSpaceRatio, 1.6666666666666667);
    EXPECT_EQ(style.codePage, 39);
    style.fontFile = "a.shx";
    style.unnamedDouble2 = 7;
    CTextFragmentStyle copy = style;
    // Changing the source after the copy shows that the two share no string storage.
    style.fontFile += "x";
    EXPECT_EQ(copy.fontFile, "a.shx");
    EXPECT_EQ(copy.unnamedDouble2, 7);
}

using MTextTextStyle = EntityTest;

TEST_F(MTextTextStyle, TextStyleRecordsSetTheFormat)
{
    CTextFragmentStyle style;
    style.height = 9;
    EXPECT_FALSE(CMtextParse::ArxTextStyleToTextFragmentStyle(db->clayer(), style));
    EXPECT_FALSE(CMtextParse::ArxTextStyleToTextFragmentStyle(TbDbObjectId(), style));
    // Both failed calls must leave the style alone: it still equals a fresh one apart from the
    // height of 9.
    CTextFragmentStyle expected {};
    expected.height = 9;
    EXPECT_EQ(style, expected);

    const TbDbObjectId id = mtexttest::addTextStyle(*db, "Upright", "isocp.shx", "gbcbig.shx", "Arial", 0.8, 0.2, 0.0, true);
    ASSERT_TRUE(CMtextParse::ArxTextStyleToTextFragmentStyle(id, style));
    EXPECT_EQ(style.vertical, 1);
    EXPECT_DOUBLE_EQ(style.widthFactor, 0.8);
    EXPECT_DOUBLE_EQ(style.obliqueAngle, 0.2);
    // The earlier 9 is overwritten even though the new height is zero.
    EXPECT_EQ(style.height, 0.0);
    EXPECT_EQ(style.fontFile, "isocp.shx");
    EXPECT_EQ(style.bigFontFile, "gbcbig.shx");
    EXPECT_EQ(style.typeface, "Arial");
}
