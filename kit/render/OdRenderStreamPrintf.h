#pragma once

#include <cstdarg>
#include <cstddef>

// The text of cairo's own formatted writes to its output streams (every operator and number of a
// PDF page goes through them), made in one pass into one buffer. cairo formats such a write one
// conversion at a time, through the C library's snprintf, and writes it to the stream in pieces;
// its numbers (%f, %g) are written in fixed point and trimmed: up to 6 decimals (%f; below 0.1 in
// magnitude, 6 significant decimals, up to 18), 3 decimals (%g), the trailing zeros and a bare
// point dropped, in the C locale's form. The forms answered are those cairo's formatting knows:
// plain text, %%, %c, %s, %f and %g without flag or width, and %d %u %o %x %X with an optional
// '0' flag, a width (digits or '*') and an optional 'l'. Each gives the very characters cairo's
// formatting gives; anything else is left to cairo.
class OdRenderStreamPrintf {
public:
    // The longest text made in one buffer; longer writes are left to cairo.
    static constexpr std::size_t kRoom = 4096;

    // Writes the text of format with its arguments into out (kRoom characters, no terminator) and
    // answers its length, or -1 when format holds a form not answered here, a number that is not
    // finite, or a locale whose decimal point is not '.' (arguments is read through a copy, so
    // cairo can still format the write).
    static int format(char* out, const char* format, va_list arguments);

    // The text cairo writes for a number: %g (limited, 3 decimals) or %f. Answers the length
    // (out has OdRenderPrintf::kRoom characters), or -1 for a value that is not finite.
    static int number(char* out, double value, bool limited);
};

// With cairo's archive in the program, the linker's --wrap sends cairo's formatted writes of one
// object file into another here: the forms above are made by OdRenderStreamPrintf and written to
// the stream at once, any other goes to cairo's own formatting. One write gives the stream the bytes
// cairo's pieces give it: every stream a page goes through takes bytes alike however they are split
// (the word-wrapping stream of the path operators decides each line break at a single character).
#if defined(KV_CAIRO_STREAM_WRAP)
struct _cairo_output_stream;
extern "C" {
void __wrap__cairo_output_stream_printf(_cairo_output_stream* stream, const char* format, ...);
void __wrap__cairo_output_stream_vprintf(_cairo_output_stream* stream, const char* format, va_list arguments);
void __real__cairo_output_stream_vprintf(_cairo_output_stream* stream, const char* format, va_list arguments);
void _cairo_output_stream_write(_cairo_output_stream* stream, const void* data, std::size_t length);
}
#endif
