/*
 * Checks how KvStringA cuts and formats text and how it orders as a map key, with fresh strings in
 * each test.
 */
#include "foundation/KvStringA.h"

#include <gtest/gtest.h>

#include <map>

TEST(KvStringA, LeftRightMidClampTheirArguments)
{
    const KvStringA abc("abc");
    // A negative count gives the whole text in Left but an empty one in Right.
    EXPECT_EQ(abc.Left(-1), "abc");
    EXPECT_EQ(abc.Left(0), "");
    EXPECT_EQ(abc.Left(5), "abc");
    EXPECT_EQ(abc.Right(0), "");
    EXPECT_EQ(abc.Right(-2), "");
    EXPECT_EQ(abc.Right(2), "bc");
    EXPECT_EQ(abc.Right(9), "abc");
    const KvStringA abcd("abcd");
    EXPECT_EQ(abcd.Mid(1, -1), "bcd");
    EXPECT_EQ(abcd.Mid(-3, 2), "ab");
    EXPECT_EQ(abcd.Mid(4, 1), "");
    EXPECT_EQ(abcd.Mid(2, 10), "cd");
}

TEST(KvStringA, FormatKeepsLongTextsAndMayReadItsOwnText)
{
    KvStringA s;
    s.Format("%s", std::string(100000, 'q').c_str());
    EXPECT_EQ(s.size(), 100000u);
    KvStringA x("x");
    // The argument points into x itself, so the old text must stay readable until the result is
    // built.
    x.Format("%s!", x.c_str());
    EXPECT_EQ(x, "x!");
    x.Format(nullptr);
    EXPECT_TRUE(x.empty());
    x.Format("a%cb", 0);
    EXPECT_EQ(x, "a");
}

TEST(KvStringA, OrdersBytewiseAsMapKey)
{
    std::map<KvStringA, int> m{{KvStringA("b"), 2}, {KvStringA("ab"), 1}, {KvStringA("a"), 0}};
    int expected = 0;
    for (const auto& [key, value] : m)
        EXPECT_EQ(value, expected++) << key;
    // 0x80 sorts after 0x7f when bytes compare as unsigned; as a signed char it would be -128 and
    // come first.
    EXPECT_LT(KvStringA("\x7f"), KvStringA("\x80"));
}
