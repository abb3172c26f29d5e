// The characters of a text as the page draws them: control codes replaced, UTF-16 joined, and the
// texts without control codes (taken without the control-code pass) alike to the ones with.
#include "kit/db/OdDbTextDrawing.h"
#include "kit/render/OdRenderText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct PlainCase {
    std::wstring text;
    bool raw;
    std::u32string expected;
    bool underlined;
    bool overlined;
};

std::u32string plain(const std::wstring& text, bool raw, bool& underlined, bool& overlined)
{
    underlined = false;
    overlined = false;
    return odRenderPlainText(text.c_str(), static_cast<int>(text.size()), raw, underlined, overlined);
}

// The characters through the control-code pass over the text's UTF-8 form.
std::u32string throughRuns(const std::wstring& text)
{
    std::string utf8;
    for (char32_t c : odRenderCodePoints(text.c_str(), static_cast<int>(text.size())))
        odRenderAppendUtf8(utf8, c);
    std::u32string out;
    for (const OdDbTextDrawing::Run& run : OdDbTextDrawing::runs(OdString(utf8.c_str(), CP_UTF_8)))
        out += odRenderCodePoints(run.text.c_str(), run.text.getLength());
    return out;
}

TEST(OdRenderPlainText, ReplacesControlCodesAndKeepsPlainTexts)
{
    const std::vector<PlainCase> cases {
        { L"plain text", false, U"plain text", false, false },
        { L"", false, U"", false, false },
        { L"50%", false, U"50%", false, false },
        { L"%%d%%p%%c", false, U"\u00B0\u00B1\u2205", false, false },
        { L"100%%%", false, U"100%", false, false },
        { L"a%%065b", false, U"aAb", false, false },
        { L"%%uunder%%u", false, U"under", true, false },
        { L"%%oover", false, U"over", false, true },
        { L"%%d", true, U"%%d", false, false },
        // A surrogate pair is one character; a lone surrogate has no UTF-8 form.
        { std::wstring { L'x', wchar_t(0xD83D), wchar_t(0xDE00) }, false, U"x\U0001F600", false, false },
        { std::wstring { L'x', wchar_t(0xD83D), L'y' }, false, U"x\uFFFDy", false, false },
        { std::wstring { L'x', wchar_t(0xD83D), L'y' }, true, std::u32string { U'x', 0xD83D, U'y' }, false, false },
        // A NUL ends the text drawn, with or without control codes.
        { std::wstring { L'a', L'\0', L'b' }, false, U"a", false, false },
        { std::wstring { L'%', L'%', L'd', L'\0', L'b' }, false, U"\u00B0", false, false },
        { L"\u4E2D\u6587 \u00C4", false, U"\u4E2D\u6587 \u00C4", false, false },
    };
    for (const PlainCase& c : cases) {
        bool underlined = false;
        bool overlined = false;
        EXPECT_EQ(plain(c.text, c.raw, underlined, overlined), c.expected) << c.text.size();
        EXPECT_EQ(underlined, c.underlined) << c.text.size();
        EXPECT_EQ(overlined, c.overlined) << c.text.size();
    }
}

TEST(OdRenderPlainText, EveryCharacterComesOutAsThroughTheControlCodePass)
{
    // Each UTF-16 unit between two letters, alone and before a control code.
    for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
        for (const wchar_t* tail : { L"", L"%%d" }) {
            std::wstring text { L'a', static_cast<wchar_t>(unit), L'b' };
            text += tail;
            bool underlined = false;
            bool overlined = false;
            ASSERT_EQ(plain(text, false, underlined, overlined), throughRuns(text)) << std::hex << unit;
        }
    }
}

} // namespace

namespace {

TEST(OdRenderCodePoints, JoinsSurrogatePairsOfCountedAndEndedTexts)
{
    const wchar_t pair[] = { L'a', wchar_t(0xD83D), wchar_t(0xDE00), L'b', 0 };
    const wchar_t lone[] = { L'a', wchar_t(0xD83D), 0 };
    const wchar_t wide[] = { L'a', wchar_t(0x1F600), L'b', 0 };
    EXPECT_EQ(odRenderCodePoints(pair, -1), U"a\U0001F600b");
    EXPECT_EQ(odRenderCodePoints(pair, 4), U"a\U0001F600b");
    // A pair cut by the count is a lone surrogate.
    EXPECT_EQ(odRenderCodePoints(pair, 2), (std::u32string { U'a', 0xD83D }));
    EXPECT_EQ(odRenderCodePoints(lone, -1), (std::u32string { U'a', 0xD83D }));
    // Units are 16 bits wide.
    EXPECT_EQ(odRenderCodePoints(wide, -1), (std::u32string { U'a', 0xF600, U'b' }));
    EXPECT_EQ(odRenderCodePoints(pair, 0), U"");
    EXPECT_EQ(odRenderCodePoints(nullptr, 3), U"");
}

} // namespace
