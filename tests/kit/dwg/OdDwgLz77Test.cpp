// The section compressor and decompressor: each opcode kind gives its output, each kind of damage
// is refused without a read or write outside the buffers, and compressed data come back whole.
#include "kit/dwg/OdDwgLz77.h"
#include "DwgReadSupport.h"
#include "LzTestSupport.h"
#include "kit/dwg/OdDwgBitReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using lztest::Bytes;
using lztest::Cat;
using lztest::Text;

std::string Decompress(const Bytes& input, std::size_t dstSize)
{
    return lztest::Decompress(&odDwgLz77Decompress, input, dstSize);
}

std::string Repeat(const std::string& unit, std::size_t size)
{
    std::string out;
    while (out.size() < size) {
        out += unit;
    }
    out.resize(size);
    return out;
}

// A literal "abcd", the start of most streams below.
const Bytes kAbcd = { 0x01, 'a', 'b', 'c', 'd' };
const Bytes kEnd = { 0x11 };

} // namespace

TEST(OdDwgLz77, EveryOpcodeKindGivesItsOutput)
{
    const std::string nineteen = Repeat("0123456789", 19);
    const std::string long274 = Repeat("xyz", 274);
    struct Case {
        const char* what;
        Bytes input;
        std::string expected;
    };
    const Case cases[] = {
        { "short literal run", Cat({ kAbcd, kEnd }), "abcd" },
        { "literal run of the long form", Cat({ { 0x00, 0x01 }, Text(nineteen), kEnd }), nineteen },
        { "literal run whose length has a zero byte", Cat({ { 0x00, 0x00, 0x01 }, Text(long274), kEnd }), long274 },
        // 0x40-0xFF: length (op >> 4) - 1, distance from the next byte and bits 2-3 of the opcode.
        { "short copy", Cat({ kAbcd, { 0x5C, 0x00 }, kEnd }), "abcdabcd" },
        { "short copy with one literal", Cat({ kAbcd, { 0x5D, 0x00, 'x' }, kEnd }), "abcdabcdx" },
        { "short copy with three literals", Cat({ kAbcd, { 0x4F, 0x00, 'x', 'y', 'z' }, kEnd }), "abcdabcxyz" },
        { "short copy then a literal run", Cat({ kAbcd, { 0x5C, 0x00, 0x02, 'v', 'w', 'x', 'y', 'z' }, kEnd }),
            "abcdabcdvwxyz" },
        // 0x21-0x3F: length op - 0x1E, distance from two bytes.
        { "medium copy", Cat({ kAbcd, { 0x22, 0x0C, 0x00 }, kEnd }), "abcdabcd" },
        { "medium copy with two literals", Cat({ kAbcd, { 0x23, 0x0E, 0x00, 'x', 'y' }, kEnd }), "abcdabcdaxy" },
        { "medium copy overlapping its output", Cat({ kAbcd, { 0x3F, 0x00, 0x00 }, kEnd }),
            "abcd" + std::string(33, 'd') },
        // 0x20: the length in the long form.
        { "copy of the long length form", Cat({ kAbcd, { 0x20, 0x05, 0x0C, 0x00 }, kEnd }), Repeat("abcd", 42) },
        { "copy with a distance of two bytes", Cat({ kAbcd, { 0x21 + 7, 0x0C, 0x00 }, kEnd }), Repeat("abcd", 14) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Decompress(c.input, c.expected.size()), c.expected);
        // A larger output buffer changes nothing.
        EXPECT_EQ(Decompress(c.input, c.expected.size() + 100), c.expected);
    }
}

// 0x10-0x1F: copies 16 KB and more back, the length in the opcode or in the long form.
TEST(OdDwgLz77, LongDistanceCopies)
{
    // "abcd" repeated to 0x8004 bytes: a literal, then copies of distance 4 of the long length form
    // (0x21 + 255 * zeros + last byte).
    auto fill = [](std::size_t count) {
        Bytes b = { 0x20 };
        std::size_t rest = count - 0x21;
        while (rest > 0xFF) {
            b.push_back(0x00);
            rest -= 0xFF;
        }
        b.push_back(static_cast<std::uint8_t>(rest));
        b.push_back(0x0C);
        b.push_back(0x00);
        return b;
    };
    const Bytes base = Cat({ kAbcd, fill(0x4000), fill(0x4000) });
    const std::string prefix = Repeat("abcd", 0x8004);
    ASSERT_EQ(Decompress(Cat({ base, kEnd }), prefix.size()), prefix);

    struct Case {
        const char* what;
        Bytes copy;
        std::size_t distance;
        std::size_t length;
    };
    const Case cases[] = {
        { "length in the opcode, distance 0x4000", { 0x12, 0x00, 0x00 }, 0x4000, 4 },
        { "length in the opcode, distance 0x4001 + 1", { 0x13, 0x04, 0x00 }, 0x4001, 5 },
        { "the opcode's bit 3 adds 0x4000", { 0x1A, 0x08, 0x00 }, 0x8002, 4 },
        { "length in the long form", { 0x10, 0x07, 0x00, 0x00 }, 0x4000, 16 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string expected = prefix;
        for (std::size_t i = 0; i < c.length; ++i) {
            expected.push_back(expected[expected.size() - c.distance]);
        }
        EXPECT_EQ(Decompress(Cat({ base, c.copy, kEnd }), expected.size()), expected);
    }
}

TEST(OdDwgLz77, DamagedStreamsAreRefused)
{
    struct Case {
        const char* what;
        Bytes input;
        std::size_t dstSize;
    };
    const Case cases[] = {
        { "a copy from before the start of the output", Cat({ kAbcd, { 0x5C, 0x01 }, kEnd }), 64 },
        { "a long-distance copy from before the start", Cat({ kAbcd, { 0x12, 0x00, 0x00 }, kEnd }), 64 },
        { "a literal run past the end of the input", { 0x05, 'a', 'b' }, 64 },
        { "three literals past the end of the input", Cat({ kAbcd, { 0x4F, 0x00, 'x' } }), 64 },
        { "a literal run past the declared output", Cat({ kAbcd, kEnd }), 3 },
        { "a copy past the declared output", Cat({ kAbcd, { 0x5C, 0x00 }, kEnd }), 6 },
        { "a long length past the declared output", Cat({ kAbcd, { 0x20, 0x00, 0x00, 0x00, 0x01, 0x0C, 0x00 }, kEnd }),
            300 },
        { "a length running off the input", Cat({ kAbcd, { 0x20, 0x00, 0x00 } }), 1 << 20 },
        { "no end marker", kAbcd, 64 },
        { "no end marker after a copy", Cat({ kAbcd, { 0x5C, 0x00 } }), 64 },
        { "empty input", {}, 64 },
        { "a literal run where a copy must follow", Cat({ kAbcd, { 0x01, 'e', 'f', 'g', 'h' }, kEnd }), 64 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(Decompress(c.input, c.dstSize), OdDwgDamage);
    }
}

// The compressor's output decompresses to its input: short, random, repetitive and mixed data with
// copies of every reach, and the bytes of a shared drawing over several pages.
TEST(OdDwgLz77, CompressedDataDecompressToTheirInput)
{
    const std::string random = lztest::RandomBytes(70000, 12345);
    const std::string mixed = lztest::MixedRuns(random, 0x8000, 3);
    std::string drawing = dwgtest::corpusBytes("libredwg/sample_2000.dwg");
    drawing.resize(std::min<std::size_t>(drawing.size(), 3 * 0x7400));
    const struct {
        const char* what;
        std::string input;
    } cases[] = {
        { "empty", "" },
        { "four bytes", "abcd" },
        { "random", random },
        { "one byte repeated", std::string(100000, 'x') },
        { "a short unit repeated", Repeat("abcdefg", 50000) },
        { "mixed", mixed },
        { "a shared drawing", drawing },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto* src = reinterpret_cast<const std::uint8_t*>(c.input.data());
        const std::vector<std::uint8_t> packed = odDwgLz77Compress(src, c.input.size());
        EXPECT_EQ(Decompress(packed, c.input.size()), c.input);
        if (c.input.size() > 1000 && c.input.find("abcdefgabcdefg") != std::string::npos) {
            EXPECT_LT(packed.size(), c.input.size() / 50);
        }
    }
    // One to three bytes come back with zero bytes up to four: no shorter run can open a stream.
    for (const std::string& input : { std::string("a"), std::string("ab"), std::string("abc") }) {
        const auto* src = reinterpret_cast<const std::uint8_t*>(input.data());
        const std::string out = Decompress(odDwgLz77Compress(src, input.size()), 4);
        EXPECT_EQ(out, input + std::string(4 - input.size(), '\0'));
    }
}

// Every stream ends as the streams of the authoring program do: the opcode 0x11 and two zero bytes,
// which other readers read as the offset of that opcode's kind. Sections and system pages that end
// at the opcode (a page map filling its page to the end of the file) make them read past the page.
TEST(OdDwgLz77, StreamsEndWithTheMarkerAndTwoZeroBytes)
{
    const std::string inputs[] = { std::string(), std::string("ab"), std::string("abcd"), Repeat("abcdefg", 100),
        lztest::RandomBytes(3000, 7) };
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input.size());
        const auto* src = reinterpret_cast<const std::uint8_t*>(input.data());
        const std::vector<std::uint8_t> packed = odDwgLz77Compress(src, input.size());
        ASSERT_GE(packed.size(), 3u);
        EXPECT_EQ(Bytes(packed.end() - 3, packed.end()), (Bytes { 0x11, 0x00, 0x00 }));
    }
}
