/*
 * Checks text conversion between numbered code pages, UTF-8 and wide units, in both directions.
 * Fixture tests start from a new converter singleton with the table file loaded and drop it at the
 * end, so the static string calls, which take no converter argument, work on the same tables as
 * the calls made through the fixture's pointer. The plain UTF-8 tests need no tables and run
 * without the fixture. One further test loads a missing file on purpose to pin down the fallbacks,
 * and the last one covers where the table file is looked for.
 */
#include "foundation/KvIconv.h"
#include "foundation/KvIconvCharMap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Units = std::vector<wchar_t>;
using Bytes = std::vector<char>;

// Copies char by char, so it suits ASCII only: where char is signed, a byte such as 0x80 would
// arrive as a negative unit instead of 0x80.
Units Wide(const std::string& ascii)
{
    return Units(ascii.begin(), ascii.end());
}

// The converter singleton with the tables generated for the build.
class KvIconvTest : public ::testing::Test {
protected:
    // Dropping the old instance first matters because tables are loaded on use: a map left loaded
    // by an earlier test would spoil the m_loaded checks.
    void SetUp() override
    {
        KvIconv::destroyInstance();
        // A fatal failure here makes gtest skip the test body, so no test runs with conv still
        // null.
        ASSERT_TRUE(KvIconv::Instance()->init(KvIconv::dataFilePath())) << KvIconv::dataFilePath();
        conv = KvIconv::Instance();
    }
    // Runs even when SetUp failed, so the tests that follow never inherit this instance.
    void TearDown() override { KvIconv::destroyInstance(); }

    // Passes the length explicitly, so a zero byte inside the text reaches the converter instead
    // of ending the literal early. The converter's return value is dropped; tests built on this
    // judge the output alone.
    Units toWide(int cp, const std::string& text, bool escapes)
    {
        Units out;
        conv->multiByteToWideChar(cp, text.data(), static_cast<int>(text.size()), out, escapes);
        return out;
    }
    // An empty vector may hand over a null pointer with count 0. The result keeps UTF-8's closing
    // zero byte where there is one, so callers that compare with plain text must remove it.
    Bytes toBytes(int cp, const Units& units)
    {
        Bytes out;
        conv->wideCharToMultiByte(cp, units.data(), static_cast<int>(units.size()), out);
        return out;
    }

    // Borrowed from the singleton: valid from SetUp until TearDown destroys the instance, and not
    // to be deleted here.
    KvIconv* conv = nullptr;
};

} // namespace

TEST_F(KvIconvTest, AliasesShareTablesAndUtf8HasNone)
{
    const int aliases[][2] = { { 22, 38 }, { 24, 41 }, { 25, 40 }, { 26, 42 }, { 31, 39 } };
    for (const auto& [alias, real] : aliases) {
        // Checked before the comparison, since two null maps would also compare equal.
        EXPECT_NE(conv->getCharMap(real, false), nullptr) << real;
        EXPECT_EQ(conv->getCharMap(alias, false), conv->getCharMap(real, false)) << alias;
    }
    // Neither number has a map of its own, even when the second argument is true: 45 is UTF-8, and
    // 46 stands for the default code page.
    EXPECT_EQ(conv->getCharMap(45, true), nullptr);
    EXPECT_EQ(conv->getCharMap(46, true), nullptr);
    // Only the code page in use is read.
    EXPECT_EQ(toWide(22, "\x82\xA0", false), (Units { 0x3042 }));
    // The text was converted under 22, yet 38's map is the loaded one, as both numbers lead to the
    // same object. Map 40 was fetched in the loop above with false as the second argument, which
    // hands out a map without loading it.
    EXPECT_TRUE(conv->getCharMap(38, false)->m_loaded);
    EXPECT_FALSE(conv->getCharMap(40, false)->m_loaded);
    EXPECT_FALSE(conv->loadCharMap(nullptr));
    EXPECT_TRUE(conv->loadCharMap(conv->getCharMap(40, false)));
}

// In an "\M+" escape the first digit picks the code page and the other four are the code:
// "\M+5D6D0" is D6D0 in 39, hence 0x4E2D, whatever cp was asked for. An escape that is too short,
// has the digit 6 or names a code without a character stays as written. Backslashes do not escape
// each other: in "\\U+4E2D" the first is kept and the second starts the escape.
TEST_F(KvIconvTest, CodePageTextToWideText)
{
    const struct {
        int cp;
        std::string text;
        bool escapes;
        Units units;
    } cases[] = {
        { 39, "a\xD6\xD0\xCE\xC4z", false, { 'a', 0x4E2D, 0x6587, 'z' } },
        { 30, "\x80\xE9", false, { 0x20AC, 0xE9 } },
        // An empty single-byte entry: the byte keeps its value.
        { 30, "\x81", false, { 0x81 } },
        // A lead byte without its trail byte (the end, or a zero byte, ends the text).
        { 38, "\x82", false, { 0x82 } },
        { 38, std::string("\x82\0\xA0", 3), false, { 0x82 } },
        // A double-byte code without a character: the "\M+" escape with the code page's digit.
        { 38, "\x81\x7F", false, Wide("\\M+1817F") },
        { 22, "\x81\x7F", false, Wide("\\M+1817F") },
        { 39, "x\xFE\x7F", false, Wide("x\\M+5FE7F") },
        // Escapes.
        { 30, "\\U+4e2d", true, { 0x4E2D } },
        { 30, "\\U+4e2d", false, Wide("\\U+4e2d") },
        { 30, "\\U+4e2", true, Wide("\\U+4e2") },
        { 30, "\\u+00E9!", true, { 0xE9, '!' } },
        { 30, "\\\\U+4E2D", true, { '\\', 0x4E2D } },
        { 30, "\\M+5D6D0", true, { 0x4E2D } },
        { 30, "\\m+10041", true, { 'A' } },
        { 30, "\\M+1817F", true, Wide("\\M+1817F") },
        { 30, "\\M+6D6D0", true, Wide("\\M+6D6D0") },
        { 30, "\\M+5D6D", true, Wide("\\M+5D6D") },
        { 30, "", true, {} },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toWide(c.cp, c.text, c.escapes), c.units) << c.cp << " " << c.text;
    }
    // The unmappable code's escape goes back to the same eight bytes.
    const Units escaped = toWide(38, "\x81\x7F", false);
    // The escape is plain ASCII by now, so narrowing copies it. The original two bytes 81 7F do
    // not come back.
    EXPECT_EQ(toBytes(38, escaped), (Bytes { '\\', 'M', '+', '1', '8', '1', '7', 'F' }));
}

// A unit the code page lacks becomes "\U+" with four upper-case hex digits, so 0x4E2D under 30
// grows to seven bytes. A zero unit ends the text even when the count goes further, which is why
// the 0xE9 after it is missing from the result.
TEST_F(KvIconvTest, WideTextToCodePageText)
{
    const struct {
        int cp;
        Units units;
        std::string bytes;
    } cases[] = {
        { 30, { 0x4E2D }, "\\U+4E2D" },
        { 30, { 'a', 0x20AC, 0xE9 }, "a\x80\xE9" },
        { 39, { 0x4E2D, 0x6587 }, "\xD6\xD0\xCE\xC4" },
        { 22, { 0x3042 }, "\x82\xA0" },
        { 38, { 0xFFFF }, "\\U+FFFF" },
        { 30, { 'a', 0, 0xE9 }, "a" },
        { 30, {}, "" },
    };
    for (const auto& c : cases) {
        const Bytes bytes = toBytes(c.cp, c.units);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes) << c.cp;
    }
}

TEST_F(KvIconvTest, SingleCharactersAndLeadBytes)
{
    // Starts at a value no call below should produce, so the zero expected next must have been
    // written by the call.
    wchar_t out = 7;
    EXPECT_EQ(conv->codepageToUnicode(0x81, 30, out, nullptr), 0); // entry 0 is an answer too
    EXPECT_EQ(out, 0);
    // With code page 99 the ASCII code passes through unchanged, while 0x80 fails and clears the
    // output.
    EXPECT_EQ(conv->codepageToUnicode(0x41, 99, out, nullptr), 0);
    EXPECT_EQ(out, 0x41);
    EXPECT_EQ(conv->codepageToUnicode(0x80, 99, out, nullptr), -1);
    EXPECT_EQ(out, 0);
    // The same code that text conversion turns into an "\M+" escape is a plain failure here; the
    // fallbacks belong to the text calls.
    EXPECT_EQ(conv->codepageToUnicode(0x817F, 38, out, nullptr), -1);
    EXPECT_EQ(conv->unicodeToCodepage(0x3042, 38, out, true, nullptr), 0);
    // Double-byte codes are packed with the lead byte in the high half: bytes 82 A0 are 0x82A0.
    EXPECT_EQ(out, 0x82A0);
    EXPECT_EQ(conv->unicodeToCodepage(0xE9, 30, out, false, nullptr), 0);
    EXPECT_EQ(out, 0xE9);
    EXPECT_EQ(conv->unicodeToCodepage(0x4E2D, 30, out, false, nullptr), -1);

    // The rows sit mainly at the edges of the two lead ranges of code page 38, 0x81 to 0x9F and
    // 0xE0 to 0xFC, where an off-by-one error would show.
    const struct {
        unsigned char byte;
        bool lead;
    } leads[] = { { 0x80, false }, { 0x81, true }, { 0x84, true }, { 0x9F, true }, { 0xA0, false }, { 0xE0, true },
        { 0xFC, true }, { 0xFD, false }, { 0x41, false } };
    for (const auto& l : leads) {
        EXPECT_EQ(conv->isLeadByte(l.byte, 38, nullptr), l.lead) << int(l.byte);
    }
    EXPECT_FALSE(conv->isLeadByte(0x81, 30, nullptr));
    // UTF-8 has multi-byte sequences too, but they are not reported through lead bytes.
    EXPECT_FALSE(conv->isLeadByte(0x81, 45, nullptr));
}

// The return value tells whether the bytes were well-formed. The output is filled either way, and
// one bad sequence makes the whole text fall back to one unit per byte. Characters above 0xFFFF
// become a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper ten bits 0x3D give 0xD83D
// and lower ten bits 0x200 give 0xDE00.
TEST(KvIconvUtf8, Decoding)
{
    const struct {
        std::string bytes;
        Units units; // without the terminating zero
        bool valid;
    } cases[] = {
        { "\xE4\xB8\xAD", { 0x4E2D }, true },
        { "\xF0\x9F\x98\x80", { 0xD83D, 0xDE00 }, true },
        { "\xC3\xA9z", { 0xE9, 'z' }, true },
        { "\xFF", { 0xFF }, false },
        { "\x80", { 0x80 }, false },
        // A sequence cut short is not a character: its bytes stay as they are.
        { "\xE4\xB8", { 0xE4, 0xB8 }, false },
        { "\xE4\xB8z", { 0xE4, 0xB8, 'z' }, false },
        { "\xF0\x9F\x98", { 0xF0, 0x9F, 0x98 }, false },
        { "\xF0\x9F", { 0xF0, 0x9F }, false },
        { "\xF4\x90\x80\x80", { 0xF4, 0x90, 0x80, 0x80 }, false }, // beyond U+10FFFF
        { std::string("a\0b", 3), { 'a' }, true },
        { "", {}, true },
    };
    for (const auto& c : cases) {
        Units out;
        EXPECT_EQ(KvIconv::utf8ToUnicode(c.bytes.data(), static_cast<int>(c.bytes.size()), out), c.valid) << c.bytes;
        Units expected = c.units;
        // The closing zero unit is expected for malformed and empty input as well.
        expected.push_back(0);
        EXPECT_EQ(out, expected) << c.bytes;
    }
    Units out;
    EXPECT_TRUE(KvIconv::utf8ToUnicode("ab", 0, out)); // length 0: up to the zero byte
    EXPECT_EQ(out, (Units { 'a', 'b', 0 }));
}

// A high unit followed by a low one is joined into a single four-byte sequence. A half without its
// partner is encoded alone in three bytes, so 0xDE00 gives ED B8 80, and two low halves in a row
// give six bytes.
TEST(KvIconvUtf8, Encoding)
{
    const struct {
        Units units;
        std::string bytes; // without the terminating zero
    } cases[] = {
        { { 0xD83D, 0xDE00 }, "\xF0\x9F\x98\x80" },
        { { 0xDE00 }, "\xED\xB8\x80" },
        { { 0xDC00, 0xDC01 }, "\xED\xB0\x80\xED\xB0\x81" },
        { { 0xD83D }, "\xED\xA0\xBD" },
        { { 'a', 0xE9, 0x4E2D }, "a\xC3\xA9\xE4\xB8\xAD" },
        { { 0x1F600 }, "\xF0\x9F\x98\x80" }, // a whole code point in one character
        { { 'a', 0, 'b' }, "a" },
    };
    for (const auto& c : cases) {
        Bytes out;
        KvIconv::unicodeToUtf8(c.units.data(), static_cast<int>(c.units.size()), out);
        std::string expected = c.bytes;
        expected.push_back('\0');
        // Compared by length, not as C strings, so a missing or doubled closing zero would be
        // noticed.
        EXPECT_EQ(std::string(out.begin(), out.end()), expected);
    }
}

TEST_F(KvIconvTest, Utf8CodePageFallsBackToBytes)
{
    // Valid UTF-8 ends with a zero unit in the buffer form; the string form drops it.
    EXPECT_EQ(toWide(45, "\xE4\xB8\xAD", true), (Units { 0x4E2D, 0 }));
    // The cut sequence fails to decode and takes the byte path, which adds no closing zero; that
    // zero therefore tells the two paths apart.
    EXPECT_EQ(toWide(45, "\xE4\xB8", true), (Units { 0xE4, 0xB8 }));
    // The byte FF makes the whole text malformed, and the byte path still reads the escape: one
    // unit for "\U+4e2d", one for FF.
    EXPECT_EQ(toWide(45, "\\U+4e2d\xFF", true), (Units { 0x4E2D, 0xFF }));
    Units out;
    conv->multiByteToWideChar(45, "\xE9x", 0, out, false); // length 0: up to the zero byte
    EXPECT_EQ(out, (Units { 0xE9, 'x' }));
    EXPECT_EQ(toBytes(45, { 0x4E2D }), (Bytes { '\xE4', '\xB8', '\xAD', 0 }));

    std::wstring wide;
    EXPECT_TRUE(KvIconv::multiByteToWideChar("abc", wide, 45, false));
    EXPECT_EQ(wide, L"abc");
    EXPECT_TRUE(KvIconv::utf8ToUnicode("\xE4\xB8\xAD", wide));
    EXPECT_EQ(wide, std::wstring(1, 0x4E2D));
    // The string form reports true for this malformed text although the unit form returns false
    // for it; here the result does not tell whether the input was valid.
    EXPECT_TRUE(KvIconv::utf8ToUnicode("\xE4\xB8", wide));
    EXPECT_EQ(wide, (std::wstring { 0xE4, 0xB8 }));
    std::string narrow;
    EXPECT_TRUE(KvIconv::unicodeToUtf8(std::wstring { 0xD83D, 0xDE00 }, narrow));
    EXPECT_EQ(narrow, "\xF0\x9F\x98\x80");
}

TEST_F(KvIconvTest, StringForms)
{
    std::wstring wide = L"keep";
    // With no text the wide and narrow string calls return false and leave the caller's output
    // untouched, so a caller must check the result before using it.
    EXPECT_FALSE(KvIconv::multiByteToWideChar("", wide, 39, true));
    EXPECT_EQ(wide, L"keep");
    EXPECT_TRUE(KvIconv::multiByteToWideChar("\xD6\xD0", wide, 46, false)); // 46: the default, 39
    EXPECT_EQ(wide, std::wstring(1, 0x4E2D));
    std::string narrow = "keep";
    EXPECT_FALSE(KvIconv::wideCharToMultiByte(L"", narrow, 39));
    EXPECT_EQ(narrow, "keep");
    EXPECT_TRUE(KvIconv::wideCharToMultiByte(std::wstring { 0x6587 }, narrow, 46));
    EXPECT_EQ(narrow, "\xCE\xC4");

    const struct {
        std::string text;
        int cp;
        bool result;
        std::string out;
    } toUtf8[] = {
        { "\xD6\xD0\xCE\xC4", 46, true, "\xE4\xB8\xAD\xE6\x96\x87" },
        { "\xD6\xD0", 45, true, "\xD6\xD0" }, // UTF-8 already: copied
        { "caf\xE9", 30, true, "caf\xC3\xA9" },
        { "", 39, false, "" },
        { "", 45, true, "" },
    };
    for (const auto& c : toUtf8) {
        // Unlike the calls above, these replace the old output even when they return false, so it
        // must end up empty.
        std::string out = "old";
        EXPECT_EQ(KvIconv::asciiToUtf8(c.text, out, c.cp, true), c.result) << c.text;
        EXPECT_EQ(out, c.out) << c.text;
    }
    // The text goes through wide units: E4 B8 AD becomes 0x4E2D, which 30 lacks, hence the escape.
    // The malformed E4 B8 becomes the units 0xE4 and 0xB8, which 30 writes as the same two bytes.
    const struct {
        std::string text;
        int cp;
        bool result;
        std::string out;
    } fromUtf8[] = {
        { "\xE4\xB8\xAD\xE6\x96\x87", 46, true, "\xD6\xD0\xCE\xC4" },
        { "\xE4\xB8\xAD", 30, true, "\\U+4E2D" },
        { "\xE4\xB8", 30, true, "\xE4\xB8" }, // not UTF-8: the bytes arrive as Latin-1
        { "\xE4\xB8\xAD", 45, true, "\xE4\xB8\xAD" },
        { "", 39, false, "" },
    };
    for (const auto& c : fromUtf8) {
        std::string out = "old";
        EXPECT_EQ(KvIconv::utf8ToAscii(c.text, out, c.cp), c.result) << c.text;
        EXPECT_EQ(out, c.out) << c.text;
    }
}

// The string form widens as the unit form does (less UTF-8's terminator) and leaves its output as it
// was for no text: ASCII up to the first nul, with or without escapes read, in every code page.
TEST_F(KvIconvTest, StringFormWidensAsTheUnitForm)
{
    const std::string texts[] = {
        "plain text 0-9 ~{}",
        std::string("ab\0cd", 5),
        std::string("\0ab", 3),
        "a\\b and \\U+00E9 and \\M+1B0A1",
        "caf\xE9",
        "\xD6\xD0 mixed",
        "tab\tline\r\n",
        "",
    };
    for (const int cp : { 30, 38, 39, 45 }) {
        for (const bool escapes : { false, true }) {
            for (const std::string& text : texts) {
                Units units = toWide(cp, text, escapes);
                // The last unit must be tested: malformed text such as "caf\xE9" took the byte
                // path and has no terminator, so popping blindly would lose a character.
                if (cp == 45 && !units.empty() && units.back() == 0)
                    units.pop_back();
                std::wstring out = L"old";
                const bool converted = KvIconv::multiByteToWideChar(text, out, cp, escapes);
                // Text that is empty or starts with a nul yields no units, and only then must the
                // string form refuse.
                EXPECT_EQ(converted, !units.empty()) << cp << ' ' << escapes << ' ' << text;
                EXPECT_EQ(out, converted ? std::wstring(units.begin(), units.end()) : std::wstring(L"old"))
                    << cp << ' ' << escapes << ' ' << text;
            }
        }
    }
}

// The string form narrows as the unit form does (less UTF-8's terminator) and leaves its output as it
// was for no text (UTF-8 answers an empty text): ASCII up to the first nul, in every code page.
TEST_F(KvIconvTest, StringFormNarrowsAsTheUnitForm)
{
    const std::wstring texts[] = {
        L"plain text 0-9 ~{}\\",
        std::wstring(L"ab\0cd", 5),
        std::wstring(L"\0ab", 3),
        L"caf\x00e9",
        L"\x4e2d mixed",
        L"tab\tline\r\n\x7f",
        L"",
    };
    for (const int cp : { 30, 38, 39, 45 }) {
        for (const std::wstring& text : texts) {
            Bytes bytes = toBytes(cp, Units(text.begin(), text.end()));
            // Taken before the terminator is removed: under 45 an empty text still yields one zero
            // byte, so success with an empty output is expected, whereas the other code pages must
            // return false and keep "old".
            const bool expected = !bytes.empty();
            if (cp == 45 && !bytes.empty())
                bytes.pop_back();
            std::string out = "old";
            EXPECT_EQ(KvIconv::wideCharToMultiByte(text, out, cp), expected) << cp << ' ' << text.size();
            EXPECT_EQ(out, expected ? std::string(bytes.begin(), bytes.end()) : std::string("old"))
                << cp << ' ' << text.size();
        }
    }
}

// Does without the fixture because it needs an instance whose tables were never loaded. Text
// conversion still succeeds then, byte for unit or by escape, while the single-character calls
// fail.
TEST(KvIconvWithoutData, BytesPassAsLatin1AndUnitsAsEscapes)
{
    KvIconv::destroyInstance();
    KvIconv* conv = KvIconv::Instance();
    EXPECT_FALSE(conv->init("/nonexistent/kviconv.data"));
    EXPECT_EQ(conv->getCharMap(39, true), nullptr);
    std::wstring wide;
    EXPECT_TRUE(KvIconv::multiByteToWideChar("\xE9\xD6\xD0", wide, 39, false));
    EXPECT_EQ(wide, (std::wstring { 0xE9, 0xD6, 0xD0 }));
    std::string narrow;
    EXPECT_TRUE(KvIconv::wideCharToMultiByte(std::wstring { 'a', 0x4E2D }, narrow, 30));
    EXPECT_EQ(narrow, "a\\U+4E2D");
    wchar_t out = 5;
    EXPECT_EQ(conv->codepageToUnicode(0xE9, 30, out, nullptr), -1);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(conv->unicodeToCodepage(0xE9, 30, out, false, nullptr), -1);
    // A later init may still succeed.
    EXPECT_TRUE(conv->init(KvIconv::dataFilePath()));
    EXPECT_NE(conv->getCharMap(39, true), nullptr);
    KvIconv::destroyInstance();
    KvIconv::destroyInstance(); // nothing left: harmless
}

TEST(KvIconvDataPath, BesideTheExecutableUnlessSet)
{
    char self[4096] = {};
    // The call does not terminate what it writes; the zeroed buffer and the byte held back from
    // its size do.
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::filesystem::path expected = std::filesystem::path(self).parent_path() / "kviconv.data";
    EXPECT_EQ(std::filesystem::path(KvIconv::dataFilePath()), expected);
    KvIconv::setDataFilePath("/somewhere/tables.data");
    EXPECT_EQ(KvIconv::dataFilePath(), "/somewhere/tables.data");
    // The path is shared by the whole process, and fixture tests load their tables from it, so the
    // change must be undone before the test ends.
    KvIconv::setDataFilePath("");
    EXPECT_EQ(std::filesystem::path(KvIconv::dataFilePath()), expected);
}
