#include "database/text/KvShxFilesManage.h"
#include "database/text/KvTextIterator.h"
#include "tests/database/text/ShxTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using KvNewText::KvTextIterator;

namespace {

// The fixture fonts: a shapes 1.0 font, a unifont without 8709 and one with it, and a big font.
struct Fonts {
    OpenedShxFont shapes = openShxFont(ShxFixtures::ShapeFont('0'), "shapes.shx");
    OpenedShxFont unifont = openShxFont(ShxFixtures::Unifont(), "uni.shx");
    OpenedShxFont unifontDiameter = openShxFont(
        KvShxWriter::Unifont(KvShxWriter::FontInfo("uni", 10, 2, 0), { { 8709, KvShxWriter::Definition("", { 0x14, 0 }) } }),
        "unid.shx");
    OpenedShxFont big = openShxFont(ShxFixtures::BigFont(), "big.shx");
};

Fonts& fonts()
{
    static Fonts f;
    return f;
}

} // namespace

TEST(TextIterator, DecodesCodesAsEachFontNumbersThem)
{
    Fonts& f = fonts();
    ASSERT_TRUE(f.shapes.opened && f.unifont.opened && f.unifontDiameter.opened && f.big.opened);
    KvShxFile* shapes = f.shapes.font.get();
    KvShxFile* uni = f.unifont.font.get();
    struct Case {
        const wchar_t* text;
        KvShxFile* textFont;
        KvShxFile* bigFont;
        int expected;
    };
    const Case cases[] = {
        { L"%%d", shapes, nullptr, 127 },
        { L"%%d", uni, nullptr, 176 },
        { L"%%d", nullptr, nullptr, 256 },
        { L"%%p", shapes, nullptr, 128 },
        { L"%%c", uni, nullptr, 216 },
        { L"%%c", f.unifontDiameter.font.get(), nullptr, 8709 },
        { L"%%c", shapes, nullptr, 258 }, // the shapes fixture has no 129
        { L"%%065", shapes, nullptr, 65 },
        { L"%%256", shapes, nullptr, 127 },
        { L"%%256", uni, nullptr, 256 },
        { L"%%%", shapes, nullptr, 37 },
        { L"%%z", shapes, nullptr, 'z' },
        { L"%%zq", shapes, f.big.font.get(), 'q' },
        { L"\\U+12G4", shapes, nullptr, '\\' },
        { L"\\U+0041", nullptr, nullptr, 'A' },
        { L"\\U+00B0", shapes, nullptr, 127 },
        { L"%5", nullptr, nullptr, '%' },
    };
    for (const Case& c : cases) {
        KvTextIterator it(c.text, c.textFont, c.bigFont, 0);
        EXPECT_EQ(it.nextChar(), c.expected) << testing::PrintToString(std::wstring(c.text));
    }

    // Toggles: the character after them carries the flag; a toggle at the end gives the end.
    KvTextIterator underlined(L"%%uA", shapes, nullptr, 0);
    EXPECT_EQ(underlined.nextChar(), 'A');
    EXPECT_TRUE(underlined.underline);
    EXPECT_TRUE(underlined.atEnd);
    KvTextIterator trailing(L"%%u", shapes, nullptr, 0);
    EXPECT_EQ(trailing.nextChar(), 0);
    EXPECT_TRUE(trailing.atEnd);
    EXPECT_TRUE(trailing.underline);

    // A length stops the walk early; reset rewinds it.
    KvTextIterator cut(L"abcdef", nullptr, nullptr, 0);
    cut.length = 3;
    std::wstring read;
    for (int code = cut.nextChar(); code != 0; code = cut.nextChar())
        read += wchar_t(code);
    EXPECT_EQ(read, L"abc");
    cut.reset();
    EXPECT_EQ(cut.nextChar(), 'a');
}

TEST(TextIterator, SpecialSymbolCharacters)
{
    KvShxFile* shapes = fonts().shapes.font.get();
    struct Case {
        wchar_t c;
        int expected;
    };
    const Case cases[] = { { 63740, KvNewText::diameter_symbol(shapes) }, { 216, KvNewText::diameter_symbol(shapes) },
        { 63741, 128 }, { 177, 128 }, { 63742, 127 }, { 176, 127 }, { 58672, 130 }, { 58673, 131 }, { 58674, 132 } };
    for (const Case& c : cases) {
        bool special = false;
        EXPECT_EQ(KvTextIterator::checkSpecialSymbol(shapes, c.c, special), c.expected) << int(c.c);
        EXPECT_TRUE(special);
    }
    bool special = true;
    EXPECT_EQ(KvTextIterator::checkSpecialSymbol(shapes, L'A', special), 'A');
    EXPECT_FALSE(special);
    // A unifont that has the diameter sign keeps it.
    EXPECT_EQ(KvTextIterator::checkSpecialSymbol(fonts().unifontDiameter.font.get(), 8709, special), 8709);
}

TEST(TextIterator, DigitsAreReadUpToTheirCount)
{
    KvTextIterator it(L"12a", nullptr, nullptr, 0);
    EXPECT_EQ(it.countDigits(), 2);
    EXPECT_EQ(it.appendDigits(3, false), 12);
    EXPECT_EQ(*it.cursor, L'a');
    KvTextIterator hex(L"fF1g", nullptr, nullptr, 0);
    EXPECT_EQ(hex.appendDigits(4, true), 0xFF1);
}

TEST(TextIterator, ManyTogglesInARowReadInConstantStack)
{
    std::wstring text;
    for (int i = 0; i < 100000; ++i)
        text += L"%%o";
    text += L"A";
    for (KvShxFile* font : { static_cast<KvShxFile*>(nullptr), fonts().shapes.font.get() }) {
        KvTextIterator it(text, font, nullptr, 0);
        EXPECT_EQ(it.nextChar(), 'A');
        EXPECT_FALSE(it.overline);
        EXPECT_EQ(it.nextChar(), 0);
    }
    // Unknown codes dropped with a big font, as many.
    std::wstring unknown;
    for (int i = 0; i < 100000; ++i)
        unknown += L"%%z";
    KvTextIterator it(unknown + L"B", fonts().shapes.font.get(), fonts().big.font.get(), 0);
    EXPECT_EQ(it.nextChar(), 'B');
}
