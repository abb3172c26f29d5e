#pragma once

#include <cstdint>

// Colour of an entity or a layer as drawing files store it: a colour method with either true-colour
// channels or an index into the 256-entry drawing colour palette. The value is one 32-bit word:
// the method in the top byte, then red, green and blue; index methods keep the index in the low
// 16 bits.
class OdCmEntityColor {
public:
    enum ColorMethod : std::uint8_t {
        kByLayer = 0xC0,
        kByBlock = 0xC1,
        kByColor = 0xC2,
        kByACI = 0xC3,
        kByPen = 0xC4,
        kForeground = 0xC5,
        kLayerOff = 0xC6,
        kLayerFrozen = 0xC7,
        kNone = 0xC8,
    };
    // Palette indexes with a meaning of their own.
    enum ACIcolorMethod : std::uint16_t {
        kACIbyBlock = 0,
        kACIRed = 1,
        kACIYellow = 2,
        kACIGreen = 3,
        kACICyan = 4,
        kACIBlue = 5,
        kACIMagenta = 6,
        kACIforeground = 7,
        kACIbyLayer = 256,
        kACInone = 257,
    };

    // By layer, as an entity without a colour of its own.
    constexpr OdCmEntityColor() = default;
    explicit OdCmEntityColor(ColorMethod method) { setColorMethod(method); }
    OdCmEntityColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) { setRGB(red, green, blue); }

    ColorMethod colorMethod() const { return static_cast<ColorMethod>(m_value >> 24); }
    // Changes the method byte only.
    void setColorMethod(ColorMethod method);
    std::uint32_t color() const { return m_value; }
    void setColor(std::uint32_t value) { m_value = value; }

    // True colour (method by colour) with these channels.
    void setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // The channels; a palette colour answers its palette entry.
    std::uint8_t red() const;
    std::uint8_t green() const;
    std::uint8_t blue() const;

    // 0 by block, 256 by layer and 257 none set those methods; any other index gives a palette
    // colour.
    void setColorIndex(std::uint16_t index);
    // The palette index: the stored one for palette and pen colours, 0 by block, 256 by layer,
    // 7 foreground, 257 none, and the nearest palette entry for a true colour.
    std::uint16_t colorIndex() const;

    bool isByLayer() const { return colorMethod() == kByLayer; }
    bool isByBlock() const { return colorMethod() == kByBlock; }
    bool isByColor() const { return colorMethod() == kByColor; }
    bool isByACI() const { return colorMethod() == kByACI; }
    bool isForeground() const { return colorMethod() == kForeground; }
    bool isNone() const { return colorMethod() == kNone; }

    bool operator==(const OdCmEntityColor& other) const { return m_value == other.m_value; }
    bool operator!=(const OdCmEntityColor& other) const { return m_value != other.m_value; }

    // The palette entry as 0x00RRGGBB (index 0 and indexes above 255 answer black).
    static std::uint32_t lookUpRGB(std::uint16_t index);
    // The palette index 1..255 nearest to the colour (the lowest of equally near ones).
    static std::uint8_t lookUpACI(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

private:
    std::uint32_t channels() const;

    std::uint32_t m_value = std::uint32_t(kByLayer) << 24;
};
