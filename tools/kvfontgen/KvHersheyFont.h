#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A Hershey vector font in its ".jhf" text form, turned into a shapes 1.0 text font.
//
// A glyph of the file is a five-character number, a three-character count of coordinate pairs and the
// pairs, which may run on over further lines. Each coordinate is a letter, its distance from 'R'; the
// first pair holds the left and right margins, and the pair " R" lifts the pen. The y axis points
// down.
class KvHersheyFont {
public:
    struct Glyph {
        int left = 0;
        int right = 0;
        // Strokes of (x, y) points in the file's coordinates.
        std::vector<std::vector<std::pair<int, int>>> strokes;
    };

    // Reads the glyphs of the file in order; throws std::runtime_error for a file that cannot be read or
    // a glyph that does not parse.
    static std::vector<Glyph> Read(const std::string& path);

    // Our own shape of a code on a font's capital height (the commands of a KvFontGenShape), or none
    // (empty) to keep the Hershey glyph.
    using OwnShape = std::function<std::vector<uint8_t>(uint16_t code, int capitals)>;

    // The shapes 1.0 font of the first 95 glyphs as codes 32 to 126, with our degree, plus-minus and
    // diameter signs as 127, 128 and 129, and the Latin letters and signs KvLatinGlyphs composes from the
    // glyphs as the codes of their characters (U+00A0 to U+017F; 0xB0 and 0xB1 are the signs again). Glyphs are flipped upright on the baseline (the bottom of "H"),
    // start at their left margin and advance by right less left margin. The font information gives as
    // above the top of "H" and as below the lowest bottom of any glyph. A code own gives a shape of
    // takes it instead of its glyph.
    static std::vector<uint8_t> ShapeFont(
        const std::vector<Glyph>& glyphs, const std::string& name, const OwnShape& own = nullptr);
};
