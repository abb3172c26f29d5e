#include "foundation/KvBase64.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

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

TEST(KvBase64, EncodesWholeFilesAsImageDataUrls)
{
    // Names unique per process: several builds may run the tests side by side.
    const std::string dir = ::testing::TempDir() + std::to_string(getpid()) + "_";
    const std::string pdf = dir + "kvbase64_sample.pdf";
    const std::string empty = dir + "kvbase64_empty.bin";
    for (const auto& [path, content] :
        { std::pair { pdf, std::string("%PDF-1.4\n\0\xFF", 11) }, { empty, std::string() } }) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
    }
    EXPECT_EQ(KvBase64::base64_encode_file(pdf.c_str()), "data:image/png;base64,JVBERi0xLjQKAP8=");
    EXPECT_EQ(KvBase64::base64_encode_file(empty.c_str()), "");
    EXPECT_EQ(KvBase64::base64_encode_file((dir + "kvbase64_missing.bin").c_str()), "");
    EXPECT_EQ(KvBase64::base64_encode_file(nullptr), "");
    std::remove(pdf.c_str());
    std::remove(empty.c_str());
}
