#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

// The number forms cairo writes its pages with, answered without the C library's general
// formatting: cairo puts every coordinate of a PDF or SVG page through snprintf("%f" or "%.*f"),
// and the C library's exact conversion of a double (multi-precision arithmetic) is a large part of
// writing a page. Each form gives the very characters snprintf gives in the C locale, rounded from
// the double's exact value, half to even.
class OdRenderPrintf {
public:
    // The longest text the forms below give: a sign, 309 integer digits, the point and 40 decimals.
    static constexpr std::size_t kRoom = 360;

    // Writes the text of `format` with its arguments into out (kRoom characters, no terminator) and
    // answers its length, or -1 when the form is not one of "%f", "%.Nf" and "%.*f" of a finite
    // double with at most 40 decimals, "%d" of an int or "%0*x" of an unsigned int, or when the
    // locale's decimal point is not '.'.
    static int format(char* out, const char* format, va_list arguments);

    // Fixed-point text of value with `precision` decimals (0-40), as printf("%.*f") writes it, into
    // out (kRoom characters, no terminator; those past the text may be overwritten); answers the
    // length, or -1 for a value that is not finite or a precision out of range.
    static int fixed(char* out, double value, int precision);

    // |value| * 10^precision rounded to a whole number half to even (the digits fixed writes, without
    // the point), when that is below 2^63, value is finite and not a whole number from 2^53 on, and
    // precision is 0-19; answers false otherwise.
    static bool scaled(double value, int precision, std::uint64_t& whole);

    // Whether the locale writes the decimal point as '.', as the forms above do.
    static bool decimalPointIsDot();
};

// The program's link sends the fortified snprintf of the statically linked drawing libraries here
// (the linker's --wrap): the forms above are answered by OdRenderPrintf, every other call goes to
// the C library.
extern "C" int __wrap___snprintf_chk(
    char* out, std::size_t room, int flag, std::size_t objectSize, const char* format, ...);
