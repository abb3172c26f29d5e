/*
 * Pins how text is classified as a number. One table fixes the bit set that GetStrType returns,
 * and the second test fixes the yes-or-no answers of the predicates and of CheckStrType. A
 * predicate is not simply one bit: the empty text carries 0x02 like a number does, yet IsNum
 * refuses it.
 */
#include "foundation/KvStringType.h"

#include <gtest/gtest.h>

TEST(KvStringType, BitSetOfTexts)
{
    // In these rows 0x01 marks a non-empty text, 0x02 is missing from malformed numbers, 0x04 is
    // missing from zeros such as "0.0", 0x08 is missing where there is exactly one minus, and 0x10
    // comes with a point or a misplaced minus. So "12" is 1+2+4+8 = 0x0F and "-1.5" is 1+2+4+16 =
    // 0x17.
    const struct {
        const char* text;
        int type;
    } cases[] = {
        { "", 0x0A }, { "   ", 0x0B }, { "0", 0x0B }, { "12", 0x0F }, { "1.5", 0x1F }, { "0.0", 0x1B }, { "-12", 0x07 },
        { "-0", 0x07 }, { "-", 0x07 }, { ".", 0x1B }, { "-1.5", 0x17 }, { " 7 ", 0x0F }, { "-1.2.3", 0x15 },
        { "1-2", 0x15 }, { "--1", 0x1D }, { "1.2.3", 0x1D }, { "+5", 0x0D }, { "1e5", 0x0D }, { "1 2", 0x0D },
        { "abc", 0x09 }, { "4294967296", 0x0F }, // the whole value counts, not its low 32 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvStringType::GetStrType(c.text), c.type) << '"' << c.text << '"';
}

TEST(KvStringType, PredicatesAndKinds)
{
    for (const char* notNumber : { "", "+5", "1e5", "1.2.3", "1-2", "--1", "1 2", "abc" })
        EXPECT_FALSE(KvStringType::IsNum(notNumber)) << notNumber;
    for (const char* number : { "   ", "0", "12", "1.5", "-12", "-", ".", " 3.25 " })
        EXPECT_TRUE(KvStringType::IsNum(number)) << number;

    EXPECT_TRUE(KvStringType::IsZero("0"));
    EXPECT_TRUE(KvStringType::IsZero("0.0"));
    // The minus makes "-0" count as non-zero: its set 0x07 contains 0x04.
    EXPECT_FALSE(KvStringType::IsZero("-0"));
    EXPECT_TRUE(KvStringType::IsPlusNum("1.5"));
    EXPECT_FALSE(KvStringType::IsPlusNum("-1.5"));
    EXPECT_TRUE(KvStringType::IsInt("-12"));
    EXPECT_FALSE(KvStringType::IsInt("1.5"));
    EXPECT_TRUE(KvStringType::IsPlusInt("12"));
    EXPECT_FALSE(KvStringType::IsPlusInt("0"));

    // kind -> expected answers for "", "0", "12", "1.5", "0.0", "-12"
    const char* texts[] = { "", "0", "12", "1.5", "0.0", "-12" };
    // The row index is the kind and the columns follow texts. "0.0" fails kind 4 because a point
    // rules out an integer even when the fraction is zero.
    const bool expected[][6] = {
        { false, true, true, true, true, true }, // 0 not empty
        { false, true, true, true, true, true }, // 1 number
        { false, true, false, false, true, false }, // 2 zero
        { false, false, true, true, false, false }, // 3 above zero
        { false, true, true, false, false, true }, // 4 integer
        { false, false, true, false, false, false }, // 5 integer above zero
        { false, true, true, false, false, false }, // 6 integer not negative
    };
    for (int kind = 0; kind < 7; ++kind)
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(KvStringType::CheckStrType(texts[i], kind), expected[kind][i]) << kind << " " << texts[i];
    // Kinds just outside 0 to 6 answer false whatever the text is.
    for (const char* text : texts) {
        EXPECT_FALSE(KvStringType::CheckStrType(text, 7));
        EXPECT_FALSE(KvStringType::CheckStrType(text, -1));
    }
}
