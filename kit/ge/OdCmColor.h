#pragma once

#include "kit/ge/OdCmEntityColor.h"

// Colour object of tables, entities and system variables. It carries an entity colour and answers
// the same questions.
class OdCmColor {
public:
    // By layer.
    OdCmColor() = default;
    explicit OdCmColor(OdCmEntityColor::ColorMethod method)
        : m_color(method)
    {
    }
    explicit OdCmColor(const OdCmEntityColor& color)
        : m_color(color)
    {
    }

    OdCmEntityColor::ColorMethod colorMethod() const { return m_color.colorMethod(); }
    void setColorMethod(OdCmEntityColor::ColorMethod method) { m_color.setColorMethod(method); }
    std::uint32_t color() const { return m_color.color(); }
    void setColor(std::uint32_t value) { m_color.setColor(value); }
    void setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) { m_color.setRGB(red, green, blue); }
    std::uint8_t red() const { return m_color.red(); }
    std::uint8_t green() const { return m_color.green(); }
    std::uint8_t blue() const { return m_color.blue(); }
    void setColorIndex(std::uint16_t index) { m_color.setColorIndex(index); }
    std::uint16_t colorIndex() const { return m_color.colorIndex(); }

    bool isByLayer() const { return m_color.isByLayer(); }
    bool isByBlock() const { return m_color.isByBlock(); }
    bool isByColor() const { return m_color.isByColor(); }
    bool isByACI() const { return m_color.isByACI(); }
    bool isForeground() const { return m_color.isForeground(); }
    bool isNone() const { return m_color.isNone(); }

    const OdCmEntityColor& entityColor() const { return m_color; }
    bool operator==(const OdCmColor& other) const { return m_color == other.m_color; }
    bool operator!=(const OdCmColor& other) const { return m_color != other.m_color; }

private:
    OdCmEntityColor m_color;
};
