#include "kit/ge/OdCmEntityColor.h"

#include <array>
#include <cmath>

namespace {
// The drawing colour palette. 1..9 are the named colours; 10..249 walk 24 hues in steps of 15
// degrees, each in five brightness levels, alternately pure and half mixed with white; 250..255
// are greys.
std::array<std::uint32_t, 256> makePalette()
{
    std::array<std::uint32_t, 256> p {};
    auto pack = [](unsigned r, unsigned g, unsigned b) { return std::uint32_t(r << 16 | g << 8 | b); };
    p[1] = pack(255, 0, 0);
    p[2] = pack(255, 255, 0);
    p[3] = pack(0, 255, 0);
    p[4] = pack(0, 255, 255);
    p[5] = pack(0, 0, 255);
    p[6] = pack(255, 0, 255);
    p[7] = pack(255, 255, 255);
    p[8] = pack(128, 128, 128);
    p[9] = pack(192, 192, 192);
    const double brightness[5] = { 1.0, 0.8, 0.6, 0.5, 0.3 };
    for (int hue = 0; hue < 24; ++hue) {
        // Pure hue in quarter steps: a sector of 60 degrees holds four hues.
        const int sector = hue / 4;
        const double rise = (hue % 4) / 4.0;
        double f[3] = {};
        switch (sector) {
        case 0:
            f[0] = 1;
            f[1] = rise;
            break;
        case 1:
            f[0] = 1 - rise;
            f[1] = 1;
            break;
        case 2:
            f[1] = 1;
            f[2] = rise;
            break;
        case 3:
            f[1] = 1 - rise;
            f[2] = 1;
            break;
        case 4:
            f[0] = rise;
            f[2] = 1;
            break;
        default:
            f[0] = 1;
            f[2] = 1 - rise;
            break;
        }
        for (int level = 0; level < 10; ++level) {
            unsigned c[3];
            for (int k = 0; k < 3; ++k) {
                const double share = (level % 2) ? (1.0 + f[k]) / 2.0 : f[k];
                c[k] = static_cast<unsigned>(std::floor(255.0 * brightness[level / 2] * share + 1e-9));
            }
            p[static_cast<size_t>(10 + hue * 10 + level)] = pack(c[0], c[1], c[2]);
        }
    }
    const unsigned greys[6] = { 51, 80, 105, 130, 190, 255 };
    for (int i = 0; i < 6; ++i)
        p[static_cast<size_t>(250 + i)] = pack(greys[i], greys[i], greys[i]);
    return p;
}

const std::array<std::uint32_t, 256>& palette()
{
    static const std::array<std::uint32_t, 256> table = makePalette();
    return table;
}
} // namespace

void OdCmEntityColor::setColorMethod(ColorMethod method)
{
    m_value = (m_value & 0x00FFFFFFu) | (std::uint32_t(method) << 24);
}

void OdCmEntityColor::setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    m_value = std::uint32_t(kByColor) << 24 | std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | blue;
}

std::uint32_t OdCmEntityColor::channels() const
{
    if (colorMethod() == kByACI)
        return lookUpRGB(static_cast<std::uint16_t>(m_value & 0xFFFFu));
    return m_value & 0x00FFFFFFu;
}

std::uint8_t OdCmEntityColor::red() const
{
    return static_cast<std::uint8_t>(channels() >> 16);
}

std::uint8_t OdCmEntityColor::green() const
{
    return static_cast<std::uint8_t>(channels() >> 8);
}

std::uint8_t OdCmEntityColor::blue() const
{
    return static_cast<std::uint8_t>(channels());
}

void OdCmEntityColor::setColorIndex(std::uint16_t index)
{
    switch (index) {
    case kACIbyBlock:
        m_value = std::uint32_t(kByBlock) << 24;
        break;
    case kACIbyLayer:
        m_value = std::uint32_t(kByLayer) << 24;
        break;
    case kACInone:
        m_value = std::uint32_t(kNone) << 24;
        break;
    default:
        m_value = std::uint32_t(kByACI) << 24 | index;
        break;
    }
}

std::uint16_t OdCmEntityColor::colorIndex() const
{
    switch (colorMethod()) {
    case kByLayer:
        return kACIbyLayer;
    case kByBlock:
        return kACIbyBlock;
    case kForeground:
        return kACIforeground;
    case kNone:
        return kACInone;
    case kByColor:
        return lookUpACI(red(), green(), blue());
    default:
        return static_cast<std::uint16_t>(m_value & 0xFFFFu);
    }
}

std::uint32_t OdCmEntityColor::lookUpRGB(std::uint16_t index)
{
    return index < 256 ? palette()[index] : 0u;
}

std::uint8_t OdCmEntityColor::lookUpACI(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    int best = 1;
    long bestDistance = -1;
    for (int i = 1; i < 256; ++i) {
        const std::uint32_t c = palette()[static_cast<size_t>(i)];
        const long dr = long(c >> 16 & 0xFF) - red;
        const long dg = long(c >> 8 & 0xFF) - green;
        const long db = long(c & 0xFF) - blue;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return static_cast<std::uint8_t>(best);
}
