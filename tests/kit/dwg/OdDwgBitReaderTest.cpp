// The bit codes of the DWG format on hand-made bit strings.
#include "kit/dwg/OdDwgBitReader.h"
#include "kit/dwg/OdDwgReadContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Bytes from a string of '0' and '1' (blanks ignored), packed most significant bit first; the
// reader ends at the last bit given.
struct Bits {
    std::vector<std::uint8_t> bytes;
    std::uint64_t count = 0;

    explicit Bits(const std::string& text)
    {
        for (char c : text) {
            if (c != '0' && c != '1') {
                continue;
            }
            if (count % 8 == 0) {
                bytes.push_back(0);
            }
            if (c == '1') {
                bytes.back() |= static_cast<std::uint8_t>(0x80 >> (count % 8));
            }
            ++count;
        }
    }

    OdDwgBitReader reader(OdDb::DwgVersion version = OdDb::vAC15) const
    {
        OdDwgBitReader r(bytes.data(), bytes.size(), version);
        r.setEndBit(count);
        return r;
    }
};

// The bits of little-endian bytes.
std::string Le(std::uint64_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        const unsigned b = (value >> (8 * i)) & 0xFF;
        for (int k = 7; k >= 0; --k) {
            out += ((b >> k) & 1) != 0 ? '1' : '0';
        }
    }
    return out;
}

std::string LeDouble(double v)
{
    std::uint64_t raw;
    std::memcpy(&raw, &v, 8);
    return Le(raw, 8);
}

// n bits of data from a bit position as a number, the first most significant; and that many
// bytes from a bit position read as a little-endian number.
std::uint64_t BitsAt(const std::vector<std::uint8_t>& data, std::uint64_t at, unsigned n)
{
    std::uint64_t v = 0;
    for (unsigned k = 0; k < n; ++k) {
        const std::uint64_t bit = at + k;
        v = (v << 1) | ((data[bit >> 3] >> (7 - (bit & 7))) & 1u);
    }
    return v;
}

std::uint64_t LeAt(const std::vector<std::uint8_t>& data, std::uint64_t at, unsigned bytes)
{
    std::uint64_t v = 0;
    for (unsigned i = 0; i < bytes; ++i) {
        v |= BitsAt(data, at + 8 * i, 8) << (8 * i);
    }
    return v;
}

struct Case {
    const char* name;
    std::string bits;
    std::function<double(OdDwgBitReader&)> read;
    double expected;
    OdDb::DwgVersion version = OdDb::vAC15;
};

} // namespace

TEST(OdDwgBitReader, EveryCodeReadsItsForms)
{
    const Case cases[] = {
        { "B 1", "1", [](OdDwgBitReader& r) { return r.b(); }, 1 },
        { "BB", "10", [](OdDwgBitReader& r) { return r.bb(); }, 2 },
        { "3B 0", "0", [](OdDwgBitReader& r) { return r.b3(); }, 0 },
        { "3B 110", "110", [](OdDwgBitReader& r) { return r.b3(); }, 6 },
        { "3B 111", "111", [](OdDwgBitReader& r) { return r.b3(); }, 7 },
        { "BS raw", "00" + Le(0x1234, 2), [](OdDwgBitReader& r) { return r.bs(); }, 0x1234 },
        { "BS char", "01" + Le(200, 1), [](OdDwgBitReader& r) { return r.bs(); }, 200 },
        { "BS zero", "10", [](OdDwgBitReader& r) { return r.bs(); }, 0 },
        { "BS 256", "11", [](OdDwgBitReader& r) { return r.bs(); }, 256 },
        { "BS negative", "00" + Le(0xFFFE, 2), [](OdDwgBitReader& r) { return r.bs(); }, -2 },
        { "BL raw", "00" + Le(0x12345678, 4), [](OdDwgBitReader& r) { return r.bl(); }, 0x12345678 },
        { "BL char", "01" + Le(7, 1), [](OdDwgBitReader& r) { return r.bl(); }, 7 },
        { "BL zero", "10", [](OdDwgBitReader& r) { return r.bl(); }, 0 },
        { "BLL", "011" + Le(0x030201, 3), [](OdDwgBitReader& r) { return static_cast<double>(r.bll()); }, 0x030201 },
        { "BD raw", "00" + LeDouble(-2.5), [](OdDwgBitReader& r) { return r.bd(); }, -2.5 },
        { "BD 1.0", "01", [](OdDwgBitReader& r) { return r.bd(); }, 1.0 },
        { "BD 0.0", "10", [](OdDwgBitReader& r) { return r.bd(); }, 0.0 },
        { "DD default", "00", [](OdDwgBitReader& r) { return r.dd(3.5); }, 3.5 },
        // 01: the four low bytes replaced (3.5 is 0x400C000000000000; 0x00000001 at the bottom).
        { "DD four bytes", "01" + Le(1, 4), [](OdDwgBitReader& r) { return r.dd(3.5); }, 3.5000000000000004 },
        // 10: the fifth and sixth bytes, then the four low bytes (0x400C000A00000000).
        { "DD six bytes", "10" + Le(0x000A, 2) + Le(0, 4), [](OdDwgBitReader& r) { return r.dd(3.5); },
            3.500019073486328 },
        { "DD raw", "11" + LeDouble(7.0), [](OdDwgBitReader& r) { return r.dd(3.5); }, 7.0 },
        { "BT zero", "1", [](OdDwgBitReader& r) { return r.bt(); }, 0.0 },
        { "BT value", "0" + std::string("00") + LeDouble(2.0), [](OdDwgBitReader& r) { return r.bt(); }, 2.0 },
        { "BT R14", "01", [](OdDwgBitReader& r) { return r.bt(); }, 1.0, OdDb::vAC14 },
        { "BE default z", "1", [](OdDwgBitReader& r) { return r.be().z; }, 1.0 },
        { "BE given", "0" + std::string("10") + "10" + "01", [](OdDwgBitReader& r) { return r.be().z; }, 1.0 },
        { "RC", Le(0xAB, 1), [](OdDwgBitReader& r) { return r.rc(); }, 0xAB },
        { "RS", Le(0xFF80, 2), [](OdDwgBitReader& r) { return r.rs(); }, -128 },
        { "RL", Le(0x80000000, 4), [](OdDwgBitReader& r) { return r.rl(); }, -2147483648.0 },
        { "RD", LeDouble(0.125), [](OdDwgBitReader& r) { return r.rd(); }, 0.125 },
        // Modular char: 7 bits a byte, high bit continues; the last byte's 0x40 is the sign.
        { "MC one byte", "00001010", [](OdDwgBitReader& r) { return static_cast<double>(r.mc()); }, 10 },
        { "MC negative", "01001010", [](OdDwgBitReader& r) { return static_cast<double>(r.mc()); }, -10 },
        { "MC two bytes", "10000001 00000001", [](OdDwgBitReader& r) { return static_cast<double>(r.mc()); }, 129 },
        { "MC two bytes negative", "10000001 01000001",
            [](OdDwgBitReader& r) { return static_cast<double>(r.mc()); }, -129 },
        { "UMC keeps 0x40", "01001010", [](OdDwgBitReader& r) { return static_cast<double>(r.umc()); }, 74 },
        // Modular short: 15 bits a little-endian word, high bit continues.
        { "MS one word", Le(0x1234, 2), [](OdDwgBitReader& r) { return r.ms(); }, 0x1234 },
        { "MS two words", Le(0x8001, 2) + Le(0x0001, 2), [](OdDwgBitReader& r) { return r.ms(); }, 0x8001 },
        // Handles: code and counter, then the value most significant byte first.
        { "H absolute", "0101 0010 00000001 00000010", [](OdDwgBitReader& r) { return r.h(0x100).handle; }, 0x102 },
        { "H code", "0101 0010 00000001 00000010", [](OdDwgBitReader& r) { return r.h(0x100).code; }, 5 },
        { "H +1", "0110 0000", [](OdDwgBitReader& r) { return r.h(0x100).handle; }, 0x101 },
        { "H -1", "1000 0000", [](OdDwgBitReader& r) { return r.h(0x100).handle; }, 0xFF },
        { "H +offset", "1010 0001 00000101", [](OdDwgBitReader& r) { return r.h(0x100).handle; }, 0x105 },
        { "H -offset", "1100 0001 00000101", [](OdDwgBitReader& r) { return r.h(0x100).handle; }, 0xFB },
        { "OT before 2010", "01" + Le(77, 1), [](OdDwgBitReader& r) { return r.ot(); }, 77 },
        { "OT char", "00" + Le(77, 1), [](OdDwgBitReader& r) { return r.ot(); }, 77, OdDb::vAC24 },
        { "OT class", "01" + Le(2, 1), [](OdDwgBitReader& r) { return r.ot(); }, 0x1F2, OdDb::vAC24 },
        { "OT short", "10" + Le(600, 2), [](OdDwgBitReader& r) { return r.ot(); }, 600, OdDb::vAC24 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bits bits(c.bits);
        OdDwgBitReader r = bits.reader(c.version);
        EXPECT_EQ(c.read(r), c.expected);
        EXPECT_EQ(r.bitsLeft(), 0u);
    }
}

TEST(OdDwgBitReader, TextsCarryTheirLength)
{
    Bits eight("01" + Le(3, 1) + Le('a', 1) + Le('b', 1) + Le('c', 1));
    OdDwgBitReader r8 = eight.reader();
    EXPECT_EQ(r8.t8(), "abc");
    Bits wide("01" + Le(2, 1) + Le(0x4E2D, 2) + Le('x', 2));
    OdDwgBitReader r16 = wide.reader(OdDb::vAC21);
    EXPECT_EQ(r16.tu(), std::u16string(u"\u4E2Dx"));
}

// Texts of UTF-16 units read from a stream at any bit position, short and long, end at their
// first zero unit and leave the stream after their last unit, as the units read one by one do.
TEST(OdDwgBitReader, WideTextsFromTheStreamMatchTheirUnits)
{
    for (const unsigned length : { 0u, 1u, 5u, 64u, 65u, 300u }) {
        for (const bool withZero : { false, true }) {
            std::u16string units;
            for (unsigned i = 0; i < length; ++i) {
                units += static_cast<char16_t>(0x41 + (i * 7919) % 0x4E00);
            }
            if (withZero && length > 2) {
                units[length / 2] = 0;
            }
            std::string bits = "101";
            for (char16_t u : units) {
                bits += Le(u, 2);
            }
            bits += "11";
            Bits data(bits);
            OdDwgBitReader a = data.reader(OdDb::vAC21);
            OdDwgBitReader b = data.reader(OdDb::vAC21);
            a.seek(3);
            b.seek(3);
            const OdString direct = OdDwgReadContext::text(a, length);
            const OdString viaUnits = OdDwgReadContext::text(b.utf16(length));
            EXPECT_EQ(direct.str(), viaUnits.str()) << length << " " << withZero;
            EXPECT_EQ(a.position(), b.position());
            EXPECT_EQ(a.bitsLeft(), 2u);
        }
    }
    Bits few("0" + Le('a', 2));
    OdDwgBitReader r = few.reader(OdDb::vAC21);
    r.seek(1);
    EXPECT_THROW(OdDwgReadContext::text(r, 2), OdDwgDamage);
}

// A read past the end of the stream throws, also inside a value and for counts beyond the data;
// the end may lie within a byte.
TEST(OdDwgBitReader, ReadingPastTheEndThrows)
{
    const std::function<void(OdDwgBitReader&)> reads[] = {
        [](OdDwgBitReader& r) { r.b(); },
        [](OdDwgBitReader& r) { r.rc(); },
        [](OdDwgBitReader& r) { r.bd(); },
        [](OdDwgBitReader& r) { r.h(); },
        [](OdDwgBitReader& r) { r.t8(); },
        [](OdDwgBitReader& r) { r.mc(); },
    };
    for (const auto& read : reads) {
        Bits empty("");
        OdDwgBitReader r = empty.reader();
        EXPECT_THROW(read(r), OdDwgDamage);
    }
    // Seven bits: a raw char needs eight.
    Bits seven("1111111");
    OdDwgBitReader r = seven.reader();
    EXPECT_THROW(r.rc(), OdDwgDamage);
    // A text that claims more characters than the data holds.
    Bits text("01" + Le(200, 1) + Le('a', 1));
    OdDwgBitReader t = text.reader();
    EXPECT_THROW(t.t8(), OdDwgDamage);
    // A bit long with the unused code and a modular char that never ends.
    Bits unused("11");
    OdDwgBitReader u = unused.reader();
    EXPECT_THROW(u.bl(), OdDwgDamage);
    Bits endless(std::string(10 * 8, '1'));
    OdDwgBitReader e = endless.reader();
    EXPECT_THROW(e.mc(), OdDwgDamage);
}

// Raw values, handles, texts and byte runs read the same at every bit position, whether eight
// bytes from the position lie within the data or the read runs up to its last byte.
TEST(OdDwgBitReader, RawReadsAgreeAtEveryBitPosition)
{
    std::vector<std::uint8_t> data(72);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    const auto bitsAt = [&data](std::uint64_t at, unsigned n) { return BitsAt(data, at, n); };
    const auto le = [&data](std::uint64_t at, unsigned bytes) { return LeAt(data, at, bytes); };
    for (std::size_t size : { std::size_t(9), std::size_t(17), std::size_t(40), data.size() }) {
        const std::uint64_t end = size * 8;
        for (std::uint64_t at = 0; at < end; ++at) {
            OdDwgBitReader r(data.data(), size, OdDb::vAC15);
            const std::uint64_t left = end - at;
            r.seek(at);
            if (left >= 64) {
                EXPECT_EQ(r.rll(), le(at, 8)) << size << " " << at;
                r.seek(at);
                std::uint8_t run[7];
                r.bytes(run, sizeof run);
                for (unsigned i = 0; i < sizeof run; ++i) {
                    EXPECT_EQ(run[i], bitsAt(at + 8 * i, 8)) << size << " " << at;
                }
            }
            if (left >= 32) {
                r.seek(at);
                EXPECT_EQ(static_cast<OdUInt32>(r.rl()), le(at, 4)) << size << " " << at;
            }
            if (left >= 16) {
                r.seek(at);
                EXPECT_EQ(static_cast<OdUInt16>(r.rs()), le(at, 2)) << size << " " << at;
                r.seek(at);
                const std::u16string units = r.utf16(static_cast<unsigned>(left / 16));
                for (std::size_t i = 0; i < units.size(); ++i) {
                    EXPECT_EQ(units[i], le(at + 16 * i, 2)) << size << " " << at;
                }
                EXPECT_LT(r.bitsLeft(), 16u);
            }
            if (left >= 8) {
                r.seek(at);
                EXPECT_EQ(r.rc(), bitsAt(at, 8)) << size << " " << at;
                r.seek(at);
                std::vector<std::uint8_t> rest(static_cast<std::size_t>(left / 8));
                r.bytes(rest.data(), rest.size());
                for (std::size_t i = 0; i < rest.size(); ++i) {
                    EXPECT_EQ(rest[i], bitsAt(at + 8 * i, 8)) << size << " " << at;
                }
            }
            if (left >= 8) {
                // A handle: its code and length, then that many bytes, most significant first.
                r.seek(at);
                const unsigned first = static_cast<unsigned>(bitsAt(at, 8));
                const unsigned counter = first & 0x0F;
                if (counter > 8 || 8 + std::uint64_t(counter) * 8 > left) {
                    EXPECT_THROW(r.h(), OdDwgDamage) << size << " " << at;
                } else {
                    const OdDwgHandleRef ref = r.h();
                    EXPECT_EQ(ref.code, first >> 4) << size << " " << at;
                    EXPECT_EQ(ref.handle, bitsAt(at + 8, counter * 8)) << size << " " << at;
                }
            }
            if (left >= 2) {
                r.seek(at);
                EXPECT_EQ(r.bb(), bitsAt(at, 2)) << size << " " << at;
            }
            // A raw long that does not fit throws; the position stays where the read failed.
            if (left < 32) {
                r.seek(at);
                EXPECT_THROW(r.rl(), OdDwgDamage);
            }
        }
    }
}

// The bit short, long and double and the object type at every bit position: near the end of the data (where the reader
// cannot load whole words), in the middle of it, and cut by the stream's end; each code gives its
// value and takes its bits, and a code that does not fit or is unused throws.
TEST(OdDwgBitReader, BitCodesAgreeAtEveryBitPosition)
{
    std::vector<std::uint8_t> data(96);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<std::uint8_t>(i * 101 + 7 + (i >> 3) * 29);
    }
    const auto bitsAt = [&data](std::uint64_t at, unsigned n) { return BitsAt(data, at, n); };
    const auto le = [&data](std::uint64_t at, unsigned bytes) { return LeAt(data, at, bytes); };
    const auto rawOf = [](double d) {
        std::uint64_t raw;
        std::memcpy(&raw, &d, 8);
        return raw;
    };
    unsigned codes[4] = {};
    for (std::size_t size : { std::size_t(3), std::size_t(9), std::size_t(17), std::size_t(40), data.size() }) {
        for (std::uint64_t endCut : { std::uint64_t(0), std::uint64_t(5) }) {
            const std::uint64_t end = size * 8 - endCut;
            for (std::uint64_t at = 0; at + 2 <= end; ++at) {
                OdDwgBitReader r(data.data(), size, OdDb::vAC15);
                r.setEndBit(end);
                const std::uint64_t left = end - at;
                const unsigned code = static_cast<unsigned>(bitsAt(at, 2));
                ++codes[code];
                const std::uint64_t shortBits[4] = { 18, 10, 2, 2 };
                r.seek(at);
                if (left < shortBits[code]) {
                    EXPECT_THROW(r.bs(), OdDwgDamage) << size << " " << at;
                } else {
                    const std::int64_t expected[4]
                        = { static_cast<OdInt16>(le(at + 2, std::min<std::uint64_t>(2, (left - 2) / 8))),
                              static_cast<std::int64_t>(bitsAt(at + 2, code == 1 ? 8 : 0)), 0, 256 };
                    EXPECT_EQ(r.bs(), expected[code]) << size << " " << at;
                    EXPECT_EQ(r.position(), at + shortBits[code]) << size << " " << at;
                }
                const std::uint64_t longBits[4] = { 34, 10, 2, 0 };
                r.seek(at);
                if (code == 3 || left < longBits[code]) {
                    EXPECT_THROW(r.bl(), OdDwgDamage) << size << " " << at;
                } else {
                    const std::int64_t expected[3] = { static_cast<OdInt32>(le(at + 2, code == 0 ? 4 : 0)),
                        static_cast<std::int64_t>(bitsAt(at + 2, code == 1 ? 8 : 0)), 0 };
                    EXPECT_EQ(r.bl(), expected[code]) << size << " " << at;
                    EXPECT_EQ(r.position(), at + longBits[code]) << size << " " << at;
                }
                // The object type of 2010 and later files: a byte, a byte above 0x1F0 or a raw short.
                OdDwgBitReader t(data.data(), size, OdDb::vAC24);
                t.setEndBit(end);
                t.seek(at);
                const std::uint64_t typeBits[4] = { 10, 10, 18, 18 };
                if (left < typeBits[code]) {
                    EXPECT_THROW(t.ot(), OdDwgDamage) << size << " " << at;
                } else {
                    const std::int64_t expected = code == 0 ? std::int64_t(bitsAt(at + 2, 8))
                        : code == 1                         ? std::int64_t(bitsAt(at + 2, 8)) + 0x1F0
                                                            : std::int64_t(le(at + 2, 2));
                    EXPECT_EQ(t.ot(), expected) << size << " " << at;
                    EXPECT_EQ(t.position(), at + typeBits[code]) << size << " " << at;
                }
                const std::uint64_t doubleBits[4] = { 66, 2, 2, 0 };
                r.seek(at);
                if (code == 3 || left < doubleBits[code]) {
                    EXPECT_THROW(r.bd(), OdDwgDamage) << size << " " << at;
                } else {
                    const std::uint64_t expected[3] = { code == 0 ? le(at + 2, 8) : 0, rawOf(1.0), rawOf(0.0) };
                    EXPECT_EQ(rawOf(r.bd()), expected[code]) << size << " " << at;
                    EXPECT_EQ(r.position(), at + doubleBits[code]) << size << " " << at;
                }
            }
        }
    }
    // Every code came up many times.
    for (unsigned n : codes) {
        EXPECT_GT(n, 100u);
    }
}
