#include "kit/render/OdRenderStreamPrintf.h"

#include "kit/render/OdRenderPrintf.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Decimals of %g: the 8 fraction bits of cairo's fixed-point coordinates need 3.
constexpr int kLimitedDecimals = 3;
// Decimals of %f, and its significant decimals below 0.1.
constexpr int kDecimals = 6;
// The decimals a number below 0.1 is first written with, to count its leading zeros.
constexpr int kSmallDecimals = 18;
// The widest integer field answered here (cairo's own are at most 10 wide).
constexpr int kMaxWidth = 64;

// Drops the trailing zeros of the decimals of text[0, length) and then a bare point; answers the
// new length. Text without a point stays.
int trimmed(const char* text, int length)
{
    const void* point = std::memchr(text, '.', static_cast<std::size_t>(length));
    if (point == nullptr)
        return length;
    const int pointAt = static_cast<int>(static_cast<const char*>(point) - text);
    while (length > pointAt + 1 && text[length - 1] == '0')
        --length;
    return length == pointAt + 1 ? pointAt : length;
}

// An integer field: digits (with their sign) padded to width with zeros after the sign or blanks
// before it. Answers the length written at out (room for kMaxWidth + 24 characters).
int integerField(char* out, const char* digits, int count, bool negative, int width, bool zeros)
{
    const int length = count + (negative ? 1 : 0);
    const int pad = width > length ? width - length : 0;
    char* at = out;
    if (!zeros) {
        std::memset(at, ' ', static_cast<std::size_t>(pad));
        at += pad;
    }
    if (negative)
        *at++ = '-';
    if (zeros) {
        std::memset(at, '0', static_cast<std::size_t>(pad));
        at += pad;
    }
    std::memcpy(at, digits, static_cast<std::size_t>(count));
    return static_cast<int>(at + count - out);
}

// The text of one integer conversion (d u o x X) of value; answers its length.
int integerText(char* out, char conversion, bool isLong, va_list& arguments, int width, bool zeros)
{
    char digits[24];
    std::uint64_t magnitude = 0;
    bool negative = false;
    if (conversion == 'd') {
        const long value = isLong ? va_arg(arguments, long) : va_arg(arguments, int);
        negative = value < 0;
        magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    } else {
        magnitude = isLong ? va_arg(arguments, unsigned long) : va_arg(arguments, unsigned);
    }
    const int base = conversion == 'o' ? 8 : (conversion == 'x' || conversion == 'X') ? 16 : 10;
    const auto made = std::to_chars(digits, digits + sizeof digits, magnitude, base);
    const int count = static_cast<int>(made.ptr - digits);
    if (conversion == 'X') {
        for (int i = 0; i < count; ++i)
            if (digits[i] >= 'a')
                digits[i] = static_cast<char>(digits[i] - 'a' + 'A');
    }
    return integerField(out, digits, count, negative, width, zeros);
}

// The number of decimal digits of value; none for 0.
int decimalDigits(std::uint64_t value)
{
    int digits = 0;
    for (; value != 0; value /= 10)
        ++digits;
    return digits;
}

// fixed-point text of value with `decimals` decimals, trimmed (the numbers OdRenderPrintf::scaled
// does not take).
int fixedTrimmed(char* out, double value, int decimals)
{
    const int length = OdRenderPrintf::fixed(out, value, decimals);
    return length < 0 ? -1 : trimmed(out, length);
}

// Three decimals: ".ddd" without its trailing zeros ("" for none), and the three digits whole.
struct Thousandth {
    char trimmed[4];
    std::uint8_t length;
    char digits[3];
};

constexpr std::array<Thousandth, 1000> kThousandths = [] {
    std::array<Thousandth, 1000> table {};
    for (int i = 0; i < 1000; ++i) {
        Thousandth& t = table[static_cast<std::size_t>(i)];
        t.digits[0] = static_cast<char>('0' + i / 100);
        t.digits[1] = static_cast<char>('0' + i / 10 % 10);
        t.digits[2] = static_cast<char>('0' + i % 10);
        int kept = 3;
        while (kept > 0 && t.digits[kept - 1] == '0')
            --kept;
        t.trimmed[0] = '.';
        for (int d = 0; d < kept; ++d)
            t.trimmed[d + 1] = t.digits[d];
        t.length = static_cast<std::uint8_t>(kept == 0 ? 0 : kept + 1);
    }
    return table;
}();

// Writes the decimal digits of value at out; answers the end.
[[gnu::always_inline]] inline char* wholeText(char* out, std::uint64_t value)
{
    if (value < 10) {
        *out = static_cast<char>('0' + value);
        return out + 1;
    }
    if (value < 1000) {
        const Thousandth& t = kThousandths[value];
        const int skip = value < 100 ? 1 : 0;
        std::memcpy(out, t.digits + skip, 2);
        out[2 - skip] = t.digits[2];
        return out + 3 - skip;
    }
    return std::to_chars(out, out + 24, value).ptr;
}

// The trimmed text of whole / 10^decimals (decimals below 20), with a sign when negative.
int trimmedText(char* out, bool negative, std::uint64_t whole, int decimals)
{
    char* at = out;
    if (negative)
        *at++ = '-';
    if (decimals == 3) {
        const std::uint64_t integer = whole / 1000;
        const Thousandth& t = kThousandths[whole - integer * 1000];
        at = wholeText(at, integer);
        std::memcpy(at, t.trimmed, 4);
        return static_cast<int>(at + t.length - out);
    }
    if (decimals == 6) {
        const std::uint64_t integer = whole / 1'000'000;
        const std::uint64_t fraction = whole - integer * 1'000'000;
        const std::uint64_t high = fraction / 1000;
        const Thousandth& last = kThousandths[fraction - high * 1000];
        at = wholeText(at, integer);
        if (last.length == 0) {
            const Thousandth& first = kThousandths[high];
            std::memcpy(at, first.trimmed, 4);
            return static_cast<int>(at + first.length - out);
        }
        *at = '.';
        std::memcpy(at + 1, kThousandths[high].digits, 3);
        std::memcpy(at + 4, last.digits, 3);
        return static_cast<int>(at + 4 + last.length - 1 - out);
    }
    std::uint64_t power = 1;
    for (int i = 0; i < decimals; ++i)
        power *= 10;
    const std::uint64_t integer = whole / power;
    std::uint64_t fraction = whole - integer * power;
    at = wholeText(at, integer);
    if (fraction != 0) {
        while (fraction % 10 == 0) {
            fraction /= 10;
            --decimals;
        }
        *at++ = '.';
        // The fraction's digits with the zeros that lead them.
        char* const end = at + decimals;
        for (char* digit = end; digit > at; fraction /= 10)
            *--digit = static_cast<char>('0' + fraction % 10);
        at = end;
    }
    return static_cast<int>(at - out);
}

} // namespace

int OdRenderStreamPrintf::number(char* out, double value, bool limited)
{
    if (!std::isfinite(value))
        return -1;
    // Zero of either sign is written "0".
    if (value == 0.0)
        value = 0.0;
    const bool negative = std::signbit(value);
    int decimals = kDecimals;
    if (limited) {
        decimals = kLimitedDecimals;
    } else if (std::fabs(value) < 0.1) {
        // Below 0.1: as many decimals as give 6 significant ones after the zeros that follow the
        // point at 18 decimals, while fewer than 18.
        std::uint64_t whole = 0;
        if (!OdRenderPrintf::scaled(value, kSmallDecimals, whole))
            return fixedTrimmed(out, value, kSmallDecimals);
        const int zeros = kSmallDecimals - decimalDigits(whole);
        decimals = zeros + kDecimals < kSmallDecimals ? zeros + kDecimals : kSmallDecimals;
    }
    std::uint64_t whole = 0;
    if (!OdRenderPrintf::scaled(value, decimals, whole)) [[unlikely]]
        return fixedTrimmed(out, value, decimals);
    return trimmedText(out, negative, whole, decimals);
}

int OdRenderStreamPrintf::format(char* out, const char* format, va_list arguments)
{
    va_list list;
    va_copy(list, arguments);
    char* at = out;
    char* const end = out + kRoom;
    bool pointChecked = false;
    int result = -1;
    const char* f = format;
    for (;;) {
        // The plain text up to the next conversion (a few characters between a page's numbers).
        while (*f != '%' && *f != '\0' && at != end)
            *at++ = *f++;
        if (*f == '\0') {
            result = static_cast<int>(at - out);
            break;
        }
        if (at == end)
            break;
        ++f;
        // Most conversions are a page's numbers: a plain %g or %f, answered here alone (with room
        // for the longest number; any other %f or %g is cairo's).
        if ((*f == 'g' || *f == 'f') && static_cast<std::size_t>(end - at) >= OdRenderPrintf::kRoom) {
            if (!pointChecked && !OdRenderPrintf::decimalPointIsDot())
                break;
            pointChecked = true;
            const int length = number(at, va_arg(list, double), *f == 'g');
            if (length < 0)
                break;
            at += length;
            ++f;
            continue;
        }
        // cairo's conversions: an optional '0', an optional '*' or digits, an optional 'l'.
        const bool zeros = *f == '0';
        if (zeros)
            ++f;
        bool starWidth = false;
        bool hasWidth = false;
        int width = 0;
        if (*f == '*') {
            starWidth = hasWidth = true;
            ++f;
        }
        while (*f >= '0' && *f <= '9' && width <= kMaxWidth) {
            if (starWidth)
                break;
            hasWidth = true;
            width = width * 10 + (*f++ - '0');
        }
        const bool isLong = *f == 'l';
        if (isLong)
            ++f;
        const char conversion = *f++;
        const bool plainForm = !zeros && !hasWidth && !isLong;
        if (static_cast<std::size_t>(end - at) < OdRenderPrintf::kRoom)
            break;
        if (conversion == 'd' || conversion == 'u' || conversion == 'o' || conversion == 'x' || conversion == 'X') {
            if (starWidth)
                width = va_arg(list, int);
            if (width < 0 || width > kMaxWidth)
                break;
            at += integerText(at, conversion, isLong, list, width, zeros);
        } else if (conversion == 's' && plainForm) {
            const char* text = va_arg(list, const char*);
            if (text == nullptr)
                break;
            const std::size_t length = std::strlen(text);
            if (length > static_cast<std::size_t>(end - at))
                break;
            std::memcpy(at, text, length);
            at += length;
        } else if (conversion == 'c' && plainForm) {
            // A character 0 ends cairo's text of the conversion before it begins.
            const char c = static_cast<char>(va_arg(list, int));
            if (c != '\0')
                *at++ = c;
        } else if (conversion == '%' && plainForm) {
            *at++ = '%';
        } else {
            break;
        }
    }
    va_end(list);
    return result;
}

#if defined(KV_CAIRO_STREAM_WRAP)
extern "C" void __wrap__cairo_output_stream_vprintf(
    _cairo_output_stream* stream, const char* format, va_list arguments)
{
    char text[OdRenderStreamPrintf::kRoom];
    const int length = OdRenderStreamPrintf::format(text, format, arguments);
    if (length < 0)
        __real__cairo_output_stream_vprintf(stream, format, arguments);
    else
        _cairo_output_stream_write(stream, text, static_cast<std::size_t>(length));
}

extern "C" void __wrap__cairo_output_stream_printf(_cairo_output_stream* stream, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    __wrap__cairo_output_stream_vprintf(stream, format, arguments);
    va_end(arguments);
}
#endif
