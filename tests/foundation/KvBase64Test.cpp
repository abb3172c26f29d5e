#include "foundation/KvBase64.h"

#include <gtest/gtest.h>

namespace {

std::string decode(const std::string& text)
{
    const std::vector<unsigned char> bytes = KvBase64::base64_decode(text);
    return std::string(bytes.begin(), bytes.end());
}

std::string encode(const std::string& bytes)
{
    return KvBase64::base64_encode(
        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned int>(bytes.size()));
}

} // namespace

TEST(KvBase64, EncodesAndDecodes)
{
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        { "abc", "YWJj" },
        { "ab", "YWI=" },
        { "a", "YQ==" },
        { "", "" },
        { std::string("\xFF\xFE\x00\x01", 4), "//4AAQ==" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encode(c.bytes), c.text);
        EXPECT_EQ(decode(c.text), c.bytes);
    }
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(decode(encode(all)), all);
}

TEST(KvBase64, DecodingStopsAtTheFirstForeignCharacter)
{
    EXPECT_EQ(decode("YWI"), "ab");
    EXPECT_EQ(decode("YQ"), "a");
    EXPECT_EQ(decode("Y"), "");
    EXPECT_EQ(decode("YWJj\nYWJj"), "abc");
    EXPECT_EQ(decode("YWJj YWJj"), "abc");
    EXPECT_EQ(decode("=YWJj"), "");
    EXPECT_EQ(decode("YQ==YWJj"), "a");
}
