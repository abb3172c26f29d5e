#pragma once

#include "tools/kvfontgen/KvHersheyFont.h"

#include <cstdint>
#include <utility>
#include <vector>

// The characters U+00A0 to U+017F (Latin-1 Supplement and Latin Extended-A) of a Hershey font that
// holds the printable ASCII characters: accented letters are the font's own base letter with a
// diacritic drawn in the font's stroke style, the ligatures join the font's letters, the other signs
// are drawn on the font's capital height.
//
// Marks above a small letter sit between the x-height and the capital height; above a capital (or a
// small letter with an ascender) they sit lower and flatter, inside the font's ascent (the top of its
// tallest ASCII glyph), so that the line spacing the font gives still holds. A composed letter
// advances as its base letter does.
class KvLatinGlyphs {
public:
    // The glyphs in ascending code order, in the font's coordinates (y pointing down, the baseline at
    // baseline). The degree and plus-minus signs (U+00B0, U+00B1) are the font's own signs and are
    // not among them. glyphs are the font's glyphs from code 32 on.
    static std::vector<std::pair<uint16_t, KvHersheyFont::Glyph>> Compose(
        const std::vector<KvHersheyFont::Glyph>& glyphs, int baseline);
};
