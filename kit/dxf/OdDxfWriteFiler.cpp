/*
 * Writes DXF groups as text: each writing method appends a code line and then a value line to
 * m_buffer, and flushBuffer hands the collected bytes to the stream. Numbers go through integer,
 * real and handle, which fix the format of a value line, while strings go through encode, which
 * picks UTF-8 or the code page by file version. m_text is scratch shared by the string methods and
 * holds only the text encoded last. The reading half of the interface throws, since this filer
 * only writes.
 */
#include "kit/dxf/OdDxfWriteFiler.h"

#include "kit/db/OdDbStub.h"
#include "kit/db/OdDbWritePlan.h"
#include "kit/runtime/OdCharMapper.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdStreamBuf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
// The longest piece of a long text (bytes of the encoded text).
constexpr std::size_t kTextPiece = 250;

// Significant digits of a number as std::to_chars writes it (leading and trailing zeros of the
// mantissa do not count).
int SignificantDigits(const char* begin, const char* end)
{
    const char* mantissaEnd = std::find_if(begin, end, [](char c) { return c == 'e' || c == 'E'; });
    int digits = 0;
    int significant = 0;
    for (const char* p = begin; p != mantissaEnd; ++p) {
        // Skips the sign, the point and the zeros before the first nonzero digit. In 0.0120 the
        // count starts at the 1.
        if (*p < '0' || *p > '9' || (digits == 0 && *p == '0'))
            continue;
        ++digits;
        // Trailing zeros raise digits but not significant, so 1200 gives 2 while 1002 gives 4.
        if (*p != '0')
            significant = digits;
    }
    return significant;
}

// True when each character encodes to the one byte of the same value, so encode can copy the text
// directly. The caret is excluded because it is the escape character and must itself be escaped.
bool IsPlainAscii(const OdChar* text, int length)
{
    for (int i = 0; i < length; ++i) {
        const OdChar c = text[i];
        if (c < 0x20 || c >= 0x7F || c == L'^')
            return false;
    }
    return true;
}

// Appends one code point in one to four bytes. U+00E9, for example, becomes C3 A9. The caller
// joins surrogate pairs and replaces values above 0x10FFFF first, as the last branch has room for
// 21 bits only.
void AppendUtf8(std::string& out, unsigned long c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The control characters and the caret, as the format escapes them in ASCII files; false for any
// other character. A zero character cannot be written and is dropped.
bool AppendEscape(std::string& out, OdChar c)
{
    if (c == L'^') {
        out.append("^ ", 2);
        return true;
    }
    if (c >= 0 && c < 0x20) {
        if (c != 0) {
            out.push_back('^');
            // Adding 0x40 gives the letter of the control character: a line feed (10) is written
            // as ^J, a tab (9) as ^I. This keeps a line break inside a text from ending its value
            // line.
            out.push_back(static_cast<char>(c + '@'));
        }
        return true;
    }
    return false;
}

bool IsLeadSurrogate(OdChar c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsTrailSurrogate(OdChar c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

// The precision is held to 1 to 17 significant digits; 17 are enough to read any double back
// exactly.
OdDxfWriteFiler::OdDxfWriteFiler(OdDbDatabase& database, OdStreamBuf& stream, OdDb::DwgVersion version, int precision)
    : m_database(&database)
    , m_stream(stream)
    , m_version(version)
    , m_precision(std::clamp(precision, 1, 17))
{
    m_buffer.reserve(kFlushSize + 4096);
}

void OdDxfWriteFiler::flushBuffer()
{
    const char* data = m_buffer.data();
    std::size_t left = m_buffer.size();
    while (left != 0) {
        // The count passed to the stream is 32 bits wide, so a larger buffer goes out in pieces of
        // at most 1 GiB.
        const OdUInt32 chunk = static_cast<OdUInt32>(std::min<std::size_t>(left, std::size_t(1) << 30));
        m_stream.putBytes(data, chunk);
        data += chunk;
        left -= chunk;
    }
    m_buffer.clear();
}

// Without a set of left-out objects every id counts as included. Otherwise the lookup goes by the
// stub the id points to.
bool OdDxfWriteFiler::includesObject(const OdDbObjectId& id) const
{
    return m_leftOut == nullptr || m_leftOut->count(static_cast<OdDbStub*>(id)) == 0;
}

// Gives 0 for a name that has no number in the map.
OdInt32 OdDxfWriteFiler::classNumber(const OdString& dxfName) const
{
    const auto it = m_classNumbers.find(std::wstring(dxfName.c_str()));
    return it == m_classNumbers.end() ? 0 : it->second;
}

namespace {

// The lines of the group codes a file uses, made once: right-aligned in three columns, as drawing
// programs write them.
constexpr int kCodeLines = 1072;

const std::string* CodeLines()
{
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> all(kCodeLines);
        for (int code = 0; code < kCodeLines; ++code) {
            std::string digits = std::to_string(code);
            // Code 0 becomes two blanks and 0, code 62 one blank and 62, and codes of three or
            // four digits get no padding.
            all[static_cast<std::size_t>(code)]
                = std::string(digits.size() < 3 ? 3 - digits.size() : 0, ' ') + digits + "\r\n";
        }
        return all;
    }();
    return lines.data();
}

} // namespace

// Writes the code line that must come before each value. Codes in the table are copied ready-made;
// others, such as -1, are formatted here with the same padding to three columns.
void OdDxfWriteFiler::code(int groupCode)
{
    if (groupCode >= 0 && groupCode < kCodeLines) {
        static const std::string* const lines = CodeLines();
        m_buffer += lines[groupCode];
        return;
    }
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof(digits), groupCode);
    const std::size_t length = static_cast<std::size_t>(result.ptr - digits);
    if (length < 3)
        m_buffer.append(3 - length, ' ');
    m_buffer.append(digits, length);
    endLine();
}

void OdDxfWriteFiler::integer(OdInt64 value)
{
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof(digits), value);
    m_buffer.append(digits, static_cast<std::size_t>(result.ptr - digits));
    endLine();
}

// NaN and infinities have no form in the file, so they are written as 0.0 and counted in
// m_nonFinite.
void OdDxfWriteFiler::real(double value)
{
    if (!std::isfinite(value)) {
        ++m_nonFinite;
        value = 0.0;
    }
    // The shortest form that reads back as the same value, unless it needs more digits than the
    // precision allows; then the value rounded to the precision.
    char digits[64];
    auto result = std::to_chars(digits, digits + sizeof(digits), value);
    // With precision 16, 0.1 + 0.2 has the shortest form 0.30000000000000004, which is 17 digits,
    // so it is formatted again and comes out as 0.3. A value like 0.25 keeps its shortest form.
    if (SignificantDigits(digits, result.ptr) > m_precision)
        result = std::to_chars(digits, digits + sizeof(digits), value, std::chars_format::general, m_precision);
    const std::size_t length = static_cast<std::size_t>(result.ptr - digits);
    m_buffer.append(digits, length);
    // A real always shows a decimal point or an exponent.
    if (std::none_of(digits, result.ptr, [](char c) { return c == '.' || c == 'e' || c == 'E'; }))
        m_buffer.append(".0", 2);
    endLine();
}

// Handles are hexadecimal without leading zeros. std::to_chars writes lower-case letters, so 2f is
// turned into 2F before it is appended.
void OdDxfWriteFiler::handle(OdUInt64 value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof(digits), value, 16);
    for (char* p = digits; p != result.ptr; ++p)
        *p = static_cast<char>(*p >= 'a' && *p <= 'f' ? *p - 'a' + 'A' : *p);
    m_buffer.append(digits, static_cast<std::size_t>(result.ptr - digits));
    endLine();
}

// Replaces out with the bytes of text for the file's version: plain text is copied, vAC21 and
// later get UTF-8, and earlier versions get the code page. Control characters and carets are
// escaped in both of the latter, so the result never contains a line break from the text itself.
void OdDxfWriteFiler::encode(const OdChar* text, int length, std::string& out) const
{
    out.clear();
    if (IsPlainAscii(text, length)) {
        out.reserve(static_cast<std::size_t>(length));
        for (int i = 0; i < length; ++i)
            out.push_back(static_cast<char>(text[i]));
        return;
    }
    if (m_version >= OdDb::vAC21) {
        for (int i = 0; i < length; ++i) {
            const OdChar c = text[i];
            if (AppendEscape(out, c))
                continue;
            unsigned long u = static_cast<unsigned long>(c);
            if (IsLeadSurrogate(c) && i + 1 < length && IsTrailSurrogate(text[i + 1])) {
                // Joins the two halves of a surrogate pair into one code point: D83D DE00 gives
                // 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of i skips the second half.
                u = 0x10000 + ((u - 0xD800) << 10) + (static_cast<unsigned long>(text[i + 1]) - 0xDC00);
                ++i;
            } else if (u > 0x10FFFF) {
                u = 0xFFFD;
            }
            AppendUtf8(out, u);
        }
        return;
    }
    // The code page takes the runs between the characters the format escapes.
    std::string run;
    int start = 0;
    // i runs one past the last character so that the final run is converted too. For ab^c the run
    // ab is converted at i = 2, the caret is escaped, and c is converted at i = 4.
    for (int i = 0; i <= length; ++i) {
        const bool escaped = i < length && (text[i] == L'^' || (text[i] >= 0 && text[i] < 0x20));
        if (i < length && !escaped)
            continue;
        if (i > start) {
            OdCharMapper::wideToMultiByte(m_codePage, text + start, i - start, run);
            out += run;
        }
        if (i < length)
            AppendEscape(out, text[i]);
        start = i + 1;
    }
}

// The text is copied as it stands, neither escaped nor encoded, so it must hold no line break and
// already be valid in the file's encoding.
void OdDxfWriteFiler::wrAscii(int groupCode, const char* text)
{
    code(groupCode);
    m_buffer.append(text);
    endLine();
    maybeFlush();
}

// Each character is narrowed to one byte, which suits class names in plain ASCII.
void OdDxfWriteFiler::wrSubclassMarker(const OdChar* className)
{
    code(100);
    for (const OdChar* c = className; *c != 0; ++c)
        m_buffer.push_back(static_cast<char>(*c));
    endLine();
}

void OdDxfWriteFiler::wrString(int groupCode, const OdString& value)
{
    code(groupCode);
    encode(value.c_str(), value.getLength(), m_text);
    m_buffer += m_text;
    endLine();
    maybeFlush();
}

// Splits a text whose encoded form is longer than 250 bytes: full pieces go out under pieceCode
// and the rest under lastCode. A plain text of 600 characters gives pieces of 250 and 250, then
// 100 under lastCode. A text of up to 250 bytes, even an empty one, is a single group under
// lastCode.
void OdDxfWriteFiler::wrTextInPieces(int pieceCode, int lastCode, const OdString& text)
{
    const OdChar* units = text.c_str();
    const int length = text.getLength();
    encode(units, length, m_text);
    if (m_text.size() <= kTextPiece) {
        wrString(lastCode, text);
        return;
    }
    // Pieces end at character boundaries: a multi-byte character, an escape of the code page or
    // of a control character stays whole.
    std::string piece;
    std::string character;
    for (int i = 0; i < length;) {
        // A surrogate pair is encoded as one unit, because its halves mean nothing apart.
        const int count = IsLeadSurrogate(units[i]) && i + 1 < length && IsTrailSurrogate(units[i + 1]) ? 2 : 1;
        encode(units + i, count, character);
        i += count;
        // The limit is tested before the character is added, so a piece may end a few bytes short
        // of 250 but never exceeds it, and something is always left for the last group.
        if (piece.size() + character.size() > kTextPiece) {
            code(pieceCode);
            m_buffer += piece;
            endLine();
            piece.clear();
        }
        piece += character;
    }
    code(lastCode);
    m_buffer += piece;
    endLine();
    maybeFlush();
}

void OdDxfWriteFiler::wrBool(int groupCode, bool value)
{
    code(groupCode);
    integer(value ? 1 : 0);
}

void OdDxfWriteFiler::wrInt8(int groupCode, OdInt8 value)
{
    code(groupCode);
    // The value widens to 64 bits here, so it is written as a number and not as a character.
    integer(value);
}

void OdDxfWriteFiler::wrInt16(int groupCode, OdInt16 value)
{
    code(groupCode);
    integer(value);
}

void OdDxfWriteFiler::wrInt32(int groupCode, OdInt32 value)
{
    code(groupCode);
    integer(value);
}

void OdDxfWriteFiler::wrInt64(int groupCode, OdInt64 value)
{
    code(groupCode);
    integer(value);
}

void OdDxfWriteFiler::wrDouble(int groupCode, double value)
{
    code(groupCode);
    real(value);
    maybeFlush();
}

// Takes radians and writes degrees, so pi / 2 is written as 90.
void OdDxfWriteFiler::wrAngle(int groupCode, double radians)
{
    wrDouble(groupCode, radians * kDegreesPerRadian);
}

void OdDxfWriteFiler::wrPoint2d(int groupCode, const OdGePoint2d& value)
{
    code(groupCode);
    real(value.x);
    code(groupCode + 10);
    real(value.y);
    maybeFlush();
}

// The coordinates are three groups whose codes lie 10 apart: a point at code 11 is written as 11,
// 21 and 31.
void OdDxfWriteFiler::wrPoint3d(int groupCode, const OdGePoint3d& value)
{
    code(groupCode);
    real(value.x);
    code(groupCode + 10);
    real(value.y);
    code(groupCode + 20);
    real(value.z);
    maybeFlush();
}

void OdDxfWriteFiler::wrVector3d(int groupCode, const OdGeVector3d& value)
{
    wrPoint3d(groupCode, OdGePoint3d(value.x, value.y, value.z));
}

void OdDxfWriteFiler::wrObjectId(int groupCode, OdDbObjectId value)
{
    code(groupCode);
    // A reference to an object left out of the file is written as handle 0, the same as a null id,
    // so the file does not point to something it lacks.
    handle(value.isNull() || !includesObject(value) ? 0 : value.getHandle().value());
}

void OdDxfWriteFiler::wrHandle(int groupCode, const OdDbHandle& value)
{
    code(groupCode);
    handle(value.value());
}

// Writes two hex digits for each byte, high half first, so the byte 0xAF becomes AF. The whole
// value goes on one line whatever its length; a caller that needs shorter lines must split the
// data first. Empty data still gives a value line, so the code keeps its partner.
void OdDxfWriteFiler::wrBinaryChunk(int groupCode, const OdBinaryData& value)
{
    static const char digits[] = "0123456789ABCDEF";
    code(groupCode);
    for (const OdUInt8 byte : value) {
        m_buffer.push_back(digits[byte >> 4]);
        m_buffer.push_back(digits[byte & 0xF]);
    }
    endLine();
    maybeFlush();
}

namespace {

// Shared by the reading methods below. Being noreturn, it lets them end without returning a value.
[[noreturn]] void NotReadable()
{
    throw OdError(eNotApplicable);
}

} // namespace

// Always at the end, so a loop that tests this before reading never reaches the methods that
// throw.
bool OdDxfWriteFiler::atEOF()
{
    return true;
}
int OdDxfWriteFiler::nextItem()
{
    NotReadable();
}
void OdDxfWriteFiler::pushBackItem()
{
    NotReadable();
}
OdString OdDxfWriteFiler::rdString()
{
    NotReadable();
}
bool OdDxfWriteFiler::rdBool()
{
    NotReadable();
}
OdInt8 OdDxfWriteFiler::rdInt8()
{
    NotReadable();
}
OdInt16 OdDxfWriteFiler::rdInt16()
{
    NotReadable();
}
OdInt32 OdDxfWriteFiler::rdInt32()
{
    NotReadable();
}
OdInt64 OdDxfWriteFiler::rdInt64()
{
    NotReadable();
}
double OdDxfWriteFiler::rdDouble()
{
    NotReadable();
}
OdGePoint2d OdDxfWriteFiler::rdPoint2d()
{
    NotReadable();
}
OdGePoint3d OdDxfWriteFiler::rdPoint3d()
{
    NotReadable();
}
OdGeVector3d OdDxfWriteFiler::rdVector3d()
{
    NotReadable();
}
OdDbObjectId OdDxfWriteFiler::rdObjectId()
{
    NotReadable();
}
OdBinaryData OdDxfWriteFiler::rdBinaryChunk()
{
    NotReadable();
}

// Passes the note on to the write plan when there is one; without a plan, or with a null text,
// nothing is recorded.
void OdDxfWriteFiler::noteChanged(const OdChar* what)
{
    if (m_plan != nullptr && what != nullptr)
        m_plan->noteChanged(OdString(what));
}
