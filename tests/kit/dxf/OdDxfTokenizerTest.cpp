/*
 * Checks the DXF tokenizer and the file type detection that picks its mode, on ASCII and binary
 * input. Most tests build a small input, drain it with ReadAll and compare the groups, positions
 * and error text; binary input comes from BinaryWriter, which lays out the bytes field by field.
 * Because next() returns false both at a clean end and on a failure, tests tell the two apart
 * through failed(), errorText() and atEndRecord(). Positions are 1-based line numbers in ASCII and
 * byte offsets in binary data. The last tests run over shared drawings and skip themselves when
 * there are none.
 */
#include "DxfTestFiles.h"

#include "kit/dxf/OdDxfFileType.h"
#include "kit/dxf/OdDxfTokenizer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Returns whatever was read before next() gave false, so a caller has to ask the tokenizer whether
// it failed. The optional texts run parallel to the groups: texts[i] belongs to the i-th group.
std::vector<OdDxfGroup> ReadAll(OdDxfTokenizer& t, std::vector<std::string>* texts = nullptr)
{
    std::vector<OdDxfGroup> groups;
    OdDxfGroup g;
    while (t.next(g)) {
        groups.push_back(g);
        if (texts != nullptr) {
            // The text is copied while its group is current, so the comparison does not depend on
            // what later next() calls do to the text.
            texts->emplace_back(g.text);
        }
    }
    return groups;
}

// Builds binary DXF data with two-byte (or, for old files, one-byte) group codes.
class BinaryWriter {
public:
    // The width applies to all codes of the file, so it is fixed before the first group is
    // written.
    explicit BinaryWriter(int codeWidth = 2)
        : m_codeWidth(codeWidth)
    {
        // The explicit length of 21 covers the 18 letters and blanks, CR, LF and 0x1A; the zero
        // byte added next completes a 22-byte header. That is why the first group starts at offset
        // 22 in the tests below.
        m_data.assign("AutoCAD Binary DXF\r\n\x1a", 21);
        m_data += '\0';
    }
    BinaryWriter& code(int c)
    {
        // In one-byte mode 255 serves as the escape, so only codes below it fit in a single byte.
        // Code 1071 (0x042F) becomes FF 2F 04 on a little-endian machine, while code 70 is the
        // single byte 46 hex.
        if (m_codeWidth == 1 && c < 255) {
            m_data += static_cast<char>(c);
        } else {
            if (m_codeWidth == 1) {
                m_data += '\xff';
            }
            put(static_cast<std::int16_t>(c));
        }
        return *this;
    }
    // Text ends with a zero byte and carries no length: with a two-byte code, "SECTION" takes 2 +
    // 7 + 1 = 10 bytes.
    BinaryWriter& str(int c, const std::string& s)
    {
        code(c);
        m_data += s;
        m_data += '\0';
        return *this;
    }
    BinaryWriter& real(int c, double v) { return code(c).put(v); }
    // The type T sets how many bytes are stored, so callers name it explicitly; a plain literal
    // such as 7 would otherwise be written as an int.
    template <typename T> BinaryWriter& integer(int c, T v) { return code(c).put(v); }
    // The length goes into a single byte ahead of the data, so a chunk may hold at most 255 bytes.
    // Unlike str(), the data may contain zero bytes.
    BinaryWriter& chunk(int c, const std::string& bytes)
    {
        code(c);
        m_data += static_cast<char>(bytes.size());
        m_data += bytes;
        return *this;
    }
    template <typename T> BinaryWriter& put(T v)
    {
        // Copies the value in the byte order of the machine running the test, without any padding
        // or alignment between fields.
        char b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        m_data.append(b, sizeof v);
        return *this;
    }
    const std::string& data() const { return m_data; }

private:
    int m_codeWidth;
    std::string m_data;
};

} // namespace

TEST(OdDxfFileType, TellsAsciiBinaryAndDwgApart)
{
    // Each type is told from the leading bytes alone. The binary case has three zero bytes after
    // the 21 visible ones: the last byte of the sentinel and the first group code, 0, in two
    // bytes.
    const struct {
        std::string bytes;
        OdDxfFileType type;
    } cases[] = {
        { "  0\nSECTION\n", OdDxfFileType::kAscii },
        { "0\r\nSECTION\r\n", OdDxfFileType::kAscii },
        { "\xEF\xBB\xBF\n999\ncomment\n", OdDxfFileType::kAscii },
        { std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0", 24), OdDxfFileType::kBinary },
        // The sentinel without its final zero byte is not binary DXF.
        { "AutoCAD Binary DXF\r\n\x1a", OdDxfFileType::kUnknown },
        { "AC1015\0\0\0\0\0", OdDxfFileType::kDwg },
        { "AC1032", OdDxfFileType::kDwg },
        { "AC1.50", OdDxfFileType::kDwg },
        { std::string("MC0.0\0", 6), OdDxfFileType::kDwg },
        { "ACAD", OdDxfFileType::kUnknown },
        { "SECTION\n", OdDxfFileType::kUnknown },
        { "AutoCAD DXB 1.0\r\n\x1a", OdDxfFileType::kUnknown },
        { "", OdDxfFileType::kUnknown },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(odDxfFileType(c.bytes.data(), c.bytes.size()), c.type);
    }
    // A null pointer is answered with kUnknown even when the length claims ten bytes, so the
    // length must not be trusted before the pointer is looked at.
    EXPECT_EQ(odDxfFileType(nullptr, 10), OdDxfFileType::kUnknown);
}

TEST(OdDxfTokenizer, AsciiGroupsCarryTypedValuesAndTheirLines)
{
    // Mixes what a reader has to accept in one file: a byte order mark on a line of its own, CRLF
    // and bare LF line ends, padded codes and numbers, a plus sign, a real without a leading
    // digit, and hex digits in both cases.
    const std::string text
        = "\xEF\xBB\xBF\r\n  0\r\nSECTION\r\n999\r\na comment\r\n  2\r\nHEADER\r\n 10\r\n-1.5e2\r\n"
          " 70\r\n   65535\r\n 90\r\n-7\r\n160\r\n123456789012\r\n290\r\n     1\r\n"
          "310\r\n00ff7A\r\n  1\r\n text with blanks \r\n 40\r\n+.5\n1000\nlf only\n  0\nEOF\n\n  \n";
    OdDxfTokenizer t(text.data(), text.size(), OdDxfFileType::kAscii);
    std::vector<std::string> texts;
    const std::vector<OdDxfGroup> g = ReadAll(t, &texts);
    ASSERT_FALSE(t.failed()) << t.errorText();
    // The text holds thirteen code and value pairs; the 999 comment is swallowed, which leaves
    // twelve.
    ASSERT_EQ(g.size(), 12u);
    EXPECT_TRUE(g[0].is(0, "SECTION"));
    EXPECT_EQ(g[0].position, 2u);
    EXPECT_TRUE(g[1].is(2, "HEADER"));
    EXPECT_EQ(g[1].position, 6u); // the comment's two lines are counted
    EXPECT_EQ(g[2].type, OdDxfValueType::kReal);
    EXPECT_EQ(g[2].real, -150.0);
    EXPECT_EQ(g[3].type, OdDxfValueType::kInt16);
    // ASCII values of 16-bit codes are accepted up to 65535 and keep that positive value instead
    // of wrapping to -1. The malformed cases below show 65536 being refused.
    EXPECT_EQ(g[3].integer, 65535);
    EXPECT_EQ(g[4].integer, -7);
    EXPECT_EQ(g[5].type, OdDxfValueType::kInt64);
    EXPECT_EQ(g[5].integer, 123456789012);
    EXPECT_EQ(g[6].type, OdDxfValueType::kBool);
    EXPECT_EQ(g[6].integer, 1);
    EXPECT_EQ(g[7].type, OdDxfValueType::kBinary);
    EXPECT_EQ(texts[7], std::string("\x00\xff\x7a", 3));
    EXPECT_EQ(texts[8], " text with blanks "); // string values keep their blanks
    EXPECT_EQ(g[9].real, 0.5);
    EXPECT_EQ(texts[10], "lf only");
    EXPECT_TRUE(g[11].is(0, "EOF"));
    EXPECT_TRUE(t.atEndRecord());
    EXPECT_EQ(t.bytesAfterEnd(), 0u); // blank lines after the end are no data
}

// Nothing after the EOF record is read; data without it ends cleanly at the end of a group, and a
// last line without its line end is a file cut short (unless it ends the last section).
TEST(OdDxfTokenizer, TheEofRecordEndsTheGroupsAndACutLineFails)
{
    const std::string binaryEof = std::string("AutoCAD Binary DXF\r\n\x1A\0\0\0EOF\0xyz", 31);
    // The count in "after" starts behind the value line of EOF: "ignore\n0\nLINE\n" is 7 + 2 + 5 =
    // 14 bytes. When only blanks and line ends follow, it is 0.
    const struct {
        std::string text;
        std::size_t groups;
        bool atEnd;
        std::size_t after;
        const char* error;
    } cases[] = {
        { "0\nEOF\nignore\n0\nLINE\n", 1, true, 14, "" },
        { "0\nEOF\n\r\n  \n", 1, true, 0, "" },
        { "0\nEOF", 1, true, 0, "" },
        { "0\nSECTION\n0\nENDSEC", 2, false, 0, "" },
        { "0\nSECTION\n2\nHEAD", 1, false, 0, "line 4: the data ends inside this line: the file is cut short" },
        { binaryEof, 1, true, 3, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The type is detected here rather than fixed, since the last case is binary and the
        // others are ASCII.
        OdDxfTokenizer t(c.text.data(), c.text.size(), odDxfFileType(c.text.data(), c.text.size()));
        EXPECT_EQ(ReadAll(t).size(), c.groups);
        EXPECT_EQ(t.errorText(), c.error);
        EXPECT_EQ(t.atEndRecord(), c.atEnd);
        EXPECT_EQ(t.bytesAfterEnd(), c.after);
    }
}

TEST(OdDxfTokenizer, PushBackDeliversTheLastGroupAgain)
{
    const std::string text = "0\nLINE\n8\nWALLS\n0\nEOF\n";
    OdDxfTokenizer t(text.data(), text.size(), OdDxfFileType::kAscii);
    OdDxfGroup g;
    ASSERT_TRUE(t.next(g));
    ASSERT_TRUE(t.next(g));
    t.pushBack();
    OdDxfGroup again;
    ASSERT_TRUE(t.next(again));
    EXPECT_TRUE(again.is(8, "WALLS"));
    EXPECT_EQ(again.position, 3u);
    ASSERT_TRUE(t.next(g));
    EXPECT_TRUE(g.is(0, "EOF"));
    // Even EOF can be pushed back once it was delivered. Reading it again must leave atEndRecord()
    // true, and the next call must still report the end.
    t.pushBack();
    ASSERT_TRUE(t.next(g));
    EXPECT_TRUE(g.is(0, "EOF"));
    EXPECT_TRUE(t.atEndRecord());
    EXPECT_FALSE(t.next(g));
    t.pushBack(); // after the end there is nothing to deliver again
    EXPECT_FALSE(t.next(g));
    EXPECT_FALSE(t.failed());
}

TEST(OdDxfTokenizer, MalformedAsciiNamesTheLine)
{
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        { "0\nSECTION\nx1\nHEADER\n", "line 3: invalid group code \"x1\"" },
        { "0\nSECTION\n\n2\nHEADER\n", "line 3: invalid group code \"\"" },
        { "0\nSECTION\n99999\nA\n", "line 3: invalid group code \"99999\"" },
        { "0\nSECTION\n2", "line 3: group code 2 has no value (end of data)" },
        { "0\nSECTION\n10\n1.0.0\n", "line 4: invalid real value \"1.0.0\" of group code 10" },
        { "0\nSECTION\n10\n\n", "line 4: invalid real value \"\" of group code 10" },
        { "0\nSECTION\n40\nnan\n", "line 4: invalid real value \"nan\" of group code 40" },
        { "0\nSECTION\n40\n1e999\n", "line 4: invalid real value \"1e999\" of group code 40" },
        { "0\nSECTION\n70\n65536\n", "line 4: invalid integer value \"65536\" of group code 70" },
        { "0\nSECTION\n70\n1.5\n", "line 4: invalid integer value \"1.5\" of group code 70" },
        { "0\nSECTION\n90\n99999999999999999999\n",
            "line 4: invalid integer value \"99999999999999999999\" of group code 90" },
        { "0\nSECTION\n310\nABC\n", "line 4: odd number of hex digits in group code 310" },
        { "0\nSECTION\n1004\nZZ\n", "line 4: invalid hex digits \"ZZ\" in group code 1004" },
        { "0\nSECTION\n1\n\x01\x80\"\n0\n", "" }, // strings take any bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        OdDxfTokenizer t(c.text.data(), c.text.size(), OdDxfFileType::kAscii);
        ReadAll(t);
        if (c.error.empty()) {
            // The last line "0" lacks its value.
            EXPECT_EQ(t.errorText(), "line 5: group code 0 has no value (end of data)");
        } else {
            EXPECT_EQ(t.errorText(), c.error);
        }
        OdDxfGroup g;
        EXPECT_FALSE(t.next(g)); // a failed tokenizer stays at the end
    }
}

// A pass for a few codes gets exactly the groups of those codes and of code 0 the full pass reads,
// in the same lines, code lines of any spelling included; the values it passes over are not checked.
TEST(OdDxfTokenizer, PassForSomeCodesGetsTheirGroupsAsTheFullPassDoes)
{
    const std::string text = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n999\r\n5\r\n  0\r\nLINE\r\n 10\r\nnot a number\r\n"
                             "+5\r\n1F\r\n 70\r\n 5 \r\n330\r\n2\r\n1001\r\nAPP\r\n  5 \r\n2A\r\n  0\r\nEOF\r\n"
                             "  5\r\nafter the end\r\n";
    // Code 0 is not set here and is delivered all the same, so a caller can follow where records
    // begin and end.
    OdDxfTokenizer::Codes wanted;
    wanted.set(5);
    wanted.set(1001);
    OdDxfTokenizer quick(text.data(), text.size(), OdDxfFileType::kAscii, OdDxfTokenizer::Values::kStringsOnly);
    std::vector<std::string> got;
    OdDxfGroup g;
    while (quick.nextWanted(g, wanted)) {
        got.push_back(std::to_string(g.code) + ":" + std::string(g.text) + "@" + std::to_string(g.position));
    }
    EXPECT_FALSE(quick.failed()) << quick.errorText();
    EXPECT_TRUE(quick.atEndRecord());
    const std::vector<std::string> expected
        = { "0:SECTION@1", "0:LINE@7", "5:1F@11", "1001:APP@17", "5:2A@19", "0:EOF@21" };
    EXPECT_EQ(got, expected);
}

// Binary chunks are decoded 16 hex digits at a time and the rest one pair at a time: every byte value
// in either case, and a byte that is no hex digit wherever it stands (the characters next to the
// digit and letter ranges, and bytes of 0x80 and up, included).
TEST(OdDxfTokenizer, BinaryChunksDecodeEveryByteAndRefuseEveryNonDigit)
{
    std::string bytes;
    std::string upper;
    std::string lower;
    // Fills the three strings in step: byte b is found at bytes[b] and its two digits at positions
    // 2b and 2b + 1 of the hex strings.
    for (int b = 0; b < 256; ++b) {
        bytes += static_cast<char>(b);
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", b);
        upper += pair;
        std::snprintf(pair, sizeof pair, "%02x", b);
        lower += pair;
    }
    // The full string has 512 digits, which is 32 whole blocks. With 510 digits the last 14 are
    // left for the pairwise route, 14 digits never fill a block, and 18 digits are one block and
    // one pair.
    for (const std::string& hex : { upper, lower }) {
        // Lengths that end inside and at the end of a 16-digit block.
        for (const std::size_t length :
            { hex.size(), hex.size() - 2, std::size_t(14), std::size_t(16), std::size_t(18) }) {
            const std::string text = "310\n" + hex.substr(0, length) + "\n0\nEOF\n";
            OdDxfTokenizer t(text.data(), text.size(), OdDxfFileType::kAscii);
            OdDxfGroup g;
            ASSERT_TRUE(t.next(g)) << t.errorText();
            EXPECT_EQ(g.text, std::string_view(bytes).substr(0, length / 2));
        }
    }
    // The first six characters stand directly before or after the ranges 0-9, A-F and a-f. 0xC6 is
    // 'F' (0x46) with the top bit set, which a decoder that drops that bit would accept.
    for (const char bad : { '/', ':', '@', 'G', '`', 'g', '\x80', '\xC6', '\xFF' }) {
        for (const std::size_t at : { 0, 7, 15, 16, 31, 33 }) {
            // 34 digits make two blocks of 16 and one pair. Offsets 0, 7 and 15 fall in the first
            // block, 16 and 31 in the second, 33 in the pair. The count is even, so the error
            // cannot come from the check for an odd number of digits.
            std::string hex(34, 'a');
            hex[at] = bad;
            const std::string text = "310\n" + hex + "\n0\nEOF\n";
            OdDxfTokenizer t(text.data(), text.size(), OdDxfFileType::kAscii);
            OdDxfGroup g;
            SCOPED_TRACE(testing::Message() << "byte " << int(static_cast<unsigned char>(bad)) << " at " << at);
            EXPECT_FALSE(t.next(g));
            EXPECT_NE(t.errorText().find("invalid hex digits"), std::string::npos) << t.errorText();
        }
    }
}

// Short decimals take a quick route; every value must come out as the bit-exact double the general
// parser gives, on both sides of the quick route's limits, and group codes in every spelling alike.
TEST(OdDxfTokenizer, ValuesAndCodesReadTheSameByEveryRoute)
{
    // The three values around 9007199254740992 (2^53) stand at the point from which a double no
    // longer holds every whole number: 9007199254740993 has to round to 9007199254740992. Others
    // test long fractions, exponents, leading zeros and the sign of zero.
    const char* const reals[] = { "0", "-0", "-0.0", "1.", ".5", "-.5", "0.1", "0.3", "-2.55", "0.30000000000000004",
        "123456.789", "9007199254740991", "9007199254740992", "9007199254740993", "0.0000000000000000000001",
        "0.00000000000000000000001", "1234567890.1234567", "-98765.4321e-3", "  2.5  ", "00000000000000000001.5" };
    for (const char* real : reals) {
        SCOPED_TRACE(real);
        const std::string text = std::string(" 10\r\n") + real + "\r\n  0\r\nEOF\r\n";
        OdDxfTokenizer t(text.data(), text.size(), OdDxfFileType::kAscii);
        OdDxfGroup g;
        ASSERT_TRUE(t.next(g)) << t.errorText();
        std::string_view digits(real);
        // std::from_chars does not skip leading blanks, so the reference parse needs them removed.
        // Each entry holds a character other than a blank, which is what ends these loops before
        // the view is empty.
        while (digits.front() == ' ') {
            digits.remove_prefix(1);
        }
        while (digits.back() == ' ') {
            digits.remove_suffix(1);
        }
        double expected = 0.0;
        ASSERT_EQ(std::from_chars(digits.data(), digits.data() + digits.size(), expected).ec, std::errc());
        // Compares the bytes instead of using ==, because 0.0 == -0.0 is true and a lost sign in
        // "-0" would go unnoticed.
        EXPECT_EQ(std::memcmp(&g.real, &expected, sizeof expected), 0) << g.real << " vs " << expected;
    }
    const char* const codes[] = { "10", "  10", "\t10", "10 ", "+10", "010", "00010", "000010" };
    for (const char* code : codes) {
        SCOPED_TRACE(code);
        const std::string text = std::string(code) + "\n1.5\n0\nEOF\n";
        OdDxfTokenizer t(text.data(), text.size(), OdDxfFileType::kAscii);
        OdDxfGroup g;
        ASSERT_TRUE(t.next(g)) << t.errorText();
        EXPECT_EQ(g.code, 10);
        EXPECT_EQ(g.real, 1.5);
        ASSERT_TRUE(t.next(g));
        EXPECT_EQ(g.position, 3u);
    }
}

// The quick pass for names and handles sees every group the full pass sees, in the same lines, with
// the same strings; values of other types are neither read nor checked.
TEST(OdDxfTokenizer, StringsOnlyPassKeepsEveryGroupAndItsStrings)
{
    const std::string text = "  0\r\nLINE\r\n  5\r\n1F\r\n 10\r\n-1.5e2\r\n 70\r\n7\r\n310\r\nABCD\r\n"
                             "999\r\nnote\r\n  1\r\n text \r\n";
    OdDxfTokenizer full(text.data(), text.size(), OdDxfFileType::kAscii);
    OdDxfTokenizer quick(text.data(), text.size(), OdDxfFileType::kAscii, OdDxfTokenizer::Values::kStringsOnly);
    std::vector<std::string> fullTexts;
    std::vector<std::string> quickTexts;
    const std::vector<OdDxfGroup> a = ReadAll(full, &fullTexts);
    const std::vector<OdDxfGroup> b = ReadAll(quick, &quickTexts);
    ASSERT_EQ(a.size(), 6u);
    ASSERT_EQ(b.size(), a.size());
    // Code, type and position must agree for every group, since they follow from the code line
    // alone. The text is compared for strings only; the quick pass does not read the other values.
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(b[i].code, a[i].code);
        EXPECT_EQ(b[i].type, a[i].type);
        EXPECT_EQ(b[i].position, a[i].position);
        if (a[i].isString()) {
            EXPECT_EQ(quickTexts[i], fullTexts[i]);
        }
    }
    const std::string bad = "  0\nLINE\n 10\nnot a number\n  5\n2A\n";
    OdDxfTokenizer quickBad(bad.data(), bad.size(), OdDxfFileType::kAscii, OdDxfTokenizer::Values::kStringsOnly);
    EXPECT_EQ(ReadAll(quickBad).size(), 3u);
    EXPECT_FALSE(quickBad.failed());
}

TEST(OdDxfTokenizer, OverlongValueLineFails)
{
    std::string text = "0\nSECTION\n1\n";
    // One byte more than the limit, taken from the constant so that the test follows if the limit
    // is changed.
    text.append(OdDxfTokenizer::kMaxValueLength + 1, 'a');
    text += "\n";
    OdDxfTokenizer t(text.data(), text.size(), OdDxfFileType::kAscii);
    ReadAll(t);
    EXPECT_NE(t.errorText().find("line 4: value of group code 1 is"), std::string::npos) << t.errorText();
}

TEST(OdDxfTokenizer, BinaryGroupsInEveryWidth)
{
    BinaryWriter w;
    // Covers each value layout once: zero-terminated text, an eight-byte real, integers of one,
    // two, four and eight bytes, and chunks with a length byte. A wrong width at any group would
    // move the start of every group after it.
    w.str(0, "SECTION")
        .str(2, "HEADER")
        .real(10, 1.25)
        .integer<std::int16_t>(70, -3)
        .integer<std::int32_t>(90, 70000)
        .integer<std::int64_t>(160, -5000000000LL)
        .integer<std::int8_t>(280, 7)
        .integer<std::uint8_t>(290, 1)
        .chunk(310, std::string("\x01\x00\x02", 3))
        .integer<std::int32_t>(1071, -2)
        .chunk(1004, "")
        .str(0, "EOF");
    OdDxfTokenizer t(w.data().data(), w.data().size(), OdDxfFileType::kBinary);
    std::vector<std::string> texts;
    const std::vector<OdDxfGroup> g = ReadAll(t, &texts);
    ASSERT_FALSE(t.failed()) << t.errorText();
    // The constructor is told only that the data is binary; the width of the codes is worked out
    // from the data.
    EXPECT_EQ(t.codeWidth(), 2);
    ASSERT_EQ(g.size(), 12u);
    EXPECT_TRUE(g[0].is(0, "SECTION"));
    EXPECT_EQ(g[0].position, 22u);
    // The second group starts behind the 22-byte header, the two-byte code 0 and the eight bytes
    // of "SECTION" with its zero, at offset 32.
    EXPECT_EQ(g[1].position, 22u + 2 + 8);
    EXPECT_EQ(g[2].real, 1.25);
    EXPECT_EQ(g[3].integer, -3);
    EXPECT_EQ(g[4].integer, 70000);
    EXPECT_EQ(g[5].integer, -5000000000LL);
    EXPECT_EQ(g[6].integer, 7);
    EXPECT_EQ(g[7].integer, 1);
    EXPECT_EQ(texts[8], std::string("\x01\x00\x02", 3));
    EXPECT_EQ(g[9].integer, -2);
    // A chunk of length 0 is still a group and arrives with empty text.
    EXPECT_EQ(texts[10], "");
    EXPECT_TRUE(g[11].is(0, "EOF"));
}

TEST(OdDxfTokenizer, BinaryWidthsOfSmallIntegersFollowTheFile)
{
    // A writer that stores codes 280-289 and 290-299 in two bytes: the tokenizer finds the widths
    // under which the file reads to its end.
    BinaryWriter w;
    // Read with one-byte values, the 1 of code 280 (bytes 01 00) would leave its high byte to the
    // next code: 00 22 gives 0x2200 = 8704 where 290 is meant. Such a misread is what tells the
    // widths apart.
    w.str(0, "SECTION").integer<std::int16_t>(280, 1).integer<std::int16_t>(290, 0).str(1, "x").str(0, "EOF");
    OdDxfTokenizer t(w.data().data(), w.data().size(), OdDxfFileType::kBinary);
    const std::vector<OdDxfGroup> g = ReadAll(t);
    ASSERT_FALSE(t.failed()) << t.errorText();
    EXPECT_EQ(t.int8Width(), 2);
    EXPECT_EQ(t.boolWidth(), 2);
    ASSERT_EQ(g.size(), 5u);
    EXPECT_EQ(g[1].integer, 1);
    EXPECT_EQ(g[2].integer, 0);
    EXPECT_TRUE(g[3].is(1, "x"));
}

TEST(OdDxfTokenizer, OldBinaryFilesUseOneByteCodesWithAnEscape)
{
    // Codes 0 and 70 take one byte here, while 1071, 1004 and 1001 go through the escape. Both
    // forms are mixed so that the reader has to find its way back to one-byte codes after an
    // escaped one.
    BinaryWriter w(1);
    w.str(0, "SECTION")
        .integer<std::int16_t>(70, 12)
        .integer<std::int32_t>(1071, 999999)
        .chunk(1004, "ab")
        .str(1001, "APP");
    w.str(0, "EOF");
    OdDxfTokenizer t(w.data().data(), w.data().size(), OdDxfFileType::kBinary);
    std::vector<std::string> texts;
    const std::vector<OdDxfGroup> g = ReadAll(t, &texts);
    ASSERT_FALSE(t.failed()) << t.errorText();
    EXPECT_EQ(t.codeWidth(), 1);
    ASSERT_EQ(g.size(), 6u);
    EXPECT_EQ(g[1].integer, 12);
    EXPECT_EQ(g[2].code, 1071);
    EXPECT_EQ(g[2].integer, 999999);
    EXPECT_EQ(texts[3], "ab");
    EXPECT_TRUE(g[4].is(1001, "APP"));
}

TEST(OdDxfTokenizer, TruncatedBinaryFailsAtTheGroupsOffset)
{
    BinaryWriter w;
    // The groups take 10, 10, 6, 6 and 7 bytes, so they start at offsets 22, 32, 42, 48 and 54,
    // and the data ends at 61.
    w.str(0, "SECTION").real(10, 2.0).integer<std::int32_t>(90, 5).chunk(310, "abc").str(1, "text");
    const std::string& full = w.data();
    // Every cut inside the last four groups fails, naming the offset where that group starts.
    const std::size_t starts[] = { 22 + 10, 22 + 10 + 10, 22 + 10 + 10 + 6, 22 + 10 + 10 + 6 + 6 };
    // Cuts from 33 to 60. The start expected in the message is the last one below the cut: data
    // cut at 45 must name offset 42, where the group of code 90 begins.
    for (std::size_t cut = 22 + 10 + 1; cut < full.size(); ++cut) {
        std::size_t start = 0;
        bool boundary = false;
        for (std::size_t s : starts) {
            boundary = boundary || s == cut;
            if (s < cut) {
                start = s;
            }
        }
        if (boundary) {
            continue; // a cut between groups is a shorter file, not a broken one
        }
        SCOPED_TRACE(cut);
        OdDxfTokenizer t(full.data(), cut, OdDxfFileType::kBinary);
        ReadAll(t);
        ASSERT_TRUE(t.failed());
        // Searching at position 0 only makes this a test for the prefix. The colon belongs to it,
        // so that offset 4 could not pass for 42.
        EXPECT_EQ(t.errorText().rfind("byte offset " + std::to_string(start) + ":", 0), 0u) << t.errorText();
    }
    BinaryWriter bad;
    // Writes a code without a value. The error must be about the unknown code 150 at offset 22 +
    // 10 = 32, because without a known value type the reader cannot tell how many bytes to take.
    bad.str(0, "SECTION").code(150);
    OdDxfTokenizer t(bad.data().data(), bad.data().size(), OdDxfFileType::kBinary);
    ReadAll(t);
    EXPECT_EQ(t.errorText(), "byte offset 32: unknown group code 150");
    const std::string shortSentinel = "AutoCAD Binary";
    OdDxfTokenizer s(shortSentinel.data(), shortSentinel.size(), OdDxfFileType::kBinary);
    // No call to next() is needed: a broken sentinel or a type that is not DXF already fails in
    // the constructor.
    EXPECT_TRUE(s.failed());
    OdDxfTokenizer d("AC1015", 6, OdDxfFileType::kDwg);
    EXPECT_EQ(d.errorText(), "the data is a DWG drawing, not a DXF file");
    OdDxfTokenizer u("PK", 2, OdDxfFileType::kUnknown);
    EXPECT_EQ(u.errorText(), "the data is not a DXF file");
}

TEST(OdDxfTokenizer, CorpusFilesTokenizeLikeAPlainScan)
{
    const std::vector<std::string> files = dxftest::corpusDxfFiles();
    if (files.empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        const std::string data = dxftest::readFile(path);
        const OdDxfFileType type = odDxfFileType(data.data(), data.size());
        ASSERT_TRUE(type == OdDxfFileType::kAscii || type == OdDxfFileType::kBinary);
        OdDxfTokenizer t(data.data(), data.size(), type);
        std::vector<std::string> texts;
        const std::vector<OdDxfGroup> groups = ReadAll(t, &texts);
        EXPECT_FALSE(t.failed()) << t.errorText();
        ASSERT_FALSE(groups.empty());
        EXPECT_TRUE(groups.back().is(0, "EOF"));
        // The plain scan reads lines of text, so binary drawings get only the checks above.
        if (type != OdDxfFileType::kAscii) {
            continue;
        }
        std::vector<std::pair<int, std::string>> pairs = dxftest::scanAsciiPairs(data);
        // The scan returns comments too, whereas the tokenizer drops them; without this the two
        // lists would not line up.
        std::erase_if(pairs, [](const auto& p) { return p.first == 999; });
        ASSERT_EQ(groups.size(), pairs.size());
        for (std::size_t i = 0; i < groups.size(); ++i) {
            ASSERT_EQ(groups[i].code, pairs[i].first) << i;
            if (groups[i].isString()) {
                ASSERT_EQ(texts[i], pairs[i].second) << i;
            } else if (groups[i].type == OdDxfValueType::kReal) {
                ASSERT_EQ(groups[i].real, std::stod(pairs[i].second)) << i;
            } else if (groups[i].type != OdDxfValueType::kBinary) {
                // For integers and booleans this compares only whether the value is zero, not the
                // exact number.
                ASSERT_EQ(groups[i].integer == 0, std::stoll(pairs[i].second) == 0) << i;
            }
        }
    }
}

TEST(OdDxfTokenizer, AsciiAndBinaryCopiesOfOneDrawingGiveTheSameGroups)
{
    const std::string asciiPath = dxftest::corpusPath("acadsharp/sample_AC1009_ascii.dxf");
    if (asciiPath.empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    const std::string a = dxftest::readFile(asciiPath);
    const std::string b = dxftest::readFile(dxftest::corpusPath("acadsharp/sample_AC1009_binary.dxf"));
    OdDxfTokenizer ta(a.data(), a.size(), odDxfFileType(a.data(), a.size()));
    OdDxfTokenizer tb(b.data(), b.size(), odDxfFileType(b.data(), b.size()));
    ASSERT_FALSE(ta.isBinary());
    ASSERT_TRUE(tb.isBinary());
    std::vector<std::string> textA;
    std::vector<std::string> textB;
    const std::vector<OdDxfGroup> ga = ReadAll(ta, &textA);
    const std::vector<OdDxfGroup> gb = ReadAll(tb, &textB);
    ASSERT_FALSE(ta.failed()) << ta.errorText();
    ASSERT_FALSE(tb.failed()) << tb.errorText();
    ASSERT_EQ(ga.size(), gb.size());
    // The two copies were saved apart: their handles, the clock variables and the size of the view
    // table differ, and the ASCII copy holds some reals with six significant digits only.
    std::string variable;
    for (std::size_t i = 0; i < ga.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "group " << i << " at line " << ga[i].position);
        ASSERT_EQ(ga[i].code, gb[i].code);
        ASSERT_EQ(ga[i].type, gb[i].type);
        // Remembers the latest header variable name, which code 9 introduces, so that the values
        // after it can be judged by it. It stays in force until the next code 9.
        if (ga[i].code == 9) {
            variable = textA[i];
        }
        // Codes 5 and 320 to 369 are treated as handles, whose text may differ between the two
        // copies.
        const bool handle = ga[i].code == 5 || (ga[i].code >= 320 && ga[i].code <= 369);
        if (ga[i].isString() && !handle) {
            EXPECT_EQ(textA[i], textB[i]);
        } else if (ga[i].type == OdDxfValueType::kReal && variable.rfind("$TD", 0) != 0) {
            // The tolerance is 1e-5 absolute for values up to 1 and relative above that. A real of
            // 123.456789 stored as 123.457 is off by about 0.0002 and passes, since about 0.0012
            // is allowed.
            EXPECT_NEAR(ga[i].real, gb[i].real, 1e-5 * std::max(1.0, std::fabs(gb[i].real)));
        } else if (ga[i].type == OdDxfValueType::kInt16 && !(ga[i].code == 70 && textA[i - 1] == "VIEW")) {
            // A code 70 directly after the name VIEW is the table's size and is left out. Groups
            // of the types not handled in this chain are compared by code and type only.
            EXPECT_EQ(ga[i].integer, gb[i].integer);
        }
    }
}

TEST(OdDxfTokenizer, CutAndChangedCorpusFilesEndCleanly)
{
    const std::vector<std::string> files = dxftest::corpusDxfFiles();
    if (files.empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    // A fixed seed gives the same damage on each run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 random(20240611);
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        const std::string data = dxftest::readFile(path);
        const OdDxfFileType type = odDxfFileType(data.data(), data.size());
        // Each input sits in a buffer of exactly its length, so that a read past it is caught by the
        // address sanitizer.
        auto run = [&](const std::string& input) {
            const std::size_t size = input.size();
            std::unique_ptr<char[]> buffer(new char[size]);
            std::memcpy(buffer.get(), input.data(), size);
            const char* bytes = buffer.get();
            const auto begin = std::chrono::steady_clock::now();
            OdDxfTokenizer t(bytes, size, type);
            OdDxfGroup g;
            std::size_t count = 0;
            while (t.next(g)) {
                // A text never exceeds the input it came from; decoded hex is even half as long. A
                // failed assertion leaves only the lambda, so the remaining inputs are still run.
                ASSERT_LE(g.text.size(), size);
                ++count;
            }
            // Damage need not cause an error, as a changed byte may just alter a string. If there
            // is one, it must name a place in the unit of the file type.
            if (t.failed()) {
                const std::string& e = t.errorText();
                EXPECT_TRUE(e.rfind(type == OdDxfFileType::kBinary ? "byte offset " : "line ", 0) == 0) << e;
            }
            EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(30));
            // Each group uses up at least one byte of input, so there can never be more groups
            // than bytes.
            EXPECT_LE(count, size);
        };
        for (int i = 1; i <= 16; ++i) {
            // Sixteen cuts spread evenly and all short of the full length: a file of 1700 bytes is
            // cut at 100, 200 and so on up to 1600.
            const std::size_t cut = data.size() * i / 17;
            run(data.substr(0, cut));
        }
        for (int i = 0; i < 16; ++i) {
            std::string changed = data;
            // The upper bound is size - 1, so the drawing must not be empty. The four positions
            // are drawn independently and may coincide.
            std::uniform_int_distribution<std::size_t> at(0, changed.size() - 1);
            for (int k = 0; k < 4; ++k) {
                changed[at(random)] = static_cast<char>(random() & 0xFF);
            }
            run(changed);
        }
    }
}
