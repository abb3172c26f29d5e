#pragma once

#include <cstdint>

namespace Kv {

// One colour word of the display side: the colour in the low three bytes, the opacity in the top byte
// (255 opaque). Layer records keep their display colour as such a word, and graph units and vertex
// pools hold its address so that a later change of the layer colour is seen.
using stuPixel = uint32_t;

} // namespace Kv
