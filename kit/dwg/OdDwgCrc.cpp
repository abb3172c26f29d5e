#include "kit/dwg/OdDwgCrc.h"

#include <array>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace {

// Tables for eight bytes at a time: kTables[0] is the classic byte table, kTables[k] advances a
// value k further bytes of zeros.
constexpr std::array<std::array<std::uint16_t, 256>, 8> MakeTables()
{
    std::array<std::array<std::uint16_t, 256>, 8> t {};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned v = i;
        for (int k = 0; k < 8; ++k) {
            v = (v & 1) != 0 ? (v >> 1) ^ 0xA001 : v >> 1;
        }
        t[0][i] = static_cast<std::uint16_t>(v);
    }
    for (unsigned i = 0; i < 256; ++i) {
        for (int k = 1; k < 8; ++k) {
            const unsigned prev = t[k - 1][i];
            t[k][i] = static_cast<std::uint16_t>((prev >> 8) ^ t[0][prev & 0xFF]);
        }
    }
    return t;
}

constexpr std::array<std::array<std::uint16_t, 256>, 8> kTables = MakeTables();

std::uint16_t TableCrc16(const std::uint8_t* data, std::size_t size, std::uint16_t seed)
{
    unsigned crc = seed;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const unsigned low = (crc ^ (data[i] | (data[i + 1] << 8))) & 0xFFFF;
        crc = kTables[7][low & 0xFF] ^ kTables[6][low >> 8] ^ kTables[5][data[i + 2]] ^ kTables[4][data[i + 3]]
            ^ kTables[3][data[i + 4]] ^ kTables[2][data[i + 5]] ^ kTables[1][data[i + 6]] ^ kTables[0][data[i + 7]];
    }
    for (; i < size; ++i) {
        crc = (crc >> 8) ^ kTables[0][(crc ^ data[i]) & 0xFF];
    }
    return static_cast<std::uint16_t>(crc);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KV_DWG_CRC_FOLDING 1

// Long runs are folded with carry-less multiplication, sixteen bytes to a register. A register holds
// the bits as the check value takes them: bit b of the 128 (byte 0 first, low bit first) is the
// coefficient of x^(127 - b), so its low half holds the higher powers. Folding a register over the
// n bits that follow it multiplies each half by x^(n + 64) or x^n; reduced modulo the polynomial
// (x^16 + x^15 + x^2 + 1) those factors have 16 bits, and the products fit in 128. The product of
// two halves comes out one power short in this bit order (x^-1), so the factors are one power
// higher, and each is stored with x^d at bit 63 - d.
constexpr std::uint64_t FoldFactor(unsigned power)
{
    std::uint32_t r = 1; // x^0, bit d the coefficient of x^d
    for (unsigned i = 0; i < power; ++i) {
        r <<= 1;
        if ((r & 0x10000) != 0) {
            r ^= 0x18005;
        }
    }
    std::uint64_t k = 0;
    for (unsigned d = 0; d < 16; ++d) {
        if ((r >> d) & 1) {
            k |= std::uint64_t(1) << (63 - d);
        }
    }
    return k;
}

// The register folded over `bits` bits: the two halves times their factors.
__attribute__((target("pclmul,sse2"))) inline __m128i Fold(__m128i v, __m128i factors)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(v, factors, 0x00), _mm_clmulepi64_si128(v, factors, 0x11));
}

// The check value of size >= 16 bytes. The seed enters as the first two bytes' change (the value is
// linear in the data); from 64 bytes on four registers take 64 bytes a round, then fold into one;
// one register takes the blocks of 16 left, then its 16 bytes and the bytes left over go through
// the tables from zero.
__attribute__((target("pclmul,sse2"))) std::uint16_t FoldingCrc16(
    const std::uint8_t* data, std::size_t size, std::uint16_t seed)
{
    // Low half: the factor of the higher powers (x^(n + 64)); high half: that of x^n.
    const __m128i over512 = _mm_set_epi64x(static_cast<long long>(FoldFactor(511)), static_cast<long long>(FoldFactor(575)));
    const __m128i over128 = _mm_set_epi64x(static_cast<long long>(FoldFactor(127)), static_cast<long long>(FoldFactor(191)));
    const auto load = [data](std::size_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at)); };
    __m128i a3 = _mm_xor_si128(load(0), _mm_cvtsi32_si128(seed));
    std::size_t at = 16;
    if (size >= 64) {
        __m128i a0 = a3;
        __m128i a1 = load(16);
        __m128i a2 = load(32);
        a3 = load(48);
        for (at = 64; at + 64 <= size; at += 64) {
            a0 = _mm_xor_si128(Fold(a0, over512), load(at));
            a1 = _mm_xor_si128(Fold(a1, over512), load(at + 16));
            a2 = _mm_xor_si128(Fold(a2, over512), load(at + 32));
            a3 = _mm_xor_si128(Fold(a3, over512), load(at + 48));
        }
        a1 = _mm_xor_si128(Fold(a0, over128), a1);
        a2 = _mm_xor_si128(Fold(a1, over128), a2);
        a3 = _mm_xor_si128(Fold(a2, over128), a3);
    }
    for (; at + 16 <= size; at += 16) {
        a3 = _mm_xor_si128(Fold(a3, over128), load(at));
    }
    alignas(16) std::uint8_t last[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(last), a3);
    const std::uint16_t folded = TableCrc16(last, sizeof last, 0);
    return TableCrc16(data + at, size - at, folded);
}

bool HasCarryLessMultiply()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("pclmul") != 0 && __builtin_cpu_supports("sse2") != 0;
    }();
    return has;
}
#endif

} // namespace

std::uint16_t odDwgCrc16(const std::uint8_t* data, std::size_t size, std::uint16_t seed)
{
#if defined(KV_DWG_CRC_FOLDING)
    if (size >= 16 && HasCarryLessMultiply()) {
        return FoldingCrc16(data, size, seed);
    }
#endif
    return TableCrc16(data, size, seed);
}

std::uint32_t odDwgCrc32(const std::uint8_t* data, std::size_t size)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t {};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}
