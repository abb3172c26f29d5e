#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// One laid-out piece of a multiline text drawn with one font and look: where it starts (world
// coordinates, on the baseline), its characters, the font files and the font name (narrow text),
// the direction of its baseline, cap height, width factor and obliquing angle, its colour (the
// colour word and an alpha byte), its flags and, when it is underlined or overlined, the end points
// of the underline and the overline.
struct TbDbMTextFragment {
    static constexpr uint8_t kUnderlined = 0x01;
    static constexpr uint8_t kOverlined = 0x02;
    static constexpr uint8_t kBold = 0x04;
    static constexpr uint8_t kItalic = 0x08;
    static constexpr uint8_t kStackTop = 0x10;
    static constexpr uint8_t kStackBottom = 0x20;

    double location[3] = { 0.0, 0.0, 0.0 };
    std::string text;
    std::string fontFile;
    std::string bigFontFile;
    std::string fontName;
    float direction[3] = { 1.0f, 0.0f, 0.0f };
    float capHeight = 0.0f;
    float widthFactor = 1.0f;
    float obliqueAngle = 0.0f;
    uint32_t colour = 0x01000000;
    uint8_t alpha = 255;
    uint8_t flags = 0;
    // Under-line start and end, then over-line start and end (x, y, z each).
    std::optional<std::array<double, 12>> linePoints;
};
