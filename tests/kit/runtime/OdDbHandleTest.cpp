/*
 * Turns handles into hexadecimal text and back, and checks that they compare and count as 64-bit
 * numbers.
 */
#include "kit/runtime/OdDbHandle.h"

#include <gtest/gtest.h>

TEST(OdDbHandle, HexTextBothWays)
{
    struct Case {
        const wchar_t* text;
        OdUInt64 value;
        const wchar_t* ascii;
    };
    // Text comes back in upper case without leading zeros, so "00000A" gives "A". A value too
    // large for 64 bits becomes 0 instead of being cut short.
    const Case cases[] = {
        { L"0", 0, L"0" },
        { L"1F", 0x1F, L"1F" },
        { L"1f", 0x1F, L"1F" },
        { L"00000A", 0xA, L"A" },
        { L"FFFFFFFFFFFFFFFF", 0xFFFFFFFFFFFFFFFFull, L"FFFFFFFFFFFFFFFF" },
        { L"00FFFFFFFFFFFFF0", 0x00FFFFFFFFFFFFF0ull, L"FFFFFFFFFFFFF0" },
        // Not a handle: the null handle.
        { L"", 0, L"0" },
        { L"12G", 0, L"0" },
        { L"-1", 0, L"0" },
        { L"1FFFFFFFFFFFFFFFF", 0, L"0" },
    };
    for (const Case& c : cases) {
        OdDbHandle h;
        h = OdString(c.text);
        EXPECT_EQ(h.value(), c.value) << OdString(c.text).c_str();
        EXPECT_EQ(h.ascii(), OdString(c.ascii));
        EXPECT_EQ(OdDbHandle(c.text), h);
    }
    EXPECT_EQ(OdDbHandle("2a").value(), 0x2Au);
}

TEST(OdDbHandle, OrderAndArithmetic)
{
    OdDbHandle h(0xC);
    EXPECT_TRUE(OdDbHandle().isNull());
    EXPECT_FALSE(h.isNull());
    EXPECT_LT(h, OdDbHandle(0xD));
    // The sum leaves h at C, which is why the increment below gives D.
    EXPECT_EQ(OdDbHandle(h + 1).value(), 0xDu);
    ++h;
    EXPECT_EQ(h.ascii(), OdString(L"D"));
}
