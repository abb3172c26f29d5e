/*
 * Encodes integers, doubles, handles, points and texts into a growing byte buffer in which a value
 * may start at any bit. The larger codes are built from smaller ones: a point writes doubles, a
 * double writes a two-bit selector and perhaps raw bytes. m_bytes and m_bits move together, and
 * the unused low bits of the last byte stay zero so that later bits can be ORed in. Thickness,
 * extrusion and object type also depend on m_version, which has to be right before they are
 * written.
 */
#include "kit/dwg/OdDwgBitWriter.h"

#include <cstring>

namespace {

OdUInt64 RawBits(double value)
{
    OdUInt64 raw;
    std::memcpy(&raw, &value, sizeof raw);
    return raw;
}

// Compares the stored patterns, not the numbers: == would take -0.0 for 0.0 and would find a NaN
// different from itself.
bool SameBits(double a, double b)
{
    return RawBits(a) == RawBits(b);
}

} // namespace

void OdDwgBitWriter::bitsSlow(std::uint64_t value, unsigned count)
{
    if (count == 0) {
        return;
    }
    // A count of 64 goes out as two halves, high one first, because the mask below cannot shift by
    // 64.
    if (count > 56) {
        bitsSlow(value >> 32, count - 32);
        bits(value & 0xFFFFFFFFu, 32);
        return;
    }
    // Bits above count would otherwise be ORed into bits already written.
    value &= (std::uint64_t(1) << count) - 1;
    // The last byte takes what its free bits hold, then whole bytes, then the rest.
    const unsigned used = static_cast<unsigned>(m_bits & 7);
    // With 5 bits used, the five bits 10110 split: 101 fills the last byte, and 10 starts a new
    // one as 0x80.
    if (used != 0) {
        const unsigned room = 8 - used;
        if (count <= room) {
            m_bytes.back() = static_cast<std::uint8_t>(m_bytes.back() | (value << (room - count)));
            m_bits += count;
            return;
        }
        count -= room;
        m_bytes.back() = static_cast<std::uint8_t>(m_bytes.back() | (value >> count));
        m_bits += room;
        value &= (std::uint64_t(1) << count) - 1;
    }
    while (count >= 8) {
        count -= 8;
        m_bytes.push_back(static_cast<std::uint8_t>(value >> count));
        m_bits += 8;
    }
    if (count > 0) {
        m_bytes.push_back(static_cast<std::uint8_t>(value << (8 - count)));
        m_bits += count;
    }
}

void OdDwgBitWriter::appendBits(const std::uint8_t* data, std::uint64_t count)
{
    // An empty source may come with a null pointer, so data is not touched.
    if (count == 0) {
        return;
    }
    const std::size_t whole = static_cast<std::size_t>(count / 8);
    if ((m_bits & 7) == 0) {
        m_bytes.insert(m_bytes.end(), data, data + whole);
        // The insert goes past bits(), so the bit count has to be advanced here.
        m_bits += static_cast<std::uint64_t>(whole) * 8;
    } else {
        std::size_t i = 0;
        // Seven bytes make 56 bits, the longest run bitsSlow takes without splitting it.
        for (; i + 7 <= whole; i += 7) {
            std::uint64_t chunk = 0;
            for (std::size_t k = 0; k < 7; ++k) {
                chunk = (chunk << 8) | data[i + k];
            }
            bitsSlow(chunk, 56);
        }
        for (; i < whole; ++i) {
            bits(data[i], 8);
        }
    }
    const unsigned rest = static_cast<unsigned>(count & 7);
    if (rest != 0) {
        // For a count of 13, whole is 1 and rest is 5: the top five bits of data[1] are moved
        // down, as bits() takes the lowest ones.
        bits(data[whole] >> (8 - rest), rest);
    }
}

void OdDwgBitWriter::b3(unsigned value)
{
    // 0, 10, 110, 111: the bits of the value up to its first zero.
    switch (value) {
    case 0:
        bits(0, 1);
        break;
    case 2:
        bits(2, 2);
        break;
    case 6:
        bits(6, 3);
        break;
    default:
        bits(7, 3);
        break;
    }
}

void OdDwgBitWriter::rs(OdInt16 value)
{
    const OdUInt16 v = static_cast<OdUInt16>(value);
    bits(v & 0xFF, 8);
    bits(v >> 8, 8);
}

void OdDwgBitWriter::rl(OdInt32 value)
{
    const OdUInt32 v = static_cast<OdUInt32>(value);
    // The bytes are reversed first so that one run gives little endian order: 0x11223344 goes out
    // as 44 33 22 11.
    bitsSlow(((v & 0xFF) << 24) | (((v >> 8) & 0xFF) << 16) | (((v >> 16) & 0xFF) << 8) | (v >> 24), 32);
}

void OdDwgBitWriter::rll(OdUInt64 value)
{
    // Little endian: the bytes in reverse order make one run of the stream.
    OdUInt64 swapped = 0;
    for (int i = 0; i < 8; ++i) {
        swapped = (swapped << 8) | ((value >> (8 * i)) & 0xFF);
    }
    bitsSlow(swapped >> 8, 56);
    bits(swapped & 0xFF, 8);
}

void OdDwgBitWriter::rd(double value)
{
    rll(RawBits(value));
}

void OdDwgBitWriter::bs(OdInt16 value)
{
    if (value == 0) {
        bb(2);
    } else if (value == 256) {
        bb(3);
    } else if (value > 0 && value < 256) {
        bb(1);
        rc(static_cast<OdUInt8>(value));
    } else {
        bb(0);
        rs(value);
    }
}

// Unlike bs, 256 has no code of its own here and takes the full 34 bits, as negative values do.
void OdDwgBitWriter::bl(OdInt32 value)
{
    if (value == 0) {
        bb(2);
    } else if (value > 0 && value < 256) {
        bb(1);
        rc(static_cast<OdUInt8>(value));
    } else {
        bb(0);
        rl(value);
    }
}

void OdDwgBitWriter::bll(OdUInt64 value)
{
    // The count of bytes has three bits: the form holds values below 2^56.
    value &= (OdUInt64(1) << 56) - 1;
    unsigned count = 0;
    // Zero bytes at the top are dropped: 0x1234 gives a count of 2, then 34 12, and 0 is the count
    // alone.
    for (OdUInt64 v = value; v != 0; v >>= 8) {
        ++count;
    }
    bits(count, 3);
    for (unsigned i = 0; i < count; ++i) {
        bits((value >> (8 * i)) & 0xFF, 8);
    }
}

void OdDwgBitWriter::bd(double value)
{
    // Only the exact values: -0.0 keeps its sign through the full form.
    if (SameBits(value, 1.0)) {
        bb(1);
    } else if (SameBits(value, 0.0)) {
        bb(2);
    } else {
        bb(0);
        rd(value);
    }
}

void OdDwgBitWriter::dd(double value, double defaultValue)
{
    const OdUInt64 v = RawBits(value);
    const OdUInt64 d = RawBits(defaultValue);
    if (v == d) {
        bb(0);
    } else if ((v >> 32) == (d >> 32)) {
        // Four new low bytes.
        bb(1);
        for (int i = 0; i < 4; ++i) {
            rc(static_cast<OdUInt8>(v >> (8 * i)));
        }
    } else if ((v >> 48) == (d >> 48)) {
        // The fifth and sixth bytes, then the four low bytes.
        bb(2);
        rc(static_cast<OdUInt8>(v >> 32));
        rc(static_cast<OdUInt8>(v >> 40));
        for (int i = 0; i < 4; ++i) {
            rc(static_cast<OdUInt8>(v >> (8 * i)));
        }
    } else {
        bb(3);
        rll(v);
    }
}

void OdDwgBitWriter::bt(double value)
{
    if (m_version >= OdDb::vAC15) {
        const bool zero = SameBits(value, 0.0);
        b(zero);
        if (zero) {
            return;
        }
    }
    bd(value);
}

void OdDwgBitWriter::be(const OdGeVector3d& value)
{
    if (m_version >= OdDb::vAC15) {
        const bool zAxis = SameBits(value.x, 0.0) && SameBits(value.y, 0.0) && SameBits(value.z, 1.0);
        b(zAxis);
        if (zAxis) {
            return;
        }
    }
    bd(value.x);
    bd(value.y);
    bd(value.z);
}

void OdDwgBitWriter::mc(OdInt64 value)
{
    const bool negative = value < 0;
    // Adding 1 before negating keeps the smallest OdInt64 from overflowing. The 0x40 bit must stay
    // free for the sign, so 100 takes two bytes, E4 00, while -5 is the single byte 45.
    OdUInt64 v = negative ? static_cast<OdUInt64>(-(value + 1)) + 1 : static_cast<OdUInt64>(value);
    // Seven bits a byte with the high bit set while more follow; the last byte keeps six bits and
    // the sign.
    while (v > 0x3F) {
        rc(static_cast<OdUInt8>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    rc(static_cast<OdUInt8>(v | (negative ? 0x40 : 0)));
}

// Low groups of seven bits come first: 300 becomes AC 02. Zero still takes one byte.
void OdDwgBitWriter::umc(OdUInt64 value)
{
    while (value > 0x7F) {
        rc(static_cast<OdUInt8>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    rc(static_cast<OdUInt8>(value));
}

// The same scheme in 16-bit words of 15 bits each: 0x12345 becomes the words A345 and 0002, each
// stored low byte first.
void OdDwgBitWriter::ms(OdUInt32 value)
{
    OdUInt64 v = value;
    while (v > 0x7FFF) {
        rs(static_cast<OdInt16>(static_cast<OdUInt16>((v & 0x7FFF) | 0x8000)));
        v >>= 15;
    }
    rs(static_cast<OdInt16>(static_cast<OdUInt16>(v)));
}

// The count shares a byte with the code, and eight bytes at most fit its four bits. Code 5 with
// handle 0x1A2 gives 52 01 A2.
void OdDwgBitWriter::h(unsigned code, OdUInt64 handle)
{
    unsigned count = 0;
    for (OdUInt64 v = handle; v != 0; v >>= 8) {
        ++count;
    }
    rc(static_cast<OdUInt8>(((code & 0x0F) << 4) | count));
    for (unsigned i = count; i > 0; --i) {
        rc(static_cast<OdUInt8>(handle >> (8 * (i - 1))));
    }
}

void OdDwgBitWriter::ot(int type)
{
    if (m_version < OdDb::vAC24) {
        bs(static_cast<OdInt16>(type));
        return;
    }
    if (type >= 0 && type < 256) {
        bb(0);
        // The short forms cover 0 to 255 and 0x1F0 to 0x2EF; 0x1F5 is stored as code 1 and the
        // byte 05.
        rc(static_cast<OdUInt8>(type));
    } else if (type >= 0x1F0 && type < 0x1F0 + 256) {
        bb(1);
        rc(static_cast<OdUInt8>(type - 0x1F0));
    } else {
        bb(2);
        rs(static_cast<OdInt16>(type));
    }
}

void OdDwgBitWriter::rd2(const OdGePoint2d& p)
{
    rd(p.x);
    rd(p.y);
}

void OdDwgBitWriter::rd3(const OdGePoint3d& p)
{
    rd(p.x);
    rd(p.y);
    rd(p.z);
}

void OdDwgBitWriter::bd2(const OdGePoint2d& p)
{
    bd(p.x);
    bd(p.y);
}

void OdDwgBitWriter::bd3(const OdGePoint3d& p)
{
    bd(p.x);
    bd(p.y);
    bd(p.z);
}

void OdDwgBitWriter::dd2(const OdGePoint2d& value, const OdGePoint2d& defaultValue)
{
    dd(value.x, defaultValue.x);
    dd(value.y, defaultValue.y);
}

void OdDwgBitWriter::t8(const std::string& bytes)
{
    bs(static_cast<OdInt16>(static_cast<OdUInt16>(bytes.size())));
    // The parameter hides the method of the same name, hence this->.
    this->bytes(bytes.data(), bytes.size());
}

// The length counts UTF-16 units, so a character stored as a surrogate pair counts twice.
void OdDwgBitWriter::tu(const std::u16string& units)
{
    bs(static_cast<OdInt16>(static_cast<OdUInt16>(units.size())));
    utf16(units);
}

void OdDwgBitWriter::utf16(const std::u16string& units)
{
    for (char16_t c : units) {
        rs(static_cast<OdInt16>(static_cast<OdUInt16>(c)));
    }
}

void OdDwgBitWriter::bytes(const void* data, std::size_t count)
{
    appendBits(static_cast<const std::uint8_t*>(data), static_cast<std::uint64_t>(count) * 8);
}
