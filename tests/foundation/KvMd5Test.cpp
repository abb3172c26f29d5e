#include "foundation/KvMd5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string hex(const unsigned char digest[16])
{
    std::string text;
    char pair[3];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        text += pair;
    }
    return text;
}

std::string md5InPieces(const std::string& message, size_t piece)
{
    kv_md5_state state;
    kv_md5_init(&state);
    const auto* data = reinterpret_cast<const unsigned char*>(message.data());
    for (size_t at = 0; at < message.size(); at += piece)
        kv_md5_append(&state, data + at, static_cast<int>(std::min(piece, message.size() - at)));
    unsigned char digest[16];
    kv_md5_finish(&state, digest);
    return hex(digest);
}

std::string repeat(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

std::string md5(const std::string& message)
{
    return md5InPieces(message, message.size() + 1);
}

} // namespace

TEST(KvMd5, ReproducesTheReferenceDigests)
{
    const struct {
        std::string message;
        const char* digest;
    } cases[] = {
        { "", "d41d8cd98f00b204e9800998ecf8427e" },
        { "a", "0cc175b9c0f1b6a831c399e269772661" },
        { "abc", "900150983cd24fb0d6963f7d28e17f72" },
        { "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
        { "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b" },
        { "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f" },
        { repeat("1234567890", 8), "57edf4a22be3c955ac49da2e2107b67a" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(md5(c.message), c.digest) << c.message;
}

TEST(KvMd5, AppendingInPiecesGivesTheSameDigest)
{
    std::string message;
    for (int i = 0; i < 300; ++i)
        message += static_cast<char>(i * 7 + 3);
    const std::string whole = md5(message);
    for (size_t piece = 1; piece <= 130; ++piece)
        ASSERT_EQ(md5InPieces(message, piece), whole) << piece;
}

TEST(KvMd5, PaddingAroundTheLengthBoundaryAndEmptyAppends)
{
    // 55 bytes fit the count into the same block; 56 and 64 need one more.
    EXPECT_EQ(md5(std::string(55, 'a')), "ef1772b6dff9a122358552954ad0df65");
    EXPECT_EQ(md5(std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(md5(std::string(64, 'a')), "014842d480b571495a4a0363793f7367");

    kv_md5_state state;
    kv_md5_init(&state);
    kv_md5_append(&state, reinterpret_cast<const unsigned char*>("ab"), 2);
    kv_md5_state before;
    std::memcpy(&before, &state, sizeof state);
    kv_md5_append(&state, reinterpret_cast<const unsigned char*>("xyz"), 0);
    kv_md5_append(&state, reinterpret_cast<const unsigned char*>("xyz"), -3);
    EXPECT_EQ(std::memcmp(&before, &state, sizeof state), 0);
    kv_md5_append(&state, reinterpret_cast<const unsigned char*>("c"), 1);
    unsigned char digest[16];
    kv_md5_finish(&state, digest);
    EXPECT_EQ(hex(digest), "900150983cd24fb0d6963f7d28e17f72");
}
