#include "kit/dxf/OdDxfTextDecoder.h"

#include "foundation/KvIconv.h"

#include <gtest/gtest.h>

namespace {

class OdDxfTextDecoderTest : public testing::Test {
protected:
    void SetUp() override
    {
        KvIconv::destroyInstance();
        ASSERT_TRUE(KvIconv::Instance()->init(KvIconv::dataFilePath())) << KvIconv::dataFilePath();
    }
    void TearDown() override { KvIconv::destroyInstance(); }
};

} // namespace

TEST_F(OdDxfTextDecoderTest, DecodesCodePagesEscapesAndCarets)
{
    const struct {
        bool utf8;
        int codePage;
        bool caret;
        std::string raw;
        std::wstring text;
    } cases[] = {
        { false, 30, true, "plain text", L"plain text" },
        { false, 30, true, "caf\xE9", L"caf\u00E9" },
        { false, 30, true, "a\\U+00E9b\\U+4E2D", L"a\u00E9b\u4E2D" },
        { false, 30, true, "\\M+182A0", L"\u3042" }, // a double-byte code of code page 932
        { false, 30, true, "x\\U+12", L"x\\U+12" }, // a cut escape stays as it is
        { false, 30, true, "line^Jnext^Iend", L"line\nnext\tend" },
        { false, 30, true, "\\S1^ 2;", L"\\S1^2;" }, // "^ " is the caret itself
        { false, 30, true, "^a^", L"^a^" }, // no control character behind these
        { false, 30, false, "^J", L"^J" }, // binary files hold control characters as they are
        { false, 39, true, "\xD6\xD0", L"\u4E2D" },
        // A trail byte equal to the caret or the backslash belongs to its character.
        { false, 39, true, "\x81\x5E" "J", L"\u4E5BJ" },
        { false, 39, true, "\x81\x5C" "U+0041", L"\u4E57U+0041" },
        { true, 30, true, "caf\xC3\xA9 \xE4\xB8\xAD", L"caf\u00E9 \u4E2D" },
        { true, 30, true, "\xF0\x9F\x98\x80", L"\xD83D\xDE00" }, // beyond the first plane: a surrogate pair
        { true, 30, true, "bad \xFF", L"bad \u00FF" }, // a stray byte keeps its value
        { false, 45, true, "\xC3\xA9", L"\u00E9" }, // a drawing declaring UTF-8 as its code page
        { false, 30, true, "", L"" },
        { false, 30, true, std::string("a\0b", 3), L"a" }, // text ends at a zero byte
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
