#include "kit/render/OdRenderPrintf.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <langinfo.h>

extern "C" int __vsnprintf_chk(char*, std::size_t, int, std::size_t, const char*, va_list);

namespace {

constexpr int kMaxPrecision = 40;
constexpr int kMaxHexWidth = 64;

using Wide = unsigned __int128;

// Up to 10^22: a double's 53-bit mantissa times any of them fits in 127 bits.
constexpr int kExactPrecisions = 23;
constexpr std::array<Wide, kExactPrecisions> kPowersOfTen = [] {
    std::array<Wide, kExactPrecisions> powers {};
    Wide power = 1;
    for (Wide& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                          "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                          "8081828384858687888990919293949596979899";

// Writes the decimal digits of value ending just before end; answers where they start.
char* digitsBefore(char* end, std::uint64_t value)
{
    while (value >= 100) {
        const unsigned pair = static_cast<unsigned>(value % 100) * 2;
        value /= 100;
        *--end = kPairs[pair + 1];
        *--end = kPairs[pair];
    }
    if (value >= 10) {
        const unsigned pair = static_cast<unsigned>(value) * 2;
        *--end = kPairs[pair + 1];
        *--end = kPairs[pair];
    } else {
        *--end = static_cast<char>('0' + value);
    }
    return end;
}

char* digitsBefore(char* end, Wide value)
{
    constexpr std::uint64_t kChunk = 10'000'000'000'000'000'000u; // 10^19
    while (value > ~std::uint64_t(0)) {
        const std::uint64_t low = static_cast<std::uint64_t>(value % kChunk);
        value /= kChunk;
        char* start = digitsBefore(end, low);
        while (end - start < 19)
            *--start = '0';
        end = start;
    }
    return digitsBefore(end, static_cast<std::uint64_t>(value));
}

// 10^0 to 10^19, all of them that fit in 64 bits.
constexpr int kShortPrecisions = 20;
constexpr std::array<std::uint64_t, kShortPrecisions> kShortPowersOfTen = [] {
    std::array<std::uint64_t, kShortPrecisions> powers {};
    for (std::size_t i = 0; i < powers.size(); ++i)
        powers[i] = static_cast<std::uint64_t>(kPowersOfTen[i]);
    return powers;
}();

// The number of decimal digits of value; none for 0.
[[gnu::always_inline]] inline int decimalDigits(std::uint64_t value)
{
    const int guess = ((64 - std::countl_zero(value | 1)) * 1233) >> 12;
    return guess + (value >= kShortPowersOfTen[static_cast<std::size_t>(guess)] ? 1 : 0);
}

// Writes the eight decimal digits of value (below 10^8, with its leading zeros) at out. scaled is
// value / 10^6 in 32.32 fixed point, above it by less than 2^-23, too little for the three
// hundredfolds to carry into a digit: its whole part is the first pair, and each hundredfold of
// its fraction gives the next.
[[gnu::always_inline]] inline void eightDigits(char* out, std::uint32_t value)
{
    std::uint64_t scaled = ((std::uint64_t(value) * 281'474'977u) >> 16) + 1;
    std::memcpy(out, kPairs + 2 * (scaled >> 32), 2);
    scaled = (scaled & 0xFFFF'FFFFu) * 100;
    std::memcpy(out + 2, kPairs + 2 * (scaled >> 32), 2);
    scaled = (scaled & 0xFFFF'FFFFu) * 100;
    std::memcpy(out + 4, kPairs + 2 * (scaled >> 32), 2);
    scaled = (scaled & 0xFFFF'FFFFu) * 100;
    std::memcpy(out + 6, kPairs + 2 * (scaled >> 32), 2);
}

// Writes the four decimal digits of value (below 10^4, with its leading zeros) at out; below 10^4,
// value * 5243 / 2^19 rounded down is value / 100.
[[gnu::always_inline]] inline void fourDigits(char* out, std::uint32_t value)
{
    const std::uint32_t hundreds = (value * 5243u) >> 19;
    std::memcpy(out, kPairs + 2 * hundreds, 2);
    std::memcpy(out + 2, kPairs + 2 * (value - hundreds * 100), 2);
}

// Writes scaled / 10^precision (precision below 20) with `precision` decimals, the point only with
// decimals, at out and answers the end. The digits are made in blocks into a scratch line and
// copied in two fixed-size moves, so out must have room for 48 characters from where it starts.
[[gnu::always_inline]] inline char* scaledText(char* out, std::uint64_t scaled, int precision)
{
    constexpr std::uint64_t kBlock = 100'000'000;
    // Right-aligned at the end of 20 digits (the most a 64-bit value has), with room after them
    // for the fixed-size moves.
    char line[44];
    char* const digitsEnd = line + 20;
    std::memset(digitsEnd, '0', 24);
    const std::uint64_t upper = scaled / kBlock;
    eightDigits(digitsEnd - 8, static_cast<std::uint32_t>(scaled - upper * kBlock));
    const int digits = std::max(decimalDigits(scaled), precision + 1);
    if (digits > 12) {
        const std::uint64_t top = upper / kBlock;
        eightDigits(digitsEnd - 16, static_cast<std::uint32_t>(upper - top * kBlock));
        if (digits > 16)
            fourDigits(digitsEnd - 20, static_cast<std::uint32_t>(top));
    } else if (digits > 8) {
        fourDigits(digitsEnd - 12, static_cast<std::uint32_t>(upper));
    }
    const int wholeDigits = digits - precision;
    std::memcpy(out, digitsEnd - digits, 24);
    if (precision == 0)
        return out + wholeDigits;
    out[wholeDigits] = '.';
    std::memcpy(out + wholeDigits + 1, digitsEnd - precision, 24);
    return out + wholeDigits + 1 + precision;
}

int hexText(char* out, unsigned value, int width)
{
    char digits[16];
    const auto made = std::to_chars(digits, digits + sizeof digits, value, 16);
    const int count = static_cast<int>(made.ptr - digits);
    const int pad = width > count ? width - count : 0;
    std::memset(out, '0', static_cast<std::size_t>(pad));
    std::memcpy(out + pad, digits, static_cast<std::size_t>(count));
    return pad + count;
}

// Values of more than 64 bits and many decimals: the standard library's exact conversion, which
// gives printf's text.
int libraryFixed(char* out, double value, int precision)
{
    const auto made = std::to_chars(out, out + OdRenderPrintf::kRoom, value, std::chars_format::fixed, precision);
    return made.ec == std::errc() ? static_cast<int>(made.ptr - out) : -1;
}

// The forms' other numbers: whole numbers from 2^53 on, more decimals, and value * 10^precision
// rounded from 2^63 on.
[[gnu::noinline]] int wideFixed(
    char* out, double value, bool negative, std::uint64_t mantissa, int exponent, int precision)
{
    // Right to left: the decimals, then the whole part (at least one digit).
    char text[OdRenderPrintf::kRoom];
    char* const end = text + sizeof text;
    char* first = end;
    if (exponent >= 0) {
        // A whole number; up to 2^64 it is written here, larger ones by the library.
        if (mantissa != 0 && exponent > 11)
            return libraryFixed(out, value, precision);
        first -= precision;
        std::memset(first, '0', static_cast<std::size_t>(precision));
        first = digitsBefore(first, mantissa << exponent);
    } else {
        if (precision >= kExactPrecisions)
            return libraryFixed(out, value, precision);
        // value * 10^precision = scaled / 2^shift, rounded to a whole number half to even.
        const Wide scaled = static_cast<Wide>(mantissa) * kPowersOfTen[static_cast<std::size_t>(precision)];
        const int shift = -exponent;
        Wide whole = 0;
        // Beyond 127 bits of shift the scaled value is below half a unit: it rounds to zero.
        if (shift < 128) {
            whole = scaled >> shift;
            const Wide rest = scaled - (whole << shift);
            const Wide half = Wide(1) << (shift - 1);
            if (rest > half || (rest == half && (whole & 1) != 0))
                ++whole;
        }
        first = digitsBefore(end, whole);
        while (end - first < precision + 1)
            *--first = '0';
    }
    char* at = out;
    // printf keeps the sign of a negative value that rounds to zero, and of negative zero.
    if (negative)
        *at++ = '-';
    const std::size_t wholeDigits = static_cast<std::size_t>(end - first - precision);
    std::memcpy(at, first, wholeDigits);
    at += wholeDigits;
    if (precision > 0) {
        *at++ = '.';
        std::memcpy(at, first + wholeDigits, static_cast<std::size_t>(precision));
        at += precision;
    }
    return static_cast<int>(at - out);
}

// The parts of a double: value = (-1)^negative * mantissa * 2^exponent exactly.
struct DoubleParts {
    bool negative;
    std::uint64_t mantissa;
    int exponent;
};

[[gnu::always_inline]] inline DoubleParts partsOf(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    return { (bits >> 63) != 0, biased == 0 ? fraction : fraction | (std::uint64_t(1) << 52),
        biased == 0 ? -1074 : biased - 1075 };
}

// |value| * 10^precision rounded to a whole number half to even, in 64-bit arithmetic, for a page's
// numbers: not whole numbers from 2^53 on (exponent < 0), up to 19 decimals, and a rounded value
// below 2^63. Answers false for the others.
[[gnu::always_inline]] inline bool shortScaled(const DoubleParts& parts, int precision, std::uint64_t& whole)
{
    if (parts.exponent >= 0 || precision >= kShortPrecisions) [[unlikely]]
        return false;
    // |value| * 10^precision = scaled / 2^shift: the last bit of halved = scaled / 2^(shift - 1) is
    // the half, and it carries into the whole number when anything lies below it (sticky) or the
    // whole number would be odd.
    const Wide scaled = static_cast<Wide>(parts.mantissa) * kShortPowersOfTen[static_cast<std::size_t>(precision)];
    const std::uint64_t high = static_cast<std::uint64_t>(scaled >> 64);
    const std::uint64_t low = static_cast<std::uint64_t>(scaled);
    const int below = -parts.exponent - 1;
    // Beyond 127 bits below the half the scaled value is below half a unit: it rounds to zero.
    std::uint64_t halved = 0;
    std::uint64_t sticky = 1;
    if (below < 64) {
        // A halved value of 64 bits or more is left to the wide path.
        if ((high >> below) != 0)
            return false;
        halved = (low >> below) | ((high << 1) << (63 - below));
        sticky = low & ((std::uint64_t(1) << below) - 1);
    } else if (below < 128) {
        const int up = below - 64;
        halved = high >> up;
        sticky = low | (high & ((std::uint64_t(1) << up) - 1));
    }
    whole = (halved >> 1) + (halved & ((sticky != 0 ? 1 : 0) | (halved >> 1)) & 1);
    return true;
}

// OdRenderPrintf::fixed, made inside the wrapper itself.
[[gnu::always_inline]] inline int fixedText(char* out, double value, int precision)
{
    if (!std::isfinite(value) || precision < 0 || precision > kMaxPrecision)
        return -1;
    const DoubleParts parts = partsOf(value);
    // The page's numbers: 64-bit arithmetic, written left to right in place.
    std::uint64_t whole = 0;
    if (shortScaled(parts, precision, whole)) [[likely]] {
        char* at = out;
        // printf keeps the sign of a negative value that rounds to zero, and of negative zero.
        if (parts.negative)
            *at++ = '-';
        return static_cast<int>(scaledText(at, whole, precision) - out);
    }
    return wideFixed(out, value, parts.negative, parts.mantissa, parts.exponent, precision);
}

// OdRenderPrintf::format, made inside the wrapper itself.
[[gnu::always_inline]] inline int formatText(char* out, const char* format, va_list arguments)
{
    if (format[0] != '%')
        return -1;
    const char* form = format + 1;
    if (form[0] == 'd' && form[1] == '\0') {
        const auto made = std::to_chars(out, out + OdRenderPrintf::kRoom, va_arg(arguments, int));
        return static_cast<int>(made.ptr - out);
    }
    if (form[0] == '0' && form[1] == '*' && form[2] == 'x' && form[3] == '\0') {
        const int width = va_arg(arguments, int);
        const unsigned value = va_arg(arguments, unsigned);
        return width >= 0 && width <= kMaxHexWidth ? hexText(out, value, width) : -1;
    }
    int precision = 6;
    if (form[0] == 'f' && form[1] == '\0') {
        // Six decimals.
    } else if (form[0] == '.' && form[1] == '*' && form[2] == 'f' && form[3] == '\0') {
        precision = va_arg(arguments, int);
    } else if (form[0] == '.' && form[1] >= '0' && form[1] <= '9') {
        precision = 0;
        const char* at = form + 1;
        while (*at >= '0' && *at <= '9' && precision <= kMaxPrecision)
            precision = precision * 10 + (*at++ - '0');
        if (at[0] != 'f' || at[1] != '\0')
            return -1;
    } else {
        return -1;
    }
    if (!OdRenderPrintf::decimalPointIsDot())
        return -1;
    return fixedText(out, va_arg(arguments, double), precision);
}

} // namespace

int OdRenderPrintf::fixed(char* out, double value, int precision)
{
    return fixedText(out, value, precision);
}

bool OdRenderPrintf::decimalPointIsDot()
{
    const char* point = nl_langinfo(RADIXCHAR);
    return point != nullptr && point[0] == '.' && point[1] == '\0';
}

bool OdRenderPrintf::scaled(double value, int precision, std::uint64_t& whole)
{
    return std::isfinite(value) && precision >= 0 && shortScaled(partsOf(value), precision, whole);
}

int OdRenderPrintf::format(char* out, const char* format, va_list arguments)
{
    return formatText(out, format, arguments);
}

extern "C" int __wrap___snprintf_chk(
    char* out, std::size_t room, int flag, std::size_t objectSize, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int length = -1;
    // A destination smaller than it is said to be is the C library's to report.
    if (objectSize >= room) {
        va_list copy;
        va_copy(copy, arguments);
        if (room > OdRenderPrintf::kRoom) {
            // Room for any text of the forms: written in place.
            length = formatText(out, format, copy);
            if (length >= 0)
                out[length] = '\0';
        } else {
            char text[OdRenderPrintf::kRoom];
            length = formatText(text, format, copy);
            if (length >= 0 && room != 0) {
                const std::size_t kept = std::min(static_cast<std::size_t>(length), room - 1);
                std::memcpy(out, text, kept);
                out[kept] = '\0';
            }
        }
        va_end(copy);
    }
    if (length < 0)
        length = __vsnprintf_chk(out, room, flag, objectSize, format, arguments);
    va_end(arguments);
    return length;
}
