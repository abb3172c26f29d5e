/*
 * Pins printf-style formatting and two hex notations: bare digit pairs (stringToHex, hexToString)
 * and percent escapes (strToHex, hexToStr). The decoders are tested on malformed input first, then
 * each encoder is fed into its decoder to show that the bytes survive.
 */
#include "foundation/KvStringUtils.h"

#include <gtest/gtest.h>

TEST(KvStringUtils, FormatMeasuresFirstAndStopsAtAZero)
{
    EXPECT_EQ(KvStringUtils::Format("KvFileOpt::readFile read.Do error,code:%d", 7),
        "KvFileOpt::readFile read.Do error,code:7");
    EXPECT_EQ(KvStringUtils::Format("%s", std::string(100000, 'z').c_str()).size(), 100000u);
    EXPECT_EQ(KvStringUtils::Format("a%cb", 0), "a");
    EXPECT_EQ(KvStringUtils::Format(nullptr), "");
    EXPECT_EQ(KvStringUtils::Format("%s", ""), "");
}

TEST(KvStringUtils, HexToStringReadsPairsLikeStrtoul)
{
    // Two characters make one byte, so an odd length is refused as a whole. " 9+a4z" splits into "
    // 9", "+a" and "4z", giving 9, 10 and 4.
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        { "4142", "AB" }, { "414", "" }, // odd length
        { "", "" }, { "zz41", std::string("\0A", 2) }, // no digit reads as 0
        { "-141", "" }, // a minus makes a huge value: decoding ends
        { "41-1", "A" }, // ... keeping what came before
        { "ff00Fe", std::string("\xFF\0\xFE", 3) },
        { " 9+a4z", "\x09\x0A\x04" }, // a blank and a plus are accepted, reading stops at z
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvStringUtils::hexToString(c.in), c.out) << c.in;
}

TEST(KvStringUtils, HexToStrPercentDecodes)
{
    // Text outside escapes is copied, and a plus stays a plus. An escape cut off by the end of the
    // text, as in "%2" or a last "%", is dropped. Unlike in hexToString, a minus does not end
    // decoding here.
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        { "a%41b%2", "aAb" }, { "100%", "100" }, { "%zz", std::string(1, '\0') }, { "a+b%20c", "a+b c" },
        { "%-1", "\xFF" }, // low eight bits of the value
        { std::string("x%41\0%42", 8), "xA" }, // read as zero-terminated text
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvStringUtils::hexToStr(c.in), c.out) << c.in;
}

TEST(KvStringUtils, EncodersAndTheirRoundTrips)
{
    // The byte must be widened as unsigned; a sign-extended 0xFF would print more than two digits.
    EXPECT_EQ(KvStringUtils::stringToHex("\xFF"), "FF");
    EXPECT_EQ(KvStringUtils::strToHex("A1"), "%41%31");
    EXPECT_EQ(KvStringUtils::stringToHex(nullptr), "");
    EXPECT_EQ(KvStringUtils::strToHex(""), "");

    // Starts at 1 because the encoders take zero-terminated text, where a zero byte would end the
    // input.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(KvStringUtils::hexToString(KvStringUtils::stringToHex(all.c_str())), all);
    EXPECT_EQ(KvStringUtils::hexToStr(KvStringUtils::strToHex(all.c_str())), all);
    EXPECT_EQ(KvStringUtils::stringToHex("/tmp/\xE4\xB8\xAD.dwg"), "2F746D702FE4B8AD2E647767");
}
