#include "kit/dwg/OdDwgBitReader.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void OdDwgBitReader::fail(const char* what) const
{
    throw OdDwgDamage { std::string(what) + " at bit " + std::to_string(m_pos) + " of " + std::to_string(m_endBit) };
}

void OdDwgBitReader::seek(std::uint64_t bit)
{
    if (bit > m_endBit) {
        fail("seek beyond the end of the stream");
    }
    m_pos = bit;
}

void OdDwgBitReader::setEndBit(std::uint64_t bit)
{
    if (bit < m_endBit) {
        m_endBit = bit;
    }
}

void OdDwgBitReader::require(std::uint64_t count) const
{
    if (count > bitsLeft()) {
        fail("data ends early");
    }
}

void OdDwgBitReader::requireItems(std::uint64_t count, std::uint64_t minBits) const
{
    if (minBits == 0) {
        minBits = 1;
    }
    if (count > bitsLeft() / minBits) {
        fail("a count beyond the data");
    }
}

OdUInt32 OdDwgBitReader::itemCount(OdInt32 value, std::uint64_t minBits) const
{
    if (value < 0) {
        fail("a negative count");
    }
    requireItems(static_cast<std::uint64_t>(value), minBits);
    return static_cast<OdUInt32>(value);
}

unsigned OdDwgBitReader::bitsNearEnd(unsigned count)
{
    // Gather the bytes covering the bits into one 64-bit window (at most 5 bytes for 32 bits).
    const std::uint64_t byte = m_pos >> 3;
    const unsigned shift = static_cast<unsigned>(m_pos & 7);
    const std::uint64_t lastByte = (m_pos + count - 1) >> 3;
    std::uint64_t window = 0;
    for (std::uint64_t i = byte; i <= lastByte; ++i) {
        window = (window << 8) | m_data[i];
    }
    const unsigned spanned = static_cast<unsigned>(lastByte - byte + 1) * 8;
    const unsigned drop = spanned - shift - count;
    m_pos += count;
    const std::uint64_t mask = count >= 64 ? ~std::uint64_t(0) : ((std::uint64_t(1) << count) - 1);
    return static_cast<unsigned>((window >> drop) & mask);
}

unsigned OdDwgBitReader::b3()
{
    unsigned value = 0;
    for (int i = 0; i < 3; ++i) {
        const unsigned bit = bits(1);
        value = (value << 1) | bit;
        if (bit == 0) {
            break;
        }
    }
    return value;
}

OdInt16 OdDwgBitReader::rs()
{
    if (bitsLeft() < 16) {
        // Byte by byte, so that a short stream fails at the byte it lacks.
        const unsigned lo = bits(8);
        const unsigned hi = bits(8);
        return static_cast<OdInt16>(static_cast<OdUInt16>(lo | (hi << 8)));
    }
    // The two bytes come first to last; the first is the low one.
    const unsigned v = bits(16);
    return static_cast<OdInt16>(static_cast<OdUInt16>((v >> 8) | ((v & 0xFF) << 8)));
}

OdInt32 OdDwgBitReader::rl()
{
    if (bitsLeft() < 32) {
        OdUInt32 v = 0;
        for (int i = 0; i < 4; ++i) {
            v |= static_cast<OdUInt32>(bits(8)) << (8 * i);
        }
        return static_cast<OdInt32>(v);
    }
    return static_cast<OdInt32>(__builtin_bswap32(bits(32)));
}

OdUInt64 OdDwgBitReader::rllLong()
{
    const std::uint64_t at = m_pos >> 3;
    if (bitsLeft() >= 64 && at + 9 <= m_size) {
        // The eight bytes from one load of eight and the byte after them.
        std::uint64_t window;
        std::memcpy(&window, m_data + at, 8);
        if constexpr (std::endian::native == std::endian::little) {
            window = __builtin_bswap64(window);
        }
        const unsigned shift = static_cast<unsigned>(m_pos & 7);
        if (shift != 0) {
            window = (window << shift) | (m_data[at + 8] >> (8 - shift));
        }
        m_pos += 64;
        // The first byte is the low one.
        return __builtin_bswap64(window);
    }
    if (bitsLeft() >= 64) {
        const OdUInt64 lo = __builtin_bswap32(bits(32));
        const OdUInt64 hi = __builtin_bswap32(bits(32));
        return lo | (hi << 32);
    }
    const OdUInt64 lo = static_cast<OdUInt32>(rl());
    const OdUInt64 hi = static_cast<OdUInt32>(rl());
    return lo | (hi << 32);
}

OdInt16 OdDwgBitReader::bsLong()
{
    switch (bb()) {
    case 0:
        return rs();
    case 1:
        return static_cast<OdInt16>(rc());
    case 2:
        return 0;
    default:
        return 256;
    }
}

OdInt32 OdDwgBitReader::blLong()
{
    switch (bb()) {
    case 0:
        return rl();
    case 1:
        return static_cast<OdInt32>(rc());
    case 2:
        return 0;
    default:
        fail("bit long with the unused code 11");
    }
}

OdUInt64 OdDwgBitReader::bll()
{
    const unsigned count = bits(3);
    OdUInt64 v = 0;
    for (unsigned i = 0; i < count; ++i) {
        v |= static_cast<OdUInt64>(bits(8)) << (8 * i);
    }
    return v;
}

double OdDwgBitReader::bdLong()
{
    switch (bb()) {
    case 0:
        return rd();
    case 1:
        return 1.0;
    case 2:
        return 0.0;
    default:
        fail("bit double with the unused code 11");
    }
}

double OdDwgBitReader::dd(double defaultValue)
{
    const unsigned code = bb();
    if (code == 0) {
        return defaultValue;
    }
    if (code == 3) {
        return rd();
    }
    // 01: four new low bytes; 10: two new bytes for the fifth and sixth, then four new low bytes.
    std::uint8_t raw[8];
    std::memcpy(raw, &defaultValue, 8);
    if (code == 2) {
        raw[4] = rc();
        raw[5] = rc();
    }
    for (int i = 0; i < 4; ++i) {
        raw[i] = rc();
    }
    double v;
    std::memcpy(&v, raw, 8);
    return v;
}

double OdDwgBitReader::bt()
{
    if (m_version >= OdDb::vAC15 && b()) {
        return 0.0;
    }
    return bd();
}

OdGeVector3d OdDwgBitReader::be()
{
    if (m_version >= OdDb::vAC15 && b()) {
        return OdGeVector3d(0, 0, 1);
    }
    const double x = bd();
    const double y = bd();
    const double z = bd();
    return OdGeVector3d(x, y, z);
}

OdInt64 OdDwgBitReader::mc()
{
    OdUInt64 value = 0;
    unsigned shift = 0;
    for (int i = 0; i < 9; ++i) {
        const unsigned c = rc();
        if ((c & 0x80) == 0) {
            // The last byte: six value bits and the sign.
            value |= static_cast<OdUInt64>(c & 0x3F) << shift;
            const OdInt64 v = static_cast<OdInt64>(value);
            return (c & 0x40) != 0 ? -v : v;
        }
        value |= static_cast<OdUInt64>(c & 0x7F) << shift;
        shift += 7;
    }
    fail("modular char longer than nine bytes");
}

OdUInt64 OdDwgBitReader::umc()
{
    OdUInt64 value = 0;
    unsigned shift = 0;
    for (int i = 0; i < 9; ++i) {
        const unsigned c = rc();
        value |= static_cast<OdUInt64>(c & 0x7F) << shift;
        if ((c & 0x80) == 0) {
            return value;
        }
        shift += 7;
    }
    fail("modular char longer than nine bytes");
}

OdUInt32 OdDwgBitReader::ms()
{
    OdUInt64 value = 0;
    unsigned shift = 0;
    for (int i = 0; i < 3; ++i) {
        const unsigned w = static_cast<OdUInt16>(rs());
        value |= static_cast<OdUInt64>(w & 0x7FFF) << shift;
        if ((w & 0x8000) == 0) {
            if (value > 0xFFFFFFFFu) {
                fail("modular short beyond 32 bits");
            }
            return static_cast<OdUInt32>(value);
        }
        shift += 15;
    }
    fail("modular short longer than three words");
}

OdDwgHandleRef OdDwgBitReader::longHandle()
{
    const unsigned first = rc();
    OdDwgHandleRef ref;
    ref.code = static_cast<OdUInt8>(first >> 4);
    const unsigned counter = first & 0x0F;
    if (counter > 8) {
        fail("handle longer than eight bytes");
    }
    OdUInt64 value = 0;
    if (std::uint64_t(counter) * 8 > bitsLeft()) {
        // Byte by byte, so that a short stream fails at the byte it lacks.
        for (unsigned i = 0; i < counter; ++i) {
            value = (value << 8) | rc();
        }
    } else if (counter > 4) {
        // The bytes, most significant first, make a number of as many bits: up to 32 at a time.
        value = bits(32);
        const unsigned rest = (counter - 4) * 8;
        value = (value << rest) | bits(rest);
    } else if (counter > 0) {
        value = bits(counter * 8);
    }
    ref.handle = value;
    return ref;
}

OdInt32 OdDwgBitReader::otLong()
{
    if (m_version < OdDb::vAC24) {
        return static_cast<OdUInt16>(bs());
    }
    switch (bb()) {
    case 0:
        return rc();
    case 1:
        return rc() + 0x1F0;
    default:
        return static_cast<OdUInt16>(rs());
    }
}

OdGePoint2d OdDwgBitReader::rd2()
{
    const double x = rd();
    const double y = rd();
    return OdGePoint2d(x, y);
}

OdGePoint3d OdDwgBitReader::rd3()
{
    const double x = rd();
    const double y = rd();
    const double z = rd();
    return OdGePoint3d(x, y, z);
}

OdGePoint2d OdDwgBitReader::bd2()
{
    const double x = bd();
    const double y = bd();
    return OdGePoint2d(x, y);
}

OdGePoint3d OdDwgBitReader::bd3()
{
    const double x = bd();
    const double y = bd();
    const double z = bd();
    return OdGePoint3d(x, y, z);
}

OdGePoint2d OdDwgBitReader::dd2(const OdGePoint2d& defaultValue)
{
    const double x = dd(defaultValue.x);
    const double y = dd(defaultValue.y);
    return OdGePoint2d(x, y);
}

std::string OdDwgBitReader::t8()
{
    const unsigned length = static_cast<OdUInt16>(bs());
    requireItems(length, 8);
    std::string text(length, '\0');
    bytes(text.data(), length);
    return text;
}

std::u16string OdDwgBitReader::tu()
{
    return utf16(static_cast<OdUInt16>(bs()));
}

std::u16string OdDwgBitReader::utf16(unsigned length)
{
    requireItems(length, 16);
    std::u16string text(length, u'\0');
    if (length == 0) {
        return text;
    }
    // The units are little endian: their bytes are taken at once, then paired.
    std::string raw(std::size_t(length) * 2, '\0');
    bytes(raw.data(), raw.size());
    for (unsigned i = 0; i < length; ++i) {
        text[i] = static_cast<char16_t>(
            static_cast<std::uint8_t>(raw[2 * i]) | (static_cast<unsigned>(static_cast<std::uint8_t>(raw[2 * i + 1])) << 8));
    }
    return text;
}

void OdDwgBitReader::bytes(void* out, std::size_t count)
{
    requireItems(count, 8);
    // Nothing to copy (an empty buffer may have no storage at all).
    if (count == 0)
        return;
    std::uint8_t* p = static_cast<std::uint8_t*>(out);
    if ((m_pos & 7) == 0) {
        std::memcpy(p, m_data + (m_pos >> 3), count);
        m_pos += static_cast<std::uint64_t>(count) * 8;
        return;
    }
    // Each byte straddles two bytes of the data; the last of them still lies before the end,
    // which the check above made sure of.
    const unsigned shift = static_cast<unsigned>(m_pos & 7);
    const std::uint8_t* s = m_data + (m_pos >> 3);
    // Eight bytes at a time while nine bytes of the data lie before its end.
    const std::size_t available = m_size - static_cast<std::size_t>(m_pos >> 3);
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time while seventeen bytes of the data lie before its end: each output
    // byte is its data byte shifted left, with the high bits of the next data byte below. The
    // 16-bit shifts carry bits across bytes; the masks keep only each byte's own.
    if (count >= 16) {
        const __m128i left = _mm_cvtsi32_si128(static_cast<int>(shift));
        const __m128i right = _mm_cvtsi32_si128(static_cast<int>(8 - shift));
        const __m128i highMask = _mm_set1_epi8(static_cast<char>((0xFFu << shift) & 0xFFu));
        const __m128i lowMask = _mm_set1_epi8(static_cast<char>(0xFFu >> (8 - shift)));
        const auto block = [&](std::size_t at) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at + 1));
            const __m128i high = _mm_and_si128(_mm_sll_epi16(a, left), highMask);
            const __m128i low = _mm_and_si128(_mm_srl_epi16(b, right), lowMask);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + at), _mm_or_si128(high, low));
        };
        for (; i + 16 <= count && i + 17 <= available; i += 16) {
            block(i);
        }
        // The last sixteen bytes once more, overlapping those already written, instead of a tail.
        if (i < count && count + 1 <= available) {
            block(count - 16);
            i = count;
        }
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= count && i + 9 <= available; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, s + i, 8);
            w = (__builtin_bswap64(w) << shift) | (s[i + 8] >> (8 - shift));
            w = __builtin_bswap64(w);
            std::memcpy(p + i, &w, 8);
        }
    }
    for (; i < count; ++i) {
        p[i] = static_cast<std::uint8_t>((s[i] << shift) | (s[i + 1] >> (8 - shift)));
    }
    m_pos += static_cast<std::uint64_t>(count) * 8;
}
