// The decompressor of 2007 files on hand-made streams: literal runs of each length form and the
// stored byte order, each copy form and their chaining give the expected output; damaged streams
// are refused without an access outside the buffers; what the compressor makes comes back whole.
#include "kit/dwg/OdDwgLz77R21.h"
#include "DwgReadSupport.h"
#include "LzTestSupport.h"
#include "kit/dwg/OdDwgBitReader.h"

#include <gtest/gtest.h>

namespace {

using lztest::Bytes;
using lztest::Cat;
using lztest::Text;

std::string Decompress(const Bytes& input, std::size_t dstSize)
{
    return lztest::Decompress(&odDwgLz77R21Decompress, input, dstSize);
}

// A first literal run of the 8 bytes "abcdefgh" (opcode 0: eight bytes, stored as they are).
const Bytes kAbcdefgh = Cat({ { 0x00 }, Text("abcdefgh") });

} // namespace

TEST(OdDwgLz77R21, EveryOpcodeKindGivesItsOutput)
{
    struct Case {
        const char* what;
        Bytes input;
        std::string expected;
    };
    const Case cases[] = {
        { "literal run of the opcode's length", kAbcdefgh, "abcdefgh" },
        { "first run of at most 7 bytes after two passed-over bytes", Cat({ { 0x20, 0x00, 0x00, 0x03 }, Text("abc") }),
            "cba" },
        { "run of 9: its last byte first", Cat({ { 0x01 }, Text("abcdefghi") }), "iabcdefgh" },
        { "run of 32: the four 8-byte parts in reverse order",
            Cat({ { 0x0F, 32 - 0x17 }, Text("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345") }),
            "YZ012345QRSTUVWXIJKLMNOPABCDEFGH" },
        { "run whose length adds 16-bit words", Cat({ { 0x0F, 0xFF, 0x01, 0x00 }, Bytes(279, 'x') }),
            std::string(279, 'x') },
        // Opcodes 0x30 - 0xFF: length in the high half, distance from the low half and the next byte.
        { "short copy", Cat({ kAbcdefgh, { 0x47, 0x00 } }), "abcdefghabcd" },
        { "short copy, then a literal run of the next byte's low bits", Cat({ kAbcdefgh, { 0x47, 0x02 }, Text("xy") }),
            "abcdefghabcdyx" },
        // 0x10 - 0x1F: length in the low half, distance from two bytes.
        { "copy with a two-byte distance", Cat({ kAbcdefgh, { 0x11, 0x07, 0x00 } }), "abcdefghabcd" },
        // 0x00 - 0x0F after a literal run: length 0x13 and more.
        { "long copy overlapping its output", Cat({ kAbcdefgh, { 0x00, 0x07, 0x00 } }), "abcdefghabcdefghabcdefghabc" },
        { "long copy with the length's high bit", Cat({ kAbcdefgh, { 0x00, 0x07, 0x80 } }),
            "abcdefgh" + std::string("abcdefghabcdefghabcdefghabcdefghabc") },
        // 0x20 - 0x2F: a 16-bit distance, the length in the third byte or in two more bytes.
        { "copy with a 16-bit distance", Cat({ kAbcdefgh, { 0x21, 0x07, 0x00, 0x08 } }), "abcdefghbcdefghbc" },
        { "copy of 256 bytes and more", Cat({ kAbcdefgh, { 0x28, 0x07, 0x00, 0x00, 0x00 } }),
            "abcdefgh" +
                [] {
                    std::string s;
                    while (s.size() < 256) {
                        s += "abcdefgh";
                    }
                    return s;
                }() },
        { "two copies in a row", Cat({ kAbcdefgh, { 0x47, 0x00, 0x47, 0x00 } }), "abcdefghabcdefgh" },
        { "a copy opcode 0xF0 - 0xFF in a row stands for 0x00 - 0x0F",
            Cat({ kAbcdefgh, { 0x47, 0x00, 0xF3, 0x07, 0x00 } }), "abcdefghabcdefghabcdefghabcdefghab" },
        { "a literal run after a copy", Cat({ kAbcdefgh, { 0x47, 0x00, 0x01 }, Text("123456789") }),
            "abcdefghabcd912345678" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Decompress(c.input, c.expected.size()), c.expected);
        EXPECT_EQ(Decompress(c.input, c.expected.size() + 64), c.expected);
    }
}

TEST(OdDwgLz77R21, DamagedStreamsAreRefused)
{
    struct Case {
        const char* what;
        Bytes input;
        std::size_t dstSize;
    };
    const Case cases[] = {
        { "a copy from before the start of the output", Cat({ kAbcdefgh, { 0x4F, 0x08 } }), 64 },
        { "a 16-bit distance before the start", Cat({ kAbcdefgh, { 0x21, 0x00, 0x01, 0x08 } }), 1024 },
        { "a literal run past the end of the input", { 0x00, 'a', 'b' }, 64 },
        { "a literal run after a copy past the end of the input", Cat({ kAbcdefgh, { 0x47, 0x03, 'x' } }), 64 },
        { "a literal run past the declared output", kAbcdefgh, 4 },
        { "a copy past the declared output", Cat({ kAbcdefgh, { 0x47, 0x00 } }), 10 },
        { "a long copy past the declared output", Cat({ kAbcdefgh, { 0x28, 0x07, 0x00, 0xFF, 0xF8 } }), 4096 },
        { "a copy's operands cut off", Cat({ kAbcdefgh, { 0x11, 0x07 } }), 64 },
        { "a run length's words cut off", { 0x0F, 0xFF, 0x01 }, 64 },
        { "a run length growing past the output", { 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00 }, 1024 },
        { "empty input", {}, 64 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(Decompress(c.input, c.dstSize), OdDwgDamage);
    }
}

// The compressor's output decompresses to its input: literal runs of every length form and tail
// of a 32-byte block, random, repetitive and mixed data with copies near and far, and the bytes of
// a shared drawing over several pages.
TEST(OdDwgLz77R21, CompressedDataDecompressToTheirInput)
{
    const std::string random = lztest::RandomBytes(70000, 777);
    const std::string mixed = lztest::MixedRuns(random, 0x9000, 5);
    const std::string drawing = dwgtest::corpusBytes("libredwg/sample_2018.dwg");
    std::vector<std::string> inputs = { std::string(100000, 'x'), mixed, random };
    // The shared drawing only when the corpus is there: an empty input has no compressed form to read.
    if (!drawing.empty())
        inputs.push_back(drawing);
    for (std::size_t n : { 1, 2, 7, 8, 9, 22, 23, 31, 32, 33, 63, 64, 80, 0x116, 0x117, 0x118, 0xFF + 0x17 + 0xFFFF }) {
        inputs.push_back(random.substr(0, n));
    }
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input.size());
        const std::vector<std::uint8_t> packed
            = odDwgLz77R21Compress(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        EXPECT_EQ(Decompress(Bytes(packed.begin(), packed.end()), input.size()), input);
    }
    const std::vector<std::uint8_t> repeated
        = odDwgLz77R21Compress(reinterpret_cast<const std::uint8_t*>(inputs[0].data()), 100000);
    EXPECT_LT(repeated.size(), 100000u / 50);
    EXPECT_TRUE(odDwgLz77R21Compress(nullptr, 0).empty());
}
