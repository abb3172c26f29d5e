#pragma once

#include <cstdint>

class KwColor;
class TbDbDwgFiler;

// The colour of entities, layers and the current-colour setting: a word method << 24 | R << 16 |
// G << 8 | B (method 1 by layer, 2 by block, 3 explicit colour, 9 not set) and an alpha byte.
// A new colour is explicit black, opaque.
class TbCmColor {
public:
    TbCmColor() = default;
    // Method 3 with the channels (and alpha) times 255, cut toward zero.
    explicit TbCmColor(const KwColor& colour);

    static const uint16_t MaxColorIndex = 255;

    // 256 by layer, 0 by block; otherwise the palette index of the colour (black gives 7), the
    // nearest one when the colour is not in the palette.
    uint16_t colorIndex() const;
    // 256 by layer, 0 by block; any other index stores method 3 with the palette colour (indexes
    // above 255 take black). Alpha stays; the true-colour flag is cleared. 0.
    int setColorIndex(uint16_t index);
    // The channels and alpha divided by 255, whatever the method.
    KwColor getKwColor() const;

    // Files the colour as three items, in this order for every filer: the 32-bit word, the alpha
    // byte and a 16-bit word of flags (bit 0 the true-colour flag; files that predate it hold 0). 0.
    int dwgOut(TbDbDwgFiler* filer) const;
    int dwgIn(TbDbDwgFiler* filer);

    uint32_t value = 0x03000000;
    uint8_t alpha = 255;
    // An explicit colour given by its RGB (a drawing's true colour), which stays that RGB where the
    // palette has the same one; without it an explicit colour stands for the palette index of its
    // RGB. setColorIndex clears it.
    bool trueColor = false;

private:
    uint8_t method() const { return static_cast<uint8_t>(value >> 24); }
    uint8_t red() const { return static_cast<uint8_t>(value >> 16); }
    uint8_t green() const { return static_cast<uint8_t>(value >> 8); }
    uint8_t blue() const { return static_cast<uint8_t>(value); }
};
