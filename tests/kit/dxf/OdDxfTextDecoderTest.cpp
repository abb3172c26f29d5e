#include "kit/dxf/OdDxfTextDecoder.h"

#include <gtest/gtest.h>

TEST(OdDxfTextDecoder, DecodesCodePagesEscapesAndCarets)
{
    const struct {
        bool utf8;
        OdCodePageId codePage;
        bool caret;
        std::string raw;
        std::wstring text;
    } cases[] = {
        { false, CP_ANSI_1252, true, "plain text", L"plain text" },
        { false, CP_ANSI_1252, true, "caf\xE9", L"caf\u00E9" },
        { false, CP_ANSI_1252, true, "a\\U+00E9b\\U+4E2D", L"a\u00E9b\u4E2D" },
        { false, CP_ANSI_1252, true, "\\M+182A0", L"\u3042" }, // a double-byte code of code page 932
        { false, CP_ANSI_1252, true, "x\\U+12", L"x\\U+12" }, // a cut escape stays as it is
        { false, CP_ANSI_1252, true, "line^Jnext^Iend", L"line\nnext\tend" },
        { false, CP_ANSI_1252, true, "\\S1^ 2;", L"\\S1^2;" }, // "^ " is the caret itself
        { false, CP_ANSI_1252, true, "^a^@^", L"^a^@^" }, // no control character behind these
        { false, CP_ANSI_1252, false, "^J", L"^J" }, // binary files hold control characters as they are
        { false, CP_ANSI_936, true, "\xD6\xD0", L"\u4E2D" },
        // A trail byte equal to the caret or the backslash belongs to its character.
        { false, CP_ANSI_936, true,
            "\x81\x5E"
            "J",
            L"\u4E5BJ" },
        { false, CP_ANSI_936, true,
            "\x81\x5C"
            "U+0041",
            L"\u4E57U+0041" },
        { true, CP_ANSI_1252, true, "caf\xC3\xA9 \xE4\xB8\xAD", L"caf\u00E9 \u4E2D" },
        // Beyond the first plane: a surrogate pair.
        { true, CP_ANSI_1252, true, "\xF0\x9F\x98\x80", L"\xD83D\xDE00" },
        { true, CP_ANSI_1252, true, "bad \xFF", L"bad \u00FF" }, // a stray byte keeps its value
        { false, CP_UTF_8, true, "\xC3\xA9", L"\u00E9" }, // a drawing declaring UTF-8 as its code page
        // Longer texts are looked at eight bytes at a time: what counts is found in any byte of a word.
        { false, CP_ANSI_1252, true, "abcdefghijklmnop", L"abcdefghijklmnop" },
        { false, CP_ANSI_1252, true, "0123456789^Jabcdef", L"0123456789\nabcdef" },
        { false, CP_ANSI_1252, true,
            "abcdefg\xE9"
            " and more",
            L"abcdefg\u00E9 and more" },
        { false, CP_ANSI_1252, true, "abcdefghij\\U+00E9klmnop", L"abcdefghij\u00E9klmnop" },
        { false, CP_ANSI_1252, true, "", L"" },
        { false, CP_ANSI_1252, true, std::string("a\0b", 3), L"a" }, // text ends at a zero byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        OdDxfTextDecoder d;
        d.setUtf8(c.utf8);
        d.setCodePage(c.codePage);
        d.setCaretEscapes(c.caret);
        EXPECT_EQ(d.decode(c.raw), c.text);
    }
}
