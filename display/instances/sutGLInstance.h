#pragma once

#include <cstdint>
#include <vector>

class KvClipPoints;
class TbGeMatrix3d;

namespace KvGL {

// One per-instance record of an instanced draw, 100 bytes: colour and layer colour as four floats
// each (the bit fields 16-23, 8-15, 0-7 and 24-31 of the colour word over 255), the 4x4 transform
// column by column, and the depth.
struct sutGLInstance {
    float colour[4];
    float layerColour[4];
    float matrix[16];
    float depth;

    void set(uint32_t colourWord, uint32_t layerColourWord, const TbGeMatrix3d& transform, float instanceDepth);
};
static_assert(sizeof(sutGLInstance) == 100, "an instance record is 25 floats");

} // namespace KvGL

namespace Kv {

// The records of the instances drawn through one clip-point set, with their buffer.
struct stuClipDraw {
    KvClipPoints* pClip = nullptr;
    std::vector<KvGL::sutGLInstance> records;
    unsigned int buffer = 0;
    int count = 0;
};

} // namespace Kv
