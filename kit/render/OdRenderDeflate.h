#pragma once

#include <zlib.h>

// The effort cairo's page streams are deflated with. cairo deflates every content stream, glyph
// procedure and image of a PDF page at zlib's default level (6), which took a fifth of a PDF
// export; zlib's fastest level writes them in about a third of that time, into streams some 10 %
// larger (a whole page file 8-12 %).
class OdRenderDeflate {
public:
    static constexpr int kPageLevel = Z_BEST_SPEED;

    // The level a stream set up at `asked` is deflated at: zlib's default becomes kPageLevel, any
    // level chosen on purpose stays.
    static int level(int asked) { return asked == Z_DEFAULT_COMPRESSION ? kPageLevel : asked; }
};

// The program's link sends the deflateInit of the statically linked drawing libraries (cairo's
// streams) here (the linker's --wrap): the stream is set up as zlib's deflateInit sets it up, at
// OdRenderDeflate::level of the level asked.
extern "C" int __wrap_deflateInit_(z_streamp stream, int level, const char* version, int streamSize);
