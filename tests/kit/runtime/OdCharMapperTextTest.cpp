#include "kit/runtime/OdCharMapper.h"

#include <gtest/gtest.h>

#include <string>

// Narrow text of wide text in each code page: ASCII is its own bytes, up to the first nul where the
// code-page converter ends a text (UTF-8 keeps every unit); text with other characters goes through
// the converter, unknown characters as escapes.
TEST(OdCharMapperText, WideTextNarrowsInEveryCodePage)
{
    const struct {
        OdCodePageId codePage;
        std::wstring text;
        std::string bytes;
    } cases[] = {
        { CP_ANSI_1252, L"plain text 0-9 ~\\{}", "plain text 0-9 ~\\{}" },
        { CP_ANSI_936, L"plain text 0-9 ~\\{}", "plain text 0-9 ~\\{}" },
        { CP_ANSI_932, L"a\\b\x7f", "a\\b\x7f" },
        { CP_UTF_8, L"plain", "plain" },
        { CP_ANSI_1252, std::wstring(L"ab\0cd", 5), "ab" },
        { CP_ANSI_936, std::wstring(L"ab\0\x00e9", 4), "ab" },
        { CP_UTF_8, std::wstring(L"ab\0cd", 5), std::string("ab\0cd", 5) },
        { CP_ANSI_1252, L"caf\x00e9", "caf\xe9" },
        { CP_ANSI_1252, std::wstring(L"\x00e9\0b", 3), "\xe9" },
        { CP_ANSI_936, L"a\x4e2d", "a\xd6\xd0" },
        { CP_ANSI_1252, L"a\x4e2d", "a\\U+4E2D" },
        { CP_UTF_8, L"caf\x00e9", "caf\xc3\xa9" },
        { CP_ANSI_1252, L"", "" },
    };
    for (const auto& c : cases) {
        std::string out = "old";
        OdCharMapper::wideToMultiByte(c.codePage, c.text.c_str(), static_cast<int>(c.text.size()), out);
        EXPECT_EQ(out, c.bytes) << c.codePage << ' ' << c.text.size();
    }
    // A negative length reads to the terminating nul.
    std::string out;
    OdCharMapper::wideToMultiByte(CP_ANSI_1252, L"terminated", -1, out);
    EXPECT_EQ(out, "terminated");
}
