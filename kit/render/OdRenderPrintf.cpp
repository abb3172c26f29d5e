#include "kit/render/OdRenderPrintf.h"

#include <algorithm>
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

// Powers of ten a double holds exactly.
constexpr double kPowersOfTen[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14,
    1e15 };
constexpr int kFastPrecisions = static_cast<int>(std::size(kPowersOfTen));

// Below 2^52 every half of a whole number is a double, so a product that lands on one is seen.
constexpr double kFastLimit = 4503599627370496.0;

// The digits of value scaled by 10^precision, rounded half to even from the exact product, or false
// when the product is too large to round this way. The product is rounded once by the
// multiplication; its rounding error is exact (a fused multiply-add), and it can only decide a
// product that landed exactly halfway, as it is smaller than half the product's unit in the last
// place while every other product is at least a whole unit away from a half.
bool scaledDigits(double magnitude, int precision, std::uint64_t& digits)
{
    if (precision >= kFastPrecisions)
        return false;
    const double scale = kPowersOfTen[precision];
    const double product = magnitude * scale;
    if (!(product < kFastLimit))
        return false;
    const double error = std::fma(magnitude, scale, -product);
    const double whole = std::floor(product);
    const double fraction = product - whole;
    digits = static_cast<std::uint64_t>(whole);
    if (fraction > 0.5 || (fraction == 0.5 && (error > 0.0 || (error == 0.0 && (digits & 1) != 0))))
        ++digits;
    return true;
}

bool decimalPointIsDot()
{
    const char* point = nl_langinfo(RADIXCHAR);
    return point != nullptr && point[0] == '.' && point[1] == '\0';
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

} // namespace

int OdRenderPrintf::fixed(char* out, double value, int precision)
{
    if (!std::isfinite(value) || precision < 0 || precision > kMaxPrecision)
        return -1;
    std::uint64_t digits = 0;
    if (!scaledDigits(std::fabs(value), precision, digits)) {
        // Large values and many decimals: the standard library's exact conversion, which gives
        // printf's text.
        const auto made = std::to_chars(out, out + kRoom, value, std::chars_format::fixed, precision);
        return made.ec == std::errc() ? static_cast<int>(made.ptr - out) : -1;
    }
    // The digits, at least one before the point, written from the last one backwards in pairs.
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    char reversed[24];
    char* end = reversed + sizeof reversed;
    char* first = end;
    while (digits >= 100) {
        const unsigned pair = static_cast<unsigned>(digits % 100) * 2;
        digits /= 100;
        *--first = kPairs[pair + 1];
        *--first = kPairs[pair];
    }
    if (digits >= 10) {
        const unsigned pair = static_cast<unsigned>(digits) * 2;
        *--first = kPairs[pair + 1];
        *--first = kPairs[pair];
    } else {
        *--first = static_cast<char>('0' + digits);
    }
    while (end - first < precision + 1)
        *--first = '0';
    char* at = out;
    // printf keeps the sign of a negative value that rounds to zero, and of negative zero.
    if (std::signbit(value))
        *at++ = '-';
    const std::size_t whole = static_cast<std::size_t>(end - first - precision);
    std::memcpy(at, first, whole);
    at += whole;
    if (precision > 0) {
        *at++ = '.';
        std::memcpy(at, first + whole, static_cast<std::size_t>(precision));
        at += precision;
    }
    return static_cast<int>(at - out);
}

int OdRenderPrintf::format(char* out, const char* format, va_list arguments)
{
    if (format[0] != '%')
        return -1;
    const char* form = format + 1;
    if (form[0] == 'd' && form[1] == '\0') {
        const auto made = std::to_chars(out, out + kRoom, va_arg(arguments, int));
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
    if (!decimalPointIsDot())
        return -1;
    return fixed(out, va_arg(arguments, double), precision);
}

extern "C" int __wrap___snprintf_chk(
    char* out, std::size_t room, int flag, std::size_t objectSize, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int length = -1;
    char text[OdRenderPrintf::kRoom];
    // A destination smaller than it is said to be is the C library's to report.
    if (objectSize >= room) {
        va_list copy;
        va_copy(copy, arguments);
        length = OdRenderPrintf::format(text, format, copy);
        va_end(copy);
    }
    if (length < 0) {
        length = __vsnprintf_chk(out, room, flag, objectSize, format, arguments);
    } else if (room != 0) {
        const std::size_t kept = std::min(static_cast<std::size_t>(length), room - 1);
        std::memcpy(out, text, kept);
        out[kept] = '\0';
    }
    va_end(arguments);
    return length;
}
