#include "conversion/KvOdString.h"

#include "kit/runtime/OdString.h"

#include <gtest/gtest.h>

#include <string>

// Narrow text of kit text in the scoped code page: ASCII stays as it is whatever the code page,
// other characters take the code page's bytes or, when it lacks them, a \U+XXXX escape, also when
// ASCII comes before or after them.
TEST(KvOdStringTest, NarrowsInTheCurrentCodePage)
{
    struct Case {
        OdCodePageId codePage;
        const wchar_t* text;
        std::string narrow;
    };
    const Case cases[] = {
        { CP_ANSI_1252, L"", "" },
        { CP_ANSI_1252, L"Line 12 {\\P}~", "Line 12 {\\P}~" },
        { CP_ANSI_936, L"txt.shx", "txt.shx" },
        { CP_UTF_8, L"A-1", "A-1" },
        { CP_ANSI_1252, L"caf\u00e9", "caf\xe9" },
        { CP_ANSI_1252, L"\u00e9t\u00e9", "\xe9t\xe9" },
        { CP_ANSI_936, L"a\u4e2db", "a\xd6\xd0" "b" },
        { CP_ANSI_1252, L"a\u4e2d", "a\\U+4E2D" },
        { CP_UTF_8, L"x\u00e9", "x\xc3\xa9" },
    };
    for (const Case& c : cases) {
        KvOdStringCodePageScope scope(c.codePage);
        EXPECT_EQ(std::string(KvOdString(OdString(c.text))), c.narrow) << int(c.codePage);
    }
}
