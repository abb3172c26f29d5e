#include "kit/dxf/OdDxfTokenizer.h"

#include "foundation/KvStringA.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view t)
{
    while (!t.empty() && IsBlank(t.front())) {
        t.remove_prefix(1);
    }
    while (!t.empty() && (IsBlank(t.back()) || t.back() == '\r')) {
        t.remove_suffix(1);
    }
    return t;
}

// A short printable copy of outside text for an error message.
std::string Shown(std::string_view t)
{
    constexpr std::size_t kMax = 40;
    std::string out;
    for (std::size_t i = 0; i < t.size() && i < kMax; ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        out += (c >= 0x20 && c < 0x7F && c != '"') ? static_cast<char>(c) : '?';
    }
    if (t.size() > kMax) {
        out += "...";
    }
    return out;
}

// Decimal integer with an optional sign, blanks around it allowed.
[[gnu::always_inline]] inline bool ParseInteger(std::string_view t, std::int64_t& value)
{
    t = Trim(t);
    bool negative = false;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty() || t.size() > 19) {
        return false;
    }
    std::uint64_t v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    // 19 digits fit in 64 bits unsigned; the signed range is checked here.
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0)) {
        return false;
    }
    value = negative ? static_cast<std::int64_t>(0 - v) : static_cast<std::int64_t>(v);
    return true;
}

// Plain decimals ("-12.5", "0.000125") whose digits fit 53 bits and whose fraction has at most 22
// digits are the quotient of two exactly representable numbers, which one division rounds
// correctly: the same double the general parser gives. Anything else (exponents, long digit runs)
// is left to the general parser.
[[gnu::always_inline]] inline bool ParsePlainReal(std::string_view t, double& value)
{
    static constexpr double kPowers[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13,
        1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
    constexpr std::uint64_t kExact = std::uint64_t(1) << 53;
    const char* p = t.data();
    const char* const end = p + t.size();
    const bool negative = p != end && *p == '-';
    if (negative) {
        ++p;
    }
    std::uint64_t mantissa = 0;
    bool digits = false;
    for (; p != end && static_cast<unsigned>(*p - '0') < 10; ++p) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        if (mantissa >= kExact) {
            return false;
        }
        digits = true;
    }
    std::size_t fraction = 0;
    if (p != end && *p == '.') {
        for (++p; p != end && static_cast<unsigned>(*p - '0') < 10; ++p) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
            if (mantissa >= kExact || ++fraction >= std::size(kPowers)) {
                return false;
            }
            digits = true;
        }
    }
    if (p != end || !digits) {
        return false;
    }
    const double magnitude = static_cast<double>(mantissa) / kPowers[fraction];
    value = negative ? -magnitude : magnitude;
    return true;
}

bool ParseReal(std::string_view t, double& value)
{
    t = Trim(t);
    if (ParsePlainReal(t, value)) {
        return true;
    }
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
    }
    if (t.empty()) {
        return false;
    }
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return ec == std::errc() && end == t.data() + t.size() && std::isfinite(value);
}

// The value of each byte as a hex digit; 0xFF for bytes that are none.
struct HexDigits {
    unsigned char value[256];
    constexpr HexDigits()
        : value {}
    {
        for (int c = 0; c < 256; ++c) {
            value[c] = c >= '0' && c <= '9' ? static_cast<unsigned char>(c - '0')
                : c >= 'A' && c <= 'F'      ? static_cast<unsigned char>(c - 'A' + 10)
                : c >= 'a' && c <= 'f'      ? static_cast<unsigned char>(c - 'a' + 10)
                                            : 0xFF;
        }
    }
};
constexpr HexDigits kHexDigits;

// Decodes pairs of hex digits (either case) into hex.size() / 2 bytes at out; false when a byte is
// no hex digit. Binary chunks are long runs of hex digits, read 16 at a time where the processor
// can compare 16 bytes at once.
bool DecodeHex(std::string_view hex, char* out)
{
    const std::size_t bytes = hex.size() / 2;
    const char* in = hex.data();
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= bytes; i += 8) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i));
        // Letters to lower case (digits already have the 0x20 bit); bytes of 0x80 and up are
        // negative as signed bytes and so fall outside both ranges.
        const __m128i lower = _mm_or_si128(c, _mm_set1_epi8(0x20));
        const __m128i isDigit
            = _mm_and_si128(_mm_cmpgt_epi8(c, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(c, _mm_set1_epi8('9' + 1)));
        const __m128i isLetter = _mm_and_si128(
            _mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(lower, _mm_set1_epi8('f' + 1)));
        if (_mm_movemask_epi8(_mm_or_si128(isDigit, isLetter)) != 0xFFFF) {
            return false;
        }
        // The value of each digit: c - '0' for digits, lower - 'a' + 10 for letters.
        const __m128i digitValues = _mm_and_si128(isDigit, _mm_sub_epi8(c, _mm_set1_epi8('0')));
        const __m128i letterValues = _mm_andnot_si128(isDigit, _mm_sub_epi8(lower, _mm_set1_epi8('a' - 10)));
        const __m128i values = _mm_or_si128(digitValues, letterValues);
        // Each 16-bit lane holds a pair: the high digit in its low byte, the low digit in its high
        // byte; the byte is high * 16 + low, and the eight bytes are packed together.
        const __m128i pairs
            = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(values, _mm_set1_epi16(0x00FF)), 4), _mm_srli_epi16(values, 8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(pairs, pairs));
    }
#endif
    const auto* digits = reinterpret_cast<const unsigned char*>(in);
    for (; i < bytes; ++i) {
        const unsigned hi = kHexDigits.value[digits[2 * i]];
        const unsigned lo = kHexDigits.value[digits[2 * i + 1]];
        if ((hi | lo) > 0xF) {
            return false;
        }
        out[i] = static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// Integer values wider than their type are refused; 16-bit values may be written unsigned.
bool InRange(OdDxfValueType type, std::int64_t v)
{
    switch (type) {
    case OdDxfValueType::kInt8:
    case OdDxfValueType::kInt16:
        return v >= -32768 && v <= 65535;
    case OdDxfValueType::kInt32:
        return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::uint32_t>::max();
    default:
        return true;
    }
}

template <typename T> T Load(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::int64_t LoadSigned(const char* p, int width)
{
    switch (width) {
    case 1:
        return static_cast<std::int8_t>(*p);
    case 2:
        return Load<std::int16_t>(p);
    case 4:
        return Load<std::int32_t>(p);
    default:
        return Load<std::int64_t>(p);
    }
}

} // namespace

// Inlined into the loops over groups, where most of a file's time goes.
[[gnu::always_inline]] inline std::string_view OdDxfTokenizer::readLine()
{
    const char* start = m_data + m_pos;
    const std::size_t left = m_size - m_pos;
    // Most lines are a few bytes long: the first 16 bytes are looked at at once, and only a longer
    // line is searched with memchr.
    constexpr std::size_t kShort = 16;
    std::size_t length = 0;
    bool ended = false;
#if defined(__SSE2__)
    if (left >= kShort) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
        ended = mask != 0;
        length = ended ? static_cast<std::size_t>(__builtin_ctz(mask)) : kShort;
    } else
#endif
    {
        const std::size_t quick = std::min(left, kShort);
        while (length < quick && start[length] != '\n') {
            ++length;
        }
        ended = length < quick;
    }
    if (!ended && left > kShort) {
        const void* nl = std::memchr(start + kShort, '\n', left - kShort);
        ended = nl != nullptr;
        length = ended ? static_cast<std::size_t>(static_cast<const char*>(nl) - start) : left;
    }
    m_pos += ended ? length + 1 : length;
    ++m_line;
    m_lineEnded = ended;
    if (length > 0 && start[length - 1] == '\r') {
        --length;
    }
    return { start, length };
}

[[gnu::always_inline]] inline bool OdDxfTokenizer::readCodeLine(std::int64_t& code)
{
    // The usual code line: leading blanks, at most five digits, then LF or CR LF.
    const char* p = m_data + m_pos;
    const char* const end = m_data + m_size;
    while (p != end && *p == ' ') {
        ++p;
    }
    const char* const digits = p;
    // The digits are counted after the loop; a run too long for a code goes to the general path.
    unsigned value = 0;
    for (unsigned digit; p != end && (digit = static_cast<unsigned>(*p - '0')) < 10; ++p) {
        value = value * 10 + digit;
    }
    if (p == digits || p - digits > 5 || value > 32767) {
        return false;
    }
    if (p != end && *p == '\r') {
        ++p;
    }
    if (p == end || *p != '\n') {
        return false;
    }
    m_pos = static_cast<std::size_t>(p + 1 - m_data);
    ++m_line;
    m_lineEnded = true;
    code = static_cast<std::int64_t>(value);
    return true;
}

OdDxfTokenizer::OdDxfTokenizer(const char* data, std::size_t size, OdDxfFileType type, Values values)
    : m_data(data)
    , m_size(data == nullptr ? 0 : size)
    , m_stringsOnly(values == Values::kStringsOnly && type == OdDxfFileType::kAscii)
{
    if (type == OdDxfFileType::kAscii) {
        if (m_size >= 3 && std::memcmp(m_data, "\xEF\xBB\xBF", 3) == 0) {
            m_pos = 3;
        }
        // Blank lines before the first group.
        while (m_pos < m_size) {
            const std::size_t save = m_pos;
            if (!Trim(readLine()).empty()) {
                m_pos = save;
                --m_line;
                break;
            }
        }
        return;
    }
    if (type != OdDxfFileType::kBinary) {
        m_error
            = type == OdDxfFileType::kDwg ? "the data is a DWG drawing, not a DXF file" : "the data is not a DXF file";
        return;
    }
    startBinary();
    if (m_codeWidth == 1 || failed()) {
        return;
    }
    // Take the first pair of widths for codes 280-299 under which the whole file reads, else the
    // pair that read furthest (whose error then stands).
    static constexpr int kWidths[][2] = { { 1, 1 }, { 2, 1 }, { 2, 2 }, { 1, 2 } };
    std::size_t furthest = 0;
    int best = 0;
    for (int i = 0; i < 4; ++i) {
        OdDxfTokenizer probe(data, size, kWidths[i][0], kWidths[i][1]);
        OdDxfGroup g;
        while (probe.next(g)) { }
        if (!probe.failed()) {
            best = i;
            break;
        }
        // A failed probe has consumed everything; how far it read is where it failed.
        if (probe.m_failedAt > furthest) {
            furthest = probe.m_failedAt;
            best = i;
        }
    }
    m_int8Width = kWidths[best][0];
    m_boolWidth = kWidths[best][1];
}

OdDxfTokenizer::OdDxfTokenizer(const char* data, std::size_t size, int int8Width, int boolWidth)
    : m_data(data)
    , m_size(size)
    , m_int8Width(int8Width)
    , m_boolWidth(boolWidth)
{
    startBinary();
}

void OdDxfTokenizer::startBinary()
{
    m_binary = true;
    if (m_size < kOdDxfBinarySentinelSize) {
        fail(0, "the binary sentinel is cut short: the file is cut short");
        return;
    }
    m_pos = kOdDxfBinarySentinelSize;
    // The first group is (0, "SECTION"): a zero byte after the first code byte means the code
    // took two bytes.
    m_codeWidth = (m_pos + 1 < m_size && m_data[m_pos + 1] == 0) ? 2 : 1;
}

bool OdDxfTokenizer::fail(std::size_t where, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    KvStringA detail;
    detail.FormatV(format, args);
    va_end(args);
    KvStringA text;
    text.Format(m_binary ? "byte offset %zu: %s" : "line %zu: %s", where, detail.c_str());
    m_error = std::move(text);
    m_failedAt = where;
    m_pos = m_size; // nothing more is read
    m_hasLast = false;
    return false;
}

void OdDxfTokenizer::pushBack()
{
    if (!m_hasLast) {
        return;
    }
    m_pos = m_lastStart;
    m_line = m_lastLine;
    m_atEnd = false;
    m_bytesAfterEnd = 0;
}

bool OdDxfTokenizer::next(OdDxfGroup& group)
{
    if (failed() || m_atEnd) {
        m_hasLast = false;
        return false;
    }
    m_lastStart = m_pos;
    m_lastLine = m_line;
    if (!(m_binary ? nextBinary(group) : nextAscii(group))) {
        m_hasLast = false;
        return false;
    }
    m_hasLast = true;
    if (group.code == 0 && group.is(0, "EOF")) {
        m_atEnd = true;
        std::size_t i = m_pos;
        while (!m_binary && i < m_size && (IsBlank(m_data[i]) || m_data[i] == '\r' || m_data[i] == '\n')) {
            ++i;
        }
        m_bytesAfterEnd = i < m_size ? m_size - m_pos : 0;
    }
    return true;
}

bool OdDxfTokenizer::nextWanted(OdDxfGroup& group, const Codes& wanted)
{
    const auto isWanted = [&wanted](std::int64_t code) {
        return code == 0 || (code > 0 && code < kOdDxfValueTypeTableSize && wanted[static_cast<std::size_t>(code)]);
    };
    while (!m_binary && !failed() && !m_atEnd && m_pos < m_size) {
        // A plain code line of a code not asked for: its value line is passed over unread. Any
        // other group (a wanted one, or a code line the general path reads) is read in full.
        const std::size_t start = m_pos;
        const std::size_t line = m_line;
        std::int64_t code = 0;
        if (!readCodeLine(code) || isWanted(code) || m_pos >= m_size) {
            m_pos = start;
            m_line = line;
            break;
        }
        readLine();
    }
    while (next(group)) {
        if (isWanted(group.code)) {
            return true;
        }
    }
    return false;
}

bool OdDxfTokenizer::nextAscii(OdDxfGroup& group)
{
    for (;;) {
        if (m_pos >= m_size) {
            return false;
        }
        const std::size_t codeLine = m_line + 1;
        std::int64_t code = 0;
        if (!readCodeLine(code)) {
            // The general path: blanks after the code, a sign, more digits, or no code at all.
            const std::string_view codeText = readLine();
            if (!ParseInteger(codeText, code) || code < -32768 || code > 32767) {
                if (Trim(codeText).empty()) {
                    // Blank lines after the last group end the data.
                    std::size_t i = m_pos;
                    while (i < m_size && (IsBlank(m_data[i]) || m_data[i] == '\r' || m_data[i] == '\n')) {
                        ++i;
                    }
                    if (i == m_size) {
                        m_pos = m_size;
                        return false;
                    }
                }
                return fail(codeLine, "invalid group code \"%s\"", Shown(codeText).c_str());
            }
        }
        if (m_pos >= m_size) {
            return fail(codeLine, "group code %d has no value (end of data)", static_cast<int>(code));
        }
        const std::size_t valueLine = m_line + 1;
        const std::string_view value = readLine();
        if (value.size() > kMaxValueLength) {
            return fail(valueLine, "value of group code %d is %zu bytes long", static_cast<int>(code), value.size());
        }
        if (code == 999) {
            continue;
        }
        // A value line without its line end is the last of the data: cut short, unless it names the
        // record that ends the drawing or its last section.
        if (!m_lineEnded && !(code == 0 && (Trim(value) == "EOF" || Trim(value) == "ENDSEC"))) {
            return fail(valueLine, "the data ends inside this line: the file is cut short");
        }
        group.code = static_cast<int>(code);
        group.position = codeLine;
        group.type = code >= 0 && code < kOdDxfValueTypeTableSize ? m_types[code] : odDxfValueType(group.code);
        group.text = {};
        group.real = 0.0;
        group.integer = 0;
        if (m_stringsOnly && !group.isString()) {
            return true;
        }
        switch (group.type) {
        case OdDxfValueType::kUnknown:
        case OdDxfValueType::kString:
            group.text = value;
            return true;
        case OdDxfValueType::kReal:
            if (!ParseReal(value, group.real)) {
                return fail(valueLine, "invalid real value \"%s\" of group code %d", Shown(value).c_str(), group.code);
            }
            return true;
        case OdDxfValueType::kBinary: {
            const std::string_view hex = Trim(value);
            if (hex.size() % 2 != 0) {
                return fail(valueLine, "odd number of hex digits in group code %d", group.code);
            }
            m_scratch.resize(hex.size() / 2);
            if (!DecodeHex(hex, m_scratch.data())) {
                return fail(valueLine, "invalid hex digits \"%s\" in group code %d", Shown(hex).c_str(), group.code);
            }
            group.text = m_scratch;
            return true;
        }
        default: {
            std::int64_t v = 0;
            if (!ParseInteger(value, v) || !InRange(group.type, v)) {
                return fail(
                    valueLine, "invalid integer value \"%s\" of group code %d", Shown(value).c_str(), group.code);
            }
            group.integer = group.type == OdDxfValueType::kBool ? (v != 0 ? 1 : 0) : v;
            return true;
        }
        }
    }
}

bool OdDxfTokenizer::nextBinary(OdDxfGroup& group)
{
    if (m_pos >= m_size) {
        return false;
    }
    const std::size_t start = m_pos;
    const std::size_t left = m_size - m_pos;
    const char* p = m_data + m_pos;
    int code = 0;
    std::size_t used = 0;
    if (m_codeWidth == 1) {
        code = static_cast<unsigned char>(p[0]);
        used = 1;
        if (code == 255) {
            if (left < 3) {
                return fail(start, "extended group code cut short: the file is cut short");
            }
            code = Load<std::int16_t>(p + 1);
            used = 3;
        }
    } else {
        if (left < 2) {
            return fail(start, "group code cut short: the file is cut short");
        }
        code = Load<std::int16_t>(p);
        used = 2;
    }
    const OdDxfValueType type = odDxfValueType(code);
    if (type == OdDxfValueType::kUnknown) {
        return fail(start, "unknown group code %d", code);
    }
    p += used;
    const std::size_t rest = left - used;
    group.code = code;
    group.type = type;
    group.position = start;
    group.text = {};
    group.real = 0.0;
    group.integer = 0;

    std::size_t width = 0;
    switch (type) {
    case OdDxfValueType::kString: {
        const void* nul = std::memchr(p, 0, rest);
        if (nul == nullptr) {
            return fail(start, "string of group code %d runs past the end of the data: the file is cut short", code);
        }
        const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(nul) - p);
        group.text = { p, length };
        m_pos += used + length + 1;
        return true;
    }
    case OdDxfValueType::kBinary: {
        if (rest < 1) {
            return fail(start, "binary chunk of group code %d cut short: the file is cut short", code);
        }
        const std::size_t length = static_cast<unsigned char>(p[0]);
        if (rest - 1 < length) {
            return fail(start,
                "binary chunk of group code %d (%zu bytes) runs past the end of the data: the file is cut short", code,
                length);
        }
        group.text = { p + 1, length };
        m_pos += used + 1 + length;
        return true;
    }
    case OdDxfValueType::kReal:
        width = 8;
        break;
    case OdDxfValueType::kInt8:
        width = m_codeWidth == 1 ? 2 : static_cast<std::size_t>(m_int8Width);
        break;
    case OdDxfValueType::kBool:
        width = m_codeWidth == 1 ? 2 : static_cast<std::size_t>(m_boolWidth);
        break;
    case OdDxfValueType::kInt16:
        width = 2;
        break;
    case OdDxfValueType::kInt32:
        width = 4;
        break;
    default:
        width = 8;
        break;
    }
    if (rest < width) {
        return fail(start, "value of group code %d cut short: the file is cut short", code);
    }
    if (type == OdDxfValueType::kReal) {
        group.real = Load<double>(p);
        if (!std::isfinite(group.real)) {
            return fail(start, "real value of group code %d is not a finite number", code);
        }
    } else {
        const std::int64_t v = LoadSigned(p, static_cast<int>(width));
        group.integer = type == OdDxfValueType::kBool ? (v != 0 ? 1 : 0) : v;
    }
    m_pos += used + width;
    return true;
}
