#pragma once

#include <zlib.h>

// The effort cairo's page streams are deflated with. cairo deflates every content stream, glyph
// procedure and image of a PDF page at zlib's default level (6), which took a fifth of a PDF
// export: at each string it looks through up to 128 earlier ones for a longer match. Level 4 looks
// through 16, in a third to a half of the time, for page files a few percent larger (the faster
// levels, which take the first match, made them up to a quarter larger).
class OdRenderDeflate {
public:
    static constexpr int kPageLevel = 4;

    // The level a stream set up at `asked` is deflated at: zlib's default becomes kPageLevel, any
    // level chosen on purpose stays.
    static int level(int asked) { return asked == Z_DEFAULT_COMPRESSION ? kPageLevel : asked; }
};

// The program's link sends the deflateInit of the statically linked drawing libraries (cairo's
// streams) here (the linker's --wrap): the stream is set up as zlib's deflateInit sets it up, at
// OdRenderDeflate::level of the level asked.
extern "C" int __wrap_deflateInit_(z_streamp stream, int level, const char* version, int streamSize);
