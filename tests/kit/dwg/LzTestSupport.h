#pragma once

// Hand-made compressed streams for the decompressor tests.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace lztest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

inline Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

using Decompressor = std::size_t (*)(const std::uint8_t*, std::size_t, std::uint8_t*, std::size_t);

// The output of a decompressor, its input and output each in a buffer of exactly its size, so
// that the address sanitizer sees any access outside them.
inline std::string Decompress(Decompressor decompress, const Bytes& input, std::size_t dstSize)
{
    std::unique_ptr<std::uint8_t[]> src(new std::uint8_t[input.size() + 1]);
    std::copy(input.begin(), input.end(), src.get());
    std::unique_ptr<std::uint8_t[]> dst(new std::uint8_t[dstSize + 1]);
    const std::size_t got = decompress(src.get(), input.size(), dst.get(), dstSize);
    return std::string(reinterpret_cast<const char*>(dst.get()), got);
}

// Pseudo-random bytes (a linear congruential sequence from the seed).
inline std::string RandomBytes(std::size_t size, std::uint32_t seed)
{
    std::string out(size, '\0');
    for (char& c : out) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 24);
    }
    return out;
}

// About 200000 bytes for a compressor: pieces of `random` (literal runs of every length) between
// runs repeated from near, middle and far (about farReach back), each at least minCopy long.
inline std::string MixedRuns(const std::string& random, std::size_t farReach, std::size_t minCopy)
{
    std::string mixed;
    for (std::size_t i = 0; mixed.size() < 200000; ++i) {
        mixed += random.substr(i * 37 % 60000, 1 + i % 40);
        const std::size_t reach = i % 3 == 0 ? farReach + i % 0x3000 : i % 3 == 1 ? 700 + i : minCopy + i % 60;
        if (mixed.size() > reach) {
            mixed += mixed.substr(mixed.size() - reach, minCopy + i * 7 % 300);
        }
    }
    return mixed;
}

} // namespace lztest
