#pragma once

#include "database/core/TbCmColor.h"

#include <cstdint>

namespace Kv {

// The display colour word of an entity colour: red in bits 0-7, green 8-15, blue 16-23, 0xFF on top.
// With flag true pure white becomes 0xFF010101, with flag false pure black becomes 0xFFFFFFFF, so
// the colour stays visible on the background it would vanish into. By block gives 0x01000000 and by
// layer 0x02000000: the two low bits of the top byte tell them apart from a colour (3).
uint32_t TbCmColorToKvColor(const TbCmColor& colour, bool flag);

// The top-byte values of the two colour words that name no colour.
constexpr uint32_t kColorByBlock = 0x01000000u;
constexpr uint32_t kColorByLayer = 0x02000000u;

} // namespace Kv
