#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FT_FaceRec_;

// Big fonts made from the outlines of a TrueType face: one glyph per double-byte character of a code
// page that the face has with an outline (its empty glyphs are characters it lacks).
//
// A glyph is the face's outline with the em box mapped onto the cell (width by height font units,
// the em box's bottom 12% of the em below the baseline): every contour flattened to a closed polyline
// of whole font units inside the cell, repeated points dropped, then thinned (Douglas-Peucker, the
// tolerance raised step by step) until the definition fits 4095 bytes. Contours that thin away to
// fewer than three points are dropped. The full-width space (the code of U+3000) is an empty glyph.
class KvOutlineBigFont {
public:
    struct Stats {
        size_t glyphs = 0;
        size_t thinned = 0; // glyphs that needed more than the first tolerance
    };

    // face: an open FreeType face. iconvName: the code page's name for iconv. Throws std::runtime_error
    // when iconv does not know the code page or a glyph cannot be made to fit.
    static std::vector<uint8_t> Build(FT_FaceRec_* face, const std::string& iconvName, const std::string& name,
        int cellWidth, int cellHeight, Stats* stats = nullptr);
};
