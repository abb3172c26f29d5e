/*
 * Repacks a colour from red-high to red-low order, then lets the source's top byte override the
 * result.
 */
#include "display/instances/TbCmColorToKvColor.h"

namespace Kv {

uint32_t TbCmColorToKvColor(const TbCmColor& colour, bool flag)
{
    const uint32_t r = colour.value >> 16 & 0xFFu;
    const uint32_t g = colour.value >> 8 & 0xFFu;
    const uint32_t b = colour.value & 0xFFu;
    // Red and blue trade places: 0x00FF8000 becomes 0xFF0080FF.
    uint32_t c = 0xFF000000u | b << 16 | g << 8 | r;
    if (flag && r == 255 && g == 255 && b == 255)
        c = 0xFF010101u;
    else if (!flag && r == 0 && g == 0 && b == 0)
        c = 0xFFFFFFFFu;
    switch (colour.value >> 24) {
    case 2:
        return kColorByBlock;
    case 1:
        return kColorByLayer;
    default:
        return c;
    }
}

} // namespace Kv
